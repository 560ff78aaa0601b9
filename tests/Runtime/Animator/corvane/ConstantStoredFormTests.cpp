// The stored forms of the avatar and controller constants: records that hold only offsets,
// round trips, the shapes of arrays and fixed arrays in the stream, the defaults records are
// made with, the type trees, the checks that refuse damaged constants, and the runtime's names.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <zlib.h>

#include "Runtime/Animator/corvane/RuntimeNames.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace constanttest
{
namespace
{
using namespace corvane;
using namespace corvane::animation;

// Starts from zlib's initial value 0 and covers the characters without the terminating zero, so
// the result compares directly with hashes held in records, such as m_PathHash and the keys of
// m_TOS.
uint32_t Crc(const char* text)
{
    return (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(text), (uInt)std::strlen(text));
}

// Copies the four bytes out instead of casting the pointer, so the offset need not be aligned.
// Nothing checks the range: offset + 4 must not pass the end of the bytes.
uint32_t WordAt(const Bytes& bytes, size_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// Gives the round-trip tests a plain vector, so one EXPECT_EQ compares length and contents
// together and the damaged-hand test can splice ranges.
std::vector<uint8_t> AsVector(const Bytes& bytes)
{
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

Bytes FromVector(const std::vector<uint8_t>& bytes)
{
    Bytes result;
    for (uint8_t byte : bytes)
        result.push_back(byte);
    return result;
}

// Overwrites four bytes in place and never grows the buffer, so the word must already exist. Tests
// use it to alter a count or key after writing, which leaves everything behind it at the same
// offset.
void PutWord(Bytes& bytes, size_t offset, uint32_t word)
{
    std::memcpy(bytes.data() + offset, &word, 4);
}

// Looks only in state machine 0 and checks neither index nor null, so the controller must come
// from a builder that filled that machine. The reference points into the controller's allocator
// and lasts no longer than it.
const StateConstant& State(const ControllerConstant& controller, uint32_t index)
{
    return *controller.m_StateMachineArray.Get()[0]->m_StateConstantArray.Get()[index];
}

// A type tree of the data under a root node.
template <class Data, class Describe>
TypeTree Tree(Data& data, Describe describe)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0);
    // Everything describe adds lands under this root until EndField closes it. The lookups start
    // below the root, so their paths begin with a field such as m_Controller and never mention
    // Base.
    builder.BeginField("Base", "Asset", &data, kNoTransferMetaFlags);
    describe(data, builder);
    builder.EndField();
    return tree;
}
} // namespace

// Reads a controller into a single block, copies the raw bytes elsewhere and follows the records
// from the copy. This works only if a record refers to others by distance; an absolute pointer
// would still lead into the old block.
TEST(ConstantStoredForm, ARecordCopiedByteForByteReadsTheSameAtItsNewAddress)
{
    ControllerConstantData data;
    BuildController(data);
    // A size field that holds all of it: the read lies in one block.
    data.m_ControllerSize = 64 * 1024;
    const Bytes stored = WriteController(data);
    ControllerConstantData read;
    ASSERT_TRUE(ReadController(read, stored));
    // The copy below takes one contiguous range, so a record placed in a second block would be
    // left out and the offsets leading to it would point outside the copy.
    ASSERT_EQ(read.m_Allocator.GetBlockCount(), 1u);
    const uint8_t* start = read.m_Allocator.GetBlockStart(0);
    // The copied range runs from the block's start to 16 KiB past the controller record. If the
    // builder's controller grows beyond that, this margin has to grow too, or the checks below
    // read past the copied bytes.
    const size_t used = (size_t)(reinterpret_cast<const uint8_t*>(read.m_Controller) - start) + 16 * 1024;
    std::vector<uint8_t> buffer(used + 16);
    // Moves the start up to the next multiple of 16. An address that ends in 4 modulo 16 gets 16 -
    // 4 = 12 bytes; an aligned one gets 16 % 16 = 0. The shift is at most 15, which the 16 spare
    // bytes of the buffer cover.
    uint8_t* copy = buffer.data() + (16 - reinterpret_cast<uintptr_t>(buffer.data()) % 16) % 16;
    std::memcpy(copy, start, used);
    // The controller sits as far from the start of the copy as it did from the start of the block,
    // so distances between records are unchanged.
    auto* moved = reinterpret_cast<ControllerConstant*>(copy + (reinterpret_cast<const uint8_t*>(read.m_Controller) - start));

    const LayerConstant* layer = moved->m_LayerArray.Get()[0].Get();
    // Both bounds are needed: an address still inside the original block would give the right
    // values below, and only the range shows that the copy was followed.
    EXPECT_GE(reinterpret_cast<const uint8_t*>(layer), copy);
    EXPECT_LT(reinterpret_cast<const uint8_t*>(layer), copy + used) << "the address follows the copy";
    EXPECT_EQ(layer->m_SkeletonMask->m_Data.Get()[0].m_PathHash, Crc("Hips"));
    EXPECT_EQ(moved->m_LayerArray.Get()[1]->m_DefaultWeight, 0.5f);
    EXPECT_EQ(State(*moved, 0).m_TransitionConstantArray.Get()[0]->m_ConditionConstantArray.Get()[1]->m_EventThreshold,
              1.5f);
    EXPECT_EQ(moved->m_DefaultValues->m_FloatValues.Get()[1], -1.0f);
    // Offset 0 is null.
    OffsetPtr<int32_t> none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.Get(), nullptr);
}

// Write, read and write again must give identical bytes, which catches a field that one direction
// skips or orders differently. The single values checked afterwards show that the read filled the
// records, since two equal losses would also give equal bytes.
TEST(ConstantStoredForm, ConstantsWrittenAfterBeingReadGiveTheSameBytes)
{
    // Neither size matches a measured length: 0 stands for an unsized constant and 12345 is
    // arbitrary. Both must come back unchanged, so the field is carried along and not recomputed
    // when writing.
    for (uint32_t size : {0u, 12345u})
    {
        AvatarConstantData avatar;
        BuildHumanoidAvatar(avatar);
        avatar.m_AvatarSize = size;
        const Bytes stored = WriteAvatar(avatar);
        AvatarConstantData read;
        ASSERT_TRUE(ReadAvatar(read, stored));
        EXPECT_EQ(read.m_AvatarSize, size) << "the size field is written back as read";
        EXPECT_EQ(AsVector(WriteAvatar(read)), AsVector(stored));
        EXPECT_EQ(read.m_Avatar->m_Human->m_Scale, 1.25f);
        EXPECT_EQ(read.m_Avatar->m_AvatarSkeleton->m_AxesArray.Get()[1].m_Length, 0.5f);
        EXPECT_EQ(read.m_TOS.at(Crc("Hips")), "Hips");
    }
    ControllerConstantData controller;
    BuildController(controller);
    const Bytes stored = WriteController(controller);
    ControllerConstantData read;
    ASSERT_TRUE(ReadController(read, stored));
    EXPECT_EQ(read.m_ControllerSize, 777u);
    EXPECT_EQ(AsVector(WriteController(read)), AsVector(stored));
    EXPECT_EQ(State(*read.m_Controller, 1).m_BlendTreeConstantArray.Get()[0]->m_NodeArray.Get()[0]->m_Blend2dData
                  ->m_ChildPositionArray.Get()[2]
                  .y,
              1.0f);
    EXPECT_TRUE(State(*read.m_Controller, 2).m_Loop);

    // A size field of 0, or one too small, reads the whole constant through blocks added as
    // needed.
    for (uint32_t size : {0u, 16u})
    {
        ControllerConstantData unsized;
        controller.m_ControllerSize = size;
        const Bytes small = WriteController(controller);
        ASSERT_TRUE(ReadController(unsized, small));
        // Only a size of 16 must show at least two blocks, because the first is too small for the
        // controller. For size 0 the number of blocks is left open and just the contents are
        // checked.
        if (size != 0)
        {
            EXPECT_GE(unsized.m_Allocator.GetBlockCount(), 2u);
        }
        EXPECT_EQ(unsized.m_Controller->m_Values->m_Count, 5u);
        EXPECT_EQ(unsized.m_Controller->m_DefaultValues->m_IntValues.Get()[0], 3);
        EXPECT_EQ(AsVector(WriteController(unsized)), AsVector(small));
    }
}

// Pins byte offsets, so adding, removing or reordering a stored field moves the numbers here. An
// ordinary array is a count and its elements; a fixed array also stores its count, even though its
// length never varies.
TEST(ConstantStoredForm, ArraysAndFixedArraysHaveTheirShapeInTheStream)
{
    // A default avatar: every null record is written as a default one.
    AvatarConstantData empty;
    empty.m_Avatar = CreateAvatarConstant(empty.m_Allocator);
    empty.m_Avatar->m_Human.Set(new (empty.m_Allocator.Allocate(sizeof(human::Human), 16)) human::Human());
    const Bytes stored = WriteAvatar(empty);
    // Size field; the avatar skeleton's three empty arrays; two empty poses; the name ids.
    for (size_t offset : {4u, 8u, 12u, 16u, 20u, 24u})
        EXPECT_EQ(WordAt(stored, offset), 0u) << offset;
    // The human: its root (48 bytes), an empty skeleton and pose, then each hand stores 15 and
    // fifteen values.
    const size_t human = 28;
    // Past the root come 12 bytes for the skeleton's three empty counts and 4 for the pose's, so
    // the left hand starts at 28 + 48 + 12 + 4 = 92.
    const size_t leftHand = human + 48 + 12 + 4;
    EXPECT_EQ(WordAt(stored, leftHand), 15u);
    EXPECT_EQ(WordAt(stored, leftHand + 4), 0xFFFFFFFFu);
    // A hand takes 4 + 15 * 4 = 64 bytes, which puts the right hand at 92 + 64 = 156.
    const size_t rightHand = leftHand + 4 + 15 * 4;
    EXPECT_EQ(WordAt(stored, rightHand), 15u);
    // No handles, no colliders, then the three fixed arrays of 24.
    const size_t boneIndex = rightHand + 64 + 8;
    EXPECT_EQ(WordAt(stored, boneIndex), 24u);
    EXPECT_EQ(WordAt(stored, boneIndex + 4 + 24 * 4), 24u) << "the bone masses";
    EXPECT_EQ(WordAt(stored, boneIndex + 2 * (4 + 24 * 4)), 24u) << "the collider indices";
    // An empty array reads as none.
    AvatarConstantData read;
    ASSERT_TRUE(ReadAvatar(read, stored));
    EXPECT_TRUE(read.m_Avatar->m_SkeletonNameIDArray.IsNull());
    EXPECT_EQ(read.m_Avatar->m_SkeletonNameIDCount, 0u);

    // The nodes and their ids, each stored with the node count.
    AvatarConstantData humanoid;
    BuildHumanoidAvatar(humanoid);
    const Bytes full = WriteAvatar(humanoid);
    EXPECT_EQ(WordAt(full, 4), 3u);
    // Three nodes of 8 bytes, a parent id and an axes id each, start at offset 8 and end at 32,
    // where the ids begin with a count of their own.
    EXPECT_EQ(WordAt(full, 8 + 3 * 8), 3u);

    // Three bools: three bytes and one padding byte before the int count.
    ControllerConstantData controller;
    controller.m_Controller = new (controller.m_Allocator.Allocate(sizeof(ControllerConstant), 8)) ControllerConstant();
    ValueArray* defaults = new (controller.m_Allocator.Allocate(sizeof(ValueArray), 8)) ValueArray();
    // Three is chosen because it is not a multiple of four: the bools end at byte 23 and the next
    // count must wait until 24. With four bools the padding would not show.
    defaults->m_BoolValues.Set(MakeArray(controller.m_Allocator, std::vector<bool>{true, false, true}, 1));
    defaults->m_BoolCount = 3;
    controller.m_Controller->m_DefaultValues.Set(defaults);
    const Bytes values = WriteController(controller);
    // Size field, no layers, no machines, no values; then the bools.
    EXPECT_EQ(WordAt(values, 16), 3u);
    EXPECT_EQ(values[20], 1);
    EXPECT_EQ(values[22], 1);
    EXPECT_EQ(values[23], 0) << "padding";
    EXPECT_EQ(WordAt(values, 24), 0u) << "the int count";
    ASSERT_EQ(values.size(), 24u + 5 * 4 + 4) << "the remaining counts and an empty string table";
}

TEST(ConstantStoredForm, ARepeatedStringKeyKeepsItsFirstText)
{
    ControllerConstantData controller;
    controller.m_Controller = new (controller.m_Allocator.Allocate(sizeof(ControllerConstant), 8)) ControllerConstant();
    controller.m_TOS = {{5, "first"}, {6, "other"}};
    Bytes stored = WriteController(controller);
    // The table is the last thing: its count, then (5, "first"), (6, "other"). Turn the
    // second key into 5.
    const size_t table = stored.size() - (4 + 4 + 4 + 8 + 4 + 4 + 8);
    ASSERT_EQ(WordAt(stored, table), 2u);
    ASSERT_EQ(WordAt(stored, table + 4 + 4 + 4 + 8), 6u);
    // The map in memory cannot hold a key twice, so the duplicate has to be made in the written
    // bytes.
    PutWord(stored, table + 4 + 4 + 4 + 8, 5);
    ControllerConstantData read;
    ASSERT_TRUE(ReadController(read, stored));
    ASSERT_EQ(read.m_TOS.size(), 1u);
    EXPECT_EQ(read.m_TOS.at(5), "first");
}

// These values reach the stream whenever a null record is written as a default one, so changing a
// default also changes stored bytes. The index arrays are checked at their last entry, 23 and 14,
// to show that the whole array is filled.
TEST(ConstantStoredForm, RecordsAreMadeWithTheirDefaults)
{
    const skeleton::Axes axes;
    EXPECT_EQ(axes.m_PreQ.w, 1.0f);
    EXPECT_EQ(axes.m_PostQ.w, 1.0f);
    EXPECT_EQ(axes.m_Sgn.y, 1.0f);
    EXPECT_EQ(axes.m_Limit.m_Min.x, 1.0f);
    EXPECT_EQ(axes.m_Limit.m_Max.z, -1.0f);
    EXPECT_EQ(axes.m_Length, 1.0f);
    EXPECT_EQ(axes.m_Type, 3u);
    const skeleton::Node node;
    EXPECT_EQ(node.m_ParentId, -1);
    EXPECT_EQ(node.m_AxesId, -1);
    EXPECT_EQ(human::Collider().m_Type, 1u);
    EXPECT_TRUE(LayerConstant().m_IKPass);
    EXPECT_TRUE(TransitionConstant().m_Atomic);
    EXPECT_EQ(ConditionConstant().m_ConditionMode, 1u);
    EXPECT_EQ(ValueConstant().m_Type, 10u);
    const StateConstant state;
    EXPECT_EQ(state.m_Speed, 1.0f);
    EXPECT_TRUE(state.m_IKOnFeet);
    const BlendTreeNodeConstant blend;
    EXPECT_EQ(blend.m_ClipID, 0xFFFFFFFFu);
    EXPECT_EQ(blend.m_BlendEventID, 0xFFFFFFFFu);
    const human::Human human;
    EXPECT_EQ(human.m_HumanBoneIndex[23], -1);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
    float mass = 0.0f;
    // Adding 24 rounded floats need not give exactly 1, hence the tolerance.
    for (float m : human.m_HumanBoneMass.values)
        mass += m;
    EXPECT_NEAR(mass, 1.0f, 1e-5f);
    EXPECT_EQ(human::Hand().m_HandBoneIndex[14], -1);

    corvane::memory::ChainedAllocator allocator(4096);
    AvatarConstant* avatar = CreateAvatarConstant(allocator);
    EXPECT_EQ(avatar->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(avatar->m_RootMotionBoneX.q.w, 1.0f);
    EXPECT_EQ(avatar->m_RootMotionBoneX.s.x, 1.0f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(avatar) % 16, 0u);
    // The type stays 10 and the id 0 in the last of the three elements, so the function constructs
    // each one and does not merely reserve memory. A count of zero gives null, matching how an
    // empty array is held.
    ValueConstant* values = AllocateValueConstants(allocator, 3, 4);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[2].m_Type, 10u);
    EXPECT_EQ(values[2].m_ID, 0u);
    EXPECT_EQ(AllocateValueConstants(allocator, 0, 4), nullptr);
}

TEST(ConstantStoredForm, TypeTreesNameTheirFieldsAndVersions)
{
    ControllerConstantData controller;
    TypeTree tree = Tree(controller, TypeTreeControllerConstantData);
    // In these paths the first data after Array is the element and the second is the record its
    // offset pointer leads to. The text (int&) is part of the field's stored name, so the lookup
    // needs it too.
    const TypeTree* mode = TypeTreeFindFieldByPath(tree, "m_Controller.m_LayerArray.Array.data.data.(int&)m_LayerBlendingMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->m_Type, "int");
    const char* node =
        "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data."
        "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data";
    const TypeTree* blendNode = TypeTreeFindFieldByPath(tree, node);
    ASSERT_NE(blendNode, nullptr);
    EXPECT_EQ(blendNode->m_Type, "BlendTreeNodeConstant");
    EXPECT_EQ(blendNode->m_Version, 2);
    const TypeTree* oneD = TypeTreeFindFieldByPath(*blendNode, "m_Blend1dData.data");
    ASSERT_NE(oneD, nullptr);
    // The one-dimensional data carries the type name Blend2dDataConstant as well; what tells it
    // apart is its single child, the threshold array. Data matched by type tree depends on these
    // exact names.
    EXPECT_EQ(oneD->m_Type, "Blend2dDataConstant");
    ASSERT_EQ(oneD->m_Children.size(), 1u);
    EXPECT_EQ(oneD->m_Children.front().m_Name, "m_ChildThresholdArray");
    const TypeTree* positions = TypeTreeFindFieldByPath(*blendNode, "m_Blend2dData.data.m_ChildPositionArray.Array.data");
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->m_Type, "Vector2f");
    EXPECT_NE(positions->m_MetaFlag & 0x200000u, 0u);
    const TypeTree* strings = TypeTreeFindFieldByPath(tree, "m_TOS");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->m_Type, "map");
    const TypeTree* pair = TypeTreeFindFieldByPath(tree, "m_TOS.Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "pair");
    EXPECT_EQ(TypeTreeFindFieldByPath(*pair, "first")->m_Type, "unsigned int");
    EXPECT_EQ(TypeTreeFindFieldByPath(*pair, "second")->m_Type, "string");
    EXPECT_EQ(controller.m_Controller, nullptr) << "describing makes no constant";

    AvatarConstantData avatar;
    TypeTree avatarTree = Tree(avatar, TypeTreeAvatarConstantData);
    const TypeTree* constant = TypeTreeFindFieldByPath(avatarTree, "m_Avatar");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_Type, "AvatarConstant");
    EXPECT_EQ(constant->m_Version, 3);
    const TypeTree* hand = TypeTreeFindFieldByPath(*constant, "m_Human.data.m_LeftHand.data.m_HandBoneIndex");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->m_Type, "staticvector");
}

// Each case breaks one reference between otherwise valid records, writes the result and expects
// the read to refuse it. Writing does not stop the damage, so the check under test is the one made
// on reading.
TEST(ConstantStoredForm, DamagedConstantsAreRefusedNamingTheirAsset)
{
    struct Damage
    {
        const char* what;
        void (*apply)(AvatarConstantData&, ControllerConstantData&);
    };
    // Several cases use the first index past the end, where an off-by-one check would fail: the
    // avatar has nodes 0 to 2, so a root-motion bone of 3 must be refused. The parent case uses an
    // index that exists, 2 for node 1, because a parent must come before its child.
    const Damage damages[] = {
        {"a parent after its child",
         [](AvatarConstantData& a, ControllerConstantData&) { a.m_Avatar->m_AvatarSkeleton->m_Node.Get()[1].m_ParentId = 2; }},
        {"axes out of range",
         [](AvatarConstantData& a, ControllerConstantData&) { a.m_Avatar->m_AvatarSkeleton->m_Node.Get()[0].m_AxesId = 9; }},
        {"a human bone out of range",
         [](AvatarConstantData& a, ControllerConstantData&) { a.m_Avatar->m_Human->m_HumanBoneIndex[3] = 5; }},
        {"a human skeleton index out of range",
         [](AvatarConstantData& a, ControllerConstantData&) { a.m_Avatar->m_HumanSkeletonIndexArray.Get()[1] = 3; }},
        {"the root-motion bone",
         [](AvatarConstantData& a, ControllerConstantData&) { a.m_Avatar->m_RootMotionBoneIndex = 3; }},
        {"a layer's state machine",
         [](AvatarConstantData&, ControllerConstantData& c) { c.m_Controller->m_LayerArray.Get()[1]->m_StateMachineIndex = 1; }},
        {"the default state",
         [](AvatarConstantData&, ControllerConstantData& c) { c.m_Controller->m_StateMachineArray.Get()[0]->m_DefaultState = 3; }},
        {"more motion sets than layers",
         [](AvatarConstantData&, ControllerConstantData& c) { c.m_Controller->m_StateMachineArray.Get()[0]->m_MotionSetCount = 3; }},
        {"a destination state",
         [](AvatarConstantData&, ControllerConstantData& c) {
             const_cast<StateConstant&>(State(*c.m_Controller, 0)).m_TransitionConstantArray.Get()[0]->m_DestinationState = 3;
         }},
        {"a blend-tree child",
         [](AvatarConstantData&, ControllerConstantData& c) {
             State(*c.m_Controller, 0).m_BlendTreeConstantArray.Get()[0]->m_NodeArray.Get()[0]->m_ChildIndices.Get()[1] = 3;
         }},
        {"a blend-tree index",
         [](AvatarConstantData&, ControllerConstantData& c) { State(*c.m_Controller, 2).m_BlendTreeConstantIndexArray.Get()[0] = 1; }},
        {"a value's index",
         [](AvatarConstantData&, ControllerConstantData& c) { c.m_Controller->m_Values->m_ValueArray.Get()[4].m_Index = 1; }},
    };
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        AvatarConstantData avatar;
        ControllerConstantData controller;
        // Both constants are built anew for each case, so one damage never carries over into the
        // next.
        BuildHumanoidAvatar(avatar);
        BuildController(controller);
        damage.apply(avatar, controller);
        LogRecorder log;
        AvatarConstantData readAvatar;
        ControllerConstantData readController;
        // Both reads run before either result is tested; joining the calls with && would skip the
        // controller whenever the avatar is refused. The exact count of one message then also
        // shows that the undamaged constant raised no complaint.
        const bool avatarRead = ReadAvatar(readAvatar, WriteAvatar(avatar));
        const bool controllerRead = ReadController(readController, WriteController(controller));
        EXPECT_FALSE(avatarRead && controllerRead);
        EXPECT_EQ(log.CountContaining("'test asset' has a damaged constant"), 1) << log.Texts();
        EXPECT_TRUE(readAvatar.m_Avatar == nullptr || readController.m_Controller == nullptr);
    }
}

TEST(ConstantStoredForm, StoredBoolValuesReadAsZeroOrOne)
{
    ControllerConstantData controller;
    BuildController(controller);
    // A stored default byte of 129: true, and held as a bool holds it.
    reinterpret_cast<uint8_t*>(controller.m_Controller->m_DefaultValues->m_BoolValues.Get())[1] = 129;
    ControllerConstantData read;
    ASSERT_TRUE(ReadController(read, WriteController(controller)));
    // Looks at the raw byte, since a comparison as bool would not reliably tell 129 from 1. The
    // value has passed through both the write and the read by now.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(read.m_Controller->m_DefaultValues->m_BoolValues.Get());
    EXPECT_EQ(bytes[1], 1);
}

TEST(ConstantStoredForm, CountsTheStreamCannotHoldAndSurplusFixedEntriesKeepTheReadInStep)
{
    // A count far beyond the bytes left: nothing is allocated for it and the read ends.
    ControllerConstantData controller;
    BuildController(controller);
    Bytes stored = WriteController(controller);
    // Offset 4 follows the size field and holds the layer count, the first count in the stream.
    // The new value asks for over two billion layers.
    PutWord(stored, 4, 0x7FFFFFF0u);
    ControllerConstantData read;
    bool outOfBounds = false;
    ReadController(read, stored, &outOfBounds);
    EXPECT_TRUE(outOfBounds);
    // The few blocks show that the count was compared with the remaining bytes before memory was
    // requested for it.
    EXPECT_LT(read.m_Allocator.GetBlockCount(), 4u);

    // A hand stored with 17 entries keeps 15 and passes over two (which would name bones
    // the human does not have).
    AvatarConstantData avatar;
    avatar.m_Avatar = CreateAvatarConstant(avatar.m_Allocator);
    avatar.m_Avatar->m_Human.Set(new (avatar.m_Allocator.Allocate(sizeof(human::Human), 16)) human::Human());
    avatar.m_Avatar->m_Human->m_Scale = 2.0f;
    const std::vector<uint8_t> hand = AsVector(WriteAvatar(avatar));
    // The same 92 as in the test of shapes: this avatar is also a default one, so the left hand's
    // count lies there.
    const size_t leftHand = 28 + 48 + 12 + 4;
    std::vector<uint8_t> longer(hand.begin(), hand.begin() + (ptrdiff_t)leftHand);
    const uint32_t seventeen = 17;
    longer.insert(longer.end(), reinterpret_cast<const uint8_t*>(&seventeen), reinterpret_cast<const uint8_t*>(&seventeen) + 4);
    for (int i = 0; i < 17; ++i)
    {
        // Fifteen entries are the usual -1 and the two surplus ones are 99. If the reader stopped
        // after fifteen, the first 99 would be taken for the right hand's count and every later
        // field would shift.
        const int32_t value = i < 15 ? -1 : 99;
        longer.insert(longer.end(), reinterpret_cast<const uint8_t*>(&value), reinterpret_cast<const uint8_t*>(&value) + 4);
    }
    // Skips the original hand's 64 bytes and goes on with the right hand, so the new stream is 8
    // bytes longer than the old one.
    longer.insert(longer.end(), hand.begin() + (ptrdiff_t)(leftHand + 64), hand.end());
    AvatarConstantData back;
    // outOfBounds is still true from the first half of the test, so the expectation below holds
    // only if this read sets it to false.
    ASSERT_TRUE(ReadAvatar(back, FromVector(longer), &outOfBounds));
    EXPECT_FALSE(outOfBounds);
    EXPECT_EQ(back.m_Avatar->m_Human->m_LeftHand->m_HandBoneIndex[14], -1);
    EXPECT_EQ(back.m_Avatar->m_Human->m_RightHand->m_HandBoneIndex[0], -1);
    EXPECT_EQ(back.m_Avatar->m_Human->m_Scale, 2.0f) << "the fields after the hand are read from their place";
}

TEST(RuntimeNames, IdentifiersAreTheCrcOfTheNamesAndBuiltOnce)
{
    std::vector<uint32_t> seen(8, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = GetRuntimeIdentifier(kGravityWeightName); });
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t identifier : seen)
        EXPECT_EQ(identifier, 0x7D7FBE84u);
    EXPECT_EQ(Crc("GravityWeight"), 0x7D7FBE84u);
    // StringToHash returns the same 32 bits as a signed number, so the cast is needed to compare
    // it with the unsigned identifier.
    EXPECT_EQ((uint32_t)StringToHash("GravityWeight"), GetRuntimeIdentifier(43));
    EXPECT_EQ(StringToHash("Idle"), 2081823275);
    EXPECT_EQ(StringToHash(""), 0);
    EXPECT_EQ(GetRuntimeIdentifier(0), Crc("T"));
    EXPECT_EQ(GetRuntimeIdentifier(102), Crc("DynamicCurve"));
    // 102 is the last index with a name; the one after it gives 0 instead of reading past the
    // table.
    EXPECT_EQ(GetRuntimeIdentifier(103), 0u);
    // ComputePathHash takes and returns the running CRC before its final inversion, so calls can
    // be chained and the ~ is applied once at the end. It starts from all ones, and the separator
    // is added before Spine but not before the first name.
    EXPECT_EQ(~ComputePathHash(ComputePathHash(0xFFFFFFFFu, "Hips"), "Spine"), Crc("Hips/Spine"));
}
} // namespace constanttest
