/*
 * Counts the OnStep animation events and logs each one's string parameter together with the
 * running count.
 */
#include "game/demo/StepLogger.h"

#include <string>

#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
void StepLogger::OnStep(OrmelEngine::AnimationEvent* event)
{
    // Raised before the text is built: with steps at 0, the first event logs "(event 1)".
    ++steps;
    const std::string text = "StepLogger: " + brevix::ToUtf8(event->get_stringParameter()) + " (event " +
                             std::to_string(steps) + ")";
    OrmelEngine::Debug::Log(brevix::NewStringUtf8(text));
}

BREVIX_DEFINE_CLASS(StepLogger, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "StepLogger", brevix::kTypePublic)
{
    d.AddField("steps", &StepLogger::steps);
    d.AddMethod<&StepLogger::OnStep>("OnStep", brevix::kMethodPrivate, {"event"});
}
} // namespace Demo
