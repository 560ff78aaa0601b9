#pragma once
// The input devices of the application shell: touches, keys and game controllers. A source
// queues the device events the shell hands over between frames; FeedInput, called once a
// frame before the frame's input step, applies them to the input manager (key states,
// touches as mouse button 0 and 1 with their average position, joystick buttons and axes),
// pushes the touch bridge's mouse events into the event queue and closes the input frame of
// its touch table, which the engine reads as the frame's touches. InputDeviceSource is
// driven directly (tests, other in-process drivers); SdlInputDeviceSource fills the same
// queue from SDL's event queue. Main thread only.
//
// Everything here comes from outside: key codes outside the key table, finger ids beyond
// the touches followed at once, joysticks, buttons and axes that do not exist and
// non-finite positions or values are dropped; axis values are clamped to -1..1.

#include <cstdint>
#include <map>
#include <vector>

#include "Classes/TouchTable.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Vector2.h"

class InputManager;

// How many fingers are followed at once; further fingers are ignored until one lifts.
const int kMaxActiveTouches = TouchTable::kSlotCount;

class InputDeviceSource
{
public:
    // screenHeight turns positions into the events' top-down coordinates.
    explicit InputDeviceSource(float screenHeight);
    virtual ~InputDeviceSource();

    // Positions in screen pixels from the bottom-left corner, as the input manager keeps them.
    // Timestamps in seconds since start-up; left out, the time of the call.
    void TouchBegan(int64_t finger, const Vector2f& position, double timestamp = kNow);
    void TouchMoved(int64_t finger, const Vector2f& position, double timestamp = kNow);
    void TouchEnded(int64_t finger, const Vector2f& position, double timestamp = kNow);
    // The engine's key codes (1..569).
    void KeyDown(int code);
    void KeyUp(int code);
    // joystick 1..11, button 0..19: the key of that joystick's button and of the same
    // button of any joystick.
    void ControllerButton(int joystick, int button, bool down);
    // joystick 1..11, axis 0..19, value -1..1.
    void ControllerAxis(int joystick, int axis, float value);

    // Queued device events not yet fed.
    int PendingCount() const { return (int)m_Pending.size(); }
    int ActiveTouchCount() const { return m_Touches.HeldCount(); }
    // The touches of the last closed input frame.
    const TouchTable& GetTouchTable() const { return m_Touches; }
    TouchTable& GetTouchTable() { return m_Touches; }

    // Collects the device's events (Poll), then applies every queued event in order and
    // closes the input frame.
    void FeedInput(InputManager& input, InputEventQueue& queue);

    static constexpr double kNow = -1.0;

protected:
    // Moves the device's own events into the queue; the in-process source has none.
    virtual void Poll() {}

private:
    enum Kind
    {
        kFingerDown,
        kFingerMoved,
        kFingerUp,
        kKey,
        kButton,
        kAxis
    };
    struct DeviceEvent
    {
        Kind kind;
        int64_t finger = 0;
        double timestamp = 0.0;
        Vector2f position = Vector2f(0.0f, 0.0f);
        int code = 0;
        int joystick = 0;
        bool down = false;
        float value = 0.0f;
    };
    void Queue(const DeviceEvent& event) { m_Pending.push_back(event); }
    void QueueTouch(Kind kind, int64_t finger, const Vector2f& position, double timestamp);
    void ApplyTouch(const DeviceEvent& event, InputManager& input, InputEventQueue& queue, Vector2f& frameDelta);

    float m_ScreenHeight;
    std::vector<DeviceEvent> m_Pending;
    TouchTable m_Touches;
    TouchEventState m_TouchState;
};

// SDL's keyboard, mouse (as one touch), finger and game-controller events. Needs SDL's
// event system only; controllers are opened when SDL reports them. The window's size in
// pixels places the mouse and the fingers' normalised positions.
class SdlInputDeviceSource : public InputDeviceSource
{
public:
    SdlInputDeviceSource(float screenWidth, float screenHeight);
    ~SdlInputDeviceSource() override;

    // The engine key code of an SDL key code; 0 for keys not mapped.
    static int EngineKeyCode(int sdlKey);

protected:
    void Poll() override;

private:
    int JoystickOf(int32_t instance);

    float m_ScreenWidth;
    float m_ScreenHeight;
    bool m_ControllersReady = false;
    // SDL instance id to joystick number 1..11.
    std::map<int32_t, int> m_Joysticks;
    std::map<int32_t, void*> m_Opened;
};
