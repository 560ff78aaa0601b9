#pragma once
// The canvas text demo's script. CanvasTextGate stands beside the parental gate's PIN field:
// the field's onEndEdit (a stored call) hands it what was entered, which it keeps as the last
// entry and logs as "CanvasText: end <entry>", so a run shows what the gate was given.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct CanvasTextGate : OrmelEngine::BrevixBehaviour
{
    // Run time: the text of the last finished entry, null before one.
    brevix::String* m_LastEntry;

    void Ended(brevix::String* entry);
    BREVIX_CLASS(CanvasTextGate)
};
} // namespace Demo
