// Script behaviours on real game objects: the life-cycle calls and their order, the
// managers they join, and the enabled-flag animation binding.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixBehaviourPropertyBinding.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Brevix/BehaviourTestClasses.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "platform/script_runtime/Exception.h"

using namespace bridgetest;

namespace
{
// Expected lists stand in parentheses inside EXPECT_EQ, because the preprocessor would otherwise
// split the macro's arguments at the commas of the braced list.
typedef std::vector<std::string> Strings;
}

// Repeats the sequence for each pass mode that runs start calls, with a new scene every time. The
// scene's constructor empties the call list, so one round does not see the calls of another.
TEST(BrevixBehaviour, AwakeAndOnEnableOnActivationThenStartInTheNextStartPassThenUpdate)
{
    for (int passModes : {DelayedCallManager::kRunFixedFrameRate, DelayedCallManager::kRunDynamicFrameRate,
                          DelayedCallManager::kRunStartupFrame})
    {
        BehaviourTestScene scene;
        BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
        EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable"}));
        scene.DelayedPass(DelayedCallManager::kEndOfFrame);
        EXPECT_EQ(Calls().size(), 2u) << "the end-of-frame pass runs no start call";
        scene.DelayedPass(passModes);
        // Start ran in the delayed pass itself, not lazily from the first per-frame call.
        EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Start"})) << "pass modes " << passModes;
        // The second delayed pass after the updates checks that the start call was used up: the
        // list must still hold a single "Start".
        scene.UpdatePass();
        scene.DelayedPass(passModes);
        EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}))
            << "pass modes " << passModes;
        EXPECT_TRUE(behaviour->DidStart());
    }
}

// "Main" has no pass of its own. A single startup pass yields both names, in this order.
TEST(BrevixBehaviour, MainRunsJustBeforeStart)
{
    BehaviourTestScene scene;
    scene.Add(MainAndStart::StaticClass());
    scene.DelayedPass(DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Main", "Start"}));
}

// The first walk finds the start call still waiting and runs it, giving "Start", "Update". The
// delayed pass then has nothing left to start, and the second walk adds the last "Update".
TEST(BrevixBehaviour, StartRunsBeforeTheFirstUpdateWhenTheUpdatePassComesFirst)
{
    BehaviourTestScene scene;
    scene.Add(LifeCycle::StaticClass());
    GetBehaviourManager().Update();
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    GetBehaviourManager().Update();
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Start", "Update", "Update"}));
}

// Here Start runs from inside the update walk and calls OnDisable before it returns. The walk must
// look at the behaviour again after Start, or an "Update" would follow. The second walk shows that
// the behaviour has left the manager.
TEST(BrevixBehaviour, AStartRunByTheFirstUpdateThatDisablesItsBehaviourIsNotFollowedByThatUpdate)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(DisablesInStart::StaticClass());
    GetBehaviourManager().Update();
    GetBehaviourManager().Update();
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Start", "OnDisable"}));
    EXPECT_FALSE(behaviour->GetEnabled());
}

TEST(BrevixBehaviour, AThrowingAwakeDisablesTheBehaviour)
{
    BehaviourTestScene scene;
    // Set up before Add, because activation inside Add already runs the throwing Awake.
    LogRecorder log;
    BrevixBehaviour* behaviour = scene.Add(ThrowingAwake::StaticClass());
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(log.CountContaining("not today"), 1) << log.Texts();
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    scene.UpdatePass();
    // Disabling after the failure calls OnDisable although OnEnable was never reached.
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnDisable"})) << "Awake counts as run; nothing else follows";
    EXPECT_FALSE(behaviour->GetUpdateNode().IsInList());
}

// The activation code must check the enabled flag again after Awake. Without that check "OnEnable"
// would follow on a behaviour that is already off.
TEST(BrevixBehaviour, AnAwakeThatDisablesItsBehaviourStopsBeforeOnEnable)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(DisablesInAwake::StaticClass());
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnDisable"}));
    EXPECT_FALSE(behaviour->GetEnabled());
}

TEST(BrevixBehaviour, DestroyingItselfFromOnDestroyIsRefusedWithAnError)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(DestroysInOnDestroy::StaticClass());
    const InstanceID identifier = behaviour->GetInstanceID();
    // Drops the "Awake" and "OnEnable" from Add, so that just the calls of the destruction are
    // compared.
    Calls().clear();
    {
        LogRecorder log;
        scene.Destroy(behaviour);
        EXPECT_EQ(log.Count(), 1u) << log.Texts();
        // The refusal is the single message and has error mode. The outer destruction still
        // finishes, as the lookup by identifier shows afterwards.
        EXPECT_EQ(log.GetMessages()[0].mode, (uint32_t)kLogModeError);
    }
    EXPECT_EQ(Calls(), (Strings{"OnDisable", "OnDestroy"})) << "OnDestroy once";
    EXPECT_EQ(FindObjectByInstanceID(identifier), nullptr);

    // A second destruction request that reaches the behaviour itself.
    BrevixBehaviour* other = scene.Add(LifeCycle::StaticClass(), false);
    // This behaviour was added disabled, so its destruction calls OnDestroy without an OnDisable
    // before it.
    Calls().clear();
    LogRecorder log;
    other->WillDestroyComponent();
    // The first call runs OnDestroy and the second is turned away with the error, so the list
    // keeps one entry.
    other->WillDestroyComponent();
    EXPECT_EQ(Calls(), (Strings{"OnDestroy"}));
    EXPECT_EQ(log.CountContaining("DestroyImmediate should not be called on the same game object when destroying a "
                                  "BrevixBehaviour"),
              1);
    // Comes after the checks, so whatever this destruction records or logs cannot change their
    // counts.
    scene.Destroy(other);
}

TEST(BrevixBehaviour, ReEnablingCallsOnEnableAgainButNeverAwake)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    behaviour->SetEnabled(false);
    // Run while the behaviour is off, so this pass must add nothing to the list.
    scene.UpdatePass();
    behaviour->SetEnabled(true);
    // Start has already run, so this pass adds no second "Start" after the re-enabling.
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    GetBehaviourManager().Update();
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "Start", "OnDisable", "OnEnable", "Update"}))
        << "disabled behaviours get no per-frame call and Start runs once";
}

TEST(BrevixBehaviour, AStartedBehaviourSwitchedOffAndOnSchedulesNoStartCall)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    ASSERT_TRUE(behaviour->DidStart());
    Calls().clear();
    // The behaviour is switched both ways, through its game object and through its own flag. Each
    // way gives one "OnDisable", "OnEnable" pair, hence two pairs in the list.
    Ormel::GameObject* holder = behaviour->GetGameObject();
    holder->SetActive(false);
    holder->SetActive(true);
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    // Looks at the queue itself. The call list alone could not tell a start call that was never
    // queued from one that was queued and then skipped.
    EXPECT_FALSE(scene.Calls().HasDelayedCall(behaviour->GetInstanceID(), BrevixBehaviour::DelayedStartCall, nullptr, nullptr));
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    GetBehaviourManager().Update();
    EXPECT_EQ(Calls(), (Strings{"OnDisable", "OnEnable", "OnDisable", "OnEnable", "Update"}));
}

// The scheduled call is tied to the enabled state until Start has run. Disabling removes it, so
// the pass in between leaves DidStart false, and enabling queues it again for the next pass.
TEST(BrevixBehaviour, DisablingBeforeTheStartCallCancelsItAndEnablingSchedulesItAgain)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
    behaviour->SetEnabled(false);
    EXPECT_FALSE(scene.Calls().HasDelayedCall(behaviour->GetInstanceID(), BrevixBehaviour::DelayedStartCall, nullptr, nullptr));
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_FALSE(behaviour->DidStart());
    behaviour->SetEnabled(true);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}));
}

TEST(BrevixBehaviour, ADisabledBehaviourGetsAwakeOnlyAndAnInactiveOneNothing)
{
    BehaviourTestScene scene;
    // The second argument switches the behaviour off but the game object is still activated, so
    // Awake runs and OnEnable does not.
    BrevixBehaviour* disabled = scene.Add(LifeCycle::StaticClass(), false);
    EXPECT_EQ(Calls(), (Strings{"Awake"}));
    EXPECT_TRUE(disabled->DidAwake());
    Calls().clear();
    // Enabled, but its game object is not activated. The delayed and update passes find nothing
    // until Activate below brings both calls at once.
    BrevixBehaviour* inactive = scene.Add(LifeCycle::StaticClass(), true, false);
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    scene.UpdatePass();
    EXPECT_TRUE(Calls().empty());
    inactive->GetGameObject()->Activate();
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable"}));
}

TEST(BrevixBehaviour, DestroyingCallsOnDisableThenOnDestroy)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
    Calls().clear();
    scene.Destroy(behaviour);
    EXPECT_EQ(Calls(), (Strings{"OnDisable", "OnDestroy"}));
}

TEST(BrevixBehaviour, OnlyScriptsWithAMethodJoinItsManagerAndCallsGoThroughTheSharedTable)
{
    BehaviourTestScene scene;
    // The order of adding matters for the last check: OnlyStart comes before LifeCycle, so its
    // start call runs first. "Awake" and "OnEnable" come from LifeCycle alone, as the other two
    // classes do not declare them.
    BrevixBehaviour* idle = scene.Add(Idle::StaticClass());
    BrevixBehaviour* onlyStart = scene.Add(OnlyStart::StaticClass());
    BrevixBehaviour* full = scene.Add(LifeCycle::StaticClass());
    for (BrevixBehaviour* behaviour : {idle, onlyStart})
    {
        EXPECT_FALSE(behaviour->GetUpdateNode().IsInList());
        EXPECT_FALSE(behaviour->GetFixedUpdateNode().IsInList());
        EXPECT_FALSE(behaviour->GetLateUpdateNode().IsInList());
    }
    EXPECT_TRUE(full->GetUpdateNode().IsInList());
    // Compares pointers, so two tables with equal contents would not pass.
    EXPECT_EQ(full->GetMethodTable(), full->GetScriptCache()->GetMethods()) << "the cache's table, not a copy";
    // A class without a start method queues no call, while OnlyStart below does, although neither
    // has joined an update manager.
    EXPECT_FALSE(scene.Calls().HasDelayedCall(idle->GetInstanceID(), BrevixBehaviour::DelayedStartCall, nullptr, nullptr));
    EXPECT_TRUE(scene.Calls().HasDelayedCall(onlyStart->GetInstanceID(), BrevixBehaviour::DelayedStartCall, nullptr, nullptr));
    scene.DelayedPass(DelayedCallManager::kRunStartupFrame);
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "OnlyStart.Start", "Start"}));
}

TEST(BrevixBehaviour, PerFrameCallsDispatchThroughTheCachedTableNotByName)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
    scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    // Point the shared table's Update entry at LateUpdate: a call that looked "Update" up by
    // name would still reach Update. A started member's walks take the entry when it joins.
    ScriptingMethod* table = const_cast<ScriptingMethod*>(behaviour->GetMethodTable());
    // Keeps the real entry, because the table belongs to the shared cache and the change would
    // otherwise reach other LifeCycle behaviours.
    const ScriptingMethod update = table[kUpdateMethod];
    table[kUpdateMethod] = table[kLateUpdateMethod];
    // Leaving and rejoining the manager makes it take up the changed entry. Without this the walk
    // could still call the method it took when the behaviour joined.
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    Calls().clear();
    GetBehaviourManager().Update();
    // Put back before the check and before the scene is torn down.
    table[kUpdateMethod] = update;
    EXPECT_EQ(Calls(), (Strings{"LateUpdate"}));
}

namespace behaviour_walk_tests
{
// The per-frame calls of the list, in order.
Strings UpdateCallsOf(const Strings& calls)
{
    Strings updates;
    // Keeps names that end in "Update", so "DerivedUpdate.Update" stays and "OnDisable" goes, as
    // would "Start". The length check comes first because size() - 6 is unsigned: for "Start" it
    // would wrap instead of giving -1.
    for (const std::string& call : calls)
        if (call.size() >= 6 && call.compare(call.size() - 6, 6, "Update") == 0)
            updates.push_back(call);
    return updates;
}
} // namespace behaviour_walk_tests

// Three behaviours update in the order they were added: one that acts, the one it changes, and an
// untouched one. The changed one must be skipped in the same walk, and the untouched one must
// still be reached. For "destroyed" both walks therefore give "ActsInUpdate.Update", "Update",
// where that "Update" is the third behaviour's.
TEST(BrevixBehaviour, AStartedMemberChangedByAnEarlierUpdateOfTheWalkIsCalledAsItIsNow)
{
    struct Case
    {
        const char* name;
        std::function<void(BehaviourTestScene&, BrevixBehaviour&)> change;
        Strings thisWalk;
        Strings nextWalk;
    };
    const Case cases[] = {
        {"destroyed", [](BehaviourTestScene& scene, BrevixBehaviour& later) { scene.Destroy(&later); },
         {"ActsInUpdate.Update", "Update"}, {"ActsInUpdate.Update", "Update"}},
        {"disabled", [](BehaviourTestScene&, BrevixBehaviour& later) { later.SetEnabled(false); },
         {"ActsInUpdate.Update", "Update"}, {"ActsInUpdate.Update", "Update"}},
        // Its script object and class are new: it joins again, at the tail, with the new Update.
        {"given another script",
         [](BehaviourTestScene& scene, BrevixBehaviour& later)
         { later.SetScript(PPtr<BrevixScript>(scene.ScriptFor(DerivedUpdate::StaticClass()))); },
         {"ActsInUpdate.Update", "Update"}, {"ActsInUpdate.Update", "Update", "DerivedUpdate.Update"}},
    };
    for (const Case& c : cases)
    {
        BehaviourTestScene scene;
        // Must be added first, so that its action changes a member the walk has yet to reach.
        scene.Add(ActsInUpdate::StaticClass());
        BrevixBehaviour* later = scene.Add(LifeCycle::StaticClass());
        scene.Add(LifeCycle::StaticClass());
        // Runs all start calls beforehand, so the walks below meet started members and no Start
        // mixes with the change.
        scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
        ASSERT_TRUE(later->DidStart());
        bool changed = false;
        // The action runs in both walks but changes the member once. In the destroyed case the
        // pointer is dead by the second walk, so the flag also keeps it from being used again.
        ActsInUpdate::Action() = [&](ActsInUpdate&)
        {
            if (!changed)
                c.change(scene, *later);
            changed = true;
        };
        Calls().clear();
        GetBehaviourManager().Update();
        // A behaviour given another script has rejoined at the tail by now, yet this walk does not
        // call it. Its new Update appears in the next one.
        EXPECT_EQ(behaviour_walk_tests::UpdateCallsOf(Calls()), c.thisWalk) << c.name;
        Calls().clear();
        GetBehaviourManager().Update();
        EXPECT_EQ(behaviour_walk_tests::UpdateCallsOf(Calls()), c.nextWalk) << c.name;
        // The action holds references to this round's scene and flag, so it is cleared before they
        // go out of scope.
        ActsInUpdate::Action() = nullptr;
    }
}

// The exception must stop neither the walk nor later walks. Without self-destruction the thrower
// stays enabled and throws again in the second walk, so two messages are expected. With it the
// second walk has just the other behaviour, and one message is expected.
TEST(BrevixBehaviour, AThrowingUpdateIsLoggedForItsBehaviourAndTheWalkGoesOn)
{
    for (bool destroysItself : {false, true})
    {
        BehaviourTestScene scene;
        BrevixBehaviour* thrower = scene.Add(ActsInUpdate::StaticClass());
        scene.Add(LifeCycle::StaticClass());
        scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
        // Read now, because the behaviour may be gone by the time the log is checked.
        const InstanceID throwerID = thrower->GetInstanceID();
        ActsInUpdate::Action() = [&](ActsInUpdate& self)
        {
            // Gone before its exception is logged: the log still names it.
            if (destroysItself)
                ScriptDestroyObjectImmediate(ScriptTwinCachedPtr(&self), false);
            brevix::RaiseInvalidOperation("no update today");
        };
        LogRecorder log;
        Calls().clear();
        GetBehaviourManager().Update();
        GetBehaviourManager().Update();
        ActsInUpdate::Action() = nullptr;
        const Strings expected = destroysItself ? Strings{"ActsInUpdate.Update", "Update", "Update"}
                                                : Strings{"ActsInUpdate.Update", "Update", "ActsInUpdate.Update", "Update"};
        EXPECT_EQ(behaviour_walk_tests::UpdateCallsOf(Calls()), expected) << "destroys itself: " << destroysItself;
        int logged = 0;
        for (const LoggedMessage& message : log.GetMessages())
            if (message.text.find("no update today") != std::string::npos)
            {
                ++logged;
                // The identifier must be the thrower's in both rounds, even when the object was
                // destroyed before its exception was logged.
                EXPECT_EQ(message.instanceID, throwerID) << message.text;
            }
        EXPECT_EQ(logged, destroysItself ? 1 : 2) << log.Texts();
    }
}

TEST(BrevixBehaviour, RenderCallsRunTheStartCallFirstAndFollowTheEnabledFlag)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(RenderRecorder::StaticClass());
    EXPECT_TRUE(behaviour->GetRenderObjectNode().IsInList());
    Calls().clear();
    // No delayed pass has run, so the start call is still waiting and the render call has to run
    // it first. The image filter after it finds the behaviour started, which leaves one "Start" in
    // the list.
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    BrevixBehaviour::RenderImageFilter(behaviour, nullptr, nullptr);
    EXPECT_EQ(Calls(), (Strings{"Start", "OnRenderObject", "OnRenderImage"}));

    behaviour->SetEnabled(false);
    // Checks the list membership as well as the missing call, since a member that is merely
    // skipped would pass the second check alone.
    EXPECT_FALSE(behaviour->GetRenderObjectNode().IsInList());
    Calls().clear();
    GetRenderManager().InvokeOnRenderObjectCallbacks();
    EXPECT_TRUE(Calls().empty());
}

TEST(BrevixBehaviour, ARenderImageScriptOnACameraJoinsItsImageFiltersWhileEnabled)
{
    BehaviourTestScene scene;
    // Left inactive so that the camera is already there when activation looks for one to join.
    BrevixBehaviour* behaviour = scene.Add(RenderRecorder::StaticClass(), true, false);
    auto* camera = static_cast<Camera*>(CreateAndAddComponent(*behaviour->GetGameObject(), kClassCamera, nullptr));
    ASSERT_NE(camera, nullptr);
    // A reference to the camera's own list, so the later checks see filters come and go without
    // fetching it again.
    const dynamic_array<ImageFilter>& filters = GetCameraRenderLoop(*camera).imageFilters.GetFilters();
    EXPECT_TRUE(filters.empty());
    behaviour->GetGameObject()->Activate();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].behaviour, behaviour);
    EXPECT_FALSE(filters[0].afterOpaque);
    EXPECT_FALSE(filters[0].transformsToLDR);
    Calls().clear();
    // Calls through the stored entry as the camera would. Start runs first here too, since no
    // start or update pass came before.
    filters[0].callback(filters[0].behaviour, nullptr, nullptr);
    EXPECT_EQ(Calls(), (Strings{"Start", "OnRenderImage"}));

    behaviour->SetEnabled(false);
    EXPECT_TRUE(filters.empty());
    behaviour->SetEnabled(true);
    EXPECT_EQ(filters.size(), 1u);
    // Gone with the behaviour: the camera keeps no entry of it.
    DestroyObjectHighLevel(behaviour);
    // Only the behaviour was destroyed. The game object and camera live on, so the reference to
    // the list is still valid.
    EXPECT_TRUE(filters.empty());

    // A behaviour without "OnRenderImage" on a camera adds nothing.
    BrevixBehaviour* plain = scene.Add(LifeCycle::StaticClass(), true, false);
    auto* other = static_cast<Camera*>(CreateAndAddComponent(*plain->GetGameObject(), kClassCamera, nullptr));
    plain->GetGameObject()->Activate();
    EXPECT_TRUE(GetCameraRenderLoop(*other).imageFilters.GetFilters().empty());
}

// The single walk runs the waiting start call and then the redeclared method. LifeCycle's own body
// would have recorded a bare "Update".
TEST(BrevixBehaviour, ARedeclaredUpdateIsTheOneCalled)
{
    BehaviourTestScene scene;
    scene.Add(DerivedUpdate::StaticClass());
    Calls().clear();
    GetBehaviourManager().Update();
    EXPECT_EQ(Calls(), (Strings{"Start", "DerivedUpdate.Update"}));
}

TEST(BrevixBehaviour, AMissingScriptIsReportedAndGetsNoCalls)
{
    BehaviourTestScene scene;
    BrevixScript* missing =
        static_cast<BrevixScript*>(CreateObjectOfClass(kClassBrevixScript, 0, kMemBaseObject, kCreateObjectDefault));
    // Names a class that the asset cannot resolve, which leaves a valid script asset without a
    // class behind it.
    missing->Init("", "Gone", "Tests", "Game.dll", false);
    missing->AfterLoad(kAfterLoadDefault);
    BrevixBehaviour* behaviour = scene.Add(Idle::StaticClass(), true, false);
    // Starts after Add, so the one expected message is from SetScript and nothing earlier is
    // counted.
    LogRecorder log;
    behaviour->SetScript(PPtr<BrevixScript>(missing));
    EXPECT_EQ(behaviour->GetScriptObject(), nullptr);
    EXPECT_EQ(behaviour->GetScriptKind(), kScriptKindMissing);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(log.GetMessages()[0].instanceID, behaviour->GetInstanceID());
    // With no script object, activation and all three update passes must go by without a call or a
    // crash.
    behaviour->GetGameObject()->Activate();
    scene.UpdatePass();
    EXPECT_TRUE(Calls().empty());
    // Made by hand and not by ScriptFor, so the scene does not own it and the test deletes it.
    DeleteObject(missing);
}

TEST(BrevixBehaviour, TheNameIsTheGameObjectsOrItsOwnWithoutOne)
{
    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(Idle::StaticClass());
    behaviour->GetGameObject()->SetName("Kart");
    EXPECT_STREQ(behaviour->GetName(), "Kart");
    // Has no game object to take a name from, so its own stored name is returned. The scene does
    // not track it either, hence the DeleteObject below.
    auto* loose = static_cast<BrevixBehaviour*>(CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    loose->SetName("Settings");
    EXPECT_STREQ(loose->GetName(), "Settings");
    DeleteObject(loose);
}

TEST(BrevixBehaviour, AScriptableObjectIsAwakeAndEnabledWithoutAGameObject)
{
    ScriptingObject* settings = CreateScriptableObjectFromType(ScriptClassTypeObject(MySettings::StaticClass()));
    ASSERT_NE(settings, nullptr);
    auto* behaviour = dynamic_pptr_cast<BrevixBehaviour>(ScriptObjectCachedPtr(settings));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetScriptKind(), kScriptKindScriptableObject);
    // No activation happens here, so Awake has to be counted as done by the creation itself.
    EXPECT_TRUE(behaviour->DidAwake());
    DeleteObject(behaviour);
}

// ---- The enabled-flag binding ------------------------------------------------------------------------

TEST(BrevixBehaviourPropertyBinding, AnimatesTheEnabledFlagThroughSetEnabled)
{
    int32_t customType = 0;
    // Also hands back the number a clip stores to choose this binding. It is the same 24 the field
    // binding tests pass as customType.
    IAnimationBinding* binding = GetAnimationBindingRegistry().Find(kClassBrevixBehaviour, &customType);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(customType, 24);

    BehaviourTestScene scene;
    BrevixBehaviour* behaviour = scene.Add(LifeCycle::StaticClass());
    BoundValueHandle bound;
    // Filled by hand with just the object, which is all that reading and writing the flag need
    // here.
    bound.targetObject = behaviour;
    struct Case
    {
        float value;
        bool enabled;
    };
    // Values close to zero count as off and the sign does not matter: 0.0005 and -0.0005 switch
    // off, while -1 and 0.002 switch on. The limit therefore lies somewhere between 0.0005 and
    // 0.002 in size. Off and on alternate, so each write is a real change.
    const Case cases[] = {{0.0005f, false}, {-1.0f, true}, {-0.0005f, false}, {0.002f, true}, {0.0f, false}};
    for (const Case& c : cases)
    {
        binding->WriteFloat(bound, c.value);
        EXPECT_EQ(behaviour->GetEnabled(), c.enabled) << c.value;
        // Reads back the flag and not the curve value: after writing -1 the result is 1.
        float read = binding->ReadFloat(bound);
        EXPECT_EQ(read, c.enabled ? 1.0f : 0.0f);
    }
    // The behaviour begins enabled, so the five alternating writes add five calls to the first
    // two. Writing the flag directly, without SetEnabled, would leave them out.
    EXPECT_EQ(Calls(), (Strings{"Awake", "OnEnable", "OnDisable", "OnEnable", "OnDisable", "OnEnable", "OnDisable"}))
        << "an animated change has the full enable and disable order";

    GenericBinding generic;
    EXPECT_TRUE(binding->AttributeFromName("m_Enabled", false, generic));
    // Names are case-sensitive, and the next line shows that the right name is still refused for
    // an object curve.
    EXPECT_FALSE(binding->AttributeFromName("m_enabled", false, generic));
    EXPECT_FALSE(binding->AttributeFromName("m_Enabled", true, generic));
    EXPECT_EQ(binding->BindTarget(*behaviour, generic, bound), 100001);
    EXPECT_EQ(binding->ReadReference(bound), 0);
}

TEST(BrevixBehaviour, ReadingItsScriptReferenceMakesTheScriptObject)
{
    BehaviourTestScene scene;
    BrevixBehaviour* stored = scene.Add(LifeCycle::StaticClass(), true, false);
    stored->GetGameObject()->SetName("Kart");
    ByteBuffer stream = WriteStream(*stored);

    auto* read = static_cast<BrevixBehaviour*>(CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    // The sizes must match exactly: a read that stops short or runs on would mean that writing and
    // reading disagree about the layout.
    EXPECT_EQ(ReadStream(*read, stream), stream.size());
    EXPECT_EQ(read->GetScript(), stored->GetScript());
    EXPECT_EQ(read->GetScriptClass(), LifeCycle::StaticClass());
    // The object being read was never activated, so its script object was made by the reading
    // itself.
    ASSERT_NE(read->GetScriptObject(), nullptr);
    EXPECT_EQ(ScriptObjectClass(read->GetScriptObject()), LifeCycle::StaticClass());
    EXPECT_EQ(read->GetScriptCache(), stored->GetScriptCache());

    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    read->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "BrevixBehaviour");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    // Stops the test if there are fewer names, because begin() + 4 below would then run past the
    // end.
    ASSERT_GE(names.size(), 4u);
    // Compares the first four fields in order and leaves room for more after them, such as those
    // of the script class.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Script", "m_Name"}));
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_Script")->m_Type, "PPtr<BrevixScript>");
    DeleteObject(read);
}

TEST(BrevixBehaviour, ABehaviourReadOnTheLoadingThreadGetsItsScriptObjectWhileTheMainThreadRuns)
{
    BehaviourTestScene scene;
    BrevixBehaviour* stored = scene.Add(LifeCycle::StaticClass(), true, false);
    ByteBuffer stream = WriteStream(*stored);
    std::vector<BrevixBehaviour*> read;
    // The objects are made on the main thread, and the loading thread just fills them.
    for (int i = 0; i < 20; ++i)
        read.push_back(static_cast<BrevixBehaviour*>(
            CreateObjectOfClass(kClassBrevixBehaviour, 0, kMemBaseObject, kCreateObjectDefault)));

    std::thread loading([&] {
        // The thread attaches to the script runtime before it makes script objects and detaches
        // once it has made the last one.
        ScriptingThread* thread = ScriptThreadAttach();
        for (BrevixBehaviour* behaviour : read)
            ReadStream(*behaviour, stream);
        ScriptThreadDetach(thread);
    });
    // Keeps the main thread creating and destroying script objects of the same class meanwhile, so
    // both threads use the class's cache at once.
    for (int i = 0; i < 20; ++i)
        scene.Destroy(scene.Add(LifeCycle::StaticClass()));
    // The results are looked at after the join, so the vector is not shared by then. No ASSERT may
    // stand between starting the thread and this line: it would return early and destroy a
    // joinable std::thread, which ends the process.
    loading.join();

    for (BrevixBehaviour* behaviour : read)
    {
        ASSERT_NE(behaviour->GetScriptObject(), nullptr);
        EXPECT_EQ(ScriptObjectClass(behaviour->GetScriptObject()), LifeCycle::StaticClass());
        // All twenty must share the cache entry of the stored behaviour. A second entry made by
        // the other thread would fail here.
        EXPECT_EQ(behaviour->GetScriptCache(), stored->GetScriptCache());
        EXPECT_FALSE(behaviour->GetUpdateNode().IsInList()) << "reading joins no manager";
        DeleteObject(behaviour);
    }
}
