// Input events: the queue's order and ownership of command names, and the mouse events
// the touch bridge makes from one tick of touches.

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"

namespace
{
// Tests the event queue directly and the mouse events made from successive touch counts. Drain
// pops until the queue reports empty, so a test can compare everything queued so far as one vector
// and go on with an empty queue. The touch tests pass one TouchEventState through all their calls,
// because a press, a drag or a release can only be told by comparison with the call before.
std::vector<InputEvent> Drain(InputEventQueue& queue)
{
    std::vector<InputEvent> events;
    InputEvent event;
    while (queue.Pop(event))
        events.push_back(event);
    return events;
}
}

TEST(InputEventQueue, PopsOldestFirstAndNeverQueuesIgnore)
{
    InputEventQueue queue;
    InputEvent event;
    queue.Push(event);
    EXPECT_EQ(0, queue.Size());

    for (int button = 0; button < 3; ++button)
    {
        event.type = kMouseDown;
        event.button = button;
        queue.Push(event);
    }
    // Marks the middle event through the reference Get returns. The sweep runs from the last index
    // down, so a deletion does not shift the indices still to be visited; buttons 0 and 2 remain.
    queue.Get(1).type = kUsed;
    for (int i = queue.Size() - 1; i >= 0; --i)
        if (queue.Get(i).GetType() == kUsed)
            queue.Delete(i);

    InputEvent out;
    // 99 is no button pushed here, so reading 0 shows that the pop wrote it. The last, failing pop
    // must leave the 2 from the pop before.
    out.button = 99;
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(0, out.button);
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(2, out.button);
    EXPECT_FALSE(queue.Pop(out));
    EXPECT_EQ(2, out.button);
}

TEST(InputEventQueue, CommandNamesAreOwnedByEachCopy)
{
    InputEventQueue queue;
    {
        InputEvent source;
        source.type = kExecuteCommand;
        source.SetCommandName("Copy");
        queue.Push(source);
    }
    InputEvent out;
    // The target already holds a name, so the pop has to replace it, and the event that was pushed
    // has gone out of scope by now.
    out.SetCommandName("Paste");
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_STREQ("Copy", out.GetCommandName());
    InputEvent copy(out);
    out.SetCommandName(nullptr);
    EXPECT_STREQ("Copy", copy.GetCommandName());
    copy = out;
    EXPECT_EQ(nullptr, copy.GetCommandName());
}

TEST(TouchMouseEvents, TapThenReleaseWithTheOffScreenMouseUp)
{
    InputManager input(kMemBaseObject);
    InputEventQueue queue;
    TouchEventState state;
    input.SetMousePosition(Vector2f(100.0f, 1000.0f));
    // The event's y is measured from the opposite edge: with a height of 1136, a position at 1000
    // becomes 1136 - 1000 = 136.
    PushTouchMouseEvents(queue, state, input, 1, 1, 1136.0f);
    std::vector<InputEvent> events = Drain(queue);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(kMouseDown, events[0].GetType());
    EXPECT_EQ(100.0f, events[0].mousePosition.x);
    EXPECT_EQ(136.0f, events[0].mousePosition.y);
    EXPECT_EQ(1.0f, events[0].pressure);
    EXPECT_EQ(1, events[0].clickCount);

    // Held without movement: nothing.
    PushTouchMouseEvents(queue, state, input, 1, 1, 1136.0f);
    EXPECT_EQ(0, queue.Size());

    PushTouchMouseEvents(queue, state, input, 0, 2, 1136.0f);
    events = Drain(queue);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(kMouseUp, events[0].GetType());
    EXPECT_EQ(2, events[0].clickCount);
    EXPECT_EQ(kMouseUp, events[1].GetType());
    EXPECT_EQ(0, events[1].button);
    EXPECT_EQ(3.4028235e38f, events[1].mousePosition.x);
    EXPECT_EQ(FLT_MAX, events[1].mousePosition.y);
    EXPECT_EQ(0.0f, events[1].pressure);
    EXPECT_EQ(0, events[1].clickCount);
}

TEST(TouchMouseEvents, MotionIsAMoveOrADragOfTheHeldButton)
{
    InputManager input(kMemBaseObject);
    InputEventQueue queue;
    TouchEventState state;
    // No end of frame runs in this test, so the delta stays at 4 and each of the five calls sees
    // motion.
    input.SetMouseDelta(Vector2f(4.0f, 0.0f));
    PushTouchMouseEvents(queue, state, input, 1, 1, 100.0f); // landed away: a move, then the down
    PushTouchMouseEvents(queue, state, input, 1, 1, 100.0f); // moving while down
    PushTouchMouseEvents(queue, state, input, 2, 1, 100.0f); // a second finger arrives
    PushTouchMouseEvents(queue, state, input, 2, 1, 100.0f);
    PushTouchMouseEvents(queue, state, input, 1, 1, 100.0f); // it lifts
    struct Expected
    {
        EventType type;
        int button;
    } expected[] = {{kMouseMove, 0}, {kMouseDown, 0}, {kMouseDrag, 0}, {kMouseDrag, 0}, {kMouseDown, 1},
                    {kMouseDrag, 1}, {kMouseDrag, 0}, {kMouseUp, 1},   {kMouseUp, 0}};
    std::vector<InputEvent> events = Drain(queue);
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), events.size());
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ(expected[i].type, events[i].GetType()) << i;
        EXPECT_EQ(expected[i].button, events[i].button) << i;
    }
    EXPECT_EQ(4.0f, events[2].delta.x);
}
