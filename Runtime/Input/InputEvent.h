#pragma once
// One discrete input event as the immediate-mode GUI and scripts see it, and the process's
// queue of the events produced between two frames. The GUI takes the queue's events before
// the scripts' Update, scripts may pop the rest, and the player loop clears the queue at the
// end of the frame. Main thread only.

#include <cstdint>
#include <deque>

#include "Runtime/Math/Vector2.h"

enum EventType
{
    kMouseDown = 0,
    kMouseUp = 1,
    kMouseMove = 2,
    kMouseDrag = 3,
    kKeyDown = 4,
    kKeyUp = 5,
    kScrollWheel = 6,
    kRepaint = 7,
    kLayout = 8,
    kDragUpdated = 9,
    kDragPerform = 10,
    kIgnore = 11,
    kUsed = 12,
    kValidateCommand = 13,
    kExecuteCommand = 14,
    kDragExited = 15,
    kContextClick = 16
};

enum EventModifiers
{
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierCommand = 8,
    kModifierNumeric = 16,
    kModifierCapsLock = 32,
    kModifierFunctionKey = 64
};

struct InputEvent
{
    // Every number 0, type Ignore, no command name.
    InputEvent() = default;
    InputEvent(const InputEvent& other) { CopyFrom(other); }
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    EventType GetType() const { return (EventType)(uint32_t)type; }
    const char* GetCommandName() const { return commandName; }
    // Copies the name; null removes it.
    void SetCommandName(const char* name);

    // The low 32 bits carry the EventType.
    uint64_t type = kIgnore;
    // GUI coordinates: from the top-left corner, y downwards.
    Vector2f mousePosition = Vector2f(0.0f, 0.0f);
    Vector2f delta = Vector2f(0.0f, 0.0f);
    int32_t button = 0;
    int32_t modifiers = 0;
    float pressure = 0.0f;
    int32_t clickCount = 0;
    uint16_t character = 0;
    uint16_t keyCode = 0;

private:
    void CopyFrom(const InputEvent& other);
    // Owned, zero-terminated; null when there is none.
    char* commandName = nullptr;
};

class InputEventQueue
{
public:
    // A copy goes in at the back; an Ignore event is never queued.
    void Push(const InputEvent& event);
    // The oldest event into out; false (and out untouched) when empty.
    bool Pop(InputEvent& out);
    int Size() const { return (int)m_Events.size(); }
    // Cheaper than Size() == 0: the queue's count takes arithmetic over its blocks.
    bool IsEmpty() const { return m_Events.empty(); }
    // 0 is the oldest; callers keep to 0 <= index < Size.
    InputEvent& Get(int index) { return m_Events[index]; }
    void Delete(int index) { m_Events.erase(m_Events.begin() + index); }
    void Clear()
    {
        if (!m_Events.empty())
            m_Events.clear();
    }

private:
    std::deque<InputEvent> m_Events;
};

// The process's queue, made by a start-up callback and freed at shut-down.
InputEventQueue& GetInputEventQueue();

class InputManager;
// The touch bridge's state between display-link ticks: which of the two buttons made
// from touches were pressed at the previous tick.
struct TouchEventState
{
    bool button0 = false;
    bool button1 = false;
};
// Turns one tick of touches into mouse events, after the input manager took the touches'
// average position and movement: a motion event when anything moved, then button 0 (one
// touch or more) and button 1 (two or more) going down or up. A release is followed by a
// MouseUp far off screen, so that no control stays under the pointer.
void PushTouchMouseEvents(InputEventQueue& queue, TouchEventState& state, const InputManager& input,
                          int activeTouches, int tapCount, float screenHeight);
