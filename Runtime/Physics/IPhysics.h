#pragma once
// The 3D physics module's interface to code outside it, registered with SetPhysicsModule
// while the physics classes are initialised.

class CapsuleCollider;

class IPhysics
{
public:
    virtual ~IPhysics() = default;
    // Sets the collider's height; a collider on a rigid body has its shape rebuilt.
    virtual void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) = 0;
};
