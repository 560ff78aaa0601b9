// The demo level "UI tweens demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame. The demo stops the game's clock (time scale 0), and the stored
// tweeners still run on the unscaled one: frames 15 and 60 match their reference pictures (the
// strip half-way through its ping-pongs, the first crossing half-way; then the first crossing
// ended at its end, which started the second one). A finger held on the badge through the
// shell's in-process input source plays its scale tween forward to its end, and the release plays
// it back to its start.

#include <string>

#include "Classes/InputDevices.h"
#include "Classes/OrmelAppController.h"
#include "game/uikit/UITweens.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_u_i_tweens_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
// Screen pixels from the bottom left: the root draws one UI pixel a pixel about the middle, and
// the badge stands 100 of them below it.
const Vector2f kBadge(240.0f, 60.0f);

template <class T>
T* TweenOf(const char16_t* object)
{
    OrmelEngine::GameObject* go = OrmelEngine::GameObject::Find(brevix::Intern(object));
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

void ExpectScale(OrmelEngine::Transform* transform, float expected, const char* when)
{
    const OrmelEngine::Vector3 scale = transform->get_localScale();
    EXPECT_EQ(scale.x, expected) << when;
    EXPECT_EQ(scale.y, expected) << when;
    EXPECT_EQ(scale.z, 1.0f) << when;
}
} // namespace

TEST(PlayerUITweensScene, StoredTweenersRunWhileTimeStandsStillAndThePressScalesTheBadgeBothWays)
{
    ClockedPlayerWithInput run("UI tweens demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    Game::TweenPosition* mover = TweenOf<Game::TweenPosition>(u"Mover");
    Game::TweenPosition* follower = TweenOf<Game::TweenPosition>(u"Follower");
    Game::TweenScale* press = TweenOf<Game::TweenScale>(u"Badge");
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 0.0f) << "the demo stops the game's clock";

    run.Frames(15);
    const float scaledTime = OrmelEngine::Time::get_time();
    const float unscaledTime = OrmelEngine::Time::get_unscaledTime();
    EXPECT_TRUE(mover->get_enabled());
    EXPECT_GT(mover->get_tweenFactor(), 0.3f);
    EXPECT_LT(mover->get_tweenFactor(), 0.7f);
    EXPECT_FALSE(follower->get_enabled()) << "the second crossing waits for the first one's end";
    EXPECT_EQ(follower->get_value().x, follower->from.x);
    PlayerFrame early;
    ASSERT_TRUE(run.player.ReadFrame("ui_tweens_demo_frame15", early));
    ExpectLikeReference(early, ORMEL_TEST_DATA "/player/ui_tweens_demo_frame15.png", "ui_tweens_demo_frame15");

    run.Frames(45);
    EXPECT_EQ(OrmelEngine::Time::get_time(), scaledTime) << "the game's clock stood still";
    EXPECT_NEAR(OrmelEngine::Time::get_unscaledTime() - unscaledTime, 1.5f, 0.01f);
    EXPECT_FALSE(mover->get_enabled()) << "a one-shot play switches itself off at its end";
    EXPECT_EQ(mover->get_value().x, mover->to.x);
    EXPECT_TRUE(follower->get_enabled()) << "the first crossing's stored end delegate played the second";
    EXPECT_GT(follower->get_tweenFactor(), 0.3f);
    EXPECT_LT(follower->get_tweenFactor(), 0.9f);
    PlayerFrame late;
    ASSERT_TRUE(run.player.ReadFrame("ui_tweens_demo_frame60", late));
    ExpectLikeReference(late, ORMEL_TEST_DATA "/player/ui_tweens_demo_frame60.png", "ui_tweens_demo_frame60");

    // Held for half a second, twice the tween's duration: forward to the end, then it stops.
    OrmelEngine::Transform* badge = press->get_transform();
    ExpectScale(badge, 1.0f, "before the press");
    run.source->TouchBegan(1, kBadge);
    run.Frame();
    EXPECT_TRUE(press->get_enabled()) << "the press played the scale tween";
    EXPECT_GT(badge->get_localScale().x, 1.0f);
    EXPECT_LT(badge->get_localScale().x, 1.5f);
    run.Frames(15);
    ExpectScale(badge, 1.5f, "at the press's end");
    EXPECT_FALSE(press->get_enabled());
    EXPECT_EQ(press->get_direction(), Game::AnimationOrTween::Direction::Forward);

    run.source->TouchEnded(1, kBadge);
    run.Frame();
    EXPECT_TRUE(press->get_enabled()) << "the release played it back";
    EXPECT_LT(badge->get_localScale().x, 1.5f);
    run.Frames(15);
    ExpectScale(badge, 1.0f, "at the release's end");
    EXPECT_FALSE(press->get_enabled());
    EXPECT_EQ(press->get_direction(), Game::AnimationOrTween::Direction::Reverse);
}

} // namespace player_u_i_tweens_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
