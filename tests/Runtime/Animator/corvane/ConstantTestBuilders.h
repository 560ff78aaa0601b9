/*
 * Builds constant records inside an allocator, links them through relative pointers, and passes
 * them through the binary transfers in memory. Make and MakeArray place single records and arrays,
 * SetPointers gathers records into a pointer table, and the larger builders stack these up to a
 * whole avatar or controller held by its data object. A target must exist before a pointer to it
 * is set, so inner records are made before the calls that link them. Nothing here frees a record;
 * the memory stays with the allocator passed in. WriteData and ReadData then bracket a given write
 * or read function with the stream's begin and end.
 */
#pragma once
// Constants built by hand in an asset's allocator, as the animator's assets hold them: a
// humanoid avatar (three skeleton nodes with axes, poses, a human with hands, a handle and a
// collider, the index maps and a root-motion skeleton) and a controller (two layers, one state
// machine with three states, transitions with conditions, a 1D and a 2D blend tree, five
// values with their defaults), each with its table of strings. And the round trips through
// the binary transfers over memory.

#include <cstdint>
#include <new>
#include <vector>

#include "Runtime/Animator/corvane/ConstantStoredForm.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"

namespace constanttest
{
typedef dynamic_array<uint8_t> Bytes;

// Places one record in the allocator and constructs it there. The parentheses value-initialise it,
// so a T without a constructor of its own starts zeroed. The alignment must be at least what T
// needs, which is why callers that pass 4 or 8 do so for records without 16-byte vectors.
template <class T>
T* Make(corvane::memory::Allocator& allocator, size_t alignment = 16)
{
    return new (allocator.Allocate(sizeof(T), alignment)) T();
}

// Copies the vector into the allocator and returns the first element, so the caller's list may be
// a temporary. Elements are built one by one instead of copied as a block because
// std::vector<bool> has no contiguous bools: values[i] is a proxy there, which T(...) turns into a
// real bool. The count is not stored; each caller sets it beside the pointer.
template <class T>
T* MakeArray(corvane::memory::Allocator& allocator, std::vector<T> values, size_t alignment = 16)
{
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * values.size(), alignment));
    for (size_t i = 0; i < values.size(); ++i)
        new (elements + i) T(values[i]);
    return elements;
}

// An array of relative pointers to the records.
template <class T>
void SetPointers(corvane::OffsetPtr<corvane::OffsetPtr<T>>& array, uint32_t& count, std::vector<T*> records,
                 corvane::memory::Allocator& allocator)
{
    // The slots are constructed and set where they will stay. A relative pointer depends on its
    // own address, so filling a temporary list and copying its bytes here would leave every entry
    // pointing elsewhere.
    auto* slots = static_cast<corvane::OffsetPtr<T>*>(allocator.Allocate(sizeof(corvane::OffsetPtr<T>) * records.size(), 8));
    for (size_t i = 0; i < records.size(); ++i)
    {
        new (slots + i) corvane::OffsetPtr<T>();
        slots[i].Set(records[i]);
    }
    array.Set(slots);
    // The count comes from the same list as the slots, so the two cannot drift apart. An empty
    // list gives count 0 and no slot is written, as for a state without transitions.
    count = (uint32_t)records.size();
}

// Builds a skeleton whose first axes nodes own an axes entry of their own index, while the others
// hold -1: three nodes with axes 2 give 0, 1, -1. The node count is taken from parents alone, so
// ids must have the same length. A parent of -1 marks a root, and callers list parents before
// their children.
inline corvane::skeleton::Skeleton* MakeSkeleton(corvane::memory::Allocator& allocator, std::vector<int32_t> parents,
                                                 std::vector<uint32_t> ids, uint32_t axes)
{
    using namespace corvane::skeleton;
    Skeleton* skeleton = Make<Skeleton>(allocator, 8);
    std::vector<Node> nodes;
    for (size_t i = 0; i < parents.size(); ++i)
        nodes.push_back(Node{parents[i], i < axes ? (int32_t)i : -1});
    skeleton->m_Count = (uint32_t)parents.size();
    skeleton->m_Node.Set(MakeArray(allocator, nodes, 4));
    skeleton->m_ID.Set(MakeArray(allocator, ids, 4));
    if (axes != 0)
    {
        // Entry i gets length 0.25 (i + 1), so 0.25, 0.5 and so on: entries that differ show up
        // when they are swapped or dropped. With axes 0 this block is skipped and the array
        // pointer stays unset.
        std::vector<Axes> values(axes);
        for (uint32_t i = 0; i < axes; ++i)
            values[i].m_Length = 0.25f * (float)(i + 1);
        skeleton->m_AxesArray.Set(MakeArray(allocator, values, 16));
        skeleton->m_AxesCount = axes;
    }
    return skeleton;
}

// Only the translation is filled; rotation and scale keep what xform starts with. Node i sits at x
// = shift + i, so a shift of 2 and three nodes give 2, 3, 4. The avatar below uses a different
// shift for each pose, which tells them apart after a round trip.
inline corvane::skeleton::SkeletonPose* MakePose(corvane::memory::Allocator& allocator, uint32_t count, float shift)
{
    corvane::skeleton::SkeletonPose* pose = Make<corvane::skeleton::SkeletonPose>(allocator);
    std::vector<corvane::xform> transforms(count);
    for (uint32_t i = 0; i < count; ++i)
        transforms[i].t = {shift + (float)i, 0, 0, 0};
    pose->m_X.Set(MakeArray(allocator, transforms, 16));
    pose->m_Count = count;
    return pose;
}

inline void BuildHumanoidAvatar(corvane::animation::AvatarConstantData& data)
{
    using namespace corvane;
    memory::Allocator& a = data.m_Allocator;
    animation::AvatarConstant* avatar = Make<animation::AvatarConstant>(a);
    // The three identifiers serve the avatar skeleton, the human skeleton, the root-motion
    // skeleton and the string table alike, so they are computed once. The root has identifier 0
    // and no string.
    const std::vector<uint32_t> ids = {0, Crc32OfName("Hips"), Crc32OfName("Hips/Spine")};
    avatar->m_AvatarSkeleton.Set(MakeSkeleton(a, {-1, 0, 1}, ids, 2));
    avatar->m_AvatarSkeletonPose.Set(MakePose(a, 3, 1.0f));
    avatar->m_DefaultPose.Set(MakePose(a, 3, 2.0f));
    avatar->m_SkeletonNameIDArray.Set(MakeArray(a, ids, 4));
    avatar->m_SkeletonNameIDCount = 3;

    human::Human* human = Make<human::Human>(a);
    // The human skeleton's two nodes carry the identifiers of avatar nodes 1 and 2, and the index
    // maps set further down must say the same.
    human->m_Skeleton.Set(MakeSkeleton(a, {-1, 0}, {ids[1], ids[2]}, 1));
    human->m_SkeletonPose.Set(MakePose(a, 2, 3.0f));
    human::Hand* left = Make<human::Hand>(a, 4);
    // Only the left hand differs from its initial state, and only m_HasLeftHand is raised below.
    // The right hand is still a linked record, so a stored right hand and a cleared flag occur
    // together.
    left->m_HandBoneIndex[0] = 1;
    human->m_LeftHand.Set(left);
    human->m_RightHand.Set(Make<human::Hand>(a, 4));
    human::Handle handle;
    handle.m_ParentHumanIndex = 7;
    handle.m_ID = 3;
    human->m_Handles.Set(MakeArray(a, std::vector<human::Handle>{handle}, 16));
    human->m_HandlesCount = 1;
    human::Collider collider;
    collider.m_MaxLimitZ = 0.5f;
    human->m_ColliderArray.Set(MakeArray(a, std::vector<human::Collider>{collider}, 16));
    human->m_ColliderCount = 1;
    // Bone slots 0 and 7 name human skeleton nodes 0 and 1. The handle above has 7 as its parent
    // index, so it refers to a slot that is filled.
    human->m_HumanBoneIndex[0] = 0;
    human->m_HumanBoneIndex[7] = 1;
    human->m_ColliderIndex[0] = 0;
    human->m_Scale = 1.25f;
    human->m_HasLeftHand = true;
    avatar->m_Human.Set(human);

    // Human node to avatar node: 0 gives 1 and 1 gives 2.
    avatar->m_HumanSkeletonIndexArray.Set(MakeArray(a, std::vector<int32_t>{1, 2}, 4));
    avatar->m_HumanSkeletonIndexCount = 2;
    // The inverse of the map above, one entry for each avatar node: node 0 has no human node and
    // holds -1, node 1 gives 0, node 2 gives 1. Changing one map means changing the other.
    avatar->m_HumanSkeletonReverseIndexArray.Set(MakeArray(a, std::vector<int32_t>{-1, 0, 1}, 4));
    avatar->m_HumanSkeletonReverseIndexCount = 3;
    avatar->m_RootMotionBoneIndex = 1;
    // One node without a parent or axes, carrying the identifier of avatar node 1. That agrees
    // with the root-motion bone index and with the one-entry index array below.
    avatar->m_RootMotionSkeleton.Set(MakeSkeleton(a, {-1}, {ids[1]}, 0));
    avatar->m_RootMotionSkeletonPose.Set(MakePose(a, 1, 4.0f));
    avatar->m_RootMotionSkeletonIndexArray.Set(MakeArray(a, std::vector<int32_t>{1}, 4));
    avatar->m_RootMotionSkeletonIndexCount = 1;
    data.m_Avatar = avatar;
    data.m_AvatarSize = 12345;
    data.m_TOS = {{ids[1], "Hips"}, {ids[2], "Hips/Spine"}};
}

// Every condition tests "Speed", with thresholds 0.5, 1.5 and so on, so their order can be
// checked. The destination is an index into the states of the machine that will own the
// transition.
inline corvane::animation::TransitionConstant* MakeTransition(corvane::memory::Allocator& a, uint32_t destination,
                                                              uint32_t conditions)
{
    using namespace corvane::animation;
    TransitionConstant* transition = Make<TransitionConstant>(a, 8);
    std::vector<ConditionConstant*> records;
    for (uint32_t i = 0; i < conditions; ++i)
    {
        ConditionConstant* condition = Make<ConditionConstant>(a, 4);
        condition->m_EventID = corvane::Crc32OfName("Speed");
        condition->m_EventThreshold = 0.5f + (float)i;
        records.push_back(condition);
    }
    SetPointers(transition->m_ConditionConstantArray, transition->m_ConditionConstantCount, records, a);
    transition->m_DestinationState = destination;
    transition->m_TransitionDuration = 0.25f;
    return transition;
}

inline corvane::animation::BlendTreeNodeConstant* MakeClipNode(corvane::memory::Allocator& a, uint32_t clip)
{
    corvane::animation::BlendTreeNodeConstant* node = Make<corvane::animation::BlendTreeNodeConstant>(a, 8);
    node->m_ClipID = clip;
    node->m_ClipIndex = clip;
    node->m_Duration = 1.0f;
    return node;
}

// Gives the state one motion set: one tree index, one leaf record and one tree, with the index 0
// selecting that tree. The transitions may be empty; the tree is always linked.
inline corvane::animation::StateConstant* MakeState(corvane::memory::Allocator& a, const char* name,
                                                    std::vector<corvane::animation::TransitionConstant*> transitions,
                                                    corvane::animation::BlendTreeConstant* tree)
{
    using namespace corvane::animation;
    StateConstant* state = Make<StateConstant>(a, 8);
    SetPointers(state->m_TransitionConstantArray, state->m_TransitionConstantCount, transitions, a);
    state->m_BlendTreeConstantIndexArray.Set(MakeArray(a, std::vector<int32_t>{0}, 4));
    LeafInfoConstant* leaves = Make<LeafInfoConstant>(a, 8);
    leaves->m_IDArray.Set(MakeArray(a, std::vector<uint32_t>{1, 2}, 4));
    leaves->m_Count = 2;
    state->m_LeafInfoArray.Set(leaves);
    state->m_BlendTreeCount = 1;
    SetPointers(state->m_BlendTreeConstantArray, state->m_BlendTreeConstantCount,
                std::vector<BlendTreeConstant*>{tree}, a);
    state->m_NameID = corvane::Crc32OfName(name);
    return state;
}

inline void BuildController(corvane::animation::ControllerConstantData& data)
{
    using namespace corvane;
    using namespace corvane::animation;
    memory::Allocator& a = data.m_Allocator;
    ControllerConstant* controller = Make<ControllerConstant>(a, 8);

    // The base layer has a skeleton mask and the upper layer none, so both a set and an unset mask
    // pointer are stored.
    LayerConstant* base = Make<LayerConstant>(a, 8);
    SkeletonMask* mask = Make<SkeletonMask>(a, 8);
    mask->m_Data.Set(MakeArray(a, std::vector<SkeletonMaskElement>{{Crc32OfName("Hips"), 1.0f}, {7, 0.0f}}, 4));
    mask->m_Count = 2;
    base->m_SkeletonMask.Set(mask);
    LayerConstant* upper = Make<LayerConstant>(a, 8);
    upper->m_LayerBlendingMode = 1;
    upper->m_DefaultWeight = 0.5f;
    SetPointers(controller->m_LayerArray, controller->m_LayerCount, std::vector<LayerConstant*>{base, upper}, a);

    // A 1D tree of two clips and a 2D tree of three.
    BlendTreeConstant* oneD = Make<BlendTreeConstant>(a, 8);
    BlendTreeNodeConstant* blend1 = Make<BlendTreeNodeConstant>(a, 8);
    blend1->m_BlendEventID = Crc32OfName("Speed");
    // Child indices count within the tree's node list, where the blend node comes first. The clips
    // are therefore 1 and 2, in the order of the SetPointers call below.
    blend1->m_ChildIndices.Set(MakeArray(a, std::vector<uint32_t>{1, 2}, 4));
    blend1->m_ChildCount = 2;
    Blend1dDataConstant* thresholds = Make<Blend1dDataConstant>(a, 8);
    thresholds->m_ChildThresholdArray.Set(MakeArray(a, std::vector<float>{0.0f, 1.0f}, 4));
    thresholds->m_ChildCount = 2;
    blend1->m_Blend1dData.Set(thresholds);
    SetPointers(oneD->m_NodeArray, oneD->m_NodeCount,
                std::vector<BlendTreeNodeConstant*>{blend1, MakeClipNode(a, 0), MakeClipNode(a, 1)}, a);

    BlendTreeConstant* twoD = Make<BlendTreeConstant>(a, 8);
    BlendTreeNodeConstant* blend2 = Make<BlendTreeNodeConstant>(a, 8);
    blend2->m_BlendType = 1;
    blend2->m_ChildIndices.Set(MakeArray(a, std::vector<uint32_t>{1, 2, 3}, 4));
    blend2->m_ChildCount = 3;
    Blend2dDataConstant* plane = Make<Blend2dDataConstant>(a, 8);
    plane->m_ChildPositionArray.Set(MakeArray(a, std::vector<Vector2f>{{0, 0}, {1, 0}, {0, 1}}, 4));
    plane->m_ChildCount = 3;
    // Each magnitude is the length of the position at the same index: (0, 0) gives 0, (1, 0) and
    // (0, 1) give 1.
    plane->m_ChildMagnitudeArray.Set(MakeArray(a, std::vector<float>{0, 1, 1}, 4));
    plane->m_ChildMagnitudeCount = 3;
    plane->m_ChildPairVectorArray.Set(MakeArray(a, std::vector<Vector2f>{{1, -1}}, 4));
    plane->m_ChildPairVectorCount = 1;
    plane->m_ChildPairAvgMagInvArray.Set(MakeArray(a, std::vector<float>{1.0f}, 4));
    plane->m_ChildPairAvgMagInvCount = 1;
    // The lists hold relative pointers themselves, so they are constructed in place instead of
    // going through MakeArray, which would copy them. The neighbours form a ring: 0 names 1, 1
    // names 2, 2 names 0.
    auto* lists = static_cast<MotionNeighborList*>(a.Allocate(sizeof(MotionNeighborList) * 3, 8));
    for (uint32_t i = 0; i < 3; ++i)
    {
        new (lists + i) MotionNeighborList();
        lists[i].m_NeighborArray.Set(MakeArray(a, std::vector<uint32_t>{(i + 1) % 3}, 4));
        lists[i].m_Count = 1;
    }
    plane->m_ChildNeighborListArray.Set(lists);
    plane->m_ChildNeighborListCount = 3;
    blend2->m_Blend2dData.Set(plane);
    SetPointers(twoD->m_NodeArray, twoD->m_NodeCount,
                std::vector<BlendTreeNodeConstant*>{blend2, MakeClipNode(a, 2), MakeClipNode(a, 3), MakeClipNode(a, 4)},
                a);

    BlendTreeConstant* single = Make<BlendTreeConstant>(a, 8);
    SetPointers(single->m_NodeArray, single->m_NodeCount, std::vector<BlendTreeNodeConstant*>{MakeClipNode(a, 5)}, a);

    StateMachineConstant* machine = Make<StateMachineConstant>(a, 8);
    // Destinations follow the order of the state list below: Idle goes to 1, Walk, on two
    // conditions; Walk goes to 2, Jump, on one; Jump has no transition. The any-state transition
    // leads back to 0.
    StateConstant* idle = MakeState(a, "Idle", {MakeTransition(a, 1, 2)}, oneD);
    StateConstant* walk = MakeState(a, "Walk", {MakeTransition(a, 2, 1)}, twoD);
    StateConstant* jump = MakeState(a, "Jump", {}, single);
    jump->m_Loop = true;
    SetPointers(machine->m_StateConstantArray, machine->m_StateConstantCount,
                std::vector<StateConstant*>{idle, walk, jump}, a);
    SetPointers(machine->m_AnyStateTransitionConstantArray, machine->m_AnyStateTransitionConstantCount,
                std::vector<TransitionConstant*>{MakeTransition(a, 0, 1)}, a);
    machine->m_MotionSetCount = 1;
    SetPointers(controller->m_StateMachineArray, controller->m_StateMachineCount,
                std::vector<StateMachineConstant*>{machine}, a);

    // Five values: two floats, a bool, a trigger and an int, with their defaults.
    ValueArrayConstant* values = Make<ValueArrayConstant>(a, 8);
    // The last number is the place within the storage of the value's type, not within this list.
    // The trigger shares the bool storage, so Grounded is bool 0 and Hit is bool 1, while Speed
    // and Direction are floats 0 and 1.
    const std::vector<ValueConstant> entries = {{Crc32OfName("Speed"), 0, kFloatType, 0},
                                                {Crc32OfName("Direction"), 0, kFloatType, 1},
                                                {Crc32OfName("Grounded"), 0, kBoolType, 0},
                                                {Crc32OfName("Hit"), 0, kTriggerType, 1},
                                                {Crc32OfName("Mode"), 0, kInt32Type, 0}};
    values->m_ValueArray.Set(MakeArray(a, entries, 4));
    values->m_Count = 5;
    controller->m_Values.Set(values);
    // The counts must cover the indices given above: two bools, one int, two floats. Read
    // together, Speed starts at 0.5, Direction at -1, Grounded true, Hit false and Mode at 3.
    ValueArray* defaults = Make<ValueArray>(a, 8);
    defaults->m_BoolValues.Set(MakeArray(a, std::vector<bool>{true, false}, 1));
    defaults->m_BoolCount = 2;
    defaults->m_IntValues.Set(MakeArray(a, std::vector<int32_t>{3}, 4));
    defaults->m_IntCount = 1;
    defaults->m_FloatValues.Set(MakeArray(a, std::vector<float>{0.5f, -1.0f}, 4));
    defaults->m_FloatCount = 2;
    controller->m_DefaultValues.Set(defaults);

    data.m_Controller = controller;
    data.m_ControllerSize = 777;
    data.m_TOS = {{Crc32OfName("Idle"), "Idle"}, {Crc32OfName("Walk"), "Walk"}, {Crc32OfName("Speed"), "Speed"}};
}

// Runs write between Begin and End and returns the bytes. End comes before the return, so the
// stream is closed when the caller receives them.
template <class Data, class Write>
Bytes WriteData(Data& data, Write write)
{
    Bytes bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Begin(sink);
    write(data, transfer);
    transfer.GetCachedWriter().End();
    return bytes;
}

// Returns what read returned and reports running past the bytes separately, so a caller can tell
// the two outcomes apart. The flag is taken from the transfer before the reader is ended, and a
// null pointer skips it. The byte array may be any length, since its own size bounds the reader.
template <class Data, class Read>
bool ReadData(Data& data, const Bytes& bytes, Read read, bool* outOfBounds = nullptr)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Begin(source, 0, bytes.size());
    const bool accepted = read(data, transfer, "test asset");
    if (outOfBounds != nullptr)
        *outOfBounds = transfer.IsOutOfBounds();
    transfer.GetCachedReader().End();
    return accepted;
}

inline Bytes WriteAvatar(corvane::animation::AvatarConstantData& data)
{
    return WriteData(data, corvane::animation::WriteAvatarConstantData);
}
inline Bytes WriteController(corvane::animation::ControllerConstantData& data)
{
    return WriteData(data, corvane::animation::WriteControllerConstantData);
}
inline bool ReadAvatar(corvane::animation::AvatarConstantData& data, const Bytes& bytes, bool* outOfBounds = nullptr)
{
    return ReadData(data, bytes, corvane::animation::ReadAvatarConstantData, outOfBounds);
}
inline bool ReadController(corvane::animation::ControllerConstantData& data, const Bytes& bytes,
                           bool* outOfBounds = nullptr)
{
    return ReadData(data, bytes, corvane::animation::ReadControllerConstantData, outOfBounds);
}
} // namespace constanttest
