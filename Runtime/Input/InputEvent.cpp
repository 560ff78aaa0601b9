/*
 * Copies and stores input events, keeps the queue they wait in, and turns the touches of one tick
 * into mouse events. An event owns its command name as a heap string, so copying one duplicates
 * that string. The queue lives between a start-up and a shut-down callback, and GetInputEventQueue
 * may be called only in between. PushTouchMouseEvents compares the touch count with the buttons
 * remembered in TouchEventState and pushes the differences.
 */
#include "Runtime/Input/InputEvent.h"

#include <cfloat>
#include <cstring>

#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Input/InputManager.h"

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // Without this test, self-assignment would free the name before copying it.
    if (this != &other)
    {
        delete[] commandName;
        commandName = nullptr;
        CopyFrom(other);
    }
    return *this;
}

InputEvent::~InputEvent()
{
    delete[] commandName;
}

// Overwrites the name pointer without freeing it, so the caller must have released any old name
// first, as the assignment does.
void InputEvent::CopyFrom(const InputEvent& other)
{
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    commandName = nullptr;
    SetCommandName(other.commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    // The old name goes before the new one is read, so name must not point into this event's own
    // string.
    delete[] commandName;
    commandName = nullptr;
    if (name != nullptr)
    {
        size_t length = strlen(name);
        commandName = new char[length + 1];
        memcpy(commandName, name, length + 1);
    }
}

void InputEventQueue::Push(const InputEvent& event)
{
    if (event.GetType() == kIgnore)
        return;
    m_Events.push_back(event);
}

bool InputEventQueue::Pop(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

namespace
{
InputEventQueue* s_InputEventQueue = nullptr;

void CreateInputEventQueue()
{
    s_InputEventQueue = new InputEventQueue();
}

void DestroyInputEventQueue()
{
    delete s_InputEventQueue;
    s_InputEventQueue = nullptr;
}

const bool s_QueueCallbacks = (AddStartupCallback(CreateInputEventQueue, DestroyInputEventQueue, 0), true);
}

InputEventQueue& GetInputEventQueue()
{
    return *s_InputEventQueue;
}

void PushTouchMouseEvents(InputEventQueue& queue, TouchEventState& state, const InputManager& input,
                          int activeTouches, int tapCount, float screenHeight)
{
    bool button0 = activeTouches >= 1;
    bool button1 = activeTouches >= 2;

    InputEvent event;
    // Flips y: with a screen height of 800, a pointer y of 100 becomes 700.
    event.mousePosition = Vector2f(input.GetMousePosition().x, screenHeight - input.GetMousePosition().y);
    event.delta = input.GetMouseDelta();
    event.pressure = 1.0f;
    event.clickCount = tapCount > 1 ? tapCount : 1;

    const Vector2f& mouse = input.GetMouseDelta();
    const Vector2f& scroll = input.GetScrollDelta();
    float moved = mouse.x * mouse.x + mouse.y * mouse.y + scroll.x * scroll.x + scroll.y * scroll.y;
    if (moved > 0.000001f)
    {
        InputEvent motion = event;
        motion.type = kMouseMove;
        motion.button = 0;
        // A drag needs the button down both now and at the previous tick; movement in the tick of
        // the first touch is a MouseMove, queued before its MouseDown.
        if (button1 && state.button1)
        {
            motion.type = kMouseDrag;
            motion.button = 1;
        }
        else if (button0 && state.button0)
            motion.type = kMouseDrag;
        queue.Push(motion);
    }

    auto pushButton = [&](int button, bool now, bool before) {
        if (now == before)
            return;
        InputEvent change = event;
        change.type = now ? kMouseDown : kMouseUp;
        change.button = button;
        queue.Push(change);
        if (!now)
        {
            InputEvent away;
            away.type = kMouseUp;
            away.button = 0;
            away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
            queue.Push(away);
        }
    };
    pushButton(0, button0, state.button0);
    pushButton(1, button1, state.button1);
    // Stored last, because the motion and button tests above need the previous tick's state.
    state.button0 = button0;
    state.button1 = button1;
}
