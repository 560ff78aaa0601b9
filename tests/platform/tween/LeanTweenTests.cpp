// LeanTween in the player's frames: every ease the race uses from its start value to exactly
// its end, the punch back on its start, delays, completions, cancel, a paused game, one advance
// a frame, the tweens of positions, scales, rotations and alpha, the room the table has, and
// tweens whose game object is gone.
#include <cmath>

#include "Runtime/Core/GameCode/TimeManager.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/platform/tween/TweenTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace tweentest
{
using Tween::LeanTween;
using Tween::LeanTweenType;
using Tween::LTDescr;
using OrmelEngine::Vector3;
using Values = std::vector<float>;
using coretest::RaisedBy;

// Seven frames of 0.25 s cover the 0.25 s delay and the 1 s tween with one frame to spare. The
// first frame uses up the delay and reports the start value at share 0, the next four report
// shares 0.25, 0.5, 0.75 and 1, and the last two must report nothing. That makes five values in
// each case.
TEST_F(TweenTest, EveryEaseStartsOnItsFromValueAndEndsExactlyOnItsToValue)
{
    struct Case
    {
        LeanTweenType ease;
        int number;
    };
    // The numbers are the ones the race's scenes and scripts store.
    for (Case c : {Case{LeanTweenType::easeInOutSine, 16}, Case{LeanTweenType::easeInBack, 26},
                   Case{LeanTweenType::easeInExpo, 17}, Case{LeanTweenType::easeInElastic, 29},
                   Case{LeanTweenType::easeOutElastic, 30}, Case{LeanTweenType::notUsed, 0}})
    {
        SCOPED_TRACE(c.number);
        // Scenes store the number and not the name, so reordering the enum would silently change
        // their eases. This line catches that.
        EXPECT_EQ(static_cast<int>(c.ease), c.number);
        TweenProbe* probe = MakeProbe();
        // The value list is shared by all probes, so without this the second case would count the
        // first one's five values too.
        TweenProbe::Values().clear();
        LTDescr* tween = LeanTween::value(probe->get_gameObject(), ValueHandler(probe), 0.3f, 0.7f, 1.0f);
        // Not set, the ease is the default one.
        if (c.ease != LeanTweenType::notUsed)
            tween->setEase(c.ease);
        // Frames of a quarter second: the delay ends exactly on a frame, where the tween begins.
        tween->setDelay(0.25f);
        for (int frame = 0; frame < 7; ++frame)
            RunFrame(0.25);
        const Values& values = TweenProbe::Values();
        // An assertion that stops the test, because front(), back() and the indexing below need
        // the five values to be there.
        ASSERT_EQ(values.size(), 5u);
        EXPECT_EQ(values.front(), 0.3f);
        // Compared exactly, unlike the values in between: the last frame has to land on the
        // to-value itself and not on a rounded sum near it.
        EXPECT_EQ(values.back(), 0.7f);
        // The way from 0.3 to 0.7 is 0.4 long. Where the curve gives 0.25, for instance, the value
        // expected is 0.3 + 0.4 * 0.25 = 0.4. For notUsed, CurveOf has to name the same curve that
        // a tween without setEase runs on.
        for (int i = 1; i < 4; ++i)
            EXPECT_FLOAT_EQ(values[i], 0.3f + 0.4f * Tween::Ease(Tween::CurveOf(c.ease), i * 0.25f));
        // The tween must have left the table before the next case, or it could still write into
        // the shared list.
        EXPECT_EQ(RunningTweens(), 0);
    }
}

// The 40 frames of 0.01 s cover 0.4 s of the 0.5 s punch and record how far it swings each way.
// The 0.2 s after them carry it past its end, where x must be exactly the start again.
TEST_F(TweenTest, APunchSwingsTowardItsToValueAndSettlesExactlyBackOnItsStart)
{
    OrmelEngine::GameObject* camera = Make("Camera");
    camera->get_transform()->set_localPosition(Vector3{0.0f, 1.0f, 0.0f});
    LeanTween::moveLocal(camera, Vector3{2.0f, 1.0f, 0.0f}, 0.5f)->setEase(LeanTweenType::punch);
    float farthest = 0.0f, least = 0.0f;
    for (int frame = 0; frame < 40; ++frame)
    {
        RunFrame(0.01);
        Vector3 place = camera->get_transform()->get_localPosition();
        farthest = std::max(farthest, place.x);
        least = std::min(least, place.x);
        // Start and target have the same y, so no share of the way, not even one beyond 1 or below
        // 0, may move it.
        EXPECT_EQ(place.y, 1.0f);
    }
    // A frame advances the share by 0.02, so the peak at 2 can fall between two frames. The bound
    // therefore leaves some room.
    EXPECT_GT(farthest, 1.9f) << "it reaches out to the to-value";
    EXPECT_LT(least, -0.3f);
    RunFor(0.2, 0.01);
    EXPECT_EQ(camera->get_transform()->get_localPosition().x, 0.0f);
    EXPECT_EQ(RunningTweens(), 0);
}

// The mover waits 0.1 s and then moves for 0.2 s, so it arrives at 0.3 s. The checks come at about
// 0.08 s (waiting), 0.18 s (on its way) and 0.38 s (arrived). The other tween starts at once and
// is cancelled at the first check.
TEST_F(TweenTest, ADelayPostponesTheStartACompletionRunsOnceAtTheEndAndACancelRunsNone)
{
    TweenProbe* probe = MakeProbe();
    OrmelEngine::GameObject* mover = Make("Mover", Vector3{1.0f, 0.0f, 0.0f});
    OrmelEngine::GameObject* cancelled = Make("Cancelled");
    LeanTween::move(mover, Vector3{3.0f, 0.0f, 0.0f}, 0.2f)->setDelay(0.1f)->setOnComplete(CompleteHandler(probe));
    LeanTween::value(cancelled, ValueHandler(probe), 0.0f, 1.0f, 0.2f)->setOnComplete(CompleteHandler(probe));

    RunFor(0.08);
    EXPECT_EQ(mover->get_transform()->get_position().x, 1.0f) << "still in its delay";
    // Shows that the second tween really was running. Otherwise the unchanged count at the end
    // would prove nothing about the cancel.
    ASSERT_FALSE(TweenProbe::Values().empty());
    LeanTween::cancel(cancelled);
    size_t valuesAtCancel = TweenProbe::Values().size();
    RunFor(0.1);
    EXPECT_GT(mover->get_transform()->get_position().x, 1.0f);
    EXPECT_LT(mover->get_transform()->get_position().x, 3.0f);
    EXPECT_TRUE(TweenProbe::Calls().empty());
    RunFor(0.2);
    EXPECT_EQ(mover->get_transform()->get_position().x, 3.0f);
    // Both tweens have the same handler and would record the same word, so a single entry rules
    // out both a repeated completion and one from the cancelled tween.
    EXPECT_EQ(TweenProbe::Calls(), std::vector<std::string>{"OnComplete"}) << "once, and none for the cancelled";
    EXPECT_EQ(TweenProbe::Values().size(), valuesAtCancel);
    EXPECT_EQ(RunningTweens(), 0);
    // Cancelling what has no tween, nothing or a destroyed object does nothing.
    LeanTween::cancel(mover);
    LeanTween::cancel(nullptr);
}

TEST_F(TweenTest, APausedGameHoldsEveryTweenAndEachFrameAdvancesThemOnce)
{
    OrmelEngine::GameObject* mover = Make("Mover");
    LeanTween::move(mover, Vector3{0.0f, 0.0f, 10.0f}, 1.0f);
    RunFrame(0.25);
    EXPECT_FLOAT_EQ(mover->get_transform()->get_position().z, 2.5f);
    GetTimeManager().SetTimeScale(0.0f);
    // These ten frames last 1 s, the tween's whole time. A tween that ignored the time scale would
    // be at 10 by now.
    for (int frame = 0; frame < 10; ++frame)
        RunFrame(0.1);
    EXPECT_FLOAT_EQ(mover->get_transform()->get_position().z, 2.5f) << "paused";
    GetTimeManager().SetTimeScale(1.0f);
    RunFrame(0.25);
    EXPECT_FLOAT_EQ(mover->get_transform()->get_position().z, 5.0f);
    // Asked again in the same frame, the tweens stay where the frame put them.
    LeanTween::update();
    // LeanTween remembers the frame it last advanced in, which SetUp resets through frameRendered.
    // If either call advanced the tweens again, z would go on to 7.5.
    LeanTween::update();
    EXPECT_FLOAT_EQ(mover->get_transform()->get_position().z, 5.0f);
}

// Three tweens of different kinds share one object, and none may replace another. The fade waits
// 0.2 s and lasts 0.1 s, so at 0.25 s it is about half done and at 0.35 s all three are over.
TEST_F(TweenTest, ScaleRotationAndAlphaTweensEndOnTheirValues)
{
    OrmelEngine::GameObject* rock = MakeRendered("Rock", OrmelEngine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    OrmelEngine::GameObject* other = MakeRendered("OtherRock", OrmelEngine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    LeanTween::scale(rock, Vector3{75.0f, 75.0f, 75.0f}, 0.3f)->setEase(LeanTweenType::easeInExpo);
    LeanTween::rotate(rock, Vector3{0.0f, 90.0f, 0.0f}, 0.3f);
    TweenProbe* probe = MakeProbe();
    LeanTween::alpha(rock, 0.0f, 0.1f)->setDelay(0.2f)->setOnComplete(CompleteHandler(probe));
    RunFor(0.25);
    // Fetched once, in the middle of the fade, and read again after it. The tween has to keep
    // writing to this same material for the later checks to hold.
    OrmelEngine::Material* material = rock->GetComponent<OrmelEngine::Renderer>()->get_material();
    EXPECT_GT(material->get_color().a, 0.0f);
    EXPECT_LT(material->get_color().a, 1.0f);
    RunFor(0.1);
    EXPECT_EQ(rock->get_transform()->get_localScale().x, 75.0f);
    EXPECT_NEAR(rock->get_transform()->get_eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(material->get_color().a, 0.0f);
    // The fade may write alpha alone, and blue stands for the channels it has to leave as they
    // were.
    EXPECT_EQ(material->get_color().b, 0.6f);
    EXPECT_EQ(TweenProbe::Calls().size(), 1u);
    EXPECT_EQ(other->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a, 1.0f)
        << "another renderer of the same material keeps its alpha";
}

// Two moves fill a table of two. The third call is refused with a log line but still returns a
// descriptor, so that a chained call such as setDelay works on it. Its toggle is false.
TEST_F(TweenTest, ATableWithoutRoomRefusesTheTweenAndInitGrowsItKeepingItsTweens)
{
    LeanTween::init(2);
    OrmelEngine::GameObject* mover = Make("Mover");
    LeanTween::move(mover, Vector3{1.0f, 0.0f, 0.0f}, 0.1f);
    LeanTween::move(mover, Vector3{1.0f, 0.0f, 0.0f}, 0.1f);
    LogRecorder log;
    // "Late" has to stay the last object made in this test, because the check further down finds
    // it as m_Made.back().
    LTDescr* refused = LeanTween::move(Make("Late"), Vector3{5.0f, 0.0f, 0.0f}, 0.1f)->setDelay(0.0f);
    EXPECT_EQ(log.CountContaining("LeanTween: no room for another tween; 2 are running"), 1) << log.Texts();
    EXPECT_FALSE(refused->toggle);
    LeanTween::init(1000);
    EXPECT_EQ(LeanTween::tweens->Count(), 1000);
    // Growing the table must carry the running tweens over, and they still have to reach their end
    // afterwards.
    EXPECT_EQ(RunningTweens(), 2);
    LeanTween::init(3);
    EXPECT_EQ(LeanTween::tweens->Count(), 1000) << "never shrinks";
    RunFor(0.2);
    EXPECT_EQ(mover->get_transform()->get_position().x, 1.0f);
    // The refused tween is dropped and not queued: room made later does not start it.
    EXPECT_EQ(m_Made.back()->get_transform()->get_position().x, 0.0f);
    EXPECT_EQ(RunningTweens(), 0);
    EXPECT_EQ(brevix::ToUtf8(LeanTween::tweenEmpty->get_name()), "~LeanTween");
    // rfind with position 0 finds the text only at the very start, so this compares the
    // exception's type and leaves the rest of its message open.
    EXPECT_EQ(RaisedBy([] { LeanTween::init(0); }).rfind("ArgumentOutOfRangeException", 0), 0u);
}

TEST_F(TweenTest, ATweenWhoseGameObjectIsGoneStopsWithoutItsCompletion)
{
    TweenProbe* probe = MakeProbe();
    OrmelEngine::GameObject* mover = Make("Mover");
    LeanTween::move(mover, Vector3{1.0f, 0.0f, 0.0f}, 0.5f)->setOnComplete(CompleteHandler(probe));
    RunFor(0.1);
    // Destroyed at about 0.1 s of 0.5 s. The following second is long enough for the completion to
    // have come if the tween had run on, and the entry must leave the table by itself.
    OrmelEngine::Object::DestroyImmediate(mover);
    RunFor(1.0);
    EXPECT_TRUE(TweenProbe::Calls().empty());
    EXPECT_EQ(RunningTweens(), 0);
}

TEST_F(TweenTest, ATweenCancelledBeforeItsFirstFrameCallsNothingAndOneOfNoTimeEndsOnItsFirstFrame)
{
    TweenProbe* probe = MakeProbe();
    LeanTween::value(probe->get_gameObject(), ValueHandler(probe), 0.0f, 1.0f, 0.0f)->setOnComplete(CompleteHandler(probe));
    LeanTween::cancel(probe->get_gameObject());
    RunFor(0.1);
    EXPECT_TRUE(TweenProbe::Values().empty());
    // A tween of no time ends on its first frame.
    LeanTween::value(probe->get_gameObject(), ValueHandler(probe), 0.0f, 1.0f, 0.0f)->setOnComplete(CompleteHandler(probe));
    RunFrame(0.02);
    // The list holds the end value alone: a tween of no time does not report its start first.
    EXPECT_EQ(TweenProbe::Values(), Values{1.0f});
    RunFrame(0.02);
    // Counted after a second frame, so a completion repeated on the next frame would show.
    EXPECT_EQ(TweenProbe::Calls().size(), 1u);
}
} // namespace tweentest

namespace tweentest
{
TEST_F(TweenTest, PauseHoldsAnObjectsTweensUntilResumeAndSingleAxisMovesKeepTheOtherAxes)
{
    OrmelEngine::GameObject* panel = Make("Panel", Vector3{1, 2, 3});
    TweenProbe* probe = MakeProbe();
    // SetUp has set the table to null, so this also asks while there is no table.
    EXPECT_FALSE(LeanTween::isTweening(panel));
    // The two moves run side by side for 0.4 s, y from 2 to 4 and x from 1 to 5. Each may write
    // only its own axis. If one wrote back the whole position it started from, it would undo the
    // other.
    LeanTween::moveY(panel, 4.0f, 0.4f)->setOnComplete(CompleteHandler(probe));
    LeanTween::moveLocalX(panel, 5.0f, 0.4f);
    EXPECT_TRUE(LeanTween::isTweening(panel));
    RunFrame(0.2);
    float y = panel->get_transform()->get_position().y;
    EXPECT_FLOAT_EQ(y, 3.0f) << "linear without an ease";
    LeanTween::pause(panel);
    // Far longer than the 0.2 s the tweens have left, so a pause that did not hold would let them
    // finish here.
    RunFor(1.0);
    EXPECT_EQ(panel->get_transform()->get_position().y, y);
    EXPECT_TRUE(LeanTween::isTweening(panel)) << "paused tweens are still there";
    EXPECT_TRUE(TweenProbe::Calls().empty());
    LeanTween::resume(panel);
    RunFor(0.3);
    // The panel has no parent, so the local x and the world y can be checked in one world
    // position.
    EXPECT_EQ(panel->get_transform()->get_position(), (Vector3{5, 4, 3}));
    EXPECT_EQ(TweenProbe::Calls().size(), 1u) << "the completion runs once";
    EXPECT_FALSE(LeanTween::isTweening(panel));
}

TEST_F(TweenTest, APingPongGoesThereAndBackForItsCountedRunsAndCompletesOnceAfterTheLast)
{
    TweenProbe* probe = MakeProbe();
    OrmelEngine::GameObject* badge = Make("Badge");
    // Three runs, each way one: up, down and up again, then the completion.
    LeanTween::value(badge, ValueHandler(probe), 0.0f, 1.0f, 0.5f)
        ->setEase(LeanTweenType::linear)
        ->setLoopPingPong()
        ->setLoopCount(3)
        ->setOnComplete(CompleteHandler(probe));
    // Puts the end of the first run at 0.51 s, inside a frame. The spare 0.01 s is not carried
    // over: the second run begins at 0 and ends exactly two frames later, back at the start value.
    RunFrame(0.01);
    for (int frame = 0; frame < 4; ++frame)
        RunFrame(0.25);
    EXPECT_NEAR(TweenProbe::Values().back(), 0.0f, 1e-5f) << "back at the start after the second run";
    EXPECT_TRUE(TweenProbe::Calls().empty());
    // Two frames finish the third run. The one after them would show a fourth run or a second
    // completion.
    for (int frame = 0; frame < 3; ++frame)
        RunFrame(0.25);
    EXPECT_EQ(TweenProbe::Values().back(), 1.0f);
    EXPECT_EQ(TweenProbe::Calls(), std::vector<std::string>{"OnComplete"});
    EXPECT_EQ(RunningTweens(), 0);

    // Without a count a ping-pong runs on; a counted loop starts each run from its start.
    TweenProbe::Values().clear();
    LeanTween::value(badge, ValueHandler(probe), 0.0f, 1.0f, 0.2f)->setLoopPingPong();
    // Ten runs' worth of time, after which the tween must still be in the table.
    RunFor(2.0);
    EXPECT_TRUE(LeanTween::isTweening(badge));
    // An endless tween has to be cancelled by hand, or it would keep adding to the list and the
    // final count could not be 0.
    LeanTween::cancel(badge);
    TweenProbe::Values().clear();
    LeanTween::value(badge, ValueHandler(probe), 0.0f, 1.0f, 0.2f)->setEase(LeanTweenType::linear)->setLoopCount(2);
    RunFrame(0.01);
    RunFrame(0.2);
    RunFrame(0.1);
    // 0.1 s of 0.2 s is half way. Had the first run's extra 0.01 s been carried over, the value
    // would be 0.55.
    EXPECT_NEAR(TweenProbe::Values().back(), 0.5f, 1e-4f) << "the second run from the start";
    RunFrame(0.1);
    EXPECT_EQ(TweenProbe::Values().back(), 1.0f);
    EXPECT_EQ(RunningTweens(), 0);
}

} // namespace tweentest
