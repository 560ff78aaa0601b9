/*
 * Ties animation values to scene transforms and component fields, and writes them back each frame.
 * Creation walks the transform tree under the root, hashes paths, matches them against the set and
 * the avatar skeleton, and stores handles in flat arrays. Later calls walk those arrays in step
 * with a value array, so the order of bindings in the set decides which value goes where. Records
 * register callbacks on their targets, which drop pointers when a target is destroyed, so they
 * must be released through the destroy functions. Quiet writes leave changes pending until a flush
 * or settle.
 */
#include "Runtime/Animation/AnimatorBindings.h"

#include <cmath>
#include <new>

#include "Runtime/Animator/corvane/ClipSetTable.h"
#include "Runtime/Animator/corvane/Crc32.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace animatorbindings
{
using corvane::float4;
using corvane::animation::AvatarConstant;
using corvane::animation::ValueArray;
using corvane::skeleton::Skeleton;
using corvane::skeleton::SkeletonPose;

// Borrowed pointer, not a copy: the hooks must stay alive for as long as they are set.
// CreateSkeletonBindingsOptimized reads it and accepts null.
const AnimatorBindingRendererHooks* s_RendererHooks = nullptr;
// The running hash starts with all bits set and a finished hash is its complement, so the root's
// own path hashes to ~0xFFFFFFFF = 0.
const uint32_t kCrcInitial = 0xFFFFFFFFu;
// Largest difference per component, exclusive, at which a constant still counts as equal to the
// current value.
const float kConstantTolerance = 1e-5f;

// A null result has two meanings: with a count of 0 it is normal and made stays as it was, while a
// failed allocation also sets made to false. Since made is never set back to true here, a caller
// can pass one flag through several allocations and test it once at the end.
template <class T>
T* AllocateArray(uint32_t count, corvane::memory::Allocator& allocator, bool& made)
{
    if (count == 0)
        return nullptr;
    T* elements = static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
    if (elements == nullptr)
    {
        made = false;
        return nullptr;
    }
    // Value-initialises the elements, so pointers start null, integers 0 and flags false. Callers
    // rely on this for slots they do not fill.
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}

// Releases memory without running destructors, so the element types used with AllocateArray must
// not own anything that needs one.
void Free(void* pointer, corvane::memory::Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

// Walks depth first and adds a parent before its children, so among transforms with the same path
// hash the first in child order comes first in entries. The running hash is passed down
// unfinished, which lets each child extend its parent's hash instead of hashing the whole path
// again.
void Collect(Transform& transform, uint32_t running, const AvatarConstant* avatar, bool hasTransformHierarchy,
             dynamic_array<BoundTransformEntry>& entries)
{
    const uint32_t hash = ~running;
    int32_t node = -1;
    if (avatar != nullptr && hasTransformHierarchy)
        node = corvane::skeleton::FindSkeletonNodeIndex(avatar->m_AvatarSkeleton.Get(), hash);
    else if (avatar != nullptr)
    {
        // Without the hierarchy the node is the position of the hash in the name array, first
        // match winning. FindEntryByNode later compares this position with an index from
        // FindSkeletonNodeIndex, so the name array has to follow the order of the skeleton's
        // nodes.
        const uint32_t* names = avatar->m_SkeletonNameIDArray.Get();
        for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount && node < 0; ++i)
            if (names[i] == hash)
                node = (int32_t)i;
    }
    // Transforms without a skeleton node are added too, with node -1, because float and reference
    // bindings can still reach them by path.
    entries.push_back(BoundTransformEntry{hash, &transform, node});
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            Collect(*child, corvane::AppendPathHash(running, child->GetName()), avatar, hasTransformHierarchy, entries);
}

// Returns the first match, so of two siblings with the same name the earlier child is bound. The
// pointer goes into the array and is valid only while entries is not changed.
const BoundTransformEntry* FindEntryByPath(const dynamic_array<BoundTransformEntry>& entries, uint32_t path)
{
    for (const BoundTransformEntry& entry : entries)
        if (entry.pathHash == path)
            return &entry;
    return nullptr;
}

// Asking for node -1 finds the first transform that has no node, not null. A caller whose node
// lookup may fail must therefore check skeletonIndex on the result, as CreateGenericBindings does.
const BoundTransformEntry* FindEntryByNode(const dynamic_array<BoundTransformEntry>& entries, int32_t node)
{
    for (const BoundTransformEntry& entry : entries)
        if (entry.skeletonIndex == node)
            return &entry;
    return nullptr;
}

Quaternionf Normalized(const float4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A quaternion of almost no length has no direction to keep and would divide by nearly zero,
    // so it becomes the identity. Otherwise (0, 0, 0, 2) becomes (0, 0, 0, 1).
    if (length < 1e-30f)
        return Quaternionf(0, 0, 0, 1);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// ---- Destroyed targets -------------------------------------------------------------------------

void OnSkeletonTargetEvent(void* userData, Object* sender, int eventKind)
{
    if (eventKind != kObjectEventWillDestroy)
        return;
    // userData is the record that Watch was given, which is why a record has to unwatch its
    // targets before it is freed.
    SkeletonTransformBindings& bindings = *static_cast<SkeletonTransformBindings*>(userData);
    // Slots are set to null and not removed, because nodes is indexed by skeleton node and the
    // pose writers skip null entries. The cleared pointer also keeps DestroySkeletonBindings from
    // touching the dead object.
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.nodes[i] == sender)
            bindings.nodes[i] = nullptr;
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposed[i].transform == sender)
            bindings.exposed[i].transform = nullptr;
}

// One object can be the target of several handles, so the scan goes on after a match. The array
// keeps its length: the float and reference writers pair handle i with value i, and later handles
// must not move.
void ClearHandlesOn(BoundValueHandle* handles, uint32_t count, Object* target)
{
    for (uint32_t i = 0; i < count; ++i)
        if (handles[i].targetObject == target)
            handles[i] = BoundValueHandle();
}

void OnGenericTargetEvent(void* userData, Object* sender, int eventKind)
{
    if (eventKind != kObjectEventWillDestroy)
        return;
    AnimatorGenericBindings& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    // The sender may be a transform or a component and the event does not say which array holds
    // it, so the three arrays are searched in turn.
    ClearHandlesOn(bindings.transformBindings, bindings.transformBindingCount, sender);
    ClearHandlesOn(bindings.floatBindings, bindings.floatBindingCount, sender);
    ClearHandlesOn(bindings.referenceBindings, bindings.referenceBindingCount, sender);
}

// Registers a callback and record pair at most once per object. Many handles share a target, for
// instance three floats on one component, and this leaves a single registration that one removal
// undoes.
void Watch(Object* object, ObjectEventCallback callback, void* record)
{
    if (object != nullptr && !object->HasEventCallback(callback, record))
        object->AddEventCallback(callback, record);
}

// The counterpart of Watch. When several handles share a target, the first call removes the
// callback and the later ones find none, so it can run once per handle. It also does nothing on a
// record that failed before it was watched.
void Unwatch(Object* object, ObjectEventCallback callback, void* record)
{
    if (object != nullptr && object->HasEventCallback(callback, record))
        object->RemoveEventCallback(callback, record);
}

void WatchHandles(BoundValueHandle* handles, uint32_t count, AnimatorGenericBindings& record)
{
    for (uint32_t i = 0; i < count; ++i)
        Watch(handles[i].targetObject, OnGenericTargetEvent, &record);
}

void UnwatchHandles(BoundValueHandle* handles, uint32_t count, AnimatorGenericBindings& record)
{
    for (uint32_t i = 0; i < count; ++i)
        Unwatch(handles[i].targetObject, OnGenericTargetEvent, &record);
}

// ---- Generic bindings ----------------------------------------------------------------------------

// The current value of a constant transform binding, 3 or 4 floats; false when the binding
// has no transform or node.
bool CurrentTransformValue(const AnimationSetTransformBinding& binding, Transform* matched,
                           const AvatarConstant* avatar, bool hasTransformHierarchy, float out[4])
{
    // With the hierarchy the live transform gives the value; without it the avatar's stored pose
    // does, looked up by path hash. Position and scale from a transform leave out[3] untouched, so
    // a caller may compare only three floats for them.
    if (hasTransformHierarchy)
    {
        if (matched == nullptr)
            return false;
        if (binding.kind == kBindTransformPosition)
        {
            const Vector3f& p = matched->GetLocalPosition();
            out[0] = p.x, out[1] = p.y, out[2] = p.z;
        }
        else if (binding.kind == kBindTransformRotation)
        {
            const Quaternionf& q = matched->GetLocalRotation();
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        }
        else
        {
            const Vector3f& s = matched->GetLocalScale();
            out[0] = s.x, out[1] = s.y, out[2] = s.z;
        }
        return true;
    }
    if (avatar == nullptr)
        return false;
    const int32_t node = corvane::skeleton::FindSkeletonNodeIndex(avatar->m_AvatarSkeleton.Get(), binding.path);
    const SkeletonPose* pose = avatar->m_AvatarSkeletonPose.Get();
    // The skeleton and the pose are separate objects, so a node found in the first is still
    // checked against the size of the second.
    if (node < 0 || pose == nullptr || (uint32_t)node >= pose->m_Count)
        return false;
    const corvane::xform& x = pose->m_X.Get()[node];
    const float4& v = binding.kind == kBindTransformPosition ? x.t : binding.kind == kBindTransformRotation ? x.q : x.s;
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w;
    return true;
}

// The binding memory: node table, value layout and defaults, per-layer root-motion flags.
AnimatorBindingMemory* CreateBindingMemory(const AnimationSetBindings& set, uint32_t valueCount,
                                           const AvatarConstant* avatar,
                                           const corvane::animation::ControllerConstant* controller,
                                           corvane::memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AnimatorBindingMemory), 8);
    if (memory == nullptr)
        return nullptr;
    AnimatorBindingMemory* result = new (memory) AnimatorBindingMemory();
    // The avatar, controller and set are kept by address and are not freed by
    // DestroyBindingMemory, so they must outlive this memory. ReadDefaultValues reads the
    // controller and set back from here.
    result->avatar = avatar;
    result->controller = controller;
    result->clipSetTable = &set;
    // Collects failures from the steps below. They run on after a failed allocation, each guarded
    // by its own null test, and a single block at the end undoes everything.
    bool made = true;
    const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    // Three columns per node, for position, rotation and scale. The entry is the index of the
    // value in the array of its kind, or -1 when the node has no such binding, since 0 is a valid
    // index.
    result->nodeValueIndices = AllocateArray<int32_t>(nodeCount * 3, allocator, made);
    if (result->nodeValueIndices != nullptr)
    {
        result->nodeCount = nodeCount;
        for (uint32_t i = 0; i < nodeCount * 3; ++i)
            result->nodeValueIndices[i] = -1;
    }
    const corvane::animation::ValueArrayConstant* setLayout =
        set.clipSetTable != nullptr ? set.clipSetTable->m_ValueLayout : nullptr;
    // Limits the count to the layout the set has, so the copy below cannot read past the end of
    // it.
    const uint32_t layoutCount = setLayout != nullptr && valueCount > setLayout->m_Count ? setLayout->m_Count : valueCount;
    result->valueLayout = corvane::animation::CreateValueArrayConstant(corvane::animation::kLastType, layoutCount, allocator);
    if (result->valueLayout != nullptr && layoutCount != 0)
    {
        corvane::animation::ValueConstant* values = result->valueLayout->m_ValueArray.Get();
        for (uint32_t i = 0; i < layoutCount; ++i)
            values[i] = setLayout->m_ValueArray.Get()[i];
    }
    result->defaultValues =
        result->valueLayout != nullptr ? corvane::animation::CreateValueArray(*result->valueLayout, allocator) : nullptr;
    made = made && result->valueLayout != nullptr && result->defaultValues != nullptr;

    const uint32_t layerCount = controller != nullptr ? controller->m_LayerCount : 0;
    result->layerDrivesRootMotion = AllocateArray<bool>(layerCount, allocator, made);
    if (result->layerDrivesRootMotion != nullptr)
    {
        result->layerCount = layerCount;
        // Stays 0 when the avatar names no usable root motion bone. That is the path hash of the
        // root itself, so the masks are then searched for the root.
        uint32_t rootId = 0;
        if (avatar != nullptr && avatar->m_RootMotionBoneIndex >= 0 && skeleton != nullptr &&
            (uint32_t)avatar->m_RootMotionBoneIndex < skeleton->m_Count)
            rootId = skeleton->m_ID.Get()[avatar->m_RootMotionBoneIndex];
        for (uint32_t layerIndex = 0; layerIndex < layerCount; ++layerIndex)
        {
            const corvane::animation::LayerConstant* layer = corvane::animation::GetLayer(*controller, layerIndex);
            const corvane::animation::SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
            bool drives = false;
            // The first mask element with the root's hash decides, and its weight must be above 0.
            // A layer that is missing, has no mask or does not list the root gets false.
            for (uint32_t e = 0; mask != nullptr && e < mask->m_Count; ++e)
            {
                const corvane::animation::SkeletonMaskElement& element = mask->m_Data.Get()[e];
                if (element.m_PathHash == rootId)
                {
                    drives = element.m_Weight > 0.0f;
                    break;
                }
            }
            result->layerDrivesRootMotion[layerIndex] = drives;
        }
    }
    // nodeValueIndices and layerDrivesRootMotion may be null here simply because their count was
    // 0, which is why made is tested and not the pointers.
    if (!made)
    {
        corvane::animation::DestroyValueArray(result->defaultValues, allocator);
        corvane::animation::DestroyValueArrayConstant(result->valueLayout, allocator);
        Free(result->nodeValueIndices, allocator);
        Free(result->layerDrivesRootMotion, allocator);
        allocator.Deallocate(result);
        return nullptr;
    }
    return result;
}

void DestroyBindingMemory(AnimatorBindingMemory* memory, corvane::memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    corvane::animation::DestroyValueArray(memory->defaultValues, allocator);
    corvane::animation::DestroyValueArrayConstant(memory->valueLayout, allocator);
    Free(memory->nodeValueIndices, allocator);
    Free(memory->layerDrivesRootMotion, allocator);
    allocator.Deallocate(memory);
}

// For each kept transform binding its index among its kind, in its node's column.
void FillNodeValueIndexTable(const AnimationSetBindings& set, uint32_t kept, const int32_t* nodes,
                             AnimatorBindingMemory& memory)
{
    // Counts each kind on its own. Bindings of kinds 1, 2, 1 on nodes 4, 4, 7 get indices 0, 0, 1,
    // stored at 3*4+0 = 12, 3*4+1 = 13 and 3*7+0 = 21.
    uint32_t kindIndex[3] = {0, 0, 0};
    for (uint32_t i = 0; i < kept && i < set.transformBindingCount; ++i)
    {
        const int32_t kind = set.transformBindings[i].kind;
        if (kind < 1 || kind > 3)
            continue;
        // The index advances before the node is checked, because a binding without a node still
        // takes up a value of its kind. If two bindings share node and kind, the later one stays
        // in the table.
        const uint32_t index = kindIndex[kind - 1]++;
        const int32_t node = nodes[i];
        if (node >= 0 && (uint32_t)node < memory.nodeCount)
            memory.nodeValueIndices[3 * node + (kind - 1)] = (int32_t)index;
    }
}

// Selects how bindings find their targets: by path among the live transforms, or through nodes of
// the avatar skeleton.
enum Variant
{
    kWithHierarchy,
    kOptimized
};

// Builds the whole record or returns null. Matching comes first, since the number of bindings to
// keep depends on it and sizes the handle array and the value layout. Watching starts only after
// the last allocation has succeeded.
AnimatorGenericBindings* CreateGenericBindings(Variant variant, const AnimationSetBindings& set, Transform& root,
                                               const AvatarConstant* avatar,
                                               const corvane::animation::ControllerConstant* controller,
                                               bool allowConstantOptimization, corvane::memory::Allocator& allocator)
{
    const bool hierarchy = variant == kWithHierarchy;
    dynamic_array<BoundTransformEntry> entries;
    CollectBoundTransformEntries(root, avatar, hierarchy, entries);
    const Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;

    // The transform and skeleton node of every transform binding of the set.
    dynamic_array<Transform*> matched;
    dynamic_array<int32_t> nodes;
    // Both arrays run parallel to the set's transform bindings. In the optimized variant matched
    // stays null throughout and only nodes is filled.
    matched.resize_initialized(set.transformBindingCount, nullptr);
    nodes.resize_initialized(set.transformBindingCount, -1);
    for (uint32_t i = 0; i < set.transformBindingCount; ++i)
    {
        const uint32_t path = set.transformBindings[i].path;
        if (hierarchy)
        {
            const BoundTransformEntry* entry = FindEntryByPath(entries, path);
            matched[i] = entry != nullptr ? entry->transform : nullptr;
            nodes[i] = entry != nullptr ? entry->skeletonIndex : -1;
        }
        else
            nodes[i] = corvane::skeleton::FindSkeletonNodeIndex(skeleton, path);
    }
    // The kept bindings are the first ones of the set, so the arrays above can be used with the
    // same index and need no remapping.
    const uint32_t kept = allowConstantOptimization
                              ? CountTransformBindingsToWrite(set, matched.data(), avatar, hierarchy)
                              : set.transformBindingCount;

    void* memory = allocator.Allocate(sizeof(AnimatorGenericBindings), 8);
    if (memory == nullptr)
        return nullptr;
    AnimatorGenericBindings* bindings = new (memory) AnimatorGenericBindings();
    // Must be set before any later step can fail, because DestroyGenericBindings takes the
    // allocator from the record.
    bindings->allocator = &allocator;
    // True when no constant binding was found to differ from its current value. With 10 animated
    // and 4 constant bindings, a kept count of 10 gives true, while 12 gives false because some
    // constants still have to be written.
    bindings->constantsHold = allowConstantOptimization && kept == set.animatedTransformCount;
    bool made = true;

    // Only this variant makes transform handles. The optimized one relies on the node table, which
    // ties skeleton nodes to values without any transform.
    if (hierarchy)
    {
        bindings->transformBindings = AllocateArray<BoundValueHandle>(kept, allocator, made);
        if (bindings->transformBindings != nullptr)
            bindings->transformBindingCount = kept;
        int32_t kindIndex[3] = {0, 0, 0};
        int32_t* rootIndex[3] = {&bindings->rootPositionIndex, &bindings->rootRotationIndex,
                                 &bindings->rootScaleIndex};
        for (uint32_t i = 0; i < bindings->transformBindingCount; ++i)
        {
            const int32_t kind = set.transformBindings[i].kind;
            BoundValueHandle& handle = bindings->transformBindings[i];
            handle.bindType = kind;
            handle.targetObject = matched[i];
            if (kind < 1 || kind > 3)
                continue;
            // Taken before the null test: a binding whose path matched nothing keeps its kind and
            // still uses up a value, and skipping it would shift the values of later bindings of
            // that kind.
            const int32_t index = kindIndex[kind - 1]++;
            Transform* transform = matched[i];
            if (transform == nullptr)
                continue;
            // One such transform among the bindings switches the transform writes of the whole
            // record to the deferred setters.
            if (transform->IsDerivedFrom(kClassRectTransform))
                bindings->hasRectTransform = true;
            // Scale adds the bit 8 to the 3 used for position and rotation.
            // FlushAnimatedTransforms tests the mask only against 0, so a record without any
            // matched transform asks for no flush.
            bindings->changeMask |= kind == kBindTransformScale ? 11u : 3u;
            // Remembers where the root's own values lie within each kind, so that
            // ApplyRootTransformValues can fetch them without a search.
            if (transform == &root)
                *rootIndex[kind - 1] = index;
        }
    }

    // Floats and references through the transform their path names.
    bindings->floatBindings = AllocateArray<BoundValueHandle>(set.floatBindingCount, allocator, made);
    if (bindings->floatBindings != nullptr)
        bindings->floatBindingCount = set.floatBindingCount;
    bindings->referenceBindings = AllocateArray<BoundValueHandle>(set.referenceBindingCount, allocator, made);
    if (bindings->referenceBindings != nullptr)
        bindings->referenceBindingCount = set.referenceBindingCount;
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    // The first pass resolves floats and the second references. The counts come from the record
    // and not the set, so after a failed allocation the loop has nothing to run over.
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool references = pass == 1;
        const uint32_t count = references ? bindings->referenceBindingCount : bindings->floatBindingCount;
        const GenericBinding* generic = references ? set.referenceBindings : set.floatBindings;
        BoundValueHandle* handles = references ? bindings->referenceBindings : bindings->floatBindings;
        for (uint32_t i = 0; i < count; ++i)
        {
            BoundValueHandle& handle = handles[i];
            handle.bindType = kUnbound;
            handle.targetObject = nullptr;
            const BoundTransformEntry* entry =
                hierarchy ? FindEntryByPath(entries, generic[i].path)
                          : FindEntryByNode(entries, corvane::skeleton::FindSkeletonNodeIndex(skeleton, generic[i].path));
            // Without the hierarchy, a path unknown to the skeleton can match a transform that has
            // no node either. The second test rejects that false match and leaves the handle
            // unbound.
            if (entry == nullptr || (!hierarchy && entry->skeletonIndex < 0))
                continue;
            const ClassID kind = references ? ResolveReferenceBinding(registry, generic[i], *entry->transform, handle)
                                            : ResolveFloatBinding(registry, generic[i], *entry->transform, handle);
            // Clears whatever a failed resolve may have left in the handle, so it is skipped by
            // the readers and writers and is not watched.
            if (kind == -1)
                handle = BoundValueHandle();
        }
    }

    const uint32_t setValueCount = set.clipSetTable != nullptr && set.clipSetTable->m_ValueLayout != nullptr
                                       ? set.clipSetTable->m_ValueLayout->m_Count
                                       : 0;
    // Takes the dropped constant bindings out of the total. A layout of 50 values with 20
    // transform bindings, 12 of them kept, gives 50 - 20 + 12 = 42.
    const uint32_t valueCount = setValueCount - set.transformBindingCount + kept;
    bindings->memory = made ? CreateBindingMemory(set, valueCount, avatar, controller, allocator) : nullptr;
    if (bindings->memory == nullptr)
    {
        // Also handles a half-built record: the arrays made so far are freed, and unwatching finds
        // no callbacks yet.
        DestroyGenericBindings(bindings);
        return nullptr;
    }
    // Has to come before ReadDefaultValues, which without the hierarchy uses this table to place
    // the avatar pose in the default values.
    FillNodeValueIndexTable(set, kept, nodes.data(), *bindings->memory);
    WatchHandles(bindings->transformBindings, bindings->transformBindingCount, *bindings);
    WatchHandles(bindings->floatBindings, bindings->floatBindingCount, *bindings);
    WatchHandles(bindings->referenceBindings, bindings->referenceBindingCount, *bindings);
    ReadDefaultValues(*bindings, avatar, hierarchy, *bindings->memory);
    return bindings;
}

// Writes handle i through write and tells a target about the change once per run of neighbouring
// handles, not once per value. Targets A, A, B, A give three notices: A, B, A. Bindings grouped by
// target therefore cost the fewest.
template <class Write>
void ApplyHandleValues(const BoundValueHandle* handles, uint32_t count, Write write)
{
    Object* runTarget = nullptr;
    for (uint32_t i = 0; i < count; ++i)
    {
        const BoundValueHandle& handle = handles[i];
        // A handle that is unbound or whose write returns false neither starts nor ends a run, so
        // a target with no successful write gets no notice.
        if (handle.bindType == kUnbound || !write(handle, i))
            continue;
        if (runTarget != nullptr && handle.targetObject != runTarget)
            runTarget->AfterLoad(kAfterLoadAnimationChanged);
        runTarget = handle.targetObject;
    }
    // The last run has no following handle to close it, so its notice is sent here.
    if (runTarget != nullptr)
        runTarget->AfterLoad(kAfterLoadAnimationChanged);
}

// The quiet setters are paired with an explicit pending mask, without which a later flush would
// not learn of the change from here; the deferred setters are called alone. Messages are left to
// the caller. An unknown kind writes nothing.
void WriteTransformValue(Transform& transform, int32_t kind, const float4& value, bool deferred)
{
    if (kind == kBindTransformPosition)
    {
        const Vector3f position(value.x, value.y, value.z);
        if (deferred)
            transform.SetLocalPositionDeferred(position);
        else
        {
            transform.SetLocalPositionQuiet(position);
            transform.AddPendingChangeMask(kPositionChanged);
        }
    }
    else if (kind == kBindTransformRotation)
    {
        // Normalised here because the incoming value need not have unit length.
        const Quaternionf rotation = Normalized(value);
        if (deferred)
            transform.SetLocalRotationDeferred(rotation);
        else
        {
            transform.SetLocalRotationQuiet(rotation);
            transform.AddPendingChangeMask(kRotationChanged);
        }
    }
    else if (kind == kBindTransformScale)
    {
        const Vector3f scale(value.x, value.y, value.z);
        if (deferred)
            transform.SetLocalScaleDeferred(scale);
        else
        {
            transform.SetLocalScaleQuiet(scale);
            transform.AddPendingChangeMask(kScaleChanged);
            // Has to follow the quiet setter, so that the scale kind is worked out from the new
            // scale.
            transform.RecomputeScaleKind();
        }
    }
}

// The value of the kind at index; null past the array.
const float4* TransformValueAt(const ValueArray& values, int32_t kind, int32_t index)
{
    // Rejects -1, the mark for a missing root binding, before the casts below turn it into a large
    // unsigned number.
    if (index < 0)
        return nullptr;
    if (kind == kBindTransformPosition)
        return (uint32_t)index < values.m_PositionCount ? values.m_PositionValues.Get() + index : nullptr;
    if (kind == kBindTransformRotation)
        return (uint32_t)index < values.m_QuaternionCount ? values.m_QuaternionValues.Get() + index : nullptr;
    if (kind == kBindTransformScale)
        return (uint32_t)index < values.m_ScaleCount ? values.m_ScaleValues.Get() + index : nullptr;
    return nullptr;
}
} // namespace animatorbindings

// Affects optimized skeleton bindings created afterwards; existing ones keep the pose index they
// were given. Passing null turns the root bone lookup off.
void SetAnimatorBindingRendererHooks(const AnimatorBindingRendererHooks* hooks)
{
    animatorbindings::s_RendererHooks = hooks;
}

void CollectBoundTransformEntries(Transform& root, const corvane::animation::AvatarConstant* avatar,
                                  bool hasTransformHierarchy, dynamic_array<BoundTransformEntry>& entries)
{
    // Runs before the walk starts to hash names. The walk appends to entries and does not clear
    // it, so callers pass an empty array.
    corvane::InitCrc32Table();
    animatorbindings::Collect(root, animatorbindings::kCrcInitial, avatar, hasTransformHierarchy, entries);
}

// ---- Skeleton bindings ---------------------------------------------------------------------------

SkeletonTransformBindings* CreateSkeletonBindingsWithHierarchy(Transform& root,
                                                               const corvane::animation::AvatarConstant* avatar,
                                                               corvane::memory::Allocator& allocator)
{
    dynamic_array<BoundTransformEntry> entries;
    CollectBoundTransformEntries(root, avatar, true, entries);
    void* memory = allocator.Allocate(sizeof(SkeletonTransformBindings), 8);
    if (memory == nullptr)
        return nullptr;
    SkeletonTransformBindings* bindings = new (memory) SkeletonTransformBindings();
    bindings->allocator = &allocator;
    const corvane::skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const uint32_t nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    bool made = true;
    bindings->nodes = animatorbindings::AllocateArray<Transform*>(nodeCount, allocator, made);
    // nodeCount is still unset at this point, so the destroy call does not loop over an array that
    // was not made.
    if (!made)
    {
        DestroySkeletonBindings(bindings);
        return nullptr;
    }
    bindings->nodeCount = nodeCount;

    // The nodes the human skeleton needs: the hips with their ancestors, and every node the
    // human skeleton maps to.
    dynamic_array<bool> wanted;
    wanted.resize_initialized(nodeCount, false);
    const int32_t* human = avatar != nullptr ? avatar->m_HumanSkeletonIndexArray.Get() : nullptr;
    const uint32_t humanCount = human != nullptr ? avatar->m_HumanSkeletonIndexCount : 0;
    if (humanCount != 0)
    {
        const corvane::skeleton::Node* nodes = skeleton->m_Node.Get();
        // A parent comes before its child; the walk is bounded by the node count so that a
        // damaged chain cannot loop.
        int32_t node = human[0];
        // With hips at node 3 and parents 3, 1, 0, -1 the walk marks 3, 1 and 0, then stops at the
        // negative parent.
        for (uint32_t steps = 0; node >= 0 && (uint32_t)node < nodeCount && steps < nodeCount; ++steps)
        {
            wanted[(size_t)node] = true;
            node = nodes[node].m_ParentId;
        }
        for (uint32_t i = 0; i < humanCount; ++i)
            if (human[i] >= 0 && (uint32_t)human[i] < nodeCount)
                wanted[(size_t)human[i]] = true;
    }
    // Nodes outside the wanted set stay null and are skipped when the pose is written. If two
    // transforms map to one node, the later entry replaces the earlier.
    for (const BoundTransformEntry& entry : entries)
        if (entry.skeletonIndex >= 0 && (uint32_t)entry.skeletonIndex < nodeCount && wanted[(size_t)entry.skeletonIndex])
        {
            bindings->nodes[entry.skeletonIndex] = entry.transform;
            bindings->changeMask = 3;
        }
    for (uint32_t i = 0; i < nodeCount; ++i)
        animatorbindings::Watch(bindings->nodes[i], animatorbindings::OnSkeletonTargetEvent, bindings);
    return bindings;
}

SkeletonTransformBindings* CreateSkeletonBindingsOptimized(Transform& root,
                                                           const corvane::animation::AvatarConstant* avatar,
                                                           corvane::memory::Allocator& allocator)
{
    dynamic_array<BoundTransformEntry> entries;
    CollectBoundTransformEntries(root, avatar, false, entries);
    const corvane::skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    dynamic_array<ExposedTransform> exposed;
    for (const BoundTransformEntry& entry : entries)
    {
        // Only direct children of the root are taken; anything deeper is left to follow its
        // parent.
        if (entry.transform->GetParent() != &root)
            continue;
        // Both indices start as the transform's own node, and only poseIndex may be redirected
        // below.
        ExposedTransform record{entry.transform, entry.skeletonIndex, entry.skeletonIndex};
        Ormel::GameObject* gameObject = entry.transform->GetGameObject();
        const AnimatorBindingRendererHooks* hooks = animatorbindings::s_RendererHooks;
        const uint32_t rootBone = gameObject != nullptr && hooks != nullptr && hooks->skinnedMeshRootBoneHash != nullptr
                                      ? hooks->skinnedMeshRootBoneHash(*gameObject)
                                      : 0;
        // A hash of 0 means no root bone. For a skinned mesh the pose is then read at its root
        // bone: a child with no node of its own, index -1, whose root bone is node 5 gets
        // poseIndex 5 and is kept. With neither it is dropped.
        if (rootBone != 0)
        {
            const int32_t node = corvane::skeleton::FindSkeletonNodeIndex(skeleton, rootBone);
            if (node >= 0)
                record.poseIndex = node;
        }
        if (record.poseIndex >= 0)
            exposed.push_back(record);
    }
    void* memory = allocator.Allocate(sizeof(SkeletonTransformBindings), 8);
    if (memory == nullptr)
        return nullptr;
    SkeletonTransformBindings* bindings = new (memory) SkeletonTransformBindings();
    bindings->allocator = &allocator;
    bool made = true;
    // The list is gathered in a temporary array first, so this one can be allocated at its exact
    // size. An empty list gives null without counting as a failure.
    bindings->exposed = animatorbindings::AllocateArray<ExposedTransform>((uint32_t)exposed.size(), allocator, made);
    if (!made)
    {
        DestroySkeletonBindings(bindings);
        return nullptr;
    }
    bindings->exposedCount = (uint32_t)exposed.size();
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
    {
        bindings->exposed[i] = exposed[i];
        animatorbindings::Watch(exposed[i].transform, animatorbindings::OnSkeletonTargetEvent, bindings);
    }
    return bindings;
}

// Unwatching comes first because it reads the arrays, and because a callback left on a living
// object would later write into freed memory. Null is accepted.
void DestroySkeletonBindings(SkeletonTransformBindings* bindings)
{
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->nodeCount; ++i)
        animatorbindings::Unwatch(bindings->nodes[i], animatorbindings::OnSkeletonTargetEvent, bindings);
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
        animatorbindings::Unwatch(bindings->exposed[i].transform, animatorbindings::OnSkeletonTargetEvent, bindings);
    // Taken out of the record before the record itself is freed.
    corvane::memory::Allocator& allocator = *bindings->allocator;
    animatorbindings::Free(bindings->nodes, allocator);
    animatorbindings::Free(bindings->exposed, allocator);
    allocator.Deallocate(bindings);
}

// ---- Generic bindings ----------------------------------------------------------------------------

AnimatorGenericBindings* CreateGenericBindingsWithHierarchy(const AnimationSetBindings& set, Transform& root,
                                                            const corvane::animation::AvatarConstant* avatar,
                                                            const corvane::animation::ControllerConstant* controller,
                                                            bool allowConstantOptimization,
                                                            corvane::memory::Allocator& allocator)
{
    // Returns null when an allocation fails. The caller owns the result and gives it back through
    // DestroyGenericBindings.
    return animatorbindings::CreateGenericBindings(animatorbindings::kWithHierarchy, set, root, avatar, controller,
                                                   allowConstantOptimization, allocator);
}

AnimatorGenericBindings* CreateGenericBindingsOptimized(const AnimationSetBindings& set, Transform& root,
                                                        const corvane::animation::AvatarConstant* avatar,
                                                        const corvane::animation::ControllerConstant* controller,
                                                        bool allowConstantOptimization,
                                                        corvane::memory::Allocator& allocator)
{
    return animatorbindings::CreateGenericBindings(animatorbindings::kOptimized, set, root, avatar, controller,
                                                   allowConstantOptimization, allocator);
}

// Callbacks go first, while the handle arrays still exist, then the binding memory and the arrays,
// and the record last. Creation calls this on failure as well, so memory and the arrays may be
// null.
void DestroyGenericBindings(AnimatorGenericBindings* bindings)
{
    if (bindings == nullptr)
        return;
    animatorbindings::UnwatchHandles(bindings->transformBindings, bindings->transformBindingCount, *bindings);
    animatorbindings::UnwatchHandles(bindings->floatBindings, bindings->floatBindingCount, *bindings);
    animatorbindings::UnwatchHandles(bindings->referenceBindings, bindings->referenceBindingCount, *bindings);
    corvane::memory::Allocator& allocator = *bindings->allocator;
    animatorbindings::DestroyBindingMemory(bindings->memory, allocator);
    animatorbindings::Free(bindings->transformBindings, allocator);
    animatorbindings::Free(bindings->floatBindings, allocator);
    animatorbindings::Free(bindings->referenceBindings, allocator);
    allocator.Deallocate(bindings);
}

// Returns the length of the prefix to write: the animated bindings, then the constants up to the
// last one that differs. With 5 animated bindings and constants at 5, 6 and 7, a difference at 6
// alone gives 7, so 5 is written as well and 7 is dropped.
uint32_t CountTransformBindingsToWrite(const AnimationSetBindings& set, Transform* const* matched,
                                       const corvane::animation::AvatarConstant* avatar, bool hasTransformHierarchy)
{
    uint32_t result = set.animatedTransformCount;
    uint32_t constant = 0;
    for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
    {
        const AnimationSetTransformBinding& binding = set.transformBindings[i];
        // Constant values are packed without padding, so a position, a rotation and a scale start
        // at offsets 0, 3 and 7.
        const uint32_t count = binding.kind == kBindTransformRotation ? 4 : 3;
        if (constant + count > set.constantValueCount)
            break;
        const float* expected = set.constantValues + constant;
        // Advances before the current value is looked up, so a binding that is skipped for lack of
        // a transform or node does not shift the values of those after it.
        constant += count;
        float current[4] = {0, 0, 0, 0};
        if (!animatorbindings::CurrentTransformValue(binding, matched != nullptr ? matched[i] : nullptr, avatar,
                                                     hasTransformHierarchy, current))
            continue;
        for (uint32_t k = 0; k < count; ++k)
            if (std::fabs(current[k] - expected[k]) >= animatorbindings::kConstantTolerance)
            {
                result = i + 1;
                break;
            }
    }
    return result;
}

// Fills the defaults from the scene's present state, so it has to run before animation has changed
// the targets if they are to hold the original values. Slots without a usable target keep what
// they had.
void ReadDefaultValues(const AnimatorGenericBindings& bindings, const corvane::animation::AvatarConstant* avatar,
                       bool hasTransformHierarchy, AnimatorBindingMemory& memory)
{
    using corvane::float4;
    corvane::animation::ValueArray& defaults = *memory.defaultValues;
    if (hasTransformHierarchy)
    {
        uint32_t kindIndex[3] = {0, 0, 0};
        for (uint32_t i = 0; i < bindings.transformBindingCount; ++i)
        {
            const BoundValueHandle& handle = bindings.transformBindings[i];
            const int32_t kind = handle.bindType;
            if (kind < 1 || kind > 3)
                continue;
            // Counts in the same way as the creation loop and WriteTransformValues, so the default
            // lands at the index from which the animated value will be read.
            const uint32_t index = kindIndex[kind - 1]++;
            Transform* transform = static_cast<Transform*>(handle.targetObject);
            if (transform == nullptr)
                continue;
            if (kind == kBindTransformPosition && index < defaults.m_PositionCount)
            {
                const Vector3f& p = transform->GetLocalPosition();
                defaults.m_PositionValues.Get()[index] = float4{p.x, p.y, p.z, 0};
            }
            else if (kind == kBindTransformRotation && index < defaults.m_QuaternionCount)
            {
                const Quaternionf& q = transform->GetLocalRotation();
                defaults.m_QuaternionValues.Get()[index] = float4{q.x, q.y, q.z, q.w};
            }
            else if (kind == kBindTransformScale && index < defaults.m_ScaleCount)
            {
                const Vector3f& s = transform->GetLocalScale();
                defaults.m_ScaleValues.Get()[index] = float4{s.x, s.y, s.z, 1};
            }
        }
    }
    else if (avatar != nullptr && !avatar->m_AvatarSkeleton.IsNull() && !avatar->m_AvatarSkeletonPose.IsNull())
        corvane::skeleton::SkeletonPoseToValueArray(*avatar->m_AvatarSkeletonPose.Get(), memory.nodeValueIndices,
                                                    memory.nodeCount, defaults);
    // Float i belongs to handle i, bound or not. The loop stops at the shorter of the two arrays.
    for (uint32_t i = 0; i < bindings.floatBindingCount && i < defaults.m_FloatCount; ++i)
        if (bindings.floatBindings[i].bindType != kUnbound)
            defaults.m_FloatValues.Get()[i] = ReadBoundFloat(bindings.floatBindings[i]);
    for (uint32_t i = 0; i < bindings.referenceBindingCount && i < defaults.m_IntCount; ++i)
        if (bindings.referenceBindings[i].bindType != kUnbound)
            defaults.m_IntValues.Get()[i] = ReadBoundReference(bindings.referenceBindings[i]);
    // Parameters come last, so a slot written here ends up with the controller's default.
    if (memory.controller != nullptr && memory.clipSetTable != nullptr && memory.clipSetTable->clipSetTable != nullptr)
        corvane::animation::CopyParameterDefaults(*memory.controller, *memory.clipSetTable->clipSetTable, defaults);
}

// ---- Per-frame writes ----------------------------------------------------------------------------

namespace animatorbindings
{
// Writes every bound transform value but the excluded transform's; with settle, each written
// transform's change is settled at once where it needs no message. False when some written
// change is left for a flush.
template <bool settle>
bool WriteTransformValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values,
                          Transform* excluded)
{
    // The bones lie apart in memory, and on a job thread their lines mostly come from another
    // core: each is asked for some bindings ahead of its write.
    const uint32_t count = bindings.transformBindingCount;
    const BoundValueHandle* handles = bindings.transformBindings;
    const uint32_t kAhead = 6;
    auto prefetch = [handles](uint32_t i) {
        if (handles[i].bindType >= 1 && handles[i].bindType <= 3 && handles[i].targetObject != nullptr)
            static_cast<const Transform*>(handles[i].targetObject)->PrefetchLocalValuesForWrite();
    };
    // Covers the first six bindings, which the main loop cannot reach because it asks for i + 6.
    // With 8 bindings, 0 to 5 are asked for here, then 6 and 7 during the first two writes.
    for (uint32_t i = 0; i < kAhead && i < count; ++i)
        prefetch(i);
    const float4* arrays[3] = {values.m_PositionValues.Get(), values.m_QuaternionValues.Get(),
                               values.m_ScaleValues.Get()};
    const uint32_t sizes[3] = {values.m_PositionCount, values.m_QuaternionCount, values.m_ScaleCount};
    uint32_t kindIndex[3] = {0, 0, 0};
    bool settled = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (i + kAhead < count)
            prefetch(i + kAhead);
        const BoundValueHandle& handle = handles[i];
        const int32_t kind = handle.bindType;
        if (kind < 1 || kind > 3)
            continue;
        // Advances before the tests below, so the excluded transform still uses up its values and
        // those after it stay in line.
        const uint32_t index = kindIndex[kind - 1]++;
        auto* transform = static_cast<Transform*>(handle.targetObject);
        if (transform == nullptr || transform == excluded || index >= sizes[kind - 1])
            continue;
        WriteTransformValue(*transform, kind, arrays[kind - 1][index], bindings.hasRectTransform);
        // Checked after the write and only when settle is set. A false result does not stop the
        // loop: the remaining values are still written, and the caller learns that a flush is
        // needed.
        if (settle && !transform->SettlePendingChangeWithoutMessages())
            settled = false;
    }
    return settled;
}
} // namespace animatorbindings

void ApplyTransformValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values,
                          Transform* excluded)
{
    // The result is dropped because without settling it is true regardless. The changes stay
    // pending, to be sent by FlushAnimatedTransforms.
    animatorbindings::WriteTransformValues<false>(bindings, values, excluded);
}

bool ApplyAndSettleTransformValues(const AnimatorGenericBindings& bindings,
                                   const corvane::animation::ValueArray& values, Transform* excluded)
{
    return animatorbindings::WriteTransformValues<true>(bindings, values, excluded);
}

// Writes the root's values to the transform passed in, and flushes at once instead of waiting for
// the shared flush. Kinds without a root binding are left alone. It complements
// ApplyTransformValues called with the root excluded.
void ApplyRootTransformValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values,
                              Transform& transform)
{
    const int32_t indices[3] = {bindings.rootPositionIndex, bindings.rootRotationIndex, bindings.rootScaleIndex};
    for (int32_t kind = kBindTransformPosition; kind <= kBindTransformScale; ++kind)
        if (const corvane::float4* value = animatorbindings::TransformValueAt(values, kind, indices[kind - 1]))
            animatorbindings::WriteTransformValue(transform, kind, *value, bindings.hasRectTransform);
    transform.FlushChangeMessages();
}

// Can only become true for records made with the hierarchy, since the optimized variant does not
// set these indices.
bool HasRootBinding(const AnimatorGenericBindings& bindings)
{
    return bindings.rootPositionIndex != -1 || bindings.rootRotationIndex != -1 || bindings.rootScaleIndex != -1;
}

void ApplyFloatValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values)
{
    // The value array may hold fewer floats than there are handles, or more; only pairs that exist
    // on both sides are written.
    const uint32_t count = bindings.floatBindingCount < values.m_FloatCount ? bindings.floatBindingCount : values.m_FloatCount;
    const float* floats = values.m_FloatValues.Get();
    animatorbindings::ApplyHandleValues(bindings.floatBindings, count, [floats](const BoundValueHandle& handle, uint32_t i) {
        return WriteBoundFloat(handle, floats[i]);
    });
}

// Works like ApplyFloatValues, but the values are integer identifiers read from the integer array,
// where the defaults for references were also stored.
void ApplyReferenceValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values)
{
    const uint32_t count =
        bindings.referenceBindingCount < values.m_IntCount ? bindings.referenceBindingCount : values.m_IntCount;
    const int32_t* identifiers = values.m_IntValues.Get();
    animatorbindings::ApplyHandleValues(bindings.referenceBindings, count,
                                        [identifiers](const BoundValueHandle& handle, uint32_t i) {
                                            return WriteBoundReference(handle, identifiers[i]);
                                        });
}

// Writes position and rotation but not scale, and marks both as pending without sending messages,
// so FlushAnimatedTransforms has to follow. Nodes the human skeleton does not need are null here
// and keep their transforms.
void WriteSkeletonLocalPose(const SkeletonTransformBindings& bindings, const corvane::skeleton::SkeletonPose& pose)
{
    const uint32_t count = bindings.nodeCount < pose.m_Count ? bindings.nodeCount : pose.m_Count;
    const corvane::xform* transforms = pose.m_X.Get();
    // Node 0 is the animator's root, which root motion moves.
    for (uint32_t i = 1; i < count; ++i)
    {
        Transform* transform = bindings.nodes[i];
        if (transform == nullptr)
            continue;
        const corvane::float4& t = transforms[i].t;
        transform->SetLocalPositionQuiet(Vector3f(t.x, t.y, t.z));
        transform->SetLocalRotationQuiet(animatorbindings::Normalized(transforms[i].q));
        transform->AddPendingChangeMask(kPositionChanged | kRotationChanged);
    }
}

// Expects a pose in world space, since its values go straight into the world setter; a local pose
// would put the transforms in the wrong place. Scale is not applied.
void WriteExposedWorldPose(const SkeletonTransformBindings& bindings, const corvane::skeleton::SkeletonPose& pose)
{
    const corvane::xform* transforms = pose.m_X.Get();
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& exposed = bindings.exposed[i];
        // Covers transforms destroyed since creation and a pose with fewer nodes than the skeleton
        // the index came from.
        if (exposed.transform == nullptr || exposed.poseIndex < 0 || (uint32_t)exposed.poseIndex >= pose.m_Count)
            continue;
        const corvane::xform& x = transforms[exposed.poseIndex];
        exposed.transform->SetWorldPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), animatorbindings::Normalized(x.q));
    }
}

// Sends the pending changes in one pass from the root after both kinds of bindings have been
// written. The masks are set at creation and say whether a record has targets, not whether this
// frame changed anything. Either record may be null.
void FlushAnimatedTransforms(const AnimatorGenericBindings* generic, const SkeletonTransformBindings* skeleton,
                             Transform& root)
{
    if ((generic != nullptr && generic->changeMask != 0) || (skeleton != nullptr && skeleton->changeMask != 0))
        root.FlushChangeMessages();
}
