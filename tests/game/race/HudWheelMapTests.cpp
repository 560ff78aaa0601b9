// The race HUD's steering wheel, touched through a fake touch input under a camera of its own,
// and the mini-map, the track line, the player's arrow and the anchor that show where the karts
// are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "game/race/MiniMap.h"
#include "game/race/WheelRound.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Math/Mathf.h"
#include "tests/game/race/RaceTestSupport.h"
#include "tests/game/race/VectorTestSupport.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
// Seconds a test frame lasts. The counts of frames below turn into time through it: 60 frames are
// 1.2 s, and a rate of five a second takes a tenth each frame.
constexpr double kFrame = 0.02;

// The lines of the recorders whose label begins them.
int CountLines(const char* label)
{
    // rfind with position 0 can match at the start of the line and nowhere else, so a label found
    // further along a line does not count.
    int count = 0;
    for (const std::string& line : EventRecorder::Lines())
        count += line.rfind(label, 0) == 0 ? 1 : 0;
    return count;
}

// Offsets are in screen pixels with y growing upwards, so (0, 50) is a drag straight up.
Vector2f Shifted(Vector2f at, float dx, float dy)
{
    return Vector2f(at.x + dx, at.y + dy);
}

// How far the angle is from the one wanted, in degrees either way round.
float AngleOff(float angle, float wanted)
{
    // DeltaAngle wraps the difference, which matters because the transform may report its z in 0
    // to 360: a reading of 252 is 0 degrees from a wanted -108.
    return std::fabs(OrmelEngine::Mathf::DeltaAngle(angle, wanted));
}

// Each test drives a wheel made by MakeWheel through Touch, one frame a call, and reads the result
// from the wheel's fields or from the recorder lines "wheel" and "touch". The window is fixed at
// 1000 by 500, which the pixel figures in the tests rely on: the middle is x = 500 and the disc's
// radius is 200.
class SteeringWheelTest : public RaceTest
{
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        // Window and shell size belong to the process, not to the fixture, so both are read before
        // they are replaced and put back in TearDown.
        m_Window = GetRenderManager().GetWindowRect();
        m_Screen = {GetScreenManager().GetWidth(), GetScreenManager().GetHeight()};
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1000.0f, 500.0f));
        Shell().SetShellSize(1000, 500);
        m_Camera = Native<Camera>(Make("HudCamera", Vector3f(0, 0, -10), {kClassCamera}));
        m_Kart = MakeMarker("Player", Vector3f(0, 0, 0), false);
        LeaveRaceStart(m_Kart);
        GM::mainCar = m_Kart;
        // Emptied once the kart is set up, so the lines a test counts come from its own wheel and
        // events.
        EventRecorder::Lines().clear();
        Subscribe(GM::SetWheelRotation, EventRecorder::Make("wheel")->Handler<brevix::ActionOf<OrmelEngine::Vector3>>("OnVector", 1));
        Subscribe(GM::TouchWheel, EventRecorder::Make("touch")->Handler<brevix::ActionOf<bool>>("OnBool", 1));
    }
    void TearDown() override
    {
        // The pointer is let go before the base class tears down, so a test that ends with a
        // finger down does not leave a press for the next one.
        HoldPointer(false);
        RaceTest::TearDown();
        GetRenderManager().SetWindowRect(m_Window);
        Shell().SetShellSize(m_Screen.first, m_Screen.second);
        // A test may write this static flag directly; left true, it would put the next test's
        // wheel on the right half of the screen.
        GM::s_invertedControls = false;
        EventRecorder::Lines().clear();
    }

    // The wheel left of the camera's centre under its anchor, with its highlight, the power-up
    // anchor and two more mirrored objects; awake.
    WheelRound* MakeWheel()
    {
        m_WheelAnchor = MakeCanvasObject("WheelAnchor", Vector3f(0, 0, 0), false);
        m_PowerUps = MakeCanvasObject("PowerUps", Vector3f(0, 0, 0), false);
        m_Mirrored = {MakeCanvasObject("Place", Vector3f(0, 0, 0), false), MakeCanvasObject("Map", Vector3f(0, 0, 0), false)};
        // One scale is positive and one already negative, with different sizes, so the inverting
        // test can tell a forced sign from a flipped one and see that the size survives.
        m_Mirrored[0]->GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
        m_Mirrored[1]->GetTransform()->SetLocalScale(Vector3f(-3, 1, 1));
        Ormel::GameObject* object = MakeCanvasObject("Wheel", Vector3f(-3, -1, 0), true, m_WheelAnchor);
        // The object stays inactive while its script is added and its fields are filled, so the
        // wheel wakes at the SetActive(true) below with camera, highlight and anchors in place.
        object->SetActive(false);
        Ormel::GameObject* highlight = MakeCanvasObject("Shadow", Vector3f(0, 0, 0), true, m_WheelAnchor);
        auto* shadow = AddScript<OrmelEngine::UI::RawImage>(highlight);
        // Four different channels, so a test can see that waking clears the alpha of 0.8 and
        // leaves the colour, such as the blue of 0.6, as it was.
        shadow->set_color(OrmelEngine::Color{0.2f, 0.4f, 0.6f, 0.8f});
        auto* wheel = AddScript<WheelRound>(object);
        wheel->cam = Twin<OrmelEngine::Camera>(m_Camera);
        wheel->shadow = shadow;
        wheel->wheelAnchor = Twin<OrmelEngine::Transform>(m_WheelAnchor->GetTransform());
        wheel->powerUpsAnchor = Twin<OrmelEngine::Transform>(m_PowerUps->GetTransform());
        wheel->invertObjs = brevix::NewArray<OrmelEngine::Transform*>(2);
        for (int32_t i = 0; i < 2; ++i)
            (*wheel->invertObjs)[i] = Twin<OrmelEngine::Transform>(m_Mirrored[(size_t)i]->GetTransform());
        object->SetActive(true);
        return wheel;
    }
    Vector2f Centre(WheelRound* wheel) const { return Vector2f(wheel->screenPos.x, wheel->screenPos.y); }
    // One frame with the touches; the pointer is held while a finger is down, as the touch-driven
    // mouse holds it.
    void Touch(std::vector<::Touch> touches)
    {
        // Pointer and touch list are both set before the frame runs, since the wheel reads them
        // during it. An empty list is a frame with no finger down and lets the pointer go.
        HoldPointer(!touches.empty());
        m_Touches.touches = std::move(touches);
        RunFrame(kFrame);
    }
    static ::Touch Finger(int id, Vector2f at, TouchPhase phase) { return inputtest::MakeTouch(id, at.x, at.y, phase); }
    // The z turn has the opposite sign to the wheel's angle field: an angle of 108 to the right
    // shows here as -108, or 252.
    static float WheelZ(WheelRound* wheel) { return wheel->get_transform()->get_localEulerAngles().z; }

    // The process's screen is the device's, whose size the shell gives.
    static ScreenManagerIPhone& Shell() { return static_cast<ScreenManagerIPhone&>(GetScreenManager()); }

    inputtest::FakeTouchInput m_Touches;
    std::pair<int, int> m_Screen;
    Camera* m_Camera = nullptr;
    Car* m_Kart = nullptr;
    Ormel::GameObject* m_WheelAnchor = nullptr;
    Ormel::GameObject* m_PowerUps = nullptr;
    std::vector<Ormel::GameObject*> m_Mirrored;
    Rectf m_Window;
};
} // namespace

TEST_F(SteeringWheelTest, ADragStraightRightTurnsTheWheelTo108OrWithInvertedControlsTo72)
{
    for (bool inverted : {false, true})
    {
        // Written straight to the field, without the setter that tells listeners, so the new wheel
        // has to pick the flag up by itself as it wakes or at the start.
        GM::s_invertedControls = inverted;
        WheelRound* wheel = MakeWheel();
        Raise(GM::Start);
        const Vector2f centre = Centre(wheel);
        EXPECT_EQ(centre.x < 500.0f, !inverted) << "the disc is on the wheel's side";
        Touch({Finger(3, centre, kTouchBegan)});
        EXPECT_TRUE(wheel->pressing);
        // The angle field is checked to 0.01 but the transform to half a degree, because the drawn
        // wheel approaches the angle over frames. Sixty of them give it 1.2 s to arrive.
        for (int frame = 0; frame < 60; ++frame)
            Touch({Finger(3, Shifted(centre, 120, 0), kTouchMoved)});
        // A drag straight up gives 18, as a later test shows, and one to the right lies 90 further
        // on, at 108. With inverted controls the same drag gives 18 less than 90 on the other
        // side, -72.
        const float wanted = inverted ? -72.0f : 108.0f;
        EXPECT_NEAR(wheel->angle, wanted, 0.01f) << inverted;
        EXPECT_LT(AngleOff(WheelZ(wheel), -wanted), 0.5f) << inverted;
        Touch({Finger(3, Shifted(centre, 120, 0), kTouchEnded)});
        Touch({});
        EXPECT_FALSE(wheel->pressing);
        EXPECT_FLOAT_EQ(wheel->maxDist, 200.0f) << "0.2 of the screen's width";
        OrmelEngine::Object::DestroyImmediate(wheel->get_gameObject());
        // The event is static, so it is emptied between the passes; nothing subscribed in the
        // first then hears the Start raised in the second.
        GM::Start = nullptr;
    }
}

TEST_F(SteeringWheelTest, AFingerOffTheDiscNeverPressesAndBlocksTheWheelUntilItLifts)
{
    WheelRound* wheel = MakeWheel();
    Raise(GM::Start);
    const Vector2f centre = Centre(wheel);
    // The radius itself counts as outside: at exactly 200 pixels the finger is not a press, while
    // 199 in the last step is.
    const Vector2f off = Shifted(centre, wheel->maxDist, 0);
    Touch({Finger(0, off, kTouchBegan)});
    EXPECT_FALSE(wheel->pressing) << "exactly the disc's radius away";
    EXPECT_EQ(wheel->fingerId, 0);
    // The wheel follows one finger, even one that missed the disc. While finger 0 stays down,
    // finger 1 can land on the very centre and still not press.
    Touch({Finger(0, off, kTouchStationary), Finger(1, centre, kTouchBegan)});
    Touch({Finger(0, off, kTouchStationary), Finger(1, centre, kTouchStationary)});
    EXPECT_FALSE(wheel->pressing) << "no other finger is taken";
    EXPECT_EQ(CountLines("touch true"), 0);
    // Lifting finger 0 sets fingerId to -1, but finger 1, now merely resting on the disc, is not
    // adopted in its place. A finger is taken in the frame it comes down.
    Touch({Finger(0, off, kTouchEnded), Finger(1, centre, kTouchStationary)});
    EXPECT_EQ(wheel->fingerId, -1);
    Touch({Finger(1, centre, kTouchStationary), Finger(2, Shifted(centre, 0, wheel->maxDist - 1.0f), kTouchBegan)});
    EXPECT_TRUE(wheel->pressing) << "a finger just inside the disc";
    EXPECT_EQ(wheel->fingerId, 2);
}

TEST_F(SteeringWheelTest, OfTwoFingersComingDownInOneFrameTheLaterInTheListIsTracked)
{
    WheelRound* wheel = MakeWheel();
    const Vector2f centre = Centre(wheel);
    // One and a half radii, 300 pixels above the centre, so clearly off the disc.
    const Vector2f off = Shifted(centre, 0, wheel->maxDist * 1.5f);
    // Start is not raised in this test: tracking and pressing work before the race begins. The
    // later finger wins even though it missed the disc and the earlier one hit it.
    Touch({Finger(4, centre, kTouchBegan), Finger(5, off, kTouchBegan)});
    EXPECT_EQ(wheel->fingerId, 5);
    EXPECT_FALSE(wheel->pressing);
    // Both fingers lift and an empty frame follows, so the second pair meets a wheel that tracks
    // no finger; otherwise the first pair's finger would block it.
    Touch({Finger(4, centre, kTouchEnded), Finger(5, off, kTouchEnded)});
    Touch({});
    Touch({Finger(6, off, kTouchBegan), Finger(7, centre, kTouchBegan)});
    EXPECT_EQ(wheel->fingerId, 7);
    EXPECT_TRUE(wheel->pressing);
}

TEST_F(SteeringWheelTest, APressBeforeTheStartReportsTheTouchAndTheKartsHeadingButNoDirections)
{
    WheelRound* wheel = MakeWheel();
    // The kart heads along +x: its heading on the wheel's plane is (1, 0).
    m_Kart->get_transform()->set_eulerAngles(OrmelEngine::Vector3{0.0f, 90.0f, 0.0f});
    // Taken before the press, so the check further down covers the press as well as the ten frames
    // of dragging.
    const float z = WheelZ(wheel);
    const Vector2f centre = Centre(wheel);
    Touch({Finger(0, centre, kTouchBegan)});
    // Exactly two lines in a fixed order: the press first sends the kart's heading through
    // SetWheelRotation and then reports the touch.
    ASSERT_EQ(EventRecorder::Lines().size(), 2u);
    EXPECT_EQ(EventRecorder::Lines()[0].rfind("wheel (1, 0, 0)", 0), 0u) << EventRecorder::Lines()[0];
    EXPECT_EQ(EventRecorder::Lines()[1], "touch true");
    EXPECT_FALSE(GM::lastTouchSide) << "the wheel is on the left half";
    // The heading (1, 0) gives the same angle as a drag straight right. The wheel listens to
    // SetWheelRotation too, so the event it raises sets its own angle.
    EXPECT_NEAR(wheel->angle, 108.0f, 0.01f) << "the heading turns the wheel's target";
    for (int frame = 0; frame < 10; ++frame)
        Touch({Finger(0, Shifted(centre, 0, 50), kTouchMoved)});
    EXPECT_EQ(CountLines("wheel"), 1) << "no drag direction before the start";
    EXPECT_FLOAT_EQ(WheelZ(wheel), z) << "the wheel does not turn before the start";
    Raise(GM::Start);
    for (int frame = 0; frame < 3; ++frame)
        Touch({Finger(0, Shifted(centre, 0, 50), kTouchMoved)});
    // One line from the press and three from the frames after the start make four; the ten frames
    // dragged before it add none.
    EXPECT_EQ(CountLines("wheel"), 4) << "one direction a frame once started";
    EXPECT_NEAR(wheel->angle, 18.0f, 0.01f) << "straight up";
}

TEST_F(SteeringWheelTest, AfterReleaseTheWheelKeepsItsAngleAndTheHighlightFadesAtFiveASecond)
{
    WheelRound* wheel = MakeWheel();
    EXPECT_FLOAT_EQ(wheel->shadow->get_color().a, 0.0f) << "hidden when the wheel wakes";
    EXPECT_FLOAT_EQ(wheel->shadow->get_color().b, 0.6f);
    Raise(GM::Start);
    const Vector2f centre = Centre(wheel);
    Touch({Finger(0, centre, kTouchBegan)});
    // Eighty frames, 1.6 s, let both the highlight and the drawn wheel settle before the release
    // is measured.
    for (int frame = 0; frame < 80; ++frame)
        Touch({Finger(0, Shifted(centre, -80, 0), kTouchMoved)});
    const float angle = wheel->angle;
    const float lit = wheel->shadow->get_color().a;
    EXPECT_GT(lit, 0.99f);
    Touch({Finger(0, Shifted(centre, -80, 0), kTouchEnded)});
    EXPECT_EQ(EventRecorder::Lines().back(), "touch false");
    // Releasing sets target to 0 and leaves angle alone, which is why the highlight fades below
    // while the wheel stays turned.
    EXPECT_FLOAT_EQ(wheel->target, 0.0f);
    // Read after the release frame, so whatever that frame did to the highlight stays out of the
    // sums that follow.
    float alpha = wheel->shadow->get_color().a;
    for (int frame = 0; frame < 5; ++frame)
    {
        Touch({});
        // A fade in proportion to what is left: 0.02 s at five a second takes a tenth, so each
        // frame keeps 0.9 of the alpha and five keep about 0.59. Starting from the value read back
        // keeps rounding from piling up.
        const float expected = alpha - alpha * (float)kFrame * 5.0f;
        EXPECT_NEAR(wheel->shadow->get_color().a, expected, 1e-5f) << frame;
        alpha = wheel->shadow->get_color().a;
    }
    EXPECT_FLOAT_EQ(wheel->angle, angle);
    EXPECT_LT(AngleOff(WheelZ(wheel), -angle), 0.5f);
}

TEST_F(SteeringWheelTest, TheFinishDuringAPressStopsTheWheelWithoutReleasingTheTouch)
{
    WheelRound* wheel = MakeWheel();
    Raise(GM::Start);
    const Vector2f centre = Centre(wheel);
    Touch({Finger(0, centre, kTouchBegan)});
    // Unlike a pause, the finish clears the press silently: listeners that heard "touch true" get
    // no "touch false", neither now nor when the finger lifts, since the wheel is disabled by
    // then.
    Raise(GM::EndRace);
    EXPECT_FALSE(wheel->get_enabled());
    EXPECT_FALSE(wheel->pressing);
    Touch({Finger(0, centre, kTouchEnded)});
    Touch({});
    EXPECT_EQ(CountLines("touch true"), 1);
    EXPECT_EQ(CountLines("touch false"), 0);
}

TEST_F(SteeringWheelTest, PauseAndDisabledControlEndThePressAndTheWheelLeavesTheRaceStateWhenItGoes)
{
    WheelRound* wheel = MakeWheel();
    const Vector2f centre = Centre(wheel);
    Touch({Finger(0, centre, kTouchBegan)});
    // A pause switches off the whole object, and the wheel must still hear Continue to come back,
    // so its subscriptions have to outlast being inactive.
    Raise(GM::Pause);
    EXPECT_FALSE(wheel->pressing);
    EXPECT_FALSE(wheel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(EventRecorder::Lines().back(), "touch false");
    Raise(GM::Continue);
    EXPECT_TRUE(wheel->get_gameObject()->get_activeSelf());
    // The finger held through the pause lifts first; the press that follows is a new finger's.
    Touch({Finger(0, centre, kTouchEnded)});
    Touch({Finger(1, centre, kTouchBegan)});
    EXPECT_TRUE(wheel->pressing);
    // Here the component is switched off and its object stays active, and again the wheel has to
    // hear the event while disabled in order to be enabled later.
    Raise(GM::EnableControl, false);
    EXPECT_FALSE(wheel->get_enabled());
    EXPECT_FALSE(wheel->pressing);
    Raise(GM::EnableControl, true);
    EXPECT_TRUE(wheel->get_enabled());
    // A later scene's race core turning the wheel no longer reaches this one.
    OrmelEngine::Object::DestroyImmediate(wheel->get_gameObject());
    EventRecorder::Lines().clear();
    Raise(GM::SetWheelRotation, OrmelEngine::Vector3{1.0f, 0.0f, 0.0f});
    // The one line is the recorder's own, which shows the event still has a listener once the
    // wheel is gone.
    EXPECT_EQ(EventRecorder::Lines(), std::vector<std::string>{"wheel (1, 0, 0)"});
}

TEST_F(SteeringWheelTest, InvertingMirrorsBothAnchorsAndTheListedObjectsAndMovesTheDisc)
{
    WheelRound* wheel = MakeWheel();
    const Vector2f normal = Centre(wheel);
    auto scaleX = [](Ormel::GameObject* object) { return object->GetTransform()->GetLocalScale().x; };
    // The setter tells its listeners at once, so scales and disc are checked without running a
    // frame.
    GM::set_invertedControls(true);
    ExpectNear(V(m_WheelAnchor->GetTransform()->GetLocalScale()), V(Vector3f(-1, 1, 1)));
    ExpectNear(V(m_PowerUps->GetTransform()->GetLocalScale()), V(Vector3f(-1, 1, 1)));
    EXPECT_FLOAT_EQ(scaleX(m_Mirrored[0]), -2.0f);
    // The sign is forced rather than flipped: inverted gives minus the size, so -3 stays -3.
    // Turning it off gives plus the size, so the same object ends at 3 and not at its first -3.
    EXPECT_FLOAT_EQ(scaleX(m_Mirrored[1]), -3.0f) << "already mirrored";
    // The wheel hangs at x = -3 under an anchor at the camera's centre line; mirrored it lies at
    // 3, so its pixel x is reflected about 500 and its y is kept.
    EXPECT_NEAR(Centre(wheel).x, 1000.0f - normal.x, 0.01f);
    EXPECT_NEAR(Centre(wheel).y, normal.y, 0.01f);
    GM::set_invertedControls(false);
    ExpectNear(V(m_WheelAnchor->GetTransform()->GetLocalScale()), V(Vector3f(1, 1, 1)));
    EXPECT_FLOAT_EQ(scaleX(m_Mirrored[0]), 2.0f);
    EXPECT_FLOAT_EQ(scaleX(m_Mirrored[1]), 3.0f);
    EXPECT_NEAR(Centre(wheel).x, normal.x, 0.01f);
}

// ---- The mini-map, the track line, the arrow ------------------------------------------------------

class KartMapTest : public RaceTest
{
protected:
    // Six karts, the player's third.
    void Field()
    {
        // Every kart gets an x and z of its own, so a marker that follows the wrong kart shows in
        // the comparison. The last argument is false for kart 2 alone, as for the player's kart in
        // the wheel tests.
        GM::cars = brevix::NewArray<Car*>(6);
        for (int32_t i = 0; i < 6; ++i)
            (*GM::cars)[i] = MakeMarker("Kart" + std::to_string(i), Vector3f(3.0f * (float)i, 0.5f, 2.0f * (float)i), i != 2);
        GM::mainCar = (*GM::cars)[2];
    }
    static Vector3f At(OrmelEngine::Transform* transform)
    {
        OrmelEngine::Vector3 p = transform->get_position();
        return Vector3f(p.x, p.y, p.z);
    }
};

TEST_F(KartMapTest, TheMiniMapsMarkersFollowTheKartsEachOpponentAtAHeightOfItsOwn)
{
    Field();
    Ormel::GameObject* mapObject = Make("MiniMap", Vector3f(0, 0, 0));
    mapObject->SetActive(false);
    Ormel::GameObject* mainMarker = Make("PlayerMarker", Vector3f(0, 50, 0));
    Ormel::GameObject* holder = Make("Templates", Vector3f(0, 0, 0));
    // The template is inactive, off at (7, 7, 7) and under another parent, so an active copy under
    // the map and over its kart cannot have come from copying alone.
    Ormel::GameObject* sub = Make("Opponent", Vector3f(7, 7, 7), {}, holder);
    sub->SetActive(false);
    auto* map = AddScript<MiniMap>(mapObject);
    map->main = Twin<OrmelEngine::Transform>(mainMarker->GetTransform());
    map->sub = Twin<OrmelEngine::GameObject>(sub);
    mapObject->SetActive(true);
    RunFrame(kFrame);
    ASSERT_EQ(map->mini->Count(), 6);
    EXPECT_EQ((*map->mini)[2]->poin, map->main);
    std::vector<float> above;
    for (int32_t i = 0; i < 6; ++i)
    {
        Mini* record = (*map->mini)[i];
        EXPECT_EQ(record->anchor, (*GM::cars)[i]->get_transform());
        Vector3f marker = At(record->poin), kart = At(record->anchor);
        EXPECT_FLOAT_EQ(marker.x, kart.x) << i;
        EXPECT_FLOAT_EQ(marker.z, kart.z) << i;
        if (i != 2)
        {
            above.push_back(marker.y - 50.0f);
            EXPECT_TRUE(record->poin->get_gameObject()->get_activeSelf());
            EXPECT_EQ(record->poin->get_parent(), map->get_transform());
        }
    }
    // An opponent's marker lies its index plus one above the player's marker at 50, so kart 0 is
    // at 51 and kart 5 at 56. The missing 3 is the player's own index.
    EXPECT_EQ(above, (std::vector<float>{1, 2, 4, 5, 6}));
    // The markers follow.
    for (int32_t i = 0; i < 6; ++i)
        (*map->mini)[i]->poin->set_hasChanged(false);
    (*GM::cars)[4]->get_transform()->set_position(OrmelEngine::Vector3{-20.0f, 3.0f, 40.0f});
    RunFrame(kFrame);
    Vector3f moved = At((*map->mini)[4]->poin);
    // x and z come from the kart, but the height is 50 + 5 for index 4; the kart's own height of 3
    // does not enter.
    ExpectNear(V(moved), V(Vector3f(-20, 55, 40)));
    // The markers of karts that stood still are not written.
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ((*map->mini)[i]->poin->get_hasChanged(), i == 4) << i;
}

TEST_F(KartMapTest, TheTrackLinePlacesEachKartByItsShareOfThePathUnclamped)
{
    Field();
    // With the ends at x = 10 and 110 and a path of 200, a kart's marker lies at 10 + 100 *
    // distance / 200, which is 10 plus half its distance.
    GM::pathDistance = 200.0f;
    Ormel::GameObject* line = MakeCanvasObject("TrackLine", Vector3f(0, 0, 0), false);
    line->SetActive(false);
    Ormel::GameObject* left = MakeCanvasObject("Left", Vector3f(10, 20, 0), false, line);
    Ormel::GameObject* right = MakeCanvasObject("Right", Vector3f(110, 20, 0), false, line);
    Ormel::GameObject* mainMarker = MakeCanvasObject("PlayerMarker", Vector3f(0, 0, 0), true, line);
    Ormel::GameObject* chars = MakeCanvasObject("Opponent", Vector3f(0, 0, 0), true);
    // A scale other than 1 on the template shows that the copies are set to 1 when they are hung
    // under the line.
    chars->GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
    auto* track = AddScript<TrackLine>(line);
    track->left = Twin<OrmelEngine::Transform>(left->GetTransform());
    track->right = Twin<OrmelEngine::Transform>(right->GetTransform());
    track->main = Twin<OrmelEngine::Transform>(mainMarker->GetTransform());
    track->chars = Twin<OrmelEngine::GameObject>(chars);
    // Both ends and one kart beyond the path: 300 of 200 gives x = 160, past the right end at 110,
    // so the share is not clamped.
    const float distances[6] = {0.0f, 50.0f, 100.0f, 150.0f, 200.0f, 300.0f};
    for (int32_t i = 0; i < 6; ++i)
        (*GM::cars)[i]->distance = distances[i];
    line->SetActive(true);
    RunFrame(kFrame);
    for (int32_t i = 0; i < 6; ++i)
    {
        OrmelEngine::Transform* marker = (*GM::cars)[i]->minimap;
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_NEAR(At(marker).x, 10.0f + distances[i] / 2.0f, 1e-4f) << i;
        EXPECT_NEAR(At(marker).y, 20.0f, 1e-4f) << i;
        if (i == 2)
            EXPECT_EQ(marker, track->main);
        else
        {
            EXPECT_EQ(marker->get_parent(), track->get_transform());
            EXPECT_EQ(marker->get_localScale().x, 1.0f);
        }
    }
    EXPECT_GT(At((*GM::cars)[5]->minimap).x, At(track->right).x) << "a kart past the path's end";
    // Only the kart that went on moves its marker; a marker moved from outside goes back.
    for (int32_t i = 0; i < 6; ++i)
        (*GM::cars)[i]->minimap->set_hasChanged(false);
    (*GM::cars)[1]->distance = 20.0f;
    (*GM::cars)[4]->minimap->set_position(OrmelEngine::Vector3{-5.0f, 0.0f, 0.0f});
    RunFrame(kFrame);
    EXPECT_NEAR(At((*GM::cars)[1]->minimap).x, 20.0f, 1e-4f);
    EXPECT_NEAR(At((*GM::cars)[4]->minimap).x, 110.0f, 1e-4f);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ((*GM::cars)[i]->minimap->get_hasChanged(), i == 1 || i == 4) << i;
}

TEST(ArrowPlayerBounce, RunsFromStartToEndWithPennersBounce)
{
    const struct
    {
        // The second argument is the final value, not the change: from 10 to 20 at a quarter of
        // the time gives 10 + 10 * 0.472656. The shares 0.2, 0.5, 0.8 and 0.95 each fall in a
        // different arc of the bounce.
        float start, end, t, d, expected;
    } cases[] = {
        {400, 0, 0, 2, 400},    {400, 0, 2, 2, 0},         {0, 1, 0.5f, 1, 0.765625f},
        {0, 1, 0.2f, 1, 0.3025f}, {0, 1, 0.8f, 1, 0.94f}, {0, 1, 0.95f, 1, 0.984531f},
        {10, 20, 1.0f, 4, 14.726563f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ArrowPlayer::BounceEaseOut(c.start, c.end, c.t, c.d), c.expected, 1e-4f) << c.t << " of " << c.d;
}

TEST_F(KartMapTest, TheArrowDropsOntoThePlayersKartFadesAndGoesASecondAfterItsDrop)
{
    const Rectf window = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
    Field();
    Camera* race = Native<Camera>(Make("RaceView", Vector3f(0, 5, -20), {kClassCamera}));
    Ormel::GameObject* hudView = Make("HudView", Vector3f(1000, 0, 0), {kClassCamera});
    Camera* hud = Native<Camera>(hudView);
    hud->SetOrthographic(true);
    // Half of the window's 480 pixels, so one world unit of this camera is one pixel and the drop
    // of 400 fits the screen.
    hud->SetOrthographicSize(240.0f);
    hud->SetDepth(5.0f);
    race->SetDepth(0.0f);
    GM::SetCamIndex(0);
    Ormel::GameObject* arrowObject = Make("Arrow", Vector3f(0, 0, 0), {kClassMeshRenderer});
    arrowObject->SetActive(false);
    auto* arrow = AddScript<ArrowPlayer>(arrowObject);
    EXPECT_FLOAT_EQ(arrow->duration, 2.0f);
    arrow->guiCam = Twin<OrmelEngine::Camera>(hud);
    arrowObject->SetActive(true);
    RunFrame(kFrame);
    EXPECT_FALSE(arrowObject->IsActive()) << "hidden until the opening ends";
    // The id is kept because the arrow destroys itself; looking it up later is valid when a
    // pointer to the object would not be.
    const InstanceID id = arrowObject->GetInstanceID();
    // The arrow hears this while its object is inactive, so its subscription must not depend on
    // being active.
    Raise(GM::EndStartAnimation);
    EXPECT_TRUE(arrowObject->IsActive());
    // Where it lands: over the kart, seen through the race camera, at depth 250 of the HUD's.
    OrmelEngine::Vector3 over = GM::mainCar->get_transform()->get_position() + OrmelEngine::Vector3{0.0f, 0.8f, 0.0f};
    OrmelEngine::Vector3 screen = Twin<OrmelEngine::Camera>(race)->WorldToScreenPoint(over);
    OrmelEngine::Vector3 landing =
        Twin<OrmelEngine::Camera>(hud)->ScreenToWorldPoint(OrmelEngine::Vector3{screen.x, screen.y, 250.0f});
    RunFrame(kFrame);
    // The first frame may already use 0.02 s of the 2 s drop, which takes about 0.3 off the 400,
    // hence the tolerance of 1.
    EXPECT_NEAR(At(arrow->get_transform()).y, landing.y + 400.0f, 1.0f) << "it starts 400 above";
    EXPECT_NEAR(At(arrow->get_transform()).x, landing.x, 1e-3f);
    RunFor(2.0);
    EXPECT_NEAR(At(arrow->get_transform()).y, landing.y, 1e-3f) << "after the drop it sits on the kart";
    EXPECT_NEAR(At(arrow->get_transform()).z, landing.z, 1e-3f);
    // About 2.5 s after it appeared the arrow must still exist; the next 0.55 s carry it past 3 s,
    // the drop of 2 and the second after it.
    RunFor(0.5);
    ASSERT_NE(FindObjectByInstanceID(id), nullptr);
    RunFor(0.55);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << "gone three seconds after it appeared";
    EXPECT_EQ(GM::EndStartAnimation, nullptr) << "it left the opening's event";
    GetRenderManager().SetWindowRect(window);
}

TEST_F(KartMapTest, TheArrowFadesToNothingOverThreeQuartersOfASecondAfterItsDrop)
{
    Field();
    Ormel::GameObject* arrowObject = Make("Arrow", Vector3f(0, 0, 0), {kClassMeshRenderer});
    auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(material->GetInstanceID());
    Native<MeshRenderer>(arrowObject)->SetMaterialAt(material->GetInstanceID(), 0);
    auto* arrow = AddScript<ArrowPlayer>(arrowObject);
    // This arrow has no guiCam, so the script is disabled and Animate called by hand. The fade
    // still runs, so it does not depend on the script being enabled.
    arrow->set_enabled(false);
    arrow->GetComponent<OrmelEngine::Renderer>()->get_material()->set_color(OrmelEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    arrow->Animate();
    auto alpha = [&] {
        return arrow->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    };
    RunFor(2.0);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "opaque during the drop";
    // At 2.4 s the fade, due from 2 to 2.75 s, is under way. Just the bounds are checked, which
    // leaves its curve open; at 2.8 s it must be complete.
    RunFor(0.4);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    RunFor(0.4);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(KartMapTest, AnAnchoredObjectTakesItsAnchorsPositionEveryFrame)
{
    Ormel::GameObject* anchor = Make("Anchor", Vector3f(4, 5, 6));
    Ormel::GameObject* object = Make("Pinned", Vector3f(0, 0, 0));
    AddScript<AnchorPosition>(object)->anchor = Twin<OrmelEngine::Transform>(anchor->GetTransform());
    RunFrame(kFrame);
    ExpectNear(V(object->GetTransform()->GetWorldPosition()), V(Vector3f(4, 5, 6)));
    // A second position shows that the anchor is read again each frame rather than copied once.
    anchor->GetTransform()->SetWorldPosition(Vector3f(-1, 0, 2));
    RunFrame(kFrame);
    ExpectNear(V(object->GetTransform()->GetWorldPosition()), V(Vector3f(-1, 0, 2)));
}
} // namespace racetest
