#pragma once
// The demo scene's kart: a rigid body on four wheel colliders that its script lets settle on
// its springs, pushes forward for a number of physics steps, then brakes with every wheel,
// saying its speed through the log at the end of each. It keeps its game object across the
// level load, so that it drives on in the next scene, on the same ground.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Demo
{
struct KartDriver : OrmelEngine::BrevixBehaviour
{
    // Stored: the physics steps of each phase, the push (along the kart's forward) and the
    // brake torque of each wheel.
    int32_t settleSteps;
    int32_t pushSteps;
    int32_t brakeSteps;
    float pushForce;
    float brakeTorque;
    // Fixed steps seen so far; the body and the wheels found at the start.
    int32_t fixedSteps;
    OrmelEngine::Rigidbody* body;
    brevix::Array<OrmelEngine::WheelCollider*>* wheels;

    void ctor();
    void Start();
    void FixedUpdate();
    BREVIX_CLASS(KartDriver)
};
} // namespace Demo
