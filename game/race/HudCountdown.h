#pragma once
// The countdown of a race after its opening: when the race core announces the end of the opening
// (`GM.EndStartAnimation`), the HUD's countdown sound starts and the steps 3, 2 and 1 show a
// second each; then the HUD manager starts the race. It counts in game time, so a paused race
// (the pause menu's time scale 0) holds the count where it stands and the race does not start
// until the menu has been left. It times the HUD manager's countdown entry points, which a HUD
// scene binds as it likes; a race already started (a replay's own start) is not started again.
#include <cstdint>

#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine::UI
{
struct Text;
}

namespace Game
{
struct GUIManager;

struct HudCountdown : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kFirstStep = 3;
    static constexpr float kStepSeconds = 1.0f;

    // Scene: the HUD manager whose countdown this is, and the text that shows the step (stored
    // inactive; shown for the count only).
    GUIManager* hud;
    OrmelEngine::UI::Text* step;
    // Run time: the count has begun.
    bool counting;

    void Awake();
    void OnDestroy();
    // Through GM.EndStartAnimation: the count begins, once.
    void Begin();
    brevix::Enumerator Count();
    BREVIX_CLASS(HudCountdown)
};
} // namespace Game
