#pragma once
// The main UI scene's conductor of its zones: for each zone it shows and hides the scene's
// buttons and groups of ShowAndHide elements, blocks the interface camera's input for
// EventRestartTime seconds after the last change, and restarts or dismisses the menu's animated
// characters. One manager serves a scene: the first to set up.
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/uikit/UIButtonReactions.h"
#include "game/uikit/UICamera.h"
#include "scriptapi/Animation/Animator.h"
#include "scriptapi/Core/LayerMask.h"

namespace Game
{
struct AnimationsManager : OrmelEngine::BrevixBehaviour
{
    static constexpr float kDefaultEventRestartTime = 0.5f;
    // How long the characters play their exit before they go.
    static constexpr float kCharactersExitTime = 0.75f;

    ShowAndHide* btnBack;
    ShowAndHide* btnGo;
    ShowAndHide* money;
    ShowAndHide* tournamentTimer;
    ShowAndHide* btnSettings;
    ShowAndHide* btnMoreGames;
    // Prepared at setup, then dropped.
    brevix::Array<UIButtonScale*>* buttonScales;
    brevix::Array<OrmelEngine::Animator*>* Characters;
    UICamera* UICam;
    // The interface camera's event mask as setup found it.
    OrmelEngine::LayerMask camMask;
    brevix::Array<ShowAndHide*>* animationsMain;
    brevix::Array<ShowAndHide*>* animationsTournament;
    brevix::Array<ShowAndHide*>* animationsSelectMode;
    brevix::Array<ShowAndHide*>* animationsCustomScene;
    brevix::Array<ShowAndHide*>* animationsCustomVehicle;
    brevix::Array<ShowAndHide*>* animationsCustomStats;
    brevix::Array<ShowAndHide*>* animationsCustomChars;
    float EventRestartTime;

    static AnimationsManager* AM;

    void ctor();
    // Called by the main UI scene manager when the scene wakes.
    void Setup();
    // Forward to the current manager; nothing without one.
    static void Change(Zone zone);
    static void ExitCharacters();
    void OnChange(Zone zone);
    void OnExitCharacters();
    // Gives the interface camera its mask back. Invoked by name.
    void EventActive();
    // Deactivates every character. Invoked by name.
    void UnableCharacters();
    // Every character deactivated if active, then activated, so its animation starts again.
    void EnableCharacters();
    void OnDestroy();
    BREVIX_CLASS(AnimationsManager)
};
} // namespace Game
