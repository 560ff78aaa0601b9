// The kit's tweens on real game objects: rounding of the size tweens, clamped and unclamped
// members under an overshooting curve, Euler turns, anchored moves, colour on a widget and a
// light, the volume tween's start and its missing source, and the transform tween's re-parenting.
#include <gtest/gtest.h>

#include <cmath>

#include "game/uikit/UITweens.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Graphics/Light.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace tweenstest
{
using OrmelEngine::Color;
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;

// Drives the tweens by hand: Begin attaches a tween to an object or reuses the one there and sets
// its end, and Sample writes the value for a factor at once, so the results do not depend on frame
// timing. Where a case needs a known start, it writes from after Begin. The re-parenting test
// alone also runs real frames, because it checks that something does not happen as time passes.
class Tweens : public UIKitTest
{
protected:
    FillingWidget* Widget(const char* name)
    {
        auto* w = MakeObject(name)->AddComponent<FillingWidget>();
        return w;
    }
    // A straight curve from (0, 0) to (1, 1.2).
    static OrmelEngine::AnimationCurve* Overshooting()
    {
        // Both keys have tangents of 1.2, equal to the slope between them, so the curve stays
        // straight and 0.5 evaluates to 0.6.
        auto* keys = brevix::NewArray<OrmelEngine::Keyframe>(2);
        (*keys)[0].ctor_tangents(0.0f, 0.0f, 1.2f, 1.2f);
        (*keys)[1].ctor_tangents(1.0f, 1.2f, 1.2f, 1.2f);
        auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
        curve->ctor_keys(keys);
        return curve;
    }
};

TEST_F(Tweens, SizeTweensRoundToTheNearestPixel)
{
    FillingWidget* w = Widget("Sized");
    auto* height = Game::TweenHeight::Begin(w, 1.0f, 101);
    height->from = 100;
    // 0.49 gives 100.49 and shows 100, while 0.5 gives 100.5 and shows 101, so a half goes up.
    for (auto [factor, shown] : {std::pair{0.0f, 100}, {0.49f, 100}, {0.5f, 101}, {1.0f, 101}})
    {
        height->Sample(factor, false);
        EXPECT_EQ(w->get_height(), shown) << "at " << factor;
    }
    auto* width = Game::TweenWidth::Begin(w, 0.0f, 40);
    EXPECT_EQ(w->get_width(), 40) << "no time to play: the end at once";
    EXPECT_FALSE(width->get_enabled());
    // A table asked for with none above: the flag clears itself and the size is still written.
    width->updateTable = true;
    width->to = 50;
    width->Sample(1.0f, true);
    EXPECT_EQ(w->get_width(), 50);
    EXPECT_FALSE(width->updateTable);
    auto* table = MakeObject("Table")->AddComponent<Game::UITable>();
    // The table is looked for above the widget, so the widget has to be its child; updateTable is
    // raised again because the earlier sample cleared it.
    w->get_transform()->set_parent(table->get_transform());
    width->updateTable = true;
    table->set_enabled(false);
    width->Sample(0.5f, false);
    EXPECT_TRUE(table->mReposition);
    EXPECT_TRUE(table->get_enabled()) << "asked for a layout in its next late update";
}

TEST_F(Tweens, AlphaStopsAtItsEndWhilePositionOvershoots)
{
    FillingWidget* w = Widget("Over");
    auto* alpha = w->get_gameObject()->AddComponent<Game::TweenAlpha>();
    alpha->from = 0.0f;
    alpha->to = 1.0f;
    alpha->animationCurve = Overshooting();
    auto* pos = w->get_gameObject()->AddComponent<Game::TweenPosition>();
    pos->from = Vector3{0, 0, 0};
    pos->to = Vector3{10, 0, 0};
    pos->animationCurve = Overshooting();
    // Both curves give 1.2 here. Alpha would be 1.2 and is held at 1, while position runs past its
    // end to 10 * 1.2 = 12.
    alpha->Sample(1.0f, true);
    pos->Sample(1.0f, true);
    EXPECT_FLOAT_EQ(w->get_alpha(), 1.0f);
    EXPECT_NEAR(w->get_transform()->get_localPosition().x, 12.0f, 1e-4f);
    alpha->Sample(0.5f, false);
    EXPECT_NEAR(w->get_alpha(), 0.6f, 1e-5f);

    // Begin with no time on a fresh object: the restart samples the default end first.
    FillingWidget* fresh = Widget("Fresh");
    // This 0.3 does not become the start: the restart writes the new tween's default end of 1 to
    // the widget, from is read back as 1, and then the zero duration writes 0.25.
    fresh->set_alpha(0.3f);
    auto* begun = Game::TweenAlpha::Begin(fresh->get_gameObject(), 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(begun->from, 1.0f);
    EXPECT_FLOAT_EQ(fresh->get_alpha(), 0.25f);
}

TEST_F(Tweens, RotationTurnsThroughEachEulerAngle)
{
    GameObject* go = MakeObject("Turned");
    auto* rot = Game::TweenRotation::Begin(go, 1.0f, OrmelEngine::Quaternion::Euler(0, 0, 10));
    rot->from = Vector3{0, 0, 350};
    EXPECT_NEAR(rot->to.z, 10.0f, 1e-3f);
    // Each angle is interpolated as a plain number: halfway from 350 to 10 is 180, where the
    // shortest turn would pass through 0.
    rot->Sample(0.5f, false);
    EXPECT_NEAR(go->get_transform()->get_localEulerAngles().z, 180.0f, 1e-3f) << "the long way round";
}

TEST_F(Tweens, PositionMovesAnAnchoredWidgetByItsRect)
{
    GameObject* frame = MakeObject("Frame");
    auto* host = frame->AddComponent<FillingWidget>();
    host->SetDimensions(200, 200);
    FillingWidget* w = Widget("Anchored");
    w->get_transform()->set_parent(frame->get_transform());
    w->get_transform()->set_localPosition(Vector3{0, 0, 5});
    w->SetAnchor(frame, 10, 10, -10, -10);
    w->UpdateAnchors();
    auto* pos = Game::TweenPosition::Begin(w->get_gameObject(), 1.0f, Vector3{30, 20, 99});
    const Vector3 start = w->get_transform()->get_localPosition();
    const int32_t leftBefore = w->leftAnchor->absolute;
    pos->Sample(1.0f, true);
    const Vector3 now = w->get_transform()->get_localPosition();
    EXPECT_NEAR(now.x, 30.0f, 1e-3f);
    EXPECT_NEAR(now.y, 20.0f, 1e-3f);
    EXPECT_EQ(now.z, start.z) << "z is not applied to a rectangle";
    // The offset moves by the distance rounded to whole units: from a start x of 0, a left offset
    // of 10 becomes 40. Left unchanged, it would still describe the old rectangle.
    EXPECT_EQ(w->leftAnchor->absolute, leftBefore + static_cast<int32_t>(std::lround(30.0f - start.x)))
        << "its anchors follow";
}

TEST_F(Tweens, ColourWritesWidgetAndLightAndSwitchesTheLightOff)
{
    FillingWidget* w = Widget("Lit");
    auto* light = w->get_gameObject()->AddComponent<OrmelEngine::Light>();
    auto* color = Game::TweenColor::Begin(w->get_gameObject(), 1.0f, Color{0.003f, 0.003f, 0.003f, 1});
    EXPECT_FLOAT_EQ(color->from.r, 1.0f);
    color->Sample(0.5f, false);
    EXPECT_NEAR(w->get_color().r, 0.5015f, 1e-4f);
    EXPECT_NEAR(light->get_color().r, 0.5015f, 1e-4f);
    EXPECT_TRUE(light->get_enabled());
    color->Sample(1.0f, true);
    EXPECT_NEAR(w->get_color().g, 0.003f, 1e-6f);
    EXPECT_FALSE(light->get_enabled()) << "r + g + b of 0.01 or less switches it off";
    // Going back to 0.9 gives 0.1 + 0.0027 = 0.1027 a channel, a sum of about 0.308, so the light
    // comes on again: its state follows the sample and does not latch.
    color->Sample(0.9f, false);
    EXPECT_TRUE(light->get_enabled());
}

TEST_F(Tweens, VolumeKeepsTheOldEndWithoutTimeAndNeedsASource)
{
    GameObject* go = MakeObject("Loud");
    auto* source = go->AddComponent<OrmelEngine::AudioSource>();
    source->set_volume(0.5f);
    auto* volume = go->AddComponent<Game::TweenVolume>();
    volume->to = 0.8f;
    // Order matters here: the restart writes 0.8 to the source, from is read back as 0.8, and only
    // then does to become 0.2. With no duration the tween is disabled without another sample, so
    // 0.2 never reaches the source.
    auto* begun = Game::TweenVolume::Begin(go, 0.0f, 0.2f);
    EXPECT_EQ(begun, volume);
    EXPECT_FLOAT_EQ(source->get_volume(), 0.8f) << "the restart sampled the old end and nothing after";
    EXPECT_FLOAT_EQ(volume->from, 0.8f);
    EXPECT_FLOAT_EQ(volume->to, 0.2f);
    EXPECT_FALSE(volume->get_enabled());
    volume->to = 0.005f;
    volume->Sample(1.0f, true);
    EXPECT_FALSE(source->get_enabled()) << "quiet below 0.01";

    LogRecorder log;
    GameObject* silent = MakeObject("Silent");
    auto* lonely = silent->AddComponent<Game::TweenVolume>();
    // The required source came with it; taken away, the tween has nothing to work with.
    OrmelEngine::Object::DestroyImmediate(silent->GetComponent<OrmelEngine::AudioSource>());
    ASSERT_FALSE(OrmelEngine::Object::op_Implicit(silent->GetComponent<OrmelEngine::AudioSource>()));
    // This single read does three things: it returns 0, logs the message and disables the tween.
    EXPECT_EQ(lonely->get_value(), 0.0f);
    EXPECT_EQ(log.CountContaining("TweenVolume needs an AudioSource to work with"), 1) << log.Texts();
    EXPECT_FALSE(lonely->get_enabled());
}

TEST_F(Tweens, TransformReparentsOnceAtTheEndOfAOncePlay)
{
    GameObject* go = MakeObject("Carried", Vector3{0, 0, 0});
    GameObject* target = MakeObject("Target", Vector3{10, 0, 0});
    target->get_transform()->set_localScale(Vector3{3, 3, 3});
    auto* carry = Game::TweenTransform::Begin(go, 1.0f, target->get_transform());
    carry->parentWhenFinished = true;
    // Halfway, x is 5 between 0 and 10, and the scale is 2 between 1 and 3.
    carry->Sample(0.5f, false);
    EXPECT_NEAR(go->get_transform()->get_position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(go->get_transform()->get_localScale().x, 2.0f, 1e-4f);
    EXPECT_NE(go->get_transform()->get_parent(), target->get_transform());
    carry->Sample(1.0f, true);
    EXPECT_EQ(go->get_transform()->get_parent(), target->get_transform());

    // A ping-pong play never ends, so it never re-parents.
    GameObject* swinging = MakeObject("Swinging");
    auto* swing = Game::TweenTransform::Begin(swinging, 1.0f, target->get_transform());
    swing->parentWhenFinished = true;
    swing->style = Game::UITweenerStyle::PingPong;
    // Forty frames of 0.1 last four times the duration of 1, enough for several swings, and the
    // tween must still be enabled.
    for (int i = 0; i < 40; ++i)
        ormel::support::RunFrame(0.1);
    EXPECT_TRUE(swing->get_enabled());
    EXPECT_NE(swinging->get_transform()->get_parent(), target->get_transform());
}
} // namespace tweenstest
} // namespace uikittest
