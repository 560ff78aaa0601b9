// The stored form that particles, clips and audio share: the exact bytes, the type tree
// with its meta flags, and keys taken in place from a resource image, refused when they
// do not lie inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Core/Transfer/ResourceImage.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Takes the time first, while KeyframeInit takes the value first: StoredKey(5, 6) is the value 6
// at time 5. The slopes stay 0, which the expected bytes below count on.
Keyframe StoredKey(float time, float value)
{
    Keyframe key;
    KeyframeInit(key, value, time);
    return key;
}

// Callers name T themselves, since it fixes the bytes written: a plain {0, 1} would deduce int,
// and an int 1 has other bytes than a float 1.
template <class T>
void AppendFloats(ByteBuffer& buffer, std::initializer_list<T> values)
{
    for (T value : values)
        AppendValue(buffer, value);
}

// A stream that names count keys at offset in the default image, then both modes.
ByteBuffer ImageStream(int32_t count, uint32_t offset)
{
    // Sixteen bytes in all, and no key among them: a reader with an active image takes the keys
    // from there. The two modes differ, so reading them in the wrong order would show.
    ByteBuffer stream;
    AppendValue<int32_t>(stream, count);
    AppendValue<uint32_t>(stream, offset);
    AppendValue<int32_t>(stream, kCurveWrapRepeat);
    AppendValue<int32_t>(stream, kCurveWrapPingPong);
    return stream;
}

// Reads the curve with the default image active; answers whether the read stayed in bounds.
template <class Curve>
bool ReadFromImage(Curve& curve, const ByteBuffer& stream, ResourceImage& image, bool* imageStillActive = nullptr)
{
    // Only the slot that kResourceImageDefault selects holds an image. The array has to be handed
    // over before that group is made active below.
    ResourceImage* images[kResourceImageGroupCount] = {nullptr, &image, nullptr};
    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer;
    CachedReader& reader = transfer.GetCachedReader();
    reader.Begin(source, 0, stream.size());
    reader.SetResourceImages(images);
    reader.SetActiveResourceImage(kResourceImageDefault);
    transfer.Transfer(curve, "curve");
    // Asked before End closes the read, so the answer is the state the curve's own transfer left
    // behind.
    if (imageStillActive != nullptr)
        *imageStillActive = reader.GetActiveResourceImage() != nullptr;
    bool inBounds = !transfer.IsOutOfBounds();
    reader.End();
    return inBounds;
}
} // namespace

TEST(AnimationCurveStoredForm, TheBytesAreTheCountTheKeysAndBothModes)
{
    AnimationCurve empty;
    ByteBuffer expected;
    // The key count, then the mode before the first key and the mode after the last: 12 bytes even
    // with no keys.
    AppendFloats<int32_t>(expected, {0, kCurveWrapClamp, kCurveWrapClamp});
    EXPECT_EQ(ToVector(WriteStream(empty)), ToVector(expected));

    AnimationCurve two;
    std::vector<Keyframe> keys = {StoredKey(0, 1), StoredKey(1, 0)};
    two.SetKeys(keys.data(), keys.size());
    ByteBuffer stored = WriteStream(two);
    expected.clear();
    AppendValue<int32_t>(expected, 2);
    // Each key is time, value, in slope, out slope: (0, 1, 0, 0) and then (1, 0, 0, 0).
    AppendFloats<float>(expected, {0, 1, 0, 0, 1, 0, 0, 0});
    AppendFloats<int32_t>(expected, {2, 2});
    // 4 bytes of count, 2 keys of 16 bytes and 8 bytes of modes make 44.
    EXPECT_EQ(stored.size(), 44u);
    EXPECT_EQ(ToVector(stored), ToVector(expected));

    // Rotation keys are 52 bytes each and come back whole.
    AnimationCurveQuat rotation;
    KeyframeTpl<Quaternionf> turn;
    KeyframeInit(turn, Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), 0.25f);
    // Four different numbers in one slope only, so a read that mixed up the slopes or their
    // components would fail the byte comparison below.
    turn.inSlope = Quaternionf(1, 2, 3, 4);
    rotation.SetKeys(&turn, 1);
    rotation.SetPreInfinity(kCurveWrapPingPong);
    ByteBuffer rotationStream = WriteStream(rotation);
    // A rotation key is its time and three quaternions, the value and two slopes: 4 + 3 * 16 = 52
    // bytes.
    EXPECT_EQ(rotationStream.size(), 4u + 52u + 8u);
    AnimationCurveQuat back;
    // Starts as the opposite of what is expected, so the check also proves that the read sets it.
    bool outOfBounds = true;
    EXPECT_EQ(ReadStream(back, rotationStream, kNoTransferFlags, &outOfBounds), rotationStream.size());
    EXPECT_FALSE(outOfBounds);
    ASSERT_EQ(back.GetKeyCount(), 1);
    EXPECT_EQ(std::memcmp(&back.GetKey(0), &turn, sizeof(turn)), 0);
    EXPECT_EQ(back.GetPreInfinity(), kCurveWrapPingPong);
    EXPECT_EQ(back.GetPostInfinity(), kCurveWrapClamp);
}

TEST(AnimationCurveStoredForm, ACountTheStreamCannotHoldLeavesNoKeys)
{
    ByteBuffer stream;
    // A million keys would need 16,000,000 bytes, but just one key of 16 bytes follows. The read
    // must give up the whole list, not keep the one key that is there.
    AppendValue<int32_t>(stream, 1000000);
    AppendFloats<float>(stream, {0, 1, 0, 0});
    AnimationCurve curve;
    bool outOfBounds = false;
    ReadStream(curve, stream, kNoTransferFlags, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    EXPECT_EQ(curve.GetKeyCount(), 0);
}

TEST(AnimationCurveStoredForm, AShorterReadKeepsTheKeysCapacityAndAStreamCutShortReadsZeros)
{
    AnimationCurve three;
    std::vector<Keyframe> keys = {StoredKey(0, 1), StoredKey(1, 2), StoredKey(2, 3)};
    three.SetKeys(keys.data(), keys.size());
    AnimationCurve one;
    std::vector<Keyframe> single = {StoredKey(5, 6)};
    one.SetKeys(single.data(), single.size());

    AnimationCurve curve;
    ReadStream(curve, WriteStream(three));
    // Taken after the longer read. The same capacity after the shorter one shows that the buffer
    // was reused and not allocated again.
    const size_t capacity = curve.GetKeys().capacity();
    ASSERT_GE(capacity, 3u);
    ReadStream(curve, WriteStream(one));
    ASSERT_EQ(curve.GetKeyCount(), 1);
    EXPECT_EQ(curve.GetKeys().capacity(), capacity);
    EXPECT_EQ(curve.GetKey(0).time, 5.0f);

    // The modes are missing: they read as 0 (ping-pong) and the read says it ran out.
    ByteBuffer cut = WriteStream(one);
    // Drops the two 4-byte modes from the 28 bytes, leaving the count and one whole key.
    cut.resize(cut.size() - 8);
    bool outOfBounds = false;
    LogRecorder log;
    ReadStream(curve, cut, kNoTransferFlags, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    // Two values are missing, yet the read logs a single message.
    EXPECT_EQ(log.Count(), 1u);
    // The curve held clamp (2) from the read before, so a 0 here was written by this read and is
    // not a leftover.
    EXPECT_EQ(curve.GetPreInfinity(), kCurveWrapPingPong);
    EXPECT_EQ(curve.GetPostInfinity(), kCurveWrapPingPong);
    EXPECT_EQ(curve.GetKeyCount(), 1);
}

TEST(AnimationCurveStoredForm, TheTypeTreeIsVersionTwoWithHiddenFields)
{
    AnimationCurve curve;
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    builder.Transfer(curve, "curve");
    EXPECT_EQ(tree.m_Type, "AnimationCurve");
    EXPECT_EQ(tree.m_Version, 2);
    struct Expected
    {
        const char* path;
        const char* type;
        int32_t byteSize;
        uint32_t metaFlags;
    };
    // A size of -1 marks a field whose length varies. A Keyframe is four floats, hence 16.
    const Expected cases[] = {
        {"m_Curve", "vector", -1, kHideInEditorMask},
        {"m_Curve.Array.data", "Keyframe", 16, kHideInEditorMask},
        {"m_Curve.Array.data.time", "float", 4, kHideInEditorMask},
        {"m_Curve.Array.data.outSlope", "float", 4, kHideInEditorMask},
        {"m_PreInfinity", "int", 4, kHideInEditorMask},
        {"m_PostInfinity", "int", 4, kHideInEditorMask},
    };
    for (const Expected& c : cases)
    {
        const TypeTree* node = TypeTreeFindFieldByPath(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        EXPECT_EQ(node->m_ByteSize, c.byteSize) << c.path;
        // The align flag tells about a node's children, so it is masked out. The remaining bits
        // must match exactly, and a further flag on a field fails here.
        EXPECT_EQ(node->m_MetaFlag & ~(uint32_t)kAnyChildUsesAlignBytesFlag, c.metaFlags) << c.path;
    }
    EXPECT_EQ(tree.m_Children.size(), 3u);

    // Vector and rotation keys mark their values as edited whole.
    AnimationCurveVec3 moves;
    TypeTree vectorTree;
    TypeTreeBuilder vectorBuilder(vectorTree, kNoTransferFlags);
    vectorBuilder.Transfer(moves, "curve");
    const TypeTree* value = TypeTreeFindFieldByPath(vectorTree, "m_Curve.Array.data.value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->m_Type, "Vector3f");
    EXPECT_NE(value->m_MetaFlag & kVectorLikeFlag, 0u);
    // 4 bytes of time and three vectors of 12 bytes: 4 + 36 = 40.
    EXPECT_EQ(TypeTreeFindFieldByPath(vectorTree, "m_Curve.Array.data")->m_ByteSize, 40);
}

TEST(AnimationCurveStoredForm, KeysInTheResourceImageAreUsedInPlaceAndCheckedAgainstIt)
{
    // Declared before the image and so destroyed after it: the folder outlasts the image opened
    // from it.
    TemporaryDirectory folder;
    ByteBuffer imageBytes;
    // Filler of 12 bytes, so the keys do not start at the image's first byte and an ignored offset
    // would read nines.
    AppendFloats<float>(imageBytes, {9, 9, 9});
    AppendFloats<float>(imageBytes, {0, 5, 1, 1, 2, 7, 1, 1});
    // Two bytes of padding after the keys at 12 to 44 put the last key at 46, which is no multiple
    // of 4. The image ends at 62.
    AppendValue<uint16_t>(imageBytes, 0);
    AppendFloats<float>(imageBytes, {3, 4, 0, 0});
    ResourceImage image(folder.Write("level.res", imageBytes), false);
    ASSERT_EQ(image.GetSize(), imageBytes.size());

    // Two keys at byte 12: the curve points at them and owns nothing.
    AnimationCurve curve;
    AnimationCurveEvaluate(curve, 0.0f);
    bool stillActive = true;
    EXPECT_TRUE(ReadFromImage(curve, ImageStream(2, 12), image, &stillActive));
    // Reading the keys uses up the active image, so the fields after them come from the stream
    // again.
    EXPECT_FALSE(stillActive);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(curve.GetKeys().data()), image.GetData() + 12);
    EXPECT_FALSE(curve.GetKeys().owns_data());
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);
    EXPECT_EQ(curve.GetPreInfinity(), kCurveWrapRepeat);
    EXPECT_EQ(curve.GetPostInfinity(), kCurveWrapPingPong);
    EXPECT_FALSE(curve.IsCacheValid());
    // Growing copies the keys first: the image keeps its bytes.
    AnimationCurveAddKey(curve, StoredKey(3, 0));
    EXPECT_TRUE(curve.GetKeys().owns_data());
    EXPECT_EQ(curve.GetKeyCount(), 3);
    float imageTime;
    // Byte 28 is the time of the second key in the image. It still reads 2 after the curve has
    // grown, so the new key went into the curve's own memory.
    std::memcpy(&imageTime, image.GetData() + 12 + 16, sizeof(float));
    EXPECT_EQ(imageTime, 2.0f);

    // A key at an offset its floats cannot be read from in place is copied.
    AnimationCurve odd;
    EXPECT_TRUE(ReadFromImage(odd, ImageStream(1, 46), image));
    ASSERT_EQ(odd.GetKeyCount(), 1);
    EXPECT_TRUE(odd.GetKeys().owns_data());
    EXPECT_EQ(odd.GetKey(0).time, 3.0f);
    EXPECT_EQ(odd.GetKey(0).value, 4.0f);

    // Keys that reach past the image, or a count below 0, are refused as a corrupted file.
    struct Refused
    {
        int32_t count;
        uint32_t offset;
    };
    // In turn: 12 + 4 * 16 = 76 is past the 62 bytes; 0xFFFFFFF0 + 16 wraps to 0 in 32 bits; a
    // negative count; 0x10000000 * 16 also wraps to 0. A bounds check in 32-bit arithmetic would
    // let the second and the fourth through.
    for (Refused c : {Refused{4, 12}, Refused{1, 0xFFFFFFF0u}, Refused{-1, 0}, Refused{0x10000000, 0}})
    {
        LogRecorder log;
        AnimationCurve refused;
        // Begins with one key, so a count of 0 afterwards shows that the refused read emptied the
        // curve and did not just leave it alone.
        refused.SetKeys(&curve.GetKey(0), 1);
        EXPECT_FALSE(ReadFromImage(refused, ImageStream(c.count, c.offset), image)) << c.count << " at " << c.offset;
        EXPECT_EQ(refused.GetKeyCount(), 0);
        EXPECT_EQ(log.CountContaining("is corrupted!"), 1) << log.Texts();
        ASSERT_FALSE(log.GetMessages().empty());
        EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeCorruptedFile);
    }

    // An empty key list in the image is simply empty.
    AnimationCurve none;
    EXPECT_TRUE(ReadFromImage(none, ImageStream(0, 0), image));
    EXPECT_EQ(none.GetKeyCount(), 0);
}
