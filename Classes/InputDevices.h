#pragma once
// The input devices of the application shell: touches, keys and game controllers. A source
// queues the device events the shell hands over between frames; FeedInput, called once a
// tick before the input frame closes, hands each touch event to the touch bridge as one batch
// of platform touches (in a view of the source's own whose points are the screen's pixels)
// and applies keys, joystick buttons and axes to the input manager. The shell then closes the
// bridge's input frame, which drives the touch-emulated mouse. Keys a desktop keyboard reports
// also become the GUI's key events, with the characters typed going into the frame's input
// string. InputDeviceSource is driven directly (tests, other in-process drivers);
// SdlInputDeviceSource fills the same queue from SDL's event queue and connects SDL's game
// controllers as extended-profile controllers, whose motion sensors (where SDL offers them)
// stand for the device's accelerometer and gyroscope. Main thread only.
//
// Everything here comes from outside: key codes outside the key table, joysticks, buttons
// and axes that do not exist and non-finite positions or values are dropped; axis values are
// clamped to -1..1; a finger's move or end without its beginning is dropped; typed text that
// is not UTF-8 is dropped with a warning.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/iOS/LocationService.h"
#include "platform/apple/CoreMotion.h"
#include "platform/apple/UIKitViews.h"
#include "platform/apple/UITouch.h"

class InputManager;
namespace apple
{
class SdlGameController;
}

// Told of every touch and key as it is handed to a source, before anything is dropped: what a
// recorder of the game's input needs.
class InputObserver
{
public:
    enum Phase
    {
        kBegan,
        kMoved,
        kEnded
    };
    virtual ~InputObserver() = default;
    virtual void Touch(Phase phase, int64_t finger, const Vector2f& position) = 0;
    virtual void Key(int code, bool down) = 0;
};

class InputDeviceSource
{
public:
    // screenHeight turns positions into the events' top-down coordinates.
    explicit InputDeviceSource(float screenHeight);
    virtual ~InputDeviceSource();

    // Positions in screen pixels from the bottom-left corner, as the input manager keeps them.
    // Timestamps in seconds since start-up; left out (or not finite), the time of the call.
    // A touch's tap count is the platform's: given (a desktop's click count), or left 0 for the
    // source to count, as a touch screen does: a finger that comes down within kMultiTapSeconds
    // of a tap's end and kTapSlop pixels of it carries that tap's count plus one, any other 1; a
    // tap is a touch that ended within kTapSlop of where it came down. The count stays the
    // touch's through its phases.
    void TouchBegan(int64_t finger, const Vector2f& position, double timestamp = kNow, int tapCount = 0);
    void TouchMoved(int64_t finger, const Vector2f& position, double timestamp = kNow);
    void TouchEnded(int64_t finger, const Vector2f& position, double timestamp = kNow);
    // The engine's key codes (1..569): the key's state only.
    void KeyDown(int code);
    void KeyUp(int code);
    // A key as a desktop keyboard reports it: its state and a GUI key event (at the pointer)
    // with the modifiers held (EventModifiers bits). A repeat of a held key is a key-down
    // event again and leaves the state alone. Code 0, a key the engine has no code for, gives
    // nothing, but the text typed with it stays apart from the keys before it.
    void KeyPressed(int code, int modifiers, bool repeat = false);
    void KeyReleased(int code, int modifiers);
    // Text typed (UTF-8) goes into the frame's input string. Its first character completes
    // the key-down queued just before it (a key's own press or repeat, not yet given a
    // character); every other one is a key-down event of its own without a key code. One
    // character a UTF-16 unit, as the GUI's events carry them.
    void TextTyped(const std::string& utf8);
    // joystick 1..11, button 0..19: the key of that joystick's button and of the same
    // button of any joystick.
    void ControllerButton(int joystick, int button, bool down);
    // joystick 1..11, axis 0..19, value -1..1.
    void ControllerAxis(int joystick, int axis, float value);

    // The device's sensors, in the device's own axes (the shell turns them into the content's
    // orientation as it does the device's): an accelerometer sample in g; the gyroscope's
    // rate with the device motion's readings; a heading and a location fix, which reach the
    // location delegate only while the compass or the location service is on, as the device
    // delivers only what was asked of it; a failure of the location service. Non-finite
    // values are dropped.
    void Acceleration(const Vector3f& g, double timestamp = kNow);
    void Motion(const apple::CMGyroData& gyro, const apple::CMDeviceMotion& motion);
    void Heading(const HeadingInfo& heading);
    void Location(const LocationInfo& location);
    void LocationFailed();
    // The observer told of the touches and keys handed over from now on; null: none. Not owned.
    void SetObserver(InputObserver* observer) { m_Observer = observer; }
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
    static constexpr double kMultiTapSeconds = 0.35;
    static constexpr float kTapSlop = 24.0f;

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
        kText,
        kButton,
        kAxis,
        kAcceleration,
        kMotion,
        kHeading,
        kLocation,
        kLocationFailed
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
        // kFingerDown: the tap count given, 0 to count it.
        int tapCount = 0;
        // A key the GUI hears of: its event's modifiers and character; a repeat (or a
        // character of its own) does not change the key's state.
        bool guiEvent = false;
        bool repeat = false;
        int modifiers = 0;
        uint16_t character = 0;
        // A key-down whose character the text typed next gives.
        bool awaitsText = false;
        // kText: well-formed UTF-8.
        std::string text;
        // The sensor readings.
        Vector3f vector = Vector3f(0.0f, 0.0f, 0.0f);
        apple::CMGyroData gyro;
        apple::CMDeviceMotion motion;
        HeadingInfo heading;
        LocationInfo location;
    };
    void Queue(const DeviceEvent& event) { m_Pending.push_back(event); }
    // Drops codes outside the key table.
    void QueueKey(int code, bool down, bool guiEvent, int modifiers, bool repeat);
    void QueueTouch(Kind kind, int64_t finger, const Vector2f& position, double timestamp);
    void ApplyTouch(const DeviceEvent& event);
    void ApplyKey(const DeviceEvent& event, InputManager* input);

    float m_ScreenHeight;
    InputObserver* m_Observer = nullptr;
    std::vector<DeviceEvent> m_Pending;
    // The view the source's touches are in: the screen's size, one point a pixel.
    apple::UIView m_View;
    // The platform touch of each finger on the screen; a lifted finger's touch is kept until
    // the next feed, so that no new touch takes its identity while the bridge still knows it.
    std::map<int64_t, std::unique_ptr<apple::UITouch>> m_Fingers;
    std::vector<std::unique_ptr<apple::UITouch>> m_Lifted;
    // The lists a touch event hands on, kept between events so that a moving finger allocates
    // nothing.
    std::vector<const apple::UITouch*> m_ChangedTouches;
    std::vector<const apple::UITouch*> m_AllTouches;
    // Where each finger on the screen came down (the events' coordinates), and the last tap:
    // what the next finger's tap count is counted from.
    struct Press
    {
        Vector2f at;
        // Went farther than kTapSlop from where it came down at some point.
        bool travelled = false;
    };
    std::map<int64_t, Press> m_DownAt;
    struct LastTap
    {
        bool valid = false;
        Vector2f position = Vector2f(0.0f, 0.0f);
        double timestamp = 0.0;
        int count = 0;
    };
    LastTap m_LastTap;
    int CountTap(const Vector2f& position, double timestamp) const;
    void NoteLift(int64_t finger, const Vector2f& position, double timestamp, int tapCount);
};

// SDL's keyboard, text, mouse (as one touch), finger and game-controller events. Needs SDL's
// event system only; controllers are opened when SDL reports them. The window's size in
// pixels places the mouse and the fingers' normalised positions. While the on-screen keyboard
// has an entry open the keys and the text are its; otherwise, with SDL's video up, the source
// keeps SDL's text input on (the keyboard turns it off when an entry ends), so that typing
// reaches the engine as a desktop's does.
class SdlInputDeviceSource : public InputDeviceSource
{
public:
    // What the window shows over the game (the device's own surfaces) sees each left click
    // first: called with the point as fractions of the window from its top left, at the
    // press and at the release; true at the press keeps the press, its moves and its release
    // from the game.
    using ClickFilter = bool (*)(double x, double y, bool released);
    static void SetClickFilter(ClickFilter filter);

    SdlInputDeviceSource(float screenWidth, float screenHeight);
    ~SdlInputDeviceSource() override;

    // The engine key code of an SDL key code; 0 for keys the engine has no code for.
    static int EngineKeyCode(int sdlKey);
    // The EventModifiers of SDL's modifier state: shift, ctrl, alt, command (SDL's GUI keys)
    // and caps lock.
    static int EngineModifiers(int sdlModifiers);
    // The window's new size in pixels, after a resize: where the mouse and the fingers land.
    void SetScreenSize(float screenWidth, float screenHeight);

protected:
    void Poll() override;

private:
    // A game controller's accelerometer (m/s²) or gyroscope (rad/s) reading, as the device's.
    void FeedControllerSensor(int32_t controller, int32_t sensor, const float* data);

    float m_ScreenWidth;
    float m_ScreenHeight;
    bool m_ControllersReady = false;
    // The controller whose motion sensors feed the device's (-1: none yet), and the gravity
    // its accelerometer last gave (g).
    int32_t m_SensorController = -1;
    Vector3f m_ControllerGravity = Vector3f(0.0f, 0.0f, 0.0f);
    // SDL instance id to the connected controller.
    std::map<int32_t, std::unique_ptr<apple::SdlGameController>> m_Controllers;
    // The mouse's press went to the filter.
    bool m_ClickFiltered = false;
};
