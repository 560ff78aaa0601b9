#pragma once
// The least animator: a behaviour holding the bound runtime records that the animation
// interface reads (the avatar constant, the avatar memory and the avatar result with its global
// skeleton pose) and whether its game object keeps one transform per bone. Whoever binds it
// (the animator's binding, or a test) hands the records over; the animator does not own them.
// It raises event 3 when it lets them go, so that skinned meshes bound to its skeleton nodes
// drop their binding. Nothing here evaluates controllers or clips.

#include "Runtime/Animator/corvane/AnimatorRecords.h"
#include "Runtime/Scene/Behaviour.h"

class Animator : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Animator, Behaviour)
public:
    // The event an animator raises when it releases its bound skeleton data.
    static constexpr int kReleaseSkeletonEvent = 3;

    explicit Animator(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    // The bound avatar constant, null while unbound.
    const corvane::animation::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    // The avatar result's global skeleton pose once the evaluation has written it; else null.
    const corvane::skeleton::SkeletonPose* GetSkeletonPoseOutput() const;
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool value) { m_HasTransformHierarchy = value; }

    // Takes the records of a binding; any of them may be null.
    void SetBoundRecords(const corvane::animation::AvatarConstant* avatar, corvane::animation::AvatarMemory* memory,
                         corvane::animation::AvatarResult* result);
    // Tells whoever bound to the skeleton to let it go and forgets the records (on
    // deactivation, or before a rebind).
    void ReleaseSkeleton();
    void Deactivate(DeactivateOperation operation) override;

private:
    const corvane::animation::AvatarConstant* m_AvatarConstant = nullptr;
    corvane::animation::AvatarMemory* m_AvatarMemory = nullptr;
    corvane::animation::AvatarResult* m_AvatarResult = nullptr;
    bool m_HasTransformHierarchy = true;
};
