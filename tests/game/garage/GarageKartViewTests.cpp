// The garage's kart view: a press becomes at most one slide of the line-up, judged at its release
// or at its tenth frame, only sideways and never from the select or return button; the orbit
// flies to its place, keeps its tilt in [0, 80] and its zoom in [1.5, 4], and stands still while
// the finger is on a collider.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "game/frontend/CameraNavigation.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/GarageKartView.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/garage/GarageTestSupport.h"

namespace garagetest
{
namespace garagekartview
{
using Game::CameraBehaviour;
using Game::RotateCameraVehicle;
using Game::SlideVehicle;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using Phase = Game::CameraBehaviour::Phase;

// A touch that moved by (dx, dy) since the last frame.
::Touch Moved(int finger, float x, float y, float dx, float dy)
{
    ::Touch touch = inputtest::MakeTouch(finger, x, y, kTouchMoved);
    touch.positionDelta = Vector2f(dx, dy);
    return touch;
}

class KartViewTest : public GarageTest
{
protected:
    // Three karts with the middle one in front, and the swipe on the main camera.
    SlideVehicle* Swipe()
    {
        OrmelEngine::Transform* line = Node("Line", nullptr, Vector3f(0, -40, 0));
        for (int i = 0; i < 3; ++i)
            Node("Kart", line, Vector3f(0, -40, 0));
        m_Garage = Widget<CameraBehaviour>("Garage", nullptr, Vector3f(0, -60, 0));
        m_Garage->Target = line;
        m_Garage->MoveSpace = 1.0f;
        RunFrame(0.02);
        m_Garage->TargetSons = 1;
        auto* hub = Widget<Game::CameraNavigation>("Hub", nullptr, Vector3f(0, -70, 0));
        hub->set_enabled(false);
        hub->CameraPoint = Game::Module::Custom;
        m_Select = Box("btnSelect", Vector3f(3, 0, 0));
        auto* swipe = Script(m_Camera->GetGameObject())->AddComponent<SlideVehicle>();
        swipe->MyCamera = m_Garage;
        swipe->MyControl = hub;
        swipe->btnSelect = ColliderOf(m_Select);
        m_Hub = hub;
        return swipe;
    }
    // A press at `from` held `frames` frames (the press frame counts), moving to `to` on the
    // second, then released unless `release` is false.
    void Press(Vector2f from, Vector2f to, int frames, bool release = true)
    {
        PointerFrame({inputtest::MakeTouch(0, from.x, from.y, kTouchBegan)}, true);
        for (int i = 1; i < frames; ++i)
            PointerFrame({inputtest::MakeTouch(0, to.x, to.y, kTouchMoved)}, true);
        if (!release)
            return;
        PointerFrame({inputtest::MakeTouch(0, to.x, to.y, kTouchEnded)}, false);
        PointerFrame({}, false);
    }
    int Front() { return m_Garage->TargetSons; }
    void Settle()
    {
        RunFor(0.6);
        m_Garage->TargetSons = 1;
        CameraBehaviour::State = Phase::SelectMoto;
    }

    CameraBehaviour* m_Garage = nullptr;
    Game::CameraNavigation* m_Hub = nullptr;
    Ormel::GameObject* m_Select = nullptr;
};

TEST_F(KartViewTest, ASidewaysPressSlidesOnceAndAnUprightOneDoesNothing)
{
    Swipe();
    Vector2f from(300, 250);
    struct Case
    {
        Vector2f to;
        int front;
    };
    // 40 right and 10 down brings the previous kart; the mirror the next; as far up as across
    // nothing.
    const Case cases[] = {{Vector2f(340, 240), 0}, {Vector2f(260, 240), 2}, {Vector2f(340, 210), 1}};
    for (const Case& c : cases)
    {
        Press(from, c.to, 3);
        EXPECT_EQ(Front(), c.front) << c.to.x << "," << c.to.y;
        Settle();
    }
    // Outside the customisation module nothing slides.
    m_Hub->CameraPoint = Game::Module::Char;
    Press(from, Vector2f(340, 240), 3);
    EXPECT_EQ(Front(), 1);
}

TEST_F(KartViewTest, APressHeldTenFramesIsJudgedAtTheTenthAndOneOnTheSelectButtonNever)
{
    Swipe();
    Press(Vector2f(300, 250), Vector2f(340, 250), 9, false);
    EXPECT_EQ(Front(), 1);
    PointerFrame({inputtest::MakeTouch(0, 340, 250, kTouchMoved)}, true);
    EXPECT_EQ(Front(), 0) << "judged at the tenth frame, still held";
    Settle();
    PointerFrame({inputtest::MakeTouch(0, 200, 250, kTouchMoved)}, true);
    PointerFrame({inputtest::MakeTouch(0, 200, 250, kTouchEnded)}, false);
    PointerFrame({}, false);
    EXPECT_EQ(Front(), 1) << "the rest of that press is ignored";

    Vector2f button = Pixel(m_Select);
    Press(button, Vector2f(button.x - 200, button.y), 3);
    EXPECT_EQ(Front(), 1);
}

TEST_F(KartViewTest, TheOrbitFliesToItsPlaceClampsTiltAndZoomAndStopsOnACollider)
{
    Ormel::GameObject* object = Make("Orbit", Vector3f(0, 0, -10));
    auto* orbit = AddScript<RotateCameraVehicle>(object);
    orbit->set_enabled(false);
    orbit->target = Node("Target", nullptr, Vector3f(190, -18, 0));
    orbit->Element = Node("Element", nullptr, Vector3f(190, -18, 3));
    orbit->RayCamera = static_cast<OrmelEngine::Camera*>(ScriptObjectFor(m_Camera));
    orbit->set_enabled(true);
    EXPECT_FLOAT_EQ(orbit->distance, 3.0f);
    RunFor(0.4);
    EXPECT_FALSE(orbit->EnableScript) << "the orbit waits for the flight";
    EXPECT_LT(OrmelEngine::Vector3::Distance(orbit->get_transform()->get_position(), {190.7f, -18.5f, 4.2f}), 1.0f);
    RunFor(0.15);
    EXPECT_TRUE(orbit->EnableScript);

    // A long upward drag off every collider: the tilt stops at its limit.
    PointerFrame({inputtest::MakeTouch(0, 100, 100, kTouchBegan)}, true);
    for (int i = 0; i < 5; ++i)
        PointerFrame({Moved(0, 100, 100, 0, -100)}, true);
    EXPECT_FLOAT_EQ(orbit->y, 80.0f);
    for (int i = 0; i < 5; ++i)
        PointerFrame({Moved(0, 100, 100, 0, 100)}, true);
    EXPECT_FLOAT_EQ(orbit->y, 0.0f);

    // Fingers far apart: the zoom stops at 4.
    PointerFrame({inputtest::MakeTouch(0, 100, 100, kTouchBegan), inputtest::MakeTouch(1, 120, 100, kTouchBegan)}, true);
    PointerFrame({Moved(0, 50, 100, -50, 0), Moved(1, 900, 100, 780, 0)}, true);
    EXPECT_FLOAT_EQ(orbit->distance, 4.0f);
    PointerFrame({Moved(0, 450, 100, 400, 0), Moved(1, 460, 100, -440, 0)}, true);
    EXPECT_FLOAT_EQ(orbit->distance, 1.5f);

    // A finger on a collider: the camera does not move that step.
    Ormel::GameObject* box = Box("Item", Vector3f(0, 0, 0));
    Vector2f at = Pixel(box);
    PointerFrame({inputtest::MakeTouch(0, at.x, at.y, kTouchBegan)}, true);
    OrmelEngine::Vector3 before = orbit->get_transform()->get_position();
    float x = orbit->x;
    PointerFrame({Moved(0, at.x, at.y, 5, 5)}, true);
    EXPECT_EQ(orbit->get_transform()->get_position(), before);
    EXPECT_EQ(orbit->x, x);

    EXPECT_FLOAT_EQ(RotateCameraVehicle::ClampAngle(-400.0f, 0.0f, 80.0f), 0.0f);
    EXPECT_FLOAT_EQ(RotateCameraVehicle::ClampAngle(420.0f, 0.0f, 80.0f), 60.0f);
    orbit->set_enabled(false);
    EXPECT_FALSE(orbit->EnableScript);
}
} // namespace garagekartview
} // namespace garagetest
