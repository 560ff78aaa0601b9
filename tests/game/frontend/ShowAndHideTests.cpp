// The show-and-hide movers frame by frame on LeanTween and iTween, and the main UI's zone
// conductor: its table, the blocked input and the characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/ShowAndHide.h"
#include "game/frontend/ShowAndHideAnim.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Animation/AnimatorTestController.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace showandhidetest
{
using Game::AnimationsManager;
using Game::ShowAndHide;
using Game::ShowAndHideAnim;
using Game::Zone;
using OrmelEngine::Vector3;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using Tween::LeanTween;
using Tween::LeanTweenType;

Vector3 V3(float x, float y, float z)
{
    return Vector3{x, y, z};
}

// Moves elements with real tweens and reads the results from the engine's transforms. The manager
// registration is emptied on both sides of each test, because the first manager set up keeps the
// place and a leftover would shut out the test's own.
class ShowAndHideTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        AnimationsManager::AM = nullptr;
    }
    void TearDown() override
    {
        AnimationsManager::AM = nullptr;
        TouchTest::TearDown();
    }
    ShowAndHide* Element(const std::string& name, Vector3f at)
    {
        return AddScript<ShowAndHide>(Make(name, at));
    }
    static Vector3f Position(OrmelEngine::Component* c) { return Ormel(c)->GetTransform()->GetWorldPosition(); }
    static Vector3f Scale(OrmelEngine::Component* c) { return Ormel(c)->GetTransform()->GetLocalScale(); }
    static Ormel::GameObject* Ormel(OrmelEngine::Component* c)
    {
        // Goes from the script component to the engine object by instance id, so positions and
        // scales are what the engine holds and not a value kept by the script.
        return static_cast<Ormel::GameObject*>(PPtrToObject(c->get_gameObject()->GetInstanceID()));
    }
};

// The largest difference of the local scale from (1, 1, 1) over the frames.
float PunchOver(Ormel::GameObject* object, double seconds)
{
    float most = 0.0f;
    // A punch swings away from the scale and comes back to it, so the end value alone would not
    // show that it ran; the largest distance does. The loop runs the frames itself, so the
    // caller's clock moves on by the given time.
    for (double t = 0.0; t < seconds; t += 0.02)
    {
        RunFrame(0.02);
        most = std::max(most, Magnitude(object->GetTransform()->GetLocalScale() - Vector3f(1, 1, 1)));
    }
    return most;
}

// An element that was never hidden takes its present place as the shown one. Its move therefore
// goes nowhere but still takes its time, and the punch follows at the end.
TEST_F(ShowAndHideTest, AShowOnANeverHiddenElementStaysPutThenPunchesAndASecondShowDoesNothing)
{
    ShowAndHide* element = Element("Button", Vector3f(2, 1, 0));
    element->punchAtEnd = true;
    element->time = 0.4f;
    element->Show();
    EXPECT_TRUE(element->visible);
    EXPECT_TRUE(LeanTween::isTweening(element->get_gameObject()));
    // 20 frames of 0.02 s cover the whole move of 0.4 s, so the place is checked at each step and
    // not just at the end.
    for (int frame = 0; frame < 20; ++frame)
    {
        RunFrame(0.02);
        ASSERT_LT(Magnitude(Position(element) - Vector3f(2, 1, 0)), 1e-4f) << "frame " << frame;
    }
    // The move is over after 0.4 s: the punch runs and ends back on the scale.
    EXPECT_GT(PunchOver(Ormel(element), 0.6), 0.05f);
    EXPECT_LT(Magnitude(Scale(element) - Vector3f(1, 1, 1)), 1e-4f);
    EXPECT_FALSE(LeanTween::isTweening(element->get_gameObject()));
    // The element already counts as visible, so Show returns before it creates a tween.
    element->Show();
    EXPECT_FALSE(LeanTween::isTweening(element->get_gameObject())) << "a second Show starts nothing";
}

// The hide has to cancel two things, the running move and the punch that would follow it;
// otherwise the element would be pulled both ways or punch after it has left.
TEST_F(ShowAndHideTest, AHideRightAfterAShowCancelsItsMoveAndPunchAndLeavesFromWhereTheElementIs)
{
    ShowAndHide* element = Element("Panel", Vector3f(0, 0, 0));
    element->dest = V3(10, 0, 0);
    // With a linear ease, x is near 5 of 10 halfway through the show, which gives the later checks
    // a clear starting point. The bounds of 3 and 7 leave room for frame timing.
    element->ease = element->hideEase = LeanTweenType::linear;
    element->punchAtEnd = true;
    // HideImd puts the element at its shown place plus dest, here (10, 0, 0), at once and without
    // a tween.
    element->HideImd();
    EXPECT_LT(Magnitude(Position(element) - Vector3f(10, 0, 0)), 1e-4f);
    element->Show();
    RunFor(0.5);
    float halfway = Position(element).x;
    EXPECT_GT(halfway, 3.0f);
    EXPECT_LT(halfway, 7.0f);
    element->Hide();
    EXPECT_FALSE(element->visible);
    // The hide starts from where the show left the element, and no punch comes.
    RunFrame(0.02);
    // One frame into the hide, x must still be close to where the show stopped. A hide that began
    // at the shown place would give a value near 0 and fail the lower bound.
    float first = Position(element).x;
    EXPECT_GT(first, halfway - 0.1f);
    EXPECT_LT(first, halfway + 0.3f);
    // 1.2 s lasts past the end of the hide and past the moment when the cancelled show would have
    // punched.
    EXPECT_LT(PunchOver(Ormel(element), 1.2), 1e-4f);
    EXPECT_LT(Magnitude(Position(element) - Vector3f(10, 0, 0)), 1e-3f);
    element->Hide();
    EXPECT_FALSE(LeanTween::isTweening(element->get_gameObject())) << "a second Hide starts nothing";
}

// HideImd is meant for an element's starting state: once a Show has run, a call leaves the element
// as it is.
TEST_F(ShowAndHideTest, HideImdActsOnlyBeforeTheFirstCallAndTheScaleHideIsLinearWhateverItsEase)
{
    ShowAndHide* element = Element("Badge", Vector3f(0, 0, 0));
    element->move = false;
    element->scale = true;
    // The scale is 1 when shown and 0.5 when hidden, so a linear hide passes 0.75 at half its
    // time.
    element->scaleAmount = 0.5f;
    element->hideEase = LeanTweenType::easeInQuad;
    element->hideTime = 1.0f;
    element->Show();
    RunFor(1.1);
    element->HideImd();
    EXPECT_LT(Magnitude(Scale(element) - Vector3f(1, 1, 1)), 1e-4f) << "HideImd after a Show changes nothing";
    element->Hide();
    RunFor(0.5);
    // Linear: three quarters at half time (the quadratic ease in would give 0.875).
    EXPECT_NEAR(Scale(element).x, 0.75f, 0.02f);
    RunFor(0.6);
    EXPECT_NEAR(Scale(element).x, 0.5f, 1e-4f);
}

// The faded value is kept in the element's own colour c and handed to a sprite only if there is
// one, so an element without a sprite still runs its full tween.
TEST_F(ShowAndHideTest, TheFadeColoursTheSpriteOnTheObjectAndWithoutOneFadesNothing)
{
    ShowAndHide* bare = Element("Bare", Vector3f(0, 0, 0));
    bare->alpha = true;
    bare->move = false;
    bare->HideImd();
    EXPECT_EQ(bare->mySprite, nullptr);
    bare->Show();
    RunFor(1.1);
    EXPECT_NEAR(bare->c.a, 1.0f, 1e-4f) << "the value ran; nothing took it";

    Ormel::GameObject* object = Make("Sprite", Vector3f(0, 0, 0));
    // The sprite is added before HideImd, whose call is the point after which mySprite is checked.
    auto* sprite = Script(object)->AddComponent<Game::UISprite>();
    auto* fading = AddScript<ShowAndHide>(object);
    fading->alpha = true;
    fading->move = false;
    fading->HideImd();
    EXPECT_EQ(fading->mySprite, sprite);
    // The alpha is already 0 with no frame run in between, so HideImd applies the colour directly.
    EXPECT_EQ(sprite->get_color().a, 0.0f);
    fading->Show();
    RunFor(0.5);
    EXPECT_GT(sprite->get_color().a, 0.3f);
    EXPECT_LT(sprite->get_color().a, 0.7f);
    RunFor(0.6);
    EXPECT_NEAR(sprite->get_color().a, 1.0f, 1e-4f);
}

// ---- ShowAndHideAnim -----------------------------------------------------------------------------

std::vector<Tween::iTween*> Tweens(OrmelEngine::GameObject* object, const char16_t* type)
{
    // Each iTween is a component on the object, so the running ones are found among its
    // components. Those that are done are skipped, since they may still be attached.
    std::vector<Tween::iTween*> found;
    brevix::Array<OrmelEngine::Component*>* all = object->GetComponents(OrmelEngine::SystemTypeOf<Tween::iTween>());
    for (OrmelEngine::Component* c : *all)
    {
        auto* tween = static_cast<Tween::iTween*>(c);
        if (!tween->isDone && brevix::Strings::Equals(tween->type, brevix::NewString(type)))
            found.push_back(tween);
    }
    return found;
}

// Unlike ShowAndHide, this mover does not ignore a Show while it is visible: each call adds a move
// and a punch of its own.
TEST_F(ShowAndHideTest, TwoAnimShowsStartTwoMovesAndTwoPunchesEachATenthBeforeItsMoveEnds)
{
    auto* element = AddScript<ShowAndHideAnim>(Make("Hub", Vector3f(1, 2, 3)));
    element->punchAtEnd = true;
    // The punch's delay is the move's delay plus its time less a tenth: 0.3 + 0.8 - 0.1 = 1.0 s.
    element->time = 0.8f;
    element->delay = 0.3f;
    element->Show();
    element->Show();
    EXPECT_EQ(Tweens(element->get_gameObject(), u"move").size(), 2u);
    std::vector<Tween::iTween*> punches = Tweens(element->get_gameObject(), u"punchscale");
    ASSERT_EQ(punches.size(), 2u);
    for (Tween::iTween* punch : punches)
        EXPECT_NEAR(punch->delay, 1.0f, 1e-5f);
}

// specialMovement changes what dest means: with it, dest is the local position to go to; without
// it, dest is added to the shown place.
TEST_F(ShowAndHideTest, WithSpecialMovementHideImdLeavesTheElementAndHideMovesItToDestItself)
{
    Ormel::GameObject* parent = Make("Parent", Vector3f(100, 0, 0));
    // The child stands at 101 in the world and at (1, 0, 0) under its parent, so a mover that
    // mixed up world and local positions would miss by 100.
    Ormel::GameObject* child = Make("Child", Vector3f(101, 0, 0));
    child->GetTransform()->SetParent(parent->GetTransform(), true);
    auto* element = AddScript<ShowAndHideAnim>(child);
    element->dest = V3(0, 5, 0);
    element->specialMovement = true;
    element->HideImd();
    EXPECT_LT(Magnitude(child->GetTransform()->GetLocalPosition() - Vector3f(1, 0, 0)), 1e-4f);
    // The element ends at (0, 5, 0), which is dest itself; added to the shown place it would have
    // been (1, 5, 0).
    element->Hide();
    RunFor(1.1);
    EXPECT_LT(Magnitude(child->GetTransform()->GetLocalPosition() - Vector3f(0, 5, 0)), 1e-4f);
    // Without it, dest is an offset from the shown place, and HideImd goes there at every call.
    element->specialMovement = false;
    element->Show();
    RunFor(1.1);
    EXPECT_LT(Magnitude(child->GetTransform()->GetLocalPosition() - Vector3f(1, 0, 0)), 1e-4f);
    element->HideImd();
    // Called twice to show that the offset does not add up: both calls give (1, 0, 0) + (0, 5, 0)
    // = (1, 5, 0), not (1, 10, 0).
    element->HideImd();
    EXPECT_LT(Magnitude(child->GetTransform()->GetLocalPosition() - Vector3f(1, 5, 0)), 1e-4f);
}

// ---- AnimationsManager ---------------------------------------------------------------------------

class ZoneTest : public ShowAndHideTest
{
protected:
    void SetUp() override
    {
        ShowAndHideTest::SetUp();
        // The manager is built but not set up, so each test chooses when it registers and can also
        // look at the state before that.
        m_Manager = Manager("Manager");
    }
    brevix::Array<ShowAndHide*>* Group(const std::string& name)
    {
        // Two elements in each group are enough to tell the first and the last when the order of
        // their tweens is compared.
        auto* group = brevix::NewArray<ShowAndHide*>(2);
        for (int i = 0; i < 2; ++i)
            (*group)[i] = Hidden(name + std::to_string(i));
        return group;
    }
    // Set up hidden: its first Show moves it.
    ShowAndHide* Hidden(const std::string& name)
    {
        ShowAndHide* element = Element(name, Vector3f(0, 0, 0));
        // Only the hidden place is given here. The element stays at the origin until something
        // hides it, so its position tells whether a manager's set-up has touched it.
        element->dest = V3(0, 10, 0);
        return element;
    }
    AnimationsManager* Manager(const std::string& name)
    {
        // The interface camera needs a camera of its own.
        Ormel::GameObject* object = Make(name, Vector3f(0, 0, 0), {kClassCamera});
        auto* manager = AddScript<AnimationsManager>(object);
        manager->UICam = Script(object)->AddComponent<Game::UICamera>();
        // A distinctive value that is not 0, so a test can tell the old mask being put back from
        // input merely being switched on.
        manager->UICam->eventReceiverMask = 0x5a;
        manager->btnBack = Hidden("btnBack");
        manager->btnGo = Hidden("btnGo");
        manager->money = Hidden("money");
        manager->tournamentTimer = Hidden("tournamentTimer");
        manager->btnSettings = Hidden("btnSettings");
        manager->btnMoreGames = Hidden("btnMoreGames");
        manager->animationsMain = Group("main");
        manager->animationsTournament = Group("tournament");
        manager->animationsSelectMode = Group("select");
        manager->animationsCustomScene = Group("scene");
        manager->animationsCustomVehicle = Group("vehicle");
        manager->animationsCustomStats = Group("stats");
        manager->animationsCustomChars = Group("chars");
        manager->Characters = brevix::NewArray<OrmelEngine::Animator*>(1);
        Ormel::GameObject* body = Make(name + "Character", Vector3f(0, 0, 0));
        auto* animator = static_cast<::Animator*>(CreateAndAddComponent(*body, kClassAnimator, nullptr));
        // The controller needs only an idle state and the AnimationExit trigger that the exit
        // sets. Its id joins m_Made, so it is cleaned up with the test's other objects.
        AnimatorController* controller = animatortestcontroller::MakeTestController({{"Idle", ""}}, {"AnimationExit"});
        m_Made.push_back(controller->GetInstanceID());
        animatortestcontroller::PlayController(*animator, controller);
        (*manager->Characters)[0] = static_cast<OrmelEngine::Animator*>(ScriptObjectFor(animator));
        return manager;
    }
    // The id of the element's newest running tween; -1 for none.
    static int32_t NewestTween(ShowAndHide* element)
    {
        // Tween ids serve as the order of starting: of two running tweens, the one started later
        // has the larger id. Empty slots and tweens no longer running are skipped, so an old id
        // cannot win.
        int32_t newest = -1;
        for (Tween::LTDescr* tween : *LeanTween::tweens)
            if (tween != nullptr && tween->toggle && tween->trans == element->get_transform())
                newest = std::max(newest, tween->id);
        return newest;
    }
    AnimationsManager* m_Manager = nullptr;
};

// Change and ExitCharacters go through the static AM, so they have to return quietly both before
// the first set-up and after the registered manager is destroyed.
TEST_F(ZoneTest, TheFirstManagerWinsUntilItGoesAndWithoutOneAChangeDoesNothing)
{
    // Both calls are made while AM is still null; the money button and the input mask must stay as
    // they were built.
    AnimationsManager::Change(Zone::Vehicle);
    AnimationsManager::ExitCharacters();
    EXPECT_FALSE(m_Manager->money->visible) << "no manager yet";
    EXPECT_EQ(m_Manager->UICam->eventReceiverMask, 0x5a);
    m_Manager->Setup();
    AnimationsManager* second = Manager("Second");
    second->Setup();
    EXPECT_EQ(AnimationsManager::AM, m_Manager);
    // The garage pieces start hidden.
    EXPECT_LT(Magnitude(Position((*m_Manager->animationsCustomScene)[0]) - Vector3f(0, 10, 0)), 1e-4f);
    EXPECT_LT(Magnitude(Position((*second->animationsCustomScene)[0])), 1e-4f) << "the second set up nothing";
    DestroyObjectHighLevel(Ormel(m_Manager));
    RunFrame(0.02);
    EXPECT_EQ(AnimationsManager::AM, nullptr);
    // The second manager does not take over the free place by itself: its set-up was turned away
    // earlier, so this change reaches nobody.
    AnimationsManager::Change(Zone::Vehicle);
    EXPECT_FALSE(second->money->visible);
}

// Each zone is run twice, from everything shown and from everything hidden. Whatever a zone does
// not name must keep its state, and only the two runs together can prove that.
TEST_F(ZoneTest, EachZoneShowsAndHidesItsButtonsAndGroupsInItsOrder)
{
    m_Manager->Setup();
    AnimationsManager* m = m_Manager;
    using Group = brevix::Array<ShowAndHide*>*;
    // shown and hidden list single buttons, on and off list whole groups. A button or group in
    // neither list is one the zone leaves alone.
    struct Case
    {
        Zone zone;
        std::vector<ShowAndHide*> shown, hidden;
        std::vector<Group> off, on;
    };
    std::vector<ShowAndHide*> buttons = {m->btnBack, m->btnGo, m->money, m->tournamentTimer, m->btnSettings,
                                         m->btnMoreGames};
    std::vector<Group> groups = {m->animationsMain, m->animationsTournament, m->animationsSelectMode,
                                 m->animationsCustomScene, m->animationsCustomVehicle, m->animationsCustomStats,
                                 m->animationsCustomChars};
    // Main, for example, does not name the money button, so money stays visible in the first run
    // and hidden in the second. Store only hides the main group.
    const std::vector<Case> cases = {
        {Zone::Main, {m->btnSettings, m->btnMoreGames}, {m->btnBack},
         {m->animationsTournament, m->animationsSelectMode}, {m->animationsMain}},
        {Zone::SelectMode, {m->btnSettings, m->btnBack}, {m->btnMoreGames, m->tournamentTimer, m->money, m->btnGo},
         {m->animationsCustomScene, m->animationsMain, m->animationsCustomVehicle, m->animationsTournament},
         {m->animationsSelectMode}},
        {Zone::Vehicle, {m->money, m->btnGo, m->btnBack}, {m->btnSettings, m->btnMoreGames, m->tournamentTimer},
         {m->animationsTournament, m->animationsSelectMode, m->animationsCustomStats, m->animationsCustomChars},
         {m->animationsCustomScene, m->animationsCustomVehicle}},
        {Zone::Stats, {m->money, m->btnGo, m->btnBack}, {m->btnSettings, m->btnMoreGames, m->tournamentTimer},
         {m->animationsTournament, m->animationsSelectMode, m->animationsCustomChars, m->animationsCustomVehicle},
         {m->animationsCustomScene, m->animationsCustomStats}},
        {Zone::Character, {m->money, m->btnGo, m->btnBack}, {m->btnSettings, m->btnMoreGames, m->tournamentTimer},
         {m->animationsTournament, m->animationsSelectMode, m->animationsCustomStats, m->animationsCustomVehicle},
         {m->animationsCustomScene, m->animationsCustomChars}},
        {Zone::Tournament, {m->tournamentTimer, m->money, m->btnBack}, {m->btnSettings, m->btnMoreGames, m->btnGo},
         {m->animationsCustomScene, m->animationsCustomVehicle, m->animationsSelectMode}, {m->animationsTournament}},
        {Zone::Settings, {}, buttons, {m->animationsMain, m->animationsSelectMode}, {}},
        {Zone::Store, {}, {}, {m->animationsMain}, {}},
    };
    auto in = [](const auto& list, const auto* item) { return std::find(list.begin(), list.end(), item) != list.end(); };
    for (const Case& c : cases)
    {
        const std::string label = "zone " + std::to_string(static_cast<int>(c.zone));
        // From all shown, only the zone's hides show; from all hidden, only its shows.
        for (bool startShown : {true, false})
        {
            // Calls on an element already in the wanted state do nothing, so this brings any mix
            // left by the previous zone to a common start.
            for (ShowAndHide* b : buttons)
                startShown ? b->Show() : b->Hide();
            for (Group g : groups)
                for (ShowAndHide* e : *g)
                    startShown ? e->Show() : e->Hide();
            AnimationsManager::Change(c.zone);
            // No frame is needed before the check, since visible changes with the call and not
            // with the movement. For Vehicle, btnSettings drops out of the all-shown run, while
            // money is one of three buttons to appear in the all-hidden run.
            for (ShowAndHide* b : buttons)
                EXPECT_EQ(b->visible, startShown ? !in(c.hidden, b) : in(c.shown, b))
                    << label << " " << brevix::ToUtf8(b->get_gameObject()->get_name());
            for (Group g : groups)
                for (ShowAndHide* e : *g)
                    EXPECT_EQ(e->visible, startShown ? !in(c.off, g) : in(c.on, g))
                        << label << " " << brevix::ToUtf8(e->get_gameObject()->get_name());
        }
        // The tweens of both runs finish here, and so does the input block, before the next zone
        // begins.
        RunFor(1.1);
    }
    // The garage scene comes before the vehicle group: its tweens were started first.
    for (ShowAndHide* b : buttons)
        b->Hide();
    for (auto* g : groups)
        for (ShowAndHide* e : *g)
            e->Hide();
    // With everything hidden and at rest, each tween found after the next Change was started by
    // it, so the ids can be compared.
    RunFor(1.1);
    AnimationsManager::Change(Zone::Vehicle);
    EXPECT_LT(NewestTween(m->money), NewestTween((*m->animationsCustomScene)[0])) << "the buttons first";
    // The last element of the scene group against the first of the vehicle group: if this holds,
    // the whole scene group was started before the vehicle group.
    EXPECT_LT(NewestTween((*m->animationsCustomScene)[1]), NewestTween((*m->animationsCustomVehicle)[0]));
}

// A change that comes while input is blocked must move the end of the block, not let the first
// change's timer open it early.
TEST_F(ZoneTest, InputIsBlockedFromEachChangeUntilHalfASecondAfterTheLast)
{
    m_Manager->Setup();
    AnimationsManager::Change(Zone::Vehicle);
    EXPECT_EQ(m_Manager->UICam->eventReceiverMask, 0);
    RunFor(0.3);
    AnimationsManager::Change(Zone::Stats);
    EXPECT_EQ(m_Manager->UICam->eventReceiverMask, 0);
    // The first change alone would have unblocked input at 0.5 s, so a mask still at 0 at 0.7 s
    // shows that its timer was replaced.
    RunFor(0.4);
    EXPECT_EQ(m_Manager->UICam->eventReceiverMask, 0) << "0.7 s after the first change, 0.4 s after the second";
    RunFor(0.14);
    // 0.84 s after the first change and 0.54 s after the second. The old mask returns in full
    // although the second change found it at 0, so the value put back is not the one read during
    // the block.
    EXPECT_EQ(m_Manager->UICam->eventReceiverMask, 0x5a);
}

// Entering the main zone switches the characters' objects on, and ExitCharacters sets their
// trigger at once but switches the objects off only later, which leaves time for the exit to play.
TEST_F(ZoneTest, TheMainZoneRestartsTheCharactersAndTheirExitDismissesThemAfterThreeQuartersOfASecond)
{
    m_Manager->Setup();
    OrmelEngine::Animator* character = (*m_Manager->Characters)[0];
    OrmelEngine::GameObject* body = character->get_gameObject();
    // Switched off first, so that the object being active after the change is the zone's doing.
    body->SetActive(false);
    AnimationsManager::Change(Zone::Main);
    EXPECT_TRUE(body->get_activeSelf());
    auto* animator = static_cast<::Animator*>(PPtrToObject(character->GetInstanceID()));
    // Checked before the exit as well, so the trigger seen afterwards must come from
    // ExitCharacters and not from the zone change.
    EXPECT_FALSE(animatortestcontroller::TriggerIsSet(*animator, "AnimationExit"));
    AnimationsManager::ExitCharacters();
    EXPECT_TRUE(animatortestcontroller::TriggerIsSet(*animator, "AnimationExit"));
    RunFor(0.7);
    EXPECT_TRUE(body->get_activeSelf());
    // The two steps stand at 0.7 s and 0.8 s, on either side of the 0.75 s after which the object
    // is switched off.
    RunFor(0.1);
    EXPECT_FALSE(body->get_activeSelf());
}
} // namespace showandhidetest
} // namespace frontendtest
