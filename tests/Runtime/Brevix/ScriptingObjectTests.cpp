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
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/CallDelayed.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Brevix/TextAssetTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;
using Ormel::GameObject;

namespace bridgetest
{
// A script data asset that counts the engine calls that wake it.
struct WakingSettings : OrmelEngine::ScriptableObject
{
    // Neither counter has an initializer, so a later check for exactly 1 also needs the field to
    // be zero before the engine makes its first call.
    int32_t awakes;
    int32_t enables;
    void Awake() { ++awakes; }
    void OnEnable() { ++enables; }
    BREVIX_CLASS(WakingSettings)
};

// The strings here are what script lookups see. The scriptable-object test asks for
// "WakingSettings" by name, so a rename has to change the string, the C++ type and that test
// together.
BREVIX_DEFINE_CLASS(WakingSettings, OrmelEngine::ScriptableObject, kImage, "Tests", "WakingSettings",
                    brevix::kTypePublic)
{
    d.AddField("awakes", &WakingSettings::awakes);
    d.AddField("enables", &WakingSettings::enables);
    // The name string is stated apart from the member pointer, so nothing at compile time ties the
    // two together. A wrong string would show up only as a counter that stays at 0.
    d.AddMethod<&WakingSettings::Awake>("Awake");
    d.AddMethod<&WakingSettings::OnEnable>("OnEnable");
}
} // namespace bridgetest

namespace
{
ScriptingObject* TypeOf(brevix::Class* klass)
{
    return ScriptClassTypeObject(klass);
}

// Copies the references into a vector so that a test can compare contents and order with one ==. A
// null array has length 0 and gives an empty vector, so a test that must tell null from empty has
// to look at the array itself.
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
    // The manager is created by class ID, which yields a plain object pointer. The downcast holds
    // because the ID asked for is the one of DelayedCallManager.
    DelayedCalls()
        : m_Manager(static_cast<DelayedCallManager*>(
              CreateObjectOfClass(kClassDelayedCallManager, 0, kMemManager, kCreateObjectDefault)))
    {
    }
    // Deleting the manager here gives each test that uses this wrapper a fresh one. In a test that
    // declares the scene first, the manager goes before the scene, since locals are destroyed in
    // reverse order.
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
    // The return value is the twin that is bound when the call ends, which need not be the one
    // passed in. Here the asset had none, so both are the same; the second call below shows the
    // other case.
    EXPECT_EQ(BindScriptObject(twin, asset), twin);
    EXPECT_EQ(ScriptObjectInstanceId(twin), asset->GetInstanceID());
    EXPECT_EQ(ScriptObjectCachedPtr(twin), asset);
    // Read while the asset still exists, because the check after the deletion needs the handle's
    // number and can no longer ask the asset for it.
    uint32_t handle = asset->GetScriptHandle();
    EXPECT_EQ(ScriptGCHandleTarget(handle), twin);

    // A second twin is not bound: the first one stays.
    ScriptingObject* other = ScriptNewObject(OrmelEngine::TextAsset::StaticClass());
    EXPECT_EQ(BindScriptObject(other, asset), twin);
    // The refused twin is left untouched: it gets no address, so scripts cannot reach the asset
    // through it by accident.
    EXPECT_EQ(ScriptObjectCachedPtr(other), nullptr);

    // Copied before the deletion for the same reason as the handle. Afterwards the twin has lost
    // its address but must still report this number.
    InstanceID identifier = asset->GetInstanceID();
    DeleteObject(asset);
    EXPECT_EQ(ScriptObjectCachedPtr(twin), nullptr) << "scripts see the object as destroyed";
    EXPECT_EQ(ScriptObjectInstanceId(twin), identifier) << "the identifier stays for objects that can load again";
    EXPECT_FALSE(IsScriptObjectAlive(twin));
    EXPECT_EQ(ScriptGCHandleTarget(handle), nullptr) << "the handle was freed";
}

TEST(ScriptingObjects, TheTwinIsMadeOnceFromTheNearestNamedClassBelowTheRoot)
{
    ObjectTestScene scene;
    TextAsset* asset = NewTextAsset();
    ScriptingObject* twin = ScriptObjectFor(asset);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(ScriptObjectClass(twin), OrmelEngine::TextAsset::StaticClass());
    // Asking again must return the same twin and not make a second one. The thunk and the lookup
    // by identifier below are two more ways in, and they have to end at that twin too.
    EXPECT_EQ(ScriptObjectFor(asset), twin);
    EXPECT_EQ(ScriptObjectForThunk(asset, nullptr, nullptr), twin);
    EXPECT_EQ(ScriptObjectForInstanceID(asset->GetInstanceID()), twin);
    // Identifier 0 refers to no object, so it gives null just as a null pointer does, and no twin
    // is made for it.
    EXPECT_EQ(ScriptObjectForInstanceID(0), nullptr);
    EXPECT_EQ(ScriptObjectFor(nullptr), nullptr);

    // No class is named like EditorExtension, and Object, the root, is never tried.
    Object* plain = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(ScriptObjectFor(plain), nullptr);
    // A behaviour's twin comes from its script: none without one, the script's class with one.
    EXPECT_EQ(ScriptObjectFor(scene.NewBehaviour(nullptr)), nullptr);
    BrevixBehaviour* scripted = scene.NewBehaviour(MyBehaviour::StaticClass());
    ScriptingObject* scriptTwin = ScriptObjectFor(scripted);
    ASSERT_NE(scriptTwin, nullptr);
    EXPECT_EQ(ScriptObjectClass(scriptTwin), MyBehaviour::StaticClass());
    EXPECT_EQ(ScriptObjectCachedPtr(scriptTwin), scripted);
    DeleteObject(plain);
    DeleteObject(asset);
}

TEST(ScriptingObjects, ThreadsThatRaceForATwinAllGetTheOneBound)
{
    // One round may well run without a real collision, so the race is repeated. Each round needs a
    // new asset, because once a twin is bound the threads would merely read it.
    for (int round = 0; round < 20; ++round)
    {
        TextAsset* asset = NewTextAsset();
        // Holds the threads back until all have been started. Without it the first could finish
        // its call before the last exists, and nothing would race.
        std::atomic<bool> go(false);
        std::vector<ScriptingObject*> seen(4, nullptr);
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&, i] {
                // Four threads are as many as can be attached at once. A failed assertion leaves
                // only this lambda, so the thread's slot in seen stays null and the comparison
                // after the join fails as well.
                ASSERT_NE(AttachNativeThreadToScripts(), (ThreadID)0);
                while (!go)
                    std::this_thread::yield();
                // Each thread writes its own element and the vector keeps its size, so no lock is
                // needed. The main thread reads the elements after the joins.
                seen[(size_t)i] = ScriptObjectFor(asset);
                DetachNativeThreadFromScripts();
            });
        go = true;
        for (std::thread& t : threads)
            t.join();
        for (ScriptingObject* twin : seen)
            EXPECT_EQ(twin, asset->GetScriptObject());
        // The bound twin must also point back at the asset. A race that bound one twin but filled
        // in the address of another would pass the loop above and fail here.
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
    // Sets the identifier alone, without binding, so the asset keeps its first twin and this one
    // has no cached address.
    ScriptObjectSetInstanceId(sameObject, asset->GetInstanceID());
    TextAsset* doomed = NewTextAsset();
    ScriptingObject* dead = ScriptObjectFor(doomed);
    DeleteObject(doomed);

    // The dead twin is a real script object that still carries its identifier. It equals null
    // because no native object stands behind it any more.
    EXPECT_TRUE(CompareBaseObjects(nullptr, dead));
    // These are two different script objects, so comparing their addresses would say false. They
    // are equal because they name the same native object.
    EXPECT_TRUE(CompareBaseObjects(live, sameObject));
    EXPECT_FALSE(CompareBaseObjects(live, dead));
    // With no cached address the answer comes from the identifier. It is true while the asset is
    // loaded and turns false after the deletion below, though nobody touched this twin.
    EXPECT_TRUE(IsScriptObjectAlive(sameObject));
    DeleteObject(asset);
    EXPECT_FALSE(IsScriptObjectAlive(sameObject));
}

TEST(ScriptingObjects, AScriptBehaviourIsAliveOnlyThroughItsCachedAddress)
{
    ObjectTestScene scene;
    BrevixBehaviour* behaviour = scene.NewBehaviour(MyBehaviour::StaticClass());
    ScriptingObject* twin = behaviour->GetScriptObject();
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(IsScriptObjectAlive(twin));
    ScriptingObject* byIdentifier = ScriptNewObject(MyBehaviour::StaticClass());
    // The same setup as in the equality test, where a text asset's twin counted as alive. For a
    // script behaviour the identifier is not enough, although the behaviour is loaded.
    ScriptObjectSetInstanceId(byIdentifier, behaviour->GetInstanceID());
    EXPECT_FALSE(IsScriptObjectAlive(byIdentifier)) << "loaded, but this twin holds no address";
    DestroyObjectHighLevel(behaviour);
    EXPECT_FALSE(IsScriptObjectAlive(twin));
}

// ---- Destruction -------------------------------------------------------------------------------

TEST(ScriptingObjects, DestroyDisablesAtOnceAndDestroysInTheNextFixedOrDynamicPass)
{
    ObjectTestScene scene;
    DelayedCalls calls;
    ScriptingClassPtr script = MyBehaviour::StaticClass();
    GameObject* root = scene.NewGameObject("root", script);
    GameObject* child = scene.NewGameObject("child", script, true, root);
    GameObject* grandchild = scene.NewGameObject("grandchild", script, true, child);
    // The identifiers are taken now because the pointers dangle once the delayed call has run.
    // Existence can then be asked by number only.
    const InstanceID rootID = root->GetInstanceID();
    const InstanceID childID = child->GetInstanceID();
    const InstanceID grandchildID = grandchild->GetInstanceID();

    // With delay 0 the call does two things at different times: behaviours are disabled before it
    // returns, while the objects stay until the manager's next fixed or dynamic pass.
    ScriptDestroyObject(rootID, 0.0f);
    EXPECT_FALSE(ObjectTestScene::BehaviourOf(root)->GetEnabled());
    EXPECT_FALSE(ObjectTestScene::BehaviourOf(child)->GetEnabled()) << "the direct children's game objects";
    EXPECT_TRUE(ObjectTestScene::BehaviourOf(grandchild)->GetEnabled()) << "one level only";
    EXPECT_TRUE(ObjectTestScene::Exists(rootID));
    calls->Update(DelayedCallManager::kRunStartupFrame);
    EXPECT_TRUE(ObjectTestScene::Exists(rootID)) << "not in the pre-fixed pass";
    // The same pending call was skipped by the startup pass just above and must run in this one.
    // The grandchild, which was still enabled, goes too, since destroying takes the whole
    // hierarchy.
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    for (InstanceID identifier : {rootID, childID, grandchildID})
        EXPECT_FALSE(ObjectTestScene::Exists(identifier)) << "the hierarchy goes with its root";

    // A behaviour leaves its game object, which stays.
    GameObject* holder = scene.NewGameObject("holder", script);
    BrevixBehaviour* behaviour = ObjectTestScene::BehaviourOf(holder);
    const InstanceID behaviourID = behaviour->GetInstanceID();
    ScriptDestroyObject(behaviourID, 0.0f);
    // The behaviour can still be read here, because destruction waits for the next pass. After the
    // update only its identifier may be used.
    EXPECT_FALSE(behaviour->GetEnabled());
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_FALSE(ObjectTestScene::Exists(behaviourID));
    EXPECT_TRUE(ObjectTestScene::Exists(holder->GetInstanceID()));
    EXPECT_EQ(holder->GetComponentCount(), 1) << "the transform alone";

    // With a delay nothing is disabled, and the object waits for its time.
    GameObject* late = scene.NewGameObject("late", script);
    GameObject* lateChild = scene.NewGameObject("lateChild", script, true, late);
    const InstanceID lateID = late->GetInstanceID();
    const InstanceID lateChildID = lateChild->GetInstanceID();
    // The delay of 2.5 is exactly representable as a float and as a double, so the test at exactly
    // that time does not depend on rounding.
    ScriptDestroyObject(lateID, 2.5f);
    EXPECT_TRUE(ObjectTestScene::BehaviourOf(late)->GetEnabled());
    EXPECT_TRUE(ObjectTestScene::BehaviourOf(lateChild)->GetEnabled());
    calls->SetCurrentTime(2.0, 1);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_TRUE(ObjectTestScene::Exists(lateID));
    // The due time itself counts as reached. At 2.0 the object was still there because 2.0 < 2.5;
    // at 2.5 it must go, not one update later.
    calls->SetCurrentTime(2.5, 2);
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_FALSE(ObjectTestScene::Exists(lateID));
    EXPECT_FALSE(ObjectTestScene::Exists(lateChildID));
    // The call that ran has left the schedule, and none of the three destructions in this test
    // left a second call behind.
    EXPECT_EQ(calls->GetScheduledCallCount(), 0);
}

TEST(ScriptingObjects, DestroyOutsidePlayIsAnErrorAndDestroysNothing)
{
    DelayedCalls calls;
    TextAsset* asset = NewTextAsset();
    InstanceID identifier = asset->GetInstanceID();
    // The flag outlives this test, so it has to be set back below. The recorder sits in its own
    // block and counts only what is logged by the one call made outside play.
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
    // Play is resumed before the remaining checks, so that the call with identifier 0 is tested
    // for its identifier and not turned away for being made outside play.
    SetIsWorldPlaying(true);
    EXPECT_EQ(calls->GetScheduledCallCount(), 0);
    // Runs a pass that would carry out a zero-delay destruction, to show that the refused call was
    // dropped and not merely put off.
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(identifier), asset);
    // A reference to nothing does nothing.
    ScriptDestroyObject(0, 0.0f);
    EXPECT_EQ(calls->GetScheduledCallCount(), 0);
    DeleteObject(asset);
}

TEST(ScriptingObjects, DestroyImmediateRunsTheComponentRulesWithTheDependencyCheck)
{
    ObjectTestScene scene;
    GameObject* parent = scene.NewGameObject("parent", MyBehaviour::StaticClass());
    GameObject* child = scene.NewGameObject("child", MyBehaviour::StaticClass(), true, parent);
    const InstanceID parentID = parent->GetInstanceID();
    const InstanceID childID = child->GetInstanceID();

    // The dependency check refuses the transform, which only goes with its game object.
    Transform* transform = parent->GetTransform();
    {
        LogRecorder log;
        // Passed as a plain object pointer, the transform must still be recognised as a component
        // others depend on. The refusal is logged with the game object's name, and the parent
        // stays whole.
        ScriptDestroyObjectImmediate(transform, true);
        EXPECT_EQ(log.CountContaining("Can't destroy Transform component of 'parent'."), 1) << log.Texts();
    }
    EXPECT_EQ(parent->GetTransform(), transform);
    // The two components are the transform and the script behaviour. A count of 1 would mean that
    // the refusal was logged but something was removed anyway.
    EXPECT_EQ(parent->GetComponentCount(), 2);

    // A component leaves its game object at once.
    const InstanceID behaviourID = ObjectTestScene::BehaviourOf(child)->GetInstanceID();
    // Unlike the delayed form, no manager is needed: the identifier must already find nothing on
    // the next line. The count then falls from 2 to 1, leaving the transform.
    ScriptDestroyObjectImmediate(ObjectTestScene::BehaviourOf(child), false);
    EXPECT_FALSE(ObjectTestScene::Exists(behaviourID));
    EXPECT_EQ(child->GetComponentCount(), 1);

    // A game object goes at once with its hierarchy.
    ScriptDestroyObjectImmediate(parent, true);
    EXPECT_FALSE(ObjectTestScene::Exists(parentID));
    EXPECT_FALSE(ObjectTestScene::Exists(childID));
    // A null object is accepted and does nothing, so callers need no check of their own.
    ScriptDestroyObjectImmediate(nullptr, true);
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
    // Filled in by the test after construction. Deleting it from the destructor is what makes the
    // registry be used again while the owner is still being deleted.
    Object* owned = nullptr;
};
} // namespace

TEST(ScriptingObjects, UnloadingAnAssetWhoseDestructorUsesTheRegistryDoesNotDeadlock)
{
    // The class has no class ID of its own to create it by, so the object is built by hand:
    // labelled memory first, then placement new. The label given to the constructor must be the
    // one the memory was allocated with.
    void* memory = NewWithLabel(sizeof(OwningAsset), kMemBaseObject, 16, "", __LINE__);
    auto* asset = new (memory) OwningAsset(kMemBaseObject, kCreateObjectDefault);
    // Building by hand skips the step that gives an object its identifier. It has to come before
    // the twin is made and before the lookups that check the deletion.
    Object::AssignNewInstanceID(asset);
    asset->owned = NewTextAsset();
    InstanceID assetID = asset->GetInstanceID();
    InstanceID ownedID = asset->owned->GetInstanceID();
    ScriptingObject* twin = ScriptObjectFor(asset);

    // Unloading runs on a second thread so that the test can stop waiting for it. That thread has
    // to attach to the script runtime before the call and detach afterwards.
    auto unloaded = std::async(std::launch::async, [asset] {
        AttachNativeThreadToScripts();
        ScriptUnloadAsset(asset);
        DetachNativeThreadFromScripts();
    });
    if (unloaded.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    {
        ADD_FAILURE() << "unloading deadlocked on the object-registry lock";
        // Returning from the test would hang, because the future made by std::async waits for its
        // thread when it is destroyed. _Exit ends the process without running destructors, after
        // the failure has been reported.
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
    ObjectTestScene scene;
    // Lookup by name goes through script objects, so each class asked for by name needs one in the
    // scene. MyBehaviour gets one too, so that it fails for its base class and not for a missing
    // script.
    BrevixScript* settingsScript = scene.ScriptFor(WakingSettings::StaticClass());
    scene.ScriptFor(MyBehaviour::StaticClass());
    // This script exists but has no class. That separates the "compile first" error from the "no
    // script with that name" error.
    ASSERT_EQ(scene.UncompiledScript("Broken")->GetClass(), nullptr);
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
            EXPECT_EQ(CreateScriptableObjectByName(c.name), nullptr) << c.name;
            // One recorder serves all three cases. The count stays 1 for each because every
            // message contains its own class name.
            EXPECT_EQ(log.CountContaining(c.error), 1) << log.Texts();
        }
    }

    ScriptingObject* byName = CreateScriptableObjectByName("WakingSettings");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(ScriptObjectClass(byName), WakingSettings::StaticClass());
    auto* native = static_cast<BrevixBehaviour*>(ScriptObjectCachedPtr(byName));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetClassID(), kClassBrevixBehaviour);
    EXPECT_EQ(native->GetGameObject(), nullptr);
    EXPECT_LT(native->GetInstanceID(), 0) << "a new run-time identifier";
    EXPECT_EQ(native->GetScript(), PPtr<BrevixScript>(settingsScript));
    // Woken as an object made at run time: a scriptable object is awake and enabled without
    // a game object.
    auto* settings = reinterpret_cast<WakingSettings*>(byName);
    EXPECT_EQ(settings->awakes, 1);
    EXPECT_EQ(settings->enables, 1);

    // The test has set up no script object for MySettings, so creation by type must not depend on
    // one being there, as creation by name does.
    ScriptingObject* byType = CreateScriptableObjectFromType(TypeOf(MySettings::StaticClass()));
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(ScriptObjectClass(byType), MySettings::StaticClass());
    EXPECT_NE(ScriptObjectCachedPtr(byType), nullptr);
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr), nullptr);

    // `new` in script code: the constructor binds the object it runs on, with a warning.
    LogRecorder log;
    // This only allocates; the constructor is run separately on the next line, as `new` in script
    // code would do. The recorder starts after the two earlier creations and so sees the
    // constructor's warning alone.
    ScriptingObject* made = ScriptNewObject(MySettings::StaticClass());
    ScriptObjectRunDefaultConstructor(made);
    ScriptingObject* none = nullptr;
    // The checked form reports a thrown exception through its second argument. That stays null, so
    // running the constructor on a bound object neither throws nor binds again.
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
    // Goes from the script object to its native object and back. Arriving at the same script
    // object shows that the constructor bound this one and did not make another.
    EXPECT_EQ(ScriptObjectCachedPtr(made)->GetScriptObject(), made);

    for (ScriptingObject* object : {byName, byType, made})
        DestroyObjectHighLevel(ScriptObjectCachedPtr(object));
}

TEST(ScriptingObjects, ScriptClassesMapToTheNativeClassTheyStandFor)
{
    // Script-defined data assets and behaviours share one native class, since both are carried by
    // a behaviour object. The native class therefore cannot tell the two apart.
    EXPECT_EQ(NativeClassIdForScriptClass(MySettings::StaticClass()), kClassBrevixBehaviour);
    EXPECT_EQ(NativeClassIdForScriptClass(OrmelEngine::ScriptableObject::StaticClass()), kClassBrevixBehaviour);
    EXPECT_EQ(NativeClassIdForScriptClass(MyBehaviour::StaticClass()), kClassBrevixBehaviour);
    EXPECT_EQ(NativeClassIdForScriptClass(OrmelEngine::TextAsset::StaticClass()), kClassTextAsset);
    EXPECT_EQ(NativeClassIdForScriptClass(MeshFilterTwin::StaticClass()), kClassMeshFilter);
    // Target does not derive from the engine's Object, so no native class stands for it. A null
    // class gives the same answer, and callers have one value to test for.
    EXPECT_EQ(NativeClassIdForScriptClass(Target::StaticClass()), kNoClassID);
    EXPECT_EQ(NativeClassIdForScriptClass(nullptr), kNoClassID);
}

// ---- Finding objects ---------------------------------------------------------------------------

TEST(ScriptingObjects, FindObjectsOfTypeTakesTheRunningSceneInIdentifierOrder)
{
    ObjectTestScene scene;
    TextAsset* older = NewTextAsset();
    TextAsset* newer = NewTextAsset();
    TextAsset* notSaved = NewTextAsset();
    notSaved->SetHideFlags(kDontSave);
    // Positive identifiers belong to objects from files, while those made at run time count
    // downwards from below zero. The persistent flag is what makes this one an asset for the scene
    // search.
    TextAsset* fromFile = NewTextAsset(1002);
    fromFile->SetPersistent(true);
    ScriptingObject* textAssets = TypeOf(OrmelEngine::TextAsset::StaticClass());

    std::vector<ScriptingObject*> scene1 = Elements(FindAllObjectsOfType(textAssets, kFindActiveSceneObjects));
    EXPECT_EQ(scene1, (std::vector<ScriptingObject*>{ScriptObjectFor(newer), ScriptObjectFor(older)}))
        << "run-time objects newest first; no asset, nothing left out of saving";
    // The order is ascending by identifier. If older had -10, newer might have -12 and notSaved
    // -14, and 1002 comes last, which is why the latest run-time object leads.
    std::vector<ScriptingObject*> all = Elements(FindAllObjectsOfType(textAssets, kFindAnyObject));
    EXPECT_EQ(all, (std::vector<ScriptingObject*>{ScriptObjectFor(notSaved), ScriptObjectFor(newer), ScriptObjectFor(older),
                                                  ScriptObjectFor(fromFile)}));
    // The array is typed by the class asked for, so script code can use it as an array of text
    // assets without a cast.
    EXPECT_EQ(ScriptObjectClass(FindAllObjectsOfType(textAssets, kFindAnyObject)),
              ScriptArrayClassOf(OrmelEngine::TextAsset::StaticClass(), 1));

    // Game objects and components count while active in the hierarchy; a scriptable object always,
    // another script behaviour without a game object never.
    GameObject* active = scene.NewGameObject("active", MyBehaviour::StaticClass(), true);
    GameObject* inactive = scene.NewGameObject("inactive", MyBehaviour::StaticClass(), false);
    // Has a script class but no game object, which a real component would have. It must show up in
    // the search for any object and be absent from the scene search.
    BrevixBehaviour* stray = scene.NewBehaviour(MyBehaviour::StaticClass());
    BrevixBehaviour* settings = scene.NewBehaviour(MySettings::StaticClass());
    ScriptingObject* onActive = ScriptObjectFor(ObjectTestScene::BehaviourOf(active));
    ScriptingObject* onInactive = ScriptObjectFor(ObjectTestScene::BehaviourOf(inactive));
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(OrmelEngine::GameObject::StaticClass()), kFindActiveSceneObjects)),
              std::vector<ScriptingObject*>{ScriptObjectFor(active)});
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(MyBehaviour::StaticClass()), kFindActiveSceneObjects)),
              std::vector<ScriptingObject*>{onActive});
    // The search names the base class and finds an object of the derived MySettings, so derived
    // types count as matches.
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(OrmelEngine::ScriptableObject::StaticClass()), kFindActiveSceneObjects)),
              std::vector<ScriptingObject*>{ScriptObjectFor(settings)});
    // The same class as in the scene search above, now with the inactive and the stray behaviour
    // included. They were created in the order active, inactive, stray, so they come back
    // reversed.
    EXPECT_EQ(Elements(FindAllObjectsOfType(TypeOf(MyBehaviour::StaticClass()), kFindAnyObject)),
              (std::vector<ScriptingObject*>{ScriptObjectFor(stray), onInactive, onActive}));

    LogRecorder log;
    // A bad type gives null and not an empty array. The result is compared directly because
    // Elements would turn both into an empty vector.
    EXPECT_EQ(FindAllObjectsOfType(nullptr, kFindAnyObject), nullptr);
    EXPECT_EQ(FindAllObjectsOfType(TypeOf(Target::StaticClass()), kFindAnyObject), nullptr);
    EXPECT_EQ(log.CountContaining("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(log.CountContaining("FindAllObjectsOfType: The type has to be derived from OrmelEngine.Object. Type is "
                                  "Target."),
              1);

    for (Object* object : std::initializer_list<Object*>{older, newer, notSaved, fromFile})
        DeleteObject(object);
}

TEST(ScriptingObjects, ManyResultsAreStagedOffTheStack)
{
    std::vector<TextAsset*> assets;
    // The exact count checked below holds only if no earlier test left a run-time text asset
    // behind. This is why each test deletes the assets it makes.
    for (int i = 0; i < 300; ++i)
        assets.push_back(NewTextAsset());
    ScriptingArray* found = FindAllObjectsOfType(TypeOf(OrmelEngine::TextAsset::StaticClass()), kFindActiveSceneObjects);
    ASSERT_EQ(ScriptArrayLength(found), 300u);
    // Newest first puts the asset made at step i at index 299 - i. The last one made is therefore
    // at 0 and the first at 299, so both ends of the result are checked.
    EXPECT_EQ(ScriptArrayGetObject(found, 0), ScriptObjectFor(assets.back()));
    EXPECT_EQ(ScriptArrayGetObject(found, 299), ScriptObjectFor(assets.front()));
    for (TextAsset* asset : assets)
        DeleteObject(asset);
}

// ---- Cached wrappers -------------------------------------------------------------------------------

TEST(ScriptingObjects, CachedWrappersOfNativeRecordsLiveWhileTheirHandleDoes)
{
    // The handle must stay the first member. The wrapper stores the address of the handle it was
    // given, and that equals the record's address only while nothing stands before it.
    struct Record
    {
        uint32_t wrapperHandle = 0;
        int state = 5;
    } record;
    ScriptingObject* wrapper = GetOrCreateCachedScriptObject(record.wrapperHandle, Holder::StaticClass());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(record.wrapperHandle, 0u);
    // The native pointer lies 16 bytes into the wrapper. Reading it raw checks the layout that
    // script code relies on, without going through an accessor.
    EXPECT_EQ(*reinterpret_cast<Record**>(reinterpret_cast<char*>(wrapper) + 16), &record);
    EXPECT_EQ(GetOrCreateCachedScriptObject(record.wrapperHandle, Holder::StaticClass()), wrapper);

    // A stale handle is replaced.
    uint32_t stale = record.wrapperHandle;
    // Frees the handle but leaves its number in the record, so the next call meets a nonzero
    // handle with no target. It has to notice this and write a new handle into the record.
    ScriptGCHandleFree(stale);
    ScriptingObject* again = GetOrCreateCachedScriptObject(record.wrapperHandle, Holder::StaticClass());
    EXPECT_NE(again, wrapper);
    EXPECT_NE(record.wrapperHandle, stale);
    // The record has no destructor that would free the handle, so the test does it.
    ScriptGCHandleFree(record.wrapperHandle);
}
