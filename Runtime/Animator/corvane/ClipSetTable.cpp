/*
 * Builds and frees two record sets, the clip table made from a controller and the clip memories
 * and shared output made from a filled table, and copies parameter defaults through the table's
 * map. Both creators follow one pattern: a count is published once its array holds valid entries,
 * a flag stops further work after a failed allocation, and the matching destroy function then
 * releases the partly built set. The table starts with empty slots and a map of -1, so it has to
 * be filled before memories are created from it or defaults are copied. Each set goes back to the
 * allocator that made it.
 */
#include "Runtime/Animator/corvane/ClipSetTable.h"

#include <initializer_list>
#include <new>

#include "Runtime/Animator/corvane/BlendTree.h"
#include "Runtime/Animator/corvane/ClipMuscle.h"

namespace corvane
{
namespace animation
{
ClipSetTable* CreateClipSetTable(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipSetTable), 8);
    if (memory == nullptr)
        return nullptr;
    ClipSetTable* set = new (memory) ClipSetTable();
    set->m_MaxBlendedClipCount = GetMaxBlendedClipCountPerState(controller);
    set->m_LayerCount = controller.m_LayerCount;
    const ValueArrayConstant* values = controller.m_Values.Get();
    const uint32_t parameterCount = values != nullptr ? values->m_Count : 0;
    bool made = true;
    if (clipCount != 0)
    {
        // The storage comes back raw, so every entry is constructed before m_ClipCount is set. If
        // this allocation fails the count stays 0 and the destroy loop visits no entry.
        set->m_Clips = static_cast<ClipSetEntry*>(allocator.Allocate(sizeof(ClipSetEntry) * clipCount, 8));
        made = set->m_Clips != nullptr;
        if (made)
        {
            for (uint32_t i = 0; i < clipCount; ++i)
                new (set->m_Clips + i) ClipSetEntry();
            set->m_ClipCount = clipCount;
        }
    }
    if (made && parameterCount != 0)
    {
        // Filled with -1 because 0 is a valid float slot: a zeroed map would tie every parameter
        // to the first value.
        set->m_ParameterMap = static_cast<int32_t*>(allocator.Allocate(sizeof(int32_t) * parameterCount, 4));
        made = set->m_ParameterMap != nullptr;
        if (made)
        {
            for (uint32_t i = 0; i < parameterCount; ++i)
                set->m_ParameterMap[i] = -1;
            set->m_ParameterCount = parameterCount;
        }
    }
    if (made && set->m_LayerCount != 0)
    {
        // m_LayerCount was already set from the controller, so a failure here puts it back to 0 to
        // match the absent array. The masks start null until they are filled in.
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
        DestroyClipSetTable(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyClipSetTable(ClipSetTable* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
    {
        // The five index arrays belong to the entry and are freed here. The clip, its bindings and
        // its object references are only pointed to, so they are left alone.
        ClipSetEntry& clip = set->m_Clips[i];
        for (int16_t* indices :
             {clip.m_PositionIndex, clip.m_RotationIndex, clip.m_ScaleIndex, clip.m_FloatIndex, clip.m_IntIndex})
            if (indices != nullptr)
                allocator.Deallocate(indices);
    }
    if (set->m_Clips != nullptr)
        allocator.Deallocate(set->m_Clips);
    if (set->m_LayerMasks != nullptr)
    {
        for (uint32_t i = 0; i < set->m_LayerCount; ++i)
            DestroyValueArrayMask(set->m_LayerMasks[i], allocator);
        allocator.Deallocate(set->m_LayerMasks);
    }
    DestroyValueArrayConstant(set->m_ValueLayout, allocator);
    if (set->m_ParameterMap != nullptr)
        allocator.Deallocate(set->m_ParameterMap);
    allocator.Deallocate(set);
}

uint32_t GetMaxBlendedClipCountPerState(const ControllerConstant& controller)
{
    // A running maximum over trees, not a sum: trees that weight 3, 5 and 1 clips give 5, so the
    // result is 10. Layers with an index past the state machines, and null machines, states or
    // trees, add nothing.
    uint32_t most = 0;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = GetLayer(controller, l);
        if (layer == nullptr || layer->m_StateMachineIndex >= controller.m_StateMachineCount ||
            controller.m_StateMachineArray.IsNull())
            continue;
        const StateMachineConstant* machine = controller.m_StateMachineArray.Get()[layer->m_StateMachineIndex].Get();
        for (uint32_t s = 0; machine != nullptr && s < machine->m_StateConstantCount; ++s)
        {
            const StateConstant* state = machine->m_StateConstantArray.Get()[s].Get();
            for (uint32_t b = 0; state != nullptr && b < state->m_BlendTreeConstantCount; ++b)
            {
                const BlendTreeConstant* tree = state->m_BlendTreeConstantArray.Get()[b].Get();
                const uint32_t count = tree != nullptr ? GetMaxBlendedClipCount(*tree) : 0;
                most = count > most ? count : most;
            }
        }
    }
    return most == 0 ? 2 : 2 * most;
}

ClipMemorySet* CreateClipMemorySet(const ClipSetTable& table, bool useBoundCounts, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipMemorySet), 8);
    if (memory == nullptr)
        return nullptr;
    ClipMemorySet* set = new (memory) ClipMemorySet();
    bool made = true;
    uint32_t largest = 0;
    if (table.m_ClipCount != 0)
    {
        set->m_ClipMemory = static_cast<ClipMemory**>(allocator.Allocate(sizeof(ClipMemory*) * table.m_ClipCount, 8));
        made = set->m_ClipMemory != nullptr;
        if (made)
        {
            // Slots are nulled before the count is set, since creation can stop halfway and
            // DestroyClipMemory returns at once on null.
            for (uint32_t i = 0; i < table.m_ClipCount; ++i)
                set->m_ClipMemory[i] = nullptr;
            set->m_ClipCount = table.m_ClipCount;
        }
    }
    for (uint32_t i = 0; made && i < set->m_ClipCount; ++i)
    {
        const ClipMuscleConstant* constant = table.m_Clips[i].m_Clip;
        const Clip* clip = constant != nullptr ? constant->m_Clip.Get() : nullptr;
        if (clip == nullptr)
            continue;
        // The count decides how many constant curves the memory covers: with 10 streamed and 4
        // dense curves, a count of 16 leaves 2 constants.
        const uint32_t count = useBoundCounts ? table.m_Clips[i].m_ValueCount : GetClipCurveCount(*constant);
        set->m_ClipMemory[i] = CreateClipMemory(*clip, count, allocator);
        made = set->m_ClipMemory[i] != nullptr;
        largest = count > largest ? count : largest;
    }
    if (made)
    {
        // All clips of the set share this one output, so sampling another clip into it overwrites
        // the values of the one before. With no clips the size is 0, and the output record exists
        // without a value array.
        set->m_ClipOutput = CreateClipOutput(largest, allocator);
        made = set->m_ClipOutput != nullptr;
    }
    if (!made)
    {
        DestroyClipMemorySet(set, allocator);
        return nullptr;
    }
    return set;
}

void DestroyClipMemorySet(ClipMemorySet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // Uses the set's own count, so the table need not exist any more. Each call also frees the
    // clip's reader memories.
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
        DestroyClipMemory(set->m_ClipMemory[i], allocator);
    if (set->m_ClipMemory != nullptr)
        allocator.Deallocate(set->m_ClipMemory);
    DestroyClipOutput(set->m_ClipOutput, allocator);
    allocator.Deallocate(set);
}

void CopyParameterDefaults(const ControllerConstant& controller, const ClipSetTable& set, ValueArray& defaults)
{
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* controllerDefaults = controller.m_DefaultValues.Get();
    if (parameters == nullptr || controllerDefaults == nullptr)
        return;
    const ValueConstant* values = parameters->m_ValueArray.Get();
    const uint32_t count = parameters->m_Count < set.m_ParameterCount ? parameters->m_Count : set.m_ParameterCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        // The slot indexes the bound float values, while m_Index points into the controller's
        // default floats. If parameter 2 has m_Index 0 and maps to slot 7, default float 0 lands
        // in float 7. When two parameters name the same slot, the later one wins.
        const int32_t slot = set.m_ParameterMap[i];
        if (slot < 0 || values[i].m_Type != kFloatType)
            continue;
        // Both indices are checked against their own array; if either is out of range, the value
        // in defaults stays as it was.
        if ((uint32_t)slot < defaults.m_FloatCount && values[i].m_Index < controllerDefaults->m_FloatCount)
            defaults.m_FloatValues.Get()[slot] = controllerDefaults->m_FloatValues.Get()[values[i].m_Index];
    }
}
} // namespace animation
} // namespace corvane
