/*
 * Keeps the one installed touch source as an unowned pointer.
 */
#include "Runtime/Input/TouchInput.h"

namespace
{
ITouchInput* s_TouchInput = nullptr;
}

void SetTouchInput(ITouchInput* input)
{
    s_TouchInput = input;
}

ITouchInput* GetTouchInput()
{
    return s_TouchInput;
}
