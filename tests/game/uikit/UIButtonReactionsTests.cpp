// The button reactions on real game objects: the scale, offset and rotation tweens with their
// defaults, disabling one mid-tween, the legacy message on its trigger with the sender as its
// argument, and the activation on click.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/uikit/UIButtonReactions.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UITweens.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace reactionstest
{
using OrmelEngine::GameObject;
using OrmelEngine::Quaternion;
using OrmelEngine::Vector3;

// The list is a function-local static, built on first use and shared by all probes, so its order
// is the order of delivery and one test's entries stay until something clears them.
std::vector<std::string>& Received()
{
    static std::vector<std::string> received;
    return received;
}

// Logs "<receiver> <argument's name>" for each legacy message it gets.
struct MessageProbe : OrmelEngine::BrevixBehaviour
{
    // Runs when a message of this name reaches the probe's object. A message from Sender to
    // Receiver is logged as "Receiver Sender". The sender parameter is how a test sees what
    // argument was passed along.
    void Pinged(GameObject* sender) { Received().push_back(NameOf(get_gameObject()) + " " + NameOf(sender)); }
    BREVIX_CLASS(MessageProbe)
};

::testing::AssertionResult Near(Vector3 a, Vector3 b)
{
    // The limit leaves room for the rounding a tween picks up over its frames. Where a test needs
    // the exact value back, it compares the components with EXPECT_EQ instead.
    if (Vector3::Distance(a, b) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Fixture for the reaction tests. The handlers are called directly on the components, so no input
// events are needed, only frames to advance the tweens.
class Reactions : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The scheme is static state that outlives a test. Touch is set here because the release
        // tests depend on it: a release must head back to the start value, not to the hover value.
        Game::UICamera::currentScheme = Game::UICameraControlScheme::Touch;
        Received().clear();
    }
    static void RunFor(double seconds)
    {
        // Steps of 0.02 s until the sum reaches the limit: RunFor(0.2) gives ten frames, or one
        // more where rounding leaves the sum just below 0.2. It may overshoot by a frame, which is
        // harmless once a tween has ended.
        for (double t = 0; t < seconds; t += 0.02)
            ormel::support::RunFrame(0.02);
    }
};

TEST_F(Reactions, ScaleTweensToOneAndAHalfItsStartInATenthOfASecondOnPressAndBackOnRelease)
{
    GameObject* go = MakeObject("Scaled");
    // A start of 2 tells a factor from a fixed target: 2 * 1.5 = 3, whereas a start of 1 would
    // give 1.5 either way.
    go->get_transform()->set_localScale(Vector3{2, 2, 2});
    auto* reaction = go->AddComponent<Game::UIButtonScale>();
    ormel::support::RunFrame(0.02);
    ASSERT_TRUE(reaction->mStarted);
    reaction->OnPress(true);
    // The press itself puts the tween on the object; the test never adds one.
    auto* tween = go->GetComponent<Game::TweenScale>();
    ASSERT_NE(tween, nullptr);
    EXPECT_FLOAT_EQ(tween->duration, 0.1f);
    EXPECT_EQ(tween->method, Game::UITweenerMethod::EaseInOut);
    EXPECT_TRUE(Near(tween->to, Vector3{3, 3, 3}));
    // Twice the tween's 0.1 s, so it has surely arrived.
    RunFor(0.2);
    EXPECT_TRUE(Near(go->get_transform()->get_localScale(), Vector3{3, 3, 3}));
    reaction->OnPress(false);
    // The pointer fetched after the press is read again here, so the release has to retarget that
    // same component rather than add a second one.
    EXPECT_TRUE(Near(tween->to, Vector3{2, 2, 2})) << "under touch the release never goes to the hover value";
    RunFor(0.2);
    EXPECT_TRUE(Near(go->get_transform()->get_localScale(), Vector3{2, 2, 2}));
}

TEST_F(Reactions, OffsetMovesByTwoAndMinusTwoAndRotationTweensToTheUnchangedRotation)
{
    GameObject* moved = MakeObject("Moved", Vector3{10, 20, 0});
    auto* offset = moved->AddComponent<Game::UIButtonOffset>();
    // No frame has run since the component was added, so the press has to record the start
    // position by itself.
    offset->OnPress(true);
    auto* position = moved->GetComponent<Game::TweenPosition>();
    ASSERT_NE(position, nullptr);
    EXPECT_FLOAT_EQ(position->duration, 0.2f);
    EXPECT_EQ(position->method, Game::UITweenerMethod::EaseInOut);
    // The offset is added to the start: 10 + 2 = 12 and 20 - 2 = 18, with z untouched.
    EXPECT_TRUE(Near(position->to, Vector3{12, 18, 0}));
    RunFor(0.3);
    EXPECT_TRUE(Near(moved->get_transform()->get_localPosition(), Vector3{12, 18, 0}));
    offset->OnPress(false);
    RunFor(0.3);
    EXPECT_TRUE(Near(moved->get_transform()->get_localPosition(), Vector3{10, 20, 0}));

    GameObject* turned = MakeObject("Turned", Vector3{0, 0, 0}, Vector3{0, 0, 30});
    auto* rotation = turned->AddComponent<Game::UIButtonRotation>();
    rotation->OnPress(true);
    auto* turn = turned->GetComponent<Game::TweenRotation>();
    ASSERT_NE(turn, nullptr);
    EXPECT_FLOAT_EQ(turn->duration, 0.2f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. This also accepts Euler angles that differ by whole turns.
    EXPECT_NEAR(std::abs(Quaternion::Dot(Quaternion::Euler(turn->to), Quaternion::Euler(0, 0, 30))), 1.0f, 1e-5f);
    rotation->OnHover(true);
    EXPECT_NEAR(std::abs(Quaternion::Dot(Quaternion::Euler(turn->to), Quaternion::Euler(0, 0, 30))), 1.0f, 1e-5f);
}

TEST_F(Reactions, DisablingAReactionMidTweenLeavesTheTransformExactlyAtItsStart)
{
    GameObject* moved = MakeObject("Moved", Vector3{5, 5, 0});
    auto* offset = moved->AddComponent<Game::UIButtonOffset>();
    GameObject* scaled = MakeObject("Scaled");
    auto* scale = scaled->AddComponent<Game::UIButtonScale>();
    GameObject* turned = MakeObject("Turned", Vector3{0, 0, 0}, Vector3{0, 0, 10});
    auto* rotation = turned->AddComponent<Game::UIButtonRotation>();
    // The default pressed rotation leaves the object as it is, so a real angle is needed for the
    // tween to have something to move.
    rotation->pressed = Vector3{0, 0, 90};
    ormel::support::RunFrame(0.02);
    // Read back from the transform rather than computed from 10 degrees, because the comparison at
    // the end is exact.
    const Quaternion startRotation = turned->get_transform()->get_localRotation();
    offset->OnPress(true);
    scale->OnPress(true);
    rotation->OnPress(true);
    // Shorter than the 0.1 s scale tween and the 0.2 s of the other two, so all three are still
    // under way.
    ormel::support::RunFrame(0.04);
    // These assertions guard the test: if nothing had moved, finding the start values afterwards
    // would prove nothing.
    ASSERT_FALSE(Near(moved->get_transform()->get_localPosition(), Vector3{5, 5, 0})) << "mid-tween";
    ASSERT_FALSE(Near(scaled->get_transform()->get_localScale(), Vector3{1, 1, 1}));
    offset->set_enabled(false);
    scale->set_enabled(false);
    rotation->set_enabled(false);
    // One more frame after disabling, in which a tween still running would push its transform away
    // from the start again.
    ormel::support::RunFrame(0.04);
    const Vector3 pos = moved->get_transform()->get_localPosition();
    // Exact equality on purpose: the start value has to be written back as it was, not merely
    // approached.
    EXPECT_EQ(pos.x, 5.0f);
    EXPECT_EQ(pos.y, 5.0f);
    const Vector3 s = scaled->get_transform()->get_localScale();
    EXPECT_EQ(s.x, 1.0f);
    EXPECT_EQ(s.y, 1.0f);
    const Quaternion q = turned->get_transform()->get_localRotation();
    EXPECT_EQ(q.z, startRotation.z);
    EXPECT_EQ(q.w, startRotation.w);
    EXPECT_FALSE(moved->GetComponent<Game::TweenPosition>()->get_enabled());
    EXPECT_FALSE(scaled->GetComponent<Game::TweenScale>()->get_enabled());
    EXPECT_FALSE(turned->GetComponent<Game::TweenRotation>()->get_enabled());
}

TEST_F(Reactions, TheLegacyMessageGoesOnItsTriggerOnlyWithTheSenderAsItsArgument)
{
    GameObject* receiver = MakeObject("Receiver");
    receiver->AddComponent<MessageProbe>();
    GameObject* child = MakeObject("Child");
    child->get_transform()->set_parent(receiver->get_transform());
    child->AddComponent<MessageProbe>();
    GameObject* hidden = MakeObject("Hidden");
    hidden->get_transform()->set_parent(receiver->get_transform());
    hidden->AddComponent<MessageProbe>();
    // Hidden carries a probe like the others, so its absence from the log can only come from being
    // inactive.
    hidden->SetActive(false);

    GameObject* sender = MakeObject("Sender");
    auto* message = sender->AddComponent<Game::UIButtonMessage>();
    message->target = receiver;
    message->functionName = Text("Pinged");
    message->trigger = Game::UIButtonMessageTrigger::OnRelease;
    message->OnPress(true);
    EXPECT_TRUE(Received().empty()) << "not on the press";
    message->OnPress(false);
    // Child has a probe too but is not in the list, which shows that includeChildren is off by
    // default.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Receiver Sender"}));

    Received().clear();
    message->trigger = Game::UIButtonMessageTrigger::OnPress;
    message->includeChildren = true;
    // The trigger is now the press, so neither a release nor a click may send anything.
    message->OnPress(false);
    message->OnClick();
    EXPECT_TRUE(Received().empty());
    message->OnPress(true);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Receiver Sender", "Child Sender"})) << "inactive ones left out";

    // No target: the sender itself, kept; no name: nothing.
    Received().clear();
    sender->AddComponent<MessageProbe>();
    message->target = nullptr;
    message->includeChildren = false;
    message->trigger = Game::UIButtonMessageTrigger::OnClick;
    message->OnClick();
    EXPECT_EQ(Received(), (std::vector<std::string>{"Sender Sender"}));
    EXPECT_EQ(message->target, sender);
    message->functionName = nullptr;
    message->OnClick();
    // The list was not cleared after the previous click, so a size still at 1 means the click
    // without a name added no entry.
    EXPECT_EQ(Received().size(), 1u);
}

TEST_F(Reactions, ActivateWithStateFalseHidesItsTargetOnEveryClick)
{
    GameObject* target = MakeObject("Target");
    auto* activate = MakeObject("Switch")->AddComponent<Game::UIButtonActivate>();
    EXPECT_TRUE(activate->state);
    activate->target = target;
    activate->state = false;
    // The second round catches a state that flips: if a click turned false into true, the target
    // would stay active the second time.
    for (int click = 0; click < 2; ++click)
    {
        target->SetActive(true);
        activate->OnClick();
        EXPECT_FALSE(target->get_activeSelf()) << "click " << click << ": no toggling";
    }
    activate->target = nullptr;
    // There is nothing to check afterwards; the click only has to return normally with no target
    // set.
    activate->OnClick();
}
} // namespace reactionstest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::reactionstest::MessageProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "MessageProbe", brevix::kTypePublic)
{
    using namespace brevix;
    // Messages find the method by this string, so it must stay equal to the functionName the
    // message test sets.
    d.AddMethod<&uikittest::reactionstest::MessageProbe::Pinged>("Pinged", kMethodPublic, {"sender"});
}
