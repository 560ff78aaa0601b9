#pragma once
// The steering wheel demo's script, beside the HUD in the level "HUD wheel demo": it logs what
// the wheel tells the race core, "HudWheelDemo: wheel touched" and "HudWheelDemo: wheel
// released" as GM.TouchWheel changes, and "HudWheelDemo: direction (x, y)" (two decimals) each
// time GM.SetWheelRotation's direction shows another text, so a run shows the wheel at work.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct HudWheelLog : OrmelEngine::BrevixBehaviour
{
    // Run time: the direction last logged.
    brevix::String* m_LastDirection;

    void Start();
    void OnDestroy();
    void OnDirection(OrmelEngine::Vector3 direction);
    void OnTouch(bool touching);
    BREVIX_CLASS(HudWheelLog)
};
} // namespace Demo
