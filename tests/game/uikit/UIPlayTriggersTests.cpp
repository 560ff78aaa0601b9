// The play triggers on real game objects: the animation trigger's two-sided, one-sided and
// toggled directions, the tween trigger's reverse play, switch-off after a direction and single
// end report, the sound trigger's hover, disabled-button and effects-volume rules, and each
// component's `current` put back after a throwing end handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "game/GameScripts.h"
#include "game/uikit/ActiveAnimation.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIPlayTriggers.h"
#include "game/uikit/UITweens.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Audio/AudioSource.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Audio/TimedClip.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace playtriggerstest
{
using Game::UIPlayAnimation;
using Game::UIPlaySound;
using Game::UIPlayTween;
using Dir = Game::AnimationOrTween::Direction;
using Trigger = Game::AnimationOrTween::Trigger;
using Disable = Game::AnimationOrTween::DisableCondition;
using OrmelEngine::GameObject;

// The count sits in a function-local static so the probe's handler and the tests share one number.
// It outlives a test, which is why SetUp puts it back to 0.
int& Ends()
{
    static int ends;
    return ends;
}

// Counts end reports; throws from inside one when asked.
struct EndProbe : OrmelEngine::BrevixBehaviour
{
    // Read anew at each report, so a test can turn the throwing on and off without listening
    // again.
    bool fail;
    void Ended()
    {
        // Counted before the throw: a failing report still raises the number, and the loops that
        // wait for an end still stop.
        ++Ends();
        if (fail)
            brevix::RaiseInvalidOperation("a failing end handler");
    }
    BREVIX_CLASS(EndProbe)
};
} // namespace playtriggerstest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::playtriggerstest::EndProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "PlayTriggersEndProbe", brevix::kTypePublic)
{
    d.AddField("fail", &uikittest::playtriggerstest::EndProbe::fail);
    // The registered name must stay equal to the text Listen passes, because the event finds the
    // handler by that name.
    d.AddMethod<&uikittest::playtriggerstest::EndProbe::Ended>("Ended");
}

namespace uikittest
{
namespace playtriggerstest
{
class PlayTriggers : public UIKitTest
{
protected:
    // The VEXATools statics outlive a test. The listener is cleared so none from an earlier test
    // is used, and the global volume starts at 1 so that a silent result comes from the rule being
    // tested.
    void SetUp() override
    {
        UIKitTest::SetUp();
        Ends() = 0;
        probe = MakeObject("Probe")->AddComponent<EndProbe>();
        Game::VEXATools::mListener = nullptr;
        Game::VEXATools::mLoaded = true;
        Game::VEXATools::mGlobalVolume = 1.0f;
    }
    // Clears `current` even when a test failed halfway, so the next one starts from null. The
    // sound test stores "SoundVolume" as 0, and a key left behind would reach later tests. The
    // base tear-down comes last, mirroring SetUp.
    void TearDown() override
    {
        UIPlayAnimation::current = nullptr;
        UIPlayTween::current = nullptr;
        OrmelEngine::PlayerPrefs::DeleteKey(Text("SoundVolume"));
        Game::VEXATools::mListener = nullptr;
        Game::VEXATools::mLoaded = false;
        UIKitTest::TearDown();
    }
    void Listen(Game::EventDelegate::List* list) { Game::EventDelegate::Add(list, probe, Text("Ended")); }
    // The value is boxed because a message carries one object argument. DontRequireReceiver keeps
    // a message that no component handles from counting as an error.
    static void Send(GameObject* go, const char* message, bool value)
    {
        go->SendMessage(Text(message), brevix::BoxValue(value), OrmelEngine::SendMessageOptions::DontRequireReceiver);
    }
    // A tweener on the object, resting, that moves it over the duration.
    static Game::TweenPosition* AddTween(GameObject* go, float duration, int32_t group = 0)
    {
        auto* tw = go->AddComponent<Game::TweenPosition>();
        tw->duration = duration;
        tw->to = OrmelEngine::Vector3{10, 0, 0};
        tw->tweenGroup = group;
        // Switched off so that the first frame does not move it before a trigger plays it. From
        // then on the enabled flag can be read as "is playing".
        tw->set_enabled(false);
        return tw;
    }
    EndProbe* probe = nullptr;
};

TEST_F(PlayTriggers, AnAnimationPlaysByItsTriggerInTheDirectionTheEventSides)
{
    // Each step sends one event; the driver's last direction is marked with Toggle between steps,
    // so a step that plays nothing leaves the mark.
    struct Step
    {
        const char* message;
        bool value;
        Dir played; // Toggle: nothing played
    };
    // Each row reads as trigger, configured direction, then steps. A two-sided OnPress set to
    // Forward plays Forward on press and Reverse on release, and a second press without a release
    // plays nothing. Set to Reverse, the sides swap. OnPressTrue ignores the release, so the next
    // press plays Forward again. OnHoverFalse ignores the hover's start, and its end plays Reverse
    // even though the configured direction is Forward.
    struct Case
    {
        Trigger trigger;
        Dir playDirection;
        std::vector<Step> steps;
    } cases[] = {
        {Trigger::OnPress,
         Dir::Forward,
         {{"OnPress", true, Dir::Forward}, {"OnPress", true, Dir::Toggle}, {"OnPress", false, Dir::Reverse}}},
        {Trigger::OnPress, Dir::Reverse, {{"OnPress", true, Dir::Reverse}, {"OnPress", false, Dir::Forward}}},
        {Trigger::OnPressTrue,
         Dir::Forward,
         {{"OnPress", true, Dir::Forward}, {"OnPress", false, Dir::Toggle}, {"OnPress", true, Dir::Forward}}},
        {Trigger::OnClick,
         Dir::Toggle,
         {{"OnClick", true, Dir::Forward}, {"OnClick", true, Dir::Reverse}, {"OnClick", true, Dir::Forward}}},
        {Trigger::OnHoverFalse, Dir::Forward, {{"OnHover", true, Dir::Toggle}, {"OnHover", false, Dir::Reverse}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A new object for each row, so no driver or last direction carries over from the row
        // before.
        GameObject* go = MakeObject("Animated " + std::to_string(n++));
        AddOneSecondAnimation(go);
        auto* play = go->AddComponent<UIPlayAnimation>();
        play->trigger = c.trigger;
        play->playDirection = c.playDirection;
        ormel::support::RunFrame(0.02);
        ASSERT_NE(play->target, nullptr) << "Start finds the animation";
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const Step& s = c.steps[i];
            // A click has no value, so it is sent without an argument and the step's `value` is
            // ignored.
            if (std::string(s.message) == "OnClick")
                go->SendMessage(Text("OnClick"), OrmelEngine::SendMessageOptions::DontRequireReceiver);
            else
                Send(go, s.message, s.value);
            // Looked up after each message because the driver may not exist before the first play.
            // A missing driver reads as Toggle, the same as nothing played.
            auto* driver = go->GetComponent<Game::ActiveAnimation>();
            const Dir got = driver != nullptr ? driver->mLastDirection : Dir::Toggle;
            EXPECT_EQ(got, s.played) << "trigger " << static_cast<int>(c.trigger) << " step " << i;
            // The toggling row is left unmarked because its next direction depends on the last
            // one. The check still works there: the expected directions alternate, so a click that
            // played nothing would leave the previous direction and fail.
            if (driver != nullptr && c.playDirection != Dir::Toggle)
                driver->mLastDirection = Dir::Toggle;
        }
    }
}

TEST_F(PlayTriggers, AnAnimationEndIsReportedOnceAndCurrentIsPutBackWhenItsHandlerThrows)
{
    GameObject* go = MakeObject("Animated");
    AddOneSecondAnimation(go);
    auto* play = go->AddComponent<UIPlayAnimation>();
    Listen(play->onFinished);
    probe->fail = true;
    ormel::support::RunFrame(0.02);
    play->OnClick();
    // The animation lasts one second, about 20 frames of 0.05. The limit of 60 frames, 3 seconds,
    // ends the loop if no report comes.
    for (int i = 0; i < 60 && Ends() == 0; ++i)
        ormel::support::RunFrame(0.05);
    EXPECT_EQ(Ends(), 1);
    EXPECT_EQ(UIPlayAnimation::current, nullptr) << "the report names the component only while it runs";
    probe->fail = false;
    play->OnClick();
    // Waits while the count is still 1, the report of the first play, so it ends on the second.
    for (int i = 0; i < 60 && Ends() == 1; ++i)
        ormel::support::RunFrame(0.05);
    EXPECT_EQ(Ends(), 2) << "a failed report does not silence the next one";
}

TEST_F(PlayTriggers, AReversedTweenTriggerPlaysItsGroupBackwardAndSwitchesTheTargetOffAfterIt)
{
    GameObject* button = MakeObject("Button");
    GameObject* panel = MakeObject("Panel");
    Game::TweenPosition* a = AddTween(panel, 0.1f);
    Game::TweenPosition* b = AddTween(panel, 0.2f);
    // Group 1, while the trigger keeps its default group: this tweener shows that others on the
    // same object are left alone.
    Game::TweenPosition* other = AddTween(panel, 0.1f, 1);
    auto* play = button->AddComponent<UIPlayTween>();
    play->tweenTarget = panel;
    play->playDirection = Dir::Reverse;
    play->disableWhenFinished = Disable::DisableAfterReverse;
    ormel::support::RunFrame(0.02);
    // Played forward before: a reverse play runs back from the end.
    a->set_tweenFactor(1.0f);
    b->set_tweenFactor(1.0f);

    button->SendMessage(Text("OnClick"), OrmelEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(a->get_enabled());
    EXPECT_EQ(a->get_direction(), Dir::Reverse);
    EXPECT_EQ(b->get_direction(), Dir::Reverse);
    EXPECT_FALSE(other->get_enabled()) << "another group does not play";
    // 0.15 s lies between the two durations: `a` with 0.1 is done, `b` with 0.2 is not. The target
    // must stay on until the slower one ends.
    ormel::support::RunFrame(0.15);
    EXPECT_FALSE(a->get_enabled());
    EXPECT_TRUE(panel->get_activeSelf()) << "the group's second tweener still runs";
    // Brings the total to 0.25 s, past the 0.2 of `b`. The short frame after it gives the trigger
    // a turn once `b` has stopped, whichever of the two updates first.
    ormel::support::RunFrame(0.1);
    ormel::support::RunFrame(0.02);
    EXPECT_FALSE(b->get_enabled());
    EXPECT_FALSE(panel->get_activeSelf()) << "off once no tweener of the group runs";
    // Null means the trigger no longer watches the group for its switch-off.
    EXPECT_EQ(play->mTweens, nullptr);

    // Forward: the play ends the wrong way for the rule, the target stays and is not tested again.
    panel->SetActive(true);
    play->playDirection = Dir::Forward;
    play->OnClick();
    // 8 frames of 0.05 make 0.4 s, twice the longer duration, so both tweeners have ended before
    // the checks.
    for (int i = 0; i < 8; ++i)
        ormel::support::RunFrame(0.05);
    EXPECT_TRUE(panel->get_activeSelf());
    EXPECT_EQ(play->mTweens, nullptr) << "the test ran once and let go";

    // A target without tweeners goes off at once under a disable rule.
    GameObject* bare = MakeObject("Bare");
    play->tweenTarget = bare;
    play->OnClick();
    // No frame runs between the click and this check: the switch-off happens inside the play
    // itself.
    EXPECT_FALSE(bare->get_activeSelf());
}

TEST_F(PlayTriggers, ATweenTriggerReportsOnceAfterTheLastTweenerOfItsGroupAndSurvivesAThrowingHandler)
{
    GameObject* go = MakeObject("Tweened");
    AddTween(go, 0.1f);
    AddTween(go, 0.2f);
    AddTween(go, 0.3f);
    auto* play = go->AddComponent<UIPlayTween>();
    Listen(play->onFinished);
    ormel::support::RunFrame(0.02);
    play->OnClick();
    // mActive counts the tweeners still to end. The durations lie 0.1 s apart and a frame is 0.02,
    // so no frame ends two of them and the loop stops at exactly 1.
    for (int i = 0; i < 20 && play->mActive > 1; ++i)
        ormel::support::RunFrame(0.02);
    ASSERT_EQ(play->mActive, 1) << "two of three ended";
    EXPECT_EQ(Ends(), 0);
    for (int i = 0; i < 20 && play->mActive > 0; ++i)
        ormel::support::RunFrame(0.02);
    EXPECT_EQ(Ends(), 1) << "once, after the third";
    // Runs on well past the last end, so a late second report would show in the count.
    ormel::support::RunFrame(0.2);
    EXPECT_EQ(Ends(), 1);

    // Played again from the start; the throwing handler's report still clears current.
    probe->fail = true;
    // The tweeners rest at their ends after the first play, so the second must set them back to
    // run their full length again.
    play->resetOnPlay = true;
    ormel::support::RunFrame(0.02); // a tweener takes its first step inside the play
    play->OnClick();
    // 0.4 s covers the longest tweener, 0.3, and leaves time for the report.
    for (int i = 0; i < 8; ++i)
        ormel::support::RunFrame(0.05);
    EXPECT_EQ(Ends(), 2);
    EXPECT_EQ(UIPlayTween::current, nullptr) << "put back after the throw";
}

TEST_F(PlayTriggers, ASoundPlaysOnAFreshHoverOnlyOnAnEnabledButtonAndAboveTheEffectsVolume)
{
    // The sound is expected to play through an AudioSource on the object that holds the listener,
    // so `played` looks for it on this camera.
    GameObject* cam = MakeObject("Main");
    cam->set_tag(Text("MainCamera"));
    cam->AddComponent<OrmelEngine::Camera>();
    cam->AddComponent<OrmelEngine::AudioListener>();
    ::AudioClip* nativeClip = MakeTimedClip(0.5f);
    m_Made.push_back(nativeClip->GetInstanceID());
    // The clip is made on the native side, while the component takes the script object that stands
    // for it.
    auto* clip = static_cast<OrmelEngine::AudioClip*>(ScriptObjectFor(nativeClip));
    GameObject* go = MakeObject("Sounding");
    go->AddComponent<OrmelEngine::BoxCollider>();
    go->AddComponent<Game::UIButton>();
    auto* sound = go->AddComponent<UIPlaySound>();
    sound->audioClip = clip;
    sound->trigger = UIPlaySound::Trigger::OnMouseOver;
    ormel::support::RunFrame(0.02);
    // Before the first sound the camera may have no source, which counts as 0. The one-shot count
    // belongs to the native source, so it is reached from the script object by instance ID.
    auto played = [&] {
        auto* src = cam->GetComponent<OrmelEngine::AudioSource>();
        return src != nullptr ? dynamic_cast<::AudioSource*>(FindObjectByInstanceID(src->GetInstanceID()))->GetOneShotCount()
                              : 0;
    };

    Send(go, "OnHover", true);
    EXPECT_EQ(played(), 1);
    Send(go, "OnHover", true);
    EXPECT_EQ(played(), 1) << "a repeated hover start plays nothing";
    // The end of the hover plays nothing but makes the next start fresh: the two messages together
    // raise the count by one, from 1 to 2.
    Send(go, "OnHover", false);
    Send(go, "OnHover", true);
    EXPECT_EQ(played(), 2);

    // Silences the effects through the stored setting alone. The global volume stays at 1, so the
    // next check tells the two apart.
    OrmelEngine::PlayerPrefs::SetFloat(Text("SoundVolume"), 0.0f);
    // The trigger has to change too: under OnMouseOver a click would be silent for another reason.
    sound->trigger = UIPlaySound::Trigger::OnClick;
    sound->OnClick();
    EXPECT_EQ(played(), 2) << "the effects volume at 0 is silent";
    sound->FXVolume = false;
    sound->OnClick();
    EXPECT_EQ(played(), 3) << "its own volume plays";

    // The button counts as disabled once its collider is off. FXVolume is still false, so the
    // stored volume of 0 cannot be what keeps this click silent.
    go->GetComponent<OrmelEngine::BoxCollider>()->set_enabled(false);
    sound->OnClick();
    EXPECT_EQ(played(), 3) << "a disabled button plays nothing";
}
} // namespace playtriggerstest
} // namespace uikittest
