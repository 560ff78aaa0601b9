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
    // The local frames of both slots: slot 0 the own body's, slot 1 the connected body's or
    // the world's.
    void ComputeFrames(physkit::JointDesc& desc, int mask);
    // The connected anchor in the world; with the flag it is first found from the own anchor.
    Vector3f CalculateConnectedWorldAnchor(bool autoConfigure);
    // The patterns of the concrete joints, for their descriptor type.
    template <class Desc>
    void ApplyFramesWith(int mask);
    template <class Desc>
    void SetEnableCollisionWith(bool enable);
    // Creates the kit joint from the descriptor, or loads it into the one kept.
    void CreateOrLoad(physkit::JointDesc& desc);

    // The stored head (connected body, anchor, axis, automatic flag, connected anchor) and
    // tail (break force and torque, collision), around the concrete joint's fields.
    template <class TransferFunction>
    void TransferHead(TransferFunction& transfer);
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

template <class Desc>
void Joint::ApplyFramesWith(int mask)
{
    if (!IsActiveInHierarchy() || GetKitJoint() == nullptr)
        return;
    Desc desc;
    GetKitJoint()->SaveToDesc(desc);
    ComputeFrames(desc, mask);
    GetKitJoint()->LoadFromDesc(desc);
}

template <class Desc>
void Joint::SetEnableCollisionWith(bool enable)
{
    if (GetKitJoint() != nullptr)
    {
        Desc desc;
        GetKitJoint()->SaveToDesc(desc);
        desc.jointFlags = enable ? (desc.jointFlags | 1u) : (desc.jointFlags & ~1u);
        GetKitJoint()->LoadFromDesc(desc);
    }
    Joint::SetEnableCollision(enable);
}
} // namespace Ormel
