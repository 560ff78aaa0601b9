// The drag cameras: the missing bounds root, the ignored first drag, a drag moving the camera
// against the finger, confinement at once with `Momentum` and by a spring on release with
// `MomentumAndSpring`, the wheel's factor of 0, and the forwarder on a widget.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/GameScripts.h"
#include "game/uikit/SpringPosition.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UIDraggableCamera.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace uidragcameratest
{
using Game::UICamera;
using Game::UIDraggableCamera;
using OrmelEngine::Vector2;
using OrmelEngine::Vector3;

// Each test puts one orthographic camera over the board, calls the drag component directly and
// reads the outcome from the camera's world x. SetUp publishes a fresh touch through the static
// `UICamera::currentTouch`, and MakeCamera then builds the camera and runs a frame, so the
// component has been through its first update before a test presses, drags or scrolls. Drags take
// effect within the call; the spring needs further frames, which the tests run themselves.
class DragCameras : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        m_Screen = std::make_unique<ScreenSizeForTest>(200, 200);
        touch = Game::NewObject<UICamera::MouseOrTouch>();
        UICamera::currentTouch = touch;
        // A 400 x 400 board around the origin under a 200 x 200 view: the camera may move 100
        // units each way.
        board = MakeObject("Board");
        FillingWidget* w = MakeFilling("Tiles", board, nullptr, 0);
        w->set_width(400);
        w->set_height(400);
    }
    void TearDown() override
    {
        // The static outlives the fixture, so it is cleared before the next test can see this
        // touch.
        UICamera::currentTouch = nullptr;
        DestroyMade();
        m_Screen.reset();
        UIKitTest::TearDown();
    }
    UIDraggableCamera* MakeCamera(bool withRoot = true)
    {
        OrmelEngine::GameObject* go = MakeObject("Camera", Vector3{0, 0, -10});
        cam = go->AddComponent<OrmelEngine::Camera>();
        cam->set_orthographic(true);
        // Half the view height is 100 units on a 200 pixel screen, so one pixel of drag equals one
        // world unit.
        cam->set_orthographicSize(100.0f);
        auto* drag = go->AddComponent<UIDraggableCamera>();
        // The root has to be in place before the frame below: a component that finds none by then
        // logs the error and disables itself.
        if (withRoot)
            drag->rootForBounds = board->get_transform();
        ormel::support::RunFrame(1.0 / 30);
        return drag;
    }
    float X() { return cam->get_transform()->get_position().x; }

    UICamera::MouseOrTouch* touch = nullptr;
    OrmelEngine::GameObject* board = nullptr;
    OrmelEngine::Camera* cam = nullptr;
    std::unique_ptr<ScreenSizeForTest> m_Screen;
};

TEST_F(DragCameras, WithoutARootForBoundsTheCameraReportsItsPathAndSwitchesOff)
{
    // Recording starts before MakeCamera because the message is logged while that call runs.
    LogRecorder log;
    UIDraggableCamera* drag = MakeCamera(false);
    const std::string path = Utf8(Game::VEXATools::GetHierarchy(drag->get_gameObject()));
    EXPECT_EQ(log.CountContaining(path + " needs the 'Root For Bounds' parameter to be set"), 1) << log.Texts();
    EXPECT_FALSE(drag->get_enabled());
    // Disabling a component does not stop direct calls, so Press itself has to refuse.
    drag->Press(true);
    EXPECT_FALSE(drag->mPressed) << "a press does nothing without the root";
}

TEST_F(DragCameras, TheFirstDragIsIgnoredAndADragMovesTheCameraAgainstTheFinger)
{
    UIDraggableCamera* drag = MakeCamera();
    auto* forwarder = board->AddComponent<Game::UIDragCamera>();
    forwarder->draggableCamera = drag;
    // Starting from `Always` makes the change visible: the ignored drag must keep it, the one that
    // moves the camera must replace it.
    touch->clickNotification = Game::UICameraClickNotification::Always;
    forwarder->OnPress(true);
    forwarder->OnDrag(Vector2{10, 0});
    EXPECT_EQ(X(), 0.0f) << "the first drag event of a press moves nothing";
    EXPECT_EQ(touch->clickNotification, Game::UICameraClickNotification::Always);
    forwarder->OnDrag(Vector2{10, 0});
    // Two drags of 10 give -10, not -20: the ignored movement is dropped, not added to the next
    // one.
    EXPECT_NEAR(X(), -10.0f, 1e-4f);
    EXPECT_EQ(touch->clickNotification, Game::UICameraClickNotification::BasedOnDelta);
    EXPECT_LT(drag->get_currentMomentum().x, 0.0f);
}

TEST_F(DragCameras, MomentumUndoesLeavingTheBoundsAtOnceAndTheSpringBringsTheCameraBackOnRelease)
{
    UIDraggableCamera* drag = MakeCamera();
    // With the smooth start on, the single drag below would be swallowed as the first of its
    // press.
    drag->smoothDragStart = false;
    drag->dragEffect = UIDraggableCamera::DragEffect::Momentum;
    drag->Press(true);
    // This asks for x = 150, past the limit of (400 - 200) / 2 = 100, and no frame runs before the
    // check, so the drag itself must pull the camera back.
    drag->Drag(Vector2{-150, 0});
    const float edge = X();
    EXPECT_GT(edge, 95.0f);
    EXPECT_LT(edge, 105.0f) << "held at the board's edge";
    EXPECT_FALSE(drag->ConstrainToBounds(true)) << "nothing left outside";
    EXPECT_EQ(drag->get_currentMomentum().x, 0.0f);
    drag->Press(false);

    drag->dragEffect = UIDraggableCamera::DragEffect::MomentumAndSpring;
    drag->Press(true);
    // The camera still stands at the edge, so this takes it to about 160.
    drag->Drag(Vector2{-60, 0});
    EXPECT_NEAR(X(), edge + 60.0f, 1e-3f) << "while held the camera may leave the bounds";
    drag->Press(false);
    // The test adds no SpringPosition, so finding one shows that the release attached it.
    auto* spring = drag->GetComponent<Game::SpringPosition>();
    ASSERT_NE(spring, nullptr);
    EXPECT_TRUE(spring->get_enabled());
    EXPECT_EQ(spring->strength, 13.0f);
    EXPECT_TRUE(spring->worldSpace);
    EXPECT_NEAR(spring->target.x, edge, 1e-3f);
    // Left-over momentum would move the camera as well; with it at zero, the 3 seconds of frames
    // show the spring alone.
    drag->set_currentMomentum(Vector2{0, 0});
    for (int i = 0; i < 90; ++i)
        ormel::support::RunFrame(1.0 / 30);
    EXPECT_NEAR(X(), edge, 0.5f);
}

TEST_F(DragCameras, AWheelWithAFactorOfZeroDoesNothing)
{
    UIDraggableCamera* drag = MakeCamera();
    drag->Scroll(5.0f);
    EXPECT_EQ(drag->mScroll, 0.0f);
    for (int i = 0; i < 5; ++i)
        ormel::support::RunFrame(1.0 / 30);
    EXPECT_EQ(X(), 0.0f);
    drag->scrollWheelFactor = 0.25f;
    drag->Scroll(4.0f);
    EXPECT_EQ(drag->mScroll, 1.0f);
    // Added to the pending 1, this turn of -4 * 0.25 = -1 would give 0; the expected -1 shows that
    // the opposite sign discards it.
    drag->Scroll(-4.0f);
    EXPECT_EQ(drag->mScroll, -1.0f) << "a turn the other way drops what was pending";
}
} // namespace uidragcameratest
} // namespace uikittest
