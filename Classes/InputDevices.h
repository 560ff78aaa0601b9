#pragma once
// The input devices of the application shell: touches, keys and game controllers. A source
// queues the device events the shell hands over between frames; FeedInput, called once a
// tick before the input frame closes, hands each touch event to the touch bridge as one batch
// of platform touches (in a view of the source's own whose points are the screen's pixels)
// and applies keys, joystick buttons and axes to the input manager. The shell then closes the
// bridge's input frame, which drives the touch-emulated mouse. InputDeviceSource is driven
// directly (tests, other in-process drivers); SdlInputDeviceSource fills the same queue from
// SDL's event queue and connects SDL's game controllers as extended-profile controllers.
// Main thread only.
//
// Everything here comes from outside: key codes outside the key table, joysticks, buttons
// and axes that do not exist and non-finite positions or values are dropped; axis values are
// clamped to -1..1; a finger's move or end without its beginning is dropped.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "platform/apple/UIKitViews.h"
#include "platform/apple/UITouch.h"

class InputManager;
namespace apple
{
class SdlGameController;
}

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
    // Fingers on the screen after the events fed so far.
    int HeldFingerCount() const { return (int)m_Fingers.size(); }

    // Collects the device's events (Poll), then hands every queued event in order to the
    // touch bridge and the input manager (nothing reaches a missing input manager).
    void FeedInput();
    // While something covers the game (a full-screen movie), the touches of fingers that came
    // down meanwhile are its: collects the device's events and takes those out of the queue
    // (keys, controllers and fingers already down stay for the game). The taps among them:
    // the fingers that went up.
    int TakeCoveringTouches();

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
    void ApplyTouch(const DeviceEvent& event);

    float m_ScreenHeight;
    std::vector<DeviceEvent> m_Pending;
    // The view the source's touches are in: the screen's size, one point a pixel.
    apple::UIView m_View;
    // The platform touch of each finger on the screen; a lifted finger's touch is kept until
    // the next feed, so that no new touch takes its identity while the bridge still knows it.
    std::map<int64_t, std::unique_ptr<apple::UITouch>> m_Fingers;
    std::vector<std::unique_ptr<apple::UITouch>> m_Lifted;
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
    float m_ScreenWidth;
    float m_ScreenHeight;
    bool m_ControllersReady = false;
    // SDL instance id to the connected controller.
    std::map<int32_t, std::unique_ptr<apple::SdlGameController>> m_Controllers;
};
