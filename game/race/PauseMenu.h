#pragma once
// The race's pause screen. It opens whenever the race state raises `GM.Pause` (the HUD's pause
// button, or the application going to the background mid-race), freezes the game at time scale
// 0 and silences the listener, and offers to continue, to race the circuit again, or to leave
// for the menus or the tournament screen. Every way out restores time scale 1 and volume 1
// first, so the next scene starts neither frozen nor silent, and leaves through the loading
// scene.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct PauseMenu : OrmelEngine::BrevixBehaviour
{
    // Scene: the button groups of tournament races and of the others, and a text of the menu.
    OrmelEngine::GameObject* buttonsTournament;
    OrmelEngine::GameObject* buttonsSimple;
    OrmelEngine::GameObject* pauseText;

    // Subscribes the menu to GM.Pause, hides it and shows the button group of the race's kind.
    void Setup();
    void OnDestroy();
    // The HUD's pause button.
    void OnButtonPause();
    void Pause();
    // The menu's buttons, bound by name in the HUD scene.
    void Continue();
    void Again();
    void Menu();
    void Tournament();
    BREVIX_CLASS(PauseMenu)
};
} // namespace Game
