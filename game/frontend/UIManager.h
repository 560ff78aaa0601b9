#pragma once
// Where the front end opens when a race is left: the screen the main UI scene "MainUI" shows
// first (`UIManager.UIZone`) and the place the 3D hub "InteractiveInterface" starts at
// (`IM.startsIn`). The race writes one of them before it goes through the loading scene.
//
// The statics live in game_frontend, which the race links; the main UI scene's behaviour and its
// description are in game_frontend_scenes (MainUIScene.cpp), which loads scenes through the
// race's loading scene.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TextMesh;
}

namespace Game
{
struct AnimationsManager;
struct GameSettings;
struct TournamentsManager;
struct UICustomize;
struct UIHiding;
struct UILabel;
struct UIMessagePopUp;
struct UIParentalControl;
struct UIPopUp;
struct UIRect;
struct WebConnection;
} // namespace Game

namespace Game
{
enum class Zone : int32_t
{
    Main = 0,
    SelectMode = 1,
    Vehicle = 2,
    Stats = 3,
    Character = 4,
    Tournament = 5,
    Store = 6,
    Settings = 7
};

enum class StartPoint : int32_t
{
    Menu = 0,
    Configure = 1,
    SwipeTournaments = 2,
    Tournament = 3,
    Cups = 4
};

// The main UI scene "MainUI": its manager sets the scene up in a fixed order when it wakes
// (Game Center's name flag, the sub-screens, the plug-ins once a process, the balances, the
// terms and the name picker on first use), keeps the menu zone in `UIZone` across scene loads
// and moves between zones on the play, return and go buttons; from the character area the go
// button enters the hub or a tournament race. Its statics serve the other scenes: the spinner
// (`Loader`), the language's font kind (`DynamicFont`), the come-back notification.
struct UIManager : OrmelEngine::BrevixBehaviour
{
    static Zone UIZone;
    // The live manager; a destroyed one counts as none.
    static UIManager* uiManager;
    // The plug-ins were started.
    static bool GCInit;
    // The keys the cloud store last reported.
    static brevix::List<brevix::Object*>* iCloudObjects;
    // The more-games action, made on first use and kept.
    static brevix::Action* moreQVAction;

    // The scene's screens.
    GameSettings* gameSettings;
    UICustomize* uiCustomize;
    UIMessagePopUp* predefMessages;
    UIHiding* hiding;
    TournamentsManager* tournamentManager;
    WebConnection* webConnection;
    UIParentalControl* parental;
    UIPopUp* popUpLegal;
    UIPopUp* popUpAge;
    AnimationsManager* animManager;
    // Kit rectangles whose anchors are computed once, then dropped.
    brevix::Array<UIRect*>* anchors;
    OrmelEngine::GameObject* MaskGarage;
    OrmelEngine::GameObject* pMain;
    OrmelEngine::GameObject* pGeneric;
    OrmelEngine::GameObject* pSelectGame;
    OrmelEngine::GameObject* pCustom;
    OrmelEngine::GameObject* pTournaments;
    OrmelEngine::GameObject* loader;
    UILabel* txUserAge;
    UILabel* txUserCoins;
    UILabel* txUserDiamonds;
    bool anchorsUpdated;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void InitializeValues();
    static void InitializePlugins();
    // A coroutine for the caller's own behaviour: fetches the connectivity page
    // (FrontEndSettings::connectivityPage) with the spinner shown, then calls response() when the
    // request succeeded, else logs the error and calls fail() (when given). Exactly one of them.
    static brevix::Enumerator CheckInternet(brevix::Action* response, brevix::Action* fail);
    // Shows or hides the spinner of the live main UI scene, else of the live hub; else nothing.
    static void Loader(bool active);
    // Run by the engine after Awake, and again by RestartMain.
    brevix::Enumerator Start();
    void RestartMain();
    void UpdateAnchors();
    void ShowEconomy();
    void GarageTournament();
    void EnterCups();
    void Clear();
    static bool DynamicFont();
    static void CreateRandomNotification();

    // Buttons, called by the UI kit by target and name.
    void OnClickPlay();
    void OnClickAdventure();
    void OnClickTournament();
    void OnClickReturn();
    void OnClickGo();
    void OnClickSettings();
    void OnClickMoreQV();
    void OnClickPrivacy();
    void OnClickTerms();
    void OnAcceptTerms();
    void OnLeftAgeClick();
    void OnRightAgeClick();
    void OnClickSelectAge();

    // The cloud store's events.
    static void iCloudValueChanged(brevix::List<brevix::Object*>* keys);
    static void iCloudFailSync();
    // The more-games action once the parental gate was passed.
    static void MoreGames();
    // The network's legal page (privacy or terms of use) in a web view without controls; offline,
    // or without a legal host configured, the copy in the data folder's "Raw".
    static void OpenLegalPage(bool privacy, bool online);
    // The connectivity check's answers to the legal links.
    static void OnPrivacyOnline();
    static void OnPrivacyOffline();
    static void OnTermsOnline();
    static void OnTermsOffline();
    void CheckLegalPage(bool privacy);

    // The panel comes on, a frame ends, then the zone conductor changes to UIZone.
    brevix::Enumerator ActivateAndChange(OrmelEngine::GameObject* panel);
    // The garage shows its character area, the kart no longer turns and the mask covers it.
    void ShowCharacterArea();
    // The garage for the vehicle parts, the kart turning under the player's finger.
    void OpenGarage();
    // The tournament of CupsManager.InfoTrack: its diamond price rises, it locks, and it loads.
    void StartTournamentRace();
    void EnterHub();
    BREVIX_CLASS(UIManager)
};

// The hub's manager, so far its start point, its instance with the diamond counter and the event
// through which the hub's screens ask for a message pop-up by code (PopUpBasic answers it).
struct IM : OrmelEngine::BrevixBehaviour
{
    static StartPoint startsIn;
    static IM* Manager;
    static brevix::ActionOf<int32_t>* ShowPopUp;
    OrmelEngine::TextMesh* diamonds;

    static void add_ShowPopUp(brevix::ActionOf<int32_t>* value);
    static void remove_ShowPopUp(brevix::ActionOf<int32_t>* value);
    // Every listener with the code; nothing while none listens.
    static void RaiseShowPopUp(int32_t code);
    BREVIX_CLASS(IM)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zone)
BREVIX_ENUM_DECL(Game::StartPoint)
