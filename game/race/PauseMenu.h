#pragma once
// The race's pause screen. It opens whenever the race state raises `GM.Pause` (the HUD's pause
// button, or the application going to the background mid-race), freezes the game at time scale
// 0 and silences the listener, and offers to continue, to race the circuit again, or to leave
// for the menus or the tournament screen. Every way out restores time scale 1 and volume 1
// first, so the next scene starts neither frozen nor silent, and leaves through the loading
// scene. The race over, the pause button goes.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct PauseMenu : OrmelEngine::BrevixBehaviour
{
    // Scene: the button groups of tournament races and of the others, and a text of the menu.
    OrmelEngine::GameObject* buttonsTournament;
    OrmelEngine::GameObject* buttonsSimple;
    OrmelEngine::GameObject* pauseText;
    // The HUD's pause button, put away at the finish so that neither a tap nor the back key
    // pauses a race that is over; may be absent.
    OrmelEngine::GameObject* pauseButton;

    // Subscribes the menu to GM.Pause, hides it and shows the button group of the race's kind.
    void Setup();
    void OnDestroy();
    // The HUD's pause button.
    void OnButtonPause();
    // Through GM.EndRace: the pause button goes.
    void OnEndRace();
    void Pause();
    // The menu's buttons, bound by name in the HUD scene.
    void Continue();
    void Again();
    void Menu();
    void Tournament();
    BREVIX_CLASS(PauseMenu)
};
} // namespace Game
