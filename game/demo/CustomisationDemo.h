#pragma once
// The customisation demo's script: on waking it starts the demo from its own saved values (the
// second wheels "WHL-002" owned, the default parts fitted, the stats at 5, 1 and 8 points for
// acceleration, speed and turbo, 10 diamonds), makes its main UI manager the current one, puts
// the main UI in the garage's Vehicle zone and sets up its zone conductor and the garage's screens
// as the main UI's manager does when it wakes; on start it writes the balances into the header.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct AnimationsManager;
struct UICustomize;
struct UIManager;
struct UpgradeStats;
struct UIPopUp;
} // namespace Game

namespace Demo
{
struct CustomisationDemo : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kStartDiamonds = 10;
    static constexpr int32_t kStartAcc = 5;
    static constexpr int32_t kStartSpeed = 1;
    static constexpr int32_t kStartTurbo = 8;

    // Stored.
    Game::UIManager* manager;
    Game::UICustomize* garage;
    Game::UpgradeStats* stats;
    Game::UIPopUp* purchase;
    Game::AnimationsManager* zones;

    void Awake();
    void Start();
    BREVIX_CLASS(CustomisationDemo)
};
} // namespace Demo
