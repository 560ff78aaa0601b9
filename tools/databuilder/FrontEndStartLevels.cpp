// The levels "LogosScene" and "MainUI": the front end's logos scene and main UI scene on the UI
// kit's layer, drawn by the kit's camera over a dark background, their widgets flat textures and
// labels in the level's dynamic font, their buttons kit buttons that send their methods by name to
// the scenes' managers.
//
// "LogosScene": the orange logo "ORMEL KARTS", turning slowly ("Rotator"), and, stored inactive,
// the terms pop-up (a dark blue panel with its heading, its text, the privacy and terms links and
// the green accept button) of "LogosManager". The folder of this level holds "MainUI" as its
// second scene.
// "MainUI": "UIManager" with its zone conductor on the root, every screen it sets up: the header
// (the coin and diamond balances and the settings button), the main panel with its play button,
// the garage's kart collider and part toggles, the stat screen with its purchase pop-up, the
// message pop-up, the reward banner, the tournaments and connection screens, the parental gate,
// the terms and age pop-ups, the display-name picker; and the settings screen "GameSettings" with
// its page (music and sound switches with their levers, the steering side's left and right
// buttons with their marker, the back button) and its other pages. The level's resources hold the
// English strings "Languages/English/strings" and the picker's own words "DisplayNames".

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Physics/Colliders.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/LogosScene.h"
#include "game/frontend/ParentalControl.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/Rotator.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/UIManager.h"
#include "game/garage/GarageFirstForms.h"
#include "game/online/OnlineScreens.h"
#include "game/online/ToonUserName.h"
#include "game/uikit/UIButtonReactions.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UIRoot.h"
#include "game/uikit/UIToggle.h"
#include "scriptapi/Core/Transform.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/NamePickerParts.h"
#include "tools/databuilder/UIKitDemoWidgets.h"
#include "tools/databuilder/UIKitFonts.h"

namespace databuilder
{
namespace frontendstartlevels
{
const std::vector<StringEntry> kEnglishStrings = {
    {"settings", "Settings"}, {"help", "Help"}, {"setCred", "Credits"}, {"lngEnglish", "English"}};
// The picker's panel, 420 by 250 UI pixels at full size, within the 320 by 240 of the main UI.
constexpr float kNamePickerScale = 0.7f;
} // namespace frontendstartlevels

namespace frontendkit
{
void FillZoneConductor(Kit& kit, Game::AnimationsManager& zones, Camera* camera, Ormel::GameObject* parent)
{
    zones.UICam = Twin<OrmelEngine::Camera>(camera)->get_gameObject()->GetComponent<Game::UICamera>();
    for (Game::ShowAndHide** button : {&zones.btnBack, &zones.btnGo, &zones.money, &zones.tournamentTimer,
                                       &zones.btnSettings, &zones.btnMoreGames})
        *button = kit.Script<Game::ShowAndHide>("Zone Button", parent, "ShowAndHide");
    for (brevix::Array<Game::ShowAndHide*>** group :
         {&zones.animationsMain, &zones.animationsTournament, &zones.animationsSelectMode,
          &zones.animationsCustomScene, &zones.animationsCustomVehicle, &zones.animationsCustomStats,
          &zones.animationsCustomChars})
        *group = brevix::NewArray<Game::ShowAndHide*>(0);
    zones.Characters = brevix::NewArray<OrmelEngine::Animator*>(0);
    zones.EventRestartTime = Game::AnimationsManager::kDefaultEventRestartTime;
}

void FitRootToScreen(Ormel::GameObject* root)
{
    Game::UIRoot* kitRoot = Twin<OrmelEngine::GameObject>(root)->GetComponent<Game::UIRoot>();
    kitRoot->scalingStyle = Game::UIRootScaling::FixedSize;
    kitRoot->manualHeight = kDesignHeight;
}
} // namespace frontendkit


namespace frontendstartlevels
{
bool PlaceLogos(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, bool fitToScreen,
                std::string& error)
{
    namespace level = frontendstartlevels;
    using frontendkit::Rgb;
    frontendkit::KitLevel scene(writer, made, files);
    if (!scene.Start(made, "Logos Font", error))
        return false;
    SceneBuilder& builder = scene.builder;
    frontendkit::Kit& kit = scene.kit;
    Ormel::GameObject* rootObject = scene.root;

    Ormel::GameObject* logosObject = kit.Node("Logos", rootObject);
    auto* logos = builder.Script<Game::LogosManager>(logosObject, "LogosManager");
    Ormel::GameObject* logo = kit.Box("Logo", logosObject, 0, 60, 220, 56, 1, Rgb(0.95f, 0.55f, 0.12f));
    kit.Label("Logo Text", logo, 0, 0, 220, 2, "ORMEL KARTS", 24);
    // The logo turns slowly about the screen's axis at the spinner's own rate.
    auto* spin = builder.Script<Game::logos::Rotator>(logo, "Rotator");
    Ormel::GameObject* center = nullptr;
    Game::UIPopUp* terms = kit.PopUp("Terms PopUp", rootObject, &center);
    if (logos == nullptr || spin == nullptr || terms == nullptr)
        return (error = builder.GetError(), false);
    // In the game the pop-up covers the turning logo with the screen's own background, wide
    // enough for any landscape screen: a corner of the logo would otherwise show above the panel.
    if (fitToScreen)
        kit.Box("Terms Backdrop", center, 0, 0, 1200, 400, 6, Rgb(0.08f, 0.09f, 0.13f));
    kit.Box("Terms Panel", center, 0, -20, 270, 150, 10, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Terms Heading", center, 0, 35, 250, 11, "Terms of use", 18);
    kit.Label("Terms Text", center, 0, 8, 250, 11, "Please read and accept them.", 12, Rgb(0.8f, 0.85f, 1.0f));
    kit.Button("Privacy", center, -65, -25, 110, 24, 11, Rgb(0.25f, 0.35f, 0.65f), "Privacy", logosObject, "OnClickPrivacy");
    kit.Button("Terms", center, 65, -25, 110, 24, 11, Rgb(0.25f, 0.35f, 0.65f), "Terms", logosObject, "OnClickTerms");
    kit.Button("Accept", center, 0, -68, 130, 28, 11, Rgb(0.2f, 0.65f, 0.3f), "ACCEPT", logosObject, "OnAcceptTerms");
    Ormel::GameObject* spinner = kit.Box("Spinner", rootObject, 130, -95, 20, 20, 20, Rgb(1, 1, 1));
    if (kit.failed)
        return (error = builder.Failed() ? builder.GetError() : "the logos scene cannot be made", false);
    spinner->SetActive(false);
    logos->popUpLegal = terms;
    logos->loader = Twin<OrmelEngine::GameObject>(spinner);
    if (fitToScreen)
        frontendkit::FitRootToScreen(rootObject);
    scene.Finish(writer, made, files);
    return true;
}
} // namespace frontendstartlevels

bool PlaceLogosSceneLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    return frontendstartlevels::PlaceLogos(writer, made, files, false, error);
}

bool PlaceGameLogosScene(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    return frontendstartlevels::PlaceLogos(writer, made, files, true, error);
}

bool PlaceMainUI(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error,
                 const MainUIAddition& addition)
{
    namespace level = frontendstartlevels;
    using frontendkit::Rgb;
    if (files.resources == nullptr)
        return (error = "the main UI needs the resource manager for its strings file", false);
    frontendkit::KitLevel scene(writer, made, files);
    if (!scene.Start(made, "Main UI Font", error))
        return false;
    SceneBuilder& builder = scene.builder;
    Ormel::GameObject* rootObject = scene.root;
    Camera* camera = scene.camera;
    if (AddLanguageStrings(builder, *files.resources, "English", level::kEnglishStrings, error) == nullptr)
        return false;
    frontendkit::Kit& kit = scene.kit;

    // The manager and its zone conductor.
    Ormel::GameObject* managerObject = kit.Node("Main UI Manager", rootObject);
    auto* zones = builder.Script<Game::AnimationsManager>(managerObject, "AnimationsManager");
    auto* manager = builder.Script<Game::UIManager>(managerObject, "UIManager");
    if (zones == nullptr || manager == nullptr)
        return (error = builder.GetError(), false);

    // The header.
    Ormel::GameObject* header = kit.Node("Header", rootObject);
    kit.Box("Coin Icon", header, -140, 104, 14, 14, 2, Rgb(1.0f, 0.8f, 0.1f));
    Game::UILabel* coins = kit.Label("Coins", header, -90, 104, 80, 2, "0000000", 14);
    kit.Box("Diamond Icon", header, -20, 104, 14, 14, 2, Rgb(0.3f, 0.85f, 1.0f));
    Game::UILabel* diamonds = kit.Label("Diamonds", header, 30, 104, 80, 2, "0000000", 14);
    Game::UIButton* settingsButton = kit.Button("Settings Button", header, 132, 104, 44, 22, 2,
                                                Rgb(0.45f, 0.45f, 0.5f), "SET", managerObject, "OnClickSettings");
    header->SetActive(false);

    // The zones' panels.
    Ormel::GameObject* mainPanel = kit.Node("Main Panel", rootObject);
    kit.Box("Main Board", mainPanel, 0, -10, 220, 120, 1, Rgb(0.4f, 0.2f, 0.55f));
    kit.Button("Play", mainPanel, 0, -10, 140, 44, 3, Rgb(0.2f, 0.65f, 0.3f), "PLAY", managerObject, "OnClickPlay");
    mainPanel->SetActive(false);
    Ormel::GameObject* selectGame = kit.Node("Select Game", rootObject);
    Ormel::GameObject* custom = kit.Node("Custom", rootObject);
    Ormel::GameObject* tournaments = kit.Node("Tournaments Panel", rootObject);
    Ormel::GameObject* mask = kit.Node("Mask Garage", rootObject);
    for (Ormel::GameObject* panel : {selectGame, custom, tournaments, mask})
        panel->SetActive(false);

    // The screens the manager sets up.
    auto* garage = kit.Script<Game::UICustomize>("Garage", custom, "UICustomize");
    Ormel::GameObject* kart = kit.Node("Kart", custom);
    auto* kartBox = builder.Add<BoxCollider>(kart, kClassBoxCollider);
    auto* wheels = kit.Script<Game::UIToggle>("Wheels", custom, "UIToggle");
    auto* chasis = kit.Script<Game::UIToggle>("Chasis", custom, "UIToggle");
    auto* escape = kit.Script<Game::UIToggle>("Escape", custom, "UIToggle");
    // The Stats area's panel, stored off until the garage opens that area.
    Ormel::GameObject* statsPanel = kit.Node("Stats Panel", custom);
    Game::UpgradeStats* stats =
        frontendkit::PlaceStatScreen(kit, statsPanel, rootObject, made, scene.assets, nullptr, error);
    if (stats == nullptr)
        return (error = builder.Failed() ? builder.GetError() : error.empty() ? "the stat screen cannot be made" : error,
                false);
    statsPanel->SetActive(false);

    Game::UIMessagePopUp* messages = kit.MessagePopUp(rootObject);

    Ormel::GameObject* bannerObject = kit.Node("Banner", rootObject);
    auto* banner = builder.Script<Game::UIHiding>(bannerObject, "UIHiding");
    auto* bannerMover = kit.Script<Game::ShowAndHide>("Banner Mover", bannerObject, "ShowAndHide");
    Game::UILabel* bannerText = kit.Label("Banner Text", bannerObject, 0, 80, 200, 41, "", 12);
    Ormel::GameObject* tournamentsObject = kit.Node("Tournaments", rootObject);
    auto* tournamentsScreen = builder.Script<Game::TournamentsManager>(tournamentsObject, "TournamentsManager");
    kit.failed = kit.failed || tournamentsScreen == nullptr;
    auto* connection = kit.Script<Game::WebConnection>("Connection", rootObject, "WebConnection");

    Ormel::GameObject* gateObject = nullptr;
    Ormel::GameObject* gateCenter = nullptr;
    kit.PopUp("Parental Gate", rootObject, &gateCenter, false, &gateObject);
    auto* gate = builder.Script<Game::UIParentalControl>(gateObject, "UIParentalControl");
    kit.Box("Gate Board", gateCenter, 0, 0, 200, 120, 50, Rgb(0.2f, 0.2f, 0.3f));
    Game::UILabel* question = kit.Label("Question", gateCenter, 0, 30, 160, 51, "", 16);
    Game::UILabel* answer = kit.Label("Answer", gateCenter, 0, 0, 160, 51, "", 16);
    Ormel::GameObject* gateError = kit.Box("Error Mark", gateCenter, 70, 0, 16, 16, 52, Rgb(0.9f, 0.2f, 0.2f));
    Ormel::GameObject* gateAccept = kit.Box("Gate Accept", gateCenter, 0, -35, 80, 22, 52, Rgb(0.2f, 0.65f, 0.3f));

    Ormel::GameObject* legalCenter = nullptr;
    Game::UIPopUp* legal = kit.PopUp("Terms PopUp", rootObject, &legalCenter);
    kit.Box("Terms Panel", legalCenter, 0, -20, 270, 150, 60, Rgb(0.12f, 0.2f, 0.45f));
    kit.Label("Terms Heading", legalCenter, 0, 35, 250, 61, "Terms of use", 18);
    kit.Button("Accept", legalCenter, 0, -68, 130, 28, 61, Rgb(0.2f, 0.65f, 0.3f), "ACCEPT", managerObject, "OnAcceptTerms");
    Ormel::GameObject* ageCenter = nullptr;
    Game::UIPopUp* age = kit.PopUp("Age PopUp", rootObject, &ageCenter);
    Game::UILabel* ageLabel = kit.Label("Age", ageCenter, 0, 0, 60, 71, "0", 16);
    Ormel::GameObject* spinner = kit.Box("Spinner", rootObject, 130, -95, 20, 20, 80, Rgb(1, 1, 1));
    spinner->SetActive(false);
    // The display-name picker, fitted to the screen, over the header it opens with; its words
    // come from the service, else from the folder's own list.
    Game::ToonUserName* picker = namepickerparts::PlaceNamePicker(kit, rootObject, level::kNamePickerScale, 90);
    if (PlaceTextResource(builder, files, "DisplayNames", namepickerparts::DisplayNamesText(), error) == nullptr)
        return false;

    // The settings screen: its main page with the switches, the steering side and the way back.
    Ormel::GameObject* settingsObject = kit.Node("Settings", rootObject);
    auto* settings = builder.Script<Game::GameSettings>(settingsObject, "GameSettings");
    if (kit.failed || garage == nullptr || kartBox == nullptr || messages == nullptr || banner == nullptr ||
        gate == nullptr || picker == nullptr || settings == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the main UI cannot be made", false);
    Ormel::GameObject* pageCenter = nullptr;
    Game::UIPopUp* page = kit.PopUp("Settings Page", settingsObject, &pageCenter);
    kit.Box("Settings Board", pageCenter, 0, -12, 290, 190, 20, Rgb(0.1f, 0.35f, 0.4f));
    Ormel::GameObject* titleObject = kit.Node("Title", pageCenter, 0, 62);
    auto* title = builder.Script<Game::SettingsTitle>(titleObject, "SettingsTitle");
    builder.Script<Game::ShowAndHide>(titleObject, "ShowAndHide");
    auto* titleIcon = kit.Script<Game::UI2DSprite>("Title Icon", titleObject, "UI2DSprite");
    Game::UILabel* titleText = kit.Label("Title Text", titleObject, 0, 0, 200, 21, "Settings", 16);
    // A switch: its box takes the taps, its lever slides off to the left.
    auto toggle = [&](const char* name, float y, const char* method, Ormel::GameObject*& lever) -> Game::UIToggle* {
        kit.Label(name, pageCenter, -95, y, 90, 21, name, 13);
        Ormel::GameObject* go = kit.Box("Switch", pageCenter, 55, y, 180, 24, 21, Rgb(0.05f, 0.2f, 0.25f), true);
        auto* t = builder.Script<Game::UIToggle>(go, "UIToggle");
        lever = kit.Box("Lever", go, 60, 0, 40, 20, 22, Rgb(0.95f, 0.75f, 0.2f));
        if (t == nullptr)
            return (kit.failed = true, nullptr);
        // On, as the volumes start; its start would otherwise turn it off when the page first shows.
        t->startsActive = true;
        // Told of each change by name, once the switch has flipped.
        t->eventReceiver = Twin<OrmelEngine::GameObject>(settingsObject);
        t->functionName = brevix::NewStringUtf8(method);
        return t;
    };
    Ormel::GameObject* musicLever = nullptr;
    Ormel::GameObject* soundLever = nullptr;
    Game::UIToggle* music = toggle("Music", 30, "OnMusicChange", musicLever);
    Game::UIToggle* sound = toggle("Sound", 0, "OnSoundChange", soundLever);
    kit.Label("Steering", pageCenter, 0, -28, 120, 21, "Steering", 13);
    kit.Button("Left", pageCenter, -107.5f, -50, 70, 24, 21, Rgb(0.3f, 0.4f, 0.7f), "LEFT", settingsObject, "OnControlChangeLeft");
    kit.Button("Right", pageCenter, 107.5f, -50, 70, 24, 21, Rgb(0.3f, 0.4f, 0.7f), "RIGHT", settingsObject,
               "OnControlChangeRight");
    // The marker stands under the left button; the right side is 215 to the right of it.
    Ormel::GameObject* marker = kit.Box("Control Marker", pageCenter, -107.5f, -72, 30, 8, 23, Rgb(1.0f, 0.45f, 0.1f));
    Ormel::GameObject* backObject = nullptr;
    kit.Button("Back", settingsObject, -130, -95, 44, 22, 25, Rgb(0.8f, 0.25f, 0.2f), "BACK", settingsObject, "OnClickBack",
               &backObject);
    auto* backMover = backObject != nullptr ? builder.Script<Game::ShowAndHide>(backObject, "ShowAndHide") : nullptr;
    Ormel::GameObject* rateObject = nullptr;
    Ormel::GameObject* moreObject = nullptr;
    Game::UIButton* rate = kit.Button("Rate", pageCenter, -60, -90, 90, 20, 21, Rgb(0.3f, 0.3f, 0.35f), "RATE", settingsObject,
                                      "OnClickRate", &rateObject);
    Game::UIButton* more = kit.Button("More Games", pageCenter, 60, -90, 90, 20, 21, Rgb(0.3f, 0.3f, 0.35f), "MORE",
                                      settingsObject, "OnClickMore", &moreObject);
    Game::UIPopUp* languages = kit.PopUp("Languages Page", settingsObject, nullptr);
    Game::UIPopUp* help = kit.PopUp("Help Page", settingsObject, nullptr);
    Game::UIPopUp* gameSettings = kit.PopUp("Game Settings Page", settingsObject, nullptr);
    Game::UIPopUp* credits = kit.PopUp("Credits Page", settingsObject, nullptr);
    Game::UILabel* settingsAge = kit.Label("Settings Age", settingsObject, 0, 0, 40, 21, "", 12);
    Game::UILabel* language = kit.Label("Language", settingsObject, 0, 0, 100, 21, "", 12);
    Ormel::GameObject* creditsText = kit.Node("Credits Text", settingsObject, 0, -300);
    Ormel::GameObject* languageList = kit.Node("Language List", settingsObject);
    kit.Node("English", languageList);
    Ormel::GameObject* languageMarker = kit.Node("Language Marker", settingsObject);
    if (kit.failed || music == nullptr || sound == nullptr || backMover == nullptr || title == nullptr || rate == nullptr ||
        more == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the settings screen cannot be made", false);
    // Only the settings' page shows the back button, slid in from below.
    backMover->dest = OrmelEngine::Vector3{0.0f, -60.0f, 0.0f};
    title->iconTitle = titleIcon;
    title->txTitle = titleText;
    settings->popUpLanguage = languages;
    settings->wSettings = page;
    settings->wHelp = help;
    settings->wGameSettings = gameSettings;
    settings->wCredits = credits;
    settings->btnSettingsBack = backMover;
    settings->title = title;
    settings->tglSound = sound;
    settings->tglMusic = music;
    settings->btnRateGame = rate;
    settings->btnMoreGames = more;
    settings->btnSettings = settingsButton;
    settings->txUserAge = settingsAge;
    settings->txUserLanguage = language;
    settings->controlMarker = Twin<OrmelEngine::Transform>(marker->GetTransform());
    settings->leverMusic = Twin<OrmelEngine::Transform>(musicLever->GetTransform());
    settings->leverSounds = Twin<OrmelEngine::Transform>(soundLever->GetTransform());
    settings->grdCredits = Twin<OrmelEngine::Transform>(creditsText->GetTransform());
    settings->grdLanguages = Twin<OrmelEngine::Transform>(languageList->GetTransform());
    settings->languageMarker = Twin<OrmelEngine::Transform>(languageMarker->GetTransform());

    // The zone conductor: the kit camera's input, no animated groups.
    frontendkit::FillZoneConductor(kit, *zones, camera, rootObject);
    if (kit.failed || zones->UICam == nullptr)
        return (error = builder.Failed() ? builder.GetError() : "the zone conductor cannot be made", false);

    garage->tglWheels = wheels;
    garage->tglChasis = chasis;
    garage->tglEscape = escape;
    garage->EventListenerMoto = Twin<OrmelEngine::Collider>(kartBox);
    garage->pnlCustomStats = Twin<OrmelEngine::GameObject>(statsPanel);
    banner->h = bannerMover;
    banner->tx = bannerText;
    gate->mathOperation = question;
    gate->userResult = answer;
    gate->errorBadge = Twin<OrmelEngine::GameObject>(gateError);
    gate->acceptButton = Twin<OrmelEngine::GameObject>(gateAccept);
    manager->gameSettings = settings;
    manager->uiCustomize = garage;
    manager->upgradeStats = stats;
    manager->predefMessages = messages;
    manager->hiding = banner;
    manager->tournamentManager = tournamentsScreen;
    manager->webConnection = connection;
    manager->parental = gate;
    manager->popUpLegal = legal;
    manager->popUpAge = age;
    manager->selectName = picker;
    manager->MaskGarage = Twin<OrmelEngine::GameObject>(mask);
    manager->pMain = Twin<OrmelEngine::GameObject>(mainPanel);
    manager->pGeneric = Twin<OrmelEngine::GameObject>(header);
    manager->pSelectGame = Twin<OrmelEngine::GameObject>(selectGame);
    manager->pCustom = Twin<OrmelEngine::GameObject>(custom);
    manager->pTournaments = Twin<OrmelEngine::GameObject>(tournaments);
    manager->loader = Twin<OrmelEngine::GameObject>(spinner);
    manager->txUserAge = ageLabel;
    manager->txUserCoins = coins;
    manager->txUserDiamonds = diamonds;
    if (addition && !addition(scene, MainUIParts{managerObject, tournaments, tournamentsObject, tournamentsScreen, custom, banner, selectGame}, error))
        return false;
    scene.Finish(writer, made, files);
    return true;
}

bool PlaceMainUILevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files, std::string& error)
{
    return PlaceMainUI(writer, made, files, error, {});
}
} // namespace databuilder
