// Script objects and their native twins: binding, the object operations of the script
// API (destroying, unloading, scriptable objects, finding objects of a type) and the
// map from script classes to native classes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Brevix/TextAsset.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/CallDelayed.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/SceneFakes.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

namespace
{
TextAsset* NewTextAsset(InstanceID identifier = 0)
{
    return static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, identifier, kMemBaseObject, kCreateObjectDefault));
}

ScriptingObject* TypeOf(brevix::Class* klass)
{
    return ScriptClassTypeObject(klass);
}

std::vector<ScriptingObject*> Elements(ScriptingArray* array)
{
    std::vector<ScriptingObject*> elements;
    for (uint32_t i = 0; i < ScriptArrayLength(array); ++i)
        elements.push_back(ScriptArrayGetObject(array, (int32_t)i));
    return elements;
}

// The delayed-call manager of the running player, for the tests that destroy later.
class DelayedCalls
{
public:
    DelayedCalls()
        : m_Manager(static_cast<DelayedCallManager*>(
              CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault)))
    {
    }
    ~DelayedCalls() { DeleteObject(m_Manager); }
    DelayedCallManager& operator*() { return *m_Manager; }
    DelayedCallManager* operator->() { return m_Manager; }

private:
    DelayedCallManager* m_Manager;
};
} // namespace

// ---- Binding ---------------------------------------------------------------------------------

TEST(ScriptingObjects, BindingStoresBothNativeFieldsAndAStrongHandle)
{
    TextAsset* asset = NewTextAsset();
    ScriptingObject* twin = ScriptNewObject(OrmelEngine::TextAsset::StaticClass());
    EXPECT_EQ(BindScriptObject(twin, asset), twin);
    EXPECT_EQ(ScriptObjectInstanceId(twin), asset->GetInstanceID());
    EXPECT_EQ(ScriptObjectCachedPtr(twin), asset);
    uint32_t handle = asset->GetScriptHandle();
    EXPECT_EQ(ScriptGCHandleTarget(handle), twin);

    // A second twin is not bound: the first one stays.
    ScriptingObject* other = ScriptNewObject(OrmelEngine::TextAsset::StaticClass());
    EXPECT_EQ(BindScriptObject(other, asset), twin);
    EXPECT_EQ(ScriptObjectCachedPtr(other), nullptr);

    InstanceID identifier = asset->GetInstanceID();
    DeleteObject(asset);
    EXPECT_EQ(ScriptObjectCachedPtr(twin), nullptr) << "scripts see the object as destroyed";
    EXPECT_EQ(ScriptObjectInstanceId(twin), identifier) << "the identifier stays for objects that can load again";
    EXPECT_FALSE(IsScriptObjectAlive(twin));
    EXPECT_EQ(ScriptGCHandleTarget(handle), nullptr) << "the handle was freed";
}

TEST(ScriptingObjects, TheTwinIsMadeOnceFromTheNearestNamedClassBelowTheRoot)
{
    SceneFakes scene;
    TextAsset* asset = NewTextAsset();
    ScriptingObject* twin = ScriptObjectFor(asset);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(ScriptObjectClass(twin), OrmelEngine::TextAsset::StaticClass());
    EXPECT_EQ(ScriptObjectFor(asset), twin);
    EXPECT_EQ(ScriptObjectForThunk(asset, nullptr, nullptr), twin);
    EXPECT_EQ(ScriptObjectForInstanceID(asset->GetInstanceID()), twin);
    EXPECT_EQ(ScriptObjectForInstanceID(0), nullptr);
    EXPECT_EQ(ScriptObjectFor(nullptr), nullptr);

    // No class is named like EditorExtension, and Object, the root, is never tried.
    Object* plain = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(ScriptObjectFor(plain), nullptr);
    // A behaviour's twin comes from its script.
    FakeBehaviour* behaviour = scene.NewBehaviour(nullptr);
    EXPECT_EQ(ScriptObjectFor(behaviour), nullptr);
    DeleteObject(behaviour);
    DeleteObject(plain);
    DeleteObject(asset);
}

TEST(ScriptingObjects, ThreadsThatRaceForATwinAllGetTheOneBound)
{
    for (int round = 0; round < 20; ++round)
    {
        TextAsset* asset = NewTextAsset();
        std::atomic<bool> go(false);
        std::vector<ScriptingObject*> seen(4, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                ASSERT_NE(AttachNativeThreadToScripts(), (ThreadID)0);
                while (!go)
                    std::this_thread::yield();
                seen[(size_t)i] = ScriptObjectFor(asset);
                DetachNativeThreadFromScripts();
            });
        go = true;
        for (std::thread& t : threads)
            t.join();
        for (ScriptingObject* twin : seen)
            EXPECT_EQ(twin, asset->GetScriptObject());
        EXPECT_EQ(ScriptObjectCachedPtr(asset->GetScriptObject()), asset);
        DeleteObject(asset);
    }
}

TEST(ScriptingObjects, EqualityTreatsDestroyedObjectsAsNull)
{
    TextAsset* asset = NewTextAsset();
    ScriptingObject* live = ScriptObjectFor(asset);
    // Another twin of the same object that holds only its identifier.
    ScriptingObject* sameObject = ScriptNewObject(OrmelEngine::TextAsset::StaticClass());
    ScriptObjectSetInstanceId(sameObject, asset->GetInstanceID());
    TextAsset* doomed = NewTextAsset();
    ScriptingObject* dead = ScriptObjectFor(doomed);
    DeleteObject(doomed);

    EXPECT_TRUE(CompareBaseObjects(nullptr, dead));
    EXPECT_TRUE(CompareBaseObjects(live, sameObject));
    EXPECT_FALSE(CompareBaseObjects(live, dead));
    EXPECT_TRUE(IsScriptObjectAlive(sameObject));
    DeleteObject(asset);
    EXPECT_FALSE(IsScriptObjectAlive(sameObject));
}

TEST(ScriptingObjects, AScriptBehaviourIsAliveOnlyThroughItsCachedAddress)
{
    SceneFakes scene;
    FakeBehaviour* behaviour = scene.NewBehaviour(nullptr);
    ScriptingObject* twin = BindScriptObject(ScriptNewObject(MyBehaviour::StaticClass()), behaviour);
    EXPECT_TRUE(IsScriptObjectAlive(twin));
    ScriptingObject* byIdentifier = ScriptNewObject(MyBehaviour::StaticClass());
    ScriptObjectSetInstanceId(byIdentifier, behaviour->GetInstanceID());
    EXPECT_FALSE(IsScriptObjectAlive(byIdentifier));
    DeleteObject(behaviour);
}

// ---- Destruction -------------------------------------------------------------------------------

TEST(ScriptingObjects, DestroyDisablesAtOnceAndDestroysInTheNextFixedOrDynamicPass)
{
    SceneFakes scene;
    DelayedCalls calls;
    FakeGameObject* root = scene.NewGameObject();
    FakeBehaviour* rootBehaviour = scene.NewBehaviour(root);
    FakeGameObject* child = scene.NewGameObject();
    FakeBehaviour* childBehaviour = scene.NewBehaviour(child);
    FakeGameObject* grandchild = scene.NewGameObject();
    FakeBehaviour* grandchildBehaviour = scene.NewBehaviour(grandchild);
    scene.Parent(child, root);
    scene.Parent(grandchild, child);

    InstanceID rootID = root->GetInstanceID();
    ScriptDestroyObject(rootID, 0.0f);
    EXPECT_FALSE(rootBehaviour->enabled);
    EXPECT_FALSE(childBehaviour->enabled) << "the direct children's game objects";
    EXPECT_TRUE(grandchildBehaviour->enabled) << "one level only";
    EXPECT_NE(FindObjectByInstanceID(rootID), nullptr);
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_NE(FindObjectByInstanceID(rootID), nullptr) << "not in the pre-fixed pass";
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(rootID), nullptr);

    InstanceID behaviourID = grandchildBehaviour->GetInstanceID();
    ScriptDestroyObject(behaviourID, 0.0f);
    EXPECT_FALSE(grandchildBehaviour->enabled);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(behaviourID), nullptr);

    // With a delay nothing is disabled, and the object waits for its time.
    InstanceID childID = child->GetInstanceID();
    ScriptDestroyObject(childID, 2.5f);
    EXPECT_FALSE(childBehaviour->enabled) << "disabled earlier, through its parent";
    FakeGameObject* late = scene.NewGameObject();
    FakeBehaviour* lateBehaviour = scene.NewBehaviour(late);
    ScriptDestroyObject(late->GetInstanceID(), 2.5f);
    EXPECT_TRUE(lateBehaviour->enabled);
    calls->SetCurrentTime(2.0, 1);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_NE(FindObjectByInstanceID(childID), nullptr);
    calls->SetCurrentTime(2.5, 2);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(childID), nullptr);
    EXPECT_EQ(calls->GetScheduledCallCount(), 0);
    SceneFakes::Destroy(grandchild);
}

TEST(ScriptingObjects, DestroyOutsidePlayIsAnErrorAndDestroysNothing)
{
    DelayedCalls calls;
    TextAsset* asset = NewTextAsset();
    InstanceID identifier = asset->GetInstanceID();
    SetIsWorldPlaying(false);
    {
        LogRecorder log;
        ScriptDestroyObject(identifier, 0.0f);
        EXPECT_EQ(log.CountContaining("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso "
                                      "think twice if you really want to destroy something in edit mode. Since this "
                                      "will destroy objects permanently."),
                  1)
            << log.Texts();
    }
    SetIsWorldPlaying(true);
    EXPECT_EQ(calls->GetScheduledCallCount(), 0);
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(identifier), asset);
    // A reference to nothing does nothing.
    ScriptDestroyObject(0, 0.0f);
    EXPECT_EQ(calls->GetScheduledCallCount(), 0);
    DeleteObject(asset);
}

TEST(ScriptingObjects, DestroyImmediateRunsTheComponentRulesWithTheDependencyCheck)
{
    SceneFakes scene;
    FakeGameObject* gameObject = scene.NewGameObject();
    ScriptDestroyObjectImmediate(gameObject, true);
    ASSERT_EQ(SceneFakes::destroyedImmediately.size(), 1u);
    EXPECT_EQ(SceneFakes::destroyedImmediately[0], gameObject);
    EXPECT_TRUE(SceneFakes::dependencyChecks[0]);
}

namespace
{
// An asset that owns another object and deletes it in its destructor, which runs under the
// object-registry lock.
class OwningAsset : public TextAsset
{
public:
    OwningAsset(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~OwningAsset() override { DeleteObject(owned); }
    Object* owned = nullptr;
};
} // namespace

TEST(ScriptingObjects, UnloadingAnAssetWhoseDestructorUsesTheRegistryDoesNotDeadlock)
{
    void* memory = NewWithLabel(sizeof(OwningAsset), kMemBaseObject, 16, "", __LINE__);
    auto* asset = new (memory) OwningAsset(kMemBaseObject, kCreateObjectDefault);
    Object::AssignNewInstanceID(asset);
    asset->owned = NewTextAsset();
    InstanceID assetID = asset->GetInstanceID();
    InstanceID ownedID = asset->owned->GetInstanceID();
    ScriptingObject* twin = ScriptObjectFor(asset);

    auto unloaded = std::async(std::launch::async, [asset] {
        AttachNativeThreadToScripts();
        ScriptUnloadAsset(asset);
        DetachNativeThreadFromScripts();
    });
    if (unloaded.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    {
        ADD_FAILURE() << "unloading deadlocked on the object-registry lock";
        std::_Exit(1);
    }
    EXPECT_EQ(FindObjectByInstanceID(assetID), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(ownedID), nullptr);
    EXPECT_EQ(ScriptObjectCachedPtr(twin), nullptr);
    ScriptUnloadAsset(nullptr);
}

// ---- Scriptable objects --------------------------------------------------------------------------

TEST(ScriptingObjects, ScriptableObjectsAreMadeByNameByTypeOrByTheirConstructor)
{
    SceneFakes scene;
    TextAsset* settingsScript = NewTextAsset();
    TextAsset* behaviourScript = NewTextAsset();
    TextAsset* brokenScript = NewTextAsset();
    SceneFakes::scripts = {{"MySettings", kScriptableObjectScriptKind, MySettings::StaticClass(), settingsScript},
                           {"MyBehaviour", 0, MyBehaviour::StaticClass(), behaviourScript},
                           {"Broken", kScriptableObjectScriptKind, nullptr, brokenScript}};
    {
        LogRecorder log;
        struct Case
        {
            const char* name;
            const char* error;
        };
        for (const Case& c : {Case{"Nothing", "Instance of Nothing couldn't be created because there is no script with "
                                              "that name."},
                              Case{"MyBehaviour", "Instance of MyBehaviour couldn't be created. The the script class needs "
                                                  "to derive from ScriptableObject."},
                              Case{"Broken", "Instance of Broken couldn't be created. All script needs to successfully "
                                             "compile first!"}})
        {
            EXPECT_EQ(CreateScriptableObjectByName(c.name), nullptr);
            EXPECT_EQ(log.CountContaining(c.error), 1) << log.Texts();
        }
    }

    ScriptingObject* byName = CreateScriptableObjectByName("MySettings");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(ScriptObjectClass(byName), MySettings::StaticClass());
    auto* native = static_cast<FakeBehaviour*>(ScriptObjectCachedPtr(byName));
    EXPECT_LT(native->GetInstanceID(), 0) << "a new run-time identifier";
    EXPECT_EQ(native->script, settingsScript);
    EXPECT_EQ(native->resets, 1);
    EXPECT_EQ(native->afterLoadMode, kAfterLoadInstantiate);

    ScriptingObject* byType = CreateScriptableObjectFromType(TypeOf(MySettings::StaticClass()));
    ASSERT_NE(byType, nullptr);
    EXPECT_NE(ScriptObjectCachedPtr(byType), nullptr);
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr), nullptr);

    // `new` in script code: the constructor binds the object it runs on, with a warning.
    LogRecorder log;
    ScriptingObject* made = ScriptNewObject(MySettings::StaticClass());
    ScriptObjectRunDefaultConstructor(made);
    ScriptingObject* none = nullptr;
    ScriptObjectRunDefaultConstructorChecked(made, &none);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(log.Count(), 1u) << "once: the second constructor run finds the object bound\n" << log.Texts();
    // The script stack of the constructor follows the message.
    EXPECT_EQ(log.GetMessages()[0].text.rfind("Tests.MySettings must be instantiated using the "
                                              "ScriptableObject.CreateInstance method instead of new MySettings.\n",
                                              0),
              0u)
        << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeWarning);
    EXPECT_NE(ScriptObjectInstanceId(made), 0);
    EXPECT_EQ(static_cast<FakeBehaviour*>(ScriptObjectCachedPtr(made))->GetScriptObject(), made);

    for (ScriptingObject* object : {byName, byType, made})
        DeleteObject(ScriptObjectCachedPtr(object));
    for (TextAsset* script : {settingsScript, behaviourScript, brokenScript})
        DeleteObject(script);
}

TEST(ScriptingObjects, ScriptClassesMapToTheNativeClassTheyStandFor)
{
    EXPECT_EQ(NativeClassIdForScriptClass(MySettings::StaticClass()), kClassBrevixBehaviour);
    EXPECT_EQ(NativeClassIdForScriptClass(OrmelEngine::ScriptableObject::StaticClass()), kClassBrevixBehaviour);
    EXPECT_EQ(NativeClassIdForScriptClass(MyBehaviour::StaticClass()), kClassBrevixBehaviour);
    EXPECT_EQ(NativeClassIdForScriptClass(OrmelEngine::TextAsset::StaticClass()), kClassTextAsset);
    EXPECT_EQ(NativeClassIdForScriptClass(MeshFilterTwin::StaticClass()), kClassMeshFilter);
    EXPECT_EQ(NativeClassIdForScriptClass(Target::StaticClass()), kNoClassID);
    EXPECT_EQ(NativeClassIdForScriptClass(nullptr), kNoClassID);
}

// ---- Finding objects ---------------------------------------------------------------------------

TEST(ScriptingObjects, FindObjectsOfTypeTakesTheRunningSceneInIdentifierOrder)
{
    SceneFakes scene;
    TextAsset* older = NewTextAsset();
    TextAsset* newer = NewTextAsset();
    TextAsset* notSaved = NewTextAsset();
    notSaved->SetHideFlags(kDontSave);
    TextAsset* fromFile = NewTextAsset(1002);
    fromFile->SetPersistent(true);
    ScriptingObject* textAssets = TypeOf(OrmelEngine::TextAsset::StaticClass());

    std::vector<ScriptingObject*> scene1 = Elements(FindAllObjectsOfType(textAssets, kFindActiveSceneObjects));
    EXPECT_EQ(scene1, (std::vector<ScriptingObject*>{ScriptObjectFor(newer), ScriptObjectFor(older)}))
        << "run-time objects newest first; no asset, nothing left out of saving";
    std::vector<ScriptingObject*> all = Elements(FindAllObjectsOfType(textAssets, kFindAnyObject));
    EXPECT_EQ(all, (std::vector<ScriptingObject*>{ScriptObjectFor(notSaved), ScriptObjectFor(newer), ScriptObjectFor(older),
                                                  ScriptObjectFor(fromFile)}));
    EXPECT_EQ(ScriptObjectClass(FindAllObjectsOfType(textAssets, kFindAnyObject)),
              ScriptArrayClassOf(OrmelEngine::TextAsset::StaticClass(), 1));

    // Game objects and components count while active in the hierarchy; a scriptable object always.
    FakeGameObject* active = scene.NewGameObject(true);
    FakeGameObject* inactive = scene.NewGameObject(false);
    FakeBehaviour* onActive = scene.NewBehaviour(active);
    FakeBehaviour* onInactive = scene.NewBehaviour(inactive);
    FakeBehaviour* settings = scene.NewBehaviour(nullptr);
    settings->scriptKind = kScriptableObjectScriptKind;
    for (FakeBehaviour* behaviour : {onActive, onInactive, settings})
        BindScriptObject(ScriptNewObject(MyBehaviour::StaticClass()), behaviour);
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(OrmelEngine::GameObject::StaticClass()), kFindActiveSceneObjects)),
              std::vector<ScriptingObject*>{ScriptObjectFor(active)});
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(MyBehaviour::StaticClass()), kFindActiveSceneObjects)),
              (std::vector<ScriptingObject*>{ScriptObjectFor(settings), ScriptObjectFor(onActive)}));
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(OrmelEngine::BrevixBehaviour::StaticClass()), kFindAnyObject)).size(),
              3u);

    LogRecorder log;
    EXPECT_EQ(FindAllObjectsOfType(nullptr, kFindAnyObject), nullptr);
    EXPECT_EQ(FindAllObjectsOfType(TypeOf(Target::StaticClass()), kFindAnyObject), nullptr);
    EXPECT_EQ(log.CountContaining("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(log.CountContaining("FindAllObjectsOfType: The type has to be derived from OrmelEngine.Object. Type is "
                                  "Target."),
              1);

    for (Object* object : std::initializer_list<Object*>{older, newer, notSaved, fromFile, settings})
        DeleteObject(object);
    SceneFakes::Destroy(active);
    SceneFakes::Destroy(inactive);
}

TEST(ScriptingObjects, ManyResultsAreStagedOffTheStack)
{
    std::vector<TextAsset*> assets;
    for (int i = 0; i < 300; ++i)
        assets.push_back(NewTextAsset());
    ScriptingArray* found = FindAllObjectsOfType(TypeOf(OrmelEngine::TextAsset::StaticClass()), kFindActiveSceneObjects);
    ASSERT_EQ(ScriptArrayLength(found), 300u);
    EXPECT_EQ(ScriptArrayGetObject(found, 0), ScriptObjectFor(assets.back()));
    EXPECT_EQ(ScriptArrayGetObject(found, 299), ScriptObjectFor(assets.front()));
    for (TextAsset* asset : assets)
        DeleteObject(asset);
}

// ---- Cached wrappers -------------------------------------------------------------------------------

TEST(ScriptingObjects, CachedWrappersOfNativeRecordsLiveWhileTheirHandleDoes)
{
    struct Record
    {
        uint32_t wrapperHandle = 0;
        int state = 5;
    } record;
    ScriptingObject* wrapper = GetOrCreateCachedScriptObject(record.wrapperHandle, Holder::StaticClass());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(record.wrapperHandle, 0u);
    EXPECT_EQ(*reinterpret_cast<Record**>(reinterpret_cast<char*>(wrapper) + 16), &record);
    EXPECT_EQ(GetOrCreateCachedScriptObject(record.wrapperHandle, Holder::StaticClass()), wrapper);

    // A stale handle is replaced.
    uint32_t stale = record.wrapperHandle;
    ScriptGCHandleFree(stale);
    ScriptingObject* again = GetOrCreateCachedScriptObject(record.wrapperHandle, Holder::StaticClass());
    EXPECT_NE(again, wrapper);
    EXPECT_NE(record.wrapperHandle, stale);
    ScriptGCHandleFree(record.wrapperHandle);
}
