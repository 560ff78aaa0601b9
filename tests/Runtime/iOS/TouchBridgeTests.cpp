// The touch bridge: platform touch batches, the closed input frame scripts read, finger slots,
// per-view rules, screen coordinates and the acceleration events of an input frame.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Log/LogMessage.h"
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
std::vector<std::string> s_Logged;

void RecordLog(const char* text, int, const char* file, int line, uint32_t mode, int, int)
{
    std::string logged(text);
    while (!logged.empty() && logged.back() == '\n')
        logged.pop_back();
    s_Logged.push_back(logged + "|" + file + "|" + std::to_string(line) + "|" +
                       std::to_string((int)LogTypeForMode(mode)));
}

// A 320 x 480 point main view on a 640 x 960 pixel screen; an input manager in its slot.
class TouchBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenManager();
        static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(640, 960);
        m_MainView.width = 320.0;
        m_MainView.height = 480.0;
        SetInputMainView(&m_MainView);
        SetManagerInContext(kInputManagerSlot, &m_Input);
        InputInit();
        ResetMouseEmulation();
        GetInputEventQueue().Clear();
        s_Logged.clear();
        SetLogListener(RecordLog);
    }
    void TearDown() override
    {
        SetLogListener(nullptr);
        InputShutdown();
        ClearViewTouchProcessing(&m_MainView);
        SetInputMainView(nullptr);
        SetManagerInContext(kInputManagerSlot, nullptr);
        ReleaseScreenManager();
    }

    apple::UITouch* Finger(double x, double y, apple::UIView* view = nullptr)
    {
        m_Touches.emplace_back();
        apple::UITouch* touch = &m_Touches.back();
        touch->view = view != nullptr ? view : &m_MainView;
        touch->x = touch->previousX = x;
        touch->y = touch->previousY = y;
        touch->phase = apple::UITouchPhaseBegan;
        touch->timestamp = m_Clock;
        return touch;
    }
    void Move(apple::UITouch* touch, double x, double y, double timestamp, int phase = apple::UITouchPhaseMoved)
    {
        touch->previousX = touch->x;
        touch->previousY = touch->y;
        touch->x = x;
        touch->y = y;
        touch->phase = phase;
        touch->timestamp = timestamp;
    }
    // One batch of the changed touches; `all` is every touch still on the screen plus them.
    void Batch(std::vector<const apple::UITouch*> changed, std::vector<const apple::UITouch*> all = {})
    {
        for (const apple::UITouch* touch : changed)
            all.push_back(touch);
        ProcessTouchEvents(changed, all);
    }
    std::vector<Touch> CloseFrame()
    {
        m_Input.InputEndFrame();
        GetInputEventQueue().Clear();
        UpdateFrameTouches();
        return FrameTouches();
    }
    static std::vector<Touch> FrameTouches()
    {
        std::vector<Touch> touches;
        Touch touch;
        for (int i = 0; i < GetFrameTouchCount(); ++i)
        {
            EXPECT_TRUE(GetFrameTouch(i, touch));
            touches.push_back(touch);
        }
        return touches;
    }

    apple::UIView m_MainView;
    InputManager m_Input{kMemBaseObject};
    std::deque<apple::UITouch> m_Touches;
    double m_Clock = 10.0;
};
} // namespace

TEST_F(TouchBridgeTest, PhasesOverFrames)
{
    // Down and up within one tick: Began in one frame, Ended in the next, once each.
    apple::UITouch* tap = Finger(10, 20);
    Batch({tap});
    Move(tap, 10, 20, 10.05, apple::UITouchPhaseEnded);
    Batch({tap});
    std::vector<Touch> frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchBegan, frame[0].phase);
    frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchEnded, frame[0].phase);
    EXPECT_TRUE(CloseFrame().empty());

    // Moved then Stationary in one frame reads Moved; two moves sum deltas and time deltas.
    apple::UITouch* held = Finger(100, 100);
    Batch({held});
    CloseFrame();
    Move(held, 110, 100, 10.25);
    Batch({held});
    Move(held, 110, 100, 10.5, apple::UITouchPhaseStationary);
    Batch({held});
    frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchMoved, frame[0].phase);
    EXPECT_FLOAT_EQ(20.0f, frame[0].positionDelta.x); // 10 points at 2 pixels a point
    EXPECT_FLOAT_EQ(0.5f, frame[0].timeDelta);

    Move(held, 120, 90, 11.0);
    Batch({held});
    Move(held, 125, 80, 11.25);
    Batch({held});
    frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchMoved, frame[0].phase);
    EXPECT_FLOAT_EQ(30.0f, frame[0].positionDelta.x);
    EXPECT_FLOAT_EQ(40.0f, frame[0].positionDelta.y); // upwards on the screen: y grows
    EXPECT_FLOAT_EQ(0.75f, frame[0].timeDelta);
    EXPECT_FLOAT_EQ(125.0f, frame[0].rawPosition.x);
    EXPECT_FLOAT_EQ(80.0f, frame[0].rawPosition.y);

    // A held finger without events stands still with no movement.
    frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchStationary, frame[0].phase);
    EXPECT_EQ(0.0f, frame[0].positionDelta.x);
    EXPECT_EQ(0.0f, frame[0].positionDelta.y);
    EXPECT_FLOAT_EQ(0.75f, frame[0].timeDelta); // kept from its last event
    EXPECT_EQ(1, GetActiveTouchCount());
}

TEST_F(TouchBridgeTest, AStaleTouchIsCancelledOnceAndNotReportedAgain)
{
    apple::UITouch* lost = Finger(10, 10);
    apple::UITouch* other = Finger(50, 50);
    Batch({lost, other});
    ASSERT_EQ(2u, CloseFrame().size());

    // The platform lists only the other finger: the lost one is cancelled, with one error.
    Move(other, 60, 50, 10.1);
    ProcessTouchEvents({other}, {other});
    ASSERT_EQ(1u, s_Logged.size());
    EXPECT_EQ("Stale touch detected!||345|0", s_Logged[0]);
    std::vector<Touch> frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(1, frame[0].fingerId);
    Batch({other}, {});
    EXPECT_EQ(1u, s_Logged.size()); // cancelled already: no second error
    frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(1, frame[0].fingerId);

    // Its slot is free for the next finger; an empty all-touches set cancels everything held.
    apple::UITouch* next = Finger(5, 5);
    ProcessTouchEvents({next}, {});
    EXPECT_EQ(3u, s_Logged.size());
    frame = CloseFrame();
    ASSERT_EQ(1u, frame.size()); // the new finger's event was this frame's: its end shows
    EXPECT_EQ(0, frame[0].fingerId);
    EXPECT_EQ(kTouchCanceled, frame[0].phase);
    EXPECT_EQ(0, GetActiveTouchCount());
}

TEST_F(TouchBridgeTest, FingerIdsAreReusedLowestFirstAndThe129thFingerIsDropped)
{
    apple::UITouch* a = Finger(1, 1);
    apple::UITouch* b = Finger(2, 2);
    apple::UITouch* c = Finger(3, 3);
    Batch({a, b, c});
    CloseFrame();
    Move(a, 1, 1, 11.0, apple::UITouchPhaseEnded);
    Move(b, 2, 2, 11.0, apple::UITouchPhaseEnded);
    Batch({a, b}, {c});
    CloseFrame();
    apple::UITouch* d = Finger(4, 4);
    apple::UITouch* e = Finger(5, 5);
    Batch({d, e}, {c});
    std::vector<Touch> frame = CloseFrame();
    ASSERT_EQ(3u, frame.size());
    EXPECT_EQ(0, frame[0].fingerId); // d
    EXPECT_FLOAT_EQ(8.0f, frame[0].position.x);
    EXPECT_EQ(1, frame[1].fingerId); // e
    EXPECT_EQ(2, frame[2].fingerId); // c
    EXPECT_EQ(kTouchStationary, frame[2].phase);

    InputInit();
    std::vector<const apple::UITouch*> fingers;
    for (int i = 0; i < kMaxTouchSlots + 1; ++i)
        fingers.push_back(Finger(i, i));
    ProcessTouchEvents(fingers, fingers);
    frame = CloseFrame();
    ASSERT_EQ((size_t)kMaxTouchSlots, frame.size());
    EXPECT_EQ(kMaxTouchSlots - 1, frame.back().fingerId);
    EXPECT_EQ(kMaxTouchSlots, GetLiveTouchCount());
    // The first 128 keep working.
    apple::UITouch* first = const_cast<apple::UITouch*>(fingers[0]);
    Move(first, 30, 30, 12.0);
    ProcessTouchEvents({first}, std::vector<const apple::UITouch*>(fingers.begin(), fingers.end() - 1));
    frame = CloseFrame();
    ASSERT_EQ((size_t)kMaxTouchSlots, frame.size());
    EXPECT_EQ(kTouchMoved, frame[0].phase);
    EXPECT_TRUE(s_Logged.empty());
}

TEST_F(TouchBridgeTest, ViewRulesAndScreenCoordinates)
{
    Vector2f point = ViewPointToScreen(&m_MainView, 10, 20);
    EXPECT_FLOAT_EQ(20.0f, point.x);
    EXPECT_FLOAT_EQ(920.0f, point.y);

    apple::UIView toolbar;
    toolbar.width = 320;
    toolbar.height = 48;
    apple::UIView banner;
    banner.width = 320;
    banner.height = 50;
    SetViewTouchProcessing(&toolbar, 0);
    SetViewTouchProcessing(&banner, 1);
    apple::UITouch* ignored = Finger(10, 20, &toolbar);
    apple::UITouch* measured = Finger(10, 20, &banner);
    Batch({ignored, measured});
    std::vector<Touch> frame = CloseFrame();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(0, frame[0].fingerId);
    EXPECT_FLOAT_EQ(920.0f, frame[0].position.y); // against the main view's 480 points

    // Without a rule, the banner's own 50 points count.
    ClearViewTouchProcessing(&banner);
    apple::UITouch* own = Finger(10, 20, &banner);
    Batch({own}, {measured});
    frame = CloseFrame();
    ASSERT_EQ(2u, frame.size());
    EXPECT_FLOAT_EQ(960.0f * (1.0f - 20.0f / 50.0f), frame[1].position.y);
    ClearViewTouchProcessing(&toolbar);

    m_MainView.multipleTouchEnabled = true;
    EXPECT_TRUE(IsMultiTouchEnabled());
    SetInputMainView(nullptr);
    EXPECT_FALSE(IsMultiTouchEnabled());
    // A view without area sends its points to the origin rather than dividing by zero.
    apple::UIView empty;
    EXPECT_EQ(0.0f, ViewPointToScreen(&empty, 3, 4).x);
}

TEST_F(TouchBridgeTest, AccelerationEventsHoldOneInputFramesSamples)
{
    EXPECT_TRUE(GetAccelerationEvents().empty());
    AddAccelerationSample(0.1f, 0.2f, -1.0f, 100.0);
    AddAccelerationSample(0.3f, 0.2f, -1.0f, 100.016);
    std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(0.0f, events[0].timeDelta); // the very first sample
    EXPECT_EQ((float)(100.016 - 100.0), events[1].timeDelta);
    EXPECT_FLOAT_EQ(0.3f, GetAcceleration().x);

    // A frame without samples keeps the list; the next sample starts the new frame's list and
    // measures from the last timestamp of the frame before.
    UpdateFrameTouches();
    UpdateFrameTouches();
    EXPECT_EQ(2u, GetAccelerationEvents().size());
    AddAccelerationSample(0.5f, 0.0f, -1.0f, 100.05);
    events = GetAccelerationEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ((float)(100.05 - 100.016), events[0].timeDelta);
    EXPECT_FLOAT_EQ(0.5f, events[0].x);

    ClearAccelerationEvents();
    EXPECT_TRUE(GetAccelerationEvents().empty());
    EXPECT_EQ(0.0f, GetAcceleration().x);
    EXPECT_EQ(1.0f, GetSensorState().attitude[3]);
}
