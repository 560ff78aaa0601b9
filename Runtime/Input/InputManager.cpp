/*
 * Holds the frame's input state and derives the named axes from it. Setters record keys, movement
 * and joystick positions; ProcessInput then folds the joysticks together and updates each axis,
 * and the queries read the results until InputEndFrame clears the per-frame part. The flag
 * m_AxesAtRest lets ProcessInput skip idle frames, so code that changes input or axes which an
 * update depends on must clear it. The default axes are built from key names, so the key name
 * tables must exist before a manager is constructed.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const TransferMetaFlags kAxesMetaFlags = 0x800;

void InitializeInputManagerClass()
{
    BuildKeyNameTables();
}

void CleanupInputManagerClass()
{
    FreeKeyNameTables();
}

// Lengths are compared first, so a mere prefix such as "Fire" does not match "Fire1".
bool SameName(const EngineString& axisName, const std::string& name)
{
    return axisName.size() == name.size() && axisName.compare(0, name.size(), name.c_str(), name.size()) == 0;
}
}

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    MakeDefaultAxes();
    m_JoystickAxes.assign(kJoystickRowCount, std::vector<float>(kJoystickAxisCount, 0.0f));
}

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInputState();
}

void InputManager::Reset()
{
    Super::Reset();
    // MakeDefaultAxes replaces the axes without touching this flag, and the new ones still need
    // their first update. Held keys and joystick positions are kept.
    m_AxesAtRest = false;
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::MakeDefaultAxes()
{
    m_Axes.clear();
    auto key = [](const char* name) { return KeyCodeFromName(name); };
    auto analog = [&](const char* name, const char* pos, const char* neg, const char* altPos, const char* altNeg) {
        // The reference is valid only until the next emplace_back, which may move the axes, so
        // each axis is set up before another is added.
        InputAxis& axis = m_Axes.emplace_back(name);
        axis.MakeAnalogKey(key(pos), key(neg), key(altPos), key(altNeg));
    };
    auto button = [&](const char* name, const char* pos, const char* altPos) {
        InputAxis& axis = m_Axes.emplace_back(name);
        // A null name must not reach key(), which builds a std::string from it; code 0 stands for
        // no key.
        axis.MakeButton(key(pos), altPos != nullptr ? key(altPos) : 0);
    };
    auto mouse = [&](const char* name, int number) { m_Axes.emplace_back(name).MakeMouse(number); };
    auto joystick = [&](const char* name, int number, bool invert) {
        InputAxis& axis = m_Axes.emplace_back(name);
        axis.MakeJoystick(number);
        axis.invert = invert;
    };
    // The order matters: on equal magnitudes GetAxis prefers the earlier axis.
    analog("Horizontal", "right", "left", "d", "a");
    analog("Vertical", "up", "down", "w", "s");
    button("Fire1", "left ctrl", "mouse 0");
    button("Fire2", "left alt", "mouse 1");
    button("Fire3", "left cmd", "mouse 2");
    button("Jump", "space", nullptr);
    mouse("Mouse X", 0);
    mouse("Mouse Y", 1);
    mouse("Mouse ScrollWheel", 2);
    joystick("Horizontal", 0, false);
    joystick("Vertical", 1, true);
    // These repeat the names above, so GetButtonDown("Fire1") answers for the keyboard, the mouse
    // and button 0 of any joystick.
    button("Fire1", "joystick button 0", nullptr);
    button("Fire2", "joystick button 1", nullptr);
    button("Fire3", "joystick button 2", nullptr);
    button("Jump", "joystick button 3", nullptr);
    button("Submit", "return", "joystick button 0");
    button("Submit", "enter", "space");
    button("Cancel", "escape", "joystick button 1");
}

// Records transitions, not reports: a second down for a held key sets no new down bit. A press and
// release within one frame leaves both the down and up bits set and the key not held.
void InputManager::SetKeyState(int code, bool down)
{
    if (!IsValidKeyCode(code))
        return;
    m_AxesAtRest = false;
    if (down)
    {
        if (!m_KeyHeld[code])
            m_KeyDownThisFrame[code] = true;
        m_KeyHeld[code] = true;
    }
    else
    {
        if (m_KeyHeld[code])
            m_KeyUpThisFrame[code] = true;
        m_KeyHeld[code] = false;
    }
}

bool InputManager::GetKey(int code) const
{
    // The down bit keeps a key visible for its frame even if it was already released before anyone
    // asked.
    return IsValidKeyCode(code) && (m_KeyHeld[code] || m_KeyDownThisFrame[code]);
}

bool InputManager::GetKeyDown(int code) const
{
    return IsValidKeyCode(code) && m_KeyDownThisFrame[code];
}

bool InputManager::GetKeyUp(int code) const
{
    return IsValidKeyCode(code) && m_KeyUpThisFrame[code];
}

bool InputManager::GetMouseButton(int button) const
{
    // The range test matters because button 7 would give code 330, which is a joystick button.
    return button >= 0 && button < kMouseButtonCount && GetKey(kMouseButtonKeyCode + button);
}

bool InputManager::GetMouseButtonDown(int button) const
{
    return button >= 0 && button < kMouseButtonCount && GetKeyDown(kMouseButtonKeyCode + button);
}

bool InputManager::GetMouseButtonUp(int button) const
{
    return button >= 0 && button < kMouseButtonCount && GetKeyUp(kMouseButtonKeyCode + button);
}

// Compares magnitudes but returns the signed value: 0.4 and -0.7 give -0.7. The strict comparison
// keeps the earlier axis on a tie, so 0.5 followed by -0.5 gives 0.5.
template <class Query>
float InputManager::StrongestAxisValue(const std::string& name, Query query) const
{
    float strongest = 0.0f;
    for (const InputAxis& axis : m_Axes)
        if (SameName(axis.m_Name, name))
        {
            float value = query(axis);
            if (std::fabs(value) > std::fabs(strongest))
                strongest = value;
        }
    return strongest;
}

float InputManager::GetAxis(const std::string& name) const
{
    return StrongestAxisValue(name, [](const InputAxis& axis) { return axis.GetValue(); });
}

float InputManager::GetAxisRaw(const std::string& name) const
{
    return StrongestAxisValue(name, [](const InputAxis& axis) { return axis.GetValueRaw(); });
}

// Unset keys hold code 0, which GetKeyDown rejects, so they cannot trigger a button.
bool InputManager::GetButtonDown(const std::string& name) const
{
    for (const InputAxis& axis : m_Axes)
        if (axis.type == kAxisKeyOrButton && SameName(axis.m_Name, name) &&
            (GetKeyDown(axis.positiveButton) || GetKeyDown(axis.negativeButton) ||
             GetKeyDown(axis.altPositiveButton) || GetKeyDown(axis.altNegativeButton)))
            return true;
    return false;
}

float InputManager::GetJoystickPosition(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= (int)m_JoystickAxes.size() || axis < 0 || axis >= (int)m_JoystickAxes[joystick].size())
        return 0.0f;
    return m_JoystickAxes[joystick][axis];
}

void InputManager::SetJoystickPosition(int joystick, int axis, float value)
{
    if (joystick < 0 || joystick >= (int)m_JoystickAxes.size() || axis < 0 || axis >= (int)m_JoystickAxes[joystick].size())
        return;
    // A value written to row 0 lasts only until the next ProcessInput, which rebuilds that row
    // from the others.
    m_JoystickAxes[joystick][axis] = value;
    m_AxesAtRest = false;
}

void InputManager::ProcessInput(float deltaTime)
{
    if (m_AxesAtRest)
        return;
    // Row 0 holds, per axis, the strongest value over all joysticks; the lower joystick
    // number wins among equals.
    if (!m_JoystickAxes.empty())
    {
        std::vector<float>& combined = m_JoystickAxes[0];
        // Cleared first, or a stick that has returned to centre would leave its old value here.
        // Joystick 1 at 0.3 and joystick 2 at -0.8 then give -0.8.
        std::fill(combined.begin(), combined.end(), 0.0f);
        for (size_t row = 1; row < m_JoystickAxes.size(); ++row)
            for (size_t a = 0; a < combined.size() && a < m_JoystickAxes[row].size(); ++a)
                if (std::fabs(m_JoystickAxes[row][a]) > std::fabs(combined[a]))
                    combined[a] = m_JoystickAxes[row][a];
    }
    m_AxesAtRest = true;
    for (InputAxis& axis : m_Axes)
    {
        // Update runs for each axis, whereas the rest check stops being evaluated once one axis is
        // found moving.
        axis.Update(*this, deltaTime);
        m_AxesAtRest = m_AxesAtRest && axis.IsAtRest(*this);
    }
}

// The rest flag can stay as it is: a mouse axis that moved is not at rest, so the next pass still
// runs and sees the zeroed delta. Held keys carry over to the next frame.
void InputManager::InputEndFrame()
{
    m_KeyDownThisFrame.reset();
    m_KeyUpThisFrame.reset();
    m_MouseDelta = Vector2f(0.0f, 0.0f);
    m_ScrollDelta = Vector2f(0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ResetInputState()
{
    m_AxesAtRest = false;
    for (InputAxis& axis : m_Axes)
        axis.value = 0.0f;
    m_KeyHeld.reset();
    m_KeyDownThisFrame.reset();
    m_KeyUpThisFrame.reset();
    for (std::vector<float>& row : m_JoystickAxes)
        std::fill(row.begin(), row.end(), 0.0f);
    m_MouseDelta = Vector2f(0.0f, 0.0f);
    m_ScrollDelta = Vector2f(0.0f, 0.0f);
}

// Only the axes are serialised, not the input state. A read may replace them, so the next
// ProcessInput must not be skipped.
template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", kAxesMetaFlags);
    m_AxesAtRest = false;
}

// For callers that know the manager exists; the pointer is dereferenced unchecked.
InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerFromContext(kInputManagerSlot));
}

ORMEL_IMPLEMENT_TRANSFER(InputManager)
ORMEL_IMPLEMENT_CLASS(InputManager, InitializeInputManagerClass, nullptr, CleanupInputManagerClass);
