// The game's bundle (GameData.h).

#include "tools/databuilder/GameData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "game/frontend/DeviceBack.h"
#include "game/frontend/IntroVideo.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/UIManager.h"
#include "game/race/GuidedRaceTournament.h"
#include "game/race/TutorialRace.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/ui/CanvasScaler.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/GameCircuits.h"
#include "tools/databuilder/GameLanguages.h"
#include "tools/databuilder/GameMainScreens.h"
#include "tools/databuilder/GameNightLights.h"
#include "tools/databuilder/GameRaceEnd.h"
#include "tools/databuilder/GameTournaments.h"
#include "tools/databuilder/HubLevel.h"
#include "tools/databuilder/RaceData.h"
#include "tools/databuilder/RaceDataParts.h"

namespace databuilder
{
namespace gamedata
{
const char* const kSharedAssets = "sharedassets0.assets";

// A 24-pixel icon drawn by the function (a texel's colour, transparent outside the shape) as a
// sprite over its texture, among the scene's assets.
template <class Shape>
OrmelEngine::Sprite* Icon(frontendkit::KitLevel& scene, MadeObjects& made, const char* name, Shape shape,
                          std::string& error)
{
    constexpr int kSize = 24;
    Texture2D* texture = MakePixelTexture(name, kSize, kSize, shape, made, error);
    if (texture == nullptr)
        return nullptr;
    auto* sprite = static_cast<Sprite*>(MakeObject(kClassSprite, made));
    sprite->SetName((std::string(name) + " Sprite").c_str());
    sprite->Initialize(Rectf(0.0f, 0.0f, (float)kSize, (float)kSize), Vector2f(0.5f, 0.5f), 100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->GetRenderData().textureRect = Rectf(0.0f, 0.0f, (float)kSize, (float)kSize);
    scene.assets.push_back(texture);
    scene.assets.push_back(sprite);
    return Twin<OrmelEngine::Sprite>(sprite);
}

// The main UI's message pop-up's icons: a coin, a diamond, a tick and a crossed-out signal.
bool GiveMessageIcons(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made, std::string& error)
{
    const ColorRGBA32 clear(0, 0, 0, 0);
    auto* manager = Twin<OrmelEngine::GameObject>(parts.managerObject)->GetComponent<Game::UIManager>();
    Game::UIMessagePopUp* messages = manager != nullptr ? manager->predefMessages : nullptr;
    if (messages == nullptr)
        return (error = "the main UI has no message pop-up", false);
    messages->iconNoMoney = Icon(scene, made, "Message Coin", [&](int x, int y) {
        const int dx = x - 12, dy = y - 12;
        return dx * dx + dy * dy <= 110 ? ColorRGBA32(250, 200, 40, 255) : clear;
    }, error);
    messages->iconNoDiamonds = Icon(scene, made, "Message Diamond", [&](int x, int y) {
        return std::abs(x - 12) + std::abs(y - 12) <= 11 ? ColorRGBA32(80, 220, 255, 255) : clear;
    }, error);
    messages->iconCheck = Icon(scene, made, "Message Tick", [&](int x, int y) {
        // Two strokes: down from the left to the bottom, then up to the right.
        const bool shortStroke = x >= 3 && x <= 10 && std::abs(y - (14 - (x - 3))) <= 2;
        const bool longStroke = x >= 9 && x <= 21 && std::abs(y - (7 + (x - 9))) <= 2;
        return shortStroke || longStroke ? ColorRGBA32(90, 220, 90, 255) : clear;
    }, error);
    messages->iconNoInternet = Icon(scene, made, "Message No Signal", [&](int x, int y) {
        const bool bar = x % 6 < 4 && y < 4 + 5 * (x / 6);
        const bool cross = std::abs(x - y) <= 1 || std::abs(x + y - 23) <= 1;
        return cross ? ColorRGBA32(230, 60, 60, 255) : bar ? ColorRGBA32(220, 220, 220, 255) : clear;
    }, error);
    return messages->iconNoMoney != nullptr && messages->iconNoDiamonds != nullptr && messages->iconCheck != nullptr &&
           messages->iconNoInternet != nullptr;
}

// The object of that name at or below the transform; null when none.
Transform* FindBelow(Transform& transform, const char* name)
{
    if (std::string(transform.GetGameObject()->GetName()) == name)
        return &transform;
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i); child != nullptr)
            if (Transform* found = FindBelow(*child, name))
                return found;
    return nullptr;
}

// The stat screen's rows stand 10 left of the middle, so on a 4:3 screen (320 wide) they touch its
// left edge: in the game they stand in the middle, 10 from either edge.
bool CentreStatRows(frontendkit::KitLevel& scene, std::string& error)
{
    Transform* panel = FindBelow(*scene.root->GetTransform(), "Stats Panel");
    Transform* stats = panel != nullptr ? FindBelow(*panel, "Stats") : nullptr;
    if (stats == nullptr)
        return (error = "the main UI has no stat screen", false);
    Vector3f at = stats->GetLocalPosition();
    at.x += 10.0f;
    stats->SetLocalPosition(at);
    return true;
}

// The settings page's back button stands where every screen's back stands, at the upper left
// (inside the page's board, under the header), not at the lower left beside RATE.
bool PlaceSettingsBackAtTheTop(frontendkit::KitLevel& scene, std::string& error)
{
    Transform* settings = FindBelow(*scene.root->GetTransform(), "Settings");
    Transform* back = settings != nullptr ? FindBelow(*settings, "Back") : nullptr;
    if (back == nullptr)
        return (error = "the main UI's settings page has no back button", false);
    Vector3f at = back->GetLocalPosition();
    at.x = -118.0f;
    at.y = 68.0f;
    back->SetLocalPosition(at);
    return true;
}

// The main UI's ways back from the game modes and the garage's areas: a BACK at the lower left,
// across from the garage's GO (the stat screen's rows fill the upper left), which the back key
// presses too (after the settings page's, whose screen stands over them). The modes' BACK lies
// under the garage's backdrop, so that in the garage only the garage's shows.
bool AddMainUIWaysBack(frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& error)
{
    frontendkit::Kit& kit = scene.kit;
    const OrmelEngine::Color red = frontendkit::Rgb(0.8f, 0.25f, 0.2f);
    Ormel::GameObject* modes = nullptr;
    Ormel::GameObject* garage = nullptr;
    kit.Button("Modes Back", parts.selectGamePanel, -125, -95, 60, 26, 5, red, "BACK", parts.managerObject, "OnClickReturn",
               &modes);
    kit.Button("Garage Back", parts.garagePanel, -125, -95, 60, 26, 30, red, "BACK", parts.managerObject, "OnClickReturn",
               &garage);
    Transform* holder = FindBelow(*scene.root->GetTransform(), "Device Back");
    auto* back = holder != nullptr ? Twin<OrmelEngine::GameObject>(holder->GetGameObject())->GetComponent<Game::DeviceBack>()
                                   : nullptr;
    if (kit.failed || modes == nullptr || garage == nullptr || back == nullptr || back->backs == nullptr)
        return (error = "the main UI's ways back cannot be made", false);
    const int32_t count = back->backs->Count();
    auto* backs = brevix::NewArray<OrmelEngine::GameObject*>(count + 2);
    for (int32_t i = 0; i < count; ++i)
        (*backs)[i] = (*back->backs)[i];
    (*backs)[count] = Twin<OrmelEngine::GameObject>(garage);
    (*backs)[count + 1] = Twin<OrmelEngine::GameObject>(modes);
    back->backs = backs;
    return true;
}

// The main UI's ways on: the play button's zone offers the adventure, which opens the garage,
// and the garage's go button walks its areas into the hub.
bool AddMainUIWaysOn(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made, std::string& error)
{
    if (!GiveMessageIcons(scene, parts, made, error) || !CentreStatRows(scene, error) ||
        !PlaceSettingsBackAtTheTop(scene, error) || !AddGameMainScreens(scene, parts, error) ||
        !AddMainUIWaysBack(scene, parts, error))
        return false;
    using frontendkit::Rgb;
    frontendkit::Kit& kit = scene.kit;
    kit.Button("Adventure", parts.selectGamePanel, 0, 12, 140, 44, 4, Rgb(0.2f, 0.5f, 0.75f), "ADVENTURE",
               parts.managerObject, "OnClickAdventure");
    kit.Button("Go", parts.garagePanel, 125, -95, 60, 26, 30, Rgb(0.2f, 0.65f, 0.3f), "GO", parts.managerObject,
               "OnClickGo");
    // The garage's areas cover the main and game-mode panels below the header: their boards and
    // buttons would otherwise show between the garage's rows.
    kit.Box("Garage Backdrop", parts.garagePanel, 0, -15, 480, 210, 15, Rgb(0.08f, 0.09f, 0.13f));
    if (kit.failed)
        return (error = scene.builder.Failed() ? scene.builder.GetError() : "the main UI's ways on cannot be made",
                false);
    frontendkit::FitRootToScreen(scene.root);
    return true;
}

// The race's canvases are laid out for a screen 240 high, and stood in the screen's own pixels,
// small on a phone and tiny on a tablet: in the game each root canvas of a race scene follows the
// screen's height as if it were kRaceCanvasHeight high, so the clock, the counters, the wheel, the
// guided race's steps and tips and the pause menu take the same share of every screen (at 240
// they would crowd the mini-map and the place counter, which keep their own sizes).
constexpr float kRaceDesignHeight = 240.0f;
constexpr float kRaceCanvasHeight = 360.0f;

std::vector<Ormel::GameObject*> RootCanvases()
{
    std::vector<Ormel::GameObject*> roots;
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        Transform* transform = gameObject->GetTransform();
        if (transform != nullptr && transform->GetParent() == nullptr &&
            gameObject->QueryComponent<UI::Canvas>() != nullptr)
            roots.push_back(gameObject);
    }
    return roots;
}

// The root canvases made so far, which the next scene's scaling passes over.
void NoteRootCanvases(std::set<int>& scaled)
{
    for (Ormel::GameObject* root : RootCanvases())
        scaled.insert(root->GetInstanceID());
}

bool ScaleRaceCanvases(SceneBuilder& scene, std::set<int>& scaled)
{
    for (Ormel::GameObject* gameObject : RootCanvases())
    {
        if (!scaled.insert(gameObject->GetInstanceID()).second)
            continue;
        auto* scaler = scene.EngineScript<OrmelEngine::UI::CanvasScaler>(gameObject, "CanvasScaler", "OrmelEngine.UI");
        if (scaler == nullptr)
            return false;
        scaler->m_UiScaleMode = OrmelEngine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->m_ReferenceResolution = OrmelEngine::Vector2{kRaceCanvasHeight * 16.0f / 9.0f, kRaceCanvasHeight};
        scaler->m_MatchWidthOrHeight = 1.0f;
    }
    return true;
}

// The guided race's tips' close button stands at the right of the tips' column, level with its
// lowest tip: below the tips (the demo's place) it lay over the guide's Left and Right buttons,
// and further down over the power-up button. It is drawn on a scaled canvas but touched through a
// box in front of the race camera placed for the 240-high design: the box goes where the button
// shows, at the canvas's scale, so the button answers there.
constexpr float kTipsCloseX = 158.0f;
constexpr float kTipsCloseY = -14.0f;

bool FitTipsCloseTouch()
{
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    Ormel::GameObject* touch = nullptr;
    UI::RectTransform* shown = nullptr;
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        const std::string name = gameObject->GetName();
        Transform* parent = gameObject->GetTransform()->GetParent();
        if (name == "CloseTouch")
            touch = gameObject;
        // The plate on the tips' veil.
        else if (name == "Close" && parent != nullptr && std::string(parent->GetGameObject()->GetName()) == "Back")
            shown = dynamic_cast<UI::RectTransform*>(gameObject->GetTransform());
    }
    auto* box = touch != nullptr ? touch->QueryComponent<BoxCollider>() : nullptr;
    Transform* view = touch != nullptr ? touch->GetTransform()->GetParent() : nullptr;
    auto* camera = view != nullptr ? view->GetGameObject()->QueryComponent<Camera>() : nullptr;
    if (box == nullptr || shown == nullptr || camera == nullptr)
        return false;
    shown->SetAnchoredPosition(Vector2f(kTipsCloseX, kTipsCloseY));
    // The camera's units a canvas unit at the box's depth, the canvas standing kRaceCanvasHeight
    // high on the screen.
    Vector3f at = touch->GetTransform()->GetLocalPosition();
    const float unitsPerCanvasUnit =
        2.0f * at.z * std::tan(camera->GetFov() * 0.5f * 3.14159265f / 180.0f) / kRaceCanvasHeight;
    at.x = kTipsCloseX * unitsPerCanvasUnit;
    at.y = kTipsCloseY * unitsPerCanvasUnit;
    touch->GetTransform()->SetLocalPosition(at);
    const float share = kRaceDesignHeight / kRaceCanvasHeight;
    Vector3f size = box->GetSize();
    box->SetSize(Vector3f(size.x * share, size.y * share, size.z));
    return true;
}

// The guided race's step banner stands between the player's kart and the progress bar at the
// bottom: at its place above the middle it ran under the mini-map's corner (a camera's rectangle
// at the upper right) and under the tips, which open over the middle.
bool LowerTheStepBanner()
{
    dynamic_array<Object*> objects;
    FindObjectsOfClass(kClassGameObject, &objects, false);
    for (Object* object : objects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        if (Twin<OrmelEngine::GameObject>(gameObject)->GetComponent<Game::TutorialInterface>() == nullptr)
            continue;
        Transform* step = FindBelow(*gameObject->GetTransform(), "Step");
        auto* rect = step != nullptr ? dynamic_cast<UI::RectTransform*>(step) : nullptr;
        if (rect == nullptr)
            return false;
        rect->SetAnchoredPosition(Vector2f(0.0f, -130.0f));
        return true;
    }
    return false;
}

// The guided race's own tournament, which marks its circuit for the race's tips while no tournament
// has been chosen (a fresh save comes from the logos).
bool PlaceGuidedRaceTournament(SceneBuilder& scene)
{
    Ormel::GameObject* holder = scene.Make("Guided Race Tournament", Vector3f(0.0f, 0.0f, 0.0f));
    return scene.Script<Game::GuidedRaceTournament>(holder, "GuidedRaceTournament") != nullptr;
}

// The first scene: a black view under the intro's script, which plays the movie.
bool PlaceIntro(DataFileWriter& writer, SceneBuilder& scene, MadeObjects& made, std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "Intro Camera", "mainData", made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    auto* intro = scene.Script<Game::IntroVideo>(camera->GetGameObject(), "IntroVideo");
    if (intro == nullptr)
        return (error = scene.GetError(), false);
    intro->MaxWait = kGameIntroMaxWait;
    return true;
}
} // namespace gamedata

bool BuildGameDataFolder(const std::string& bundleFolder, std::string& error)
{
    namespace level = gamedata;
    MadeObjects made;
    DataFileWriter writer;
    RegisterRaceTagsAndLayers();

    BrevixManager* scripts = MakeScriptManager(made);
    ResourceManager* resources = nullptr;
    ScriptMapper* shaderNames = nullptr;
    PlayerSettings* settings = nullptr;
    // The catalogue's circuits follow the hub's quick-race circuit, scene 7 on.
    std::vector<std::string> sceneNames = {kGameIntroScene, "LogosScene", "LoadCircuit", kTutorial, "MainUI",
                                           "InteractiveInterface", kDemoCircuit};
    for (const CircuitDescription& circuit : GameCircuits())
        sceneNames.push_back(circuit.name);
    const int circuitScenes = (int)GameCircuits().size();
    if (!PlaceMainDataManagers(writer, made, *scripts, sceneNames, error, &resources, &shaderNames, &settings))
        return false;
    if (resources == nullptr || settings == nullptr)
        return (error = "no resource manager or player settings", false);
    // A landscape game: it starts in landscape and turns only between the two landscapes.
    settings->defaultScreenOrientation = kGameScreenOrientation;
    settings->allowedAutorotateToPortrait = false;
    settings->allowedAutorotateToPortraitUpsideDown = false;

    // The race's assets, shared by the guided race and the circuit.
    SceneBuilder scene(writer, made);
    RaceAssets race;
    scene.SetFile(level::kSharedAssets);
    auto* preload0 = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    writer.Place(*preload0, level::kSharedAssets, 1);
    if (!PlaceRaceSharedAssets(scene, *resources, race) || !PlaceShopPartPrefabs(scene, *resources) ||
        !PlaceGameDriverPrefabs(scene, *resources) || !GiveGameRivals(race) || !GiveChassisHeadlamps(scene))
        return (error = scene.GetError().empty() ? "the race's assets cannot be made" : scene.GetError(), false);
    std::vector<Object*> fontAssets;
    ::Font* hudFont = MakeDemoTextFont("HUD Font", made, fontAssets);
    if (hudFont == nullptr)
        return (error = "the HUD's font cannot be made", false);
    for (Object* asset : fontAssets)
        writer.Place(*asset, level::kSharedAssets);
    auto* hudFontMaterial = static_cast<Ormel::Material*>(fontAssets.back());
    if (!PlaceGameLanguages(writer, made, scene, *resources, error) || !PlaceGameSounds(scene, *resources, error))
        return false;
    // The hub's quick race draws from the game's circuits (the hub's own list is the demo's).
    if (!PlaceQuickRaceCircuitList(scene, *resources) || !PlaceCircuitLoadingPictures(scene, *resources))
        return (error = scene.GetError(), false);
    // The server client's bases, read by the first client that wakes (the hub's).
    if (PlaceTextResource(scene, DemoLevelFiles{"mainData", level::kSharedAssets, resources}, "WebSettings",
                          WebSettingsText(), error) == nullptr)
        return false;

    scene.SetFile("mainData");
    if (!level::PlaceIntro(writer, scene, made, error))
        return false;

    // Scene n after the first is "level<n - 1>" with "sharedassets<n>.assets".
    for (int n = 1; n <= 6 + circuitScenes; ++n)
        if (!PlaceLevelManagers(writer, "level" + std::to_string(n - 1), made, error))
            return false;
    if (!PlaceGameLogosScene(writer, made, DemoLevelFiles{"level0", "sharedassets1.assets", resources}, error))
        return false;
    if (!PlaceGameLoadingScene(writer, made, DemoLevelFiles{"level1", "sharedassets2.assets", resources}, error))
        return false;
    bool placed = true;
    std::set<int> scaledCanvases;
    level::NoteRootCanvases(scaledCanvases);
    scene.SetFile("level2");
    Game::PauseMenu* tutorialPause = nullptr;
    Game::GUIManager* tutorialHud = nullptr;
    std::set<InstanceID> madeTutorialHud;
    // No demo script in the game's scenes: no tyre-track layer, no wheel log, no stand-in for the
    // tournament list (the guided race opens from the logos with no tournament chosen, so it runs
    // its steps without the tips a tournament's circuit switches on).
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps, false) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), &tutorialPause, false, &tutorialHud) &&
             PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont, hudFontMaterial, false) &&
             PlaceTutorialRace(scene, Twin<OrmelEngine::Font>(hudFont), tutorialPause, false) &&
             level::PlaceGuidedRaceTournament(scene);
    placed = placed && level::ScaleRaceCanvases(scene, scaledCanvases) && level::FitTipsCloseTouch() &&
             level::LowerTheStepBanner();
    // The guided race ends on the circuits' end screens, whose canvas has its own scale.
    placed = placed && PlaceGameRaceEnd(scene, race, Twin<OrmelEngine::Font>(hudFont), tutorialHud, madeTutorialHud);
    level::NoteRootCanvases(scaledCanvases);
    scene.SetFile("level5");
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps, false) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), nullptr, false, nullptr, true) &&
             PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont, hudFontMaterial, false) &&
             level::ScaleRaceCanvases(scene, scaledCanvases);
    std::set<InstanceID> madeCircuitHuds;
    NoteMadeRaceHuds(madeCircuitHuds);
    for (int k = 0; k < circuitScenes && placed; ++k)
    {
        scene.SetFile("level" + std::to_string(6 + k));
        const CircuitDescription& circuit = GameCircuits()[(size_t)k];
        const CircuitTrack track = MakeCircuitTrack(circuit);
        Game::GUIManager* hud = nullptr;
        placed = PlaceGameCircuit(scene, race, circuit) &&
                 PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), nullptr, false, &hud, true) &&
                 PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont, hudFontMaterial, false, &track) &&
                 level::ScaleRaceCanvases(scene, scaledCanvases) &&
                 PlaceGameRaceEnd(scene, race, Twin<OrmelEngine::Font>(hudFont), hud, madeCircuitHuds);
        // The end screens' canvas has its own scale.
        level::NoteRootCanvases(scaledCanvases);
    }
    if (!placed || scene.Failed())
        return (error = scene.GetError().empty() ? "the game's race scenes cannot be made" : scene.GetError(), false);
    if (!PlaceMainUI(writer, made, DemoLevelFiles{"level3", "sharedassets4.assets", resources}, error,
                     [&made, resources](frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& failure) {
                         return level::AddMainUIWaysOn(scene, parts, made, failure) &&
                                AddGameGarage(scene, parts, made, *resources, failure) &&
                                AddGameWeeklyTournaments(scene, parts, made, *resources, failure);
                     }) ||
        !PlaceGameHubLevel(writer, made, DemoLevelFiles{"level4", "sharedassets5.assets", resources}, error))
        return false;
    // The scenes the race's builder made keep their assets with the first scene's.
    std::vector<int> raceScenes = {3, 6};
    for (int k = 0; k < circuitScenes; ++k)
        raceScenes.push_back(7 + k);
    for (int n : raceScenes)
    {
        auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
        writer.Place(*preload, "sharedassets" + std::to_string(n) + ".assets", 1);
    }
    std::vector<std::string> untranslated;
    std::vector<std::string> files = {"mainData", "level0", "level1", "level2", "level3", "level4", "level5"};
    for (int k = 0; k < circuitScenes; ++k)
        files.push_back("level" + std::to_string(6 + k));
    for (const std::string& file : files)
        if (!LocaliseGameScene(scene, writer, file, untranslated, error))
            return false;
    FindUntranslatedKeys(*resources, untranslated);
    for (const std::string& text : untranslated)
        std::fprintf(stderr, "The text of %s has no entry in the game's languages\n", text.c_str());
    for (BrevixScript* script : scene.GetScripts())
    {
        writer.Place(*script, level::kSharedAssets);
        preload0->m_Assets.push_back(PPtr<Object>(script));
    }
    PlaceDefaultResources(writer, made, shaderNames);
    return writer.WriteAll(JoinPath(bundleFolder, "Data"), error) && WriteBundleInfoPlist(bundleFolder, error) &&
           WriteIntroMovie(bundleFolder, error);
}
} // namespace databuilder
