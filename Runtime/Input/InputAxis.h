#pragma once
// One named virtual input of the input manager: a pair of keys smoothed over time, the
// mouse's movement scaled, or one joystick axis with a dead zone. Several axes may share a
// name; the manager answers a name with the strongest of them.

#include <cstdint>

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class InputManager;

enum InputAxisType
{
    kAxisKeyOrButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2
};

class InputAxis
{
public:
    InputAxis() = default;
    explicit InputAxis(const char* name) : m_Name(name) {}
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    // Advances the axis by one frame of deltaTime seconds (already scaled by the time scale).
    virtual void Update(const InputManager& input, float deltaTime);
    // Whether Update would change nothing, for any delta time, while the input stays as it
    // is: no key of a key axis held and nothing left to fall back, a mouse axis at zero; a
    // joystick axis follows its stick alone.
    virtual bool IsAtRest(const InputManager& input) const;

    float GetValue() const { return value; }
    // The unsmoothed reading of a key axis; for other axes the value itself.
    float GetValueRaw() const { return type == kAxisKeyOrButton ? rawValue : value; }

    // Presets of the default axes; each changes only what it names.
    void MakeAnalogKey(int positive, int negative, int altPositive, int altNegative);
    void MakeButton(int positive, int altPositive);
    void MakeMouse(int axisNumber);
    void MakeJoystick(int axisNumber);

    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EngineString m_Name;
    EngineString descriptiveName;
    EngineString descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    int32_t joyNum = 0;
    int32_t type = kAxisKeyOrButton;
    float value = 0.0f;
    float rawValue = 0.0f;
    int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;
};
