#include "Classes/InputDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/iOS/ScreenManager.h"
#include "Runtime/iOS/iPhoneInput.h"
#include "platform/apple/GameController.h"
#include "platform/apple/Keyboard.h"

namespace
{
bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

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

void InputDeviceSource::ApplyTouch(const DeviceEvent& event)
{
    if (!IsFinite(event.position))
        return;
    auto found = m_Fingers.find(event.finger);
    apple::UITouch* touch = nullptr;
    if (event.kind == kFingerDown)
    {
        // A finger that comes down again without lifting is a new touch; the old one ends.
        if (found != m_Fingers.end())
        {
            m_Lifted.push_back(std::move(found->second));
            m_Fingers.erase(found);
        }
        auto created = std::make_unique<apple::UITouch>();
        touch = created.get();
        m_Fingers[event.finger] = std::move(created);
        touch->phase = apple::UITouchPhaseBegan;
        touch->x = touch->previousX = event.position.x;
        touch->y = touch->previousY = m_View.height - event.position.y;
    }
    else
    {
        if (found == m_Fingers.end())
            return;
        touch = found->second.get();
        touch->phase = event.kind == kFingerMoved ? apple::UITouchPhaseMoved : apple::UITouchPhaseEnded;
        touch->previousX = touch->x;
        touch->previousY = touch->y;
        touch->x = event.position.x;
        touch->y = m_View.height - event.position.y;
    }
    touch->view = &m_View;
    touch->tapCount = 1;
    touch->timestamp = event.timestamp;

    std::vector<const apple::UITouch*> changed{touch};
    std::vector<const apple::UITouch*> all;
    all.reserve(m_Fingers.size());
    for (const auto& finger : m_Fingers)
        all.push_back(finger.second.get());
    ProcessTouchEvents(changed, all);
    if (event.kind == kFingerUp)
    {
        auto lifted = m_Fingers.find(event.finger);
        m_Lifted.push_back(std::move(lifted->second));
        m_Fingers.erase(lifted);
    }
}

int InputDeviceSource::TakeCoveringTouches()
{
    Poll();
    int taps = 0;
    std::vector<DeviceEvent> kept;
    for (const DeviceEvent& event : m_Pending)
    {
        const bool touch = event.kind == kFingerDown || event.kind == kFingerMoved || event.kind == kFingerUp;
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
    m_Lifted.clear();
    std::vector<DeviceEvent> pending;
    pending.swap(m_Pending);
    InputManager* input = GetInputManagerPtr();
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
            if (input != nullptr)
                input->SetKeyState(event.code, event.down);
            break;
        case kButton:
            if (input != nullptr)
            {
                input->SetKeyState(kJoystickButtonKeyCode + kJoystickButtonCount * event.joystick + event.code, event.down);
                input->SetKeyState(kJoystickButtonKeyCode + event.code, event.down);
            }
            break;
        case kAxis:
            if (input != nullptr)
                input->SetJoystickPosition(event.joystick, event.code, event.value);
            break;
        }
    }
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
    for (auto& controller : m_Controllers)
        apple::GCControllerDisconnect(controller.second.get());
    m_Controllers.clear();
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
                // The controller joins the framework's list; the tick reads its state.
                SDL_GameController* handle = SDL_GameControllerOpen(event.cdevice.which);
                if (handle != nullptr)
                {
                    int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
                    if (m_Controllers.count(instance) != 0)
                        SDL_GameControllerClose(handle);
                    else
                    {
                        auto controller = std::make_unique<apple::SdlGameController>(handle);
                        apple::GCControllerConnect(controller.get());
                        m_Controllers[instance] = std::move(controller);
                    }
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
        {
            auto found = m_Controllers.find(event.cdevice.which);
            if (found != m_Controllers.end())
            {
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
