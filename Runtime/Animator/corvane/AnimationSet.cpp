/*
 * Builds and frees the animation set that ties a controller to its clip slots, and seeds float
 * values from the controller's parameter defaults. Creation makes the set with its empty slots,
 * its parameter map and its table of layer masks; the layout, the index arrays and the masks are
 * attached later but freed here with the rest. A set must therefore be destroyed with the
 * allocator that supplied all of its parts.
 */
#include "Runtime/Animator/corvane/AnimationSet.h"

#include <initializer_list>
#include <new>

namespace corvane
{
namespace animation
{
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AnimationSet), 8);
    if (memory == nullptr)
        return nullptr;
    AnimationSet* set = new (memory) AnimationSet();
    set->m_LayerCount = controller.m_LayerCount;
    const ValueArrayConstant* values = controller.m_Values.Get();
    const uint32_t parameterCount = values != nullptr ? values->m_Count : 0;
    bool made = true;
    if (clipCount != 0)
    {
        set->m_Clips = static_cast<AnimationSetClip*>(allocator.Allocate(sizeof(AnimationSetClip) * clipCount, 8));
        made = set->m_Clips != nullptr;
        if (made)
        {
            for (uint32_t i = 0; i < clipCount; ++i)
                new (set->m_Clips + i) AnimationSetClip();
            // Stored only after the slots are constructed, since DestroyAnimationSet walks this
            // many slots and reads their index pointers.
            set->m_ClipCount = clipCount;
        }
    }
    if (made && parameterCount != 0)
    {
        set->m_ParameterMap = static_cast<int32_t*>(allocator.Allocate(sizeof(int32_t) * parameterCount, 4));
        made = set->m_ParameterMap != nullptr;
        if (made)
        {
            // Zero would name float value 0, so -1 marks a parameter that drives nothing until the
            // binding fills the map.
            for (uint32_t i = 0; i < parameterCount; ++i)
                set->m_ParameterMap[i] = -1;
            set->m_ParameterCount = parameterCount;
        }
    }
    if (made && set->m_LayerCount != 0)
    {
        set->m_LayerMasks =
            static_cast<ValueArrayMask**>(allocator.Allocate(sizeof(ValueArrayMask*) * set->m_LayerCount, 8));
        made = set->m_LayerMasks != nullptr;
        if (made)
            for (uint32_t i = 0; i < set->m_LayerCount; ++i)
                set->m_LayerMasks[i] = nullptr;
        else
            set->m_LayerCount = 0;
    }
    if (!made)
    {
        // The set is consistent at each point of failure, so the ordinary release also undoes a
        // half-built one.
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
    {
        AnimationSetClip& clip = set->m_Clips[i];
        for (int16_t* indices :
             {clip.m_PositionIndex, clip.m_RotationIndex, clip.m_ScaleIndex, clip.m_FloatIndex, clip.m_IntIndex})
            if (indices != nullptr)
                allocator.Deallocate(indices);
    }
    if (set->m_Clips != nullptr)
        allocator.Deallocate(set->m_Clips);
    if (set->m_LayerMasks != nullptr)
    {
        // The masks are reached through the table, so they go before it.
        for (uint32_t i = 0; i < set->m_LayerCount; ++i)
            DestroyValueArrayMask(set->m_LayerMasks[i], allocator);
        allocator.Deallocate(set->m_LayerMasks);
    }
    DestroyValueArrayConstant(set->m_ValueLayout, allocator);
    if (set->m_ParameterMap != nullptr)
        allocator.Deallocate(set->m_ParameterMap);
    allocator.Deallocate(set);
}

void CopyParameterDefaults(const ControllerConstant& controller, const AnimationSet& set, ValueArray& defaults)
{
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* controllerDefaults = controller.m_DefaultValues.Get();
    if (parameters == nullptr || controllerDefaults == nullptr)
        return;
    const ValueConstant* values = parameters->m_ValueArray.Get();
    // The shorter of the two counts bounds the loop, as the map may have been sized for a
    // different number of parameters.
    const uint32_t count = parameters->m_Count < set.m_ParameterCount ? parameters->m_Count : set.m_ParameterCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t slot = set.m_ParameterMap[i];
        if (slot < 0 || values[i].m_Type != kFloatType)
            continue;
        // Two indices are at work: m_Index counts within the controller's floats, the slot within
        // the set's floats. If parameter 2 is a float with m_Index 1 and the map holds 5 for it,
        // default float 1 is written to float 5. An index out of range on either side leaves the
        // value as it was.
        if ((uint32_t)slot < defaults.m_FloatCount && values[i].m_Index < controllerDefaults->m_FloatCount)
            defaults.m_FloatValues.Get()[slot] = controllerDefaults->m_FloatValues.Get()[values[i].m_Index];
    }
}
} // namespace animation
} // namespace corvane
