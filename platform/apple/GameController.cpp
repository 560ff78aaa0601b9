/*
 * Turns SDL pad input, or a state set by hand, into one snapshot form, and keeps a process-wide
 * list of connected controllers beside a flag for the framework's presence. A caller takes a
 * controller from the list and asks it for a reading; each reading is built afresh and nothing is
 * cached here. The list holds bare pointers and no destructor here takes one out, so disconnect a
 * controller before destroying it. A reset empties the list without deleting what it pointed to.
 */
#include "platform/apple/GameController.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace apple
{
namespace game_controller_detail
{
bool s_FrameworkPresent = true;
std::vector<GCController*> s_Controllers;

// Dividing by 32767 makes 32767 exactly 1 but takes -32768 to about -1.00003, which the clamp
// brings back to -1.
float Stick(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    // -32768..32767; the far end of each side is 1.
    float value = SDL_GameControllerGetAxis(controller, axis) / 32767.0f;
    return std::clamp(value, -1.0f, 1.0f);
}

bool Button(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}
} // namespace game_controller_detail

GCGamepadSnapshot StandInController::ReadGamepad() const
{
    // Works on a copy, so the values set in state survive a reading by a basic pad.
    GCGamepadSnapshot snapshot = state;
    // A basic pad has no thumbsticks and no triggers.
    if (!m_Extended)
    {
        snapshot.leftThumbstickX = snapshot.leftThumbstickY = 0.0f;
        snapshot.rightThumbstickX = snapshot.rightThumbstickY = 0.0f;
        snapshot.leftTrigger = snapshot.rightTrigger = false;
    }
    return snapshot;
}

SdlGameController::~SdlGameController()
{
    if (m_Controller != nullptr)
        SDL_GameControllerClose(m_Controller);
}

GCGamepadSnapshot SdlGameController::ReadGamepad() const
{
    using namespace game_controller_detail;
    GCGamepadSnapshot s;
    // Without a handle the reading is at rest: zero axes and nothing pressed.
    if (m_Controller == nullptr)
        return s;
    // SDL's y axes grow downwards; the platform's grow upwards.
    s.leftThumbstickX = Stick(m_Controller, SDL_CONTROLLER_AXIS_LEFTX);
    s.leftThumbstickY = -Stick(m_Controller, SDL_CONTROLLER_AXIS_LEFTY);
    s.rightThumbstickX = Stick(m_Controller, SDL_CONTROLLER_AXIS_RIGHTX);
    s.rightThumbstickY = -Stick(m_Controller, SDL_CONTROLLER_AXIS_RIGHTY);
    s.dpadUp = Button(m_Controller, SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.dpadDown = Button(m_Controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.dpadLeft = Button(m_Controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.dpadRight = Button(m_Controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // Opposite directions cancel: left and right held together give 1 - 1 = 0, while both flags
    // stay true.
    s.dpadX = (s.dpadRight ? 1.0f : 0.0f) - (s.dpadLeft ? 1.0f : 0.0f);
    s.dpadY = (s.dpadUp ? 1.0f : 0.0f) - (s.dpadDown ? 1.0f : 0.0f);
    s.buttonA = Button(m_Controller, SDL_CONTROLLER_BUTTON_A);
    s.buttonB = Button(m_Controller, SDL_CONTROLLER_BUTTON_B);
    s.buttonX = Button(m_Controller, SDL_CONTROLLER_BUTTON_X);
    s.buttonY = Button(m_Controller, SDL_CONTROLLER_BUTTON_Y);
    s.leftShoulder = Button(m_Controller, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.rightShoulder = Button(m_Controller, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    // Triggers are pressed past half way.
    s.leftTrigger = SDL_GameControllerGetAxis(m_Controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16384;
    // The comparison is strict, so a reading of 16384 is still released and 16385 is pressed.
    s.rightTrigger = SDL_GameControllerGetAxis(m_Controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384;
    return s;
}

bool GameControllerFrameworkPresent()
{
    return game_controller_detail::s_FrameworkPresent;
}

void SetGameControllerFrameworkPresent(bool present)
{
    game_controller_detail::s_FrameworkPresent = present;
}

const std::vector<GCController*>& GCControllerControllers()
{
    return game_controller_detail::s_Controllers;
}

void GCControllerConnect(GCController* controller)
{
    auto& list = game_controller_detail::s_Controllers;
    // Null and an already listed pointer are ignored, so connecting twice neither repeats a
    // controller nor moves it from its place.
    if (controller != nullptr && std::find(list.begin(), list.end(), controller) == list.end())
        list.push_back(controller);
}

void GCControllerDisconnect(GCController* controller)
{
    auto& list = game_controller_detail::s_Controllers;
    // A pointer that is not listed changes nothing, and the controllers left keep their order.
    list.erase(std::remove(list.begin(), list.end(), controller), list.end());
}

void GCControllerReset()
{
    game_controller_detail::s_Controllers.clear();
    game_controller_detail::s_FrameworkPresent = true;
}
} // namespace apple
