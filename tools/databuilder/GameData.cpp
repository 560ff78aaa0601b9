// The game's bundle (GameData.h).

#include "tools/databuilder/GameData.h"

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "game/frontend/IntroVideo.h"
#include "scriptapi/Graphics/Font.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/HubLevel.h"
#include "tools/databuilder/RaceData.h"
#include "tools/databuilder/RaceDataParts.h"

namespace databuilder
{
namespace gamedata
{
const char* const kSharedAssets = "sharedassets0.assets";

// The main UI's ways on: the play button's zone offers the adventure, which opens the garage,
// and the garage's go button walks its areas into the hub.
bool AddMainUIWaysOn(frontendkit::KitLevel& scene, const MainUIParts& parts, std::string& error)
{
    using frontendkit::Rgb;
    frontendkit::Kit& kit = scene.kit;
    kit.Button("Adventure", parts.selectGamePanel, 0, -10, 140, 44, 4, Rgb(0.2f, 0.5f, 0.75f), "ADVENTURE",
               parts.managerObject, "OnClickAdventure");
    kit.Button("Go", parts.garagePanel, 125, -95, 60, 26, 30, Rgb(0.2f, 0.65f, 0.3f), "GO", parts.managerObject,
               "OnClickGo");
    if (kit.failed)
        return (error = scene.builder.Failed() ? scene.builder.GetError() : "the main UI's ways on cannot be made",
                false);
    frontendkit::FitRootToScreen(scene.root);
    return true;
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
    if (!PlaceMainDataManagers(writer, made, *scripts,
                               {kGameIntroScene, "LogosScene", "LoadCircuit", kTutorial, "MainUI", "InteractiveInterface",
                                kDemoCircuit},
                               error, &resources, &shaderNames, &settings))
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
    if (!PlaceRaceSharedAssets(scene, *resources, race))
        return (error = scene.GetError().empty() ? "the race's assets cannot be made" : scene.GetError(), false);
    std::vector<Object*> fontAssets;
    ::Font* hudFont = MakeDemoTextFont("HUD Font", made, fontAssets);
    if (hudFont == nullptr)
        return (error = "the HUD's font cannot be made", false);
    for (Object* asset : fontAssets)
        writer.Place(*asset, level::kSharedAssets);
    auto* hudFontMaterial = static_cast<Ormel::Material*>(fontAssets.back());

    scene.SetFile("mainData");
    if (!level::PlaceIntro(writer, scene, made, error))
        return false;

    // Scene n after the first is "level<n - 1>" with "sharedassets<n>.assets".
    for (int n = 1; n <= 6; ++n)
        if (!PlaceLevelManagers(writer, "level" + std::to_string(n - 1), made, error))
            return false;
    if (!PlaceGameLogosScene(writer, made, DemoLevelFiles{"level0", "sharedassets1.assets", resources}, error))
        return false;
    scene.SetFile("level1");
    bool placed = PlaceLoadingCircuitScene(scene);
    scene.SetFile("level2");
    Game::PauseMenu* tutorialPause = nullptr;
    // No demo script in the game's scenes: no tyre-track layer, no wheel log, no stand-in for the
    // tournament list (the guided race opens from the logos with no tournament chosen, so it runs
    // its steps without the tips a tournament's circuit switches on).
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps, false) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), &tutorialPause, false) &&
             PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont, hudFontMaterial, false) &&
             PlaceTutorialRace(scene, Twin<OrmelEngine::Font>(hudFont), tutorialPause, false);
    scene.SetFile("level5");
    placed = placed && PlaceDemoCircuit(scene, race, kDemoCircuitLaps, false) &&
             PlaceRaceHud(scene, race, Twin<OrmelEngine::Font>(hudFont), nullptr, false) &&
             PlaceRaceHudWheel(scene, Twin<OrmelEngine::Font>(hudFont), hudFont, hudFontMaterial, false);
    if (!placed || scene.Failed())
        return (error = scene.GetError().empty() ? "the game's race scenes cannot be made" : scene.GetError(), false);
    if (!PlaceMainUI(writer, made, DemoLevelFiles{"level3", "sharedassets4.assets", resources}, error,
                     level::AddMainUIWaysOn) ||
        !PlaceGameHubLevel(writer, made, DemoLevelFiles{"level4", "sharedassets5.assets", resources}, error))
        return false;
    // The scenes the race's builder made keep their assets with the first scene's.
    for (int n : {2, 3, 6})
    {
        auto* preload = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
        writer.Place(*preload, "sharedassets" + std::to_string(n) + ".assets", 1);
    }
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
