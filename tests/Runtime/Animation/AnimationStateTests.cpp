// Legacy animation states: wrapping of time per wrap mode, the end of a once-state with its
// final sample, fades and their rates, speed changes and the event cursor, and the walk of
// a clip's events through the installed firing function on a test owner.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Core/LogRecorder.h"

namespace
{
// Drives AnimationState objects by hand and compares their time, weight, event cursor and fired
// events with worked values. The fixture supplies an owner and a clock: Start attaches a state to
// a clip at full weight, Step moves the clock and lets the state update itself from the new
// reading. Events met on the way go through the installed fire function, RecordEvent, into the
// fixture's list, which is reached through the global s_Fired and so exists only between SetUp and
// TearDown. A handler in that list may change the state in the middle of an update.
struct StateClipDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
// The tests declare the clip before the states that use it, so states are destroyed first. The
// clip-change test deletes the clip early instead.
typedef std::unique_ptr<AnimationClip, StateClipDeleter> OwnedStateClip;

// A clip over [0, stop] (a float curve sets the range) with events at the given times.
OwnedStateClip NewStateClip(float stop, std::vector<float> eventTimes = {})
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetName("walk");
    FloatCurve curve;
    curve.attribute = "m_Value";
    curve.classID = 4;
    std::vector<KeyframeTpl<float>> keys(2);
    KeyframeInit(keys[0], 0.0f, 0.0f);
    // The last argument is the key's time: stop 2 gives keys at 0 and 2, and so a range of length
    // 2.
    KeyframeInit(keys[1], 1.0f, stop);
    curve.curve.SetKeys(keys.data(), keys.size());
    clip->GetFloatCurves().push_back(curve);
    // Callers give the times in ascending order, and a time may lie past stop.
    for (float time : eventTimes)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = "OnStep";
        clip->GetEvents().push_back(event);
    }
    // Comes after the curve and events are in place, because this call is what makes the clip take
    // them up; the clip-change test repeats it after an edit.
    clip->AfterLoad(kAfterLoadDefault);
    return OwnedStateClip(clip);
}

// The events fired, by time, and what a handler does on firing.
struct FiredEvents
{
    std::vector<float> times;
    // Receives the live state, so it can call SetTime or SetSpeed while the walk is still running.
    // When empty, events are just recorded.
    std::function<void(AnimationEvent&, AnimationState&)> handler;
};
// RecordEvent is handed no fixture, so it finds the current test's list here. It does not check
// for null.
FiredEvents* s_Fired = nullptr;

// An inactive owner makes it return false with nothing recorded; the component is the one the test
// passed to UpdateTime.
bool RecordEvent(AnimationEvent& event, AnimationState* state, Ormel::Component& component)
{
    if (!component.GetGameObject()->IsActiveInHierarchy())
        return false;
    // Recorded before the handler runs, so an event whose handler moves or stops the state is
    // still in the list.
    s_Fired->times.push_back(event.time);
    if (s_Fired->handler)
        s_Fired->handler(event, *state);
    return true;
}

class AnimationStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Owner = CreateGameObjectWithComponents("owner", "Transform", nullptr);
        s_Fired = &m_Fired;
        // Read before the replacement below, so that TearDown can put back what was installed
        // before the test.
        m_PreviousFire = GetAnimationEventFireFunction();
        SetAnimationEventFireFunction(RecordEvent);
    }
    void TearDown() override
    {
        // The function is restored before s_Fired becomes null, so RecordEvent is no longer
        // installed when its list goes away.
        SetAnimationEventFireFunction(m_PreviousFire);
        s_Fired = nullptr;
        DestroyObjectHighLevel(m_Owner);
    }
    Ormel::Component& Owner() { return *m_Owner->QueryComponent<Transform>(); }
    // Plays the state from time from, then advances it by one update of seconds.
    void Step(AnimationState& state, double seconds)
    {
        // UpdateTime takes the absolute clock reading, not a difference. Its result is dropped
        // here; tests that need it call UpdateTime themselves.
        m_Now += seconds;
        state.UpdateTime(Owner(), m_Now);
    }
    void Start(AnimationState& state, AnimationClip* clip, int32_t wrapMode, double time)
    {
        // Init and SetEnabled both get the current clock, so the first Step counts from this
        // moment even when earlier states have already moved m_Now.
        state.Init("walk", clip, wrapMode, false, m_Now);
        state.SetEnabled(true, m_Now);
        // Set at once rather than by a fade, so the fade test can count from a weight of exactly
        // 1.
        state.SetWeightImmediate(false, 1.0f);
        state.SetTime(time);
    }

    Ormel::GameObject* m_Owner = nullptr;
    FiredEvents m_Fired;
    AnimationEventFireFunction m_PreviousFire = nullptr;
    // Not zero, so a state that mistook the clock for its own time would show 15.5 instead of 5.5
    // after a first step of 5.5.
    double m_Now = 10.0;
};

TEST_F(AnimationStateTest, WrapTimeFoldsByModeAndZeroLengthRangesGiveTheirStart)
{
    struct Case
    {
        std::pair<float, float> range;
        int32_t mode;
        float t;
        float wrapped;
    };
    // Over [0, 2], loop takes 5.5 - 4 = 1.5 and lifts -0.5 to 1.5. Ping-pong has a period of 4, so
    // 3.5 is on the way back at 4 - 3.5 = 0.5. Once and clamp-forever hold at the nearer end,
    // while default and the unknown mode 3 return the input unchanged. A range of length zero has
    // no period to divide by and yields its start.
    const Case cases[] = {
        {{0, 2}, kLegacyWrapLoop, 5.5f, 1.5f},     {{0, 2}, kLegacyWrapPingPong, 3.5f, 0.5f},
        {{0, 2}, kLegacyWrapLoop, -0.5f, 1.5f},    {{0, 2}, kLegacyWrapOnce, 3.0f, 2.0f},
        {{0, 2}, kLegacyWrapClampForever, -1, 0},  {{0, 2}, kLegacyWrapDefault, 7.0f, 7.0f},
        {{0, 2}, 3, 7.0f, 7.0f},                   {{1, 1}, kLegacyWrapLoop, 5.0f, 1.0f},
        {{1, 1}, kLegacyWrapPingPong, 5.0f, 1.0f}, {{0, 2}, kLegacyWrapPingPong, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WrapTime(c.range, c.mode, c.t), c.wrapped) << "mode " << c.mode << " t " << c.t;

    // The update wraps the same way.
    OwnedStateClip clip = NewStateClip(2.0f);
    AnimationState loop;
    Start(loop, clip.get(), kLegacyWrapLoop, 0.0);
    Step(loop, 5.5);
    EXPECT_FLOAT_EQ(loop.GetWrappedTime(), 1.5f);
    // GetTime keeps the unfolded time; only the wrapped time is brought into the range.
    EXPECT_DOUBLE_EQ(loop.GetTime(), 5.5);
    AnimationState pingPong;
    Start(pingPong, clip.get(), kLegacyWrapPingPong, 0.0);
    Step(pingPong, 3.5);
    EXPECT_FLOAT_EQ(pingPong.GetWrappedTime(), 0.5f);
}

TEST_F(AnimationStateTest, OnceStopsPastItsStopWithAFinalSampleThereWhileClampForeverStays)
{
    OwnedStateClip clip = NewStateClip(2.0f);
    AnimationState once;
    Start(once, clip.get(), kLegacyWrapOnce, 0.0);
    // The clock moves inside the argument because the return value is wanted; the macro evaluates
    // it once.
    EXPECT_FALSE(once.UpdateTime(Owner(), m_Now += 1.5));
    EXPECT_TRUE(once.IsEnabled());
    // Time 2.5 is past the stop at 2: the state disables itself, goes back to time 0 and reports
    // this by returning true.
    EXPECT_TRUE(once.UpdateTime(Owner(), m_Now += 1.0));
    EXPECT_FALSE(once.IsEnabled());
    EXPECT_DOUBLE_EQ(once.GetTime(), 0.0);
    EXPECT_FLOAT_EQ(once.GetWrappedTime(), 0.0f);
    // Between Begin and End the stopped state poses as enabled at its stop time with a weight of
    // its own, so the end pose can be sampled. End must follow, or the state would stay enabled.
    once.BeginFinalSample();
    EXPECT_FLOAT_EQ(once.GetWrappedTime(), 2.0f);
    EXPECT_TRUE(once.IsEnabled());
    EXPECT_FLOAT_EQ(once.GetWeight(), AnimationState::kFinalSampleWeight);
    once.EndFinalSample();
    EXPECT_FALSE(once.IsEnabled());
    EXPECT_FLOAT_EQ(once.GetWrappedTime(), 0.0f);

    AnimationState clamp;
    Start(clamp, clip.get(), kLegacyWrapClampForever, 0.0);
    // Five seconds on a clip of two: the wrapped time holds at 2 and the state does not end by
    // itself.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(clamp.UpdateTime(Owner(), m_Now += 1.0));
    EXPECT_TRUE(clamp.IsEnabled());
    EXPECT_FLOAT_EQ(clamp.GetWrappedTime(), 2.0f);
}

TEST_F(AnimationStateTest, UnknownWrapModeLogsOnEveryUpdateThatMovesIt)
{
    OwnedStateClip clip = NewStateClip(2.0f);
    AnimationState state;
    Start(state, clip.get(), 3, 0.0);
    // Created after Start, so only messages from the updates are counted.
    LogRecorder log;
    Step(state, 0.5);
    Step(state, 3.0);
    state.SetSpeed(0.0f);
    Step(state, 1.0);
    // The steps of 0.5 and 3.0 log once each; the step at speed 0 moves no time and logs nothing.
    // The time is left unfolded at 3.5.
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.GetMessages()[0].text, "Unknown wrapMode");
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 3.5f);
}

TEST_F(AnimationStateTest, FadesCompleteAndKeepTheFasterRate)
{
    OwnedStateClip clip = NewStateClip(2.0f);
    AnimationState state;
    Start(state, clip.get(), kLegacyWrapLoop, 0.0);
    // To the weight it has: done on the next step.
    state.Fade(false, 1.0f, 1.0f);
    // With the target equal to the current weight the difference is zero and would give a rate of
    // 0 that never finishes; a fixed large rate ends the fade instead.
    EXPECT_FLOAT_EQ(state.GetFadeRate(), 100000.0f);
    Step(state, 0.01);
    EXPECT_FALSE(state.IsFading());
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);

    state.Fade(false, 0.0f, 0.5f);
    // The rate is (target - weight) / seconds: (0 - 1) / 0.5 = -2. The next call would give -0.5
    // for the same target, so the faster -2 stays.
    EXPECT_FLOAT_EQ(state.GetFadeRate(), -2.0f);
    state.Fade(false, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(state.GetFadeRate(), -2.0f);
    // Another target takes the new rate.
    state.Fade(false, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ(state.GetFadeRate(), -0.5f);

    // Speed 0 freezes time but the fade goes on, and may stop the state.
    state.Fade(true, 0.0f, 0.5f);
    state.SetSpeed(0.0f);
    double frozen = state.GetTime();
    // The new fade runs at -2 per second, so 0.25 seconds takes the weight from 1 to 0.5.
    Step(state, 0.25);
    EXPECT_DOUBLE_EQ(state.GetTime(), frozen);
    EXPECT_NEAR(state.GetWeight(), 0.5f, 1e-5f);
    EXPECT_TRUE(state.IsEnabled());
    // The remaining 0.5 would need 0.25 seconds; the weight stops at 0 rather than going negative.
    // The true passed to Fade disables the state at that point, which UpdateTime reports.
    EXPECT_TRUE(state.UpdateTime(Owner(), m_Now += 0.5));
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0f);
}

TEST_F(AnimationStateTest, SpeedSignChangesAskForACursorSearch)
{
    OwnedStateClip clip = NewStateClip(1.0f, {0.5f});
    AnimationState state;
    Start(state, clip.get(), kLegacyWrapLoop, 0.0);
    Step(state, 0.1);
    EXPECT_EQ(state.GetCursorStatus(), 0);
    // Both speeds keep the positive sign, so the cursor's next event is still the right one.
    state.SetSpeed(0.5f);
    state.SetSpeed(2.0f);
    EXPECT_EQ(state.GetCursorStatus(), 0);
    state.SetSpeed(-1.0f);
    EXPECT_EQ(state.GetCursorStatus(), AnimationState::kCursorSearch);
    // A loop running backwards has no stop to reach, and its limit lies at the negative end.
    EXPECT_EQ(state.GetStopTime(), -std::numeric_limits<float>::infinity());
    Step(state, 0.1);
    // Zero counts as a change of sign too, here from -1.
    state.SetSpeed(0.0f);
    EXPECT_EQ(state.GetCursorStatus(), AnimationState::kCursorSearch);
}

TEST_F(AnimationStateTest, EventWalksFollowTheWrapMode)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float stop;
        // May hold times past stop: the once case walks from 0.4 to 1.3 and fires 1.2 although the
        // clip ends at 1.
        std::vector<float> events;
        // Unfolded time: 1.2 in a ping-pong over [0, 1] means position 0.8 on the way down.
        double from;
        float speed;
        double seconds;
        // In firing order, with repeats. Ping-pong from 0.8 to 1.4 rises to 1 and falls to 0.6:
        // 0.9 fires twice, but 1.0 at the turn only once. From 1.8 to 2.3 it falls from 0.2 to 0
        // and rises to 0.3, firing 0.0 once.
        std::vector<float> fired;
    };
    // Loop from 0.8 by 0.4 reaches 1.2, which is 0.2 in the next pass, so 0.9 fires before 0.1.
    // Backwards from 0.2 the order is reversed. Both ends of a step count: 0.25 to 0.5 fires both
    // events.
    const Case cases[] = {
        {"loop past the stop", kLegacyWrapLoop, 1.0f, {0.1f, 0.9f}, 0.8, 1.0f, 0.4, {0.9f, 0.1f}},
        {"loop past the start", kLegacyWrapLoop, 1.0f, {0.1f, 0.9f}, 0.2, -1.0f, 0.4, {0.1f, 0.9f}},
        {"loop inside, inclusive ends", kLegacyWrapLoop, 1.0f, {0.25f, 0.5f, 0.75f}, 0.25, 1.0f, 0.25, {0.25f, 0.5f}},
        {"once to the unclamped time", kLegacyWrapOnce, 1.0f, {0.5f, 1.0f, 1.2f}, 0.4, 1.0f, 0.9, {0.5f, 1.0f, 1.2f}},
        {"default", kLegacyWrapDefault, 1.0f, {0.5f}, 0.0, 1.0f, 0.6, {0.5f}},
        {"ping-pong turning at the stop", kLegacyWrapPingPong, 1.0f, {0.5f, 0.9f, 1.0f}, 0.8, 1.0f, 0.6, {0.9f, 1.0f, 0.9f}},
        {"ping-pong falling", kLegacyWrapPingPong, 1.0f, {0.2f, 0.6f}, 1.2, 1.0f, 0.3, {0.6f}},
        {"ping-pong turning at the start", kLegacyWrapPingPong, 1.0f, {0.0f, 0.3f}, 1.8, 1.0f, 0.5, {0.0f, 0.3f}},
    };
    for (const Case& c : cases)
    {
        OwnedStateClip clip = NewStateClip(c.stop, c.events);
        AnimationState state;
        Start(state, clip.get(), c.mode, c.from);
        state.SetSpeed(c.speed);
        // The list belongs to the fixture and is shared by all cases.
        m_Fired.times.clear();
        Step(state, c.seconds);
        EXPECT_EQ(m_Fired.times, c.fired) << c.name;
    }
}

TEST_F(AnimationStateTest, HandlersChangingTheStateEndTheWalk)
{
    OwnedStateClip clip = NewStateClip(1.0f, {0.2f, 0.4f, 0.6f});
    AnimationState state;
    Start(state, clip.get(), kLegacyWrapLoop, 0.0);
    // Setting the time: the walk ends there, the next update searches from the new time.
    m_Fired.handler = [](AnimationEvent& event, AnimationState& fired) {
        if (event.time == 0.2f)
            fired.SetTime(0.55);
    };
    // The step would have reached 0.5 and passed 0.4. The jump at 0.2 ends it, so 0.4 is skipped
    // and the rest of the step is not added to 0.55.
    Step(state, 0.5);
    EXPECT_EQ(m_Fired.times, (std::vector<float>{0.2f}));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.55f);
    m_Fired.handler = nullptr;
    // Goes from 0.55 to 0.65, passing only 0.6.
    Step(state, 0.1);
    EXPECT_EQ(m_Fired.times, (std::vector<float>{0.2f, 0.6f}));

    // Speed 0 parks on the event; a later speed moves past it without a second firing.
    AnimationState parked;
    Start(parked, clip.get(), kLegacyWrapLoop, 0.0);
    m_Fired.times.clear();
    m_Fired.handler = [](AnimationEvent& event, AnimationState& fired) {
        if (event.time == 0.4f)
            fired.SetSpeed(0.0f);
    };
    // Time stops at the event, 0.4, not at the 0.5 the step would have reached.
    Step(parked, 0.5);
    EXPECT_EQ(m_Fired.times, (std::vector<float>{0.2f, 0.4f}));
    EXPECT_EQ(parked.GetCursorStatus(), AnimationState::kCursorParked);
    EXPECT_FLOAT_EQ(parked.GetWrappedTime(), 0.4f);
    EXPECT_NEAR(parked.GetTime(), 0.4, 1e-6);
    Step(parked, 1.0);
    EXPECT_EQ(m_Fired.times.size(), 2u);
    m_Fired.handler = nullptr;
    parked.SetSpeed(1.0f);
    // Moves from 0.4 to 0.7. As the start of a step is inclusive, 0.4 would fire again if the
    // parked status did not mark it as done.
    Step(parked, 0.3);
    EXPECT_EQ(m_Fired.times, (std::vector<float>{0.2f, 0.4f, 0.6f}));

    // Turning back inside a handler goes on from the event in the other direction.
    AnimationState turned;
    Start(turned, clip.get(), kLegacyWrapLoop, 0.0);
    m_Fired.times.clear();
    m_Fired.handler = [](AnimationEvent& event, AnimationState& fired) {
        // The speed test limits the reversal to the forward pass.
        if (event.time == 0.4f && fired.GetSpeed() > 0.0f)
            fired.SetSpeed(-1.0f);
    };
    Step(turned, 0.5);
    EXPECT_FLOAT_EQ(turned.GetWrappedTime(), 0.4f);
    // Goes from 0.4 back to 0.1: 0.2 fires a second time, 0.4 does not.
    Step(turned, 0.3);
    EXPECT_EQ(m_Fired.times, (std::vector<float>{0.2f, 0.4f, 0.2f}));
    EXPECT_NEAR(turned.GetWrappedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimationStateTest, ASearchFindingNothingAheadFiresNothingBehind)
{
    OwnedStateClip clip = NewStateClip(1.0f, {0.2f, 0.4f});
    AnimationState state;
    Start(state, clip.get(), kLegacyWrapOnce, 0.0);
    Step(state, 0.1);
    // At 0.1 the next event ahead is the first one, at 0.2.
    EXPECT_EQ(state.GetEventCursor(), 0);
    // Past both events but before the stop at 1, so the state keeps running while its search finds
    // nothing. It must not fall back on an earlier event.
    state.SetTime(0.6);
    Step(state, 0.1);
    EXPECT_TRUE(m_Fired.times.empty());
    EXPECT_EQ(state.GetCursorStatus(), AnimationState::kCursorNoneAhead);
}

TEST_F(AnimationStateTest, InactiveOwnerFiresNothingWhileTheCursorMovesOn)
{
    OwnedStateClip clip = NewStateClip(1.0f, {0.2f, 0.4f});
    AnimationState state;
    Start(state, clip.get(), kLegacyWrapOnce, 0.0);
    m_Owner->Deactivate(kNormalDeactivate);
    Step(state, 0.3);
    EXPECT_TRUE(m_Fired.times.empty());
    m_Owner->Activate();
    // Covers 0.3 to 0.5. The event at 0.2 was passed while the owner was inactive and is not made
    // up for later.
    Step(state, 0.2);
    EXPECT_EQ(m_Fired.times, (std::vector<float>{0.4f}));
}

TEST_F(AnimationStateTest, ClipChangesReachTheAttachedStates)
{
    OwnedStateClip clip = NewStateClip(2.0f);
    AnimationState state;
    Start(state, clip.get(), kLegacyWrapLoop, 0.0);
    // Drains what Start left behind, so the requests read below come from the clip's change alone.
    state.TakeOwnerRequests();
    clip->GetEvents().push_back(AnimationEvent());
    clip->GetFloatCurves()[0].curve.EditKeys()[1].time = 3.0f;
    // Passes the edits to the attached state: the length goes from 2 to 3, and the new event sets
    // the flag.
    clip->AfterLoad(kAfterLoadDefault);
    EXPECT_FLOAT_EQ(state.GetLength(), 3.0f);
    EXPECT_NE(state.GetFlags() & AnimationState::kHasEvents, 0);
    EXPECT_EQ(state.TakeOwnerRequests(), (uint32_t)AnimationState::kRequestRebind);
    // The state is still attached here. It has to drop its pointer and event flag, and ask for a
    // rebind again, since the previous request was taken above.
    clip.reset();
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.GetFlags() & AnimationState::kHasEvents, 0);
    EXPECT_EQ(state.GetOwnerRequests(), (uint32_t)AnimationState::kRequestRebind);
}
} // namespace
