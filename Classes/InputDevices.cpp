#include "Classes/InputDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/KeyNames.h"
#include "platform/apple/Keyboard.h"

namespace
{
bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

InputDeviceSource::InputDeviceSource(float screenHeight)
    : m_ScreenHeight(std::isfinite(screenHeight) ? screenHeight : 0.0f), m_Touches(m_ScreenHeight)
{
}

InputDeviceSource::~InputDeviceSource() = default;

void InputDeviceSource::QueueTouch(Kind kind, int64_t finger, const Vector2f& position, double timestamp)
{
    DeviceEvent e{kind};
    e.finger = finger;
    e.position = position;
    e.timestamp = timestamp < 0.0 ? GetTimeSinceStartup() : timestamp;
    Queue(e);
}

void InputDeviceSource::TouchBegan(int64_t finger, const Vector2f& position, double timestamp)
{
    QueueTouch(kFingerDown, finger, position, timestamp);
}

void InputDeviceSource::TouchMoved(int64_t finger, const Vector2f& position, double timestamp)
{
    QueueTouch(kFingerMoved, finger, position, timestamp);
}

void InputDeviceSource::TouchEnded(int64_t finger, const Vector2f& position, double timestamp)
{
    QueueTouch(kFingerUp, finger, position, timestamp);
}

void InputDeviceSource::KeyDown(int code)
{
    if (!IsValidKeyCode(code))
        return;
    DeviceEvent e{kKey};
    e.code = code;
    e.down = true;
    Queue(e);
}

void InputDeviceSource::KeyUp(int code)
{
    if (!IsValidKeyCode(code))
        return;
    DeviceEvent e{kKey};
    e.code = code;
    e.down = false;
    Queue(e);
}

void InputDeviceSource::ControllerButton(int joystick, int button, bool down)
{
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
    if (joystick < 1 || joystick >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount || !std::isfinite(value))
        return;
    DeviceEvent e{kAxis};
    e.joystick = joystick;
    e.code = axis;
    e.value = std::clamp(value, -1.0f, 1.0f);
    Queue(e);
}

void InputDeviceSource::ApplyTouch(const DeviceEvent& event, InputManager& input, InputEventQueue& queue, Vector2f& frameDelta)
{
    if (!IsFinite(event.position))
        return;
    Vector2f before(0.0f, 0.0f);
    bool hadTouches = m_Touches.HeldAverage(before);
    TouchPhase phase = event.kind == kFingerDown ? ::kTouchBegan : (event.kind == kFingerMoved ? ::kTouchMoved : ::kTouchEnded);
    if (!m_Touches.ProcessTouch(event.finger, phase, event.position, event.timestamp))
        return;

    Vector2f after = event.position;
    bool hasTouches = m_Touches.HeldAverage(after);
    Vector2f step(0.0f, 0.0f);
    if (hadTouches && hasTouches)
        step = Vector2f(after.x - before.x, after.y - before.y);
    int count = m_Touches.HeldCount();
    input.SetMousePosition(after);
    input.SetKeyState(kMouseButtonKeyCode, count >= 1);
    input.SetKeyState(kMouseButtonKeyCode + 1, count >= 2);
    input.SetMouseDelta(step);
    PushTouchMouseEvents(queue, m_TouchState, input, count, 1, m_ScreenHeight);
    frameDelta = Vector2f(frameDelta.x + step.x, frameDelta.y + step.y);
}

void InputDeviceSource::FeedInput(InputManager& input, InputEventQueue& queue)
{
    Poll();
    Vector2f startDelta = input.GetMouseDelta();
    Vector2f frameDelta(0.0f, 0.0f);
    bool touched = false;
    std::vector<DeviceEvent> pending;
    pending.swap(m_Pending);
    m_Touches.FreeFinishedSlots();
    for (const DeviceEvent& event : pending)
    {
        switch (event.kind)
        {
        case kFingerDown:
        case kFingerMoved:
        case kFingerUp:
            ApplyTouch(event, input, queue, frameDelta);
            touched = true;
            break;
        case kKey:
            input.SetKeyState(event.code, event.down);
            break;
        case kButton:
            input.SetKeyState(kJoystickButtonKeyCode + kJoystickButtonCount * event.joystick + event.code, event.down);
            input.SetKeyState(kJoystickButtonKeyCode + event.code, event.down);
            break;
        case kAxis:
            input.SetJoystickPosition(event.joystick, event.code, event.value);
            break;
        }
    }
    if (touched)
        input.SetMouseDelta(Vector2f(startDelta.x + frameDelta.x, startDelta.y + frameDelta.y));
    m_Touches.UpdateFrameTouches();
}

// --- SDL ---

SdlInputDeviceSource::SdlInputDeviceSource(float screenWidth, float screenHeight)
    : InputDeviceSource(screenHeight), m_ScreenWidth(std::isfinite(screenWidth) ? screenWidth : 0.0f),
      m_ScreenHeight(std::isfinite(screenHeight) ? screenHeight : 0.0f)
{
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    m_ControllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInputDeviceSource::~SdlInputDeviceSource()
{
    for (auto& opened : m_Opened)
        SDL_GameControllerClose((SDL_GameController*)opened.second);
    if (m_ControllersReady)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlInputDeviceSource::EngineKeyCode(int sdlKey)
{
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
        return 'a' + (sdlKey - SDLK_a);
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return '0' + (sdlKey - SDLK_0);
    switch (sdlKey)
    {
    case SDLK_SPACE: return 32;
    case SDLK_RETURN: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_UP: return 273;
    case SDLK_DOWN: return 274;
    case SDLK_RIGHT: return 275;
    case SDLK_LEFT: return 276;
    case SDLK_RSHIFT: return 303;
    case SDLK_LSHIFT: return 304;
    case SDLK_RCTRL: return 305;
    case SDLK_LCTRL: return 306;
    case SDLK_RALT: return 307;
    case SDLK_LALT: return 308;
    case SDLK_RGUI: return 309;
    case SDLK_LGUI: return 310;
    default: return 0;
    }
}

int SdlInputDeviceSource::JoystickOf(int32_t instance)
{
    auto found = m_Joysticks.find(instance);
    if (found != m_Joysticks.end())
        return found->second;
    for (int joystick = 1; joystick <= kJoystickCount; ++joystick)
    {
        bool taken = false;
        for (const auto& entry : m_Joysticks)
            taken = taken || entry.second == joystick;
        if (!taken)
        {
            m_Joysticks[instance] = joystick;
            return joystick;
        }
    }
    return 0;
}

void SdlInputDeviceSource::Poll()
{
    const int64_t kMouseFinger = -1;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        // While the on-screen keyboard is shown, the keys are its.
        if (apple::KeyboardHandleSdlEvent(event))
            continue;
        switch (event.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            int code = EngineKeyCode(event.key.keysym.sym);
            if (code == 0 || (event.type == SDL_KEYDOWN && event.key.repeat))
                break;
            if (event.type == SDL_KEYDOWN)
                KeyDown(code);
            else
                KeyUp(code);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                TouchBegan(kMouseFinger, Vector2f((float)event.button.x, m_ScreenHeight - (float)event.button.y));
            else
                TouchEnded(kMouseFinger, Vector2f((float)event.button.x, m_ScreenHeight - (float)event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            TouchMoved(kMouseFinger, Vector2f((float)event.motion.x, m_ScreenHeight - (float)event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            Vector2f position(event.tfinger.x * m_ScreenWidth, (1.0f - event.tfinger.y) * m_ScreenHeight);
            // Finger ids are kept apart from the mouse's id.
            int64_t finger = event.tfinger.fingerId < 0 ? event.tfinger.fingerId - 1 : event.tfinger.fingerId;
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
                SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
                if (controller)
                {
                    int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                    if (m_Opened.count(instance))
                        SDL_GameControllerClose(controller);
                    else
                        m_Opened[instance] = controller;
                    JoystickOf(instance);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
        {
            auto opened = m_Opened.find(event.cdevice.which);
            if (opened != m_Opened.end())
            {
                SDL_GameControllerClose((SDL_GameController*)opened->second);
                m_Opened.erase(opened);
            }
            m_Joysticks.erase(event.cdevice.which);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(JoystickOf(event.cbutton.which), event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // -32768..32767 to -1..1; the triggers give 0..1.
            ControllerAxis(JoystickOf(event.caxis.which), event.caxis.axis, event.caxis.value / 32767.0f);
            break;
        default:
            break;
        }
    }
}
