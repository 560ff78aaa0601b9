// A level of 10,000 game objects (transform, mesh filter, mesh renderer, box collider and a
// script behaviour each) loaded from its stored file through the persistent manager, as the
// loading thread reads it and the main thread then registers and wakes it, against building
// the same objects in code from values already in memory: the same classes, components and
// registrations, no file. Both share the mesh, material and script asset of one stored
// shared-assets file, loaded once. Also the longest main-thread frame while the loading
// thread reads the level through the preload manager.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Jobs/AsyncOperation.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "bench/common/RatioMain.h"
#include "scriptapi/Core/Object.h"
#include "tools/databuilder/DataFileWriter.h"

namespace levelloadbench
{
constexpr int kObjectCount = 10000;
constexpr const char* kImage = "Bench.dll";
long s_Updates = 0;

struct Spinner : OrmelEngine::BrevixBehaviour
{
    void Update() { ++s_Updates; }
    BREVIX_CLASS(Spinner)
};
BREVIX_DEFINE_CLASS(Spinner, OrmelEngine::BrevixBehaviour, kImage, "Bench", "Spinner", brevix::kTypePublic)
{
    d.AddMethod<&Spinner::Update>("Update");
}

// What each game object is built from: the values a level stores.
struct ObjectValues
{
    std::string name;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
    Vector3f boxCenter;
    Vector3f boxSize;
};
std::vector<ObjectValues> s_Values;

struct SharedAssets
{
    InstanceID mesh = 0;
    InstanceID material = 0;
    InstanceID script = 0;
};
SharedAssets s_Shared;

std::string s_Folder;
std::string s_LevelPath;
std::string s_SharedPath;
ClassID s_MeshFilter, s_MeshRenderer, s_BoxCollider;

void MakeValues()
{
    s_Values.resize(kObjectCount);
    for (int i = 0; i < kObjectCount; ++i)
    {
        ObjectValues& values = s_Values[(size_t)i];
        values.name = "object" + std::to_string(i);
        // On a grid three units apart, so that the boxes do not overlap: a level does not
        // pile its colliders into each other.
        values.position = Vector3f((float)(i % 100) * 3.0f, (float)(i % 7) * 0.1f, (float)(i / 100) * 3.0f);
        values.rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        values.scale = Vector3f(1.0f, 1.0f + (float)(i % 3), 1.0f);
        values.boxCenter = Vector3f(0.0f, 0.5f, 0.0f);
        values.boxSize = Vector3f(1.0f, 1.0f + (float)(i % 5) * 0.25f, 1.0f);
    }
}

// One game object of the level, built in code as an editor would before storing it.
Ormel::GameObject* BuildObject(const ObjectValues& values, const SharedAssets& shared)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(values.name.c_str());
    auto* transform = static_cast<Transform*>(CreateAndAddComponent(*gameObject, kClassTransform, nullptr));
    transform->SetLocalPosition(values.position);
    transform->SetLocalRotation(values.rotation);
    transform->SetLocalScale(values.scale);
    static_cast<MeshFilter*>(CreateAndAddComponent(*gameObject, s_MeshFilter, nullptr))->SetSharedMesh(shared.mesh);
    auto* renderer = static_cast<Renderer*>(CreateAndAddComponent(*gameObject, s_MeshRenderer, nullptr));
    renderer->SetMaterialCount(1);
    renderer->SetMaterialAt(shared.material, 0);
    auto* box = static_cast<BoxCollider*>(CreateAndAddComponent(*gameObject, s_BoxCollider, nullptr));
    box->SetCenter(values.boxCenter);
    box->SetSize(values.boxSize);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    behaviour->SetScript(PPtr<BrevixScript>::FromInstanceID(shared.script));
    gameObject->Activate();
    return gameObject;
}

// The shared assets and the level, written with the engine's own writer before the
// persistent manager exists; every object made for them is destroyed again.
bool WriteFixture()
{
    char pattern[] = "/tmp/ormel-level-load-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    s_Folder = pattern;
    // The data folder: the level names its shared assets by name in it.
    SetBaseFolderPath(s_Folder);
    s_LevelPath = "level0";
    s_SharedPath = "sharedassets0.assets";

    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->SetName("box");
    const Vector3f corners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                 {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    const uint16_t faces[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    mesh->SetVertices(corners, 8);
    mesh->SetTriangles(faces, 36, 0, kPrimitiveTriangles, Mesh::kIndices16Bit);
    auto* material =
        static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->SetName("box");
    BrevixScript* script = CreateBrevixScriptForClass(levelloadbench::Spinner::StaticClass());
    SharedAssets shared{mesh->GetInstanceID(), material->GetInstanceID(), script->GetInstanceID()};

    std::vector<Ormel::GameObject*> built;
    bool written = false;
    {
        databuilder::DataFileWriter writer;
        writer.Place(*mesh, "sharedassets0.assets");
        writer.Place(*material, "sharedassets0.assets");
        writer.Place(*script, "sharedassets0.assets");
        for (const ObjectValues& values : s_Values)
        {
            Ormel::GameObject* gameObject = BuildObject(values, shared);
            built.push_back(gameObject);
            writer.Place(*gameObject, "level0");
            for (int c = 0; c < gameObject->GetComponentCount(); ++c)
                writer.Place(*gameObject->GetComponentAtIndex(c), "level0");
        }
        std::string error;
        written = writer.WriteAll(s_Folder, error);
        if (!written)
            std::fprintf(stderr, "level fixture: %s\n", error.c_str());
    }
    for (Ormel::GameObject* gameObject : built)
        DestroyObjectHighLevel(gameObject);
    DeleteObject(script);
    DeleteObject(material);
    DeleteObject(mesh);
    return written;
}

// The shared assets, loaded once and kept: the level's references resolve to them.
bool LoadSharedAssets()
{
    PersistentManager& manager = GetPersistentManager();
    if (manager.LoadWholeFileThreaded(s_SharedPath, nullptr, nullptr, -1, false, nullptr) != 0)
        return false;
    manager.IntegrateAllPending();
    s_Shared.mesh = manager.InstanceIdForFileAndLocalId(s_SharedPath, 1);
    s_Shared.material = manager.InstanceIdForFileAndLocalId(s_SharedPath, 2);
    s_Shared.script = manager.InstanceIdForFileAndLocalId(s_SharedPath, 3);
    return dynamic_pptr_cast<Mesh>(FindObjectByInstanceID(s_Shared.mesh)) != nullptr &&
           dynamic_pptr_cast<BrevixScript>(FindObjectByInstanceID(s_Shared.script)) != nullptr;
}

// Game objects the player's start-up made, which are not the level's.
std::set<InstanceID> s_StartUpObjects;

// The scene's game objects (those not from a file) that the level or the build made.
std::vector<Ormel::GameObject*> SceneGameObjects()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindObjectsOfClass(kClassGameObject, &objects, false);
    std::vector<Ormel::GameObject*> scene;
    for (Object* object : objects)
        if (!object->IsPersistent() && s_StartUpObjects.count(object->GetInstanceID()) == 0)
            scene.push_back(static_cast<Ormel::GameObject*>(object));
    return scene;
}

// The scene must hold every object, active, with its components in place and its values as
// built, and the behaviours must update once each in one pass.
bool CheckScene(benchmark::State& state)
{
    std::vector<Ormel::GameObject*> scene = SceneGameObjects();
    if (scene.size() != (size_t)kObjectCount)
    {
        state.SkipWithError("the scene does not hold every game object");
        return false;
    }
    size_t wrong = 0;
    for (Ormel::GameObject* gameObject : scene)
    {
        MeshFilter* filter = gameObject->QueryComponent<MeshFilter>();
        BoxCollider* box = gameObject->QueryComponent<BoxCollider>();
        Transform* transform = gameObject->GetTransform();
        if (!gameObject->IsActive() || gameObject->GetComponentCount() != 5 || filter == nullptr || box == nullptr ||
            transform == nullptr || filter->GetSharedMesh() != s_Shared.mesh)
            ++wrong;
    }
    // The last object's values, looked up by its name.
    const ObjectValues& last = s_Values.back();
    auto found = std::find_if(scene.begin(), scene.end(),
                              [&](Ormel::GameObject* gameObject) { return last.name == gameObject->GetName(); });
    auto same = [](const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    if (found == scene.end() || !same((*found)->GetTransform()->GetLocalPosition(), last.position) ||
        !same((*found)->QueryComponent<BoxCollider>()->GetSize(), last.boxSize))
        ++wrong;
    long before = s_Updates;
    GetBehaviourManager().Update();
    GetBehaviourManager().Update();
    if (wrong != 0 || s_Updates - before < kObjectCount)
    {
        state.SkipWithError("a loaded or built object is not as it was stored");
        return false;
    }
    return true;
}

void DestroyScene()
{
    for (Ormel::GameObject* gameObject : SceneGameObjects())
        DestroyObjectHighLevel(gameObject);
}

void BM_BuildLevelInCode(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const ObjectValues& values : s_Values)
            benchmark::DoNotOptimize(BuildObject(values, s_Shared));
        state.PauseTiming();
        bool good = CheckScene(state);
        DestroyScene();
        if (!good)
            break;
        state.ResumeTiming();
    }
}

// The work of a level load: the loading thread's read of the whole file into preallocated
// identifiers, then the main thread's registration and wake-up of the queue.
void BM_LoadLevelFromFile(benchmark::State& state)
{
    PersistentManager& manager = GetPersistentManager();
    for (auto _ : state)
    {
        if (manager.LoadWholeFileThreaded(s_LevelPath, nullptr, nullptr, -1, true, nullptr) != 0)
        {
            state.SkipWithError("the level file could not be read");
            break;
        }
        ObjectActivationQueue queue;
        manager.MovePendingToQueue(queue);
        queue.RegisterAll();
        manager.ActivateQueue(queue);
        state.PauseTiming();
        bool good = CheckScene(state);
        DestroyScene();
        manager.UnloadSerializedFile(s_LevelPath);
        if (!good)
            break;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BuildLevelInCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelFromFile)->Unit(benchmark::kMillisecond);

// Frames of the main thread while the preload manager's thread reads the level (an additive
// load, so the scene's managers stay): each frame runs the behaviours and the preload
// manager's main-thread step. The frame that integrates the read level is timed apart.
void MeasureFramesWhileLoading()
{
    using Clock = std::chrono::steady_clock;
    double longest = 0.0;
    double integration = 0.0;
    int frames = 0;
    PreloadLevelOperation* operation = CreateLevelLoadOperation(s_LevelPath, "", 1, kLevelLoadAdditive, false);
    AsyncOperationRetain(operation);
    while (!operation->IsDone())
    {
        bool readDone = operation->GetProgress() >= 0.9f;
        Clock::time_point start = Clock::now();
        GetBehaviourManager().Update();
        GetPreloadManager().UpdateMainThread();
        double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (readDone || operation->IsDone())
            integration = std::max(integration, spent);
        else
        {
            longest = std::max(longest, spent);
            ++frames;
        }
        // About a frame's pause at 60 frames a second, as the display link gives.
        usleep(16000);
    }
    AsyncOperationRelease(operation);
    size_t loaded = SceneGameObjects().size();
    std::printf("\nlevel read on the loading thread: %d frames, longest main-thread frame %.3f ms (goal < 2 ms: %s); "
                "the integrating frame %.1f ms; %zu game objects loaded\n",
                frames, longest, longest < 2.0 ? "holds" : "MISSED", integration, loaded);
    DestroyScene();
    GetPersistentManager().UnloadSerializedFile(s_LevelPath);
}

int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace levelloadbench

int main(int argc, char** argv)
{
    using namespace levelloadbench;
    // The player's start-up without a data folder: every manager is made from code.
    EngineProcessSetup();
    StartScriptRuntime();
    new PathNamePersistentManager();
    SetConsoleOutputHook(Quiet);
    InitializeEngine();
    InitializeEngineGraphics();
    PlayerLoadGlobalManagers("mainData");
    // The benchmark's own script image joins the engine's.
    auto& scripts = static_cast<BrevixManager&>(GetScriptingManager());
    scripts.GetAssemblyNames() = {"OrmelEngine.dll", kImage};
    scripts.AfterLoad(kAfterLoadDefault);
    SetConsoleOutputHook(nullptr);
    InitializeGfxDevice();
    s_MeshFilter = ClassCStringToClassID("MeshFilter");
    s_MeshRenderer = ClassCStringToClassID("MeshRenderer");
    s_BoxCollider = ClassCStringToClassID("BoxCollider");
    MakeValues();
    for (Ormel::GameObject* gameObject : SceneGameObjects())
        s_StartUpObjects.insert(gameObject->GetInstanceID());
    bool written = WriteFixture();
    // The writer took the object base's persistent hooks for its own while it wrote: the
    // player's manager is made again, as at start-up.
    DestroyPersistentManager();
    (new PathNamePersistentManager())->RaiseIdentifierFloors();
    if (!written || !LoadSharedAssets())
    {
        std::fprintf(stderr, "the level fixture could not be made\n");
        return 1;
    }
    int result = ormel::bench::RunWithRatios(argc, argv, {{"BM_LoadLevelFromFile", "BM_BuildLevelInCode", 2.0}});
    MeasureFramesWhileLoading();
    PlayerQuit(true, true);
    DeleteFileOrDirectory(s_Folder);
    EngineProcessTeardown();
    return result;
}
