// Keys working the kit's controls: a binding with a modifier pressing and clicking its object, a
// selecting binding skipping the release that ended a text submission, and navigation between
// stops by direction, distance, enabling order, constraint, Tab and the starting selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UIKeyBinding.h"
#include "game/uikit/UIKeyNavigation.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace keycontrolstest
{
using Game::UICamera;
using Game::UIKeyBinding;
using Game::UIKeyNavigation;
using OrmelEngine::GameObject;
using OrmelEngine::KeyCode;
using Log = std::vector<std::string>;

// Holds the messages the probe received, in order of arrival. It lives outside the fixture because
// the engine creates the probe, which has no link to the running test; being static, it keeps its
// entries between tests until SetUp clears it.
Log& Heard()
{
    static Log heard;
    return heard;
}

// Records what a binding sends to its object. The pressed flag goes into the text, so one
// comparison of the log checks the kind, the value and the order of the messages.
struct KeyProbe : OrmelEngine::BrevixBehaviour
{
    void OnPress(bool pressed) { Heard().push_back(pressed ? "OnPress true" : "OnPress false"); }
    void OnClick() { Heard().push_back("OnClick"); }
    BREVIX_CLASS(KeyProbe)
};
} // namespace keycontrolstest
} // namespace uikittest

// The class definition has to stand at global scope, which is why both namespaces are closed above
// and opened again below.
BREVIX_DEFINE_CLASS(uikittest::keycontrolstest::KeyProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "KeyControlsProbe", brevix::kTypePublic)
{
    using Self = uikittest::keycontrolstest::KeyProbe;
    // The methods are registered under their message names, so a notification sent by name can
    // find them.
    d.AddMethod<&Self::OnPress>("OnPress", brevix::kMethodPrivate, {"pressed"});
    d.AddMethod<&Self::OnClick>("OnClick", brevix::kMethodPrivate);
}

namespace uikittest
{
namespace keycontrolstest
{
class KeyControls : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The log and the selection are static, so both are emptied before each test.
        Heard().clear();
        UICamera::set_selectedObject(nullptr);
    }
    void TearDown() override
    {
        // A test may end with a key still down, as the Shift binding test does with LeftShift.
        // Without this release the next test would start with the modifier held.
        for (KeyCode k : {KeyCode::A, KeyCode::LeftShift, KeyCode::Return})
            GetInputManager().SetKeyState(static_cast<int>(k), false);
        UICamera::set_selectedObject(nullptr);
        UICamera::currentTouch = nullptr;
        UIKitTest::TearDown();
    }
    // Sets the key's state and then runs one frame, so each call gives the components one press or
    // one release to see. Two calls with no frame between them would hide the change.
    static void Key(KeyCode key, bool down)
    {
        GetInputManager().SetKeyState(static_cast<int>(key), down);
        ormel::support::RunFrame(0.02);
    }
    UIKeyNavigation* Stop(const std::string& name, float x, float y)
    {
        return MakeObject(name, {x, y, 0})->AddComponent<UIKeyNavigation>();
    }
    // An empty selection reads as "(none)", which the tests compare against.
    static std::string Selected() { return NameOf(UICamera::get_selectedObject()); }
};

TEST_F(KeyControls, AShiftBindingPressesAtTheKeysPressAndClicksAtItsReleaseOnlyWithShiftHeld)
{
    GameObject* go = MakeObject("Bound");
    go->AddComponent<KeyProbe>();
    auto* binding = go->AddComponent<UIKeyBinding>();
    binding->keyCode = KeyCode::A;
    binding->modifier = UIKeyBinding::Modifier::Shift;
    // The binding gets a frame to start before the first key goes down.
    ormel::support::RunFrame(0.02);

    // A full press and release without the modifier comes first, so a binding that ignored it
    // would already have filled the log.
    Key(KeyCode::A, true);
    Key(KeyCode::A, false);
    EXPECT_TRUE(Heard().empty()) << "A alone does nothing";

    Key(KeyCode::LeftShift, true);
    Key(KeyCode::A, true);
    EXPECT_EQ(Heard(), (Log{"OnPress true"}));
    // The release is sent before the click, and Shift is still held while A comes up.
    Key(KeyCode::A, false);
    EXPECT_EQ(Heard(), (Log{"OnPress true", "OnPress false", "OnClick"}));
    EXPECT_EQ(UICamera::currentTouch, UICamera::controller) << "the touch stays the controller's";
    EXPECT_EQ(UICamera::controller->current, nullptr);
}

TEST_F(KeyControls, ASelectingBindingDoesNotSelectAgainAtTheReleaseThatEndedItsInputsSubmission)
{
    GameObject* go = MakeObject("Field");
    auto* input = go->AddComponent<Game::UIInput>();
    auto* binding = go->AddComponent<UIKeyBinding>();
    binding->keyCode = KeyCode::Return;
    binding->action = UIKeyBinding::Action::Select;
    ormel::support::RunFrame(0.02);
    // The binding must have found the input on its own object during the frame above, or the
    // submission below would not reach it.
    ASSERT_TRUE(binding->mIsInput);

    // The input submits while the bound key is the event's key.
    Key(KeyCode::Return, true);
    // Execute is called directly, so the event's key is set by hand around it. The binding
    // compares it with its own key and marks the coming release to be ignored.
    UICamera::currentKey = KeyCode::Return;
    Game::EventDelegate::Execute(input->onSubmit);
    UICamera::currentKey = KeyCode::None;
    EXPECT_TRUE(binding->mIgnoreUp);
    Key(KeyCode::Return, false);
    EXPECT_EQ(Selected(), "(none)") << "the submission's release does not select";
    // The mark is used up by one release, so the next press and release select as usual.
    EXPECT_FALSE(binding->mIgnoreUp);

    Key(KeyCode::Return, true);
    Key(KeyCode::Return, false);
    EXPECT_EQ(Selected(), "Field") << "a later release selects";
}

TEST_F(KeyControls, NavigationTakesTheNearestStopWithin45DegreesAndTheOneEnabledLaterOnATie)
{
    // For a move to the right, the offset across the direction counts double. The stop at (60,
    // -40) is measured as (60, -80), a length of 100, the same as the stop at (100, 0). Both
    // orders are tried so that the later stop wins by its order and not by its place. A rise of
    // 103.6 over 100 is just above 46 degrees.
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, float>> others; // enabled in this order, named O0, O1, ...
        std::string expected;
    } cases[] = {
        {"exactly 45 degrees off is a candidate", {{100, 100}}, "O0"},
        {"46 degrees off is not", {{100, 103.6f}}, "(none)"},
        {"a tie goes to the stop enabled later", {{100, 0}, {60, -40}}, "O1"},
        {"the same tie the other way round", {{60, -40}, {100, 0}}, "O1"},
        {"nearer wins", {{100, 0}, {50, 0}}, "O1"},
        {"behind is never chosen", {{-50, 0}}, "(none)"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        UIKeyNavigation* from = Stop("From" + std::to_string(n), 0, 0);
        std::vector<UIKeyNavigation*> made;
        for (size_t i = 0; i < c.others.size(); ++i)
            made.push_back(Stop("O" + std::to_string(i), c.others[i].first, c.others[i].second));
        EXPECT_EQ(NameOf(from->GetRight()), c.expected) << c.what;
        // The next case uses the same area, so this case's stops are switched off to keep them
        // from being candidates there.
        from->set_enabled(false);
        for (UIKeyNavigation* m : made)
            m->get_gameObject()->SetActive(false);
        ++n;
    }
}

TEST_F(KeyControls, ExplicitStopsOnlyFollowNeighboursAndShiftTabTriesLeftUpThenDown)
{
    UIKeyNavigation* b = Stop("B", 0, 0);
    Stop("A", -100, 0);
    Stop("C", 100, 0);
    UIKeyNavigation* below = Stop("Below", 0, -100);
    // The stops around B would be found by direction, so an empty selection shows that Explicit
    // turns the search off.
    b->constraint = UIKeyNavigation::Constraint::Explicit;
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::Tab})
    {
        b->OnKey(k);
        EXPECT_EQ(Selected(), "(none)") << "explicit without neighbours never moves, key " << static_cast<int>(k);
    }

    b->constraint = UIKeyNavigation::Constraint::None;
    b->OnKey(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "C");
    // The key is given to B itself and not to the selected C, so left leads to A.
    b->OnKey(KeyCode::LeftArrow);
    EXPECT_EQ(Selected(), "A");

    // Only a neighbour below: Shift+Tab finds nothing left or up, then goes down.
    below->constraint = UIKeyNavigation::Constraint::Explicit;
    below->onDown = nullptr;
    // Lone has neighbours below and to the right but none to the left or above, so the two Tab
    // calls can show which direction is tried first.
    UIKeyNavigation* lone = Stop("Lone", 0, 500);
    lone->constraint = UIKeyNavigation::Constraint::Explicit;
    lone->onDown = below->get_gameObject();
    lone->onRight = b->get_gameObject();
    // The modifier is read from the input state, so Shift is held through a frame before Tab is
    // handed over directly.
    Key(KeyCode::LeftShift, true);
    lone->OnKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "Below") << "down before right with Shift";
    Key(KeyCode::LeftShift, false);
    lone->OnKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "B") << "right first without Shift";
}

TEST_F(KeyControls, StartsSelectedTakesAnEmptySelectionButKeepsAnActiveOne)
{
    GameObject* other = MakeObject("Other");
    UICamera::set_selectedObject(other);
    GameObject* go = MakeObject("Starter");
    // The object is inactive while the component is added and set up, so startsSelected is already
    // true when it is first enabled.
    go->SetActive(false);
    auto* nav = go->AddComponent<UIKeyNavigation>();
    nav->startsSelected = true;
    go->SetActive(true);
    EXPECT_EQ(Selected(), "Other");

    // Enabling it a second time repeats the choice, now with the selected object inactive.
    go->SetActive(false);
    other->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Selected(), "Starter") << "an inactive selection counts as none";
    EXPECT_EQ(UICamera::currentScheme, Game::UICameraControlScheme::Controller);
}
TEST_F(KeyControls, LegacyButtonKeysFoldTheirOldNeighboursIntoOnlyTheEmptyNewOnesWhenEnabled)
{
    GameObject* go = MakeObject("Old");
    // The old neighbours are folded when the component is enabled, so it stays inactive until all
    // the fields are set.
    go->SetActive(false);
    auto* keys = go->AddComponent<Game::UIButtonKeys>();
    auto* right = MakeObject("Right")->AddComponent<Game::UIButtonKeys>();
    auto* up = MakeObject("Up")->AddComponent<Game::UIButtonKeys>();
    GameObject* kept = MakeObject("Kept");
    keys->selectOnRight = right;
    keys->selectOnUp = up;
    // Up has both an old and a new neighbour, while right has just the old one. So right is folded
    // and cleared, and up keeps both fields as they were.
    keys->onUp = kept;
    go->SetActive(true);
    EXPECT_EQ(keys->onRight, right->get_gameObject());
    EXPECT_EQ(keys->selectOnRight, nullptr) << "the old field is cleared once folded";
    EXPECT_EQ(keys->onUp, kept) << "a neighbour already set stays";
    EXPECT_EQ(keys->selectOnUp, up);
    EXPECT_GE(UIKeyNavigation::GetList()->IndexOf(keys), 0) << "and the stop joined the list";
    // The move goes through the folded field, which shows that navigation uses the new neighbour.
    keys->OnKey(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "Right");
}
} // namespace keycontrolstest
} // namespace uikittest
