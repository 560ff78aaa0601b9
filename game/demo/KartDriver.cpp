/*
 * Runs a timed trial of the kart's physics, counted in fixed steps and not in seconds. Start finds
 * the body and the wheels; FixedUpdate then goes through settling, pushing and braking by
 * comparing one counter with the stored phase lengths. After the second log line the counter runs
 * on, but the script does nothing more to the kart and leaves the brakes on.
 */
#include "game/demo/KartDriver.h"

#include <cstdio>

#include "game/demo/FrameCounter.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace Demo
{
namespace
{
void LogSpeed(OrmelEngine::Rigidbody* body, const char* phase, int32_t steps, int32_t groundedWheels)
{
    char text[128];
    snprintf(text, sizeof(text), "Kart: speed %.2f after %s for %d fixed steps, %d wheels on the ground",
             body->get_velocity().get_magnitude(), phase, (int)steps, (int)groundedWheels);
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}
} // namespace

// With these values the last speed is logged in step 91, one after 20 + 20 + 50.
void KartDriver::ctor()
{
    settleSteps = 20;
    pushSteps = 20;
    brakeSteps = 50;
    pushForce = 1500.0f;
    brakeTorque = 200.0f;
}

void KartDriver::Start()
{
    BREVIX_FRAME(KartDriver, "Start");
    OrmelEngine::Object::DontDestroyOnLoad(get_gameObject());
    body = GetComponent<OrmelEngine::Rigidbody>();
    wheels = get_gameObject()->GetComponentsInChildren<OrmelEngine::WheelCollider>();
}

void KartDriver::FixedUpdate()
{
    BREVIX_FRAME(KartDriver, "FixedUpdate");
    // FixedUpdate runs before each physics step: the step after the last one of a phase sees
    // where that phase left the kart.
    ++fixedSteps;
    int32_t pushEnd = settleSteps + pushSteps;
    // With the defaults the push acts in steps 21 to 40, which makes pushSteps calls. It is
    // applied anew in each step because a force lasts for one physics step, and reading the
    // forward direction each time lets the push turn with the kart.
    if (fixedSteps > settleSteps && fixedSteps <= pushEnd)
        body->AddForce(get_transform()->get_forward() * pushForce);
    // Only the two measuring steps go on from here, 41 and 91 with the defaults.
    if (fixedSteps != pushEnd + 1 && fixedSteps != pushEnd + brakeSteps + 1)
        return;
    int32_t grounded = 0;
    for (OrmelEngine::WheelCollider* wheel : *wheels)
        grounded += wheel->get_isGrounded() ? 1 : 0;
    // The brakes set here already act in the physics step that follows, so steps 41 to 90 are the
    // 50 braked ones. With brakeSteps at 0 both measuring steps fall together and this branch is
    // the one taken.
    if (fixedSteps == pushEnd + 1)
    {
        LogSpeed(body, "pushing", pushSteps, grounded);
        for (OrmelEngine::WheelCollider* wheel : *wheels)
            wheel->set_brakeTorque(brakeTorque);
    }
    else
        LogSpeed(body, "braking", brakeSteps, grounded);
}

BREVIX_DEFINE_CLASS(KartDriver, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "KartDriver", brevix::kTypePublic)
{
    d.AddField("settleSteps", &KartDriver::settleSteps);
    d.AddField("pushSteps", &KartDriver::pushSteps);
    d.AddField("brakeSteps", &KartDriver::brakeSteps);
    d.AddField("pushForce", &KartDriver::pushForce);
    d.AddField("brakeTorque", &KartDriver::brakeTorque);
    d.AddField("fixedSteps", &KartDriver::fixedSteps, brevix::kFieldPrivate);
    d.AddField("body", &KartDriver::body, brevix::kFieldPrivate);
    d.AddField("wheels", &KartDriver::wheels, brevix::kFieldPrivate);
    d.AddCtor<&KartDriver::ctor>();
    d.AddMethod<&KartDriver::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&KartDriver::FixedUpdate>("FixedUpdate", brevix::kMethodPrivate);
}
} // namespace Demo
