#pragma once
// The character panel demo's script: on waking it starts the demo from its own saved values
// (1000 coins, "Tobrin" the stored driver, no character bought), makes its main UI manager the
// current one and sets up the message pop-up, the two coin purchase pop-ups and the character
// panel as the main UI's manager does when it wakes; on start it writes the balances into the
// header.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UICharacters;
struct UIManager;
struct UIMessagePopUp;
struct UIPopUp;
} // namespace Game

namespace Demo
{
struct CharacterPanelDemo : OrmelEngine::BrevixBehaviour
{
    static constexpr int32_t kStartCoins = 1000;

    // Stored.
    Game::UIManager* manager;
    Game::UICharacters* panel;
    Game::UIMessagePopUp* messages;
    Game::UIPopUp* characterPopUp;
    Game::UIPopUp* partPopUp;

    void Awake();
    void Start();
    BREVIX_CLASS(CharacterPanelDemo)
};
} // namespace Demo
