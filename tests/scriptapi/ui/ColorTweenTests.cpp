// Colour tweens played by a runner on a script behaviour's coroutines, frame by frame at a clock
// the test advances: durations, the time scale, replacing a running tween, an inactive host,
// the channel modes and a runner without a host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/ui/ColorTween.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Core/GameCode/GameCodeTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/ui/UITestClasses.h"

namespace
{
using OrmelEngine::Color;
using OrmelEngine::UI::CoroutineTween::ColorTween;
using OrmelEngine::UI::CoroutineTween::ColorTweenMode;
using Runner = OrmelEngine::UI::CoroutineTween::TweenRunner<ColorTween>;
using uitest::Journal;
using Lines = std::vector<std::string>;

// A test starts a tween on a runner whose host lends its coroutines, then calls Frame to move time
// on. The tween's callback writes each colour to the shared journal, so the journal's lines are
// the steps taken, in order.
class ColourTweens : public ::testing::Test
{
protected:
    ColourTweens()
    {
        m_Clock->ResetTime();
        // Well above the longest frame used here, 0.5 s, so that no frame is cut short.
        m_Clock->SetMaximumDeltaTime(10.0f);
        // Past the clock's first and resumed frames, whose lengths are fixed.
        for (int frame = 0; frame < 3; ++frame)
            Frame(0.1);
        Journal().clear();
    }
    // Undoes the scale of 0 set by the paused test.
    ~ColourTweens() override { m_Clock->SetTimeScale(1.0f); }

    // With active false the game object is inactive and cannot run coroutines, which is the case
    // the runner has to handle by itself.
    OrmelEngine::BrevixBehaviour* Host(bool active = true)
    {
        BrevixBehaviour* behaviour = m_Scene.Add(uitest::ElementBehaviour::StaticClass(), true, active);
        return static_cast<OrmelEngine::BrevixBehaviour*>(behaviour->GetScriptObject());
    }
    static ColorTween Tween(Color from, Color to, float duration, ColorTweenMode mode = ColorTweenMode::All)
    {
        // Zeroed first, so the tween follows the time scale unless a test sets m_IgnoreTimeScale.
        ColorTween tween{};
        tween.m_StartColor = from;
        tween.m_TargetColor = to;
        tween.m_Duration = duration;
        tween.m_TweenMode = mode;
        tween.AddOnChangedCallback(brevix::NewDelegate<OrmelEngine::Events::OrmelActionOf<Color>>(
            nullptr, brevix::ClassFindMethod(uitest::ColourListener::StaticClass(), "Heard", 1)));
        return tween;
    }
    // A frame of the given length: the clock, then the coroutines that yielded null.
    void Frame(double seconds)
    {
        // The clock must move before the delayed pass: the resumed coroutines read the new frame's
        // delta time, and in the other order would step by the previous one.
        m_Clock.Advance(seconds);
        m_Clock->Update();
        m_Scene.DelayedPass(DelayedCallManager::kRunDynamicFrameRate);
    }

    // Last to go: the dropped coroutine handles' finalizers, which the collector would run
    // between frames, after the scene's objects are gone.
    struct Collected
    {
        // Members are destroyed in reverse order of declaration, so this one has to stay declared
        // before the clock and the scene. Collecting comes first because it finds the dropped
        // handles whose finalizers then run.
        ~Collected()
        {
            brevix::Collect();
            brevix::RunPendingFinalizers();
        }
    } m_Collected;
    ManualClockTimeManager m_Clock;
    bridgetest::BehaviourTestScene m_Scene;
};

const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
} // namespace

TEST_F(ColourTweens, StepsFollowTheFrameTimeUpToTheEndValueAndDurationZeroEndsAtOnce)
{
    Runner* runner = Runner::Create();
    runner->Init(Host());
    // StartTween takes its first step at once with the current delta time, so a frame of known
    // length has to come before it.
    Frame(0.1);
    ASSERT_FLOAT_EQ(OrmelEngine::Time::get_deltaTime(), 0.1f);
    runner->StartTween(Tween(kBlack, kWhite, 1.0f));
    // The first step is already one frame's time in.
    EXPECT_EQ(Journal(), (Lines{"0.1 0.1 0.1 1"}));
    // The elapsed time goes 0.1, 0.6, 1.1, and the last is held at the end value. The frame after
    // that leaves the loop and writes the end value once more, which makes four lines.
    Frame(0.5);
    Frame(0.5);
    Frame(0.1);
    EXPECT_EQ(Journal(), (Lines{"0.1 0.1 0.1 1", "0.6 0.6 0.6 1", "1 1 1 1", "1 1 1 1"}));
    Frame(0.1);
    EXPECT_EQ(Journal().size(), 4u) << "ended";

    Journal().clear();
    // With no duration there is nothing to step through: the end value is written once, inside the
    // call.
    runner->StartTween(Tween(kBlack, kWhite, 0.0f));
    EXPECT_EQ(Journal(), (Lines{"1 1 1 1"}));
}

TEST_F(ColourTweens, AtTimeScaleZeroOnlyATweenThatIgnoresItEnds)
{
    Runner* runner = Runner::Create();
    runner->Init(Host());
    m_Clock->SetTimeScale(0.0f);
    Frame(0.1);
    ASSERT_EQ(OrmelEngine::Time::get_deltaTime(), 0.0f);
    for (bool ignore : {false, true})
    {
        Journal().clear();
        ColorTween tween = Tween(kBlack, kWhite, 1.0f);
        tween.m_IgnoreTimeScale = ignore;
        runner->StartTween(tween);
        // Twelve frames of 0.1 s make 1.2 s of real time, enough for the one-second tween that
        // ignores the scale. The other adds 0 each frame and writes black 13 times, once at the
        // start and once a frame.
        for (int frame = 0; frame < 12; ++frame)
            Frame(0.1);
        ASSERT_FALSE(Journal().empty());
        EXPECT_EQ(Journal().back(), ignore ? "1 1 1 1" : "0 0 0 1") << ignore;
        if (!ignore)
        {
            EXPECT_EQ(Journal().size(), 13u) << "the start fraction applied every frame";
        }
    }
}

TEST_F(ColourTweens, ANewTweenStopsTheOldWhereItIsAndAnInactiveHostGetsTheEndValue)
{
    Runner* runner = Runner::Create();
    runner->Init(Host());
    Frame(0.25);
    runner->StartTween(Tween(kBlack, kWhite, 1.0f));
    // The first tween has written its 0.25 step and gets no further line, not even its end value.
    // The second steps 0.25 at once and reaches 0.5 in the next frame.
    runner->StartTween(Tween(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, 1.0f));
    Frame(0.25);
    EXPECT_EQ(Journal(), (Lines{"0.25 0.25 0.25 1", "0.75 0 0.25 1", "0.5 0 0.5 1"}));

    Journal().clear();
    Runner* idle = Runner::Create();
    idle->Init(Host(false));
    idle->StartTween(Tween(kBlack, kWhite, 1.0f));
    EXPECT_EQ(Journal(), (Lines{"1 1 1 1"}));
}

TEST_F(ColourTweens, ModesMoveOnlyTheirChannelsAndARunnerWithoutAHostWarns)
{
    struct Case
    {
        ColorTweenMode mode;
        std::string half;
    };
    for (const Case& c : {Case{ColorTweenMode::Alpha, "1 0 0 0.5"}, Case{ColorTweenMode::RGB, "0.5 0.5 0 0"},
                          Case{ColorTweenMode::All, "0.5 0.5 0 0.5"}})
    {
        Journal().clear();
        // Start and target differ in red, green and alpha, so a mode that touched a wrong channel
        // would show. Channels outside the mode keep the start's value: alpha stays 0 for RGB, red
        // stays 1 for Alpha.
        ColorTween tween = Tween(Color{1, 0, 0, 0}, Color{0, 1, 0, 1}, 1.0f, c.mode);
        tween.TweenValue(0.5f);
        // A fraction above 1 counts as 1. The check after the loop reads this line for the last
        // case, All, and finds the exact target.
        tween.TweenValue(7.0f);
        ASSERT_EQ(Journal().size(), 2u);
        EXPECT_EQ(Journal()[0], c.half) << (int)c.mode;
    }
    EXPECT_EQ(Journal()[1], "0 1 0 1");

    // Without a callback the tween has no valid target, and stepping it must do nothing instead of
    // failing.
    ColorTween silent{};
    EXPECT_FALSE(silent.ValidTarget());
    silent.TweenValue(0.5f);

    LogRecorder log;
    Journal().clear();
    // Init was not called, so there is no host. Unlike with an inactive host, the end value is not
    // applied: one warning and no journal line.
    Runner::Create()->StartTween(Tween(kBlack, kWhite, 1.0f));
    EXPECT_EQ(log.CountContaining(OrmelEngine::UI::CoroutineTween::kNoContainer), 1) << log.Texts();
    EXPECT_TRUE(Journal().empty());
}
