#pragma once
// The input manager: the game's named axes and the input state of the current frame (keys
// and mouse buttons held, gone down or up this frame, pointer position and movement,
// scroll, joystick axes), and the process's quit request. Global manager of context slot 1.
// The shell writes into it between frames, the player loop advances it once a frame
// (ProcessInput) and clears the per-frame state after rendering (InputEndFrame). Main
// thread only.
//
// Key codes from outside (the shell, stored data, scripts) are checked: a code outside
// 1..569 is never recorded and never reported, so it cannot index past the key bit sets.

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2.h"

const int kJoystickRowCount = 12;
const int kJoystickAxisCount = 20;

class InputManager : public GlobalGameManager
{
    ORMEL_DECLARE_OBJECT(InputManager, GlobalGameManager)
    ORMEL_DECLARE_SERIALIZE(InputManager)
public:
    // With the default axes.
    explicit InputManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    // Forgets all input.
    void CheckConsistency() override;
    // The default axes, no composition text.
    void Reset() override;

    // A key or mouse-button transition.
    void SetKeyState(int code, bool down);
    // Held now or went down this frame.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    // Buttons 0..6; others answer false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // The strongest value of the axes of that exact name (the earlier on equal
    // magnitudes); 0 when none has it.
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const;
    // One of the four keys of a key axis of that name went down this frame.
    bool GetButtonDown(const std::string& name) const;

    // 0 for a row or column that does not exist; writes there do nothing.
    float GetJoystickPosition(int joystick, int axis) const;
    void SetJoystickPosition(int joystick, int axis, float value);

    // Once a frame while the world plays, after the time step: folds the joysticks into
    // row 0 and updates every axis with the frame's (scaled) delta time. Does nothing when
    // no input arrived since a pass that left every axis at rest: that pass would change
    // nothing.
    void ProcessInput(float deltaTime);
    // After rendering: the per-frame transitions, deltas and typed text are cleared.
    void InputEndFrame();
    // Axis values, keys, joysticks and deltas to rest; position, text and quit stay.
    void ResetInputState();
    // Set during a frame, it makes the player loop reset the input state at the frame's end;
    // the GUI's repaint clears it.
    bool GetResetInputAtFrameEnd() const { return m_ResetInputAtFrameEnd != 0; }
    void SetResetInputAtFrameEnd(bool reset) { m_ResetInputAtFrameEnd = reset ? 1 : 0; }

    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector2f& delta)
    {
        m_MouseDelta = delta;
        m_AxesAtRest = false;
    }
    const Vector2f& GetScrollDelta() const { return m_ScrollDelta; }
    void SetScrollDelta(const Vector2f& delta)
    {
        m_ScrollDelta = delta;
        m_AxesAtRest = false;
    }
    const std::string& GetInputString() const { return m_InputString; }
    void AppendInputString(const std::string& text) { m_InputString += text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    int GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    // Whether the device's touches press the mouse buttons (on by default); the pointer and its
    // events follow the touches either way.
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }
    bool GetQuitRequested() const { return m_QuitRequested; }
    // Once set it stays set unless the quit is cancelled (a script's "OnApplicationQuit").
    void RequestQuit() { m_QuitRequested = true; }
    void CancelQuit() { m_QuitRequested = false; }

    // Whoever may edit the axes may unsettle them.
    std::vector<InputAxis>& GetAxes()
    {
        m_AxesAtRest = false;
        return m_Axes;
    }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

private:
    void MakeDefaultAxes();
    template <class Query>
    float StrongestAxisValue(const std::string& name, Query query) const;

    std::vector<InputAxis> m_Axes;
    std::bitset<kKeyCodeCount> m_KeyHeld;
    std::bitset<kKeyCodeCount> m_KeyDownThisFrame;
    std::bitset<kKeyCodeCount> m_KeyUpThisFrame;
    Vector2f m_MouseDelta = Vector2f(0.0f, 0.0f);
    Vector2f m_ScrollDelta = Vector2f(0.0f, 0.0f);
    Vector2f m_MousePosition = Vector2f(0.0f, 0.0f);
    std::vector<std::vector<float>> m_JoystickAxes;
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos = Vector2f(0.0f, 0.0f);
    int m_IMECompositionMode = 0;
    bool m_QuitRequested = false;
    bool m_SimulateMouseWithTouches = true;
    // Set by a pass that left every axis at rest; any input or edit of the axes clears it.
    bool m_AxesAtRest = false;
    uint8_t m_ResetInputAtFrameEnd = 0;
};

InputManager& GetInputManager();
InputManager* GetInputManagerPtr();
