// The kit's toggles on real game objects: radio groups with and without an empty choice, writes
// before Start, the single announcement at Start, nested and throwing announcements, the mark's
// fade, the active-toggle look-up, the legacy message, and the two companions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "game/GameScripts.h"
#include "game/uikit/ActiveAnimation.h"
#include "game/uikit/UISprite.h"
#include "game/uikit/UIToggle.h"
#include "game/uikit/UITweens.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Animation/Animation.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace toggletest
{
using Game::UIToggle;
using OrmelEngine::GameObject;
using Log = std::vector<std::string>;

// One log shared by the probe and the tests. A toggle's change reaches the probe through its
// delegate or the legacy message, the probe appends a line, and the test compares the whole list,
// so order, repeats and missing announcements all show. It is static and outlives a test, so SetUp
// empties it, and tests clear it again once the announcements from Start are checked.
Log& Heard()
{
    static Log heard;
    return heard;
}

// Logs "<toggle> on|off" for each announcement it hears through UIToggle.current; by mode it
// switches `other` on from inside the announcement (1) or throws (2).
struct ToggleProbe : OrmelEngine::BrevixBehaviour
{
    // 1 and 2 select the extra actions; with another value the probe just logs.
    int32_t mode;
    // Used in mode 1 without a null check, so set it before the mode.
    UIToggle* other;
    // The delegate passes no argument, so the sender is read from UIToggle::current, which is set
    // for the length of an announcement. "none" in the log would mean a call outside of one.
    void Changed()
    {
        UIToggle* t = UIToggle::current;
        // Logged before the mode acts, so the outer toggle's line precedes whatever a nested
        // change would log, and a throwing call still leaves its line.
        Heard().push_back(t != nullptr ? NameOf(t->get_gameObject()) + (t->get_value() ? " on" : " off") : "none");
        if (mode == 1)
            other->set_value(true);
        if (mode == 2)
            brevix::Raise(brevix::InvalidOperationException::StaticClass(), "a failing change handler");
    }
    // The legacy message.
    void OnActivate(bool state) { Heard().push_back(std::string("message ") + (state ? "on" : "off")); }
    BREVIX_CLASS(ToggleProbe)
};

class Toggles : public UIKitTest
{
protected:
    // The base set-up runs first because the probe is made with its MakeObject. `current` is
    // static: a value left from an earlier test would silence the announcements of this one.
    void SetUp() override
    {
        UIKitTest::SetUp();
        UIToggle::current = nullptr;
        Heard().clear();
        probe = MakeObject("Probe")->AddComponent<ToggleProbe>();
    }
    void TearDown() override
    {
        UIToggle::current = nullptr;
        UIKitTest::TearDown();
    }
    // A toggle with a mark widget below it, heard by the probe; Start has not run yet.
    UIToggle* MakeToggle(const std::string& name, int32_t group, bool startsActive)
    {
        // Start reads the group, the starting state and the mark, so they are filled in here,
        // before the caller runs a frame.
        GameObject* go = MakeObject(name);
        auto* toggle = go->AddComponent<UIToggle>();
        GameObject* mark = MakeObject(name + " Mark");
        mark->get_transform()->set_parent(go->get_transform());
        toggle->activeSprite = mark->AddComponent<FillingWidget>();
        toggle->group = group;
        toggle->startsActive = startsActive;
        // The handler is bound by name; the string must match the one registered for the probe's
        // class at the end of the file.
        Game::EventDelegate::Add(toggle->onChange, probe, brevix::Intern(u"Changed"));
        return toggle;
    }
    // Reads the mark's alpha, so the toggle needs its activeSprite.
    static float Alpha(UIToggle* t) { return t->activeSprite->get_alpha(); }
    ToggleProbe* probe = nullptr;
};

TEST_F(Toggles, InARadioGroupTheClickedMemberTurnsOnAfterTheOldOneTurnedOffAndTheOneOnStaysOn)
{
    // The log expected after the first frame follows this order of creation.
    UIToggle* a = MakeToggle("A", 3, true);
    UIToggle* b = MakeToggle("B", 3, false);
    UIToggle* c = MakeToggle("C", 3, false);
    // The first frame runs Start on the three toggles.
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(Heard(), (Log{"A on", "B off", "C off"})) << "Start announces once each, also with false";
    EXPECT_EQ(Alpha(a), 1.0f);
    EXPECT_EQ(Alpha(b), 0.0f) << "the starting state shows at once";

    Heard().clear();
    // A is on and the group allows no empty choice, so the click changes nothing and announces
    // nothing.
    a->OnClick();
    EXPECT_TRUE(a->get_value()) << "a group may not be left empty";
    EXPECT_TRUE(Heard().empty());
    b->OnClick();
    EXPECT_EQ(Heard(), (Log{"A off", "B on"})) << "the member switched off announces first";
    EXPECT_FALSE(a->get_value());
    EXPECT_TRUE(b->get_value());
    EXPECT_FALSE(c->get_value());
    EXPECT_EQ(UIToggle::GetActiveToggle(3), b);

    // With an empty choice allowed, the member that is on switches off.
    Heard().clear();
    b->optionCanBeNone = true;
    b->OnClick();
    EXPECT_EQ(Heard(), (Log{"B off"}));
    EXPECT_EQ(UIToggle::GetActiveToggle(3), nullptr);

    // A disabled toggle ignores clicks and is not in the list the look-up reads.
    c->OnClick();
    // The group was empty after B went off, so C's click turns it on with nobody to switch off.
    EXPECT_EQ(UIToggle::GetActiveToggle(3), c);
    c->set_enabled(false);
    c->OnClick();
    // Disabling leaves the state as it was: C is still on, yet the look-up finds no active toggle,
    // since C is no longer in the list.
    EXPECT_TRUE(c->mIsActive);
    EXPECT_EQ(UIToggle::GetActiveToggle(3), nullptr) << "disabled toggles are not looked at";
}

TEST_F(Toggles, AWriteBeforeStartLandsInStartsActiveEvenInAGroup)
{
    UIToggle* grouped = MakeToggle("Grouped", 1, true);
    // After Start a group would refuse to switch off its active member; before Start the write
    // just changes the stored starting state.
    grouped->set_value(false);
    EXPECT_FALSE(grouped->startsActive);
    EXPECT_TRUE(Heard().empty()) << "nothing announced before Start";
    // Set after the write, so that startsActive is false and the toggle can come on through this
    // flag alone.
    grouped->startsChecked = true;
    ormel::support::RunFrame(0.02);
    EXPECT_TRUE(grouped->get_value()) << "the legacy flag folds into startsActive at Start";
    EXPECT_FALSE(grouped->startsChecked);
    EXPECT_EQ(Heard(), (Log{"Grouped on"}));
}

TEST_F(Toggles, AToggleChangedInsideAnotherAnnouncementChangesWithoutAnnouncing)
{
    UIToggle* first = MakeToggle("First", 0, false);
    UIToggle* second = MakeToggle("Second", 0, false);
    // Without a fade the mark's alpha can be checked right after the change, with no frame in
    // between.
    second->instantTween = true;
    ormel::support::RunFrame(0.02);
    // Drops the "off" lines that both toggles announced at Start.
    Heard().clear();
    probe->mode = 1;
    probe->other = second;
    // First announces, and inside that call the probe switches Second on. As `current` is still
    // First, Second changes its state and mark but does not call its delegate; otherwise "Second
    // on" would follow in the log.
    first->set_value(true);
    EXPECT_EQ(Heard(), (Log{"First on"}));
    EXPECT_TRUE(second->get_value());
    EXPECT_EQ(Alpha(second), 1.0f) << "its mark shows";

    // A throwing handler leaves current clear, so the next change announces again.
    probe->mode = 2;
    EXPECT_THROW(first->set_value(false), brevix::ScriptException);
    EXPECT_EQ(UIToggle::current, nullptr);
    // Back to plain logging, or Second's announcement would throw as well.
    probe->mode = 0;
    Heard().clear();
    second->set_value(false);
    EXPECT_EQ(Heard(), (Log{"Second off"}));
}

TEST_F(Toggles, TheMarkFadesOverFifteenHundredthsOfASecondOrJumpsWithInstantTween)
{
    UIToggle* faded = MakeToggle("Faded", 0, false);
    UIToggle* instant = MakeToggle("Instant", 0, false);
    instant->instantTween = true;
    // Start shows the off state at once, so both marks are at alpha 0 before they are switched on.
    ormel::support::RunFrame(0.02);
    faded->set_value(true);
    instant->set_value(true);
    EXPECT_EQ(Alpha(instant), 1.0f);
    // The fade is a TweenAlpha on the mark itself, present once the toggle has been switched on.
    auto* fade = faded->activeSprite->GetComponent<Game::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration, 0.15f);
    ormel::support::RunFrame(0.05);
    EXPECT_GT(Alpha(faded), 0.0f);
    EXPECT_LT(Alpha(faded), 1.0f) << "half way";
    // The two frames add up to 0.05 + 0.1 = 0.15 s, the whole duration, so the alpha has to be
    // exactly 1.
    ormel::support::RunFrame(0.1);
    EXPECT_EQ(Alpha(faded), 1.0f) << "faded in within 0.15 s";
}

TEST_F(Toggles, TheLegacyMessageGoesOutOnlyWithoutAValidDelegate)
{
    UIToggle* legacy = MakeToggle("Legacy", 0, false);
    // Removes the probe's delegate, which leaves the receiver as the way to be heard. Modern has
    // both, and its log lines show that the delegate wins.
    legacy->onChange->Clear();
    legacy->eventReceiver = probe->get_gameObject();
    UIToggle* modern = MakeToggle("Modern", 0, false);
    modern->eventReceiver = probe->get_gameObject();
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(Utf8(legacy->functionName), "OnActivate");
    // The same probe hears both ways; the "message" prefix tells OnActivate from Changed.
    EXPECT_EQ(Heard(), (Log{"message off", "Modern off"}));
    Heard().clear();
    legacy->set_value(true);
    modern->set_value(true);
    EXPECT_EQ(Heard(), (Log{"message on", "Modern on"}));
}

TEST_F(Toggles, TheCompanionsFollowTheToggleAndALegacyInverseTargetIsEnabledWhileOff)
{
    GameObject* go = MakeObject("Switch");
    auto* toggle = go->AddComponent<UIToggle>();
    toggle->instantTween = true;
    GameObject* shown = MakeObject("Shown");
    GameObject* gone = MakeObject("Gone");
    auto* follower = MakeObject("Follower")->AddComponent<ToggleProbe>();
    // The companions wake with their stored fields in place, as a loaded scene's do.
    go->SetActive(false);
    auto* components = go->AddComponent<Game::UIToggledComponents>();
    components->target = follower;
    components->inverse = true;
    auto* objects = go->AddComponent<Game::UIToggledObjects>();
    // The object to be destroyed is listed first, so a walk that stopped at it would never reach
    // Shown.
    objects->activate->Add(gone);
    objects->activate->Add(shown);
    // Destroys the engine object at once while the list keeps its reference, which leaves an entry
    // whose object is gone.
    DestroyObjectHighLevel(FindObjectByInstanceID(gone->GetInstanceID()));
    // Activation wakes the companions: with `inverse` set, the legacy target goes into the
    // deactivate list, not the activate list.
    go->SetActive(true);
    EXPECT_EQ(components->deactivate->get_Count(), 1);
    EXPECT_EQ(components->deactivate->get_Item(0), follower);
    EXPECT_EQ(components->target, follower) << "kept while both lists were empty";
    EXPECT_EQ(components->activate->get_Count(), 0);

    // Start announces "off", and the companions apply it: the deactivate list is enabled and the
    // activate list is switched off.
    ormel::support::RunFrame(0.02);
    EXPECT_TRUE(follower->get_enabled()) << "off at Start: the inverse target is enabled";
    EXPECT_FALSE(shown->get_activeSelf());
    toggle->set_value(true);
    EXPECT_FALSE(follower->get_enabled());
    EXPECT_TRUE(shown->get_activeSelf()) << "the missing object is skipped";
    toggle->set_value(false);
    EXPECT_TRUE(follower->get_enabled());
    EXPECT_FALSE(shown->get_activeSelf());

    // Stored data without the lists: they wake empty and the toggle's change walks them.
    objects->activate = nullptr;
    components->deactivate = nullptr;
    // Cleared too, or Awake would find two empty lists and put the target back into one.
    components->target = nullptr;
    objects->Awake();
    components->Awake();
    ASSERT_NE(objects->activate, nullptr);
    ASSERT_NE(components->deactivate, nullptr);
    EXPECT_EQ(objects->activate->get_Count(), 0);
    // Follower was left enabled by the last switch-off. Were it still listed, switching on would
    // disable it, so staying enabled shows that the list is empty.
    toggle->set_value(true);
    EXPECT_TRUE(follower->get_enabled()) << "no longer listed, left alone";
}
TEST_F(Toggles, OutsidePlayStartOnlyUpgradesTheLegacyFields)
{
    UIToggle* old = MakeToggle("Old", 0, true);
    // Makes room for the legacy checkSprite, which Start moves into activeSprite.
    old->activeSprite = nullptr;
    auto* check = MakeObject("Check")->AddComponent<Game::UISprite>();
    old->checkSprite = check;
    old->eventReceiver = probe->get_gameObject();
    // Start is called by hand with the world marked as not playing, and the mark is set back right
    // after so that nothing later runs in that state.
    SetIsWorldPlaying(false);
    old->Start();
    SetIsWorldPlaying(true);
    EXPECT_EQ(old->activeSprite, check);
    EXPECT_EQ(old->checkSprite, nullptr);
    EXPECT_EQ(old->eventReceiver, nullptr) << "a valid delegate replaces the legacy receiver";
    EXPECT_EQ(old->functionName, nullptr);
    // This Start does not count as the real one.
    EXPECT_FALSE(old->mStarted);
    EXPECT_TRUE(Heard().empty()) << "nothing is shown or announced outside play";
}
TEST_F(Toggles, TheAnimationPlaysForwardWhenSwitchedOnAndBackWhenSwitchedOff)
{
    UIToggle* t = MakeToggle("Animated", 0, false);
    GameObject* panel = MakeObject("Panel");
    t->activeAnimation = panel->AddComponent<OrmelEngine::Animation>();
    // The toggle starts off, so Start plays the animation in reverse and ends it at once; the
    // driver read below is there after that frame.
    ormel::support::RunFrame(0.02);
    auto* driver = panel->GetComponent<Game::ActiveAnimation>();
    ASSERT_NE(driver, nullptr) << "Start plays the starting state";
    EXPECT_EQ(driver->mLastDirection, Game::AnimationOrTween::Direction::Reverse);
    EXPECT_FALSE(driver->get_enabled()) << "finished at once at Start";
    t->set_value(true);
    EXPECT_EQ(driver->mLastDirection, Game::AnimationOrTween::Direction::Forward);
    EXPECT_TRUE(driver->get_enabled()) << "plays on, not finished, without instantTween";
    EXPECT_TRUE(panel->get_activeSelf()) << "DoNotDisable";
}
} // namespace toggletest
} // namespace uikittest

// Registers the probe with the script runtime. The delegate and the legacy message look up
// "Changed" and "OnActivate" by these strings, so renaming a method here also means changing the
// name in MakeToggle or the toggle's functionName.
BREVIX_DEFINE_CLASS(uikittest::toggletest::ToggleProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "Tests",
                    "ToggleProbe", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = uikittest::toggletest::ToggleProbe;
    d.AddField("mode", &Self::mode);
    d.AddField("other", &Self::other);
    d.AddMethod<&Self::Changed>("Changed", kMethodPublic);
    d.AddMethod<&Self::OnActivate>("OnActivate", kMethodPublic, {"state"});
}
