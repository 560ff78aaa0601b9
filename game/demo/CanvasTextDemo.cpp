/*
 * Keeps the text a finished entry hands over and logs it; Ended is registered by name and public,
 * so a stored call can reach it.
 */
#include "game/demo/CanvasTextDemo.h"

#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"

namespace Demo
{
void CanvasTextGate::Ended(brevix::String* entry)
{
    BREVIX_FRAME(CanvasTextGate, "Ended");
    m_LastEntry = entry;
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("CanvasText: end " + brevix::ToUtf8(entry)));
}

BREVIX_DEFINE_CLASS(CanvasTextGate, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasTextGate",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasTextGate;
    // Run-time state only: leaving it out of serialization keeps an old entry from being stored
    // with the scene.
    d.AddField("m_LastEntry", &Self::m_LastEntry, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Ended>("Ended", kMethodPublic, {"entry"});
}
} // namespace Demo
