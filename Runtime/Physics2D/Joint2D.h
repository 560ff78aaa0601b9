#pragma once
// The 2D joints' common part. A joint ties the body of its own game object's Rigidbody2D to
// the body of another Rigidbody2D or, when it names none, to the world's static ground body.
// It owns at most one library joint, whose user data is the component. Like the colliders,
// a joint never edits its live library joint: any change destroys it and makes a new one
// from the stored fields.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

class Joint2D : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Joint2D, Behaviour)
    ORMEL_DECLARE_SERIALIZE(Joint2D)
public:
    explicit Joint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Joint2D() override;

    // Values read from a file are checked (CheckStoredValues) first.
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    // Destroys the library joint; a destruction of the component or its game object makes
    // the hinge and slider forget their reference angle.
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Fills the concrete joint's library definition and calls CreateJoint, when the game
    // object is active in the hierarchy.
    virtual void Create() = 0;
    // Destroys the library joint when there is one. The hinge and slider save their
    // reference angle first (or forget it); the base ignores the argument.
    virtual void DestroyJoint(bool forgetReferenceAngle);
    // Destroys, then creates when enabled on an active game object.
    void Recreate(bool forgetReferenceAngle);

    // The body of the game object's own Rigidbody2D, made when missing; null without one.
    b2Body* GetOwnBody() const;
    // The connected Rigidbody2D's body (made when missing), else the ground body.
    b2Body* GetConnectedBody() const;

    b2Joint* GetJoint() const { return m_Joint; }
    // The module stops: the world with the joint is gone, the pointer is only dropped.
    void ForgetJoint() { m_Joint = nullptr; }
    Rigidbody2D* GetConnectedRigidbody() const;
    // Stores the rigid body (null: the ground body); the joint is not rebuilt.
    void SetConnectedRigidbody(Rigidbody2D* rigidbody);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide) { m_CollideConnected = collide; }

    // Whether the body pair is kept from colliding by a joint between them.
    static bool JointKeepsApart(b2Body* a, b2Body* b);

protected:
    // The concrete class's repair of its stored values: clamps and replacements.
    virtual void CheckStoredValues() {}
    // Completes the definition (bodies, collide connected, user data), makes the library
    // joint and wakes both bodies. A joint to its own body is refused with a warning.
    void CreateJoint(b2JointDef& definition);
    // Whether a connected rigid body is named and its game object missing or inactive:
    // then no joint is made, and nothing said.
    bool ConnectedRigidbodyIsInactive() const;
    bool IsActiveForJoint() const;

    b2Joint* m_Joint;

private:
    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_CollideConnected;
};

// A joint with an anchor on each side: m_Anchor in the own game object's local space,
// m_ConnectedAnchor in the connected rigid body's, or a world point on the ground body.
// Both are scaled by their transform's lossy scale, neither moved nor turned.
class AnchoredJoint2D : public Joint2D
{
    ORMEL_DECLARE_OBJECT(AnchoredJoint2D, Joint2D)
    ORMEL_DECLARE_SERIALIZE(AnchoredJoint2D)
public:
    explicit AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void Reset() override;

    // Stores the anchor; rebuilds the joint when one exists.
    void SetAnchor(const Vector2f& anchor);
    void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

    // The anchors as the library takes them: each scaled by its transform's lossy scale.
    Vector2f GetScaledAnchor() const;
    Vector2f GetScaledConnectedAnchor() const;

protected:
    // Anchors that are not finite become (0, 0).
    void CheckStoredValues() override { RepairAnchors(); }
    void RepairAnchors();

private:
    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};
