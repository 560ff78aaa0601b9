#pragma once
// The hub scene's own set-up of the screens that neither the hub's manager nor the screens
// themselves set up: when the hub wakes, the message pop-up listens to the hub's pop-up event and
// is put away, the banner takes its mover, the main UI's message pop-up takes its panel, the
// configuration pop-up listens to the menu's configuration event (once, before the main menu can
// raise it), the options menu's run and main-menu buttons reach the menu's handlers, and the
// circuits area's card starts the scene's circuit while no carousel has chosen another. Each
// screen the scene does not hold is passed over.
//
// It also keeps the hub readable as a child sees it: on a screen narrower than the design the
// camera draws the design's band across the whole width (4:3 tablets show black above and below
// instead of losing the menu's ends), the home's icons step aside while the options menu stands over the home,
// and a hub that holds no tournament list opens on its main menu where it would open on the list.
//
// The tournament selection's pieces that show only while it is open (its backdrop over the home,
// the stars, the unlock button, BACK, which is the options menu's return) come with the list or a
// tournament and go with the hub's menu or the options menu; while it is open the home's icons
// stay away. The main UI's way into the hub opens on the hub's menu, as a hub without the list
// does: the options menu's adventure leads to the list.
//
// The cups screen is set up once the hub's screens are awake (its cup-end pop-up first) and put
// away; it stands over the home while the options menu is on its cups step and goes when the menu
// leaves that step (a cup's race button opens the garage) or the hub's menu comes back.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct BasicButton;
struct CameraNavigation;
struct ConfigManager;
struct CupFinish;
struct CupsManager;
struct HidePopUp;
struct OptionsController;
struct PopUpBasic;
struct UIMessagePopUp;

enum class CustomState : int32_t;
struct TournamentDesc;

struct HubScreens : OrmelEngine::BrevixBehaviour
{
    // The width over the height the hub is laid out for (1136 x 640): narrower screens show it
    // in a band of that aspect.
    static constexpr float kDesignAspect = 1136.0f / 640.0f;

    // Stored.
    PopUpBasic* message;
    HidePopUp* banner;
    UIMessagePopUp* mainMessage;
    ConfigManager* configuration;
    OptionsController* options;
    BasicButton* runButton;
    BasicButton* mainMenuButton;
    // The circuit the circuits area's card starts (`SelectLevelScript.LevelName`) until a level
    // carousel chooses one; none when empty.
    brevix::String* circuit;
    // The hub camera with its areas; none in a hub without one.
    CameraNavigation* navigation;
    // The cups screen: the object holding all of it, its manager and its cup-end pop-up; none in a
    // hub without one.
    OrmelEngine::GameObject* cupsScreen;
    CupsManager* cups;
    CupFinish* cupEnd;
    // What shows only while the tournament selection is open, and its BACK; none in a hub
    // without one.
    OrmelEngine::GameObject* tournamentsShown;
    BasicButton* tournamentsBack;

    // Not stored: whether the options menu has put the home's icons away, and whether the cups
    // screen is open.
    bool homePutAway;
    bool cupsOpen;
    // Not stored: the tournament selection is open; the list the main UI's way in opened is
    // still to put away.
    bool tournamentsOpen;
    bool listToPutAway;

    void Awake();
    void Start();
    void LateUpdate();
    void OnDestroy();
    void PutHomeAway(CustomState state);
    void BringHomeBack();
    void OpenCups(CustomState state);
    void CloseCups();
    void OpenTournaments();
    void OpenTournament(TournamentDesc* tournament);
    void CloseTournaments();
    void CloseTournamentsFor(CustomState state);
    void MenuInsteadOfList();
    void MenuInsteadOfTournament(TournamentDesc* tournament);
    BREVIX_CLASS(HubScreens)
};
} // namespace Game
