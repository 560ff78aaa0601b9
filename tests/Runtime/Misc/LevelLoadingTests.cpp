// Level loads through the loading thread: a single load unloads the scene, activates the
// level, collects unused assets, runs the after-level-load pass, applies the quality level
// again and sends "OnLevelWasLoaded", in that order; an additive load only adds.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

using namespace persistenttest;
using Ormel::GameObject;

namespace
{
// The steps in the order they happened. The tests mostly compare the whole list, so an extra step
// fails them as much as a missing or misplaced one. It is shared by all tests and cleared in SetUp
// and between rounds.
std::vector<std::string> s_Journal;

// Stands for a component that answers "OnLevelWasLoaded"; its destruction enters the journal
// with its game object's name, so the journal shows when a level load destroys a game object.
// It takes the place of a class this program does not link (the network view): the camera
// library it links brings the lights.
class LevelListener : public Behaviour
{
    ORMEL_DECLARE_OBJECT(NetworkView, Behaviour)
public:
    LevelListener(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~LevelListener() override
    {
        // A listener that was given no name leaves no trace, so only the game objects made by
        // MakeGameObject show up.
        if (!name.empty())
            s_Journal.push_back("destroy " + name);
    }
    std::string name;
};

// The message carries the index of the loaded level, which goes into the journal to show that the
// right one was sent.
void OnLevelWasLoaded(Object*, int, MessageData& data)
{
    s_Journal.push_back("OnLevelWasLoaded " + std::to_string(data.GetData<int>()));
}

void InitializeListener()
{
    RegisterMessageHandler(kClassNetworkView, kLevelWasLoaded, OnLevelWasLoaded, kMessageParameterInt);
}

// The unload and the collection of unused assets call no hook of the test, so they are recognised
// by the lines they print. Other lines are dropped. Text beyond 511 characters is cut off before
// the search.
int RecordConsole(int, const char* format, va_list arguments)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, arguments);
    std::string text(line);
    if (text.rfind("UnloadTime: ", 0) == 0)
        s_Journal.push_back("UnloadTime");
    else if (text.find("unused Assets to reduce memory usage") != std::string::npos)
        s_Journal.push_back("collection");
    return 0;
}

// Components go from last to first, so the transform, which was added first, goes last. Each is
// taken off the list before it is deleted, so the list never holds a pointer to a deleted
// component, and the game object follows when its list is empty.
void DestroyGameObject(GameObject* gameObject)
{
    while (gameObject->GetComponentCount() > 0)
    {
        Ormel::Component* component = gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
        gameObject->GetComponentListInternal().pop_back();
        DeleteObject(component);
    }
    DeleteObject(gameObject);
}

void RecordUnloaded()
{
    s_Journal.push_back("scene unloaded");
}

void RecordLoaded()
{
    s_Journal.push_back("level loaded");
}

void RecordPass(Object*, void*)
{
    s_Journal.push_back("after-level-load pass");
}

// The level of detail bias is one of the values set when a quality level is applied, so its hook
// serves as the sign that this happened.
void RecordQuality(float)
{
    s_Journal.push_back("quality applied");
}

// Shared assets: the preload list (local identifier 1) naming the thing at 2.
ByteBuffer SharedAssetsFile()
{
    std::string name;
    // The preload list is stored as an empty name, a count of 1 and one reference: file 0, which
    // is this same file, and local identifier 2.
    ByteBuffer preload = WriteStream(name);
    AppendValue(preload, (int32_t)1);
    AppendValue(preload, (int32_t)0);
    AppendValue(preload, (int32_t)2);
    StoredThingRecord thing{"shared", 5, 0, 0};
    ByteBuffer thingBytes = WriteStream(thing);
    SerializedFileWriter writer;
    writer.AddObjectData(1, kClassPreloadData, preload.data(), preload.size());
    writer.AddObjectData(2, StoredThing::kClassID, thingBytes.data(), thingBytes.size());
    return WriteFile(writer);
}

// A level with a thing (1), a tag manager (2, global), render settings (3) and lightmap
// settings (4), the managers as the engine writes them.
ByteBuffer ManagersLevelFile()
{
    StoredThingRecord thing{"thing", 1, 0, 0};
    ByteBuffer thingBytes = WriteStream(thing);
    SerializedFileWriter writer;
    writer.AddObjectData(1, StoredThing::kClassID, thingBytes.data(), thingBytes.size());
    // The identifiers go up by one with each manager: 2 for the tag manager, 3 for the render
    // settings and 4 for the lightmap settings.
    LocalIdentifierInFile local = 2;
    for (ClassID classID : {kClassTagManager, kClassRenderSettings, kClassLightmapSettings})
    {
        Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        ByteBuffer bytes = WriteStream(*manager);
        writer.AddObjectData(local++, classID, bytes.data(), bytes.size());
        // The manager was needed only for its bytes. Left alive, it would be a second object of
        // its class beside the one the level brings.
        DeleteObject(manager);
    }
    return WriteFile(writer);
}

// The listener gets its own copy of the name, so its destructor can report it whatever has become
// of the game object by then. Activation comes last, when both components are in place.
GameObject* MakeGameObject(const char* name)
{
    GameObject* gameObject = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    static_cast<LevelListener*>(CreateAndAddComponent(*gameObject, kClassNetworkView, nullptr))->name = name;
    gameObject->Activate();
    return gameObject;
}

class LevelLoad : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first, since the files and objects below depend on it, and it is
        // torn down last.
        PersistentManagerTest::SetUp();
        s_Journal.clear();
        InitializeManagerContextClassIDs();
        SetConsoleOutputHook(RecordConsole);
        GetGlobalCallbacks()[kGlobalCallbackDidUnloadLevel].Register(RecordUnloaded);
        GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Register(RecordLoaded);
        GetQualityApplyHooks().setLODBias = RecordQuality;

        m_DelayedCalls = static_cast<DelayedCallManager*>(CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality = static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInContext(kQualitySettingsSlot, m_Quality);

        Write("sharedassets1.assets", SharedAssetsFile());
        Write("level1", ThingFile({{1, 10}, {2, 20, 0, 1}}));
        // A single load destroys "Scene" and must spare "Kept", which is marked a few lines below.
        m_Scene = MakeGameObject("Scene");
        m_Kept = MakeGameObject("Kept");
        // The identifier is saved because the pointer is useless once a load has destroyed the
        // object. The tests look it up by identifier and expect either this object or null.
        m_SceneID = m_Scene->GetInstanceID();
        DontDestroyOnLoad(m_Kept);
        // The call is tied to the kept object, as one tied to the scene's object would lose its
        // target in the unload, before the pass runs.
        m_DelayedCalls->CallDelayed(RecordPass, m_Kept->GetInstanceID(), nullptr, nullptr,
                                    DelayedCallManager::kAfterLoadingCompleted, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The preload manager goes before the objects and managers that its operations work with.
        DestroyPreloadManager();
        ResetLevelLoadState(-1);
        // The look-up gives null for a scene object that a load has destroyed. The kept object is
        // read through its pointer, so no test may destroy it.
        for (InstanceID identifier : {m_SceneID, m_Kept->GetInstanceID()})
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindObjectByInstanceID(identifier)))
                DestroyGameObject(gameObject);
        // This also covers managers that a level brought along. The slot is emptied before the
        // delete, so the context never points to a deleted manager.
        for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
            if (Object* manager = GetManagerFromContext(slot))
            {
                SetManagerInContext(slot, nullptr);
                DeleteObject(manager);
            }
        dynamic_array<Object*> preloadData(kMemTempAlloc);
        // The objects are gathered first and deleted afterwards, since deleting them changes the
        // set that is being searched.
        FindObjectsOfClass(kClassPreloadData, &preloadData, false);
        for (Object* object : preloadData)
            DeleteObject(object);
        GetQualityApplyHooks().setLODBias = nullptr;
        GetGlobalCallbacks()[kGlobalCallbackDidUnloadLevel].Unregister(RecordUnloaded);
        GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Unregister(RecordLoaded);
        SetConsoleOutputHook(nullptr);
        PersistentManagerTest::TearDown();
    }

    // Queued, then waited for as the first level is.
    void Load(LevelLoadMode mode, const char* level = "level1", const char* sharedAssets = "sharedassets1.assets")
    {
        // The last argument asks for completion in the next frame, which is why a single update is
        // enough. The index is 1 whatever the file, and so is the index in the journal. The
        // operation must not be used after its release.
        PreloadLevelOperation* operation = CreateLevelLoadOperation(level, sharedAssets, 1, mode, true);
        GetPreloadManager().UpdateMainThread();
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1.0f, operation->GetProgress());
        AsyncOperationRelease(operation);
    }

    // Goes through the things that ran their after-load step and looks each one up again, so true
    // means that the thing was loaded and is still alive.
    bool Loaded(const std::string& name)
    {
        for (const StoredThing::AfterLoadRecord& record : StoredThing::AfterLoads())
            if (Object* object = FindObjectByInstanceID(record.instanceID))
                if (object->GetName() == name)
                    return true;
        return false;
    }

    DelayedCallManager* m_DelayedCalls = nullptr;
    QualitySettings* m_Quality = nullptr;
    GameObject* m_Scene = nullptr;
    GameObject* m_Kept = nullptr;
    InstanceID m_SceneID = 0;
};
}
// Ties the class to its initializer, through which the message handler is registered.
ORMEL_IMPLEMENT_CLASS(LevelListener, InitializeListener, nullptr, nullptr);

TEST_F(LevelLoad, SingleLoadRunsItsStepsInOrder)
{
    Load(kLevelLoadSingle);
    // The old scene is gone before the collection starts, so assets that only it used can go as
    // well. The message comes after the quality level is applied, when the level is complete.
    // "destroy Kept" must not appear anywhere.
    EXPECT_EQ(s_Journal, (std::vector<std::string>{"destroy Scene", "scene unloaded", "UnloadTime", "collection",
                                                   "after-level-load pass", "quality applied", "OnLevelWasLoaded 1",
                                                   "level loaded"}));
    EXPECT_EQ(FindObjectByInstanceID(m_SceneID), nullptr);
    // Kept across the load, and DontSave only for the unload.
    ASSERT_EQ(FindObjectByInstanceID(m_Kept->GetInstanceID()), m_Kept);
    EXPECT_EQ(0, m_Kept->GetHideFlags() & kDontSave);
    EXPECT_EQ(0, m_Kept->GetTransform()->GetHideFlags() & kDontSave);
    EXPECT_EQ(1, GetLevelLoadState().currentLevel);
}

TEST_F(LevelLoad, AdditiveLoadOnlyAddsTheLevelAndMainDataSkipsTheUnloadAndCollection)
{
    Load(kLevelLoadAdditive);
    EXPECT_EQ(s_Journal, std::vector<std::string>{});
    EXPECT_EQ(FindObjectByInstanceID(m_SceneID), m_Scene);
    // The level's things were activated on the main thread and nothing collected them.
    EXPECT_TRUE(Loaded("thing1"));
    EXPECT_TRUE(Loaded("thing2"));
    for (const StoredThing::AfterLoadRecord& record : StoredThing::AfterLoads())
        EXPECT_TRUE(record.mainThread && record.inMap);
    // The operation was given index 1, but an additive load leaves the current level as it was.
    EXPECT_EQ(-1, GetLevelLoadState().currentLevel);

    // The journal was still empty, so it now holds the steps of this load alone: no unload, no
    // collection, and no message either.
    Load(kLevelLoadMainData);
    EXPECT_EQ(s_Journal, (std::vector<std::string>{"after-level-load pass", "quality applied"}));
    EXPECT_EQ(FindObjectByInstanceID(m_SceneID), m_Scene);
}

TEST_F(LevelLoad, ALevelBringsItsSceneManagersButNeverAGlobalOne)
{
    Write("level2", ManagersLevelFile());
    struct Case
    {
        LevelLoadMode mode;
        // A multiset keeps duplicates, so an object queued twice would be noticed.
        std::multiset<ClassID> read;
        bool lightmapsMergedAway;
    } cases[] = {
        // Additive: of the scene managers only the lightmap settings, merged away.
        {kLevelLoadAdditive, {StoredThing::kClassID, kClassLightmapSettings}, true},
        // Single: every scene manager; the global ones stay those of the process.
        {kLevelLoadSingle, {StoredThing::kClassID, kClassRenderSettings, kClassLightmapSettings}, false},
    };
    for (const Case& c : cases)
    {
        s_Journal.clear();
        PreloadLevelOperation* operation = CreateLevelLoadOperation("level2", "", 2, c.mode, false);
        // Activation is held back so that the queue can be inspected while it still has its
        // entries. At a progress of 0.9 the reading is done and nothing is integrated.
        operation->SetAllowSceneActivation(false);
        while (operation->GetProgress() < 0.9f)
            GetPreloadManager().UpdateMainThread();
        std::multiset<ClassID> read;
        InstanceID lightmaps = 0;
        // An entry can be in any group, so all of them are gathered. The identifier of the
        // lightmap settings is remembered to find out later whether that object survived.
        for (int group = 0; group < ObjectActivationQueue::kGroupCount; ++group)
            for (const ObjectActivationQueue::Entry& entry : operation->GetActivationQueue().GetGroup(group))
            {
                read.insert(entry.classID);
                if (entry.classID == kClassLightmapSettings)
                    lightmaps = entry.instanceID;
            }
        EXPECT_EQ(c.read, read) << c.mode;
        operation->SetAllowSceneActivation(true);
        while (!operation->IsDone())
            GetPreloadManager().UpdateMainThread();
        // After a merge the level's own settings object is deleted and its identifier finds
        // nothing. After a single load the object is still there.
        EXPECT_EQ(c.lightmapsMergedAway, FindObjectByInstanceID(lightmaps) == nullptr) << c.mode;
        if (c.mode == kLevelLoadAdditive)
        {
            EXPECT_EQ(std::vector<std::string>{}, s_Journal) << "an additive load destroys no game object";
        }
        AsyncOperationRelease(operation);
    }
}

// A level with lightmap settings of two lightmaps in the single mode.
ByteBuffer LightmappedLevelFile()
{
    auto* settings = static_cast<LightmapSettings*>(
        CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
    settings->SetLightmaps(std::vector<LightmapData>(2));
    settings->SetLightmapsMode(LightmapSettings::kSingleLightmapsMode);
    ByteBuffer bytes = WriteStream(*settings);
    // The object is deleted once written, as the test that uses this file expects to find one
    // settings object at its end.
    DeleteObject(settings);
    SerializedFileWriter writer;
    writer.AddObjectData(1, kClassLightmapSettings, bytes.data(), bytes.size());
    return WriteFile(writer);
}

TEST_F(LevelLoad, AnAdditiveLevelsLightmapsGoBehindTheScenesWhoseModeStays)
{
    Write("lightmapped", LightmappedLevelFile());
    auto* scene = static_cast<LightmapSettings*>(
        CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
    // The mode is left as created, which is the dual one, so it differs from the single mode in
    // the level file.
    scene->SetLightmaps(std::vector<LightmapData>(3));
    // Once in its slot the object counts as the scene's settings, and TearDown deletes it together
    // with the other managers.
    SetManagerInContext(kLightmapSettingsSlot, scene);
    LogRecorder log;
    Load(kLevelLoadAdditive, "lightmapped", "");
    EXPECT_EQ(GetManagerFromContext(kLightmapSettingsSlot), scene);
    // The scene's 3 lightmaps and the level's 2 make 5. The object in the slot is still the same
    // one, so pointers to it stay valid.
    EXPECT_EQ(scene->GetLightmaps().size(), 5u);
    EXPECT_EQ(scene->GetLightmapsMode(), LightmapSettings::kDualLightmapsMode);
    EXPECT_EQ(log.CountContaining("The loaded level has a different lightmaps mode than the current one. Current: "
                                  "Dual Lightmaps. Loaded: Single Lightmaps. Will use: Dual Lightmaps."),
              1)
        << log.Texts();
    dynamic_array<Object*> settings(kMemTempAlloc);
    FindObjectsOfClass(kClassLightmapSettings, &settings, false);
    EXPECT_EQ(settings.size(), 1u) << "the level's settings are gone";
}

TEST_F(LevelLoad, ReadButNotIntegratedUntilActivationIsAllowed)
{
    // With the last argument false the load need not complete within a frame, so the test has to
    // run updates until the progress it waits for is reached.
    PreloadLevelOperation* operation =
        CreateLevelLoadOperation("level1", "sharedassets1.assets", 1, kLevelLoadSingle, false);
    operation->SetAllowSceneActivation(false);
    while (operation->GetProgress() < 0.9f)
        GetPreloadManager().UpdateMainThread();
    // Further frames must not move the operation on: its progress stays at 0.9 and the old scene
    // stays alive.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdateMainThread();
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(FindObjectByInstanceID(m_SceneID), m_Scene) << "the scene stays until the level integrates";
    // The preload list of the shared assets was read on the loading thread.
    ASSERT_EQ(1u, operation->GetPreloadIds().size());
    // The stored reference, file 0 and identifier 2, must have become the instance identifier of
    // the thing in the shared assets file.
    EXPECT_EQ(Manager().InstanceIdForFileAndLocalId("sharedassets1.assets", 2), operation->GetPreloadIds()[0]);

    operation->SetAllowSceneActivation(true);
    while (!operation->IsDone())
        GetPreloadManager().UpdateMainThread();
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    EXPECT_EQ(FindObjectByInstanceID(m_SceneID), nullptr);
    // The last entry is "level loaded", so the message is the one before it.
    EXPECT_EQ("OnLevelWasLoaded 1", s_Journal[s_Journal.size() - 2]);
    AsyncOperationRelease(operation);
}

// A load held back by its allow-activation flag, then a load that must complete in the next
// frame: the frame's step returns (the held load keeps the loading thread, and the urgent
// one waits behind it), and once activation is allowed both integrate in queue order.
TEST_F(LevelLoad, AHeldLoadDoesNotHangTheFrameOfALoadThatMustComplete)
{
    Write("level2", ThingFile({{1, 30}}));
    // The held load is created first and so stands first in the queue. The urgent one can't pass
    // it.
    PreloadLevelOperation* held = CreateLevelLoadOperation("level1", "sharedassets1.assets", 1, kLevelLoadSingle, false);
    held->SetAllowSceneActivation(false);
    PreloadLevelOperation* urgent = CreateLevelLoadOperation("level2", "", 2, kLevelLoadSingle, true);

    // A step that never returns fails the test instead of hanging it.
    std::atomic<bool> returned(false);
    // Allows 2000 waits of 10 ms, about 20 seconds. The main thread would be stuck inside the
    // update and could not report a failure itself, so the whole process is ended.
    std::thread watchdog([&] {
        for (int i = 0; i < 2000 && !returned.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned.load())
        {
            fprintf(stderr, "the frame's preload step did not return\n");
            std::abort();
        }
    });
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdateMainThread();
    // The flag has to be set before the join, or the join would wait out the whole time and the
    // watchdog would abort.
    returned = true;
    watchdog.join();

    EXPECT_FLOAT_EQ(0.9f, held->GetProgress());
    EXPECT_FALSE(held->IsDone());
    EXPECT_FALSE(urgent->IsDone());
    EXPECT_EQ(FindObjectByInstanceID(m_SceneID), m_Scene) << "nothing integrated while the load is held";

    held->SetAllowSceneActivation(true);
    // One update has to finish both: the held load, now allowed, and then the urgent one behind
    // it.
    GetPreloadManager().UpdateMainThread();
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(urgent->IsDone()) << "allowed, the held load lets the urgent one complete in the same frame";
    // Level 2 is current because the urgent load integrated last. The other order would leave 1.
    EXPECT_EQ(2, GetLevelLoadState().currentLevel);
    AsyncOperationRelease(held);
    AsyncOperationRelease(urgent);
}

// A level file cut at any length is reported by name, and the load changes nothing: the
// scene stays, no "OnLevelWasLoaded" is sent and the loaded level is still the old one.
TEST_F(LevelLoad, ACutLevelFileIsReportedAndNeverLoaded)
{
    const ByteBuffer whole = ThingFile({{1, 10}, {2, 20}});
    std::string path;
    // Tries each length from an empty file up to one byte short of the whole. The full length is
    // left out, as that file is valid.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        ByteBuffer cut = whole;
        cut.resize_uninitialized(length);
        // The path is kept because the message about the corrupted file must name it in full,
        // while the message about the level uses the short name.
        path = Write("level3", cut);
        s_Journal.clear();
        {
            // A new recorder for each length makes the counts below those of one load, so a
            // message that is missing or repeated shows at its own length.
            LogRecorder log;
            PreloadLevelOperation* operation = CreateLevelLoadOperation("level3", "", 3, kLevelLoadSingle, true);
            GetPreloadManager().UpdateMainThread();
            // A load that fails still has to finish in this one update, or whoever waits for it
            // would wait for ever. IsDone therefore doesn't mean success, which is what
            // IsLevelUnreadable tells.
            EXPECT_TRUE(operation->IsDone());
            EXPECT_TRUE(operation->IsLevelUnreadable());
            AsyncOperationRelease(operation);
            EXPECT_EQ(1, log.CountContaining("Failed to read file '" + path + "' because it is corrupted.\n")) << log.Texts();
            EXPECT_EQ(1, log.CountContaining("The level file 'level3' could not be read")) << log.Texts();
        }
        SetConsoleOutputHook(RecordConsole);
        EXPECT_EQ(s_Journal, std::vector<std::string>{});
        EXPECT_EQ(FindObjectByInstanceID(m_SceneID), m_Scene);
        // The state still has the -1 it had before the load, and not the 3 given to the operation.
        EXPECT_EQ(-1, GetLevelLoadState().currentLevel);
    }
}
