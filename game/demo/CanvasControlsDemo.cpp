/*
 * Turns control callbacks and selection changes into log lines that share one prefix. The click
 * and toggle callbacks log as soon as they are called. The selection script instead asks the event
 * system on each Update and compares the answer with the object it kept from the last change, so
 * it needs no selection event.
 */
#include "game/demo/CanvasControlsDemo.h"

#include <string>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/ui/eventsystems/EventSystem.h"

namespace Demo
{
namespace canvascontrolsdemo
{
void Log(const std::string& text)
{
    OrmelEngine::Debug::Log(brevix::NewStringUtf8("CanvasControls: " + text));
}
} // namespace canvascontrolsdemo

void CanvasControlsLog::Clicked()
{
    BREVIX_FRAME(CanvasControlsLog, "Clicked");
    canvascontrolsdemo::Log(brevix::ToUtf8(get_name()) + " click");
}

void CanvasControlsLog::Changed(bool value)
{
    BREVIX_FRAME(CanvasControlsLog, "Changed");
    canvascontrolsdemo::Log(brevix::ToUtf8(get_name()) + (value ? " on" : " off"));
}

void CanvasControlsSelection::Update()
{
    BREVIX_FRAME(CanvasControlsSelection, "Update");
    auto* system = OrmelEngine::EventSystems::EventSystem::get_current();
    OrmelEngine::GameObject* selected = system != nullptr ? system->get_currentSelectedGameObject() : nullptr;
    // A missing event system counts as no selection. The field starts as null, so nothing is
    // logged until something is first selected: null, A, A, null logs "selected A" once and then
    // "selected none".
    if (selected == m_LastSelected)
        return;
    m_LastSelected = selected;
    canvascontrolsdemo::Log("selected " + (selected != nullptr ? brevix::ToUtf8(selected->get_name()) : std::string("none")));
}

BREVIX_DEFINE_CLASS(CanvasControlsLog, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo", "CanvasControlsLog",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasControlsLog;
    d.AddMethod<&Self::Clicked>("Clicked", kMethodPublic);
    d.AddMethod<&Self::Changed>("Changed", kMethodPublic, {"value"});
}

BREVIX_DEFINE_CLASS(CanvasControlsSelection, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Demo",
                    "CanvasControlsSelection", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = CanvasControlsSelection;
    // Described so the runtime knows the reference, but left out of stored data because it only
    // has meaning within a run.
    d.AddField("m_LastSelected", &Self::m_LastSelected, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
}
} // namespace Demo
