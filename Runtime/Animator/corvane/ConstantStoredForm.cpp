/*
 * Moves avatar and controller constants between memory and the serialized stream, and describes
 * the same layout as a type tree. One set of field templates serves the three passes, so the order
 * of calls in them is the stored order, and a change there changes reading, writing and the tree
 * together. Small helpers handle records, offset pointers and counted arrays, and a context passed
 * down by reference carries the allocator and one error flag. A read first makes the top record in
 * the asset's own allocator, fills the nested records from it, then checks the indices the
 * constant holds and drops the constant if one is out of range. Writing and describing run the
 * same field templates without those checks.
 */
#include "Runtime/Animator/corvane/ConstantStoredForm.h"

#include <new>
#include <type_traits>

#include "Runtime/Animator/corvane/AnimatorRecords.h"
#include "Runtime/Animator/corvane/CorvaneTransfer.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/SerializeTraitsMath.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace corvane
{
namespace animation
{
namespace constantform
{
// True in the pass that builds the type tree. That pass moves no stored constant: arrays and
// pointers describe one temporary element, so branches under this flag never follow the asset's
// pointers.
template <class TF>
constexpr bool kTree = std::is_same_v<TF, TypeTreeBuilder>;
// True when reading. Code that tests neither this nor kTree as true is the writing pass, which is
// why the helpers have three branches at most.
template <class TF>
constexpr bool kRead = std::is_same_v<TF, BinaryReadTransfer>;

// A first block larger than this many bytes per byte of stream left is never needed: the
// most memory a stored byte can ask for is an offset pointer and a record per 4 bytes.
const size_t kMemoryPerStreamByte = 24;

// Made anew for each pass and handed down by reference, so a flag set deep in a nested array is
// still there when the pass returns to ReadAndCheck.
struct Context
{
    // Not owned: it points at the allocator inside the asset's data, so records made during a pass
    // live as long as that data's blocks do. Writing needs it as well, because Pointer fills null
    // pointers there too.
    memory::Allocator* allocator;
    // Two arrays that share a count were stored with different counts.
    bool sharedCountsDiffer = false;
};

// States and layers start from the runtime's own defaults for them.
template <class T>
T* NewRecord(memory::Allocator& allocator, size_t alignment)
{
    if constexpr (std::is_same_v<T, StateConstant>)
        return CreateStateConstant(allocator, alignment);
    else if constexpr (std::is_same_v<T, LayerConstant>)
        return NewLayerConstant(allocator, alignment);
    else
    {
        // Allocation and construction are split so that a failed allocation comes back as null
        // instead of constructing at a null address. Callers must handle the null; Pointer does so
        // by reading into a temporary.
        void* memory = allocator.Allocate(sizeof(T), alignment);
        return memory != nullptr ? new (memory) T() : nullptr;
    }
}

// A record's fields, under a node of its type in the type tree.
template <class TF, class T, class Body>
void Record(TF& t, T& value, const char* name, const char* type, Body body, int32_t version = 1)
{
    // A record adds no bytes of its own to the stream: reading and writing run the body directly.
    // The version goes to the type tree alone, so raising it does not change what these bodies
    // read or write.
    if constexpr (kTree<TF>)
    {
        t.BeginField(name, type, &value, kNoTransferMetaFlags);
        if (version != 1)
            t.SetVersion(version);
        body(value);
        t.EndField();
    }
    else
        body(value);
}

// An offset pointer to one record, stored as the record; a null one gets a default record
// (reading and writing alike). Without room the stream still moves past it through a
// temporary.
template <class TF, class T, class Body>
void Pointer(TF& t, Context& c, OffsetPtr<T>& pointer, const char* name, const char* type, size_t alignment, Body body,
             int32_t version = 1)
{
    // Has two uses: the type tree pass describes it in place of the real record, and the other
    // passes fall back on it when no record could be allocated. What is read into it is lost on
    // return.
    T temporary{};
    if constexpr (kTree<TF>)
    {
        t.BeginField(name, "OffsetPtr", &pointer, kNoTransferMetaFlags);
        Record(t, temporary, "data", type, body, version);
        t.EndField();
    }
    else
    {
        // The stream has no mark for a null pointer, so the fields are always there and a record
        // is needed to take or supply them. A consequence is that writing can allocate and change
        // the constant. An existing record is kept and read into again in place.
        if (pointer.IsNull())
            pointer.Set(NewRecord<T>(*c.allocator, alignment));
        // Fetched again after Set, since NewRecord may have returned null. The body must run even
        // then: skipping it would leave the stream at this record's first field, and every later
        // field would be read from the wrong place.
        T* target = pointer.Get();
        body(target != nullptr ? *target : temporary);
    }
}

template <class T>
T* NewElements(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    // Value constants have their own array allocation, so they skip the generic construction
    // below.
    if constexpr (std::is_same_v<T, ValueConstant>)
        return AllocateValueConstants(allocator, count, alignment);
    else
    {
        // Each element is built before the read starts. If the stream ends part way, the elements
        // that were not reached still hold initialised values and not raw memory.
        T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignment));
        if (elements != nullptr)
            for (uint32_t i = 0; i < count; ++i)
                new (elements + i) T{};
        return elements;
    }
}

// An array: a count and the elements. Leaf elements (numbers, float4, Vector2f, value
// constants) go through the transfer itself, plain numbers as one block; records through
// their body.
template <class TF, class T, class Element>
void Array(TF& t, Context& c, uint32_t& count, OffsetPtr<T>& elements, const char* name, const char* type,
           size_t alignment, size_t streamSize, Element element, TransferMetaFlags dataFlags = kNoTransferMetaFlags)
{
    // The tree describes one element, whatever the real count is. Passing nullptr as the element
    // argument makes is_invocable false, which selects the leaf path; a callable taking T& selects
    // the record path. The type name and dataFlags are used in this branch and have no effect on
    // the stored bytes.
    if constexpr (kTree<TF>)
    {
        t.BeginField(name, "vector", &count, kNoTransferMetaFlags);
        t.BeginArray("Array", "Array", nullptr, kNoTransferMetaFlags);
        T temporary{};
        if constexpr (std::is_invocable_v<Element, T&>)
        {
            t.BeginField("data", type, &temporary, dataFlags);
            element(temporary);
            t.EndField();
        }
        else
            t.Transfer(temporary, "data", dataFlags);
        t.EndArray();
        t.EndField();
    }
    else if constexpr (!kRead<TF>)
    {
        // The count written follows the pointer: a null array is stored with count 0 even if the
        // count field says otherwise, so the loop never indexes a null pointer.
        T* data = elements.Get();
        int32_t stored = data != nullptr ? (int32_t)count : 0;
        t.Transfer(stored, "size");
        for (int32_t i = 0; i < stored; ++i)
        {
            if constexpr (std::is_invocable_v<Element, T&>)
                element(data[i]);
            else
                t.Transfer(data[i], "data");
        }
    }
    else
    {
        // A count the stream cannot hold reads as none, and the read is out of bounds.
        const int32_t stored = t.ReadCount(streamSize);
        // Cleared before the first return, so that each early exit leaves an empty array with a
        // null pointer. Loops elsewhere rely on this: a count above zero means that the pointer is
        // set.
        count = 0;
        elements.Set(nullptr);
        if (stored <= 0)
            return;
        T* data = NewElements<T>(*c.allocator, (uint32_t)stored, alignment);
        if (data == nullptr)
        {
            // With no memory the array stays empty, but the stream still has to pass its elements.
            // The distance is the count times the stored element size: three skeleton nodes of 8
            // bytes skip 24.
            t.GetCachedReader().Skip((size_t)stored * streamSize);
            return;
        }
        // The block read copies sizeof(T) bytes per element straight into memory, so it suits
        // types whose stored size equals their size in memory. Other elements are read one at a
        // time, and the loop gives up once the stream has run out.
        if constexpr (kIsPlainNumber<T>)
            t.ReadRaw(data, (size_t)stored * sizeof(T));
        else
            for (int32_t i = 0; i < stored && !t.IsOutOfBounds(); ++i)
            {
                if constexpr (std::is_invocable_v<Element, T&>)
                    element(data[i]);
                else
                    t.Transfer(data[i], "data");
            }
        // The full stored count is kept even if the loop stopped early, since NewElements built
        // that many elements. Count and pointer are set together, after the elements have been
        // handled.
        count = (uint32_t)stored;
        elements.Set(data);
    }
}

// The second of two arrays that share a count: stored with the count as well; the count
// after reading is the later one, and a difference is noted for the checks.
template <class TF, class T, class Element>
void SharedArray(TF& t, Context& c, uint32_t& count, OffsetPtr<T>& elements, const char* name, const char* type,
                 size_t alignment, size_t streamSize, Element element)
{
    // If m_Node is stored with 60 entries and m_ID with 58, the count ends as 58 and the flag is
    // set, so ReadAndCheck rejects the constant. Without the flag, code could walk both arrays by
    // a count that fits one of them. The flag is also raised when just one of two non-empty arrays
    // could not be allocated, because that one leaves the count at 0.
    if constexpr (kRead<TF>)
    {
        const uint32_t first = count;
        Array(t, c, count, elements, name, type, alignment, streamSize, element);
        if (count != first)
            c.sharedCountsDiffer = true;
    }
    else
        Array(t, c, count, elements, name, type, alignment, streamSize, element);
}

// An array of relative pointers: a count and the records.
template <class TF, class T, class Body>
void PointerArray(TF& t, Context& c, uint32_t& count, OffsetPtr<OffsetPtr<T>>& pointers, const char* name,
                  const char* type, size_t alignment, Body body, int32_t version = 1)
{
    // The element is described through Pointer, so the tree shows an OffsetPtr node around each
    // record, unlike the plain records of Array.
    if constexpr (kTree<TF>)
    {
        t.BeginField(name, "vector", &count, kNoTransferMetaFlags);
        t.BeginArray("Array", "Array", nullptr, kNoTransferMetaFlags);
        OffsetPtr<T> temporary;
        Pointer(t, c, temporary, "data", type, alignment, body, version);
        t.EndArray();
        t.EndField();
    }
    else
    {
        uint32_t stored = 0;
        if constexpr (kRead<TF>)
        {
            // The records vary in length, so the count is tested against a lower bound of 4 bytes
            // each. With 40 bytes left, a count of 11 would need at least 44 and reads as none.
            const int32_t read = t.ReadCount(sizeof(int32_t));
            count = 0;
            pointers.Set(nullptr);
            if (read <= 0)
                return;
            OffsetPtr<T>* slots = NewElements<OffsetPtr<T>>(*c.allocator, (uint32_t)read, 8);
            if (slots == nullptr)
            {
                t.GetCachedReader().Skip((size_t)read * sizeof(int32_t));
                return;
            }
            // The slots are published before their records are read. Each record is then attached
            // to a slot that is already in its final place, which matters because the pointers are
            // relative. Slots that get no record stay null, so code that walks the array tests
            // each one.
            pointers.Set(slots);
            count = (uint32_t)read;
            stored = count;
        }
        else
        {
            // As in Array, a null pointer array is written with count 0, and the loop below then
            // runs zero times.
            stored = pointers.IsNull() ? 0 : count;
            int32_t written = (int32_t)stored;
            t.Transfer(written, "size");
        }
        OffsetPtr<T>* slots = pointers.Get();
        for (uint32_t i = 0; i < stored; ++i)
        {
            // Pointer allocates a record before it reads one. Going on after the end of the stream
            // would therefore spend memory on a default record for each slot that is left.
            if constexpr (kRead<TF>)
                if (t.IsOutOfBounds())
                    break;
            Pointer(t, c, slots[i], "data", type, alignment, body, version);
        }
    }
}

// ---- The avatar constant ----------------------------------------------------------------------

template <class TF>
void TransferSkeleton(TF& t, Context& c, skeleton::Skeleton& skeleton)
{
    // The 8 is the stored size of a node, two 4-byte indices. For the axes further down, 88 is
    // five 16-byte vectors plus the 4-byte length and type. These sizes bound the count on
    // reading, so a field added to a body needs its size added here as well.
    Array(t, c, skeleton.m_Count, skeleton.m_Node, "m_Node", "Node", 4, 8, [&](skeleton::Node& node) {
        t.Transfer(node.m_ParentId, "m_ParentId");
        t.Transfer(node.m_AxesId, "m_AxesId");
    });
    // There is one ID per node and m_Count covers both arrays, hence the shared form, which notes
    // a count that differs from that of m_Node.
    SharedArray(t, c, skeleton.m_Count, skeleton.m_ID, "m_ID", "unsigned int", 4, 4, nullptr);
    Array(t, c, skeleton.m_AxesCount, skeleton.m_AxesArray, "m_AxesArray", "Axes", 16, 88, [&](skeleton::Axes& axes) {
        t.Transfer(axes.m_PreQ, "m_PreQ");
        t.Transfer(axes.m_PostQ, "m_PostQ");
        t.Transfer(axes.m_Sgn, "m_Sgn");
        Record(t, axes.m_Limit, "m_Limit", "Limit", [&](skeleton::Limit& limit) {
            t.Transfer(limit.m_Min, "m_Min");
            t.Transfer(limit.m_Max, "m_Max");
        });
        t.Transfer(axes.m_Length, "m_Length");
        t.Transfer(axes.m_Type, "m_Type");
    });
}

template <class TF>
void TransferPose(TF& t, Context& c, skeleton::SkeletonPose& pose)
{
    Array(t, c, pose.m_Count, pose.m_X, "m_X", "xform", 16, 48, nullptr);
}

template <class TF>
auto SkeletonBody(TF& t, Context& c)
{
    // The parameters are references, so the captures refer to the caller's transfer and context
    // and stay valid after this function returns, for as long as those two objects live.
    return [&t, &c](skeleton::Skeleton& skeleton) { TransferSkeleton(t, c, skeleton); };
}

template <class TF>
auto PoseBody(TF& t, Context& c)
{
    return [&t, &c](skeleton::SkeletonPose& pose) { TransferPose(t, c, pose); };
}

template <class TF>
void TransferHuman(TF& t, Context& c, human::Human& human)
{
    t.Transfer(human.m_RootX, "m_RootX");
    Pointer(t, c, human.m_Skeleton, "m_Skeleton", "Skeleton", 8, SkeletonBody(t, c));
    Pointer(t, c, human.m_SkeletonPose, "m_SkeletonPose", "SkeletonPose", 16, PoseBody(t, c));
    // One body serves both hands; they differ in field name and pointer alone.
    auto hand = [&](human::Hand& record) { t.Transfer(record.m_HandBoneIndex, "m_HandBoneIndex"); };
    Pointer(t, c, human.m_LeftHand, "m_LeftHand", "Hand", 4, hand);
    Pointer(t, c, human.m_RightHand, "m_RightHand", "Hand", 4, hand);
    // A handle takes 56 stored bytes: a 48-byte xform and two 4-byte integers. A collider below
    // takes 80: the same xform and eight 4-byte fields.
    Array(t, c, human.m_HandlesCount, human.m_Handles, "m_Handles", "Handle", 16, 56, [&](human::Handle& handle) {
        t.Transfer(handle.m_X, "m_X");
        t.Transfer(handle.m_ParentHumanIndex, "m_ParentHumanIndex");
        t.Transfer(handle.m_ID, "m_ID");
    });
    Array(t, c, human.m_ColliderCount, human.m_ColliderArray, "m_ColliderArray", "Collider", 16, 80,
          [&](human::Collider& collider) {
              t.Transfer(collider.m_X, "m_X");
              t.Transfer(collider.m_Type, "m_Type");
              t.Transfer(collider.m_XMotionType, "m_XMotionType");
              t.Transfer(collider.m_YMotionType, "m_YMotionType");
              t.Transfer(collider.m_ZMotionType, "m_ZMotionType");
              t.Transfer(collider.m_MinLimitX, "m_MinLimitX");
              t.Transfer(collider.m_MaxLimitX, "m_MaxLimitX");
              t.Transfer(collider.m_MaxLimitY, "m_MaxLimitY");
              t.Transfer(collider.m_MaxLimitZ, "m_MaxLimitZ");
          });
    t.Transfer(human.m_HumanBoneIndex, "m_HumanBoneIndex");
    t.Transfer(human.m_HumanBoneMass, "m_HumanBoneMass");
    t.Transfer(human.m_ColliderIndex, "m_ColliderIndex");
    t.Transfer(human.m_Scale, "m_Scale");
    t.Transfer(human.m_ArmTwist, "m_ArmTwist");
    t.Transfer(human.m_ForeArmTwist, "m_ForeArmTwist");
    t.Transfer(human.m_UpperLegTwist, "m_UpperLegTwist");
    t.Transfer(human.m_LegTwist, "m_LegTwist");
    t.Transfer(human.m_ArmStretch, "m_ArmStretch");
    t.Transfer(human.m_LegStretch, "m_LegStretch");
    t.Transfer(human.m_FeetSpacing, "m_FeetSpacing");
    t.Transfer(human.m_HasLeftHand, "m_HasLeftHand");
    t.Transfer(human.m_HasRightHand, "m_HasRightHand");
    // Closes the flags at the end of the record, so that what follows starts at an aligned
    // position. Reader and writer both pass through here; leaving the step out of one would shift
    // what comes after.
    t.Align();
}

template <class TF>
void TransferAvatar(TF& t, Context& c, AvatarConstant& avatar)
{
    Pointer(t, c, avatar.m_AvatarSkeleton, "m_AvatarSkeleton", "Skeleton", 8, SkeletonBody(t, c));
    Pointer(t, c, avatar.m_AvatarSkeletonPose, "m_AvatarSkeletonPose", "SkeletonPose", 16, PoseBody(t, c));
    Pointer(t, c, avatar.m_DefaultPose, "m_DefaultPose", "SkeletonPose", 16, PoseBody(t, c));
    // These index tables carry counts of their own, separate from any skeleton's node count.
    // CheckAvatarConstant later tests their entries against the skeleton they point into.
    Array(t, c, avatar.m_SkeletonNameIDCount, avatar.m_SkeletonNameIDArray, "m_SkeletonNameIDArray", "unsigned int", 4,
          4, nullptr);
    Pointer(t, c, avatar.m_Human, "m_Human", "Human", 16, [&](human::Human& human) { TransferHuman(t, c, human); });
    Array(t, c, avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray, "m_HumanSkeletonIndexArray", "int",
          4, 4, nullptr);
    Array(t, c, avatar.m_HumanSkeletonReverseIndexCount, avatar.m_HumanSkeletonReverseIndexArray,
          "m_HumanSkeletonReverseIndexArray", "int", 4, 4, nullptr);
    t.Transfer(avatar.m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
    t.Transfer(avatar.m_RootMotionBoneX, "m_RootMotionBoneX");
    Pointer(t, c, avatar.m_RootMotionSkeleton, "m_RootMotionSkeleton", "Skeleton", 8, SkeletonBody(t, c));
    Pointer(t, c, avatar.m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose", "SkeletonPose", 16, PoseBody(t, c));
    Array(t, c, avatar.m_RootMotionSkeletonIndexCount, avatar.m_RootMotionSkeletonIndexArray,
          "m_RootMotionSkeletonIndexArray", "int", 4, 4, nullptr);
}

// ---- The controller constant ------------------------------------------------------------------

template <class TF>
void TransferValueArrayConstant(TF& t, Context& c, ValueArrayConstant& values)
{
    Array(t, c, values.m_Count, values.m_ValueArray, "m_ValueArray", "ValueConstant", 4, ValueConstant::kStreamSize,
          nullptr);
}

template <class TF>
void TransferValueArray(TF& t, Context& c, ValueArray& values)
{
    // Stored as one byte per value, which is why alignment steps follow before the 4-byte integers
    // begin.
    Array(t, c, values.m_BoolCount, values.m_BoolValues, "m_BoolValues", "bool", 1, 1, nullptr);
    if constexpr (kRead<TF>)
    {
        // The bytes come from the file: any but 0 is true, and a bool holds only 0 or 1.
        auto* bytes = reinterpret_cast<uint8_t*>(values.m_BoolValues.Get());
        for (uint32_t i = 0; bytes != nullptr && i < values.m_BoolCount; ++i)
            bytes[i] = bytes[i] != 0 ? 1 : 0;
    }
    // Two alignment steps, with the effect of one.
    t.Align();
    t.Align();
    Array(t, c, values.m_IntCount, values.m_IntValues, "m_IntValues", "int", 4, 4, nullptr);
    Array(t, c, values.m_FloatCount, values.m_FloatValues, "m_FloatValues", "float", 4, 4, nullptr);
    Array(t, c, values.m_PositionCount, values.m_PositionValues, "m_PositionValues", "float4", 16, 16, nullptr);
    Array(t, c, values.m_QuaternionCount, values.m_QuaternionValues, "m_QuaternionValues", "float4", 16, 16, nullptr);
    Array(t, c, values.m_ScaleCount, values.m_ScaleValues, "m_ScaleValues", "float4", 16, 16, nullptr);
}

template <class TF>
void TransferTransition(TF& t, Context& c, TransitionConstant& transition)
{
    // Each condition is a record of its own behind a pointer slot. The slots are filled in stored
    // order, and a slot may be left null when memory runs out.
    PointerArray(t, c, transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                 "m_ConditionConstantArray", "ConditionConstant", 4, [&](ConditionConstant& condition) {
                     t.Transfer(condition.m_ConditionMode, "m_ConditionMode");
                     t.Transfer(condition.m_EventID, "m_EventID");
                     t.Transfer(condition.m_EventThreshold, "m_EventThreshold");
                     t.Transfer(condition.m_ExitTime, "m_ExitTime");
                 });
    // An index into the states of the machine that holds the transition. It cannot be tested here,
    // because the transition body does not know that machine; CheckTransitions does it once the
    // whole constant is read.
    t.Transfer(transition.m_DestinationState, "m_DestinationState");
    t.Transfer(transition.m_ID, "m_ID");
    t.Transfer(transition.m_UserID, "m_UserID");
    t.Transfer(transition.m_TransitionDuration, "m_TransitionDuration");
    t.Transfer(transition.m_TransitionOffset, "m_TransitionOffset");
    t.Transfer(transition.m_Atomic, "m_Atomic");
    t.Transfer(transition.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    t.Align();
}

template <class TF>
void TransferBlendNode(TF& t, Context& c, BlendTreeNodeConstant& node)
{
    t.Transfer(node.m_BlendType, "m_BlendType");
    t.Transfer(node.m_BlendEventID, "m_BlendEventID");
    t.Transfer(node.m_BlendEventYID, "m_BlendEventYID");
    // The children are positions in the node array of the same blend tree, not pointers.
    // CheckControllerConstant compares them with that tree's node count.
    Array(t, c, node.m_ChildCount, node.m_ChildIndices, "m_ChildIndices", "unsigned int", 4, 4, nullptr);
    // The 1D data is stored under the 2D data's type name.
    Pointer(t, c, node.m_Blend1dData, "m_Blend1dData", "Blend2dDataConstant", 8, [&](Blend1dDataConstant& data) {
        Array(t, c, data.m_ChildCount, data.m_ChildThresholdArray, "m_ChildThresholdArray", "float", 4, 4, nullptr);
    });
    // Both data records are stored for each node, whatever m_BlendType says, because Pointer has
    // no stored form for null. A node with neither in memory is written with two default records
    // and gets both back on reading.
    Pointer(t, c, node.m_Blend2dData, "m_Blend2dData", "Blend2dDataConstant", 8, [&](Blend2dDataConstant& data) {
        Array(t, c, data.m_ChildCount, data.m_ChildPositionArray, "m_ChildPositionArray", "Vector2f", 4, 8, nullptr,
              kVectorLikeFlag);
        Array(t, c, data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, "m_ChildMagnitudeArray", "float", 4, 4,
              nullptr);
        Array(t, c, data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, "m_ChildPairVectorArray", "Vector2f", 4,
              8, nullptr, kVectorLikeFlag);
        Array(t, c, data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray",
              "float", 4, 4, nullptr);
        // The 4 is the least a neighbour list can take: an empty list is just its count. A larger
        // figure would refuse valid arrays that hold many empty lists.
        Array(t, c, data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, "m_ChildNeighborListArray",
              "MotionNeighborList", 8, 4, [&](MotionNeighborList& list) {
                  Array(t, c, list.m_Count, list.m_NeighborArray, "m_NeighborArray", "unsigned int", 4, 4, nullptr);
              });
    });
    t.Transfer(node.m_ClipID, "m_ClipID");
    t.Transfer(node.m_ClipIndex, "m_ClipIndex");
    t.Transfer(node.m_Duration, "m_Duration");
    t.Transfer(node.m_CycleOffset, "m_CycleOffset");
    t.Transfer(node.m_Mirror, "m_Mirror");
    t.Align();
}

template <class TF>
void TransferState(TF& t, Context& c, StateConstant& state)
{
    auto transition = [&](TransitionConstant& record) { TransferTransition(t, c, record); };
    PointerArray(t, c, state.m_TransitionConstantCount, state.m_TransitionConstantArray, "m_TransitionConstantArray",
                 "TransitionConstant", 8, transition);
    Array(t, c, state.m_BlendTreeCount, state.m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray", "int", 4,
          4, nullptr);
    // Shares m_BlendTreeCount with the index array above, one leaf info per index. The 8 is again
    // a minimum: the count of an empty ID list and the 4-byte m_IndexOffset.
    SharedArray(t, c, state.m_BlendTreeCount, state.m_LeafInfoArray, "m_LeafInfoArray", "LeafInfoConstant", 8, 8,
                [&](LeafInfoConstant& leaf) {
                    Array(t, c, leaf.m_Count, leaf.m_IDArray, "m_IDArray", "unsigned int", 4, 4, nullptr);
                    t.Transfer(leaf.m_IndexOffset, "m_IndexOffset");
                });
    PointerArray(t, c, state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray, "m_BlendTreeConstantArray",
                 "BlendTreeConstant", 8, [&](BlendTreeConstant& tree) {
                     // The trailing 2 is the node type's version in the type tree. The nodes are
                     // pointer slots within a tree that is itself behind a pointer slot, so either
                     // level can be null when memory runs out.
                     PointerArray(
                         t, c, tree.m_NodeCount, tree.m_NodeArray, "m_NodeArray", "BlendTreeNodeConstant", 8,
                         [&](BlendTreeNodeConstant& node) { TransferBlendNode(t, c, node); }, 2);
                 });
    t.Transfer(state.m_NameID, "m_NameID");
    t.Transfer(state.m_PathID, "m_PathID");
    t.Transfer(state.m_TagID, "m_TagID");
    t.Transfer(state.m_Speed, "m_Speed");
    t.Transfer(state.m_CycleOffset, "m_CycleOffset");
    t.Transfer(state.m_IKOnFeet, "m_IKOnFeet");
    t.Transfer(state.m_Loop, "m_Loop");
    t.Transfer(state.m_Mirror, "m_Mirror");
    t.Align();
}

template <class TF>
void TransferController(TF& t, Context& c, ControllerConstant& controller)
{
    // Layers come before the state machines they name by index, so m_StateMachineIndex cannot be
    // checked while it is read. That is one reason the checks run as a separate step over the
    // finished constant.
    PointerArray(t, c, controller.m_LayerCount, controller.m_LayerArray, "m_LayerArray", "LayerConstant", 8,
                 [&](LayerConstant& layer) {
                     t.Transfer(layer.m_StateMachineIndex, "m_StateMachineIndex");
                     t.Transfer(layer.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
                     Record(t, layer.m_BodyMask, "m_BodyMask", "HumanPoseMask", [&](HumanPoseMask& mask) {
                         t.Transfer(mask.word0, "word0");
                         t.Transfer(mask.word1, "word1");
                     });
                     Pointer(t, c, layer.m_SkeletonMask, "m_SkeletonMask", "SkeletonMask", 8, [&](SkeletonMask& mask) {
                         Array(t, c, mask.m_Count, mask.m_Data, "m_Data", "SkeletonMaskElement", 4, 8,
                               [&](SkeletonMaskElement& element) {
                                   t.Transfer(element.m_PathHash, "m_PathHash");
                                   t.Transfer(element.m_Weight, "m_Weight");
                               });
                     });
                     t.Transfer(layer.m_Binding, "m_Binding");
                     // The cast is part of the field's name in the serialized layout, so the
                     // string must stay as it is even though it reads like code.
                     t.Transfer(layer.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
                     t.Transfer(layer.m_DefaultWeight, "m_DefaultWeight");
                     t.Transfer(layer.m_IKPass, "m_IKPass");
                     t.Transfer(layer.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
                     t.Align();
                 });
    PointerArray(t, c, controller.m_StateMachineCount, controller.m_StateMachineArray, "m_StateMachineArray",
                 "StateMachineConstant", 8, [&](StateMachineConstant& machine) {
                     PointerArray(t, c, machine.m_StateConstantCount, machine.m_StateConstantArray,
                                  "m_StateConstantArray", "StateConstant", 8,
                                  [&](StateConstant& state) { TransferState(t, c, state); });
                     PointerArray(t, c, machine.m_AnyStateTransitionConstantCount,
                                  machine.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray",
                                  "TransitionConstant", 8,
                                  [&](TransitionConstant& record) { TransferTransition(t, c, record); });
                     t.Transfer(machine.m_DefaultState, "m_DefaultState");
                     t.Transfer(machine.m_MotionSetCount, "m_MotionSetCount");
                 });
    // The two records belong together: each entry of m_Values holds a type and an index, and the
    // index selects a default in the array of that type in m_DefaultValues. They are stored apart
    // and matched by CheckControllerConstant.
    Pointer(t, c, controller.m_Values, "m_Values", "ValueArrayConstant", 8,
            [&](ValueArrayConstant& values) { TransferValueArrayConstant(t, c, values); });
    Pointer(t, c, controller.m_DefaultValues, "m_DefaultValues", "ValueArray", 8,
            [&](ValueArray& values) { TransferValueArray(t, c, values); });
}

// ---- The assets' fields -----------------------------------------------------------------------

// The top record: made in a first block of the size field's bytes (capped by what the
// stream could ask for) when the asset has none yet.
template <class T>
T* TopRecord(T*& constant, uint32_t size, size_t streamLeft, memory::ChainedAllocator& allocator, size_t alignment)
{
    // A constant that is already there is filled again in place and gets no new first block.
    // Otherwise constant, a reference to the asset's own field, receives the new record, or null
    // if there was no room.
    if (constant == nullptr)
    {
        size_t block = size;
        // A size field of 1,000,000 with 10,000 bytes left gives 41,666 > 10,000, so the block is
        // cut to 240,000 bytes. Dividing keeps the test free of overflow, and when it holds, the
        // product below cannot exceed the original size. The largest size_t stands for no stream
        // limit, as in writing.
        if (streamLeft != (size_t)-1 && block / kMemoryPerStreamByte > streamLeft)
            block = streamLeft * kMemoryPerStreamByte;
        if (block != 0)
            allocator.AddBlock(block);
        constant = NewRecord<T>(allocator, alignment);
    }
    return constant;
}

template <class TF>
size_t StreamLeft(TF& t)
{
    if constexpr (kRead<TF>)
        return t.GetCachedReader().GetRemaining();
    else
        return (size_t)-1;
}

template <class TF>
void TransferAvatarData(TF& t, AvatarConstantData& data, Context& c)
{
    // Must come first: on reading, this size decides the first block, and StreamLeft is then
    // measured after the field has been consumed.
    t.Transfer(data.m_AvatarSize, "m_AvatarSize");
    // Stands in for the constant in the type tree pass and when no top record could be made. In
    // the second case the fields are still read through it, so the name table after the constant
    // is found at the right place.
    AvatarConstant temporary;
    AvatarConstant* avatar = nullptr;
    if constexpr (kTree<TF>)
        avatar = &temporary;
    else
        avatar = TopRecord(data.m_Avatar, data.m_AvatarSize, StreamLeft(t), data.m_Allocator, 16);
    // The 3 is the version of the avatar constant's node in the type tree. The controller's record
    // below keeps the default of 1.
    Record(t, avatar != nullptr ? *avatar : temporary, "m_Avatar", "AvatarConstant",
           [&](AvatarConstant& record) { TransferAvatar(t, c, record); }, 3);
    t.Transfer(data.m_TOS, "m_TOS");
}

template <class TF>
void TransferControllerData(TF& t, ControllerConstantData& data, Context& c)
{
    // Follows the same steps as the avatar: size, top record, fields, name table. The record is
    // aligned to 8 here, where the avatar's is aligned to 16.
    t.Transfer(data.m_ControllerSize, "m_ControllerSize");
    ControllerConstant temporary;
    ControllerConstant* controller = nullptr;
    if constexpr (kTree<TF>)
        controller = &temporary;
    else
        controller = TopRecord(data.m_Controller, data.m_ControllerSize, StreamLeft(t), data.m_Allocator, 8);
    Record(t, controller != nullptr ? *controller : temporary, "m_Controller", "ControllerConstant",
           [&](ControllerConstant& record) { TransferController(t, c, record); });
    t.Transfer(data.m_TOS, "m_TOS");
}

// ---- Checks -------------------------------------------------------------------------------------

std::string CheckSkeleton(const skeleton::Skeleton* skeleton, const char* what)
{
    // An empty string means that no error was found, here and in the other checks. A missing
    // skeleton passes, since it has no nodes that could name a wrong index.
    if (skeleton == nullptr)
        return std::string();
    const skeleton::Node* nodes = skeleton->m_Node.Get();
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
    {
        // A parent must have a lower index than its child, with -1 for none. Node 3 may name 0, 1
        // or 2, but not 3 or 5, and node 0 can have no parent at all. This rules out cycles and
        // lets code handle parents before children in one forward pass.
        const int32_t parent = nodes[i].m_ParentId;
        if (parent != -1 && (parent < 0 || (uint32_t)parent >= i))
            return FormatString("%s node %u names parent %d, which does not come before it", what, i, parent);
        const int32_t axes = nodes[i].m_AxesId;
        if (axes != -1 && (axes < 0 || (uint32_t)axes >= skeleton->m_AxesCount))
            return FormatString("%s node %u names axes %d of %u", what, i, axes, skeleton->m_AxesCount);
    }
    return std::string();
}

std::string CheckIndices(const int32_t* indices, uint32_t count, uint32_t limit, const char* what)
{
    // The value -1 marks an unset entry and passes. The sign is tested before the cast, so a
    // negative number is not compared as a huge unsigned one. With a limit of 0, -1 is the one
    // value that passes.
    for (uint32_t i = 0; i < count; ++i)
        if (indices[i] != -1 && (indices[i] < 0 || (uint32_t)indices[i] >= limit))
            return FormatString("%s entry %u is %d, past %u", what, i, indices[i], limit);
    return std::string();
}

uint32_t NodeCount(const skeleton::Skeleton* skeleton)
{
    // Counting a missing skeleton as having zero nodes makes each index into it fail, apart from
    // -1, without a special case in the callers.
    return skeleton != nullptr ? skeleton->m_Count : 0;
}

std::string CheckTransitions(const OffsetPtr<TransitionConstant>* transitions, uint32_t count, uint32_t states)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // A slot is null when its record found no room, and is passed over. The destination has no
        // -1 exception, so in a machine without states each transition that is present is an
        // error.
        const TransitionConstant* transition = transitions[i].Get();
        // The destination becomes the machine's next state index.
        if (transition != nullptr && transition->m_DestinationState >= states)
            return FormatString("transition %u leads to state %u of %u", i, transition->m_DestinationState, states);
    }
    return std::string();
}

// The fields of each asset, for the shared read and description below.
const auto kAvatarFields = [](auto& t, AvatarConstantData& data, Context& c) { TransferAvatarData(t, data, c); };
// A generic lambda can be passed as a plain argument and still be called with different transfer
// types, which a function template's name alone cannot. This lets ReadAndCheck and Describe share
// one field list.
const auto kControllerFields = [](auto& t, ControllerConstantData& data, Context& c) {
    TransferControllerData(t, data, c);
};

// Reads an asset's fields and checks its constant; a constant that fails is dropped with an
// error naming the asset.
template <class Data, class Constant, class Fields, class Check>
bool ReadAndCheck(Data& data, BinaryReadTransfer& transfer, Constant*& constant, Fields fields, Check check,
                  const char* kind, const char* assetName)
{
    // The constant argument must be the pointer field of this same data: the field functions set
    // it through data, and the tests below see the result through the reference.
    Context context{&data.m_Allocator};
    fields(transfer, data, context);
    std::string error;
    // The order matters. A null constant cannot be passed to check, and one whose shared counts
    // differ must not reach it, because check walks the arrays by those counts.
    if (constant == nullptr)
        error = "no room for the constant";
    else if (context.sharedCountsDiffer)
        error = "two arrays that share a count were stored with different counts";
    else
        error = check(*constant);
    if (error.empty())
        return true;
    ErrorString(FormatString("%s '%s' has a damaged constant (%s); it is not used.", kind, assetName, error.c_str()).c_str());
    // Dropping clears the pointer alone. The memory stays with the data's allocator, and the size
    // field and name table keep what was read.
    constant = nullptr;
    return false;
}

// Describes an asset's fields; its allocator gets its first block when it has no constant.
template <class Data, class Constant, class Fields>
void Describe(Data& data, TypeTreeBuilder& transfer, const Constant* constant, uint32_t size, Fields fields)
{
    Context context{&data.m_Allocator};
    // The block count test keeps repeated descriptions from adding a block each time. The tree
    // pass itself describes temporaries and takes no memory from the allocator for the constant.
    if (constant == nullptr && size != 0 && data.m_Allocator.GetBlockCount() == 0)
        data.m_Allocator.AddBlock(size);
    fields(transfer, data, context);
}
} // namespace constantform

std::string CheckAvatarConstant(const AvatarConstant& avatar)
{
    using namespace constantform;
    // Each step below runs only while error is empty, so the first problem found is the one
    // reported. The skeletons come first, and their node counts then serve as the limits for the
    // index tables.
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    const uint32_t nodes = NodeCount(skeleton);
    std::string error = CheckSkeleton(skeleton, "avatar skeleton");
    const human::Human* human = avatar.m_Human.Get();
    const skeleton::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    const uint32_t humanNodes = NodeCount(humanSkeleton);
    if (error.empty())
        error = CheckSkeleton(humanSkeleton, "human skeleton");
    if (error.empty())
        error = CheckSkeleton(avatar.m_RootMotionSkeleton.Get(), "root-motion skeleton");
    // Refers to a node of the avatar skeleton, not of the root-motion skeleton, with -1 for none.
    if (error.empty() && avatar.m_RootMotionBoneIndex != -1 &&
        (avatar.m_RootMotionBoneIndex < 0 || (uint32_t)avatar.m_RootMotionBoneIndex >= nodes))
        error = FormatString("root-motion bone %d of %u nodes", avatar.m_RootMotionBoneIndex, nodes);
    // The two human tables run in opposite directions, so their limits differ: entries here name
    // avatar skeleton nodes, while the reverse table below names human skeleton nodes. Swapping
    // the limits would accept bad indices whenever the skeletons differ in size.
    if (error.empty())
        error = CheckIndices(avatar.m_HumanSkeletonIndexArray.Get(), avatar.m_HumanSkeletonIndexCount, nodes,
                             "human skeleton index");
    if (error.empty())
        error = CheckIndices(avatar.m_HumanSkeletonReverseIndexArray.Get(), avatar.m_HumanSkeletonReverseIndexCount,
                             humanNodes, "reverse human skeleton index");
    if (error.empty())
        error = CheckIndices(avatar.m_RootMotionSkeletonIndexArray.Get(), avatar.m_RootMotionSkeletonIndexCount, nodes,
                             "root-motion skeleton index");
    if (error.empty() && human != nullptr)
    {
        // These tables have a fixed length, so the entry count is a constant and not a stored
        // field. Bones and hands index the human skeleton, but colliders index the human's own
        // collider array.
        error = CheckIndices(human->m_HumanBoneIndex.values, human::kHumanBoneCount, humanNodes, "human bone");
        if (error.empty())
            error = CheckIndices(human->m_ColliderIndex.values, human::kHumanBoneCount, human->m_ColliderCount,
                                 "human collider");
        for (const human::Hand* hand : {human->m_LeftHand.Get(), human->m_RightHand.Get()})
            if (error.empty() && hand != nullptr)
                error = CheckIndices(hand->m_HandBoneIndex.values, human::kHandBoneCount, humanNodes, "hand bone");
    }
    return error;
}

std::string CheckControllerConstant(const ControllerConstant& controller)
{
    using namespace constantform;
    const ValueArrayConstant* values = controller.m_Values.Get();
    const ValueArray* defaults = controller.m_DefaultValues.Get();
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        // The array can be indexed without a null test because a count above zero comes with a set
        // pointer. The slot in it can still be null, and is then passed over.
        const LayerConstant* layer = controller.m_LayerArray.Get()[l].Get();
        if (layer != nullptr && layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            return FormatString("layer %u plays state machine %u of %u", l, layer->m_StateMachineIndex,
                                controller.m_StateMachineCount);
    }
    for (uint32_t m = 0; m < controller.m_StateMachineCount; ++m)
    {
        const StateMachineConstant* machine = controller.m_StateMachineArray.Get()[m].Get();
        if (machine == nullptr)
            continue;
        const uint32_t states = machine->m_StateConstantCount;
        // A machine without states has no start state to test. With 5 states, a default of 0 to 4
        // passes and 5 is an error.
        if (states != 0 && machine->m_DefaultState >= states)
            return FormatString("state machine %u starts in state %u of %u", m, machine->m_DefaultState, states);
        // A machine has a motion set per layer it drives (itself and the layers synced to it);
        // the count sizes what every animator binding it allocates.
        const uint32_t layerBound = controller.m_LayerCount > 1 ? controller.m_LayerCount : 1;
        // With 3 layers, up to 3 motion sets pass and 4 is refused. The bound is at least 1, so a
        // controller without layers may still have a machine with one motion set.
        if (machine->m_MotionSetCount > layerBound)
            return FormatString("state machine %u has %u motion sets for %u layers", m, machine->m_MotionSetCount,
                                controller.m_LayerCount);
        // Transitions from any state lead to states of the same machine, so they take the same
        // limit as each state's own transitions below.
        std::string error = CheckTransitions(machine->m_AnyStateTransitionConstantArray.Get(),
                                             machine->m_AnyStateTransitionConstantCount, states);
        for (uint32_t s = 0; error.empty() && s < states; ++s)
        {
            const StateConstant* state = machine->m_StateConstantArray.Get()[s].Get();
            if (state == nullptr)
                continue;
            error = CheckTransitions(state->m_TransitionConstantArray.Get(), state->m_TransitionConstantCount, states);
            // Each entry picks one of the state's blend trees, or -1 for no tree, hence the limit
            // is the number of trees and not the number of entries.
            if (error.empty())
                error = CheckIndices(state->m_BlendTreeConstantIndexArray.Get(), state->m_BlendTreeCount,
                                     state->m_BlendTreeConstantCount, "blend tree index");
            for (uint32_t b = 0; error.empty() && b < state->m_BlendTreeConstantCount; ++b)
            {
                const BlendTreeConstant* tree = state->m_BlendTreeConstantArray.Get()[b].Get();
                for (uint32_t n = 0; error.empty() && tree != nullptr && n < tree->m_NodeCount; ++n)
                {
                    const BlendTreeNodeConstant* node = tree->m_NodeArray.Get()[n].Get();
                    if (node == nullptr)
                        continue;
                    // Child indices are unsigned and have no value for none: in a tree of 4 nodes,
                    // 0 to 3 pass and 4 is an error.
                    for (uint32_t k = 0; error.empty() && k < node->m_ChildCount; ++k)
                        if (node->m_ChildIndices.Get()[k] >= tree->m_NodeCount)
                            error = FormatString("blend tree node %u names child %u of %u", n,
                                                 node->m_ChildIndices.Get()[k], tree->m_NodeCount);
                }
            }
        }
        // The inner checks do not know which machine they are in, so its number is added here, as
        // in: state machine 2: transition 0 leads to state 9 of 5.
        if (!error.empty())
            return FormatString("state machine %u: ", m) + error;
    }
    if (values != nullptr)
    {
        const ValueConstant* entries = values->m_ValueArray.Get();
        for (uint32_t i = 0; i < values->m_Count; ++i)
        {
            uint32_t limit = 0;
            // Chooses the default array that the value's index points into; triggers share the
            // bool array. Without default values the limit is 0, so each value of a listed type
            // fails.
            switch (entries[i].m_Type)
            {
            case kBoolType:
            case kTriggerType:
                limit = defaults != nullptr ? defaults->m_BoolCount : 0;
                break;
            case kInt32Type:
                limit = defaults != nullptr ? defaults->m_IntCount : 0;
                break;
            case kFloatType:
                limit = defaults != nullptr ? defaults->m_FloatCount : 0;
                break;
            case kPositionType:
                limit = defaults != nullptr ? defaults->m_PositionCount : 0;
                break;
            case kQuaternionType:
                limit = defaults != nullptr ? defaults->m_QuaternionCount : 0;
                break;
            case kScaleType:
                limit = defaults != nullptr ? defaults->m_ScaleCount : 0;
                break;
            default:
                // Continues the loop over the values, not just the switch, so a type that is not
                // listed skips the index test below.
                continue;
            }
            if (entries[i].m_Index >= limit)
                return FormatString("value %u has index %u of the %u defaults of its type", i, entries[i].m_Index, limit);
        }
    }
    return std::string();
}

// On false, data.m_Avatar is null and the error has been logged under assetName, so callers should
// look at the result or test the pointer before use.
bool ReadAvatarConstantData(AvatarConstantData& data, BinaryReadTransfer& transfer, const char* assetName)
{
    return constantform::ReadAndCheck(data, transfer, data.m_Avatar, constantform::kAvatarFields, CheckAvatarConstant,
                                      "Avatar", assetName);
}

// Data is not const because writing can add to it: a missing constant, or a null record inside it,
// is created with defaults first and then written.
void WriteAvatarConstantData(AvatarConstantData& data, BinaryWriteTransfer& transfer)
{
    constantform::Context context{&data.m_Allocator};
    constantform::TransferAvatarData(transfer, data, context);
}

void TypeTreeAvatarConstantData(AvatarConstantData& data, TypeTreeBuilder& transfer)
{
    // Passes the constant to see whether there is one, not to describe its contents; the tree
    // comes from a temporary record.
    constantform::Describe(data, transfer, data.m_Avatar, data.m_AvatarSize, constantform::kAvatarFields);
}

bool ReadControllerConstantData(ControllerConstantData& data, BinaryReadTransfer& transfer, const char* assetName)
{
    // CheckControllerConstant runs after the whole asset has been read, name table included, so a
    // rejected controller still leaves the stream at the end of its fields.
    return constantform::ReadAndCheck(data, transfer, data.m_Controller, constantform::kControllerFields,
                                      CheckControllerConstant, "AnimatorController", assetName);
}

void WriteControllerConstantData(ControllerConstantData& data, BinaryWriteTransfer& transfer)
{
    // The context is needed for its allocator, which supplies records for null pointers. The
    // shared count flag stays false, since it is set on reading alone.
    constantform::Context context{&data.m_Allocator};
    constantform::TransferControllerData(transfer, data, context);
}

void TypeTreeControllerConstantData(ControllerConstantData& data, TypeTreeBuilder& transfer)
{
    constantform::Describe(data, transfer, data.m_Controller, data.m_ControllerSize, constantform::kControllerFields);
}
} // namespace animation
} // namespace corvane
