#pragma once
// The game-controller framework: the controllers connected, in the platform's order, each
// offering the extended gamepad profile (two thumbsticks, d-pad, four face buttons, shoulders
// and triggers) or only the basic one (d-pad, face buttons, shoulders), and a pause handler
// the application installs. SDL2 game controllers are extended-profile controllers; a
// stand-in that tests drive can offer either profile. Whether the framework is present at all
// is the device's answer (tests take it away). Main thread only.

#include <functional>
#include <vector>

typedef struct _SDL_GameController SDL_GameController;

namespace apple
{
// One reading of a controller's elements. Thumbstick and d-pad values are -1..1 with y up.
struct GCGamepadSnapshot
{
    float leftThumbstickX = 0.0f, leftThumbstickY = 0.0f;
    float rightThumbstickX = 0.0f, rightThumbstickY = 0.0f;
    float dpadX = 0.0f, dpadY = 0.0f;
    bool dpadUp = false, dpadRight = false, dpadDown = false, dpadLeft = false;
    bool buttonA = false, buttonB = false, buttonX = false, buttonY = false;
    bool leftShoulder = false, rightShoulder = false;
    bool leftTrigger = false, rightTrigger = false;
};

class GCController
{
public:
    virtual ~GCController() = default;
    // The extended profile; false: only the basic one (whose snapshot has no thumbsticks or
    // triggers).
    virtual bool HasExtendedGamepad() const = 0;
    virtual GCGamepadSnapshot ReadGamepad() const = 0;

    // Called when the user presses the controller's pause button; empty until installed.
    std::function<void(GCController&)> controllerPausedHandler;
    // The user's side: the pause button.
    void PressPause()
    {
        if (controllerPausedHandler)
            controllerPausedHandler(*this);
    }
};

// A controller whose elements tests set.
class StandInController : public GCController
{
public:
    explicit StandInController(bool extended) : m_Extended(extended) {}
    bool HasExtendedGamepad() const override { return m_Extended; }
    GCGamepadSnapshot ReadGamepad() const override;
    GCGamepadSnapshot state;

private:
    bool m_Extended;
};

// An SDL2 game controller, read at each call; it owns the SDL handle.
class SdlGameController : public GCController
{
public:
    explicit SdlGameController(SDL_GameController* controller) : m_Controller(controller) {}
    ~SdlGameController() override;
    bool HasExtendedGamepad() const override { return true; }
    GCGamepadSnapshot ReadGamepad() const override;
    SDL_GameController* Handle() const { return m_Controller; }

private:
    SDL_GameController* m_Controller;
};

// Whether the framework's controller class exists (true unless a test says otherwise).
bool GameControllerFrameworkPresent();
void SetGameControllerFrameworkPresent(bool present);
// The class's `controllers`: connected controllers in order. The list does not own them.
const std::vector<GCController*>& GCControllerControllers();
void GCControllerConnect(GCController* controller);
void GCControllerDisconnect(GCController* controller);
// Back to the process's start: no controllers, the framework present.
void GCControllerReset();
} // namespace apple
