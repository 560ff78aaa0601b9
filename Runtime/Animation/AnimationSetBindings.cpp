/*
 * Merges the bindings of a controller's clips into one numbered set of slots, so that curves of
 * different clips driving the same thing meet at one slot. CreateAnimationSetBindings collects the
 * union in a map ordered by GenericBindingLess, puts animated bindings before constant ones and
 * numbers them per kind. Only then can MapClipCurves translate each clip's own curve numbering,
 * and the layout, layer masks and parameter map rest on the same numbers. The flag made gathers
 * allocation failures, which end in cleanup and a null result.
 */
#include "Runtime/Animation/AnimationSetBindings.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/corvane/RuntimeNames.h"
#include "Runtime/Core/Allocator/STLAllocator.h"
#include "Runtime/Core/BaseClasses/ClassID.h"

namespace animationset
{
using namespace corvane::animation;

const uint32_t kAnimatorParameterCustomType = 8;

// A state only moves upwards while the clips are read: new, constant, animated. After that pass no
// slot is left new.
enum SlotState : int32_t
{
    kNew = 0,
    kConstant = 2,
    kAnimated = 3
};

// What the map keeps per binding while the set is built.
struct Slot
{
    int32_t kind = 10;
    int32_t index = -1;
    int32_t size = -1;
    int32_t state = kNew;
    // Wide enough for a rotation; a position or scale uses the first three. Read only while the
    // state is kConstant.
    float constant[4] = {0, 0, 0, 0};
};

typedef std::map<GenericBinding, Slot, GenericBindingLess,
                 stl_allocator<std::pair<const GenericBinding, Slot>, kMemTempAlloc>>
    SlotMap;
// Points into the map's nodes, which std::map never moves, so numbers written through the ordered
// list are what MapClipCurves later finds by key.
typedef SlotMap::value_type* SlotEntry;

struct FilledClip
{
    AnimationClip* clip;
    const ClipMuscleConstant* muscle;
    uint32_t slot;
};

// The clip's constant curves come after its streamed and dense ones: the values of the
// binding at the running curve index when they all lie there, else null.
const float* ConstantValuesAt(const ClipMuscleConstant& muscle, uint32_t curveIndex, int32_t count)
{
    const Clip* clip = muscle.m_Clip.Get();
    if (clip == nullptr)
        return nullptr;
    // With 6 streamed and 2 dense curves the constants start at 8, so curve 8 has offset 0 and
    // curve 5 is not constant.
    const uint64_t constantStart = (uint64_t)clip->m_StreamedClip.curveCount + clip->m_DenseClip.m_CurveCount;
    if (curveIndex < constantStart)
        return nullptr;
    const uint64_t offset = curveIndex - constantStart;
    // The whole run must fit: with 7 constants, three floats at offset 5 would need 8, so the
    // answer is null and the binding counts as animated.
    if (offset + (uint64_t)count > clip->m_ConstantClip.dataSize || clip->m_ConstantClip.data.IsNull())
        return nullptr;
    return clip->m_ConstantClip.data.Get() + offset;
}

// Copies byte by byte, so T must be trivially copyable. Null means an empty list or a failed
// allocation; only the failure clears made, and nothing sets it again.
template <class T>
T* CopyOut(const std::vector<T>& values, size_t alignment, corvane::memory::Allocator& allocator, bool& made)
{
    if (values.empty())
        return nullptr;
    T* copy = static_cast<T*>(allocator.Allocate(sizeof(T) * values.size(), alignment));
    if (copy == nullptr)
    {
        made = false;
        return nullptr;
    }
    std::memcpy(copy, values.data(), sizeof(T) * values.size());
    return copy;
}

// An element left at -1 means that the clip has no curve for that slot. A count of 0 gives null
// without clearing made.
int16_t* IndexArray(uint32_t count, corvane::memory::Allocator& allocator, bool& made)
{
    if (count == 0)
        return nullptr;
    int16_t* indices = static_cast<int16_t*>(allocator.Allocate(sizeof(int16_t) * count, 2));
    if (indices == nullptr)
    {
        made = false;
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
        indices[i] = -1;
    return indices;
}

// Fills the clip's five index arrays and its value count.
void MapClipCurves(const FilledClip& filled, const SlotMap& map, const uint32_t counts[5],
                   ClipSetEntry& clip, corvane::memory::Allocator& allocator, bool& made)
{
    clip.m_Clip = filled.muscle;
    clip.m_ClipIndex = (int32_t)filled.slot;
    // Borrowed, not copied: the pointer holds only while the clip's binding array is neither
    // changed nor freed.
    clip.m_Bindings = filled.clip->GetGenericBindings().data();
    clip.m_BindingCount = (uint32_t)filled.clip->GetGenericBindings().size();
    clip.m_PositionIndex = IndexArray(counts[0], allocator, made);
    clip.m_RotationIndex = IndexArray(counts[1], allocator, made);
    clip.m_ScaleIndex = IndexArray(counts[2], allocator, made);
    clip.m_FloatIndex = IndexArray(counts[3], allocator, made);
    clip.m_IntIndex = IndexArray(counts[4], allocator, made);
    if (!made)
        return;
    // The curve index within this clip, in its own binding order: a position, a float and a
    // rotation start at 0, 3 and 4, and running ends at 8.
    uint64_t running = 0;
    uint64_t afterLastAnimated = 0;
    for (const GenericBinding& binding : filled.clip->GetGenericBindings())
    {
        const auto found = map.find(binding);
        if (found == map.end())
            continue;
        const Slot& slot = found->second;
        int16_t* indices = nullptr;
        uint32_t count = 0;
        switch (slot.kind)
        {
        case kPositionType:
            indices = clip.m_PositionIndex, count = counts[0];
            break;
        case kQuaternionType:
            indices = clip.m_RotationIndex, count = counts[1];
            break;
        case kScaleType:
            indices = clip.m_ScaleIndex, count = counts[2];
            break;
        case kFloatType:
            indices = clip.m_FloatIndex, count = counts[3];
            break;
        case kInt32Type:
            indices = clip.m_IntIndex, count = counts[4];
            break;
        default:
            break;
        }
        // A curve index past 16 bits cannot be stored: that curve stays unmapped.
        if (indices != nullptr && slot.index >= 0 && (uint32_t)slot.index < count && running <= INT16_MAX)
            indices[slot.index] = (int16_t)running;
        // Advances for bindings without a slot index too, animator parameters included; otherwise
        // every later curve would be mapped to the wrong place.
        running += (uint64_t)slot.size;
        // Trailing constant bindings stay out of the count: an animated position followed by a
        // constant rotation gives 3, not 7.
        if (slot.state == kAnimated)
            afterLastAnimated = running;
    }
    int64_t largest = -1;
    for (int i = 0; i < kClipIndexCount; ++i)
        if (filled.muscle->m_IndexArray[i] > largest)
            largest = filled.muscle->m_IndexArray[i];
    // The muscle curves must be covered as well: a highest index of 9 asks for 10 values, and none
    // above -1 asks for 0.
    const uint64_t fromIndices = (uint64_t)(largest + 1);
    const uint64_t valueCount = afterLastAnimated > fromIndices ? afterLastAnimated : fromIndices;
    clip.m_ValueCount = valueCount > UINT32_MAX ? UINT32_MAX : (uint32_t)valueCount;
}

bool FillLayerMasks(const ControllerConstant& controller, ClipSetTable& set, corvane::memory::Allocator& allocator)
{
    const ValueArrayConstant& layout = *set.m_ValueLayout;
    const ValueConstant* values = layout.m_ValueArray.Get();
    for (uint32_t layerIndex = 0; layerIndex < set.m_LayerCount; ++layerIndex)
    {
        ValueArrayMask* mask = CreateValueArrayMask(layout, allocator);
        if (mask == nullptr)
            return false;
        set.m_LayerMasks[layerIndex] = mask;
        const LayerConstant* layer = GetLayer(controller, layerIndex);
        const SkeletonMask* skeletonMask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
        // A missing or empty skeleton mask lets everything through, not nothing.
        const bool everything = skeletonMask == nullptr || skeletonMask->m_Count == 0;
        for (uint32_t i = 0; i < layout.m_Count; ++i)
        {
            bool* flag = ValueArrayMaskFlag(*mask, values[i]);
            if (flag == nullptr)
                continue;
            bool on = everything || values[i].m_Type == kFloatType;
            // Entered only while on is false, which implies a skeleton mask that is not null.
            // Floats never get here, and an element of weight 0 switches nothing on.
            for (uint32_t e = 0; !on && e < skeletonMask->m_Count; ++e)
            {
                const SkeletonMaskElement& element = skeletonMask->m_Data.Get()[e];
                on = element.m_Weight > 0.0f && element.m_PathHash == values[i].m_ID;
            }
            *flag = on;
        }
    }
    return true;
}
} // namespace animationset

// Decides the slot order and also which bindings are the same: two that compare equal both ways
// share one slot.
bool GenericBindingLess::operator()(const GenericBinding& a, const GenericBinding& b) const
{
    const int32_t classA = a.classID == kClassTransform ? -1 : (int32_t)a.classID;
    const int32_t classB = b.classID == kClassTransform ? -1 : (int32_t)b.classID;
    if (classA != classB)
        return classA < classB;
    if (a.classID == kClassTransform)
    {
        // Attribute before path groups positions, then rotations, then scales. No other field is
        // compared, so transform bindings differing only in script or custom type are one binding.
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return a.script.GetInstanceID() < b.script.GetInstanceID();
    return a.attribute < b.attribute;
}

// Attributes 1, 2 and 3 are position, rotation and scale. Step 4 uses attribute - 1 to pick a
// counter, so a wider range here would run into the float counter.
bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.classID == kClassTransform && binding.attribute >= 1 && binding.attribute <= 3;
}

bool IsAnimatorParameterBinding(const GenericBinding& binding)
{
    return binding.classID == kClassAnimator && binding.customType == animationset::kAnimatorParameterCustomType;
}

int32_t TransformFloatCount(const GenericBinding& binding)
{
    if (!IsTransformBinding(binding))
        return 1;
    return binding.attribute == 2 ? 4 : 3;
}

// Answers null for a null controller or when a part cannot be allocated. The caller owns the
// result and releases it through DestroyAnimationSetBindings with the same allocator. Clips that
// do not resolve or have no muscle data are skipped. The others must outlive the set, which points
// into them.
AnimationSetBindings* CreateAnimationSetBindings(const corvane::animation::ControllerConstant* controller,
                                                 const InstanceID* clips, uint32_t clipCount,
                                                 corvane::memory::Allocator& allocator)
{
    using namespace corvane::animation;
    using animationset::FilledClip;
    using animationset::Slot;
    using animationset::SlotMap;
    if (controller == nullptr)
        return nullptr;

    // 1. The runtime set and the clips that can take part.
    ClipSetTable* set = CreateClipSetTable(*controller, clipCount, allocator);
    if (set == nullptr)
        return nullptr;
    std::vector<FilledClip> filled;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        AnimationClip* clip = dynamic_pptr_cast<AnimationClip>(PPtrToObject(clips[i]));
        const ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
        // Keeps the position in the caller's list, so skipped clips do not shift the entries of
        // the later ones.
        if (muscle != nullptr)
            filled.push_back(FilledClip{clip, muscle, i});
    }

    // 2. The union, with what each transform binding holds in every clip that has it.
    SlotMap map;
    for (const FilledClip& entry : filled)
    {
        uint64_t running = 0;
        for (const GenericBinding& binding : entry.clip->GetGenericBindings())
        {
            const int32_t count = TransformFloatCount(binding);
            Slot& slot = map[binding];
            // Only transform bindings can be constant; the rest get null and become animated. The
            // range test keeps the cast from cutting off high bits.
            const float* constant = IsTransformBinding(binding) && running <= UINT32_MAX
                                        ? animationset::ConstantValuesAt(*entry.muscle, (uint32_t)running, count)
                                        : nullptr;
            // Two clips holding a scale of (1, 1, 1) leave it constant; a third with (1, 2, 1)
            // makes it animated, and no later clip can undo that. A clip without the binding has
            // no say. The comparison is bitwise, so 0 and -0 differ.
            if (constant == nullptr)
                slot.state = animationset::kAnimated;
            else if (slot.state == animationset::kNew)
            {
                slot.state = animationset::kConstant;
                std::memcpy(slot.constant, constant, sizeof(float) * (size_t)count);
            }
            else if (slot.state == animationset::kConstant &&
                     std::memcmp(slot.constant, constant, sizeof(float) * (size_t)count) != 0)
                slot.state = animationset::kAnimated;
            running += (uint64_t)count;
        }
    }

    // 3. Animated bindings first, then the constant ones, each in map order.
    std::vector<animationset::SlotEntry> ordered;
    // Constants go last so that one number, animatedTransforms, can mark where they begin. Floats
    // and references are always animated by now, so only transforms can follow.
    for (int32_t state : {animationset::kAnimated, animationset::kConstant})
        for (auto& entry : map)
            if (entry.second.state == state)
                ordered.push_back(&entry);

    // 4. Slots, counted per kind in list order.
    uint32_t counts[5] = {0, 0, 0, 0, 0}; // positions, rotations, scales, floats, references
    for (animationset::SlotEntry entry : ordered)
    {
        const GenericBinding& binding = entry->first;
        Slot& slot = entry->second;
        if (IsTransformBinding(binding))
        {
            const uint32_t kind = binding.attribute - 1;
            // Relies on the position, quaternion and scale types being consecutive in that order,
            // as the attributes are.
            slot.kind = (int32_t)(kPositionType + kind);
            slot.size = TransformFloatCount(binding);
            slot.index = (int32_t)counts[kind]++;
        }
        else if (binding.isPPtrCurve != 0)
            slot.kind = kInt32Type, slot.size = 1, slot.index = (int32_t)counts[4]++;
        else if (IsAnimatorParameterBinding(binding))
            slot.kind = 10, slot.size = 1, slot.index = -1;
        else
            slot.kind = kFloatType, slot.size = 1, slot.index = (int32_t)counts[3]++;
    }

    // 5. The lists.
    std::vector<GenericBinding> floats, references;
    std::vector<AnimationSetTransformBinding> transforms;
    std::vector<float> constants;
    uint32_t animatedTransforms = 0;
    for (animationset::SlotEntry entry : ordered)
    {
        const GenericBinding& binding = entry->first;
        const Slot& slot = entry->second;
        if (slot.kind == kFloatType)
            floats.push_back(binding);
        else if (slot.kind == kInt32Type)
            references.push_back(binding);
        else if (slot.kind >= (int32_t)kPositionType && slot.kind <= (int32_t)kScaleType)
        {
            // The constants below are packed in this same order without padding, so a constant
            // position and rotation take 3 + 4 = 7 floats. A reader needs the kind to step through
            // them.
            transforms.push_back(AnimationSetTransformBinding{binding.path, (int32_t)binding.attribute});
            if (slot.state == animationset::kAnimated)
                animatedTransforms = (uint32_t)transforms.size();
            else
                constants.insert(constants.end(), slot.constant, slot.constant + slot.size);
        }
    }

    bool made = true;
    // 6. Each clip's curves mapped to the slots.
    for (const FilledClip& entry : filled)
        animationset::MapClipCurves(entry, map, counts, set->m_Clips[entry.slot], allocator, made);

    // 7. The value layout: floats, references, transforms.
    const uint32_t valueCount = (uint32_t)(floats.size() + references.size() + transforms.size());
    set->m_ValueLayout = made ? CreateValueArrayConstant(kLastType, valueCount, allocator) : nullptr;
    made = made && set->m_ValueLayout != nullptr;
    if (made)
    {
        ValueConstant* values = set->m_ValueLayout->m_ValueArray.Get();
        // Runs over the whole layout while m_Index restarts for each kind: after 2 floats and 1
        // reference, the first transform is value 3 with index 0.
        uint32_t at = 0;
        for (size_t i = 0; i < floats.size(); ++i, ++at)
            values[at].m_Type = kFloatType, values[at].m_ID = floats[i].attribute, values[at].m_Index = (uint32_t)i;
        for (size_t i = 0; i < references.size(); ++i, ++at)
            values[at].m_Type = kInt32Type, values[at].m_ID = references[i].attribute,
            values[at].m_Index = (uint32_t)i;
        // Recounts the transforms in the order step 4 numbered them, so m_Index equals the slot
        // index used in the clips' index arrays. Both must change together.
        uint32_t kindIndex[3] = {0, 0, 0};
        for (const AnimationSetTransformBinding& transform : transforms)
        {
            values[at].m_Type = kPositionType + (uint32_t)transform.kind - 1;
            values[at].m_ID = transform.path;
            values[at].m_Index = kindIndex[transform.kind - 1]++;
            ++at;
        }
        // 8. The layers' masks.
        made = animationset::FillLayerMasks(*controller, *set, allocator);
    }
    if (made)
    {
        // 9. Controller parameters driven by curves.
        for (size_t i = 0; i < floats.size(); ++i)
        {
            if (floats[i].classID != kClassAnimator)
                continue;
            // Attributes that match no parameter are skipped. When two floats name the same
            // parameter, the later one in the list wins.
            const int32_t parameter = FindControllerValueIndex(controller, floats[i].attribute);
            if (parameter >= 0 && (uint32_t)parameter < set->m_ParameterCount)
                set->m_ParameterMap[parameter] = (int32_t)i;
        }
        // 10. The gravity weight.
        set->m_GravityWeightIndex =
            FindValueIndex(set->m_ValueLayout, corvane::GetRuntimeIdentifier(corvane::kGravityWeightName));
        set->m_ObjectReferenceStride = 4;
    }

    // 11. The record.
    void* memory = made ? allocator.Allocate(sizeof(AnimationSetBindings), 8) : nullptr;
    // Also taken when an earlier step failed; no record exists yet, so the set is all there is to
    // release.
    if (memory == nullptr)
    {
        DestroyClipSetTable(set, allocator);
        return nullptr;
    }
    AnimationSetBindings* result = new (memory) AnimationSetBindings();
    result->clipSetTable = set;
    result->floatBindings = animationset::CopyOut(floats, 4, allocator, made);
    result->floatBindingCount = result->floatBindings != nullptr ? (uint32_t)floats.size() : 0;
    result->referenceBindings = animationset::CopyOut(references, 4, allocator, made);
    result->referenceBindingCount = result->referenceBindings != nullptr ? (uint32_t)references.size() : 0;
    result->transformBindings = animationset::CopyOut(transforms, 4, allocator, made);
    result->transformBindingCount = result->transformBindings != nullptr ? (uint32_t)transforms.size() : 0;
    result->animatedTransformCount = result->transformBindingCount != 0 ? animatedTransforms : 0;
    result->constantValues = animationset::CopyOut(constants, 4, allocator, made);
    result->constantValueCount = result->constantValues != nullptr ? (uint32_t)constants.size() : 0;
    // Tested only after all four copies, when each array pointer is either valid or null, as
    // DestroyAnimationSetBindings needs.
    if (!made)
    {
        DestroyAnimationSetBindings(result, allocator);
        return nullptr;
    }
    return result;
}

// Accepts null and partly filled records, but needs the allocator used at creation. The record
// goes last because the other pointers are read from it.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, corvane::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    for (void* array : {static_cast<void*>(bindings->floatBindings), static_cast<void*>(bindings->referenceBindings),
                        static_cast<void*>(bindings->transformBindings), static_cast<void*>(bindings->constantValues)})
        if (array != nullptr)
            allocator.Deallocate(array);
    corvane::animation::DestroyClipSetTable(bindings->clipSetTable, allocator);
    allocator.Deallocate(bindings);
}
