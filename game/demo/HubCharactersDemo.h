#pragma once
// The hub characters demo's script, standing in for the hub scene's data: at its wake it opens
// the hub as it opens from the main menu (no tournament list to bring in, which would send the
// options menu away) and sets up the hub's message pop-up, hidden until a purchase speaks.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct PopUpBasic;
} // namespace Game

namespace Demo
{
struct HubCharactersDemo : OrmelEngine::BrevixBehaviour
{
    // Stored.
    Game::PopUpBasic* message;

    void Awake();
    BREVIX_CLASS(HubCharactersDemo)
};
} // namespace Demo
