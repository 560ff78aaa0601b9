// The legacy animation component: its stored form, the states it builds from legacy clips,
// playing by layer, cross-fades, the queue of clones, deactivation, the manager's two lists
// and its passes, and the network provider's records.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationStateNetworkProvider.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Lets a std::unique_ptr own a clip: engine objects are released through DeleteObject, not with a
// plain delete.
struct ComponentClipDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
typedef std::unique_ptr<AnimationClip, ComponentClipDeleter> OwnedComponentClip;

// Base time for the tests that step updates by hand. They pass this value plus an offset to
// UpdateAnimation or the manager, so the offsets, not the absolute clock, decide the expected
// weights and times. Without a time manager the base is 0.
double AnimationNow()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

// The events that reached the component test's firing function, and what it does then.
struct ComponentEventLog
{
    std::vector<std::string> names;
    // Components that RecordComponentEvent switches off or on when the matching event fires. Null,
    // the default, means the event is only recorded.
    Animation* disable = nullptr;
    Animation* enable = nullptr;
};
// The firing function is a plain function with no slot for user data, so it reaches the running
// test's log through this pointer. SetUp points it at the fixture's member and TearDown clears it,
// because that member dies with the fixture.
ComponentEventLog* s_ComponentEvents = nullptr;

// Stands in for the firing function while a test of the fixture runs. It writes "component
// name:function name" to the log first and then toggles the chosen component, so the change
// happens in the middle of the update that fired the event. It returns false only when no log is
// set.
bool RecordComponentEvent(AnimationEvent& event, AnimationState*, Ormel::Component& component)
{
    if (s_ComponentEvents == nullptr)
        return false;
    s_ComponentEvents->names.push_back(std::string(component.GetName()) + ":" + event.functionName);
    if (event.functionName == "DisableOther" && s_ComponentEvents->disable != nullptr)
        s_ComponentEvents->disable->SetEnabled(false);
    if (event.functionName == "EnableOther" && s_ComponentEvents->enable != nullptr)
        s_ComponentEvents->enable->SetEnabled(true);
    return true;
}

// Owns every clip and game object a test makes and swaps the process-wide event firing function
// for the recording one. Tests get raw pointers from NewClip and NewAnimation and must not delete
// them.
class AnimationComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_ComponentEvents = &m_Events;
        // Kept so that TearDown can put it back; the function is global and would otherwise leak
        // into later tests.
        m_PreviousFire = GetAnimationEventFireFunction();
        SetAnimationEventFireFunction(RecordComponentEvent);
    }
    void TearDown() override
    {
        SetAnimationEventFireFunction(m_PreviousFire);
        s_ComponentEvents = nullptr;
        // Undoes a test's SetIsWorldPlaying(true), also when an ASSERT ended that test early,
        // since TearDown still runs.
        SetIsWorldPlaying(m_WasPlaying);
        for (Ormel::GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        // The clips go last: the components destroyed just above still refer to them.
        m_Clips.clear();
    }

    // A clip over [0, stop] with the wrap mode and events (name at time).
    AnimationClip* NewClip(const char* name, float stop, int32_t wrapMode,
                           std::vector<std::pair<float, const char*>> events = {})
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        FloatCurve curve;
        curve.attribute = "m_Value";
        curve.classID = 4;
        // Two keys, value 0 at time 0 and value 1 at stop, give the clip its range. With stop 0.5
        // the clip runs for half a second.
        std::vector<KeyframeTpl<float>> keys(2);
        KeyframeInit(keys[0], 0.0f, 0.0f);
        KeyframeInit(keys[1], stop, 1.0f);
        curve.curve.SetKeys(keys.data(), keys.size());
        clip->GetFloatCurves().push_back(curve);
        for (const auto& [time, function] : events)
        {
            AnimationEvent event;
            event.time = time;
            event.functionName = function;
            clip->GetEvents().push_back(event);
        }
        // Called once the name, wrap mode, curve and events are all in place, so the clip finishes
        // loading with its full content.
        clip->AfterLoad(kAfterLoadDefault);
        // The fixture takes ownership here; the returned pointer stays valid until TearDown.
        m_Clips.emplace_back(clip);
        return clip;
    }
    Animation* NewAnimation(const char* name, std::vector<AnimationClip*> clips)
    {
        // The list of component names is variadic and ends at the nullptr.
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", "Animation", nullptr);
        m_Objects.push_back(gameObject);
        Animation* animation = gameObject->QueryComponent<Animation>();
        for (AnimationClip* clip : clips)
            animation->AddClip(clip->GetInstanceID());
        return animation;
    }
    // True only for a state that was stopped and rewound: disabled, weight 0 and time 0. A state
    // that is merely disabled but keeps its time or weight fails this check.
    static bool Stopped(const AnimationState* state)
    {
        return !state->IsEnabled() && state->GetWeight() == 0.0f && state->GetTime() == 0.0;
    }

    ComponentEventLog m_Events;
    AnimationEventFireFunction m_PreviousFire = nullptr;
    // Read when the fixture is constructed, before any test body can change the flag.
    bool m_WasPlaying = IsWorldPlaying();
    std::vector<Ormel::GameObject*> m_Objects;
    std::vector<OwnedComponentClip> m_Clips;
};
} // namespace

TEST_F(AnimationComponentTest, TheStoredFormFollowsItsOrderAndRepairsOldCullingTypes)
{
    Animation* animation = NewAnimation("rig", {NewClip("walk", 1.0f, 0)});
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    animation->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "Animation");
    EXPECT_EQ(tree.m_Version, 3);
    std::vector<std::string> fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(child.m_Name.c_str() + std::string(" ") + child.m_Type.c_str());
    // Must be an ASSERT: with fewer than six fields, end() - 6 below would step before the start
    // of the vector. Only the last six are compared, so fields stored ahead of them may change
    // freely.
    ASSERT_GE(fields.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(fields.end() - 6, fields.end()),
              (std::vector<std::string>{"m_Animation PPtr<AnimationClip>", "m_Animations vector", "m_WrapMode int",
                                        "m_PlayAutomatically bool", "m_AnimatePhysics bool", "m_CullingType int"}));

    // Culling types 2 and 3 read as culling by renderers; the rest stays.
    for (int32_t stored : {0, 1, 2, 3})
    {
        animation->SetCullingType(stored);
        animation->SetWrapMode(kLegacyWrapLoop);
        animation->SetAnimatePhysics(true);
        ByteBuffer bytes = WriteStream(*animation);
        // Created without clips, so the single clip found after reading can only have come from
        // the stream. It must resolve to the same reference the source component holds.
        Animation* back = NewAnimation("back", {});
        ReadStream(*back, bytes);
        EXPECT_EQ(back->GetCullingType(), stored >= 2 ? 1 : stored) << stored;
        EXPECT_EQ(back->GetWrapMode(), kLegacyWrapLoop);
        EXPECT_TRUE(back->GetAnimatePhysics());
        ASSERT_EQ(back->GetClips().size(), 1u);
        EXPECT_EQ(back->GetClips()[0], animation->GetClips()[0]);
    }
    // Files that call the fixed-step flag "m_PlayFixedFrameRate" load into it.
    const FormerFieldNames* former = FindFormerFieldNames("Animation", "m_AnimatePhysics");
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_PlayFixedFrameRate"), 1u);
}

TEST_F(AnimationComponentTest, AClipNotMarkedLegacyGetsNoState)
{
    AnimationClip* generic = NewClip("run", 1.0f, 0);
    // The type changes before the clip is added to a component, so the mark is already there when
    // the states are built.
    generic->SetAnimationType(AnimationClip::kGeneric);
    Animation* animation = NewAnimation("rig", {NewClip("walk", 1.0f, 0), generic});
    LogRecorder log;
    // Asking for the count is what builds the states, and the message about 'run' is logged during
    // that build. The recorder therefore has to exist before this first query. Two clips were
    // added but only 'walk' yields a state.
    EXPECT_EQ(animation->GetStateCount(), 1);
    EXPECT_EQ(log.CountContaining("The AnimationClip 'run' used by the Animation component 'rig' must be marked as Legacy."),
              1)
        << log.Texts();
    EXPECT_EQ(animation->GetState("run"), nullptr);
    ASSERT_NE(animation->GetState("walk"), nullptr);
    // The clip's wrap mode, or the component's for a clip without one.
    animation->SetWrapMode(kLegacyWrapPingPong);
    // The states of this component were already built when its wrap mode changed, so 'walk' keeps
    // the default. The second component below gets its mode before its first state query, and
    // there the state takes over the loop mode.
    EXPECT_EQ(animation->GetState("walk")->GetWrapMode(), kLegacyWrapDefault);
    Animation* other = NewAnimation("other", {NewClip("idle", 1.0f, 0)});
    other->SetWrapMode(kLegacyWrapLoop);
    EXPECT_EQ(other->GetState("idle")->GetWrapMode(), kLegacyWrapLoop);
}

TEST_F(AnimationComponentTest, PlayingStopsTheTargetsLayerOrEveryLayer)
{
    Animation* animation =
        NewAnimation("rig", {NewClip("a", 1.0f, kLegacyWrapLoop), NewClip("b", 1.0f, kLegacyWrapLoop),
                             NewClip("c", 1.0f, kLegacyWrapLoop)});
    AnimationState* a = animation->GetState("a");
    AnimationState* b = animation->GetState("b");
    AnimationState* c = animation->GetState("c");
    // Layer 1 for c, while a and b stay together in the layer they were built in. This split is
    // what separates the two play modes below.
    c->SetLayer(1);
    EXPECT_TRUE(animation->Play("a", 0));
    EXPECT_TRUE(animation->Play("c", 0));
    // A time other than 0 makes the later Stopped(a) meaningful: it passes only if stopping also
    // rewinds the state.
    a->SetTime(0.4);
    EXPECT_TRUE(a->IsEnabled() && c->IsEnabled());

    // Mode 0 clears just the layer of b, so a stops while c in layer 1 plays on.
    EXPECT_TRUE(animation->Play("b", 0));
    EXPECT_TRUE(Stopped(a));
    EXPECT_TRUE(c->IsEnabled());
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(b->GetWeight(), 1.0f);
    EXPECT_TRUE(animation->IsPlaying());

    EXPECT_TRUE(animation->Play("a", Animation::kPlayModeAllLayers));
    EXPECT_TRUE(Stopped(b));
    EXPECT_TRUE(Stopped(c));
    EXPECT_TRUE(animation->IsPlaying("a"));
    EXPECT_FALSE(animation->IsPlaying("c"));
}

TEST_F(AnimationComponentTest, ACrossFadeFadesInAndOutAndStopsTheFadedStates)
{
    Animation* animation =
        NewAnimation("rig", {NewClip("a", 2.0f, kLegacyWrapLoop), NewClip("b", 2.0f, kLegacyWrapLoop)});
    const double now = AnimationNow();
    animation->Play("a", 0);
    // The fade lasts 0.3 seconds and both clips loop, so neither state can end by itself
    // meanwhile. At 0.15 the fade is half done and both weights are 0.5; at 0.31 it is over, a is
    // stopped and b has full weight.
    animation->CrossFade("b", 0.3f, 0);
    AnimationState* a = animation->GetState("a");
    AnimationState* b = animation->GetState("b");
    animation->UpdateAnimation(now + 0.15);
    EXPECT_NEAR(a->GetWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(b->GetWeight(), 0.5f, 1e-4f);
    animation->UpdateAnimation(now + 0.31);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_EQ(a->GetWeight(), 0.0f);
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(b->GetWeight(), 1.0f);

    // A once-state cross-faded in fades out over the last fade length of its range.
    Animation* once = NewAnimation("once", {NewClip("c", 1.0f, kLegacyWrapOnce)});
    once->CrossFade("c", 0.3f, 0);
    AnimationState* c = once->GetState("c");
    // This step completes the fade-in, so the drop in weight seen later can only come from the
    // fade-out.
    once->UpdateAnimation(now + 0.3);
    // The clip is 1 second long and the fade 0.3, so the fade-out begins at 0.7. At 0.69 the
    // weight is still 1. At 0.72 a straight fade has covered 0.02 of 0.3, about 7 percent, which
    // leaves roughly 0.93, inside the bounds of 0.8 and 1. At 1.01 the range is over and the state
    // is disabled.
    once->UpdateAnimation(now + 0.69);
    EXPECT_NEAR(c->GetWeight(), 1.0f, 1e-4f);
    once->UpdateAnimation(now + 0.72);
    EXPECT_TRUE(c->IsFading());
    EXPECT_GT(c->GetWeight(), 0.8f);
    EXPECT_LT(c->GetWeight(), 1.0f);
    once->UpdateAnimation(now + 1.01);
    EXPECT_FALSE(c->IsEnabled());
}

TEST_F(AnimationComponentTest, NamesAndStatesThatDoNotFitAreReported)
{
    // Never added to a component, which makes it an unattached default clip further down.
    AnimationClip* stray = NewClip("stray", 1.0f, 0);
    Animation* animation = NewAnimation("rig", {NewClip("walk", 1.0f, 0)});
    Animation* other = NewAnimation("other", {NewClip("idle", 1.0f, 0)});
    LogRecorder log;
    // Play returns true for an unknown name as well, so its result does not tell callers that
    // nothing was found; the log does. PlayQueued returns null instead. Both write the same text,
    // hence the count of 2.
    EXPECT_TRUE(animation->Play("Beat", 0));
    EXPECT_EQ(animation->PlayQueued("Beat", Animation::kCompleteOthers, 0), nullptr);
    EXPECT_EQ(log.CountContaining("The animation state Beat could not be played because it couldn't be found!\nPlease "
                                  "attach an animation clip with the name 'Beat' or call this function only for "
                                  "existing animations."),
              2)
        << log.Texts();

    // The overloads that take a state check that it belongs to this component. A state of another
    // component is refused with a message and left untouched, which the check that 'idle' is still
    // disabled confirms.
    animation->CrossFade(*other->GetState("idle"), 0, true, 0.0f);
    EXPECT_EQ(animation->PlayQueued(*other->GetState("idle"), Animation::kCompleteOthers, 0, 0.0f), nullptr);
    EXPECT_EQ(log.CountContaining("The animation state idle could not be played because it is not attached to the "
                                  "animation component!\nYou have to provide an animation state that is attached to "
                                  "the same animation component."),
              2)
        << log.Texts();
    EXPECT_FALSE(other->GetState("idle")->IsEnabled());

    // SetClip accepts a clip that is not in the component's list; the mismatch is reported only
    // when the default animation is played.
    animation->SetClip(stray);
    EXPECT_FALSE(animation->PlayDefaultAnimation(0));
    EXPECT_EQ(log.CountContaining("Default clip could not be found in attached animations list."), 1);
    animation->SetClip(animation->GetClip("walk"));
    EXPECT_TRUE(animation->PlayDefaultAnimation(0));
    EXPECT_TRUE(animation->IsPlaying("walk"));
}

TEST_F(AnimationComponentTest, AQueuedCloneStartsWhenTheLayerIsDoneAndGoesOnceItStopped)
{
    Animation* animation =
        NewAnimation("rig", {NewClip("W", 1.0f, kLegacyWrapOnce), NewClip("J", 0.5f, kLegacyWrapOnce)});
    const double now = AnimationNow();
    animation->Play("W", 0);
    // W is 1 second long and starts at 0.2, so it ends 0.8 seconds after now. The update at 0.5
    // finds it at 0.7, still playing, and the update at 0.81 takes it past its end.
    animation->GetState("W")->SetTime(0.2);
    AnimationState* clone = animation->PlayQueued("J", Animation::kCompleteOthers, 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "J - Queued Clone");
    EXPECT_EQ(clone->GetParentName(), "J");
    // Two states from clips plus the clone. The clone counts as a state from the moment it is
    // queued, although it does not play yet.
    EXPECT_EQ(animation->GetStateCount(), 3);
    EXPECT_FALSE(animation->IsPlaying("J"));

    animation->UpdateAnimation(now + 0.5);
    EXPECT_FALSE(clone->IsEnabled()) << "W still plays";
    animation->UpdateAnimation(now + 0.81);
    EXPECT_FALSE(animation->GetState("W")->IsEnabled());
    EXPECT_TRUE(clone->IsEnabled()) << "started in the update W stopped";
    // IsPlaying also finds a clone through its parent name, so "J" counts as playing while the
    // state J itself stays disabled.
    EXPECT_TRUE(animation->IsPlaying("J"));
    EXPECT_FALSE(animation->GetState("J")->IsEnabled());
    EXPECT_TRUE(animation->GetQueue().empty());

    // The clone started at about 0.81 and J lasts 0.5 seconds, so it is over by about 1.31 and
    // this update removes it. The clone pointer must not be used after this line.
    animation->UpdateAnimation(now + 1.4);
    EXPECT_EQ(animation->GetStateCount(), 2) << "the clone went once it stopped";
    EXPECT_FALSE(animation->IsPlaying("J"));
}

TEST_F(AnimationComponentTest, QueuesWaitPerLayerAndALoopHoldsItsLayer)
{
    Animation* animation = NewAnimation("rig", {NewClip("L", 1.0f, kLegacyWrapLoop), NewClip("X", 1.0f, kLegacyWrapOnce),
                                                NewClip("Y", 1.0f, kLegacyWrapOnce)});
    // Set before queueing, so the clone of Y waits for layer 1 and not for the layer that L
    // occupies.
    animation->GetState("Y")->SetLayer(1);
    const double now = AnimationNow();
    animation->Play("L", 0);
    AnimationState* x = animation->PlayQueued("X", Animation::kCompleteOthers, 0);
    AnimationState* y = animation->PlayQueued("Y", Animation::kCompleteOthers, 0);
    animation->UpdateAnimation(now + 0.1);
    EXPECT_TRUE(y->IsEnabled()) << "nothing plays in layer 1";
    EXPECT_FALSE(x->IsEnabled());
    animation->UpdateAnimation(now + 5.0);
    EXPECT_FALSE(x->IsEnabled()) << "the loop never ends";
    // Y has left the queue by starting; the entry that remains is the clone of X behind the loop.
    ASSERT_EQ(animation->GetQueue().size(), 1u);

    // Queue mode PlayNow plays the clone at once.
    AnimationState* now4 = animation->PlayQueued("X", Animation::kPlayNow, 0);
    // The clone starts without an update in between and, as in a normal play, stops the loop that
    // shares its layer.
    EXPECT_TRUE(now4->IsEnabled());
    EXPECT_FALSE(animation->GetState("L")->IsEnabled());
}

TEST_F(AnimationComponentTest, DeactivationStopsEveryStateAndDropsTheQueue)
{
    Animation* animation =
        NewAnimation("rig", {NewClip("L", 1.0f, kLegacyWrapLoop), NewClip("X", 1.0f, kLegacyWrapOnce)});
    animation->Play("L", 0);
    animation->PlayQueued("X", Animation::kCompleteOthers, 0);
    animation->GetGameObject()->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(animation->IsPlaying());
    // Only the queue entry is gone at this point. The clone itself is still among the states until
    // an update runs, which brings the three states back to the two made from clips.
    EXPECT_TRUE(animation->GetQueue().empty());
    // The clone that waited never plays: the next update removes it.
    animation->GetGameObject()->Activate();
    animation->UpdateAnimation(AnimationNow() + 0.1);
    EXPECT_EQ(animation->GetStateCount(), 2);
}

TEST_F(AnimationComponentTest, TheManagerUpdatesEachListInItsPassInJoiningOrder)
{
    SetIsWorldPlaying(true);
    // The clips last 10 seconds so that no state wraps during the test. The event at 0.05 lies
    // inside the first step of 0.1 and fires in the first update that reaches this component.
    Animation* frame = NewAnimation("frame", {NewClip("f", 10.0f, kLegacyWrapLoop, {{0.05f, "DisableOther"}})});
    Animation* victim = NewAnimation("victim", {NewClip("v", 10.0f, kLegacyWrapLoop)});
    Animation* physics = NewAnimation("physics", {NewClip("p", 10.0f, kLegacyWrapLoop, {{0.05f, "EnableOther"}})});
    Animation* late = NewAnimation("late", {NewClip("l", 10.0f, kLegacyWrapLoop)});
    // Chosen before the states are built, because the flag decides which of the manager's two
    // lists the component joins.
    physics->SetAnimatePhysics(true);
    late->SetAnimatePhysics(true);
    late->SetEnabled(false);
    // Playing builds the states, which joins the lists.
    for (Animation* animation : {frame, victim, physics, late})
        animation->Play(animation->GetStateAtIndex(0)->GetName(), 0);
    AnimationManager* manager = GetAnimationManagerPtr();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetFrameList().Count(), 2);
    EXPECT_EQ(manager->GetFixedList().Count(), 1) << "a disabled component stays out";

    m_Events.disable = victim;
    m_Events.enable = late;
    const double now = AnimationNow();
    // The first argument picks the pass: false walks the frame list, true the fixed-step list.
    // Here 'frame' joined before 'victim', so its event disables 'victim' before its turn comes.
    // That component leaves the list, which drops from 2 to 1, and its time stays 0.
    manager->Update(false, now + 0.1);
    EXPECT_NEAR(frame->GetState("f")->GetTime(), 0.1, 1e-6);
    EXPECT_EQ(victim->GetState("v")->GetTime(), 0.0) << "disabled by an event earlier in the pass";
    EXPECT_EQ(physics->GetState("p")->GetTime(), 0.0) << "fixed-step components wait for a fixed step";
    EXPECT_EQ(manager->GetFrameList().Count(), 1);

    // The event of 'physics' enables 'late' during this pass. The list grows to 2 at once, but the
    // newcomer is not visited until the next pass.
    manager->Update(true, now + 0.1);
    EXPECT_NEAR(physics->GetState("p")->GetTime(), 0.1, 1e-6);
    EXPECT_EQ(late->GetState("l")->GetTime(), 0.0) << "enabled during the pass: the next pass updates it";
    EXPECT_EQ(manager->GetFixedList().Count(), 2);
    manager->Update(true, now + 0.2);
    // The time is 0.2 and not 0.1: the first update of 'late' covers the whole span since it was
    // played, not just the step since the previous fixed pass.
    EXPECT_NEAR(late->GetState("l")->GetTime(), 0.2, 1e-6);
    // Each event appears once. The second fixed pass moves 'physics' from 0.1 to 0.2, which no
    // longer crosses 0.05.
    EXPECT_EQ(m_Events.names, (std::vector<std::string>{"frame:DisableOther", "physics:EnableOther"}));
}

TEST_F(AnimationComponentTest, TheNetworkProviderReadsAndAppliesStateRecords)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    Animation* empty = NewAnimation("empty", {});
    EXPECT_EQ(provider->GetNetworkAnimationStateCount(*empty), 0);

    Animation* animation =
        NewAnimation("rig", {NewClip("a", 1.0f, kLegacyWrapLoop), NewClip("b", 1.0f, kLegacyWrapLoop)});
    EXPECT_EQ(provider->GetNetworkAnimationStateCount(*animation), 2);
    animation->Play("a", 0);
    animation->GetState("a")->SetTime(0.25);

    NetworkAnimationState records[5] = {};
    // A marker in a slot beyond the two existing states; it survives only if the provider writes
    // no more records than there are states.
    records[4].weight = 9.0f;
    provider->GetNetworkAnimationStates(*animation, records, 5);
    EXPECT_EQ(records[0].enabled, 1);
    EXPECT_EQ(records[0].weight, 1.0f);
    // 0.25 has an exact float form, so plain equality is enough here.
    EXPECT_EQ(records[0].time, 0.25f);
    EXPECT_EQ(records[1].enabled, 0);
    EXPECT_EQ(records[4].weight, 9.0f) << "a count above the states is cut to their number";

    // Records match states by index, so slot 1 addresses b. The values are enabled 1, weight 0.4
    // and time 0.5.
    records[1] = NetworkAnimationState{1, {}, 0.4f, 0.5f};
    // The count of 5 is again larger than the number of states, so the marker record is not
    // applied to anything.
    provider->SetNetworkAnimationStates(*animation, records, 5);
    AnimationState* b = animation->GetState("b");
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_EQ(b->GetWeight(), 0.4f);
    // The weight is set directly and not reached by a fade, so the state has its final weight at
    // once.
    EXPECT_FALSE(b->IsFading());
    EXPECT_EQ(b->GetTime(), 0.5);
}

// Works on class-wide state and not on a fixture: it tears the animation class down and has to
// initialize it again, or later tests would run without a manager, a clip callback and a network
// provider.
TEST(LegacyAnimationClass, TheManagerFillsTheLoopEntryWhileItLivesAndCleanUpTakesTheClipCallbackAway)
{
    ASSERT_NE(GetAnimationManagerPtr(), nullptr);
    EXPECT_EQ(AnimationClip::GetClipChangedCallback(), &AnimationState::OnClipChanged);
    // Handed over while the manager exists: filled at once.
    void (*entry)() = nullptr;
    // Hands over the address of a local variable. The manager code keeps that address and writes
    // through it whenever the manager is created or destroyed, so it must be taken back before
    // this test returns.
    SetLegacyAnimationLoopEntry(&entry);
    EXPECT_EQ(entry, &UpdateLegacyAnimationManager);

    Animation::CleanupClass();
    EXPECT_EQ(GetAnimationManagerPtr(), nullptr);
    EXPECT_EQ(entry, nullptr) << "no manager, no hook";
    EXPECT_EQ(AnimationClip::GetClipChangedCallback(), nullptr) << "no state may be called back after clean-up";
    EXPECT_EQ(GetAnimationStateNetworkProvider(), nullptr);

    // The entry's address outlived the clean-up, so creating the new manager fills it again
    // without a second SetLegacyAnimationLoopEntry call.
    Animation::InitializeClass();
    ASSERT_NE(GetAnimationManagerPtr(), nullptr);
    EXPECT_EQ(entry, &UpdateLegacyAnimationManager) << "set when the manager is created";
    EXPECT_EQ(AnimationClip::GetClipChangedCallback(), &AnimationState::OnClipChanged);
    EXPECT_NE(GetAnimationStateNetworkProvider(), nullptr);

    // An entry taken back is emptied.
    SetLegacyAnimationLoopEntry(nullptr);
    EXPECT_EQ(entry, nullptr);
}
