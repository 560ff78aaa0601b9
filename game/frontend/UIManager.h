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
#include "game/frontend/OptionsController.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct TextMesh;
}

namespace Game
{
struct AnimationsManager;
struct CameraMovement;
struct InterfaceMenu;
struct PopUpBasic;
struct TournamentControl;
struct TournamentDesc;
struct VersionUpdate;
struct GameSettings;
struct TournamentsManager;
struct ToonUserName;
struct UICharacters;
struct UICustomize;
struct UIHiding;
struct UILabel;
struct UIMessagePopUp;
struct UIParentalControl;
struct UIPopUp;
struct UIRect;
struct UpgradeStats;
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
    // The customisation screen's character panel; a scene without one sets none up.
    UICharacters* uiCharacters;
    UpgradeStats* upgradeStats;
    UIMessagePopUp* predefMessages;
    UIHiding* hiding;
    TournamentsManager* tournamentManager;
    WebConnection* webConnection;
    // The display-name picker; without one the choice waits in ToonUserName::pending.
    ToonUserName* selectName;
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

// The manager of the 3D hub "InteractiveInterface". Its static events switch the hub between its
// screens: the screens add their handlers when they are set up and any of them raises them; the
// events are cleared when the hub goes, so a later hub's screens register afresh. `startsIn`
// outlives the scenes: the main UI and the race write it before they load the hub, its `Start`
// reads it once. When it wakes it sets up the hub's screens in a fixed order and fills the
// header balances (HubManager.cpp).
struct IM : OrmelEngine::BrevixBehaviour
{
    static StartPoint startsIn;
    // The live instance; a destroyed one counts as none.
    static IM* Manager;
    static brevix::ActionOf<int32_t>* ShowPopUp;
    static brevix::Action* ShowConfiguration;
    static brevix::Action* ShowMainMenu;
    static brevix::ActionOf<CustomState>* ShowCustomize;
    static brevix::Action* ShowTournamentList;
    static brevix::ActionOf<TournamentDesc*>* ShowTournament;
    static brevix::ActionOf<brevix::String*>* BuyIten;

    // The scene's screens. Those typed as plain behaviours sit in libraries above this one; `IM`
    // only holds them for the screens that look them up.
    PopUpBasic* popUp;
    OrmelEngine::BrevixBehaviour* mainMenu;
    InterfaceMenu* interfaceMenu;
    TournamentControl* tournamentControl;
    CameraMovement* camMove;
    OrmelEngine::BrevixBehaviour* buyTournament;
    OrmelEngine::BrevixBehaviour* buyAdventure;
    OrmelEngine::BrevixBehaviour* buyCharacter;
    OrmelEngine::BrevixBehaviour* cupsManager;
    OrmelEngine::BrevixBehaviour* charsManager;
    VersionUpdate* versionUpdate;
    OrmelEngine::BrevixBehaviour* tm;
    brevix::Array<OrmelEngine::GameObject*>* partsManager;
    // Set up when the hub wakes, then dropped.
    UIMessagePopUp* messages;
    UIParentalControl* parental;
    // The spinner of web requests (`Loader`), and the one `UIManager.Loader` shows without a main UI.
    OrmelEngine::GameObject* webLoader;
    OrmelEngine::GameObject* loader;
    OrmelEngine::TextMesh* money;
    OrmelEngine::TextMesh* diamonds;

    void ctor() { BrevixBehaviour::ctor(); }
    void Awake();
    void Start();
    void OnDestroy();
    // Switches the live manager's web spinner; nothing without a live manager.
    static void Loader(bool active);
    // The same, as the message "Loader" that other libraries send to the manager's object.
    void LoaderMessage(bool active);
    void Clear();

    static void add_ShowPopUp(brevix::ActionOf<int32_t>* value);
    static void remove_ShowPopUp(brevix::ActionOf<int32_t>* value);
    static void add_ShowConfiguration(brevix::Action* value);
    static void remove_ShowConfiguration(brevix::Action* value);
    static void add_ShowMainMenu(brevix::Action* value);
    static void remove_ShowMainMenu(brevix::Action* value);
    static void add_ShowCustomize(brevix::ActionOf<CustomState>* value);
    static void remove_ShowCustomize(brevix::ActionOf<CustomState>* value);
    static void add_ShowTournamentList(brevix::Action* value);
    static void remove_ShowTournamentList(brevix::Action* value);
    static void add_ShowTournament(brevix::ActionOf<TournamentDesc*>* value);
    static void remove_ShowTournament(brevix::ActionOf<TournamentDesc*>* value);
    static void add_BuyIten(brevix::ActionOf<brevix::String*>* value);
    static void remove_BuyIten(brevix::ActionOf<brevix::String*>* value);
    // Each event's listeners in the order they were added; nothing while none listens.
    static void RaiseShowPopUp(int32_t code);
    static void RaiseShowConfiguration();
    static void RaiseShowMainMenu();
    static void RaiseShowCustomize(CustomState state);
    static void RaiseShowTournamentList();
    static void RaiseShowTournament(TournamentDesc* tournament);
    static void RaiseBuyIten(brevix::String* item);
    BREVIX_CLASS(IM)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::Zone)
BREVIX_ENUM_DECL(Game::StartPoint)
