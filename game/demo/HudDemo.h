#pragma once
// The race HUD demo's script, beside the HUD in the level "HUD demo": when the race starts it
// posts two messages to the HUD's banner, and at the finish (after the HUD manager has taken
// it) it logs what the HUD did as "HudDemo: <what>": the best place saved and under which key,
// the diamonds paid and the voice-over asked for, so a run shows the finish's work.
#include "game/GameScripts.h"
#include "game/race/GUIManager.h"
#include "scriptapi/Core/Object.h"

namespace Demo
{
struct HudDemoMessages : OrmelEngine::BrevixBehaviour
{
    // Stored: the HUD whose finish is logged.
    Game::GUIManager* hud;
    // Run time: the wallet's diamonds as the last frame before the finish left them (pick-ups
    // and turbos change them during the race), and whether the finish came.
    int32_t m_DiamondsBefore;
    bool m_Finished;

    void Start();
    void Update();
    void OnRaceStart();
    void OnFinish();
    BREVIX_CLASS(HudDemoMessages)
};
} // namespace Demo
