#pragma once
// The hub interface demo's script, standing in for the hub scene's data: when the hub wakes it sets
// up the configuration pop-up (once, before the main menu can open it), makes its circuit the one
// the circuit carousel has chosen, and hands the options menu's run and main-menu buttons to the
// menu's handlers.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct BasicButton;
struct ConfigManager;
struct OptionsController;
} // namespace Game

namespace Demo
{
struct HubInterfaceDemo : OrmelEngine::BrevixBehaviour
{
    // Stored.
    Game::ConfigManager* configuration;
    Game::OptionsController* options;
    Game::BasicButton* runButton;
    Game::BasicButton* mainMenuButton;
    brevix::String* circuit;

    void Awake();
    BREVIX_CLASS(HubInterfaceDemo)
};
} // namespace Demo
