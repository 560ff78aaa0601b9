// The touch table on boxes in front of a camera: which touches count and where they land, the
// primary slot of each platform, how far and on which layers the rays reach, the nearest
// collider against any under a pointer, and the primary pointer's coarse state. Then the touch
// button over it: clicks and drags, a finger slid on, the order of handlers, announcements a
// frame late, blocking, its punch, and the input lock of the table's driver.
#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/ButtonAnimation.h"
#include "game/framework/MouseUpdate.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frameworktest
{
namespace touchtabletest
{
using Game::BasicButton;
using Game::ButtonClickStates;
using Game::Mouse;
using Game::States;
using inputtest::MakeTouch;
using Phase = OrmelEngine::TouchPhase;
using ormel::support::RunFor;
using ormel::support::RunFrame;

TEST_F(TouchTest, OnlyTheFirstFiveTouchesCountAndFingersFromFiveOnShareTheLastSlot)
{
    Ormel::GameObject* box = Box("Box", Vector3f(0, 0, 0));
    // The box's position on the screen, so that a touch there casts its ray through the box.
    Vector2f at = Pixel(box);
    // Seven fingers; the engine's order decides which five are read.
    Table({MakeTouch(0, at.x, at.y, kTouchBegan), MakeTouch(1, 10, 10, kTouchBegan), MakeTouch(5, 20, 20, kTouchBegan),
           MakeTouch(6, at.x, at.y, kTouchMoved), MakeTouch(2, 30, 30, kTouchBegan), MakeTouch(3, at.x, at.y, kTouchBegan),
           MakeTouch(7, 40, 40, kTouchBegan)});
    brevix::List<Game::SimpleTouch*>* hits = Mouse::get_Instance()->hits;
    // One entry for each touch read, not for each slot: fingers 0, 1, 5, 6 and 2 are read, and as
    // 5 and 6 share a slot, that slot is listed twice.
    ASSERT_EQ(hits->get_Count(), 5);
    std::vector<Game::SimpleTouch*> slots;
    for (int32_t i = 0; i < hits->get_Count(); ++i)
        slots.push_back(hits->get_Item(i));
    Game::SimpleTouch* last = (*Mouse::get_Instance()->tHits)[5];
    EXPECT_EQ(slots, (std::vector<Game::SimpleTouch*>{(*Mouse::get_Instance()->tHits)[0],
                                                     (*Mouse::get_Instance()->tHits)[1], last, last,
                                                     (*Mouse::get_Instance()->tHits)[2]}));
    // Slot 5 keeps the later finger's values: 6, moving, over the box.
    EXPECT_EQ(last->touchID, 6);
    EXPECT_EQ(last->state, Phase::Moved);
    // A finger is looked up by the id its slot holds now, which is why 6 is found and 5 is not.
    EXPECT_EQ(Mouse::TouchState(6), States::press);
    EXPECT_EQ(Mouse::TouchState(5), States::normal) << "the slot no longer holds finger 5";
    EXPECT_EQ(Mouse::TouchState(3), States::normal) << "the sixth touch is not read";
    EXPECT_EQ(Mouse::TouchState(0), States::startPress);
    // Fingers 0 and 6 are both over the box, and the answer is the one listed first.
    EXPECT_EQ(Mouse::hasCollidedTouchID(ColliderOf(box)), 0) << "the first slot in list order";
}

TEST_F(TouchTest, ThePrimarySlotIsTheFirstFingerOnHandheldsAndTheMouseSlotElsewhere)
{
    using P = OrmelEngine::RuntimePlatform;
    struct Case
    {
        P platform;
        int32_t slot;
    };
    // Slot 5 is the last one, the same that fingers from 5 on share.
    for (Case c : {Case{P::IPhonePlayer, 0}, Case{P::Android, 0}, Case{P::BlackBerryPlayer, 0},
                   Case{P::WindowsPlayer, 5}, Case{P::OSXPlayer, 5}, Case{P::LinuxPlayer, 5}})
    {
        SCOPED_TRACE(static_cast<int>(c.platform));
        SetRuntimePlatform(static_cast<int>(c.platform));
        // The platform is set first and the old table dropped, so the table that get_Instance
        // builds next picks its slot under this platform.
        Mouse::instance = nullptr;
        EXPECT_EQ(Mouse::get_Instance()->mainMouseIndex, c.slot);
        EXPECT_EQ(Mouse::get_GetTouch(), (*Mouse::get_Instance()->tHits)[c.slot]);
    }
}

TEST_F(TouchTest, RaysReachTwentyUnitsOnTheTablesLayersAndTheNearestColliderIsTheFirstHit)
{
    // Front and Behind lie on one line of sight. The other boxes are moved sideways or up, so that
    // each is met by its own finger's ray alone.
    Ormel::GameObject* front = Box("Front", Vector3f(0, 0, 0));
    Ormel::GameObject* behind = Box("Behind", Vector3f(0, 0, 3));
    // This box and the next lie on either side of the reach, which pins the limit between them.
    Ormel::GameObject* near = Box("Near edge", Vector3f(4, 0, 9));
    Ormel::GameObject* far = Box("Past the reach", Vector3f(-4, 0, 11));
    Ormel::GameObject* other = Box("Other layer", Vector3f(0, 3, 0), 0);
    Table({MakeTouch(0, Pixel(front).x, Pixel(front).y, kTouchBegan), MakeTouch(1, Pixel(near).x, Pixel(near).y, kTouchBegan),
           MakeTouch(2, Pixel(far).x, Pixel(far).y, kTouchBegan), MakeTouch(3, Pixel(other).x, Pixel(other).y, kTouchBegan)});
    // The "First" queries look only at the nearest collider under a finger, the plain ones at
    // every collider its ray met.
    EXPECT_TRUE(Mouse::hasCollidedFirst(ColliderOf(front)));
    EXPECT_TRUE(Mouse::hasCollided(ColliderOf(behind))) << "behind the front box, still under the finger";
    EXPECT_FALSE(Mouse::hasCollidedFirst(ColliderOf(behind)));
    // A miss is -1 from the queries that return an id and null from those that return a touch.
    EXPECT_EQ(Mouse::hasCollidedFirstTouchID(ColliderOf(behind)), -1);
    EXPECT_EQ(Mouse::hasCollidedFirstTouch(ColliderOf(behind)), nullptr);
    EXPECT_EQ(Mouse::hasCollidedTouch(ColliderOf(behind)), (*Mouse::get_Instance()->tHits)[0]);
    // Counts every collider along the ray, here Front and Behind; beganColl keeps only the
    // nearest.
    EXPECT_EQ((*Mouse::get_Instance()->tHits)[0]->collisionCount, 2);
    EXPECT_EQ((*Mouse::get_Instance()->tHits)[0]->beganColl, ColliderOf(front));
    EXPECT_EQ(Mouse::hasCollidedFirstTouchID(ColliderOf(near)), 1) << "19.5 units away";
    EXPECT_FALSE(Mouse::hasCollided(ColliderOf(far))) << "20.5 units away";
    EXPECT_FALSE(Mouse::hasCollided(ColliderOf(other))) << "layer 0 is not tested by default";
    // Finger 3 was read and has its slot, but its ray met nothing on the tested layers.
    Game::SimpleTouch* missed = (*Mouse::get_Instance()->tHits)[3];
    EXPECT_EQ(missed->collisionCount, 0);
    EXPECT_EQ(missed->hit.get_collider(), nullptr) << "the all-zero hit";

    // The layer value is a bit mask, not a layer number. It now selects layer 0 alone, so the
    // front box drops out as the other one comes in.
    Mouse::layer = 1 << 0;
    Table({MakeTouch(3, Pixel(other).x, Pixel(other).y, kTouchMoved)});
    EXPECT_TRUE(Mouse::hasCollidedFirst(ColliderOf(other)));
    EXPECT_FALSE(Mouse::hasCollided(ColliderOf(front)));
}

TEST_F(TouchTest, ClosestHitKeepsTheEarliestOfEqualDistancesAndNoCameraAnswersNoHit)
{
    // Entries 1 and 2 tie at distance 2 behind a farther entry 0. The x of the point tells which
    // one came back: 2 means entry 1, so a later hit has to be strictly nearer to replace the one
    // held.
    auto* array = brevix::NewArray<OrmelEngine::RaycastHit>(3);
    (*array)[0].m_Distance = 4.0f;
    (*array)[0].m_Point = OrmelEngine::Vector3{1, 0, 0};
    (*array)[1].m_Distance = 2.0f;
    (*array)[1].m_Point = OrmelEngine::Vector3{2, 0, 0};
    (*array)[2].m_Distance = 2.0f;
    (*array)[2].m_Point = OrmelEngine::Vector3{3, 0, 0};
    EXPECT_EQ(Mouse::getClosest(array).m_Point.x, 2.0f);
    // An empty array and a null one both give a zeroed hit rather than an exception.
    EXPECT_EQ(Mouse::getClosest(brevix::NewArray<OrmelEngine::RaycastHit>(0)).m_Distance, 0.0f);
    EXPECT_EQ(Mouse::getClosest(nullptr).m_Distance, 0.0f);

    Ormel::GameObject* box = Box("Box", Vector3f(0, 0, 0));
    Table({MakeTouch(0, Pixel(box).x, Pixel(box).y, kTouchBegan)});
    // Makes sure the box was hit while the camera was on, so that the miss below can only come
    // from the camera.
    ASSERT_TRUE(Mouse::hasCollided(ColliderOf(box)));
    // With its object inactive the camera is no longer available, though touches keep arriving.
    m_Camera->GetGameObject()->SetActive(false);
    Table({MakeTouch(0, Pixel(box).x, Pixel(box).y, kTouchMoved)});
    EXPECT_EQ(Mouse::get_Instance()->hits->get_Count(), 0);
    EXPECT_FALSE(Mouse::hasCollided(ColliderOf(box)));
    EXPECT_EQ(Mouse::TouchState(0), States::normal);
    // The touch supplied now is moving, so Began shows that the slot was not written in this
    // frame.
    EXPECT_EQ(Mouse::get_GetTouch()->state, Phase::Began) << "the primary slot keeps its last values";
}

TEST_F(TouchTest, ThePrimaryStateReachesEndPressOnlyThroughPressAndForOneUpdate)
{
    // A touch that begins and ends with no frame between stays at startPress.
    Table({MakeTouch(0, 100, 100, kTouchBegan)});
    EXPECT_EQ(Mouse::get_State(), States::startPress);
    Table({MakeTouch(0, 100, 100, kTouchEnded)});
    // The end of a touch turns press into endPress; from startPress it changes nothing.
    EXPECT_EQ(Mouse::get_State(), States::startPress);
    Table({});
    EXPECT_EQ(Mouse::get_State(), States::startPress) << "until the next touch begins";

    std::vector<States> seen;
    // A resting and a moving finger both count as press. The empty table after the loop then shows
    // that endPress lasts a single update.
    for (::TouchPhase phase : {kTouchBegan, kTouchStationary, kTouchMoved, kTouchEnded})
    {
        Table({MakeTouch(0, 100, 140, phase)});
        seen.push_back(Mouse::get_State());
    }
    Table({});
    seen.push_back(Mouse::get_State());
    EXPECT_EQ(seen, (std::vector<States>{States::startPress, States::press, States::press, States::endPress,
                                         States::normal}));
    Game::SimpleTouch* primary = Mouse::get_GetTouch();
    // The earlier touch was at 100, so 140 shows that a new touch writes its own starting point.
    // The finger never moved, so the distance is 0.
    EXPECT_EQ(primary->beganPos.y, 140.0f);
    EXPECT_EQ(primary->endPos.y, 140.0f);
    EXPECT_EQ(primary->distPosMag, 0.0f);
}

// ---- The touch button ------------------------------------------------------------------------

class ButtonTest : public TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        // Four units wide, about 170 pixels: room for a drag along it.
        m_Box = Box("Button", Vector3f(0, 0, 0));
        m_Box->GetTransform()->SetLocalScale(Vector3f(4, 1, 1));
        m_Button = AddScript<BasicButton>(m_Box);
        // Lets the probe report the button's click flag as it stands while the click handler runs.
        FrameworkProbe::watched = m_Button;
        FrameworkProbe* probe = Probe();
        Game::Subscribe(m_Button->onClick, ProbeHandler<brevix::Action>(probe, "Clicked", 0));
        Game::Subscribe(m_Button->onStateChange,
                        ProbeHandler<brevix::ActionOf<ButtonClickStates>>(probe, "Changed", 1));
        // One frame without a finger lets the button settle; clearing the lines afterwards leaves
        // each test only what it causes itself.
        Frame({});
        FrameworkProbe::Lines().clear();
    }
    // One frame of finger 0 at the pixel, in the phase.
    void Finger(Vector2f at, ::TouchPhase phase) { Frame({MakeTouch(0, at.x, at.y, phase)}); }
    int Clicks() const
    {
        int count = 0;
        // rfind with position 0 tests for a prefix, so the "state" lines are not counted.
        for (const std::string& line : FrameworkProbe::Lines())
            count += line.rfind("click", 0) == 0;
        return count;
    }

    Ormel::GameObject* m_Box = nullptr;
    BasicButton* m_Button = nullptr;
};

TEST_F(ButtonTest, AReleaseWithinThirtyPixelsClicksAfterTheHandlersAndADragOfThirtyDoesNot)
{
    Vector2f at = Pixel(m_Box);
    struct Case
    {
        float drag;
        bool clicks;
    };
    // The limit is strict: 29.9 still clicks, 30.0 does not. The button reaches about 85 pixels to
    // either side of its middle, so even 45 stays on it, and it is the distance that prevents the
    // click, not leaving the button.
    for (Case c : {Case{0.0f, true}, Case{29.9f, true}, Case{30.0f, false}, Case{45.0f, false}})
    {
        SCOPED_TRACE(c.drag);
        // The probe's lines outlive a pass of the loop, so the previous case's click would be
        // counted again.
        FrameworkProbe::Lines().clear();
        Finger(at, kTouchBegan);
        EXPECT_EQ(m_Button->state, ButtonClickStates::StartPress);
        Finger(Vector2f(at.x + c.drag, at.y), kTouchMoved);
        EXPECT_EQ(m_Button->state, ButtonClickStates::Press);
        Finger(Vector2f(at.x + c.drag, at.y), kTouchEnded);
        EXPECT_EQ(m_Button->state, ButtonClickStates::EndPress);
        EXPECT_EQ(m_Button->click, c.clicks);
        EXPECT_EQ(Clicks(), c.clicks ? 1 : 0);
        if (c.clicks)
        {
            // The click flag is already set when the frame ends, yet the handler saw it clear: a
            // handler must not rely on the flag.
            EXPECT_EQ(FrameworkProbe::Lines().back(), "click, click was clear") << "the handlers run before click is set";
        }
        Frame({});
        EXPECT_FALSE(m_Button->click) << "for one update";
        EXPECT_EQ(m_Button->state, ButtonClickStates::Normal);
        // The return to Normal is announced one update late. This frame lets that happen before
        // the next case clears the lines.
        Frame({});
    }
}

TEST_F(ButtonTest, ChangesAreAnnouncedAtTheNextUpdateAndBlockFallsBackToNormal)
{
    Vector2f at = Pixel(m_Box);
    Finger(at, kTouchBegan);
    EXPECT_TRUE(FrameworkProbe::Lines().empty()) << "not in the update that made the change";
    // The button is at Press by now, but the line that arrives is for the earlier change to
    // StartPress.
    Finger(at, kTouchStationary);
    EXPECT_EQ(FrameworkProbe::Lines(), (std::vector<std::string>{"state 1"}));
    // Blocking works in the update that follows, even with the finger still resting on the button.
    m_Button->block = true;
    Finger(at, kTouchStationary);
    EXPECT_EQ(m_Button->state, ButtonClickStates::Normal);
    EXPECT_EQ(m_Button->oldState, ButtonClickStates::Press);
    Finger(at, kTouchEnded);
    // Each line lags its change by a frame: "state 4" is the Press left behind when the block took
    // hold, and "state 0" the Normal that followed it.
    EXPECT_EQ(FrameworkProbe::Lines(), (std::vector<std::string>{"state 1", "state 4", "state 0"}));
    EXPECT_EQ(Clicks(), 0) << "a blocked button ignores the release";
}

TEST_F(ButtonTest, AHeadlessScenarioTapsDragsOffAndSlidesOntoTheButtonCheckingEachFrame)
{
    Vector2f on = Pixel(m_Box);
    // Well past the button's edge, which is about 85 pixels from its middle.
    Vector2f off(on.x + 300.0f, on.y);
    // The button is about 170 pixels wide: beside its edge, and just inside it, 20 pixels on.
    Vector2f beside(on.x + 100.0f, on.y);
    // The slide from beside to inside is 20 pixels, under the limit of 30, so lifting the finger
    // there still counts as a click.
    Vector2f inside(on.x + 80.0f, on.y);
    struct Step
    {
        Vector2f at;
        // A plain int, because the engine's phases have no value for "no finger"; it is cast back
        // where the touch is made.
        int phase; // -1: no touch
        ButtonClickStates state;
        bool click;
    };
    // The steps run in order on one button, each from the state the one before left. Every part
    // ends with a frame without a finger, which brings the button back to Normal for the next.
    const Step steps[] = {
        // A tap.
        {on, kTouchBegan, ButtonClickStates::StartPress, false},
        {on, kTouchEnded, ButtonClickStates::StartPress, false},
        {on, -1, ButtonClickStates::Normal, false},
        // A press dragged off the button and released there.
        {on, kTouchBegan, ButtonClickStates::StartPress, false},
        {on, kTouchMoved, ButtonClickStates::Press, false},
        {off, kTouchMoved, ButtonClickStates::RoolOff, false},
        {off, kTouchEnded, ButtonClickStates::Normal, false},
        {off, -1, ButtonClickStates::Normal, false},
        // A finger down beside the button, slid onto it and lifted there.
        {beside, kTouchBegan, ButtonClickStates::Normal, false},
        {inside, kTouchMoved, ButtonClickStates::RollOver, false},
        {inside, kTouchStationary, ButtonClickStates::RollOver, false},
        {inside, kTouchEnded, ButtonClickStates::EndPressRollOver, true},
        {inside, -1, ButtonClickStates::Normal, false},
    };
    int frame = 0;
    for (const Step& step : steps)
    {
        // Numbers the steps from 0, so a failure names its row in the table.
        SCOPED_TRACE(frame++);
        if (step.phase < 0)
            Frame({});
        else
            Finger(step.at, static_cast<::TouchPhase>(step.phase));
        EXPECT_EQ(m_Button->state, step.state);
        EXPECT_EQ(m_Button->click, step.click);
    }
    EXPECT_EQ(Clicks(), 1) << "the tap ended before a frame held it: no click; the slide-on did";
}

TEST_F(ButtonTest, TheAnimationPunchesToOneAndAHalfAndSpringsBackOverFourTenths)
{
    // The fixture's own button reaches to x = 2, so the middle of this one, where the finger goes,
    // is clear of it.
    Ormel::GameObject* holder = Box("Animated", Vector3f(3, 0, 0));
    // While the object is inactive the added scripts do not wake. Activating it wakes them with
    // both in place, so the animation finds its button.
    holder->SetActive(false);
    auto* button = AddScript<BasicButton>(holder);
    auto* animation = AddScript<Game::ButtonAnimation>(holder);
    holder->SetActive(true);
    EXPECT_EQ(animation->button, button);
    EXPECT_EQ(animation->punched, Script(holder));
    // Starting from 2 shows that the punch multiplies: 2 * 1.5 = 3, where a fixed target would
    // give 1.5.
    Script(holder)->get_transform()->set_localScale(OrmelEngine::Vector3{2, 2, 2});
    Frame({});
    Vector2f at = Pixel(holder);
    Finger(at, kTouchBegan);
    // A click needs a frame that holds the press, so the release cannot follow the first touch
    // directly.
    Finger(at, kTouchStationary);
    Finger(at, kTouchEnded);
    ASSERT_TRUE(button->click);
    // The full punch is there in the same update as the click; the tween only brings the scale
    // back.
    EXPECT_EQ(Script(holder)->get_transform()->get_localScale().x, 3.0f);
    auto* tween = Script(holder)->GetComponent<Tween::iTween>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->easeType, Tween::EaseType::easeOutElastic);
    EXPECT_EQ(tween->time, 0.4f);
    Frame({});
    // Longer than the tween's 0.4 s, so it has finished and the scale is exactly the one it
    // started from.
    RunFor(0.45);
    EXPECT_EQ(Script(holder)->get_transform()->get_localScale().x, 2.0f);
}

// ---- The input lock --------------------------------------------------------------------------

TEST_F(TouchTest, ALockHoldsTheTableOnItsLastFrameForItsTimeAndASecondDoesNotExtendIt)
{
    Ormel::GameObject* box = Box("Box", Vector3f(0, 0, 0));
    Ormel::GameObject* driverObject = Make("Driver", Vector3f(0, -50, 0));
    auto* driver = AddScript<Game::MouseUpdate>(driverObject);
    EXPECT_EQ(Game::MouseUpdate::MM, driver);
    EXPECT_EQ(driver->UnlockTime, 0.35f);
    // The touches are put into the input source and not run through Table, so it is the driver's
    // own update that reads them, or holds back while locked.
    m_Touches.touches = {MakeTouch(0, Pixel(box).x, Pixel(box).y, kTouchBegan)};
    RunFrame(0.02);
    ASSERT_TRUE(Mouse::hasCollided(ColliderOf(box)));
    Game::MouseUpdate::Lock();
    EXPECT_TRUE(driver->Block);
    // The finger is gone from the input, but a locked driver does not read it.
    m_Touches.touches = {};
    RunFor(0.2);
    EXPECT_TRUE(Mouse::hasCollided(ColliderOf(box))) << "the table answers from its last frame";
    Game::MouseUpdate::Lock();
    // 0.2 + 0.17 = 0.37 s after the first lock, just past its 0.35 s. Had the second lock extended
    // the time, the table would stay shut until 0.55 s.
    RunFor(0.17);
    EXPECT_FALSE(driver->Block) << "the first lock's unlock opens it";
    // Unlocking alone does not change the table; the next update reads the input, which is now
    // empty.
    RunFrame(0.02);
    EXPECT_FALSE(Mouse::hasCollided(ColliderOf(box)));

    // A scene change while locked: the driver goes with its scene and the next one starts open.
    Game::MouseUpdate::Lock();
    // Destroyed with its unlock still pending, so the next frame runs without a driver.
    DestroyObjectHighLevel(driverObject);
    RunFrame(0.02);
    // Locking with no driver alive must neither raise nor carry over to the driver made next.
    Game::MouseUpdate::Lock();
    auto* next = AddScript<Game::MouseUpdate>(Make("Next driver", Vector3f(0, -50, 0)));
    EXPECT_FALSE(next->Block);
    // A different finger from before: the id 1 below can only come from a frame the new driver has
    // read.
    m_Touches.touches = {MakeTouch(1, Pixel(box).x, Pixel(box).y, kTouchBegan)};
    RunFrame(0.02);
    EXPECT_EQ(Mouse::hasCollidedTouchID(ColliderOf(box)), 1);
}
} // namespace touchtabletest
} // namespace frameworktest
