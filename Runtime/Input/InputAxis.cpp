/*
 * Stores an axis, fills it with presets and turns key, mouse or joystick state into value and
 * rawValue. Held keys move value step by step from where the last Update left it, while mouse and
 * joystick input replaces it outright. Because value carries over between calls with its inversion
 * applied, Update removes that at its start and puts it back at its end. IsAtRest reads the same
 * fields and changes nothing.
 */
#include "Runtime/Input/InputAxis.h"

#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
const TransferMetaFlags kAxisMetaFlags = 0x800;

// Buttons are stored by name: a code without a name stores the empty string, a name that
// is not in the table reads as no key.
template <class TransferFunction>
void TransferButton(TransferFunction& transfer, int32_t& code, const char* name)
{
    std::string keyName;
    if constexpr (TransferFunction::kIsWriting)
        keyName = KeyNameFromCode(code);
    transfer.Transfer(keyName, name, kAxisMetaFlags);
    if constexpr (TransferFunction::kIsReading)
        code = KeyCodeFromName(keyName);
}
}

// Reading and writing share this one sequence, so the order of the calls is the order of the
// stored fields; moving one changes the binary layout.
template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferButton(transfer, negativeButton, "negativeButton");
    TransferButton(transfer, positiveButton, "positiveButton");
    TransferButton(transfer, altNegativeButton, "altNegativeButton");
    TransferButton(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kAxisMetaFlags);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kAxisMetaFlags);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}
// The template's body is visible only in this source file, so each transfer type used elsewhere
// needs its instantiation here to link.
template void InputAxis::Transfer(BinaryWriteTransfer&);
template void InputAxis::Transfer(BinaryReadTransfer&);
template void InputAxis::Transfer(ReferenceRemapTransfer&);
template void InputAxis::Transfer(TypeTreeBuilder&);

// At a rate of 3 per second a held key takes a third of a second to go from 0 to 1, and as long to
// fall back. The dead zone and inversion keep their earlier values.
void InputAxis::MakeAnalogKey(int positive, int negative, int altPositive, int altNegative)
{
    positiveButton = positive;
    negativeButton = negative;
    altPositiveButton = altPositive;
    altNegativeButton = altNegative;
    type = kAxisKeyOrButton;
    gravity = 3.0f;
    sensitivity = 3.0f;
    snap = true;
}

// The high rates make the axis act as a switch: a 0.016 s frame adds 16, which Update clamps to 1,
// and release drops it to 0 just as fast.
void InputAxis::MakeButton(int positive, int altPositive)
{
    positiveButton = positive;
    altPositiveButton = altPositive;
    negativeButton = 0;
    altNegativeButton = 0;
    type = kAxisKeyOrButton;
    gravity = 1000.0f;
    sensitivity = 1000.0f;
    snap = false;
}

void InputAxis::MakeMouse(int axisNumber)
{
    type = kAxisMouseMovement;
    axis = axisNumber;
    dead = 0.0f;
    sensitivity = 0.1f;
}

void InputAxis::MakeJoystick(int axisNumber)
{
    type = kAxisJoystick;
    axis = axisNumber;
    sensitivity = 1.0f;
    gravity = 0.0f;
    dead = 0.19f;
    snap = false;
    invert = false;
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // Between frames the value is held inverted; undo last frame's inversion first.
    if (invert)
        value = -value;

    switch (type)
    {
    case kAxisKeyOrButton:
    {
        bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        rawValue = 0.0f;
        // Opposing keys freeze value where it is, without any pull toward zero, while rawValue
        // stays 0.
        if (positive && negative)
            break;
        if (positive)
        {
            // Snapping spends this update on reaching zero; movement toward the new side starts
            // with the next one, though rawValue is already 1.
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                value += deltaTime * sensitivity;
                // Gravity helps only while value is still on the opposite side. From -0.5 with
                // both rates 3 and a 0.1 s frame, the first step gives -0.2 and this one 0.1.
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::fmin(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::fmax(value, -1.0f);
            rawValue = -1.0f;
        }
        else if (gravity != 0.0f)
        {
            float step = deltaTime * gravity;
            // Stopping at zero keeps a large step from overshooting and making the value swing
            // between signs.
            if (value > 0.0f)
                value = std::fmax(value - step, 0.0f);
            else if (value < 0.0f)
                value = std::fmin(value + step, 0.0f);
        }
        break;
    }
    case kAxisMouseMovement:
    {
        float delta;
        if (axis == 0)
            delta = input.GetMouseDelta().x;
        else if (axis == 1)
            delta = input.GetMouseDelta().y;
        else if (axis == 3)
            delta = input.GetScrollDelta().x;
        else
            delta = input.GetScrollDelta().y;
        rawValue = delta;
        // The movement is neither scaled by deltaTime nor clamped, so a delta of 20 at sensitivity
        // 0.1 gives 2.
        value = sensitivity * delta;
        break;
    }
    case kAxisJoystick:
    {
        float r = input.GetJoystickPosition(joyNum, axis);
        rawValue = r;
        float v = sensitivity * r;
        // The order matters: clamping comes first, then the dead zone, and a dead zone of 1 or
        // more is caught before the last branch divides by 1 - dead. That branch stretches the
        // live range to start at 0: with dead 0.19, a v of 0.595 gives 0.405 / 0.81 = 0.5.
        if (v > 1.0f)
            value = 1.0f;
        else if (v < -1.0f)
            value = -1.0f;
        else if (v > -dead && v < dead)
            value = 0.0f;
        else if (dead >= 1.0f)
            // Only full deflection passes a dead zone this wide; the live range is empty.
            value = v >= 1.0f ? 1.0f : (v <= -1.0f ? -1.0f : 0.0f);
        else
            value = std::copysign((std::fabs(v) - dead) / (1.0f - dead), v);
        break;
    }
    default: break;
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

bool InputAxis::IsAtRest(const InputManager& input) const
{
    switch (type)
    {
    case kAxisKeyOrButton:
        if (input.GetKey(positiveButton) || input.GetKey(altPositiveButton) || input.GetKey(negativeButton) ||
            input.GetKey(altNegativeButton))
            return false;
        // With zero gravity a released value never decays, so a non-zero one counts as resting
        // too. rawValue keeps the axis awake until an Update has seen the release.
        return rawValue == 0.0f && (value == 0.0f || gravity == 0.0f);
    case kAxisMouseMovement: return value == 0.0f && rawValue == 0.0f;
    default: return true;
    }
}
