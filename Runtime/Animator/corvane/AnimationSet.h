#pragma once
// The runtime's animation set of a controller: per clip slot the clip's muscle constant and
// the map from the set's values to the clip's curves (five arrays of 16-bit curve indices:
// positions, rotations, scales, floats, integers; -1 where the clip has no curve for the
// value), the set's value layout, one value mask per layer, the map from controller
// parameters to the float values that drive them, and the gravity weight's value index. The
// animation binding fills it; the records come from the controller's allocator.

#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"
#include "Runtime/Animator/corvane/ValueArray.h"

namespace corvane
{
namespace animation
{
struct ClipMuscleConstant;

struct AnimationSetClip
{
    // None for an empty slot.
    const ClipMuscleConstant* m_Clip = nullptr;
    uint32_t m_ClipIndex = 0;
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
};

struct AnimationSet
{
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    // One entry per controller value: the float value that drives the parameter, -1 none.
    uint32_t m_ParameterCount = 0;
    int32_t* m_ParameterMap = nullptr;
    // One per layer, over the layout.
    ValueArrayMask** m_LayerMasks = nullptr;
    ValueArrayConstant* m_ValueLayout = nullptr;
    int32_t m_GravityWeightIndex = -1;
};

// For the controller (its layers and values) and the clip slots: empty slots, a parameter
// map of -1, no layout and no masks yet. Null when the allocator has no room.
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 memory::Allocator& allocator);
// Frees the clips' index arrays, the masks, the layout, the map and the set; null does
// nothing.
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);

// Copies each controller parameter's default into the float value of defaults that the
// set's parameter map names, when the parameter is a float.
void CopyParameterDefaults(const ControllerConstant& controller, const AnimationSet& set, ValueArray& defaults);
} // namespace animation
} // namespace corvane
