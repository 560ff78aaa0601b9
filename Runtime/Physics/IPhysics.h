#pragma once
// The 3D physics module's interface to code outside it, registered with SetPhysicsModule
// when physics starts. Callers must cope with no module (physics not in the program).
//
// Besides the operations other areas call, it carries the player loop's physics entries:
// the loop sits above physics and reaches the time line through here.

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class CapsuleCollider;
class Rigidbody;

// A body's whole motion state, as the multiplayer state sync sends it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

class IPhysics
{
public:
    virtual ~IPhysics() = default;

    // Position, rotation, velocity and angular velocity, in this order.
    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) = 0;
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    // Sets the collider's height; a live shape follows.
    virtual void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) = 0;

    // ---- The player loop's entries -------------------------------------------------------
    // Before the fixed steps of a frame whose time scale is (nearly) zero.
    virtual void SimulateZeroTime() = 0;
    // First fixed step of a frame, before the scripts' FixedUpdate.
    virtual void RestoreBodyTransforms() = 0;
    // Every fixed step, after FixedUpdate and the animation's fixed work.
    virtual void FixedStep() = 0;
    // Once a frame after the last fixed step.
    virtual void InterpolateBodies() = 0;
    // Once a rendered frame after the late update and the audio update.
    virtual void StepClothScenes() = 0;
};
