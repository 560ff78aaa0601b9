/*
 * Collects touches, keys, text, sensor samples and controller input as queued events, and applies
 * them to the engine when FeedInput is called. The entry methods check or repair their values, and
 * those for touches and keys also tell an observer if one is set. FeedInput polls, takes the whole
 * queue and applies it in order, so that a finger's down, moves and up keep their sequence.
 * Touches become UITouch objects that live in m_Fingers while the finger is down. The SDL source
 * fills the queue from its Poll, translating key codes, flipping coordinates and tracking
 * controllers as they come and go.
 */
#include "Classes/InputDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Classes/iPhoneSensors.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "platform/apple/GameController.h"
#include "platform/apple/Keyboard.h"

namespace inputdevices_local
{
bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Compares squares and so needs no root. A gap of exactly the distance is not farther: for 3
// across, 4 up and a distance of 5, 25 > 25 is false.
bool Farther(const Vector2f& a, const Vector2f& b, float distance)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy > distance * distance;
}
} // namespace inputdevices_local

InputDeviceSource::InputDeviceSource(float screenHeight)
    : m_ScreenHeight(std::isfinite(screenHeight) ? screenHeight : 0.0f)
{
}

InputDeviceSource::~InputDeviceSource() = default;

void InputDeviceSource::QueueTouch(Kind kind, int64_t finger, const Vector2f& position, double timestamp)
{
    DeviceEvent e{kind};
    e.finger = finger;
    e.position = position;
    // A negative time means now. The finite test is needed too, because NaN is not less than 0 and
    // would break the tap timing in CountTap.
    e.timestamp = timestamp < 0.0 || !std::isfinite(timestamp) ? GetTimeSinceStartup() : timestamp;
    Queue(e);
}

namespace
{
bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One bad component drops the whole sample, so the gyro reading and the device motion stay a
// matching pair.
bool IsFiniteMotion(const apple::CMGyroData& gyro, const apple::CMDeviceMotion& motion)
{
    const double values[] = {gyro.rotationRate.x,      gyro.rotationRate.y,      gyro.rotationRate.z,
                             motion.rotationRate.x,    motion.rotationRate.y,    motion.rotationRate.z,
                             motion.userAcceleration.x, motion.userAcceleration.y, motion.userAcceleration.z,
                             motion.gravity.x,         motion.gravity.y,         motion.gravity.z,
                             motion.attitude.x,        motion.attitude.y,        motion.attitude.z,
                             motion.attitude.w};
    return std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); });
}

// A service that is still starting already accepts results; a stopped or failed one does not.
bool IsOn(int status)
{
    return status == kLocationServiceInitializing || status == kLocationServiceRunning;
}
} // namespace

void InputDeviceSource::Acceleration(const Vector3f& g, double timestamp)
{
    if (!IsFinite(g))
        return;
    DeviceEvent e{kAcceleration};
    e.vector = g;
    // A negative time stands for now, as it does for touches.
    e.timestamp = timestamp < 0.0 ? GetTimeSinceStartup() : timestamp;
    Queue(e);
}

void InputDeviceSource::Motion(const apple::CMGyroData& gyro, const apple::CMDeviceMotion& motion)
{
    if (!IsFiniteMotion(gyro, motion))
        return;
    DeviceEvent e{kMotion};
    e.gyro = gyro;
    e.motion = motion;
    Queue(e);
}

void InputDeviceSource::Heading(const HeadingInfo& heading)
{
    if (!std::isfinite(heading.magneticHeading) || !std::isfinite(heading.trueHeading) ||
        !IsFinite(Vector3f(heading.rawX, heading.rawY, heading.rawZ)) || !std::isfinite(heading.timestamp))
        return;
    DeviceEvent e{kHeading};
    e.heading = heading;
    Queue(e);
}

void InputDeviceSource::Location(const LocationInfo& location)
{
    const double values[] = {location.timestamp, location.latitude, location.longitude, location.altitude,
                             location.horizontalAccuracy, location.verticalAccuracy};
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return;
    DeviceEvent e{kLocation};
    e.location = location;
    Queue(e);
}

void InputDeviceSource::LocationFailed()
{
    // Carries no data; whether a service is on to hear of the failure is decided when FeedInput
    // applies it.
    Queue(DeviceEvent{kLocationFailed});
}

void InputDeviceSource::TouchBegan(int64_t finger, const Vector2f& position, double timestamp, int tapCount)
{
    if (m_Observer != nullptr)
        m_Observer->Touch(InputObserver::kBegan, finger, position);
    QueueTouch(kFingerDown, finger, position, timestamp);
    // Writes to the last pending event, so it relies on QueueTouch having just put the touch
    // there. 0 means that the platform gave no count, and ApplyTouch then counts for itself.
    m_Pending.back().tapCount = tapCount > 0 ? tapCount : 0;
}

// Gives the tap count for a finger coming down now. It goes up only if the last lift was a tap,
// was recent enough and was near enough: a second quick tap on the same spot gives 2, a third 3,
// and one too late or too far away gives 1. The last tap is read here and changed in NoteLift.
int InputDeviceSource::CountTap(const Vector2f& position, double timestamp) const
{
    // A time out of order starts counting again.
    if (!m_LastTap.valid || !(timestamp >= m_LastTap.timestamp) ||
        timestamp - m_LastTap.timestamp > kMultiTapSeconds)
        return 1;
    if (inputdevices_local::Farther(m_LastTap.position, position, kTapSlop))
        return 1;
    // A count that cannot grow further stays where it is.
    return m_LastTap.count < INT32_MAX ? m_LastTap.count + 1 : m_LastTap.count;
}

// Records a finished press for the next CountTap. A finger without an entry in m_DownAt leaves the
// last tap as it was.
void InputDeviceSource::NoteLift(int64_t finger, const Vector2f& position, double timestamp, int tapCount)
{
    auto down = m_DownAt.find(finger);
    if (down == m_DownAt.end())
        return;
    // The lift's own position counts as well, since a finger may jump between its last move and
    // its lift.
    const bool travelled = down->second.travelled || inputdevices_local::Farther(down->second.at, position, kTapSlop);
    m_DownAt.erase(down);
    // A finger that travelled is a drag: the next touch starts counting again.
    m_LastTap.valid = !travelled;
    m_LastTap.position = position;
    m_LastTap.timestamp = timestamp;
    // Keeps the count this touch was given when it came down, so the next tap in the series
    // continues from it.
    m_LastTap.count = tapCount;
}

void InputDeviceSource::TouchMoved(int64_t finger, const Vector2f& position, double timestamp)
{
    if (m_Observer != nullptr)
        m_Observer->Touch(InputObserver::kMoved, finger, position);
    QueueTouch(kFingerMoved, finger, position, timestamp);
}

void InputDeviceSource::TouchEnded(int64_t finger, const Vector2f& position, double timestamp)
{
    if (m_Observer != nullptr)
        m_Observer->Touch(InputObserver::kEnded, finger, position);
    QueueTouch(kFingerUp, finger, position, timestamp);
}

void InputDeviceSource::QueueKey(int code, bool down, bool guiEvent, int modifiers, bool repeat)
{
    // Codes the engine does not know are dropped here, after any observer has been told of them.
    if (!IsValidKeyCode(code))
        return;
    DeviceEvent e{kKey};
    e.code = code;
    e.down = down;
    e.guiEvent = guiEvent;
    e.repeat = repeat;
    e.modifiers = modifiers;
    // Only a press meant for the GUI waits for text; TextTyped looks for this mark on the last
    // pending event.
    e.awaitsText = guiEvent && down;
    Queue(e);
}

void InputDeviceSource::KeyDown(int code)
{
    if (m_Observer != nullptr)
        m_Observer->Key(code, true);
    // Not a GUI event: the key's state changes when applied, but nothing goes to the GUI's event
    // queue and no text is awaited.
    QueueKey(code, true, false, kModifierNone, false);
}

void InputDeviceSource::KeyUp(int code)
{
    if (m_Observer != nullptr)
        m_Observer->Key(code, false);
    QueueKey(code, false, false, kModifierNone, false);
}

void InputDeviceSource::KeyPressed(int code, int modifiers, bool repeat)
{
    // The observer hears of a held key once; the repeats that follow are left out.
    if (m_Observer != nullptr && !repeat)
        m_Observer->Key(code, true);
    // Whatever comes next, the text typed is not this key's predecessor's.
    if (!m_Pending.empty())
        m_Pending.back().awaitsText = false;
    QueueKey(code, true, true, modifiers, repeat);
}

void InputDeviceSource::KeyReleased(int code, int modifiers)
{
    if (m_Observer != nullptr)
        m_Observer->Key(code, false);
    QueueKey(code, false, true, modifiers, false);
}

void InputDeviceSource::TextTyped(const std::string& utf8)
{
    if (utf8.empty())
        return;
    dynamic_array<uint16_t> units;
    // Conversion comes before anything is queued, so text that is not valid leaves the queue
    // untouched.
    if (!ConvertUTF8toUTF16(utf8, units))
    {
        WarningString("Typed text that is not UTF-8 was dropped");
        return;
    }
    size_t first = 0;
    int modifiers = 0;
    // The text belongs to the key press only if that press is still the last pending event.
    // Otherwise every unit gets an event of its own, without modifiers.
    if (!m_Pending.empty() && m_Pending.back().awaitsText)
    {
        DeviceEvent& key = m_Pending.back();
        // The first UTF-16 unit joins the key's event and the loop below queues the rest. A typed
        // "a" gives one unit, so no further event follows; a character beyond 16 bits gives two,
        // so its second half becomes a separate event.
        key.character = units[0];
        key.awaitsText = false;
        modifiers = key.modifiers;
        first = 1;
    }
    for (size_t i = first; i < units.size(); ++i)
    {
        DeviceEvent e{kKey};
        e.down = true;
        e.guiEvent = true;
        e.repeat = true; // no key of its own to hold
        e.modifiers = modifiers;
        e.character = units[i];
        Queue(e);
    }
    // The whole text is queued once more for the input string; the events above serve the GUI.
    DeviceEvent text{kText};
    text.text = utf8;
    Queue(text);
}

void InputDeviceSource::ApplyKey(const DeviceEvent& event, InputManager* input)
{
    if (input == nullptr)
        return;
    // A repeat leaves the key's state alone, so holding a key does not look like pressing it
    // again. Events made only to carry text rely on this too.
    if (!event.repeat)
        input->SetKeyState(event.code, event.down);
    if (!event.guiEvent)
        return;
    InputEvent gui;
    gui.type = event.down ? kKeyDown : kKeyUp;
    gui.keyCode = (uint16_t)event.code;
    gui.character = event.character;
    gui.modifiers = event.modifiers;
    // The GUI's coordinates run from the top.
    const Vector2f& pointer = input->GetMousePosition();
    // The height was set by FeedInput before the events were applied. With a height of 480, a
    // pointer 100 above the bottom becomes 380 from the top.
    gui.mousePosition = Vector2f(pointer.x, m_View.height - pointer.y);
    GetInputEventQueue().Push(gui);
}

void InputDeviceSource::ControllerButton(int joystick, int button, bool down)
{
    // Joysticks count from 1 here, because FeedInput uses row 0 of the button codes for whichever
    // controller sent the event.
    if (joystick < 1 || joystick > kJoystickCount || button < 0 || button >= kJoystickButtonCount)
        return;
    DeviceEvent e{kButton};
    e.joystick = joystick;
    e.code = button;
    e.down = down;
    Queue(e);
}

void InputDeviceSource::ControllerAxis(int joystick, int axis, float value)
{
    // NaN must be refused here, as the clamp below would let it through.
    if (joystick < 1 || joystick >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount || !std::isfinite(value))
        return;
    DeviceEvent e{kAxis};
    e.joystick = joystick;
    e.code = axis;
    e.value = std::clamp(value, -1.0f, 1.0f);
    Queue(e);
}

// Turns one queued finger event into a UITouch change and delivers it at once. m_Fingers owns the
// touch while the finger is down, and m_DownAt remembers where it went down and whether it has
// travelled.
void InputDeviceSource::ApplyTouch(const DeviceEvent& event)
{
    if (!inputdevices_local::IsFinite(event.position))
        return;
    auto found = m_Fingers.find(event.finger);
    apple::UITouch* touch = nullptr;
    if (event.kind == kFingerDown)
    {
        // A finger that comes down again without lifting is a new touch; the old one ends.
        if (found != m_Fingers.end())
        {
            // Moved and not destroyed, so a pointer handed out earlier stays valid until the next
            // FeedInput clears m_Lifted.
            m_Lifted.push_back(std::move(found->second));
            m_Fingers.erase(found);
            m_DownAt.erase(event.finger);
        }
        auto created = std::make_unique<apple::UITouch>();
        touch = created.get();
        m_Fingers[event.finger] = std::move(created);
        // A count from the platform wins; CountTap is the fallback when it gave none.
        touch->tapCount = event.tapCount > 0 ? event.tapCount : CountTap(event.position, event.timestamp);
        m_DownAt[event.finger] = Press{event.position};
        touch->phase = apple::UITouchPhaseBegan;
        // The previous place starts equal to the current one, so a new touch shows no movement.
        touch->x = touch->previousX = event.position.x;
        touch->y = touch->previousY = m_View.height - event.position.y;
    }
    else
    {
        // A move or lift of a finger that is not down has no touch to change. Mouse motion without
        // a button held ends here.
        if (found == m_Fingers.end())
            return;
        touch = found->second.get();
        // Once set, the mark stays: a finger that wanders off and comes back to its start still
        // counts as a drag.
        if (auto down = m_DownAt.find(event.finger); down != m_DownAt.end())
            down->second.travelled = down->second.travelled ||
                                     inputdevices_local::Farther(down->second.at, event.position, kTapSlop);
        touch->phase = event.kind == kFingerMoved ? apple::UITouchPhaseMoved : apple::UITouchPhaseEnded;
        // The old place must be saved before the new one overwrites it.
        touch->previousX = touch->x;
        touch->previousY = touch->y;
        touch->x = event.position.x;
        touch->y = m_View.height - event.position.y;
    }
    touch->view = &m_View;
    touch->timestamp = event.timestamp;

    // One touch changes per call, while the second list names every finger that is down. A lifting
    // finger is still in it, because it leaves m_Fingers only after the delivery.
    m_ChangedTouches.assign(1, touch);
    m_AllTouches.clear();
    for (const auto& finger : m_Fingers)
        m_AllTouches.push_back(finger.second.get());
    ProcessTouchEvents(m_ChangedTouches, m_AllTouches);
    if (event.kind == kFingerUp)
    {
        NoteLift(event.finger, event.position, event.timestamp, touch->tapCount);
        auto lifted = m_Fingers.find(event.finger);
        // The touch object outlives its lift until the next FeedInput, so pointers taken during
        // the delivery above do not dangle at once.
        m_Lifted.push_back(std::move(lifted->second));
        m_Fingers.erase(lifted);
    }
}

// Takes new touches out of the queue, so that whatever covers the screen gets them and the game
// does not. Returns how many of those fingers lifted. It polls first, so input that has just
// arrived is included.
int InputDeviceSource::TakeCoveringTouches()
{
    Poll();
    int taps = 0;
    std::vector<DeviceEvent> kept;
    for (const DeviceEvent& event : m_Pending)
    {
        const bool touch = event.kind == kFingerDown || event.kind == kFingerMoved || event.kind == kFingerUp;
        // A finger that the game already holds keeps its events, so its touch can still end
        // properly. The test looks at applied touches only: a new finger's down, move and up are
        // all taken and count as one tap, even when its up arrives in a later call.
        if (!touch || m_Fingers.count(event.finger) != 0)
        {
            kept.push_back(event);
            continue;
        }
        if (event.kind == kFingerUp)
            ++taps;
    }
    m_Pending.swap(kept);
    return taps;
}

// Applies everything gathered since the last call, in the order it was queued. The view's size is
// set before the loop because touches and GUI key events use its height to flip y.
void InputDeviceSource::FeedInput()
{
    Poll();
    // The source's view is the screen: a point is a pixel.
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        m_View.width = screen->GetWidth();
        m_View.height = screen->GetHeight();
    }
    else
    {
        m_View.width = m_ScreenHeight;
        m_View.height = m_ScreenHeight;
    }
    m_View.multipleTouchEnabled = true;
    // Touches that ended in the last call were kept until now for anyone still holding their
    // address.
    m_Lifted.clear();
    std::vector<DeviceEvent> pending;
    // The queue is taken whole, so events added while these are applied wait for the next call and
    // do not disturb the loop.
    pending.swap(m_Pending);
    InputManager* input = GetInputManagerPtr();
    bool accelerated = false;
    for (const DeviceEvent& event : pending)
    {
        switch (event.kind)
        {
        case kFingerDown:
        case kFingerMoved:
        case kFingerUp:
            ApplyTouch(event);
            break;
        case kKey:
            ApplyKey(event, input);
            break;
        case kText:
            if (input != nullptr)
                input->AppendInputString(event.text);
            break;
        case kButton:
            if (input != nullptr)
            {
                // Each joystick has its own block of button codes. Button 2 of joystick 1 sets the
                // base code plus one block plus 2, and the next line sets the base code plus 2,
                // the same button in row 0.
                input->SetKeyState(kJoystickButtonKeyCode + kJoystickButtonCount * event.joystick + event.code, event.down);
                input->SetKeyState(kJoystickButtonKeyCode + event.code, event.down);
            }
            break;
        case kAxis:
            if (input != nullptr)
                input->SetJoystickPosition(event.joystick, event.code, event.value);
            break;
        case kAcceleration:
            apple::MotionDeviceDeliverAccelerometerSample(event.vector.x, event.vector.y, event.vector.z,
                                                          event.timestamp);
            accelerated = true;
            break;
        case kMotion:
            apple::MotionDeviceSetGyro(event.gyro);
            apple::MotionDeviceSetDeviceMotion(event.motion);
            break;
        case kHeading:
            // A heading that was queued before the service stopped is dropped here.
            if (IsOn(LocationService::GetHeadingStatus()))
                LocationServiceDelegate().DidUpdateHeading(event.heading);
            break;
        case kLocation:
            if (IsOn(LocationService::GetLocationStatus()))
                LocationServiceDelegate().DidUpdateLocation(event.location);
            break;
        case kLocationFailed:
            // One failure event covers both services, so either of them being on is enough to pass
            // it on.
            if (IsOn(LocationService::GetLocationStatus()) || IsOn(LocationService::GetHeadingStatus()))
                LocationServiceDelegate().DidFail();
            break;
        }
    }
    // The samples reach the input on the motion manager's thread; the frame that follows sees
    // them all.
    if (accelerated)
        FlushAccelerometerQueue();
}

// --- SDL ---

void SdlInputDeviceSource::FeedControllerSensor(int32_t controller, int32_t sensor, const float* data)
{
    // The first controller that reports motion is the device; another one's would mix in.
    if (m_SensorController < 0)
        m_SensorController = controller;
    // Samples of other controllers are ignored until the chosen one is removed, which resets the
    // choice in Poll.
    if (controller != m_SensorController)
        return;
    if (sensor == SDL_SENSOR_ACCEL)
    {
        // SDL gives m/s² with gravity pointing up out of the controller at rest; the device's
        // accelerometer gives g with gravity pointing down.
        const float g = 1.0f / SDL_STANDARD_GRAVITY;
        // Divides by standard gravity and turns the sign: a controller at rest that reads 9.80665
        // on y gives -1 g on y. The value is kept because the gyro branch needs it.
        m_ControllerGravity = Vector3f(-data[0] * g, -data[1] * g, -data[2] * g);
        Acceleration(m_ControllerGravity);
    }
    else if (sensor == SDL_SENSOR_GYRO)
    {
        // Radians a second about the same axes; the device motion has the rate and the
        // gravity, no attitude of its own.
        apple::CMGyroData gyro;
        gyro.rotationRate = {data[0], data[1], data[2]};
        apple::CMDeviceMotion motion;
        motion.rotationRate = gyro.rotationRate;
        // Gravity is the last accelerometer sample unfiltered, so it also contains the movement of
        // the player's hands.
        motion.gravity = {m_ControllerGravity.x, m_ControllerGravity.y, m_ControllerGravity.z};
        Motion(gyro, motion);
    }
}

SdlInputDeviceSource::SdlInputDeviceSource(float screenWidth, float screenHeight)
    : InputDeviceSource(screenHeight), m_ScreenWidth(std::isfinite(screenWidth) ? screenWidth : 0.0f),
      m_ScreenHeight(std::isfinite(screenHeight) ? screenHeight : 0.0f)
{
    // SDL counts the starts of each subsystem, so the matching quits in the destructor do not shut
    // down events or controllers that other code has started.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    m_ControllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInputDeviceSource::~SdlInputDeviceSource()
{
    // Each controller leaves the framework's list before it is destroyed, so the list never holds
    // a dead pointer. All of this happens before SDL's controller subsystem is shut down.
    for (auto& controller : m_Controllers)
        apple::GCControllerDisconnect(controller.second.get());
    m_Controllers.clear();
    // Only a start that succeeded is undone, which keeps SDL's count balanced.
    if (m_ControllersReady)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputDeviceSource::SetScreenSize(float screenWidth, float screenHeight)
{
    // A size that is not finite becomes 0, and Poll then skips the click filter, which would
    // divide by it.
    m_ScreenWidth = std::isfinite(screenWidth) ? screenWidth : 0.0f;
    m_ScreenHeight = std::isfinite(screenHeight) ? screenHeight : 0.0f;
}

int SdlInputDeviceSource::EngineKeyCode(int sdlKey)
{
    // The printable keys are their ASCII codes on both sides, letters lower case; the engine
    // has no code for '%' and none past 'z'.
    if ((sdlKey >= SDLK_EXCLAIM && sdlKey <= SDLK_AT && sdlKey != SDLK_PERCENT) ||
        (sdlKey >= SDLK_LEFTBRACKET && sdlKey <= SDLK_z))
        return sdlKey;
    // F1 to F12 follow each other on both sides, so F5 gives 282 + 4 = 286.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return 282 + (sdlKey - SDLK_F1);
    // Needs its own range: SDL's codes for F13 and up do not follow on from F12, while the
    // engine's do.
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15)
        return 294 + (sdlKey - SDLK_F13);
    // SDL orders the keypad from 1 to 9 with 0 after them, but the engine puts 0 first, at 256.
    // Keypad 5 gives 257 + 4 = 261, and keypad 0 is listed below.
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9)
        return 257 + (sdlKey - SDLK_KP_1);
    switch (sdlKey)
    {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_CLEAR: return 12;
    case SDLK_RETURN: return 13;
    case SDLK_PAUSE: return 19;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_DELETE: return 127;
    case SDLK_KP_0: return 256;
    case SDLK_KP_PERIOD: return 266;
    case SDLK_KP_DIVIDE: return 267;
    case SDLK_KP_MULTIPLY: return 268;
    case SDLK_KP_MINUS: return 269;
    case SDLK_KP_PLUS: return 270;
    case SDLK_KP_ENTER: return 271;
    case SDLK_KP_EQUALS: return 272;
    case SDLK_UP: return 273;
    case SDLK_DOWN: return 274;
    case SDLK_RIGHT: return 275;
    case SDLK_LEFT: return 276;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_NUMLOCKCLEAR: return 300;
    case SDLK_CAPSLOCK: return 301;
    case SDLK_SCROLLLOCK: return 302;
    case SDLK_RSHIFT: return 303;
    case SDLK_LSHIFT: return 304;
    case SDLK_RCTRL: return 305;
    case SDLK_LCTRL: return 306;
    case SDLK_RALT: return 307;
    case SDLK_LALT: return 308;
    case SDLK_RGUI: return 309;
    case SDLK_LGUI: return 310;
    case SDLK_MODE: return 313;
    case SDLK_HELP: return 315;
    case SDLK_PRINTSCREEN: return 316;
    case SDLK_SYSREQ: return 317;
    case SDLK_MENU:
    case SDLK_APPLICATION: return 319;
    // Keys without an engine code give 0; '%' ends up here too, as the range above leaves it out.
    default: return 0;
    }
}

// The SDL masks for Shift, Ctrl, Alt and GUI cover the left and the right key, so either side sets
// the one engine flag.
int SdlInputDeviceSource::EngineModifiers(int sdlModifiers)
{
    int modifiers = kModifierNone;
    if ((sdlModifiers & KMOD_SHIFT) != 0)
        modifiers |= kModifierShift;
    if ((sdlModifiers & KMOD_CTRL) != 0)
        modifiers |= kModifierControl;
    if ((sdlModifiers & KMOD_ALT) != 0)
        modifiers |= kModifierAlt;
    if ((sdlModifiers & KMOD_GUI) != 0)
        modifiers |= kModifierCommand;
    if ((sdlModifiers & KMOD_CAPS) != 0)
        modifiers |= kModifierCapsLock;
    return modifiers;
}

namespace
{
// Shared by all SDL sources; the note that a press was claimed is kept in each source instead.
SdlInputDeviceSource::ClickFilter s_ClickFilter = nullptr;
} // namespace

void SdlInputDeviceSource::SetClickFilter(ClickFilter filter)
{
    s_ClickFilter = filter;
}

void SdlInputDeviceSource::Poll()
{
    // The mouse acts as one finger with an id of its own, so it can be down at the same time as
    // real fingers.
    const int64_t kMouseFinger = -1;
    // An entry of the on-screen keyboard turns SDL's text input off when it ends; without one
    // the typing is the engine's.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !SDL_IsTextInputActive() &&
        !(apple::KeyboardIsActive() && !apple::KeyboardIsDone()))
        SDL_StartTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // While the on-screen keyboard is shown, the keys are its.
        if (apple::KeyboardHandleSdlEvent(event))
            continue;
        switch (event.type)
        {
        case SDL_KEYDOWN:
            // The key event comes before its SDL_TEXTINPUT, and TextTyped relies on that order to
            // match the two.
            KeyPressed(EngineKeyCode(event.key.keysym.sym), EngineModifiers(event.key.keysym.mod),
                       event.key.repeat != 0);
            break;
        case SDL_KEYUP:
            KeyReleased(EngineKeyCode(event.key.keysym.sym), EngineModifiers(event.key.keysym.mod));
            break;
        case SDL_TEXTINPUT:
            // The length is bounded by the array, so the read stops at its end even without a
            // terminating zero.
            TextTyped(std::string(event.text.text, strnlen(event.text.text, sizeof(event.text.text))));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a finger as a mouse. Those events are skipped, because the
            // finger events below already bring the same touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            // The filter gets the place as fractions from the top left: a click at 160, 120 on a
            // 320 x 240 screen gives 0.5, 0.5. Its answer is kept for the whole press.
            if (event.type == SDL_MOUSEBUTTONDOWN && s_ClickFilter != nullptr && m_ScreenWidth > 0.0f &&
                m_ScreenHeight > 0.0f)
                m_ClickFiltered = s_ClickFilter(event.button.x / m_ScreenWidth, event.button.y / m_ScreenHeight, false);
            if (m_ClickFiltered)
            {
                // A claimed press never becomes a touch, so its release must not end one. The
                // filter hears of that release with true as its last argument.
                if (event.type == SDL_MOUSEBUTTONUP)
                {
                    m_ClickFiltered = false;
                    s_ClickFilter(event.button.x / m_ScreenWidth, event.button.y / m_ScreenHeight, true);
                }
                break;
            }
            // The desktop counts the clicks (its own interval and distance): a double click is
            // a double tap.
            if (event.type == SDL_MOUSEBUTTONDOWN)
                TouchBegan(kMouseFinger, Vector2f((float)event.button.x, m_ScreenHeight - (float)event.button.y), kNow,
                           event.button.clicks);
            else
                TouchEnded(kMouseFinger, Vector2f((float)event.button.x, m_ScreenHeight - (float)event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // While a claimed press is held, its motion is withheld from the game as well.
            if (event.motion.which == SDL_TOUCH_MOUSEID || m_ClickFiltered)
                break;
            // Sent even with no button down; the observer sees it, and ApplyTouch drops it as
            // there is no such finger.
            TouchMoved(kMouseFinger, Vector2f((float)event.motion.x, m_ScreenHeight - (float)event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            // SDL gives finger places as fractions from the top left, and the queue wants pixels
            // from the bottom left. On a 240 high screen, y 0.25 becomes 0.75 * 240 = 180.
            Vector2f position(event.tfinger.x * m_ScreenWidth, (1.0f - event.tfinger.y) * m_ScreenHeight);
            // Finger ids are kept apart from the mouse's id.
            int64_t finger = event.tfinger.fingerId < 0 ? event.tfinger.fingerId - 1 : event.tfinger.fingerId;
            // No click count comes with a finger, unlike the mouse, so CountTap works it out when
            // the touch is applied.
            if (event.type == SDL_FINGERDOWN)
                TouchBegan(finger, position);
            else if (event.type == SDL_FINGERMOTION)
                TouchMoved(finger, position);
            else
                TouchEnded(finger, position);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (m_ControllersReady)
            {
                // The controller joins the framework's list; the tick reads its state.
                SDL_GameController* handle = SDL_GameControllerOpen(event.cdevice.which);
                if (handle != nullptr)
                {
                    // In the added event, which is a device index that may change. The instance id
                    // stays the same while the controller is connected, and the sensor and removed
                    // events carry it, so it is the key of the map.
                    int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
                    // Opening a controller that is already open only raises SDL's count for it, so
                    // this close gives back the extra one and the first stays open.
                    if (m_Controllers.count(instance) != 0)
                        SDL_GameControllerClose(handle);
                    else
                    {
                        auto controller = std::make_unique<apple::SdlGameController>(handle);
                        apple::GCControllerConnect(controller.get());
                        m_Controllers[instance] = std::move(controller);
                        // A controller's motion sensors stand for the device's.
                        for (SDL_SensorType type : {SDL_SENSOR_ACCEL, SDL_SENSOR_GYRO})
                            if (SDL_GameControllerHasSensor(handle, type))
                                SDL_GameControllerSetSensorEnabled(handle, type, SDL_TRUE);
                    }
                }
            }
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            FeedControllerSensor(event.csensor.which, event.csensor.sensor, event.csensor.data);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
        {
            // Frees the choice, so the next controller that sends a motion sample becomes the
            // device.
            if (event.cdevice.which == m_SensorController)
                m_SensorController = -1;
            auto found = m_Controllers.find(event.cdevice.which);
            if (found != m_Controllers.end())
            {
                // Taken off the framework's list before the erase destroys it.
                apple::GCControllerDisconnect(found->second.get());
                m_Controllers.erase(found);
            }
            break;
        }
        default:
            break;
        }
    }
}
