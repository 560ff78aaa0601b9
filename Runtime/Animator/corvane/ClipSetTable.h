#pragma once
// The clip table of a controller's animation set bindings: per clip slot the clip's muscle
// constant and the map from the bound values to the clip's curves (five arrays of 16-bit
// curve indices: positions, rotations, scales, floats, integers; -1 where the clip has no
// curve for the value), the bound values' layout, one value mask per layer, the map from
// controller parameters to the float values that drive them, and the gravity weight's value
// index. It also bounds how many clips one layer blends at once, which sizes the blending
// scratch. The animation binding fills it; the records come from the controller's allocator.
//
// Beside it, the clip memory set gives each bound animator one clip memory per clip of the
// table and one clip output for the largest of them.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/ClipSampling.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"
#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace animation
{
struct ClipMuscleConstant;

struct ClipSetEntry
{
    // None for an empty slot.
    const ClipMuscleConstant* m_Clip = nullptr;
    // The clip's index in the controller's clip list.
    int32_t m_ClipIndex = -1;
    // The clip's generic bindings (its binding constant), whose curves the arrays below map;
    // their type belongs to the clips above the runtime.
    const void* m_Bindings = nullptr;
    uint32_t m_BindingCount = 0;
    // Each as long as the set's count of that kind; none for an empty slot.
    int16_t* m_PositionIndex = nullptr;
    int16_t* m_RotationIndex = nullptr;
    int16_t* m_ScaleIndex = nullptr;
    int16_t* m_FloatIndex = nullptr;
    int16_t* m_IntIndex = nullptr;
    // How many of the clip's curve values evaluation needs.
    uint32_t m_ValueCount = 0;
    // The clip's object-reference table, which int values read, and its entry count: a sampled
    // number past it names no entry.
    const int32_t* m_ObjectReferences = nullptr;
    uint32_t m_ObjectReferenceCount = 0;
};

struct ClipSetTable
{
    // Twice the most clips any state's blend trees weight at once, and 2 when that is 0:
    // a layer blends the current and the next state.
    uint32_t m_MaxBlendedClipCount = 0;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    ClipSetEntry* m_Clips = nullptr;
    // One entry per controller value: the float value that drives the parameter, -1 none.
    uint32_t m_ParameterCount = 0;
    int32_t* m_ParameterMap = nullptr;
    // One per layer, over the layout.
    ValueArrayMask** m_LayerMasks = nullptr;
    ValueArrayConstant* m_ValueLayout = nullptr;
    int32_t m_GravityWeightIndex = -1;
    // The byte distance between entries of the object-reference tables.
    int32_t m_ObjectReferenceStride = -1;
};

struct ClipMemorySet
{
    uint32_t m_ClipCount = 0;
    // One per clip slot of the table; null for a slot without a clip.
    ClipMemory** m_ClipMemory = nullptr;
    ClipOutput* m_ClipOutput = nullptr;
};

// For the controller (its layers and values) and the clip slots: empty slots, a parameter
// map of -1, no layout and no masks yet, and the largest blended clip count of its state
// machines. Null when the allocator has no room.
ClipSetTable* CreateClipSetTable(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator);
// Frees the clips' index arrays, the masks, the layout, the map and the set; null does
// nothing.
void DestroyClipSetTable(ClipSetTable* set, memory::Allocator& allocator);

// One clip memory per clip of the table, each for the slot's bound value count when
// useBoundCounts is set, else for the clip's whole curve count; the output for the largest.
// Null when the allocator has no room.
ClipMemorySet* CreateClipMemorySet(const ClipSetTable& table, bool useBoundCounts, memory::Allocator& allocator);
void DestroyClipMemorySet(ClipMemorySet* set, memory::Allocator& allocator);

// Twice the most clips any blend tree of any state of the controller's state machines
// weights at once; 2 when that is 0.
uint32_t GetMaxBlendedClipCountPerState(const ControllerConstant& controller);

// Copies each controller parameter's default into the float value of defaults that the
// set's parameter map names, when the parameter is a float.
void CopyParameterDefaults(const ControllerConstant& controller, const ClipSetTable& set, ValueArray& defaults);
} // namespace animation
} // namespace corvane
