#include "tools/databuilder/DemoData.h"

#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/EngineClassPasses.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "game/demo/FallingBodyProbe.h"
#include "game/demo/FrameCounter.h"
#include "game/demo/KartDriver.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/TheoraMovie.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "tools/databuilder/RaceData.h"
#include "tools/databuilder/SceneBuilder.h"

namespace databuilder
{
namespace
{
// A static box 20 by 1 by 20 whose top lies at 0.
bool PlaceGround(DataFileWriter& writer, const std::string& file, MadeObjects& made, std::string& error)
{
    Ormel::GameObject* ground = PlaceGameObject(writer, "Ground", file, made);
    ground->GetTransform()->SetWorldPosition(Vector3f(0.0f, -0.5f, 0.0f));
    auto* box = static_cast<BoxCollider*>(CreateAndAddComponent(*ground, kClassBoxCollider, nullptr, &error));
    if (box == nullptr)
        return false;
    box->SetSize(Vector3f(20.0f, 1.0f, 20.0f));
    writer.Place(*box, file);
    return true;
}

// Scene 0's cameras: the main camera draws to the screen, a second one into a render texture
// of the shared assets. The texture's camera renders first although its depth is higher. The
// texture; null when a camera cannot be made.
RenderTexture* PlaceCameras(DataFileWriter& writer, MadeObjects& made, std::string& error)
{
    const int kMainCameraTag = 5;
    auto* texture = static_cast<RenderTexture*>(MakeObject(kClassRenderTexture, made));
    texture->SetName("CameraTarget");
    texture->SetWidth(256);
    texture->SetHeight(128);
    writer.Place(*texture, "sharedassets0.assets");
    Camera* main = PlaceDemoCamera(writer, "Main Camera", "mainData", made, error);
    Camera* textured = PlaceDemoCamera(writer, "Texture Camera", "mainData", made, error);
    if (main == nullptr || textured == nullptr)
        return nullptr;
    main->GetGameObject()->SetTag(kMainCameraTag);
    textured->SetDepth(5.0f);
    textured->SetTargetBuffers(texture);
    return texture;
}

// A script behaviour of the script on the game object, placed in the file.
bool PlaceScriptBehaviour(DataFileWriter& writer, Ormel::GameObject& gameObject, BrevixScript& script,
                          const std::string& file, std::string& error)
{
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(gameObject, kClassBrevixBehaviour, nullptr, &error));
    if (behaviour == nullptr)
        return false;
    behaviour->SetScript(PPtr<BrevixScript>(&script));
    writer.Place(*behaviour, file);
    return true;
}
// A kart of 100 kg on the ground: a chassis box and four wheels on springs, facing along z
// from near one edge of the ground so that it has room to roll; its script pushes it, then
// brakes.
bool PlaceDemoKart(DataFileWriter& writer, const std::string& file, BrevixScript& script, MadeObjects& made,
                   std::string& error)
{
    Ormel::GameObject* kart = PlaceGameObject(writer, "Kart", file, made);
    kart->GetTransform()->SetWorldPosition(Vector3f(5.0f, 1.0f, -7.0f));
    auto* body = static_cast<Rigidbody*>(CreateAndAddComponent(*kart, kClassRigidbody, nullptr, &error));
    auto* chassis = static_cast<BoxCollider*>(CreateAndAddComponent(*kart, kClassBoxCollider, nullptr, &error));
    if (body == nullptr || chassis == nullptr)
        return false;
    body->SetMass(100.0f);
    chassis->SetSize(Vector3f(1.5f, 0.3f, 2.5f));
    writer.Place(*body, file);
    writer.Place(*chassis, file);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.1f, 1.1f})
        {
            Ormel::GameObject* wheelObject = PlaceGameObject(writer, "Wheel", file, made);
            wheelObject->GetTransform()->SetParent(kart->GetTransform(), kWorldPositionStays);
            wheelObject->GetTransform()->SetLocalPosition(Vector3f(x, 0.0f, z));
            auto* wheel = static_cast<WheelCollider*>(CreateAndAddComponent(*wheelObject, kClassWheelCollider, nullptr, &error));
            if (wheel == nullptr)
                return false;
            wheel->SetRadius(0.4f);
            wheel->SetSuspensionDistance(0.3f);
            wheel->SetSuspensionSpring(JointSpring{20000.0f, 2000.0f, 0.5f});
            writer.Place(*wheel, file);
        }
    return PlaceScriptBehaviour(writer, *kart, script, file, error);
}
} // namespace

void StartDataBuilderEngine()
{
    if (IsEngineProcessSetUp())
        return;
    EngineProcessSetup();
    StartScriptRuntime();
    RunEngineClassRegistration();
    InitializeManagerContextClassIDs();
    RunClassInitHooks();
    RunEngineClassGraphicsPass();
}

bool BuildDemoDataFolder(const std::string& bundleFolder, std::string& error)
{
    MadeObjects made;
    DataFileWriter writer;

    // The script assets first: the script manager resolves their classes, so the behaviours
    // below get their script objects.
    BrevixManager* scripts = MakeScriptManager(made);
    BrevixScript* counterScript = MakeGameScript("Demo", "FrameCounter", made, error);
    BrevixScript* loaderScript = MakeGameScript("Demo", "AsyncLevelLoader", made, error);
    BrevixScript* probeScript = MakeGameScript("Demo", "FallingBodyProbe", made, error);
    BrevixScript* kartScript = MakeGameScript("Demo", "KartDriver", made, error);
    if (counterScript == nullptr || loaderScript == nullptr || probeScript == nullptr || kartScript == nullptr)
        return false;

    // Scene 0: the global managers first, as the player looks for them in file order.
    std::vector<std::string> scenes = {"Main", "Level0"};
    for (const DemoLevel& level : GetDemoLevels())
        scenes.push_back(level.name);
    ScriptMapper* shaderNames = nullptr;
    ResourceManager* resources = nullptr;
    if (!PlaceMainDataManagers(writer, made, *scripts, scenes, error, &resources, &shaderNames))
        return false;
    Ormel::GameObject* main = PlaceGameObject(writer, "Main", "mainData", made);
    if (!PlaceScriptBehaviour(writer, *main, *counterScript, "mainData", error) ||
        !PlaceScriptBehaviour(writer, *main, *loaderScript, "mainData", error))
        return false;
    RenderTexture* cameraTarget = PlaceCameras(writer, made, error);
    if (cameraTarget == nullptr)
        return false;

    // A listener at the scene's origin and a looping hum 2 units to its right, started when
    // the scene wakes.
    Ormel::GameObject* ears = PlaceGameObject(writer, "Ears", "mainData", made);
    Ormel::Component* listener = CreateAndAddComponent(*ears, kClassAudioListener, nullptr, &error);
    Ormel::GameObject* speaker = PlaceGameObject(writer, "Speaker", "mainData", made);
    speaker->GetTransform()->SetWorldPosition(Vector3f(2.0f, 0.0f, 0.0f));
    auto* hum = static_cast<AudioSource*>(CreateAndAddComponent(*speaker, kClassAudioSource, nullptr, &error));
    auto* humClip = static_cast<AudioClip*>(MakeObject(kClassAudioClip, made));
    if (listener == nullptr || hum == nullptr || humClip == nullptr)
        return false;
    humClip->SetName("Hum");
    humClip->Set3D(true);
    GiveDemoTone(*humClip, 1.0f, 22050, 440.0f);
    hum->SetClip(humClip->GetInstanceID());
    hum->SetLoop(true);
    hum->SetPlayOnAwake(true);
    writer.Place(*listener, "mainData");
    writer.Place(*hum, "mainData");

    // A unit box dropped from rest 3 units up onto the ground box, whose top is at 0; its
    // script logs the height after 100 steps, long after it came to rest.
    if (!PlaceGround(writer, "mainData", made, error))
        return false;
    Ormel::GameObject* falling = PlaceGameObject(writer, "FallingBody", "mainData", made);
    falling->GetTransform()->SetWorldPosition(Vector3f(0.0f, 3.0f, 0.0f));
    Ormel::Component* body = CreateAndAddComponent(*falling, kClassRigidbody, nullptr, &error);
    Ormel::Component* box = CreateAndAddComponent(*falling, kClassBoxCollider, nullptr, &error);
    if (body == nullptr || box == nullptr)
        return false;
    writer.Place(*body, "mainData");
    writer.Place(*box, "mainData");
    if (!PlaceScriptBehaviour(writer, *falling, *probeScript, "mainData", error))
        return false;

    if (!PlaceDemoKart(writer, "mainData", *kartScript, made, error))
        return false;

    auto* preload0 = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    preload0->m_Assets.push_back(PPtr<Object>(counterScript));
    preload0->m_Assets.push_back(PPtr<Object>(loaderScript));
    preload0->m_Assets.push_back(PPtr<Object>(probeScript));
    preload0->m_Assets.push_back(PPtr<Object>(kartScript));
    preload0->m_Assets.push_back(PPtr<Object>(cameraTarget));
    preload0->m_Assets.push_back(PPtr<Object>(humClip));
    writer.Place(*preload0, "sharedassets0.assets", 1);
    writer.Place(*counterScript, "sharedassets0.assets");
    writer.Place(*loaderScript, "sharedassets0.assets");
    writer.Place(*probeScript, "sharedassets0.assets");
    writer.Place(*kartScript, "sharedassets0.assets");
    writer.Place(*humClip, "sharedassets0.assets");

    // Scene 1.
    if (!PlaceLevelManagers(writer, "level0", made, error))
        return false;
    PlaceGameObject(writer, "Level", "level0", made);
    if (PlaceDemoCamera(writer, "Level Camera", "level0", made, error) == nullptr)
        return false;
    // The falling body is kept across the load: the next scene has the same ground.
    if (!PlaceGround(writer, "level0", made, error))
        return false;
    auto* preload1 = static_cast<PreloadData*>(MakeObject(kClassPreloadData, made));
    writer.Place(*preload1, "sharedassets1.assets", 1);
    if (!PlaceDemoLevels(writer, made, resources, error))
        return false;
    PlaceDefaultResources(writer, made, shaderNames);

    return writer.WriteAll(JoinPath(bundleFolder, "Data"), error) && WriteBundleInfoPlist(bundleFolder, error) &&
           WriteIntroMovie(bundleFolder, error);
}

bool PlaceDemoLevels(DataFileWriter& writer, MadeObjects& made, ResourceManager* resources, std::string& error)
{
    // The rendered levels follow as scenes 2, 3, ...: "level<n>" with "sharedassets<n + 1>.assets".
    for (size_t i = 0; i < GetDemoLevels().size(); ++i)
    {
        const DemoLevelFiles files{"level" + std::to_string(i + 1), "sharedassets" + std::to_string(i + 2) + ".assets",
                                   resources};
        if (!PlaceLevelManagers(writer, files.level, made, error) ||
            !GetDemoLevels()[i].place(writer, made, files, error))
            return false;
    }
    return true;
}

bool BuildDemoLevelFolder(const std::string& bundleFolder, const std::vector<std::string>& levelNames,
                          std::string& error)
{
    // Each level named, followed by the one it loads by name when it loads one.
    std::vector<const DemoLevel*> levels;
    for (const std::string& levelName : levelNames)
    {
        const DemoLevel* level = FindDemoLevel(levelName);
        if (level == nullptr)
        {
            error = "no demo level is called \"" + levelName + "\"";
            return false;
        }
        levels.push_back(level);
        if (level->next == nullptr)
            continue;
        const DemoLevel* next = FindDemoLevel(level->next);
        if (next == nullptr)
        {
            error = "no demo level is called \"" + std::string(level->next) + "\"";
            return false;
        }
        levels.push_back(next);
    }
    if (levels.empty())
    {
        error = "a folder of demo levels needs a level";
        return false;
    }
    std::vector<std::string> scenes;
    for (const DemoLevel* level : levels)
        scenes.push_back(level->name);
    MadeObjects made;
    DataFileWriter writer;
    BrevixManager* scripts = MakeScriptManager(made);
    ScriptMapper* shaderNames = nullptr;
    ResourceManager* resources = nullptr;
    if (!PlaceMainDataManagers(writer, made, *scripts, scenes, error, &resources, &shaderNames) ||
        !levels[0]->place(writer, made, DemoLevelFiles{"mainData", "sharedassets0.assets", resources}, error))
        return false;
    // Scene n after the first, as in the demo folder: "level<n - 1>" with "sharedassets<n>.assets".
    for (size_t n = 1; n < levels.size(); ++n)
    {
        const DemoLevelFiles files{"level" + std::to_string(n - 1), "sharedassets" + std::to_string(n) + ".assets",
                                   resources};
        if (!PlaceLevelManagers(writer, files.level, made, error) || !levels[n]->place(writer, made, files, error))
            return false;
    }
    PlaceDefaultResources(writer, made, shaderNames);
    return writer.WriteAll(JoinPath(bundleFolder, "Data"), error) && WriteBundleInfoPlist(bundleFolder, error) &&
           WriteIntroMovie(bundleFolder, error);
}

bool WriteIntroMovie(const std::string& bundleFolder, std::string& error)
{
    // Stored under the name the game's first scene asks for; the player knows the movie by its
    // content (Ogg Theora), not by the name.
    const std::string raw = JoinPath(JoinPath(bundleFolder, "Data"), "Raw");
    const std::string movie = EncodeIntroMovie();
    if (movie.empty() || !CreateDirectoryRecursive(raw) ||
        !WriteBytesToFile(movie.data(), movie.size(), JoinPath(raw, "QvLogoMov.mov")))
    {
        error = "cannot write the intro movie into " + raw;
        return false;
    }
    return true;
}
} // namespace databuilder
