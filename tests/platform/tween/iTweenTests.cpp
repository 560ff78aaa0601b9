// iTween in the player's frames: option tables, scale and colour tweens from where the object
// stands to exactly their ends, the kit's default time and ease, completions called by method
// name on their target, Stop, a newer tween of a kind replacing the older, a paused game, the
// option tables it refuses and keys in any case, rotations the short way, and the punches and
// the shake that end exactly where they started.
#include <algorithm>
#include <array>
#include <cmath>

#include "Runtime/Core/GameCode/TimeManager.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/platform/tween/TweenTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace tweentest
{
using coretest::RaisedBy;
using OrmelEngine::Color;
using OrmelEngine::Vector3;
using Tween::EaseType;
using Tween::iTween;
using Calls = std::vector<std::string>;

namespace
{
// iTween.Hash(key, value, ...), the values boxed as a script passes them.
template <class... A>
brevix::Hashtable* Hash(A... pairs)
{
    // Takes one argument or more, since C++ has no arrays of length zero. An odd number is passed
    // on as it is, which the test of refused tables relies on.
    brevix::Object* items[] = {pairs...};
    auto* args = brevix::NewArray<brevix::Object*>(sizeof...(A));
    for (size_t i = 0; i < sizeof...(A); ++i)
        (*args)[static_cast<int32_t>(i)] = items[i];
    return iTween::Hash(args);
}

brevix::Object* Key(const char* key)
{
    return Text(key);
}

template <class T>
brevix::Object* Boxed(T value)
{
    return brevix::BoxValue(value);
}

std::array<float, 4> Channels(Color color)
{
    // An array compares all four channels exactly and in one check.
    return {color.r, color.g, color.b, color.a};
}

Color ColorOf(OrmelEngine::GameObject* gameObject)
{
    return gameObject->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color();
}
} // namespace

// Runs two scale tweens one after the other on the same icon, out to 2 and back to 0. The first
// names no completion and must call none. The second names a method, which is called once the
// scale is exactly at its end.
TEST_F(TweenTest, AScaleTweenRunsFromWhereTheObjectStandsToExactlyItsScaleAndCallsItsCompletionByName)
{
    // The icon's appearance and disappearance, in the order of their keys.
    OrmelEngine::GameObject* icon = Make("Icon");
    // The probe sits on the icon itself, because a completion without a target is called on the
    // tween's own object.
    TweenProbe* probe = icon->AddComponent<TweenProbe>();
    icon->get_transform()->set_localScale(Vector3{0, 0, 0});
    iTween::ScaleTo(icon, Hash(Key("scale"), Boxed(Vector3{2, 2, 2}), Key("time"), Boxed(0.2f), Key("easetype"),
                               Boxed(EaseType::easeOutElastic)));
    RunFrame(0.02);
    float early = icon->get_transform()->get_localScale().x;
    // One frame in, the scale has already left 0, so the tween starts at the object's own scale
    // and does not wait a frame or jump to the end.
    EXPECT_GT(early, 0.0f);
    RunFor(0.2);
    EXPECT_EQ(icon->get_transform()->get_localScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(TweenProbe::Calls().empty()) << "no completion was asked for";
    // Each tween is a component on its object, so counting the components shows whether one is
    // left behind.
    EXPECT_EQ(icon->GetComponents<iTween>()->Count(), 0) << "a finished tween removes itself";

    iTween::ScaleTo(icon, Hash(Key("scale"), Boxed(Vector3{0, 0, 0}), Key("time"), Boxed(0.2f), Key("easetype"),
                               Boxed(EaseType::easeInElastic), Key("oncomplete"), Key("OutAnimationComplete")));
    RunFor(0.3);
    EXPECT_EQ(icon->get_transform()->get_localScale(), (Vector3{0, 0, 0}));
    EXPECT_EQ(TweenProbe::Calls(), Calls{"OutAnimationComplete"});
    (void)probe;
}

// The table gives only "a", so time and ease come from the kit's defaults and the other three
// channels from each renderer's own colour. The child is faded along with its parent.
TEST_F(TweenTest, AColourTweenOfAlphaAloneFadesForTheDefaultSecondAndKeepsTheOtherChannels)
{
    OrmelEngine::GameObject* marker = MakeRendered("Marker", Color{0.1f, 0.2f, 0.3f, 1.0f});
    OrmelEngine::GameObject* child = MakeRendered("Child", Color{1.0f, 1.0f, 1.0f, 0.8f});
    child->get_transform()->set_parent(marker->get_transform());
    iTween::ColorTo(marker, Hash(Key("a"), Boxed(0.5f)));
    RunFor(0.5);
    float halfway = ColorOf(marker).a;
    EXPECT_GT(halfway, 0.5f);
    // The default ease is easeOutExpo: most of the way goes in the first half.
    EXPECT_LT(halfway, 0.52f);
    RunFor(0.55);
    Color end = ColorOf(marker);
    EXPECT_EQ(end.a, 0.5f);
    EXPECT_EQ(end.r, 0.1f);
    EXPECT_EQ(end.g, 0.2f);
    EXPECT_EQ(end.b, 0.3f);
    EXPECT_EQ(ColorOf(child).a, 0.5f) << "children are included by default";
    // The child keeps its own red of 1 and does not take the parent's 0.1, so channels that are
    // not given are read for each renderer separately.
    EXPECT_EQ(ColorOf(child).r, 1.0f);
    EXPECT_EQ(iTween::kDefaultTime, 1.0f);
}

// The fade waits 1 s and then runs for the default 1 s, so it ends 2 s after its launch. The first
// launch is stopped during the delay and must leave neither a changed colour nor a completion. The
// second runs to its end.
TEST_F(TweenTest, ACompletionIsCalledOnItsTargetAfterTheDelayAndStopCancelsAPendingOne)
{
    // The ice sheet's fade out: after 1 s, then EndComplete on the overlay's object.
    OrmelEngine::GameObject* overlay = Make("Overlay");
    overlay->AddComponent<TweenProbe>();
    OrmelEngine::GameObject* sheet = MakeRendered("Sheet", Color{1, 1, 1, 0.5f});
    // One table serves both launches, so a launch must leave it fit for use again. The numbers are
    // boxed as integers, which the options accept as well as floats.
    brevix::Hashtable* fadeOut = Hash(Key("a"), Boxed(0), Key("delay"), Boxed(1), Key("oncomplete"), Key("EndComplete"),
                                      Key("oncompletetarget"), overlay);
    iTween::ColorTo(sheet, fadeOut);
    RunFor(0.9);
    EXPECT_EQ(ColorOf(sheet).a, 0.5f) << "still in its delay";
    iTween::Stop(sheet);
    // Longer than the rest of the delay and the whole fade, so a tween that survived Stop would
    // have shown itself.
    RunFor(2.5);
    EXPECT_EQ(ColorOf(sheet).a, 0.5f);
    EXPECT_TRUE(TweenProbe::Calls().empty());

    iTween::ColorTo(sheet, fadeOut);
    RunFor(1.5);
    // Half a second into the fade alpha is about 0.5 * 2^-5 = 0.016: small, but not yet 0.
    EXPECT_GT(ColorOf(sheet).a, 0.0f);
    RunFor(0.6);
    EXPECT_EQ(ColorOf(sheet).a, 0.0f);
    EXPECT_EQ(TweenProbe::Calls(), Calls{"EndComplete Overlay"}) << "once, on the target";
    RunFor(1.0);
    // Another second passes to show that the completion does not come again.
    EXPECT_EQ(TweenProbe::Calls().size(), 1u);
}

// The second ScaleTo asks for x alone and takes over from the first, which was heading for 5 on
// all axes. The old tween has to stop at once, without its completion, and y has to stay where it
// was at the takeover.
TEST_F(TweenTest, ANewTweenOfAKindReplacesTheRunningOneAndAPausedGameHoldsThem)
{
    OrmelEngine::GameObject* icon = Make("Icon");
    icon->AddComponent<TweenProbe>();
    // The time is boxed as a double here, as an integer or a float in other tables. The kit has to
    // read all of them.
    iTween::ScaleTo(icon, Hash(Key("scale"), Boxed(Vector3{5, 5, 5}), Key("time"), Boxed(1.0), Key("oncomplete"),
                               Key("OnComplete")));
    RunFor(0.1);
    iTween::ScaleTo(icon, Hash(Key("x"), Boxed(3), Key("time"), Boxed(0.5f), Key("easetype"), Key("linear")));
    // Read after the second launch but before the next frame, so it is the scale the new tween
    // starts from. The half-way and y checks below are measured from it.
    Vector3 start = icon->get_transform()->get_localScale();
    RunFrame(0.25);
    GetTimeManager().SetTimeScale(0.0f);
    // A second of real time with the time scale at 0, twice the tween's length, so a tween on
    // unscaled time would have ended.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.2);
    Vector3 held = icon->get_transform()->get_localScale();
    EXPECT_FLOAT_EQ(held.x, start.x + (3.0f - start.x) * 0.5f) << "half way, held by the pause";
    GetTimeManager().SetTimeScale(1.0f);
    // The replaced tween had about 0.9 s left. This wait is longer, so its completion would be in
    // the list if it were still alive.
    RunFor(1.5);
    Vector3 end = icon->get_transform()->get_localScale();
    EXPECT_EQ(end.x, 3.0f);
    EXPECT_EQ(end.y, start.y) << "only x was asked for";
    EXPECT_TRUE(TweenProbe::Calls().empty()) << "the replaced tween never completes";
}

TEST_F(TweenTest, OptionTablesOfOddLengthOrWrongTypesAreRefused)
{
    OrmelEngine::GameObject* icon = Make("Icon");
    // Has to exist before the call below, since it can only count lines logged while it is there.
    LogRecorder log;
    // An odd number of arguments does not throw: Hash logs the count and returns null.
    EXPECT_EQ(Hash(Key("scale")), nullptr);
    EXPECT_EQ(log.CountContaining("iTween: Hash needs pairs of a key and a value, not 1 arguments"), 1);
    EXPECT_EQ(RaisedBy([&] { iTween::ScaleTo(icon, Hash(Key("time"), Key("soon"))); }),
              "InvalidCastException: iTween: the option \"time\" must be a number");
    // A string is accepted for "easetype", but only if it names an ease. An unknown name raises
    // the same exception as a value of the wrong type.
    EXPECT_EQ(RaisedBy([&] { iTween::ScaleTo(icon, Hash(Key("easetype"), Key("easeSideways"))); }),
              "InvalidCastException: iTween: the option \"easetype\" must be one of the ease types");
    EXPECT_EQ(RaisedBy([&] { iTween::ColorTo(icon, Hash(Key("color"), Boxed(Vector3{1, 1, 1}))); }),
              "InvalidCastException: iTween: the option \"color\" must be a Color");
    EXPECT_EQ(RaisedBy([&] { iTween::ColorTo(icon, nullptr); }).rfind("NullReferenceException", 0), 0u);
    // Checked after all the refused calls together: none of them may leave a component on the
    // icon.
    EXPECT_EQ(icon->GetComponents<iTween>()->Count(), 0) << "a refused table starts no tween";
    // Stop on nothing does nothing.
    iTween::Stop(nullptr);
}
} // namespace tweentest

namespace tweentest
{
TEST_F(TweenTest, TheEaseNumbersScenesStoreAndAMoveInWorldSpaceUnlessLocal)
{
    // Scenes store these as numbers, so the values are part of the stored data and must not shift
    // when the enum changes.
    EXPECT_EQ(static_cast<int>(EaseType::easeOutExpo), 16);
    EXPECT_EQ(static_cast<int>(EaseType::linear), 21);
    EXPECT_EQ(static_cast<int>(EaseType::spring), 22);
    EXPECT_EQ(static_cast<int>(EaseType::easeOutElastic), 30);
    EXPECT_EQ(static_cast<int>(Tween::LoopType::loop), 1);
    EXPECT_EQ(static_cast<int>(Tween::LoopType::pingPong), 2);

    OrmelEngine::GameObject* parent = Make("Parent", Vector3{10, 0, 0});
    OrmelEngine::GameObject* world = Make("World");
    OrmelEngine::GameObject* local = Make("Local");
    world->get_transform()->set_parent(parent->get_transform());
    local->get_transform()->set_parent(parent->get_transform());
    world->get_transform()->set_localPosition(Vector3{0, 0, 0});
    local->get_transform()->set_localPosition(Vector3{0, 0, 0});
    // The parent stands at x = 10. Without "islocal" the target is a world position, so this child
    // ends at world 2. The other one ends at local 2, which is world 12.
    iTween::MoveTo(world, Vector3{2, 0, 0}, 0.5f);
    iTween::MoveTo(local, Hash(Key("position"), Boxed(Vector3{2, 0, 0}), Key("islocal"), Boxed(true), Key("time"),
                               Boxed(0.5f), Key("easetype"), Boxed(EaseType::linear)));
    RunFrame(0.25);
    EXPECT_FLOAT_EQ(local->get_transform()->get_localPosition().x, 1.0f) << "linear: half way at half time";
    RunFor(0.4);
    EXPECT_EQ(world->get_transform()->get_position(), (Vector3{2, 0, 0}));
    EXPECT_EQ(local->get_transform()->get_position(), (Vector3{12, 0, 0}));
}

// A From tween takes the given values as its start and the object's present state as its end. The
// table shrinks to 0 and grows back to 2. The button goes to x = -9 and slides back to 0, with y
// untouched because only x is given.
TEST_F(TweenTest, FromTweensJumpAtTheCallHoldThroughTheDelayAndComeBackToWhereTheObjectStood)
{
    // A panel's table popping in from nothing, and a button sliding in from the left.
    OrmelEngine::GameObject* table = Make("Table");
    table->get_transform()->set_localScale(Vector3{2, 2, 2});
    OrmelEngine::GameObject* parent = Make("Parent", Vector3{10, 0, 0});
    OrmelEngine::GameObject* button = Make("Button");
    button->get_transform()->set_parent(parent->get_transform());
    button->get_transform()->set_localPosition(Vector3{0, 3, 0});
    iTween::ScaleFrom(table, Hash(Key("scale"), Boxed(Vector3{0, 0, 0}), Key("time"), Boxed(0.5f), Key("delay"),
                                  Boxed(0.25f)));
    iTween::MoveFrom(button, Hash(Key("x"), Boxed(-9), Key("islocal"), Boxed(true), Key("time"), Boxed(0.5f),
                                  Key("easetype"), Boxed(EaseType::linear)));
    // No frame has run since the calls, so the jump has to happen inside them. Waiting for the
    // first frame would show the object at its old size or place for a moment.
    EXPECT_EQ(table->get_transform()->get_localScale(), (Vector3{0, 0, 0})) << "put at its start at the call";
    EXPECT_EQ(button->get_transform()->get_localPosition(), (Vector3{-9, 3, 0}));
    RunFrame(0.2);
    EXPECT_EQ(table->get_transform()->get_localScale(), (Vector3{0, 0, 0})) << "held through the delay";
    // Brings the time to 0.25 s. The table's delay is only now over, while the button, which has
    // none, is half way through its 0.5 s: -9 + 9 * 0.5 = -4.5.
    RunFrame(0.05);
    EXPECT_NEAR(button->get_transform()->get_localPosition().x, -4.5f, 1e-4f) << "linear: half way at half time";
    RunFor(0.6);
    EXPECT_EQ(table->get_transform()->get_localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(button->get_transform()->get_localPosition(), (Vector3{0, 3, 0}));
    EXPECT_EQ(button->get_transform()->get_position(), (Vector3{10, 3, 0}));
    EXPECT_EQ(table->GetComponents<iTween>()->Count(), 0);
}

// A kept tween ends switched off and stays with its table; launched again it moves as a new
// tween with the same options would, from where the object stands, with its completion.
TEST_F(TweenTest, AKeptTweenStaysSwitchedOffWhenItEndsAndARelaunchStartsItAgainAsANewOneWould)
{
    OrmelEngine::GameObject* button = Make("Button");
    button->AddComponent<TweenProbe>();
    OrmelEngine::GameObject* twin = Make("Twin");
    // Made ready first: the first launch takes it.
    iTween* kept = iTween::Relaunch(nullptr, button, u"move", {{"position", Vector3{4, 0, 0}}, {"time", 0.3f}}, false);
    // Stops the test here if nothing was made, since the lines below use the pointer.
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isDone);
    EXPECT_FALSE(kept->get_enabled());
    // Remembered so that the loop can check that every relaunch fills this same table again and
    // does not replace it.
    brevix::Hashtable* table = kept->tweenArguments;
    // The first round launches the tween that was only made ready, the second one that has already
    // run and ended. Both must behave as a new tween would. The second starts from 4, where the
    // first left the button.
    for (float x : {4.0f, -2.0f})
    {
        SCOPED_TRACE(x);
        iTween* again = iTween::Relaunch(kept, button, u"move",
                                         {{"position", Vector3{x, 0, 0}}, {"time", 0.3f}, {"delay", 0.1f},
                                          {"easetype", EaseType::linear}, {"islocal", true}});
        EXPECT_EQ(again, kept);
        EXPECT_EQ(again->tweenArguments, table);
        EXPECT_TRUE(again->get_enabled());
        // The twin gets the same options through the ordinary call, before any frame has run, so
        // both tweens see exactly the same frames.
        iTween::MoveTo(twin, Hash(Key("position"), Boxed(Vector3{x, 0, 0}), Key("time"), Boxed(0.3f), Key("delay"),
                                  Boxed(0.1f), Key("easetype"), Boxed(EaseType::linear), Key("islocal"), Boxed(true)));
        // 15 frames of 0.04 s make 0.6 s, beyond the 0.4 s of delay and move, so the frames after
        // the end are compared as well.
        for (int frame = 0; frame < 15; ++frame)
        {
            RunFrame(0.04);
            // Exact, and checked at every frame: the delay, the start value and each step must
            // match. The assertion stops at the first frame that differs.
            ASSERT_EQ(button->get_transform()->get_localPosition(), twin->get_transform()->get_localPosition()) << frame;
        }
        EXPECT_EQ(button->get_transform()->get_localPosition(), (Vector3{x, 0, 0}));
        EXPECT_TRUE(kept->isDone);
        EXPECT_FALSE(kept->get_enabled());
        EXPECT_EQ(button->GetComponents<iTween>()->Count(), 1) << "it stays";
        // The twin's tween is an ordinary one and removes itself when it ends, where the kept one
        // stays as a component.
        EXPECT_EQ(twin->GetComponents<iTween>()->Count(), 0);
    }

    // Stopped while it runs, it stays switched off too.
    kept = iTween::Relaunch(kept, button, u"move", {{"position", Vector3{9, 0, 0}}, {"time", 1.0f}});
    // Two frames put the tween 0.08 s into its 1 s, so Stop meets it while it is running.
    RunFrame(0.04);
    RunFrame(0.04);
    iTween::Stop(button);
    // Tells a component that is only switched off from one that was destroyed.
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(kept));
    EXPECT_TRUE(kept->isDone);
    EXPECT_FALSE(kept->get_enabled());

    // A launch while the kept one waits starts another beside it; the one let go goes when it
    // ends, the new one is kept.
    kept = iTween::Relaunch(kept, button, u"move", {{"position", Vector3{1, 0, 0}}, {"time", 0.2f}});
    // No frame has run since the launch above, so the kept tween has not begun and cannot be used
    // again without losing that move. A second tween is made and takes over the kept mark.
    iTween* second = iTween::Relaunch(kept, button, u"move", {{"position", Vector3{2, 0, 0}}, {"time", 0.2f},
                                                              {"delay", 0.5f}});
    EXPECT_NE(second, kept);
    EXPECT_FALSE(kept->kept);
    EXPECT_TRUE(second->kept);
    // The first move ends at about 0.2 s and the second at 0.7 s. The first, no longer kept, has
    // to remove itself like an ordinary tween.
    RunFor(1.0);
    EXPECT_EQ(button->get_transform()->get_localPosition(), (Vector3{2, 0, 0}));
    EXPECT_EQ(button->GetComponents<iTween>()->Count(), 1) << "the one let go is gone";
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(second));
}

// The three flights run from 0.2 to 0.7 s, 0.75 to 1.25 s and 1.3 to 1.8 s, so none begins while
// another is moving. Taking over happens when a tween begins and not when it is launched, or the
// later calls would have removed the earlier ones.
TEST_F(TweenTest, DelayedMovesOfOneObjectRunOneAfterAnotherAndALaterOneTakesOverARunningOne)
{
    // Three flights of one diamond asked for at once: each begins after the one before arrived.
    OrmelEngine::GameObject* diamond = Make("Diamond");
    diamond->AddComponent<TweenProbe>();
    for (float delay : {0.2f, 0.75f, 1.3f})
    {
        diamond->get_transform()->set_localPosition(Vector3{0, 0, 0});
        iTween::MoveTo(diamond, Hash(Key("position"), Boxed(Vector3{4, 0, 0}), Key("islocal"), Boxed(true),
                                     Key("time"), Boxed(0.5f), Key("delay"), Boxed(delay), Key("oncomplete"),
                                     Key("OnComplete")));
    }
    EXPECT_EQ(diamond->GetComponents<iTween>()->Count(), 3) << "waiting tweens are not taken over";
    RunFor(2.0);
    EXPECT_EQ(TweenProbe::Calls(), (Calls{"OnComplete", "OnComplete", "OnComplete"}));

    // A delayed move that begins while another runs takes over from it.
    iTween::MoveTo(diamond, Hash(Key("position"), Boxed(Vector3{-4, 0, 0}), Key("time"), Boxed(1.0f),
                                 Key("oncomplete"), Key("EndComplete")));
    // Begins at 0.3 s, while the first move still has 0.7 s to go, and ends at 0.5 s.
    iTween::MoveTo(diamond, Hash(Key("position"), Boxed(Vector3{8, 0, 0}), Key("time"), Boxed(0.2f), Key("delay"),
                                 Boxed(0.3f), Key("oncomplete"), Key("OutAnimationComplete")));
    // Runs past 1 s, when the first move would have ended. EndComplete missing from the list
    // therefore means it was really taken over.
    RunFor(1.5);
    EXPECT_EQ(TweenProbe::Calls(), (Calls{"OnComplete", "OnComplete", "OnComplete", "OutAnimationComplete"}));
    EXPECT_EQ(diamond->get_transform()->get_position(), (Vector3{8, 0, 0}));
}

// The first fade turns all three objects blue through two levels of children. The second, with
// "includechildren" false, turns only the root red. The others must stay blue, neither reached by
// the second fade nor changed again by the first.
TEST_F(TweenTest, AColourFadeReachesGrandchildrenUnlessChildrenAreLeftOut)
{
    OrmelEngine::GameObject* root = MakeRendered("Root", Color{1, 1, 1, 1});
    OrmelEngine::GameObject* child = MakeRendered("Child", Color{1, 1, 1, 1});
    OrmelEngine::GameObject* grandchild = MakeRendered("Grandchild", Color{1, 1, 1, 1});
    child->get_transform()->set_parent(root->get_transform());
    grandchild->get_transform()->set_parent(child->get_transform());
    iTween::ColorTo(root, Hash(Key("color"), Boxed(Color{0, 0, 1, 1}), Key("time"), Boxed(0.2f),
                               Key("includechildren"), Boxed(true)));
    RunFor(0.4);
    EXPECT_EQ(Channels(ColorOf(grandchild)), Channels(Color{0, 0, 1, 1}));
    iTween::ColorTo(root, Hash(Key("color"), Boxed(Color{1, 0, 0, 1}), Key("time"), Boxed(0.2f),
                               Key("includechildren"), Boxed(false)));
    RunFor(0.4);
    EXPECT_EQ(Channels(ColorOf(root)), Channels(Color{1, 0, 0, 1}));
    EXPECT_EQ(Channels(ColorOf(child)), Channels(Color{0, 0, 1, 1}));
    EXPECT_EQ(Channels(ColorOf(grandchild)), Channels(Color{0, 0, 1, 1}));
}

// The punch would reach 1.5 at full swing and must come back to exactly 1. The ping-pong after it
// starts from that scale and goes on until Stop.
TEST_F(TweenTest, AScalePunchSwingsOutAndEndsWhereItStartedAndALoopGoesRound)
{
    OrmelEngine::GameObject* button = Make("Button");
    button->AddComponent<TweenProbe>();
    button->get_transform()->set_localScale(Vector3{1, 1, 1});
    iTween::PunchScale(button, Hash(Key("amount"), Boxed(Vector3{0.5f, 0.5f, 0}), Key("time"), Boxed(0.4f)));
    float widest = 1.0f;
    // 0.6 s in all, so the 0.4 s punch is over when the loop ends and the exact check needs no
    // further wait.
    for (int frame = 0; frame < 30; ++frame)
    {
        RunFrame(0.02);
        widest = std::max(widest, button->get_transform()->get_localScale().x);
    }
    EXPECT_GT(widest, 1.1f);
    EXPECT_EQ(button->get_transform()->get_localScale(), (Vector3{1, 1, 1}));

    // A ping-pong runs there and back, calling its completion at each end, until stopped.
    iTween::ScaleTo(button, Hash(Key("x"), Boxed(2), Key("time"), Boxed(0.25f), Key("looptype"),
                                 Boxed(Tween::LoopType::pingPong), Key("oncomplete"), Key("OnComplete")));
    // With this short frame the five of 0.05 s reach 0.26 s, past the 0.25 s run even if the sums
    // round down. The frame that ends a run has to show the end value itself, exactly 2.
    RunFrame(0.01);
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.05);
    EXPECT_EQ(button->get_transform()->get_localScale().x, 2.0f);
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.05);
    EXPECT_EQ(button->get_transform()->get_localScale().x, 1.0f);
    // One call for each end reached, the far one and the start.
    EXPECT_EQ(TweenProbe::Calls(), (Calls{"OnComplete", "OnComplete"}));
    iTween::Stop(button);
    // Time for two more runs, each of which would have added a call if Stop had not ended the
    // loop.
    RunFor(0.5);
    EXPECT_EQ(TweenProbe::Calls().size(), 2u);
}

// LookUpdate makes no tween: each call turns the object once, by the frame's time divided by the
// step time. The expected rotations are built with Slerp from the same start and compared with the
// result.
TEST_F(TweenTest, LookUpdateStepsAShareOfItsTimeTowardTheTargetAndTheFadeOverlayIsMadeOnce)
{
    OrmelEngine::GameObject* head = Make("Head");
    // Sets the frame time to 0.025 s. No other frame runs until the overlay's fade, so every look
    // call here works with this same time.
    RunFrame(0.025);
    OrmelEngine::Quaternion start = head->get_transform()->get_rotation();
    Vector3 target{10, 0, 0};
    // The head stands at the origin, so the direction to the target is the target's own position.
    OrmelEngine::Quaternion goal = OrmelEngine::Quaternion::LookRotation(target);
    // Without "time" the step is the kit's 0.05 s: a frame of 0.025 s goes half way.
    iTween::LookUpdate(head, Hash(Key("looktarget"), Boxed(target)));
    OrmelEngine::Quaternion half = OrmelEngine::Quaternion::Slerp(start, goal, 0.5f);
    // A rotation and its negated quaternion turn an object alike, so the dot product may be 1 or
    // -1, and its absolute value is compared.
    EXPECT_NEAR(std::fabs(OrmelEngine::Quaternion::Dot(head->get_transform()->get_rotation(), half)), 1.0f, 1e-5f);
    iTween::LookUpdate(head, Hash(Key("looktarget"), Boxed(target), Key("time"), Boxed(1.0f)));
    // 0.025 s of 1 s is a share of 0.025, taken from where the first call left the head and not
    // from the start.
    OrmelEngine::Quaternion step = OrmelEngine::Quaternion::Slerp(half, goal, 0.025f);
    EXPECT_NEAR(std::fabs(OrmelEngine::Quaternion::Dot(head->get_transform()->get_rotation(), step)), 1.0f, 1e-5f);
    // If the half-way rotation and the goal were nearly equal, the checks above would pass
    // whatever the step was.
    EXPECT_LT(std::fabs(OrmelEngine::Quaternion::Dot(half, goal)), 0.9999f) << "the steps are apart enough to tell";
    // The form without a table takes the same steps: the kit's step, then the time given.
    OrmelEngine::GameObject* twin = Make("Twin");
    iTween::LookUpdateToward(twin, target);
    EXPECT_NEAR(std::fabs(OrmelEngine::Quaternion::Dot(twin->get_transform()->get_rotation(), half)), 1.0f, 1e-5f);
    iTween::LookUpdateToward(twin, target, 1.0f);
    EXPECT_NEAR(std::fabs(OrmelEngine::Quaternion::Dot(twin->get_transform()->get_rotation(), step)), 1.0f, 1e-5f);

    OrmelEngine::GameObject* fade = iTween::CameraFadeAdd();
    ASSERT_NE(fade, nullptr);
    // The kit makes this object and not Make(), so it is added to the list by hand for TearDown to
    // remove it.
    m_Made.push_back(fade);
    EXPECT_EQ(iTween::CameraFadeAdd(), fade) << "a second call adds no overlay";
    auto* overlay = fade->GetComponent<OrmelEngine::GUITexture>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->get_color().a, 0.0f) << "transparent at first";
    iTween::CameraFadeTo(0.8f, 0.3f);
    RunFor(0.5);
    EXPECT_EQ(overlay->get_color().a, 0.8f);
}

// First a turn from 60 to 0 degrees, with its keys in mixed case and its ease given by name,
// checked against the curve. Then a turn across 0 degrees, which must take the shorter side.
TEST_F(TweenTest, ARotationTurnsTheShortWayAndLandsOnItsAnglesWithKeysInAnyCase)
{
    OrmelEngine::GameObject* lid = Make("Lid");
    lid->get_transform()->set_localEulerAngles(Vector3{60, 0, 0});
    // "Time" and "EaseType" are read as "time" and "easetype".
    iTween::RotateTo(lid, Hash(Key("X"), Boxed(0), Key("Time"), Boxed(0.25f), Key("IsLocal"), Boxed(true),
                               Key("EaseType"), Text("easeOutCirc")));
    RunFrame(0.01);
    RunFrame(0.125);
    // Both frames count (0.135 s of 0.25): easeOutCirc is sqrt(1 - (1 - t)^2) of the way, near
    // nine tenths where a linear turn would be past half.
    float t = 0.135f / 0.25f;
    // With t = 0.54 the curve gives sqrt(1 - 0.46^2), about 0.888, so some 6.7 degrees are left. A
    // linear turn would still be at 27.6, so a key that was not recognised would show here.
    float angle = lid->get_transform()->get_localEulerAngles().x;
    EXPECT_NEAR(angle, 60.0f * (1.0f - std::sqrt(1.0f - (1.0f - t) * (1.0f - t))), 0.05f);
    RunFor(0.3);
    EXPECT_NEAR(lid->get_transform()->get_localEulerAngles().x, 0.0f, 1e-3f);
    ASSERT_EQ(lid->GetComponent<iTween>(), nullptr);

    // From 350 to 10 is a turn of 20 degrees forward, never back through 180.
    lid->get_transform()->set_localEulerAngles(Vector3{0, 350, 0});
    iTween::RotateTo(lid, Hash(Key("y"), Boxed(10), Key("time"), Boxed(0.2f), Key("islocal"), Boxed(true),
                               Key("easetype"), Text("linear")));
    RunFrame(0.01);
    RunFrame(0.1);
    // At 0.11 s of 0.2 s the turn has gone 0.55 of 20 degrees, from 350 to 361, which reads as 1.
    // The bounds allow either side of 0. The long way round would be near 163.
    float y = lid->get_transform()->get_localEulerAngles().y;
    EXPECT_TRUE(y > 355.0f || y < 5.0f) << y;
}

// Two punches of different kinds run together on one body, followed by a shake. Each swings around
// the place or angles it found and has to give them back. The start values differ on every axis,
// so a lost or swapped axis shows.
TEST_F(TweenTest, PunchesOfPositionAndAnglesAndAShakeSwingAndEndExactlyWhereTheyStood)
{
    OrmelEngine::GameObject* body = Make("Body");
    OrmelEngine::Transform* transform = body->get_transform();
    transform->set_localPosition(Vector3{1, 2, 3});
    transform->set_localEulerAngles(Vector3{0, 30, 0});
    iTween::PunchPosition(body, Hash(Key("z"), Boxed(-0.1f), Key("time"), Boxed(0.75f), Key("islocal"), Boxed(true)));
    iTween::PunchRotation(body, Hash(Key("y"), Boxed(10), Key("time"), Boxed(0.75f), Key("islocal"), Boxed(true)));
    float deepest = 3.0f;
    float widest = 30.0f;
    // 0.4 s of the 0.75 s, enough to see the swings: z heads from 3 toward 2.9 and the angle from
    // 30 toward 40. The bounds ask for half of that.
    for (int frame = 0; frame < 20; ++frame)
    {
        RunFrame(0.02);
        deepest = std::min(deepest, transform->get_localPosition().z);
        widest = std::max(widest, transform->get_localEulerAngles().y);
    }
    EXPECT_LT(deepest, 2.95f);
    EXPECT_GT(widest, 35.0f);
    RunFor(1.0);
    EXPECT_EQ(transform->get_localPosition(), (Vector3{1, 2, 3}));
    // Angles are compared with a small tolerance, while the position has to be exact.
    EXPECT_NEAR(transform->get_localEulerAngles().y, 30.0f, 1e-4f);

    iTween::ShakePosition(body, Hash(Key("amount"), Boxed(Vector3{0.2f, 0, 0}), Key("time"), Boxed(0.5f),
                                     Key("islocal"), Boxed(true)));
    bool moved = false;
    for (int frame = 0; frame < 20; ++frame)
    {
        RunFrame(0.02);
        Vector3 at = transform->get_localPosition();
        // The amount limits how far the shake may go to either side of the start, and the tiny
        // addition allows for rounding. An axis with an amount of 0 must not move at all.
        EXPECT_LE(std::fabs(at.x - 1.0f), 0.2f + 1e-5f);
        EXPECT_EQ(at.y, 2.0f);
        // Gathered over all frames, because a single frame may happen to be at the start.
        moved = moved || at.x != 1.0f;
    }
    EXPECT_TRUE(moved);
    RunFor(0.5);
    EXPECT_EQ(transform->get_localPosition(), (Vector3{1, 2, 3}));
}

} // namespace tweentest
