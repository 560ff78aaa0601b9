#pragma once
// An animator's handles on its scene: the transforms of its avatar's skeleton, and the
// transforms, float properties and object references its animation set names, with the
// scene's current values as defaults for what a state does not animate. The animator makes
// them when it binds to its scene, writes evaluated values through them every frame and
// frees them when it unbinds.
//
// Two variants, chosen by the animator's "m_HasTransformHierarchy": with a hierarchy every
// animated transform is in the scene and bound by its path hash; without one (an optimised
// hierarchy) only the root's children exist, and bindings go through skeleton nodes. With
// the constant optimisation, constant transform curves that the scene already holds (within
// 1e-5) at the end of the set's list are not bound at all.
//
// Handles do not own what they point at: each bound object carries an event callback that
// empties the handles on it when it is destroyed. Main thread only; nothing is logged, and
// unbound handles are passed over by every write.

#include <cstdint>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"
#include "Runtime/Animator/corvane/Skeleton.h"
#include "Runtime/Animator/corvane/ValueArray.h"
#include "Runtime/Core/Containers/DynamicArray.h"

// The AfterLoad mode animation calls on a target whose fields it wrote.
const AfterLoadMode kAfterLoadAnimationChanged = (AfterLoadMode)16;

// One transform below (and including) an animator's root, during binding.
struct BoundTransformEntry
{
    uint32_t pathHash;
    Transform* transform;
    // -1 when the path is no skeleton node.
    int32_t skeletonIndex;
};

// The transform of every skeleton node that the animator writes (none where not bound), and
// without a hierarchy the root's children with the node they take their pose from.
struct ExposedTransform
{
    Transform* transform;
    int32_t skeletonIndex;
    int32_t poseIndex;
};

struct SkeletonTransformBindings
{
    uint32_t nodeCount = 0;
    Transform** nodes = nullptr;
    // 3 (position and rotation) when a node is bound, else 0.
    uint32_t changeMask = 0;
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;
    corvane::memory::Allocator* allocator = nullptr;
};

struct AnimatorBindingMemory
{
    corvane::animation::ValueArrayConstant* valueLayout = nullptr;
    corvane::animation::ValueArray* defaultValues = nullptr;
    // Three value indices per skeleton node: position, rotation, scale (-1 none).
    uint32_t nodeCount = 0;
    int32_t* nodeValueIndices = nullptr;
    // Per controller layer: its skeleton mask weighs the root-motion bone above 0.
    uint32_t layerCount = 0;
    bool* layerDrivesRootMotion = nullptr;
    const corvane::animation::AvatarConstant* avatar = nullptr;
    const corvane::animation::ControllerConstant* controller = nullptr;
    const AnimationSetBindings* clipSetTable = nullptr;
};

struct AnimatorGenericBindings
{
    // Bind types 1 position, 2 rotation, 3 scale; the transform as target object (none when
    // the path found none).
    uint32_t transformBindingCount = 0;
    BoundValueHandle* transformBindings = nullptr;
    uint32_t floatBindingCount = 0;
    BoundValueHandle* floatBindings = nullptr;
    uint32_t referenceBindingCount = 0;
    BoundValueHandle* referenceBindings = nullptr;
    // Bits 1 position, 2 rotation, 8 scale of the bound transforms.
    uint32_t changeMask = 0;
    bool hasRectTransform = false;
    AnimatorBindingMemory* memory = nullptr;
    // The constant optimisation is on and the scene holds every constant transform curve.
    bool constantsHold = false;
    // Among the bindings of each kind, the one on the animator's root; -1 none.
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
    corvane::memory::Allocator* allocator = nullptr;
};

// What binding asks of the renderers: the root bone hash of the mesh of the game object's
// skinned mesh renderer, 0 when it has none. The renderers install it; until then no child
// takes a pose through its skinned mesh.
struct AnimatorBindingRendererHooks
{
    uint32_t (*skinnedMeshRootBoneHash)(Ormel::GameObject& gameObject) = nullptr;
};
// The table must outlive its installation; null removes it.
void SetAnimatorBindingRendererHooks(const AnimatorBindingRendererHooks* hooks);

// Depth first from the root, children in order: each transform with its path hash and its
// skeleton node (found among the skeleton's node identifiers, or without a hierarchy among
// the avatar's name identifiers).
void CollectBoundTransformEntries(Transform& root, const corvane::animation::AvatarConstant* avatar,
                                  bool hasTransformHierarchy, dynamic_array<BoundTransformEntry>& entries);

SkeletonTransformBindings* CreateSkeletonBindingsWithHierarchy(Transform& root,
                                                               const corvane::animation::AvatarConstant* avatar,
                                                               corvane::memory::Allocator& allocator);
SkeletonTransformBindings* CreateSkeletonBindingsOptimized(Transform& root,
                                                           const corvane::animation::AvatarConstant* avatar,
                                                           corvane::memory::Allocator& allocator);
void DestroySkeletonBindings(SkeletonTransformBindings* bindings);

AnimatorGenericBindings* CreateGenericBindingsWithHierarchy(const AnimationSetBindings& set, Transform& root,
                                                            const corvane::animation::AvatarConstant* avatar,
                                                            const corvane::animation::ControllerConstant* controller,
                                                            bool allowConstantOptimization,
                                                            corvane::memory::Allocator& allocator);
AnimatorGenericBindings* CreateGenericBindingsOptimized(const AnimationSetBindings& set, Transform& root,
                                                        const corvane::animation::AvatarConstant* avatar,
                                                        const corvane::animation::ControllerConstant* controller,
                                                        bool allowConstantOptimization,
                                                        corvane::memory::Allocator& allocator);
void DestroyGenericBindings(AnimatorGenericBindings* bindings);

// How many of the set's transform bindings must be written: every animated one, and the
// constant ones up to the last whose value the scene (with a hierarchy the matched
// transform, without the avatar's default skeleton pose) does not hold within 1e-5.
// matched gives the transform of each transform binding (with a hierarchy; may be null).
uint32_t CountTransformBindingsToWrite(const AnimationSetBindings& set, Transform* const* matched,
                                       const corvane::animation::AvatarConstant* avatar, bool hasTransformHierarchy);

// The scene's current values as the defaults: bound transforms (or without a hierarchy the
// avatar's skeleton pose), floats, references, then the controller's parameter defaults.
void ReadDefaultValues(const AnimatorGenericBindings& bindings, const corvane::animation::AvatarConstant* avatar,
                       bool hasTransformHierarchy, AnimatorBindingMemory& memory);

// ---- Per-frame writes ----------------------------------------------------------------------
void ApplyTransformValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values,
                          Transform* excluded);
// The same, settling each written transform's change where it needs no message (nothing
// listens, no children, parent unchanged), as a job thread may; false when some are left for
// the main thread's flush.
bool ApplyAndSettleTransformValues(const AnimatorGenericBindings& bindings,
                                   const corvane::animation::ValueArray& values, Transform* excluded);
void ApplyRootTransformValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values,
                              Transform& transform);
bool HasRootBinding(const AnimatorGenericBindings& bindings);
// Each target whose plain fields changed gets AfterLoad(16) once per run of changed handles.
void ApplyFloatValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values);
void ApplyReferenceValues(const AnimatorGenericBindings& bindings, const corvane::animation::ValueArray& values);
// Local translation and rotation of every bound node but node 0; scale is not written.
void WriteSkeletonLocalPose(const SkeletonTransformBindings& bindings, const corvane::skeleton::SkeletonPose& pose);
void WriteExposedWorldPose(const SkeletonTransformBindings& bindings, const corvane::skeleton::SkeletonPose& pose);
// Sends the change messages below the root when anything is bound.
void FlushAnimatedTransforms(const AnimatorGenericBindings* generic, const SkeletonTransformBindings* skeleton,
                             Transform& root);
