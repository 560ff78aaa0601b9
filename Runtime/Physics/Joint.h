#pragma once
// The base of the 3D joints: a component that ties the Rigidbody of its game object to a
// second body, the connected body, or to the world, through one kit joint whose user data it
// is. It holds what the joints share: the connected body, the anchor and axis in the game
// object's space, the anchor on the connected side (found from the poses or given by hand),
// the break force and torque and the collision switch; it computes both bodies' frames, ends
// every kit-joint creation and releases the kit joint. The concrete joints choose the kit's
// joint type and fill their own descriptor fields.
//
// A kit joint exists only while the game object is active in the hierarchy. When the kit
// breaks it, the report clears the component's kit pointer at once (the kit releases a broken
// joint itself); when the kit actor of either body is released, the kit joint is released
// with it and the component has none until it is made again.

#include <utility>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"
#include "platform/physics_kit/PhysicsKit.h"

class Rigidbody;
class Transform;
// A spring towards a target: the stored record of the joints' springs and the wheels'
// suspension.
struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;

    static const char* GetTypeString() { return "JointSpring"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
        transfer.Transfer(targetPosition, "targetPosition", 0x800);
    }
    bool operator!=(const JointSpring& other) const
    {
        return spring != other.spring || damper != other.damper || targetPosition != other.targetPosition;
    }
};

// Degrees, as joints store their angles, to the kit's radians.
const float kJointDegreesToRadians = 2.0f * 3.14159265358979f / 360.0f;

// A limit that may give, stored by the six-degree joints: the limit (degrees for angles, world
// units for distances), the bounce of a hit, and the spring and damper that make it soft.
struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", 0x800);
        transfer.Transfer(bounciness, "bounciness", 0x800);
        transfer.Transfer(spring, "spring", 0x800);
        transfer.Transfer(damper, "damper", 0x800);
    }
    // The kit's soft limit, the limit times the scale (kJointDegreesToRadians for angles).
    physkit::JointLimitSoftDesc ToKit(float scale) const
    {
        return physkit::JointLimitSoftDesc{limit * scale, bounciness, spring, damper};
    }
};

// A drive of the six-degree joints: the mode's bits (1 towards the target position, 2 towards
// the target velocity), the spring and damper, and the force it may use.
struct JointDrive
{
    int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.4028235e38f;

    static const char* GetTypeString() { return "JointDrive"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", 0x800);
        transfer.Transfer(positionSpring, "positionSpring", 0x800);
        transfer.Transfer(positionDamper, "positionDamper", 0x800);
        transfer.Transfer(maximumForce, "maximumForce", 0x800);
    }
    physkit::JointDriveDesc ToKit() const
    {
        return physkit::JointDriveDesc{(uint32_t)mode, positionSpring, positionDamper, maximumForce};
    }
};

// The two ends of a range, the lower first: when they are the wrong way round they change
// places whole, each keeping what goes with it.
template <class End>
void OrderJointEnds(End& low, End& high)
{
    if (low.value > high.value)
        std::swap(low, high);
}

namespace Ormel
{
class Joint : public Component
{
    ORMEL_DECLARE_OBJECT(Joint, Component)
public:
    // Bits of ComputeFrames and ApplyFrames.
    enum FrameMask
    {
        kFrameAxes = 1,
        kFrameAnchors = 2,
        kFrameAll = 3
    };

    explicit Joint(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Joint() override;

    // Makes the kit joint when the game object is active in the hierarchy, else releases it.
    void AfterLoad(AfterLoadMode mode) override;
    // A connection to the Rigidbody of the joint's own game object is dropped.
    void CheckConsistency() override;
    // The anchor on top of the game object's fitting bounds, the axis (1, 0, 0), the
    // connected anchor found automatically; break limits and collision kept.
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    // ---- Settings (stored, then the kit joint's frames follow) --------------------------------
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool automatic);
    // The concrete joints update the live kit joint first; the base stores the flag.
    virtual void SetEnableCollision(bool enable);
    // The world anchor, axis and normal of the own side.
    virtual void GetWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Builds or updates the kit joint.
    virtual void Create() = 0;
    // The frames of the mask (kFrameAxes, kFrameAnchors) into the live kit joint.
    virtual void ApplyFrames(int mask) = 0;

    // Stores the reference when it differs; on an active game object the kit joint is built
    // again either way. 0 attaches the joint to the world.
    void SetConnectedBody(PPtr<Rigidbody> body);
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }

    physkit::Joint* GetKitJoint() const { return m_Joint; }
    // The kit released the joint (it broke): the component no longer holds one.
    void KitJointBroken() { m_Joint = nullptr; }
    // Releases the kit joint through the main scene and forgets it.
    void Cleanup();
    // The body's actor is about to be released: every kit joint that uses it goes first.
    static void ReleaseKitJointsOf(physkit::Actor& actor);

    // The largest finite float for +infinity, what the kit takes as "never breaks".
    static float ToKitBreakLimit(float limit);

protected:
    // The common end of every Create: break limits, user data, the collision flag, the two
    // actors (the own body's in the own slot), and the frames when they are new. False, with
    // nothing done, without the kit or without a Rigidbody on the game object.
    bool FinalizeCreate(physkit::JointDesc& desc, int ownSlot);
    // The local frames of both slots: the own body's into its slot (0, or 1 with swapped
    // bodies), the connected body's or the world's into the other.
    void ComputeFrames(physkit::JointDesc& desc, int mask, int ownSlot = 0);
    // The connected anchor in the world; with the flag it is first found from the own anchor.
    Vector3f CalculateConnectedWorldAnchor(bool autoConfigure);
    // The world frame of the own side with the normal given in the game object's space: the
    // axis ((1, 0, 0) when too short) and the normal made perpendicular to it, the anchor
    // through the game object's transform, and the directions too unless they are world
    // directions already. The transform, or null when there is none (the frame is then local).
    Transform* MakeWorldFrame(const Vector3f& givenNormal, bool worldDirections, Vector3f& anchor, Vector3f& axis,
                              Vector3f& normal) const;
    // The patterns of the concrete joints, for their descriptor type; adjust(desc) runs on the
    // settings saved from the kit joint before they go back.
    struct KeepSaved
    {
        void operator()(physkit::JointDesc&) const {}
    };
    template <class Desc, class Adjust = KeepSaved>
    void ApplyFramesWith(int mask, int ownSlot = 0, Adjust adjust = Adjust());
    template <class Desc, class Adjust = KeepSaved>
    void SetEnableCollisionWith(bool enable, Adjust adjust = Adjust());
    // Creates the kit joint from the descriptor, or loads it into the one kept.
    void CreateOrLoad(physkit::JointDesc& desc);

    // The stored head (connected body, anchor, axis, automatic flag, connected anchor) and
    // tail (break force and torque, collision), around the concrete joint's fields. Some joints
    // store a shorter head: without the axis, or the connected body alone.
    enum StoredHead
    {
        kStoredHeadFull,
        kStoredHeadWithoutAxis,
        kStoredHeadConnectedBodyOnly
    };
    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer, StoredHead head = kStoredHeadFull);
    template <class TransferFunction>
    void TransferTail(TransferFunction& transfer);

    // The Rigidbody of the game object; the connected body, class-tested, or null.
    Rigidbody* GetOwnBody() const;
    Rigidbody* ResolveConnectedBody() const;
    bool IsActiveInHierarchy() const;
    void SetKitJoint(physkit::Joint* joint) { m_Joint = joint; }

private:
    Transform* TransformOf(const Rigidbody* body) const;

    physkit::Joint* m_Joint;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_Anchor;
    Vector3f m_ConnectedAnchor;
    Vector3f m_Axis;
    bool m_FramesComputed;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    PPtr<Rigidbody> m_ConnectedBody;
};

template <class Desc, class Adjust>
void Joint::ApplyFramesWith(int mask, int ownSlot, Adjust adjust)
{
    if (!IsActiveInHierarchy() || GetKitJoint() == nullptr)
        return;
    Desc desc;
    GetKitJoint()->SaveToDesc(desc);
    adjust(desc);
    ComputeFrames(desc, mask, ownSlot);
    GetKitJoint()->LoadFromDesc(desc);
}

template <class Desc, class Adjust>
void Joint::SetEnableCollisionWith(bool enable, Adjust adjust)
{
    if (GetKitJoint() != nullptr)
    {
        Desc desc;
        GetKitJoint()->SaveToDesc(desc);
        adjust(desc);
        desc.jointFlags = enable ? (desc.jointFlags | 1u) : (desc.jointFlags & ~1u);
        GetKitJoint()->LoadFromDesc(desc);
    }
    Joint::SetEnableCollision(enable);
}
} // namespace Ormel
