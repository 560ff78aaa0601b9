#pragma once
// The hub's 2D main menu over the 3D hub: configuration, quick race, cups and adventure. It
// shows and hides when the hub's events ask, starts a quick race on a random circuit of the
// text resource "ListLevels" through the race's loading scene, and hands the cups and the
// adventure to the hub's options menu; the cups first need this week's ranking from the game
// server, asked again on failure up to five requests in all. And the seasonal lights.
#include <cstdint>

#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct BasicButton;
struct CupsManager;
struct OptionsController;
struct ShowAndHideAnim;

struct MainMenu : OrmelEngine::BrevixBehaviour
{
    // Failed ranking requests in a row after which the menu gives up: five requests in all.
    static constexpr int32_t kMaxFailures = 3;

    BasicButton* ConfigButton;
    BasicButton* QuickRaceButton;
    BasicButton* CupButton;
    BasicButton* AdventureButton;
    OptionsController* control;
    brevix::List<ShowAndHideAnim*>* anims;
    OrmelEngine::GameObject* MainBG;
    OrmelEngine::GameObject* New;
    // The hub's cups screen, which takes the ranking the menu asked for.
    CupsManager* cupsManager;
    int32_t tryConsult;
    // Set before a tournament race: every later showing of the menu asks for the store's badge.
    static bool Echo;

    void ctor();
    // Once, before the hub's first ShowMainMenu.
    void SetUp();
    void InitAnim();
    void EndAnim(CustomState state);
    void HideImd();
    void Die();
    void lockButtons(bool _lock);
    void Switched(float _value);
    void Config();
    void Quick();
    void Cups();
    void Adventure();
    void GetRankingSuccess(brevix::String* reply);
    void GetRankingFail(brevix::String* error);
    void LoadRandomRace();
    void TutorialCups();
    void OnDestroy();
    // The candidates of a circuit list: its lines of one character or more, spaces kept.
    static brevix::List<brevix::String*>* CircuitLines(brevix::String* text);
    BREVIX_CLASS(MainMenu)

private:
    void LoadInterface();
    void EnterCups();
    void AskRanking();
    void StopAsking();
};

// Lights the children of its object one after another, each for two seconds, round and round.
struct MerryChrismas : OrmelEngine::BrevixBehaviour
{
    int32_t index;

    void Awake();
    void Sequency();
    BREVIX_CLASS(MerryChrismas)
};
} // namespace Game
