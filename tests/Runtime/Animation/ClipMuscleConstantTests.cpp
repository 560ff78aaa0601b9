// The clip muscle constant's stored form: the defaults round-trip, the Clip and its binding
// made when missing, arrays allocated from the constant's allocator, stored counts checked
// against the stream, surplus fixed-array entries passed over, and a built constant that
// moves as one block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/CorvaneTransfer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

using corvane::animation::Clip;
using corvane::animation::ClipMuscleConstant;
using corvane::memory::ChainedAllocator;

namespace
{
// The stream offsets of a default constant: the pose (816 bytes), five transforms, the
// average speed, the Clip (36 bytes), six floats, then the index array.
const size_t kIndexCountOffset = 816 + 5 * 48 + 16 + 36 + 24;
// After the index count at offset 1132 come the count itself (4), 134 indices of 4 bytes (536),
// the delta count (4) and ten one-byte flags padded to 12, so a default constant takes 1688 bytes.
// The delta array adds nothing beyond its count, because it is empty.
const size_t kDefaultConstantBytes = kIndexCountOffset + 4 + 134 * 4 + 4 + 12;

// Takes the constant by non-const reference because writing can change it: a missing Clip or
// binding is made in the allocator passed here and stays attached. Pass the allocator that owns
// the constant, so that those parts live as long as it does.
ByteBuffer Write(ClipMuscleConstant& constant, ChainedAllocator& allocator)
{
    ByteBuffer buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Begin(sink);
    corvane::animation::WriteClipMuscleConstant(constant, transfer, allocator);
    transfer.GetCachedWriter().End();
    return buffer;
}

// Reads into a new constant made in the allocator; answers where the read ended.
ClipMuscleConstant* Read(const ByteBuffer& buffer, ChainedAllocator& allocator, size_t* end = nullptr,
                         bool* outOfBounds = nullptr)
{
    // The result belongs to the allocator and is never deleted by the tests, so it must not be
    // used once that allocator is gone.
    ClipMuscleConstant* constant = corvane::animation::CreateClipMuscleConstant(allocator);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Begin(source, 0, buffer.size());
    corvane::animation::ReadClipMuscleConstant(*constant, transfer, allocator);
    // The flag is taken from the transfer before the reader is ended. It is an output rather than
    // an assertion, since one test expects the read to run out of bounds.
    if (outOfBounds != nullptr)
        *outOfBounds = transfer.IsOutOfBounds();
    // End is called even when the caller does not want the position, as it also closes the read
    // that Begin opened.
    size_t position = transfer.GetCachedReader().End();
    if (end != nullptr)
        *end = position;
    return constant;
}

// Shared by both sides of the round trip, to check the Clip made during writing and the one read
// back. The function returns void because a fatal gtest assertion needs that.
void ExpectZeroClip(const Clip& clip)
{
    EXPECT_EQ(clip.m_StreamedClip.dataSize, 0u);
    EXPECT_TRUE(clip.m_StreamedClip.data.IsNull());
    EXPECT_EQ(clip.m_StreamedClip.curveCount, 0u);
    EXPECT_EQ(clip.m_DenseClip.m_FrameCount, 0);
    EXPECT_EQ(clip.m_DenseClip.m_SampleArraySize, 0u);
    EXPECT_TRUE(clip.m_DenseClip.m_SampleArray.IsNull());
    EXPECT_EQ(clip.m_ConstantClip.dataSize, 0u);
    // Fatal because the next two lines go through the binding. It leaves only this helper, and the
    // calling test goes on.
    ASSERT_NE(clip.m_Binding.Get(), nullptr);
    EXPECT_EQ(clip.m_Binding->m_Count, 0u);
    EXPECT_TRUE(clip.m_Binding->m_ValueArray.IsNull());
}

// A constant with three constant values, two dense frames of nothing, one value constant and
// one value delta, built in the allocator.
ClipMuscleConstant* Populated(ChainedAllocator& allocator)
{
    ClipMuscleConstant* constant = corvane::animation::CreateClipMuscleConstant(allocator);
    // Each part is constructed in place in allocator memory and attached with Set, so the constant
    // and all it points to share one lifetime.
    Clip* clip = new (allocator.Allocate(sizeof(Clip), 8)) Clip();
    constant->m_Clip.Set(clip);
    float* values = static_cast<float*>(allocator.Allocate(3 * sizeof(float), 4));
    values[0] = 0.25f;
    values[1] = -1.0f;
    values[2] = 8.0f;
    clip->m_ConstantClip.data.Set(values);
    clip->m_ConstantClip.dataSize = 3;
    // Two frames with no sample array: the frame count must survive a round trip by itself,
    // without being derived from the samples.
    clip->m_DenseClip.m_FrameCount = 2;
    clip->m_DenseClip.m_SampleRate = 30.0f;
    auto* binding = new (allocator.Allocate(sizeof(corvane::animation::ValueArrayConstant), 8))
        corvane::animation::ValueArrayConstant();
    // The type is left at its constructor default, which the read-back test expects to be 10.
    auto* value = new (allocator.Allocate(sizeof(corvane::animation::ValueConstant), 4)) corvane::animation::ValueConstant();
    value->m_ID = 0xABCD;
    value->m_Index = 2;
    binding->m_ValueArray.Set(value);
    binding->m_Count = 1;
    clip->m_Binding.Set(binding);
    auto* delta = new (allocator.Allocate(sizeof(corvane::animation::ValueDelta), 4)) corvane::animation::ValueDelta();
    delta->m_Start = 1.5f;
    delta->m_Stop = 2.5f;
    constant->m_ValueArrayDelta.Set(delta);
    // Counts are stored apart from their pointers, so each Set needs its count kept in step by
    // hand; here one delta for a count of 1.
    constant->m_ValueArrayDeltaCount = 1;
    constant->m_StartTime = 0.5f;
    constant->m_StopTime = 3.0f;
    constant->m_LoopTime = true;
    return constant;
}
} // namespace

TEST(ClipMuscleConstant, ADefaultConstantRoundTripsAndGetsAZeroedClip)
{
    ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = corvane::animation::CreateClipMuscleConstant(allocator);
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(constant->m_Clip.IsNull());
    ByteBuffer stored = Write(*constant, allocator);
    EXPECT_EQ(stored.size(), kDefaultConstantBytes);
    // Writing made the missing Clip and binding, zeroed, and kept them.
    ASSERT_NE(constant->m_Clip.Get(), nullptr);
    ExpectZeroClip(*constant->m_Clip);

    ChainedAllocator other(4096);
    size_t end = 0;
    // Starts as true, the opposite of what is expected, so the check below cannot pass unless Read
    // really stored a result.
    bool outOfBounds = true;
    ClipMuscleConstant* back = Read(stored, other, &end, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(end, stored.size());
    // Fatal inside the loop, so a bad array reports its first wrong entry instead of up to 134
    // failures.
    for (int i = 0; i < corvane::animation::kClipIndexCount; ++i)
        ASSERT_EQ(back->m_IndexArray[i], -1) << i;
    EXPECT_EQ(back->m_StartTime, 0.0f);
    EXPECT_EQ(back->m_StopTime, 1.0f);
    // Listed by hand so that one loop can check all ten. Only index 7, m_KeepOriginalPositionY,
    // defaults to true; adding or reordering entries means changing that index and the loop bound.
    const bool flags[] = {back->m_Mirror,
                          back->m_LoopTime,
                          back->m_LoopBlend,
                          back->m_LoopBlendOrientation,
                          back->m_LoopBlendPositionY,
                          back->m_LoopBlendPositionXZ,
                          back->m_KeepOriginalOrientation,
                          back->m_KeepOriginalPositionY,
                          back->m_KeepOriginalPositionXZ,
                          back->m_HeightFromFeet};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(flags[i], i == 7) << i;
    // These defaults are not zero: the rotation has w of 1 and the scale has x of 1, so a reader
    // that merely cleared memory would fail here.
    EXPECT_EQ(back->m_StartX.q.w, 1.0f);
    EXPECT_EQ(back->m_DeltaPose.m_RootX.s.x, 1.0f);
    ASSERT_NE(back->m_Clip.Get(), nullptr);
    ExpectZeroClip(*back->m_Clip);
    EXPECT_EQ(back->m_ValueArrayDeltaCount, 0u);
    // The Clip and its binding came from the reading allocator.
    const uint8_t* clipBytes = reinterpret_cast<const uint8_t*>(back->m_Clip.Get());
    EXPECT_GE(clipBytes, other.GetBlockStart(0));
    EXPECT_LT(clipBytes, other.GetBlockStart(0) + other.GetBlockCapacity(0));
}

TEST(ClipMuscleConstant, ArraysReadBackInTheirOwnAllocations)
{
    ChainedAllocator allocator(4096);
    ByteBuffer stored = Write(*Populated(allocator), allocator);
    ChainedAllocator other(4096);
    bool outOfBounds = true;
    ClipMuscleConstant* back = Read(stored, other, nullptr, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    const Clip& clip = *back->m_Clip;
    EXPECT_EQ(clip.m_DenseClip.m_SampleArraySize, 0u);
    // An array with a stored count of zero leaves its pointer null instead of pointing at an empty
    // allocation.
    EXPECT_TRUE(clip.m_DenseClip.m_SampleArray.IsNull());
    EXPECT_EQ(clip.m_DenseClip.m_FrameCount, 2);
    EXPECT_EQ(clip.m_DenseClip.m_SampleRate, 30.0f);
    ASSERT_EQ(clip.m_ConstantClip.dataSize, 3u);
    EXPECT_EQ(clip.m_ConstantClip.data.Get()[0], 0.25f);
    EXPECT_EQ(clip.m_ConstantClip.data.Get()[2], 8.0f);
    ASSERT_EQ(clip.m_Binding->m_Count, 1u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray->m_ID, 0xABCDu);
    EXPECT_EQ(clip.m_Binding->m_ValueArray->m_Type, 10u);
    EXPECT_EQ(clip.m_Binding->m_ValueArray->m_Index, 2u);
    ASSERT_EQ(back->m_ValueArrayDeltaCount, 1u);
    EXPECT_EQ(back->m_ValueArrayDelta->m_Stop, 2.5f);
    EXPECT_EQ(back->m_StopTime, 3.0f);
    EXPECT_TRUE(back->m_LoopTime);

    // Reading again into the same constant allocates the arrays afresh.
    const float* before = clip.m_ConstantClip.data.Get();
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Begin(source, 0, stored.size());
    corvane::animation::ReadClipMuscleConstant(*back, transfer, other);
    transfer.GetCachedReader().End();
    // The Clip is looked up through the constant again instead of through the earlier reference,
    // so the check holds whether or not the second read replaced the Clip.
    EXPECT_NE(back->m_Clip->m_ConstantClip.data.Get(), before);
    EXPECT_EQ(back->m_Clip->m_ConstantClip.data.Get()[1], -1.0f);
}

TEST(ClipMuscleConstant, SurplusIndexEntriesArePassedOverAndTheStreamStaysInStep)
{
    ChainedAllocator allocator(4096);
    ClipMuscleConstant* constant = Populated(allocator);
    // Every entry gets a different value, so the checks on entries 0 and 133 would notice a shift
    // as well as a loss.
    for (int i = 0; i < corvane::animation::kClipIndexCount; ++i)
        constant->m_IndexArray[i] = i;
    constant->m_HeightFromFeet = true;
    ByteBuffer stored = Write(*constant, allocator);
    // The populated Clip holds three more floats and one value constant beyond a default one.
    const size_t indexCount = kIndexCountOffset + 3 * 4 + 16;
    int32_t count = 0;
    std::memcpy(&count, stored.data() + indexCount, 4);
    ASSERT_EQ(count, 134);
    // The count is raised from 134 to 200 and 66 entries are inserted to match, so the stream is
    // longer than the fixed array but still consistent.
    count = 200;
    std::memcpy(stored.data() + indexCount, &count, 4);
    std::vector<uint8_t> surplus(66 * 4, 0x7F);
    // This is 1160 + 4 + 536 = 1700, where the delta count starts. If the reader stopped after 134
    // entries without passing over the other 66, it would take the 0x7F filler bytes for that
    // count.
    const size_t afterEntries = indexCount + 4 + 134 * 4;
    stored.insert(stored.begin() + afterEntries, surplus.data(), surplus.data() + surplus.size());

    ChainedAllocator other(4096);
    size_t end = 0;
    bool outOfBounds = true;
    ClipMuscleConstant* back = Read(stored, other, &end, &outOfBounds);
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(end, stored.size());
    EXPECT_EQ(back->m_IndexArray[0], 0);
    EXPECT_EQ(back->m_IndexArray[133], 133);
    ASSERT_EQ(back->m_ValueArrayDeltaCount, 1u);
    EXPECT_EQ(back->m_ValueArrayDelta->m_Start, 1.5f);
    EXPECT_TRUE(back->m_LoopTime);
    // This flag is the last field stored, so reading it correctly shows that nothing before it
    // slipped out of step.
    EXPECT_TRUE(back->m_HeightFromFeet);
}

TEST(ClipMuscleConstant, CountsTheStreamCannotHoldAllocateNothing)
{
    ChainedAllocator allocator(4096);
    ByteBuffer stored = Write(*Populated(allocator), allocator);
    // The constant clip's count sits after the pose, transforms, speed, streamed and dense
    // parts of the Clip.
    const size_t constantCount = 816 + 5 * 48 + 16 + 8 + 20;
    int32_t count = 0;
    std::memcpy(&count, stored.data() + constantCount, 4);
    ASSERT_EQ(count, 3);
    // Three ways to be wrong: a count whose size in bytes does not fit 32 bits, a negative one,
    // and a plain one that needs 400000 bytes from a stream of under 2000.
    for (int32_t claimed : {0x7FFFFFFF, -5, 100000})
    {
        std::memcpy(stored.data() + constantCount, &claimed, 4);
        // Made anew for each claimed count and before the read, so exactly one message is expected
        // per pass.
        LogRecorder log;
        ChainedAllocator other(4096);
        bool outOfBounds = false;
        ClipMuscleConstant* back = Read(stored, other, nullptr, &outOfBounds);
        EXPECT_TRUE(outOfBounds) << claimed;
        EXPECT_EQ(back->m_Clip->m_ConstantClip.dataSize, 0u) << claimed;
        EXPECT_TRUE(back->m_Clip->m_ConstantClip.data.IsNull()) << claimed;
        // The constant and its Clip fit in the first block, so a second block would mean memory
        // was requested for the claimed count.
        EXPECT_EQ(other.GetBlockCount(), 1u) << claimed;
        EXPECT_EQ(log.CountContaining("is corrupted!"), 1) << log.Texts();
    }
}

TEST(ClipMuscleConstant, ABuiltConstantMovesAsOneBlock)
{
    ChainedAllocator allocator(4096);
    ByteBuffer stored = Write(*Populated(allocator), allocator);
    ChainedAllocator built(4096);
    // Room is reserved up front because only a single block can be moved by one copy. Had the
    // parts spread over several blocks, offsets between them would break.
    built.AddBlock(8192);
    ClipMuscleConstant* constant = Read(stored, built);
    ASSERT_EQ(built.GetBlockCount(), 1u);
    // The constant must sit at the very start of the block, since the cast of the moved bytes
    // below relies on it.
    ASSERT_EQ(reinterpret_cast<const uint8_t*>(constant), built.GetBlockStart(0));

    std::vector<uint8_t> storage(8192 + 16);
    // Rounds the address up to a multiple of 16; one ending in 8 moves up by 8. At most 15 bytes
    // are lost, so the 16 spare bytes always leave room for all 8192.
    uint8_t* moved = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(storage.data()) + 15) & ~uintptr_t(15));
    std::memcpy(moved, built.GetBlockStart(0), 8192);
    built.Reset();
    const ClipMuscleConstant* copy = reinterpret_cast<const ClipMuscleConstant*>(moved);
    const Clip* clip = copy->m_Clip.Get();
    ASSERT_NE(clip, nullptr);
    const uint8_t* clipBytes = reinterpret_cast<const uint8_t*>(clip);
    // The pointer must lead into the new storage. That works because it holds an offset from its
    // own position, which a copy of the whole block preserves; an absolute address would still
    // point at the old block.
    EXPECT_GE(clipBytes, moved);
    EXPECT_LT(clipBytes, moved + 8192);
    EXPECT_EQ(clip->m_ConstantClip.data.Get()[2], 8.0f);
    EXPECT_EQ(clip->m_Binding->m_ValueArray->m_ID, 0xABCDu);
    EXPECT_EQ(copy->m_ValueArrayDelta->m_Stop, 2.5f);
    EXPECT_EQ(copy->m_StopTime, 3.0f);
}

TEST(ClipMuscleConstant, TheTypeTreeStoresOffsetPointersAsTheirTargets)
{
    // No Clip is attached here, yet the paths below m_Clip.data must still be found: the tree
    // describes the layout, not the contents.
    ClipMuscleConstant constant;
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.BeginField("m_MuscleClip", "ClipMuscleConstant", &constant, kNoTransferMetaFlags);
    corvane::animation::TypeTreeClipMuscleConstant(constant, builder);
    builder.EndField();
    EXPECT_EQ(tree.m_Version, 2);
    struct Expected
    {
        const char* path;
        const char* type;
    };
    // A pointer to one object appears as an OffsetPtr node with a data child, while a pointer with
    // a count appears as a vector whose elements sit under Array.data. Arrays of fixed capacity
    // are staticvector.
    const Expected cases[] = {
        {"m_DeltaPose.m_GoalArray", "staticvector"},
        {"m_DeltaPose.m_GoalArray.Array.data.m_X.q.w", "float"},
        {"m_DeltaPose.m_LeftHandPose.m_DoFArray", "staticvector"},
        {"m_Clip", "OffsetPtr"},
        {"m_Clip.data", "Clip"},
        {"m_Clip.data.m_DenseClip.m_SampleArray", "vector"},
        {"m_Clip.data.m_Binding.data.m_ValueArray.Array.data", "ValueConstant"},
        {"m_Clip.data.m_Binding.data.m_ValueArray.Array.data.m_Index", "unsigned int"},
        {"m_IndexArray", "staticvector"},
        {"m_ValueArrayDelta.Array.data.m_Stop", "float"},
        {"m_HeightFromFeet", "bool"},
    };
    for (const Expected& c : cases)
    {
        const TypeTree* node = TypeTreeFindFieldByPath(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
    }
    // Alignment is marked on the last flag and not on m_LoopTime, so the flags are packed and
    // padded once at the end, ten bytes becoming twelve. The padding is not part of the field's
    // own size, which stays 1.
    EXPECT_NE(TypeTreeFindFieldByPath(tree, "m_HeightFromFeet")->m_MetaFlag & kAlignBytesFlag, 0u);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_HeightFromFeet")->m_ByteSize, 1);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_LoopTime")->m_MetaFlag & kAlignBytesFlag, 0u);
}
