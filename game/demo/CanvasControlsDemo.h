#pragma once
// The canvas controls demo's scripts. CanvasControlsLog is the target of a button's onClick and a
// toggle's onValueChanged (stored calls) and logs "CanvasControls: <object> click" and
// "CanvasControls: <object> on|off". CanvasControlsSelection, beside the event system, logs
// "CanvasControls: selected <object>" whenever the event system's selection changes, so a run
// shows where navigation went.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct CanvasControlsLog : OrmelEngine::BrevixBehaviour
{
    void Clicked();
    void Changed(bool value);
    BREVIX_CLASS(CanvasControlsLog)
};

struct CanvasControlsSelection : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* m_LastSelected;

    void Update();
    BREVIX_CLASS(CanvasControlsSelection)
};
} // namespace Demo
