#pragma once
// The union of what a controller's clips animate: one list of every float, object-reference
// and transform property that any clip touches, one value slot per property, and for each
// clip the map from its curves to those slots (in the runtime animation set). Transform
// curves that hold the same constant in every clip that has them are listed after the
// animated ones with their values, so that an animator can skip writing them where the scene
// already holds them.
//
// Built once per controller (and per override controller, with its own clips) into the
// controller's allocator on the main thread; read-only afterwards. Missing clips and clips
// without a muscle constant leave their slots empty; nothing is logged.

#include <cstdint>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animator/corvane/ClipSetTable.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"

// A transform binding of the set: the path hash and the kind (1 position, 2 rotation,
// 3 scale).
struct AnimationSetTransformBinding
{
    uint32_t path;
    int32_t kind;
};

struct AnimationSetBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t referenceBindingCount = 0;
    GenericBinding* referenceBindings = nullptr;
    // The transform bindings that some clip animates come first.
    uint32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    AnimationSetTransformBinding* transformBindings = nullptr;
    // The values of the constant transform bindings in their order: 3 for a position or a
    // scale, 4 for a rotation.
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    corvane::animation::ClipSetTable* clipSetTable = nullptr;
};

// Total order of bindings: transforms first (by kind, then path), then by class, curve kind,
// custom type, path, script and attribute.
struct GenericBindingLess
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const;
};

// A transform curve's binding (class 4, kind 1 to 3).
bool IsTransformBinding(const GenericBinding& binding);
// A curve of an animator parameter (class 95 with custom type 8): it takes no value slot.
bool IsAnimatorParameterBinding(const GenericBinding& binding);
// How many curve values a binding takes: 4 for a rotation, 3 for a position or a scale,
// else 1.
int32_t TransformFloatCount(const GenericBinding& binding);

// For the controller constant and its clip slots (clips by instance identifier); null
// without a controller constant or when the allocator has no room.
AnimationSetBindings* CreateAnimationSetBindings(const corvane::animation::ControllerConstant* controller,
                                                 const InstanceID* clips, uint32_t clipCount,
                                                 corvane::memory::Allocator& allocator);
// Frees the lists, the constants, the runtime set and the record; null does nothing.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, corvane::memory::Allocator& allocator);
