#pragma once
// The energy demo's script: on waking it starts the demo from its own saved values (energy 4, no
// repair under way, 19 diamonds), makes its hub manager the current one and sets up the hub's
// message pop-up and banner as the hub's manager will; on start it writes both balances into
// their labels.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TextMesh;
}

namespace Game
{
struct HidePopUp;
struct IM;
struct PopUpBasic;
struct UIMessagePopUp;
} // namespace Game

namespace Demo
{
struct EnergyDemo : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kStartHealth = 4;
    static constexpr int32_t kStartDiamonds = 19;

    // Stored.
    Game::IM* manager;
    Game::PopUpBasic* message;
    Game::HidePopUp* banner;
    // The main UI's message pop-up, set up on waking as the main UI's manager will.
    Game::UIMessagePopUp* mainMessage;
    OrmelEngine::TextMesh* coins;
    OrmelEngine::TextMesh* diamonds;

    void Awake();
    void Start();
    BREVIX_CLASS(EnergyDemo)
};
} // namespace Demo
