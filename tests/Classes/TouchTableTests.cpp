// The shell's touch table: what each closed input frame reports of the fingers, fed through
// the in-process device source as the shell feeds it once a tick.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/InputDevices.h"
#include "Runtime/Input/InputManager.h"

namespace
{
// Drives the touch table the way the shell does: a test queues touch events on the device source,
// Tick feeds them and closes the frame, and the returned touches are compared with what the frame
// should report. State carries over from tick to tick, so phases depend on the order of the calls.
// One test works on a TouchTable of its own to control the steps within a frame.
class TouchFrames : public ::testing::Test
{
protected:
    // One tick: the queued events reach the table and the frame closes.
    std::vector<Touch> Tick()
    {
        // The table is filled before the frame closes and read afterwards. The queue outlives the
        // tick, so it is cleared to keep old events out of the next one.
        m_Source.FeedInput(m_Input, m_Queue);
        m_Input.InputEndFrame();
        m_Queue.Clear();
        std::vector<Touch> touches;
        const ITouchInput& table = m_Source.GetTouchTable();
        for (int i = 0; i < table.GetFrameTouchCount(); ++i)
        {
            Touch touch = {};
            EXPECT_TRUE(table.GetFrameTouch(i, touch));
            touches.push_back(touch);
        }
        return touches;
    }

    InputManager m_Input{kMemBaseObject};
    InputEventQueue m_Queue;
    // The height used to flip y: a touch at y 20 has a raw y of 1000 - 20 = 980.
    InputDeviceSource m_Source{1000.0f};
};
} // namespace

TEST_F(TouchFrames, ATapWithinOneTickIsBeganInOneFrameAndEndedInTheNext)
{
    m_Source.TouchBegan(70, Vector2f(100.0f, 200.0f), 1.0);
    // Both events are fed in the first tick, yet the end is held back for a frame; otherwise the
    // game would never see the finger begin.
    m_Source.TouchEnded(70, Vector2f(100.0f, 200.0f), 1.05);
    std::vector<Touch> frame = Tick();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchBegan, frame[0].phase);
    EXPECT_EQ(0, frame[0].fingerId);
    EXPECT_EQ(1, m_Source.GetTouchTable().GetActiveTouchCount());

    // No new events here: this frame reports the end that was held back.
    frame = Tick();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchEnded, frame[0].phase);
    EXPECT_EQ(0.0f, frame[0].positionDelta.x);
    EXPECT_EQ(0, m_Source.GetTouchTable().GetActiveTouchCount());

    EXPECT_TRUE(Tick().empty());
    Touch untouched = {};
    // The 99 is a marker: a refused index, past the end or negative, must leave the caller's touch
    // as it was.
    untouched.fingerId = 99;
    EXPECT_FALSE(m_Source.GetTouchTable().GetFrameTouch(0, untouched));
    EXPECT_FALSE(m_Source.GetTouchTable().GetFrameTouch(-1, untouched));
    EXPECT_EQ(99, untouched.fingerId);
}

TEST_F(TouchFrames, MovesAddUpWithinAFrameAndAFingerWithoutNewsStandsStill)
{
    m_Source.TouchBegan(5, Vector2f(10.0f, 20.0f), 2.0);
    std::vector<Touch> frame = Tick();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(10.0f, frame[0].rawPosition.x);
    EXPECT_EQ(980.0f, frame[0].rawPosition.y); // the view's top-down points
    EXPECT_EQ(1, frame[0].tapCount);

    // From (10, 20) through (13, 24) to (15, 30) the deltas add up to (5, 10), and the times to
    // 0.25 + 0.25 = 0.5.
    m_Source.TouchMoved(5, Vector2f(13.0f, 24.0f), 2.25);
    m_Source.TouchMoved(5, Vector2f(15.0f, 30.0f), 2.5);
    frame = Tick();
    ASSERT_EQ(1u, frame.size());
    EXPECT_EQ(kTouchMoved, frame[0].phase);
    EXPECT_EQ(15.0f, frame[0].position.x);
    EXPECT_EQ(30.0f, frame[0].position.y);
    EXPECT_EQ(5.0f, frame[0].positionDelta.x);
    EXPECT_EQ(10.0f, frame[0].positionDelta.y);
    EXPECT_FLOAT_EQ(0.5f, frame[0].timeDelta);

    frame = Tick();
    ASSERT_EQ(1u, frame.size());
    // Without events the phase and the position delta are reset, while position and time delta
    // stay.
    EXPECT_EQ(kTouchStationary, frame[0].phase);
    EXPECT_EQ(0.0f, frame[0].positionDelta.x);
    EXPECT_EQ(0.0f, frame[0].positionDelta.y);
    EXPECT_FLOAT_EQ(0.5f, frame[0].timeDelta) << "kept from the last news";
    EXPECT_EQ(15.0f, frame[0].position.x);

    // A clock that runs backwards adds no time.
    m_Source.TouchMoved(5, Vector2f(16.0f, 30.0f), 1.0);
    frame = Tick();
    // From 2.5 back to 1.0 would be -1.5; the table reports 0 instead.
    EXPECT_EQ(0.0f, frame[0].timeDelta);
}

TEST_F(TouchFrames, AStationaryReportAfterAMoveInTheSameFrameKeepsTheMove)
{
    TouchTable table(100.0f);
    table.ProcessTouch(1, kTouchBegan, Vector2f(1.0f, 1.0f), 0.0);
    table.UpdateFrameTouches();
    table.FreeFinishedSlots();
    table.ProcessTouch(1, kTouchMoved, Vector2f(2.0f, 1.0f), 0.1);
    // Reported at the point the move reached; the later phase must not hide that the finger moved
    // in this frame.
    table.ProcessTouch(1, kTouchStationary, Vector2f(2.0f, 1.0f), 0.2);
    table.UpdateFrameTouches();
    Touch touch = {};
    ASSERT_TRUE(table.GetFrameTouch(0, touch));
    EXPECT_EQ(kTouchMoved, touch.phase);
    // A phase that is none of the five is refused.
    EXPECT_FALSE(table.ProcessTouch(1, (TouchPhase)9, Vector2f(2.0f, 1.0f), 0.3));
}

TEST_F(TouchFrames, FingerIdsAreReusedLowestFreeSlotFirst)
{
    m_Source.TouchBegan(100, Vector2f(1.0f, 1.0f));
    m_Source.TouchBegan(200, Vector2f(2.0f, 2.0f));
    m_Source.TouchBegan(300, Vector2f(3.0f, 3.0f));
    std::vector<Touch> frame = Tick();
    ASSERT_EQ(3u, frame.size());
    // The caller's ids 100, 200 and 300 become slot numbers, which are the ids a game sees.
    EXPECT_EQ(0, frame[0].fingerId);
    EXPECT_EQ(1, frame[1].fingerId);
    EXPECT_EQ(2, frame[2].fingerId);

    m_Source.TouchEnded(200, Vector2f(2.0f, 2.0f));
    frame = Tick();
    ASSERT_EQ(3u, frame.size());
    EXPECT_EQ(kTouchEnded, frame[1].phase);
    // The ended finger is still reported in this frame but no longer counts as active.
    EXPECT_EQ(2, m_Source.GetTouchTable().GetActiveTouchCount());

    // The ended finger's slot is free from the next batch on: the new finger takes id 1.
    m_Source.TouchBegan(400, Vector2f(4.0f, 4.0f));
    frame = Tick();
    ASSERT_EQ(3u, frame.size());
    EXPECT_EQ(1, frame[1].fingerId);
    EXPECT_EQ(kTouchBegan, frame[1].phase);
    EXPECT_EQ(4.0f, frame[1].position.x);
    EXPECT_EQ(kTouchStationary, frame[0].phase);
    EXPECT_EQ(kTouchStationary, frame[2].phase);
}

TEST_F(TouchFrames, OnlyTenFingersAreFollowed)
{
    // One finger more than the table holds, numbered from 0, so the last one has the id
    // kMaxActiveTouches.
    for (int finger = 0; finger < kMaxActiveTouches + 1; ++finger)
        m_Source.TouchBegan(finger, Vector2f((float)finger, 0.0f));
    std::vector<Touch> frame = Tick();
    ASSERT_EQ((size_t)kMaxActiveTouches, frame.size());
    // The eleventh finger is not held: its moves and its end are dropped too.
    m_Source.TouchMoved(kMaxActiveTouches, Vector2f(50.0f, 50.0f));
    m_Source.TouchEnded(kMaxActiveTouches, Vector2f(50.0f, 50.0f));
    // A held finger moves in the same frame, which shows that only the unheld finger's events are
    // dropped.
    m_Source.TouchMoved(0, Vector2f(0.0f, 5.0f));
    frame = Tick();
    ASSERT_EQ((size_t)kMaxActiveTouches, frame.size());
    EXPECT_EQ(kTouchMoved, frame[0].phase);
    // If the dropped events had been credited to another slot, that slot would not be stationary.
    for (int i = 1; i < kMaxActiveTouches; ++i)
        EXPECT_EQ(kTouchStationary, frame[i].phase) << i;
}
