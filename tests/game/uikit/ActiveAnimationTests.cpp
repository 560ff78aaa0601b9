// The kit's animation driver on real legacy animations and on an animator playing a small
// test controller: toggled directions, reverse from a state's start, the unscaled clock, the
// switch-off after a chosen direction, waking a switched-off object, turning a running
// animator state round, and the end report surviving a throwing handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "game/GameScripts.h"
#include "game/uikit/ActiveAnimation.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Animation/AnimationState.h"
#include "scriptapi/Core/Time.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace activeanimationtest
{
using Game::ActiveAnimation;
using Game::EventDelegate;
using Dir = Game::AnimationOrTween::Direction;
using Enable = Game::AnimationOrTween::EnableCondition;
using Disable = Game::AnimationOrTween::DisableCondition;

// Starts animations through ActiveAnimation::Play and runs whole frames until the driver switches
// itself off, then checks time, direction and what the end handlers noted. EndListener writes
// those notes into one static list, which each test's set-up clears. A test starts a play first
// and attaches its handler afterwards, because a new play empties `onFinished`. Most tests drive a
// legacy animation, one drives an animator state, and the time scale some of them set to zero is
// put back at the end.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// End handlers: each notes whether the driven object was still active when it ran.
struct EndListener : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::GameObject* watched;
    // The note records the order of events: "while active" proves that the handler ran before the
    // object was switched off.
    void Ended() { Heard().push_back(Game::VEXATools::GetActive(watched) ? "ended while active" : "ended while off"); }
    void Fail()
    {
        // Noted before raising, so the list shows that the handler ran even though it did not
        // finish.
        Heard().push_back("Fail");
        brevix::RaiseInvalidOperation("handler failed");
    }
    BREVIX_CLASS(EndListener)
};
} // namespace activeanimationtest
} // namespace uikittest

// Registers the listener with the script runtime at global scope. The handlers are bound by the
// text of their names, so both methods have to be entered here under the names the tests pass to
// Listen.
BREVIX_DEFINE_CLASS(uikittest::activeanimationtest::EndListener, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "EndListener", brevix::kTypePublic)
{
    using Self = uikittest::activeanimationtest::EndListener;
    // The field is registered along with the methods, so the runtime knows of the object reference
    // this class holds.
    d.AddField("watched", &Self::watched);
    d.AddMethod<&Self::Ended>("Ended");
    d.AddMethod<&Self::Fail>("Fail");
}

namespace uikittest
{
namespace activeanimationtest
{
class ActiveAnimations : public UIKitTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the listener's object is made with its help.
        UIKitTest::SetUp();
        Heard().clear();
        listener = MakeObject("Listener")->AddComponent<EndListener>();
    }
    void TearDown() override
    {
        // The time scale is global, and a test that left it at 0 would freeze scaled time for
        // those after it.
        OrmelEngine::Time::set_timeScale(1.0f);
        UIKitTest::TearDown();
    }
    // A legacy animation whose default clip ("Open") lasts 1 second and moves nothing of its object.
    OrmelEngine::Animation* MakeAnimation(const char* name)
    {
        OrmelEngine::GameObject* go = MakeObject(name);
        // The listener watches the animation made last, so a test with two animations hears about
        // the second one.
        listener->watched = go;
        return AddOneSecondAnimation(go);
    }
    // The test animation has a single clip, so its state is at index 0.
    OrmelEngine::AnimationState* State(OrmelEngine::Animation* anim) { return anim->GetStateAtIndex(0); }
    void Listen(ActiveAnimation* aa, const char* method)
    {
        // Call this after Play: delegates added earlier are dropped when the next play begins.
        auto* ev = Game::NewObject<EventDelegate>();
        ev->Set(listener, Text(method));
        aa->onFinished->Add(ev);
    }
    EndListener* listener = nullptr;
};

TEST_F(ActiveAnimations, ToggleDirectionsAndReverseFromTheStart)
{
    OrmelEngine::Animation* anim = MakeAnimation("Panel");
    // No clip is named, so the default one is played.
    ActiveAnimation* aa = ActiveAnimation::Play(anim, Dir::Toggle);
    ASSERT_NE(aa, nullptr);
    EXPECT_EQ(aa->mLastDirection, Dir::Forward) << "a fresh driver toggles forward";
    EXPECT_FALSE(anim->get_enabled()) << "the driver advances it, not the engine";
    EXPECT_TRUE(aa->get_enabled());
    // Forward begins at 0, and no frame has run since, so the time has not moved.
    EXPECT_EQ(State(anim)->get_time(), 0.0f);

    EXPECT_EQ(ActiveAnimation::Play(anim, Dir::Toggle), aa) << "the same driver is reused";
    EXPECT_EQ(aa->mLastDirection, Dir::Reverse) << "toggle after forward plays reverse";
    // Played backwards from 0 the clip would be over at once, so the driver first moves it to its
    // end. The sign of the speed carries the direction.
    EXPECT_FLOAT_EQ(State(anim)->get_time(), State(anim)->get_length()) << "reverse from time 0 starts at the end";
    EXPECT_LT(State(anim)->get_speed(), 0.0f);
    ActiveAnimation::Play(anim, Dir::Toggle);
    EXPECT_EQ(aa->mLastDirection, Dir::Forward) << "and forward after reverse";
    EXPECT_GT(State(anim)->get_speed(), 0.0f);
}

TEST_F(ActiveAnimations, AdvancesOnTheUnscaledClockAndReportsOnce)
{
    OrmelEngine::Animation* anim = MakeAnimation("Panel");
    // With the scale at 0 the scaled frame time is zero, so any movement must come from the
    // unscaled clock.
    OrmelEngine::Time::set_timeScale(0.0f);
    ActiveAnimation* aa = ActiveAnimation::Play(anim, nullptr, Dir::Forward);
    Listen(aa, "Ended");
    ormel::support::RunFrame(0.25);
    const float moved = State(anim)->get_time();
    EXPECT_GT(moved, 0.0f) << "time scale 0 still advances it";
    // The step equals the frame's unscaled time, so the clip moved once in that frame and not also
    // through the engine.
    EXPECT_NEAR(moved, OrmelEngine::Time::get_unscaledDeltaTime(), 1e-5f);
    EXPECT_TRUE(aa->get_isPlaying());

    // A frame with no unscaled time changes nothing.
    ormel::support::RunFrame(0.0);
    ASSERT_EQ(OrmelEngine::Time::get_unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(State(anim)->get_time(), moved);
    // The clip lasts one second and needs only a few frames of 0.25; the limit of ten keeps a
    // driver that does not stop from hanging the test.
    for (int i = 0; i < 10 && aa->get_enabled(); ++i)
        ormel::support::RunFrame(0.25);
    EXPECT_FALSE(aa->get_enabled());
    EXPECT_FLOAT_EQ(State(anim)->get_time(), State(anim)->get_length()) << "clamped to its end";
    EXPECT_EQ(Heard(), std::vector<std::string>({"ended while active"}));
    // One more frame after the end shows that a finished driver does not report again.
    ormel::support::RunFrame(0.25);
    EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(ActiveAnimations, DisableAfterReverseSwitchesOffAfterTheDelegatesOnly)
{
    OrmelEngine::Animation* anim = MakeAnimation("Popup");
    OrmelEngine::GameObject* go = anim->get_gameObject();
    // The disable condition names a direction, so the same setting leaves the object on after this
    // forward play and switches it off after the reverse one below.
    ActiveAnimation* aa = ActiveAnimation::Play(anim, nullptr, Dir::Forward, Enable::DoNothing, Disable::DisableAfterReverse);
    Listen(aa, "Ended");
    for (int i = 0; i < 10 && aa->get_enabled(); ++i)
        ormel::support::RunFrame(0.25);
    EXPECT_TRUE(Game::VEXATools::GetActive(go)) << "a forward end leaves it on";

    aa = ActiveAnimation::Play(anim, nullptr, Dir::Reverse, Enable::DoNothing, Disable::DisableAfterReverse);
    EXPECT_EQ(aa->onFinished->get_Count(), 0) << "a new play drops the old delegates";
    Listen(aa, "Ended");
    for (int i = 0; i < 10 && aa->get_enabled(); ++i)
        ormel::support::RunFrame(0.25);
    EXPECT_FALSE(Game::VEXATools::GetActive(go));
    // Both entries say "active", although the object is off by now: in the reverse play the
    // delegates ran first and the switch-off followed.
    EXPECT_EQ(Heard(), std::vector<std::string>({"ended while active", "ended while active"}));
}

TEST_F(ActiveAnimations, EnableThenPlayWakesTheObjectAndDoNothingAnswersNull)
{
    OrmelEngine::Animation* anim = MakeAnimation("Sleeping");
    OrmelEngine::GameObject* go = anim->get_gameObject();
    // Added before the material below is made, as that asks for one of these shaders by name.
    AddKitShaders();
    Game::UIPanel* panel = MakePanel("Inner", Game::UIDrawCallClipping::None);
    panel->get_transform()->set_parent(go->get_transform());
    FillingWidget* w = MakeFilling("Shown", panel->get_gameObject(), MakeMaterial("Unlit/Transparent Colored"), 0);
    // A first frame lets the panel draw the widget before everything is switched off, so the later
    // fill can be told from the initial one.
    ormel::support::RunFrame(0.02);
    Game::VEXATools::SetActive(go, false);

    // With DoNothing, a switched-off object is left as it is: the answer is null and no driver
    // component is added, so callers have to allow for null.
    EXPECT_EQ(ActiveAnimation::Play(anim, nullptr, Dir::Forward, Enable::DoNothing, Disable::DoNotDisable), nullptr);
    EXPECT_FALSE(Game::VEXATools::GetActive(go));
    EXPECT_EQ(go->GetComponent<ActiveAnimation>(), nullptr) << "nothing was started";

    // The count is taken just before Play, and no frame runs until it is compared, so any new fill
    // was made inside Play itself.
    const int32_t fills = w->fills;
    ActiveAnimation* aa = ActiveAnimation::Play(anim, nullptr, Dir::Forward, Enable::EnableThenPlay, Disable::DoNotDisable);
    ASSERT_NE(aa, nullptr);
    EXPECT_TRUE(Game::VEXATools::GetActive(go));
    EXPECT_GT(w->fills, fills) << "the panel drew the woken widget at once";
    EXPECT_TRUE(aa->get_enabled());
}

TEST_F(ActiveAnimations, TheAnimatorPathTurnsARunningStateRound)
{
    OrmelEngine::GameObject* go = MakeObject("Animated");
    auto* animator = go->AddComponent<OrmelEngine::Animator>();
    // Its one state lasts a second.
    AnimatorController* controller = animatortestcontroller::MakeTestController({{"Slide", ""}}, {});
    m_Made.push_back(controller->GetInstanceID());
    // The controller is given to the engine's animator, which is reached from the script object
    // through their shared instance ID.
    animatortestcontroller::PlayController(*static_cast<::Animator*>(PPtrToObject(animator->GetInstanceID())),
                                           controller);
    // Paused, as the driver is made for: the animator's own frame updates move it by the scaled
    // clock, which stands still, and the driver moves it by the unscaled one.
    OrmelEngine::Time::set_timeScale(0.0f);
    listener->watched = go;
    ActiveAnimation* aa = ActiveAnimation::Play(animator, Text("Slide"), Dir::Forward, Enable::DoNothing, Disable::DoNotDisable);
    Listen(aa, "Ended");
    ormel::support::RunFrame(0.25);
    // Kept for the comparison after turning round; it lies somewhere between the two ends, so a
    // restart at either end would show.
    const float t = aa->get_playbackTime();
    EXPECT_GT(t, 0.0f);
    EXPECT_TRUE(aa->get_isPlaying());

    // The named state is still running, so only the direction changes and the playback time stays
    // at `t`.
    aa->Play(Text("Slide"), Dir::Reverse);
    EXPECT_EQ(aa->mLastDirection, Dir::Reverse);
    EXPECT_FLOAT_EQ(aa->get_playbackTime(), t) << "turned round, not restarted";
    for (int i = 0; i < 20 && aa->get_enabled(); ++i)
        ormel::support::RunFrame(0.25);
    EXPECT_FALSE(aa->get_enabled());
    // Running backwards ends exactly at 0, without passing below it, and the driver then switches
    // the animator off as well.
    EXPECT_EQ(aa->get_playbackTime(), 0.0f);
    EXPECT_FALSE(animator->get_enabled());
    EXPECT_EQ(Heard(), std::vector<std::string>({"ended while active"}));

    // Stopped, the same name starts again from the start of its direction.
    animator->set_enabled(true);
    aa->Play(Text("Slide"), Dir::Reverse);
    // The jump is the animator's to take at its next evaluation.
    animator->Update(0.0f);
    // Reverse starts at the end of the state, and the state lasts one second, hence 1.0.
    EXPECT_EQ(aa->get_playbackTime(), 1.0f);
}

TEST_F(ActiveAnimations, AThrowingHandlerDoesNotStopLaterReports)
{
    OrmelEngine::Animation* anim = MakeAnimation("Failing");
    ActiveAnimation* aa = ActiveAnimation::Play(anim, nullptr, Dir::Forward);
    Listen(aa, "Fail");
    ormel::support::RunFrame(0.02);
    // Set straight to its end after a short first frame, so that the next step is the one that
    // finishes and reports.
    State(anim)->set_time(State(anim)->get_length());
    // Stepped by hand within the frame, so that the failure reaches the test.
    EXPECT_EQ(RaisedBy([&] { aa->Update(); }), "InvalidOperationException: handler failed");
    EXPECT_EQ(Heard(), std::vector<std::string>({"Fail"}));
    // `current` is set only while a report runs, and has to be cleared even when a handler raises,
    // or it would go on naming this driver.
    EXPECT_EQ(ActiveAnimation::current, nullptr) << "the report is over";

    OrmelEngine::Animation* next = MakeAnimation("Next");
    // A separate animation with its own driver: its report gets through only if the failure left
    // no shared state behind.
    ActiveAnimation* other = ActiveAnimation::Play(next, nullptr, Dir::Forward);
    Listen(other, "Ended");
    for (int i = 0; i < 10 && other->get_enabled(); ++i)
        ormel::support::RunFrame(0.25);
    // The last entry is checked, because the list still begins with the earlier "Fail".
    EXPECT_EQ(Heard().back(), "ended while active");
}
} // namespace activeanimationtest
} // namespace uikittest
