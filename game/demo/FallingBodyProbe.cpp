/*
 * Counts physics steps and logs the body's height once, after a chosen number of them. The
 * constructor gives the default count, Start keeps the object alive across level loads, and
 * FixedUpdate does the counting and the one log line.
 */
#include "game/demo/FallingBodyProbe.h"

#include <cstdio>

#include "game/demo/FrameCounter.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace Demo
{
void FallingBodyProbe::ctor()
{
    logAfterSteps = 100;
}

void FallingBodyProbe::Start()
{
    BREVIX_FRAME(FallingBodyProbe, "Start");
    OrmelEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void FallingBodyProbe::FixedUpdate()
{
    BREVIX_FRAME(FallingBodyProbe, "FixedUpdate");
    // FixedUpdate runs before each physics step: the step after the last one counted sees
    // where they left the body.
    ++fixedSteps;
    // With logAfterSteps at 100, the call that makes the count 101 is the first to see the result
    // of step 100. The test is for equality, so the height is logged once although the counting
    // goes on.
    if (fixedSteps != logAfterSteps + 1)
        return;
    char text[128];
    snprintf(text, sizeof(text), "FallingBody: height %.4f after %d fixed steps", get_transform()->get_position().y,
             (int)logAfterSteps);
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}

BREVIX_DEFINE_CLASS(FallingBodyProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "FallingBodyProbe",
                    brevix::kTypePublic)
{
    d.AddField("logAfterSteps", &FallingBodyProbe::logAfterSteps);
    d.AddField("fixedSteps", &FallingBodyProbe::fixedSteps, brevix::kFieldPrivate);
    d.AddCtor<&FallingBodyProbe::ctor>();
    d.AddMethod<&FallingBodyProbe::Start>("Start", brevix::kMethodPrivate);
    d.AddMethod<&FallingBodyProbe::FixedUpdate>("FixedUpdate", brevix::kMethodPrivate);
}
} // namespace Demo
