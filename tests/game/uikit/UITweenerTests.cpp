// The kit's tweener base: easing at known points, the step under each play style (end path,
// ping-pong turns, reversed loops, the delay once per play, toggling, a new duration mid-play),
// the end report with one-shot, added and removed delegates, a nested end, a throwing handler,
// and the generic Begin's choice of tweener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/UITweener.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Reflection.h"
#include "scriptapi/Core/Time.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace tweenertest
{
using Game::EventDelegate;
using Game::UITweener;
using Game::UITweenerMethod;
using Game::UITweenerStyle;

// A tweener that records every sample.
struct RecordingTween : UITweener
{
    // The factor after clamping and easing, as passed to OnUpdate, not the raw mFactor of the
    // tweener.
    float lastValue;
    bool lastFinished;
    // Counts OnUpdate calls, so 0 means that the delay is still running; a test that plays twice
    // sets it back itself.
    int32_t samples;

    void ctor() { UITweener::ctor(); }
    // Takes the place of a visible effect: the base calls it once per sample, and the tests read
    // back what arrived.
    void OnUpdate(float factor, bool isFinished)
    {
        lastValue = factor;
        lastFinished = isFinished;
        ++samples;
    }
    BREVIX_CLASS(RecordingTween)
};

// The handlers append here in the order in which they are called. The log is static, so SetUp
// clears it for each test.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// End handlers that note their call and edit the reporting tweener's list.
struct EndWatcher : OrmelEngine::BrevixBehaviour
{
    // The tweener whose list the handlers edit and whose end they expect to hear.
    RecordingTween* tween;
    RecordingTween* other;
    // Held here until AddLater puts it in the list, in the middle of a report.
    EventDelegate* later;
    // The same delegate object that the test adds to the list, so that RemoveVictim can take it
    // out before its turn.
    EventDelegate* victim;

    void First() { Heard().push_back("First"); }
    void Second() { Heard().push_back("Second"); }
    void Later() { Heard().push_back("Later"); }
    // Adds to the list while it is being reported; the new entry must wait for the next end.
    void AddLater()
    {
        Heard().push_back("AddLater");
        tween->AddOnFinished(later);
    }
    void RemoveVictim()
    {
        Heard().push_back("RemoveVictim");
        tween->RemoveOnFinished(victim);
    }
    // Starts another tweener with no time to play: it ends inside this report.
    void EndOther()
    {
        Heard().push_back("EndOther");
        // With a duration of 0 the other tweener reaches its end inside Begin, while `current` is
        // still the first one.
        UITweener::Begin<RecordingTween>(other->get_gameObject(), 0.0f);
    }
    // Logs first, so the call is on record even though it never returns normally.
    void Fail()
    {
        Heard().push_back("Fail");
        brevix::RaiseInvalidOperation("handler failed");
    }
    // Shows which tweener `current` names while a report runs.
    void Current() { Heard().push_back(UITweener::current == tween ? "current is the tween" : "current is another"); }
    BREVIX_CLASS(EndWatcher)
};
} // namespace tweenertest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::tweenertest::RecordingTween, Game::UITweener, Game::kGameImage, "UIKitTests",
                    "RecordingTween", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::tweenertest::RecordingTween;
    d.AddCtor<&Self::ctor>();
    // Registered as virtual with the base's method name and parameters, so the base's sampling
    // ends in the recorder.
    d.AddMethod<&Self::OnUpdate>("OnUpdate", kMethodFamily | kMethodVirtual, {"factor", "isFinished"});
}

BREVIX_DEFINE_CLASS(uikittest::tweenertest::EndWatcher, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "EndWatcher", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::tweenertest::EndWatcher;
    d.AddField("tween", &Self::tween);
    d.AddField("other", &Self::other);
    d.AddField("later", &Self::later);
    d.AddField("victim", &Self::victim);
    // Named binds handlers by these strings, so the names here and in the tests must agree.
    d.AddMethod<&Self::First>("First");
    d.AddMethod<&Self::Second>("Second");
    d.AddMethod<&Self::Later>("Later");
    d.AddMethod<&Self::AddLater>("AddLater");
    d.AddMethod<&Self::RemoveVictim>("RemoveVictim");
    d.AddMethod<&Self::EndOther>("EndOther");
    d.AddMethod<&Self::Fail>("Fail");
    d.AddMethod<&Self::Current>("Current");
}

namespace uikittest
{
namespace tweenertest
{
// Keeps the tweener disabled so that engine frames move just the clock, and tests call Update by
// hand; a step then uses the length of the last frame. Tests that want the engine to drive it
// enable it and run frames. Handlers live on a separate watcher, which logs to Heard and can edit
// the tweener's list.
class Tweener : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        Heard().clear();
        tween = MakeObject("Tweened")->AddComponent<RecordingTween>();
        // The test steps it by hand: the engine's frames only set the clock.
        tween->set_enabled(false);
        watcher = MakeObject("Watcher")->AddComponent<EndWatcher>();
        // The handlers go through this pointer, so it must be set before a report can run.
        watcher->tween = tween;
    }
    void TearDown() override
    {
        // The time scale is global and would carry over into the next test.
        OrmelEngine::Time::set_timeScale(1.0f);
        UIKitTest::TearDown();
    }
    // A frame of the length, so that each hand step moves the clock's frame time on.
    static void Frame(double seconds) { ormel::support::RunFrame(seconds); }
    // Makes a fresh delegate on the watcher with each call. A test that needs the same entry again
    // has to keep the returned pointer, as with `later` and `victim`.
    EventDelegate* Named(const char* method)
    {
        auto* ev = Game::NewObject<EventDelegate>();
        ev->Set(watcher, Text(method));
        return ev;
    }
    // One forward play of a one-second tween to its end, stepped by hand in quarter seconds.
    void PlayToEnd()
    {
        // One frame sets the clock's frame time to a quarter second, and the Update calls below
        // all reuse it.
        Frame(0.25);
        tween->PlayForward();
        tween->set_enabled(true);
        // Four quarter seconds make up the play. The limit of 8 lets a tweener that never ends
        // fail the checks instead of hanging the test.
        for (int i = 0; i < 8 && tween->get_enabled(); ++i)
            tween->Update();
        // A tweener that did not end must not go on being stepped by later frames.
        tween->set_enabled(false);
    }
    RecordingTween* tween = nullptr;
    EndWatcher* watcher = nullptr;
};

TEST_F(Tweener, EasingCurvesAtTheMiddleAndOffIt)
{
    // Without a curve the sampled value is the result of the easing method alone.
    tween->animationCurve = nullptr;
    struct Case
    {
        UITweenerMethod method;
        bool steeper;
        float factor;
        float expected;
    };
    // Off the middle a straight line no longer passes: the values away from 0.5 are worked out
    // apart from the code, in double precision, from the curves' formulas.
    using M = UITweenerMethod;
    // EaseIn at 0.5 gives 1 - sin(pi/4) = 0.29289, and the steeper form squares the factor: 0.8 *
    // 0.8 = 0.64. EaseOut mirrors it: steeper at 0.25 is 1 - 0.75 * 0.75 = 0.4375. EaseInOut takes
    // x - sin(2 pi x) / (2 pi), so 0.25 gives 0.25 - 0.15915 = 0.09085. BounceOut is 1 minus
    // BounceIn at 1 - x, which is why the two values at 0.5 add up to 1.
    const Case cases[] = {
        {M::Linear, false, 0.5f, 0.5f},          {M::Linear, false, 0.25f, 0.25f},
        {M::EaseIn, false, 0.5f, 0.29289f},      {M::EaseIn, false, 0.25f, 0.0761205f},
        {M::EaseIn, false, 0.8f, 0.6909830f},    {M::EaseIn, true, 0.5f, 0.25f},
        {M::EaseIn, true, 0.8f, 0.64f},          {M::EaseOut, false, 0.5f, 0.70711f},
        {M::EaseOut, false, 0.25f, 0.3826834f},  {M::EaseOut, false, 0.8f, 0.9510565f},
        {M::EaseOut, true, 0.5f, 0.75f},         {M::EaseOut, true, 0.25f, 0.4375f},
        {M::EaseInOut, false, 0.5f, 0.5f},       {M::EaseInOut, false, 0.25f, 0.0908451f},
        {M::EaseInOut, false, 0.8f, 0.9513653f}, {M::EaseInOut, true, 0.5f, 0.5f},
        {M::EaseInOut, true, 0.25f, 0.125f},     {M::EaseInOut, true, 0.8f, 0.92f},
        {M::BounceIn, false, 0.5f, 0.765625f},   {M::BounceIn, false, 0.25f, 0.4726563f},
        {M::BounceIn, false, 0.8f, 0.9399998f},  {M::BounceOut, false, 0.5f, 1.0f - 0.765625f},
        {M::BounceOut, false, 0.25f, 0.0273446f}, {M::BounceOut, false, 0.8f, 0.6975f},
    };
    for (const Case& c : cases)
    {
        tween->method = c.method;
        tween->steeperCurves = c.steeper;
        tween->Sample(c.factor, false);
        EXPECT_NEAR(tween->lastValue, c.expected, 1e-5f)
            << "method " << static_cast<int>(c.method) << " steeper " << c.steeper << " at " << c.factor;
    }
    // The ends stay where they are under every method, and the factor is clamped first.
    for (int m = 0; m <= 5; ++m)
    {
        tween->method = static_cast<UITweenerMethod>(m);
        tween->steeperCurves = false;
        // -3 is clamped to 0 and 7 to 1 before easing; unclamped, the curves would return values
        // far off the ends.
        tween->Sample(-3.0f, false);
        EXPECT_NEAR(tween->lastValue, 0.0f, 1e-5f) << m;
        tween->Sample(7.0f, true);
        EXPECT_NEAR(tween->lastValue, 1.0f, 1e-5f) << m;
    }
}

TEST_F(Tweener, ZeroDurationEndsInTheFirstStepAfterTheDelay)
{
    watcher->later = Named("First");
    tween->AddOnFinished(watcher->later);
    tween->duration = 0.0f;
    // The first Update fixes the start half a second ahead. With frames of 0.25 s the second
    // Update is still early and the third one is due.
    tween->delay = 0.5f;
    Frame(0.25);
    tween->set_enabled(true);
    tween->Update();
    EXPECT_EQ(tween->samples, 0) << "nothing moves while the delay runs";
    Frame(0.25);
    tween->Update();
    EXPECT_EQ(tween->samples, 0);
    Frame(0.25);
    tween->Update();
    // A single sample goes straight to the end value; there is no division by the duration of 0 to
    // spoil the factor.
    EXPECT_EQ(tween->samples, 1);
    EXPECT_EQ(tween->lastValue, 1.0f);
    EXPECT_TRUE(tween->lastFinished);
    EXPECT_FALSE(tween->get_enabled());
    EXPECT_EQ(Heard(), std::vector<std::string>({"First"}));
}

TEST_F(Tweener, PingPongTurnsAtBothEndsAndAReversedLoopNeverWraps)
{
    Frame(0.25);
    const float d = OrmelEngine::Time::get_unscaledDeltaTime();
    // The expected values are built from the real frame time; with a time near 0 the steps would
    // not cross the ends.
    ASSERT_GT(d, 0.1f);
    tween->style = UITweenerStyle::PingPong;
    // Marks the play as begun, so that Update steps at once instead of first setting up the delay.
    tween->mStarted = true;
    // The step adds d and reaches 1.25. The overshoot of 0.25 is folded back to 1 - 0.25 = 0.75
    // and the direction turns to -1 per second.
    tween->mFactor = 1.25f - d;
    tween->Update();
    EXPECT_NEAR(tween->mFactor, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, -1.0f);
    EXPECT_FALSE(tween->lastFinished);
    // Now moving backward: the step subtracts d and reaches -0.25, which folds to 0.25 and turns
    // the direction forward again.
    tween->mFactor = d - 0.25f;
    tween->Update();
    EXPECT_NEAR(tween->mFactor, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, 1.0f);

    tween->style = UITweenerStyle::Loop;
    // The step reaches 1.15, and a loop keeps the part after the whole number: 0.15.
    tween->mFactor = 1.15f - d;
    tween->Update();
    EXPECT_NEAR(tween->mFactor, 0.15f, 1e-5f) << "a forward loop wraps";
    tween->mAmountPerDelta = -1.0f;
    tween->mFactor = 0.1f;
    for (int i = 0; i < 3; ++i)
        tween->Update();
    // With d = 0.25 the factor runs on to 0.1 - 0.75 = -0.65, while the sample is clamped to 0.
    EXPECT_NEAR(tween->mFactor, 0.1f - 3 * d, 1e-5f) << "a reversed loop is not wrapped";
    EXPECT_EQ(tween->lastValue, 0.0f) << "and samples its start";
    EXPECT_FALSE(tween->lastFinished);
}

TEST_F(Tweener, DelayOncePerPlayToggleAndANewDurationMidPlay)
{
    // Driven by the engine's frames from here on.
    tween->delay = 0.5f;
    // Long enough that neither play reaches its end while the delay is being watched.
    tween->duration = 4.0f;
    Frame(0.1);
    for (int play = 0; play < 2; ++play)
    {
        const float t0 = OrmelEngine::Time::get_unscaledTime();
        tween->samples = 0;
        tween->PlayForward();
        EXPECT_TRUE(tween->get_enabled());
        // The start time is already known when PlayForward returns, so the delay counts from the
        // call and not from the next frame.
        EXPECT_FLOAT_EQ(tween->mStartTime, t0 + 0.5f) << "play " << play;
        // Stops 0.15 s before the start. A frame of 0.1 s run inside the loop therefore still ends
        // at least 0.05 s early, and no sample may have been taken.
        while (OrmelEngine::Time::get_unscaledTime() + 0.15f < tween->mStartTime)
        {
            Frame(0.1);
            EXPECT_EQ(tween->samples, 0) << "play " << play << " still waiting at " << OrmelEngine::Time::get_unscaledTime();
        }
        // Crosses the start within a few frames without relying on the exact one, as the clock is
        // a rounded float.
        for (int i = 0; i < 4 && tween->samples == 0; ++i)
            Frame(0.1);
        EXPECT_GT(tween->samples, 0) << "play " << play;
        EXPECT_GT(tween->mFactor, 0.0f);
        // Switched off, the play is over: the next one waits again.
        tween->set_enabled(false);
        EXPECT_FALSE(tween->mStarted);
        // The second play then begins from the same point as the first.
        tween->mFactor = 0.0f;
    }

    // Toggle on a running tweener: reversed, and the next frame moves it at once.
    tween->PlayForward();
    // `samples` is still above 0 from the last play, so here the factor decides: 0.1 of a
    // four-second play takes 0.4 s after the delay.
    while (tween->samples == 0 || tween->mFactor < 0.1f)
        Frame(0.1);
    const float before = tween->mFactor;
    const int32_t samples = tween->samples;
    tween->Toggle();
    EXPECT_EQ(tween->get_direction(), Game::AnimationOrTween::Direction::Reverse);
    Frame(0.1);
    // A sample in the very next frame shows that toggling did not start the delay again.
    EXPECT_GT(tween->samples, samples);
    EXPECT_LT(tween->mFactor, before);
    // Back to stepping by hand; as this also ends the play, mStarted is set again below.
    tween->set_enabled(false);

    Frame(0.25);
    const float d = OrmelEngine::Time::get_unscaledDeltaTime();
    tween->mStarted = true;
    tween->duration = 1.0f;
    tween->mAmountPerDelta = -1.0f;
    // A new duration keeps the factor and the direction.
    tween->mFactor = 0.5f;
    // The stored amount of -1 belongs to one second. The next Update works out 1 / 2 for the new
    // duration and keeps the minus sign, so the factor goes from 0.5 to 0.5 - d / 2, which is
    // 0.375 for d = 0.25.
    tween->duration = 2.0f;
    tween->Update();
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, -0.5f);
    EXPECT_FLOAT_EQ(tween->mFactor, 0.5f - d / 2);

    // Toggle at factor 0 plays forward whatever the direction; above 0 it reverses.
    tween->mFactor = 0.0f;
    tween->Toggle();
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, 0.5f);
    // Still at factor 0, so a second toggle stays forward instead of turning back.
    tween->Toggle();
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, 0.5f);
    tween->mFactor = 0.2f;
    tween->Toggle();
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, -0.5f);
    tween->Toggle();
    EXPECT_FLOAT_EQ(tween->mAmountPerDelta, 0.5f);
}

TEST_F(Tweener, AOnceTweenPlayedBackFromItsEnd)
{
    PlayToEnd();
    EXPECT_EQ(tween->mFactor, 1.0f);
    EXPECT_TRUE(tween->lastFinished);
    // The factor stays at 1 from the forward play, so the way back starts there without a reset.
    tween->PlayReverse();
    tween->set_enabled(true);
    for (int i = 0; i < 8 && tween->get_enabled(); ++i)
        tween->Update();
    EXPECT_EQ(tween->mFactor, 0.0f);
    EXPECT_FALSE(tween->get_enabled());
    EXPECT_EQ(tween->get_direction(), Game::AnimationOrTween::Direction::Reverse);
    // The amount per second is negative now, so the beginning is factor 1 and not 0.
    tween->ResetToBeginning();
    EXPECT_EQ(tween->mFactor, 1.0f) << "the start of the reverse direction";
    EXPECT_FALSE(tween->mStarted);
}

TEST_F(Tweener, EndReportOneShotsAddedAndRemovedEntries)
{
    auto* oneShot = Named("First");
    oneShot->oneShot = true;
    tween->AddOnFinished(oneShot);
    // Kept by the watcher and not added here: AddLater puts it in during the report.
    watcher->later = Named("Later");
    tween->AddOnFinished(Named("AddLater"));
    watcher->victim = Named("Second");
    tween->AddOnFinished(Named("RemoveVictim"));
    // Added after RemoveVictim, so that it is taken out before the report gets to it.
    tween->AddOnFinished(watcher->victim);
    tween->AddOnFinished(Named("Current"));

    PlayToEnd();
    EXPECT_EQ(Heard(), std::vector<std::string>({"First", "AddLater", "RemoveVictim", "current is the tween"}))
        << "the removed entry was not reached, the added one waits for the next end";
    EXPECT_EQ(UITweener::current, nullptr);
    // mTemp holds the list being reported; null means that the report was closed and the entries
    // went back to onFinished.
    ASSERT_EQ(tween->mTemp, nullptr);
    // The new list: what handlers added first, then the survivors; no one-shot, no removed entry.
    std::vector<std::string> names;
    // Reads the rebuilt list by method name, as its order decides the order of the next report.
    for (int32_t i = 0; i < tween->onFinished->get_Count(); ++i)
        names.push_back(Utf8(tween->onFinished->get_Item(i)->get_methodName()));
    EXPECT_EQ(names, std::vector<std::string>({"Later", "AddLater", "RemoveVictim", "Current"}));

    Heard().clear();
    // The first play ended at 1, so without this the second one would have no way left to go.
    tween->mFactor = 0.0f;
    PlayToEnd();
    EXPECT_EQ(Heard(), std::vector<std::string>({"Later", "AddLater", "RemoveVictim", "current is the tween"}));
}

TEST_F(Tweener, AnEndDuringAnotherEndSamplesButReportsNothing)
{
    watcher->other = MakeObject("Other")->AddComponent<RecordingTween>();
    auto* otherHeard = Named("Second");
    watcher->other->AddOnFinished(otherHeard);
    tween->AddOnFinished(Named("EndOther"));
    // The outer end sets `current` and calls EndOther, which ends the other tweener. That one
    // takes its last sample and disables itself, but finds `current` set and skips its own report,
    // so "Second" is not logged.
    PlayToEnd();
    EXPECT_EQ(Heard(), std::vector<std::string>({"EndOther"}));
    EXPECT_EQ(watcher->other->lastValue, 1.0f);
    EXPECT_TRUE(watcher->other->lastFinished);
    EXPECT_FALSE(watcher->other->get_enabled());
    EXPECT_EQ(watcher->other->onFinished->get_Count(), 1) << "its delegates stay for its next end";
}

TEST_F(Tweener, AThrowingHandlerDoesNotStopLaterReports)
{
    tween->AddOnFinished(Named("Fail"));
    tween->AddOnFinished(Named("First"));
    Frame(0.25);
    tween->PlayForward();
    tween->set_enabled(true);
    std::string raised;
    // Update is called directly, so the handler's exception comes out here. The loop stops at the
    // first one, and the limit ends it if none is raised.
    for (int i = 0; i < 8 && raised.empty(); ++i)
        raised = RaisedBy([&] { tween->Update(); });
    EXPECT_EQ(raised, "InvalidOperationException: handler failed");
    EXPECT_EQ(UITweener::current, nullptr) << "the report is over";
    EXPECT_EQ(tween->mTemp, nullptr);
    // Both entries are back, the failing one and the one after it.
    EXPECT_EQ(tween->onFinished->get_Count(), 2) << "the list survives the failure";

    // Another tweener's end is reported again.
    watcher->tween = MakeObject("Next")->AddComponent<RecordingTween>();
    watcher->tween->set_enabled(false);
    watcher->tween->AddOnFinished(Named("Second"));
    // PlayToEnd drives the fixture's `tween`, so the new tweener is swapped in. Were `current`
    // still set from the failed report, its end would go unheard.
    std::swap(tween, watcher->tween);
    Heard().clear();
    PlayToEnd();
    EXPECT_EQ(Heard(), std::vector<std::string>({"Second"}));
}

TEST_F(Tweener, GenericBeginReusesOnlyAGroupZeroTweener)
{
    OrmelEngine::GameObject* go = tween->get_gameObject();
    // Group 2 keeps this tweener out of the search, so Begin adds a second one to the same object.
    tween->tweenGroup = 2;
    auto* begun = UITweener::Begin<RecordingTween>(go, 1.0f);
    EXPECT_NE(begun, tween);
    EXPECT_EQ(go->GetComponents<RecordingTween>()->Count(), 2);
    begun->delay = 0.5f;
    EXPECT_EQ(UITweener::Begin<RecordingTween>(go, 1.0f), begun) << "the group-0 one is found again";
    EXPECT_EQ(begun->delay, 0.5f) << "the delay is kept";
    // Now both are in group 0, and the one added first is found.
    tween->tweenGroup = 0;
    EXPECT_EQ(UITweener::Begin<RecordingTween>(go, 1.0f), tween) << "the first one, now in group 0";
}
} // namespace tweenertest
} // namespace uikittest
