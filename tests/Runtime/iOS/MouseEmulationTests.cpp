// The mouse made from touches: buttons from the number of fingers held, the pointer from the
// average of the frame's touches, and the events queued for the GUI, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <deque>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "Runtime/iOS/iPhoneMouseEmulation.h"
#include "platform/apple/UIKitViews.h"
#include "platform/apple/UITouch.h"

namespace
{
// A view of 100 x 100 points on a 100 x 100 pixel screen: a point is a pixel, y flipped.
class MouseEmulationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(100, 100);
        m_View.width = m_View.height = 100.0;
        SetInputMainView(&m_View);
        SetManagerInContext(kInputManagerSlot, &m_Input);
        InputInit();
        ResetMouseEmulation();
        GetInputEventQueue().Clear();
    }
    void TearDown() override
    {
        InputShutdown();
        SetInputMainView(nullptr);
        SetManagerInContext(kInputManagerSlot, nullptr);
        ReleaseScreenManager();
    }
    apple::UITouch* Down(double x, double y)
    {
        m_Touches.emplace_back();
        apple::UITouch* touch = &m_Touches.back();
        touch->view = &m_View;
        touch->x = touch->previousX = x;
        touch->y = touch->previousY = y;
        touch->phase = apple::UITouchPhaseBegan;
        m_Held.push_back(touch);
        return touch;
    }
    void Change(apple::UITouch* touch, int phase, double x, double y)
    {
        touch->previousX = touch->x;
        touch->previousY = touch->y;
        touch->x = x;
        touch->y = y;
        touch->phase = phase;
    }
    // Hands the touches to the bridge as one batch and closes the frame; the frame's events.
    std::vector<InputEvent> Tick(std::vector<const apple::UITouch*> changed)
    {
        m_Input.InputEndFrame();
        GetInputEventQueue().Clear();
        std::vector<const apple::UITouch*> all(m_Held.begin(), m_Held.end());
        if (!changed.empty())
            ProcessTouchEvents(changed, all);
        for (const apple::UITouch* touch : changed)
            if (touch->phase == apple::UITouchPhaseEnded)
                m_Held.erase(std::find(m_Held.begin(), m_Held.end(), touch));
        UpdateFrameTouches();
        std::vector<InputEvent> events;
        InputEvent event;
        while (GetInputEventQueue().Pop(event))
            events.push_back(event);
        return events;
    }

    apple::UIView m_View;
    InputManager m_Input{kMemBaseObject};
    std::deque<apple::UITouch> m_Touches;
    std::vector<const apple::UITouch*> m_Held;
};

struct Expected
{
    EventType type;
    int button;
};

void ExpectEvents(const std::vector<InputEvent>& events, std::vector<Expected> expected)
{
    ASSERT_EQ(expected.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(expected[i].type, events[i].GetType()) << i;
        EXPECT_EQ(expected[i].button, events[i].button) << i;
    }
}
} // namespace

TEST_F(MouseEmulationTest, OneFingerClicksTheLeftButton)
{
    apple::UITouch* finger = Down(30, 60);
    std::vector<InputEvent> events = Tick({finger});
    EXPECT_TRUE(m_Input.GetKeyDown(323));
    EXPECT_FLOAT_EQ(30.0f, m_Input.GetMousePosition().x);
    EXPECT_FLOAT_EQ(40.0f, m_Input.GetMousePosition().y);
    // The first frame's delta is the whole position: the move comes before the press.
    ExpectEvents(events, {{kMouseMove, 0}, {kMouseDown, 0}});
    EXPECT_FLOAT_EQ(60.0f, events[1].mousePosition.y); // GUI coordinates: from the top
    EXPECT_EQ(1, events[1].clickCount);
    EXPECT_EQ(1.0f, events[1].pressure);

    // Held without news: no movement, no event.
    EXPECT_TRUE(Tick({}).empty());
    EXPECT_TRUE(m_Input.GetKey(323));

    Change(finger, apple::UITouchPhaseEnded, 30, 60);
    events = Tick({finger});
    EXPECT_TRUE(m_Input.GetKeyUp(323));
    ExpectEvents(events, {{kMouseUp, 0}, {kMouseUp, 0}});
    EXPECT_EQ(FLT_MAX, events[1].mousePosition.x);
    EXPECT_EQ(FLT_MAX, events[1].mousePosition.y);
    EXPECT_TRUE(Tick({}).empty());
}

TEST_F(MouseEmulationTest, TwoAndThreeFingersPressTheRightAndMiddleButtons)
{
    Tick({Down(50, 50)}); // the first frame's pointer jump out of the way
    Change(const_cast<apple::UITouch*>(m_Held[0]), apple::UITouchPhaseEnded, 50, 50);
    Tick({m_Held[0]});
    m_Input.InputEndFrame();

    apple::UITouch* a = Down(40, 50);
    apple::UITouch* b = Down(60, 50);
    std::vector<InputEvent> events = Tick({a, b});
    EXPECT_TRUE(m_Input.GetKeyDown(323));
    EXPECT_TRUE(m_Input.GetKeyDown(324));
    EXPECT_FALSE(m_Input.GetKey(325));
    ExpectEvents(events, {{kMouseDown, 0}, {kMouseDown, 1}});

    apple::UITouch* c = Down(50, 20);
    events = Tick({c});
    EXPECT_TRUE(m_Input.GetKeyDown(325));
    // The pointer moved to the average of three; both buttons held: a right-button drag, and
    // no event for the middle button.
    ExpectEvents(events, {{kMouseDrag, 1}});

    Change(a, apple::UITouchPhaseEnded, 40, 50);
    Change(b, apple::UITouchPhaseEnded, 60, 50);
    Change(c, apple::UITouchPhaseEnded, 50, 20);
    events = Tick({a, b, c});
    for (int key : {323, 324, 325})
        EXPECT_TRUE(m_Input.GetKeyUp(key)) << key;
    ExpectEvents(events, {{kMouseUp, 0}, {kMouseUp, 0}, {kMouseUp, 1}, {kMouseUp, 0}});
}

TEST_F(MouseEmulationTest, AMovingHeldFingerDragsWithTheLeftButton)
{
    apple::UITouch* finger = Down(10, 10);
    ExpectEvents(Tick({finger}), {{kMouseMove, 0}, {kMouseDown, 0}});
    Change(finger, apple::UITouchPhaseMoved, 20, 15);
    std::vector<InputEvent> events = Tick({finger});
    ExpectEvents(events, {{kMouseDrag, 0}});
    EXPECT_FLOAT_EQ(10.0f, events[0].delta.x);
    EXPECT_FLOAT_EQ(-5.0f, events[0].delta.y);
    EXPECT_FLOAT_EQ(10.0f, m_Input.GetMouseDelta().x);
}

TEST_F(MouseEmulationTest, WithTouchToMouseOffTheKeysStayButEventsFollow)
{
    m_Input.SetSimulateMouseWithTouches(false);
    apple::UITouch* finger = Down(30, 30);
    ExpectEvents(Tick({finger}), {{kMouseMove, 0}, {kMouseDown, 0}});
    EXPECT_FALSE(m_Input.GetKey(323));
    EXPECT_FLOAT_EQ(70.0f, m_Input.GetMousePosition().y);
    Change(finger, apple::UITouchPhaseEnded, 30, 30);
    ExpectEvents(Tick({finger}), {{kMouseUp, 0}, {kMouseUp, 0}});
    EXPECT_FALSE(m_Input.GetKeyUp(323));
}
