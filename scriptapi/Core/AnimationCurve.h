#pragma once
// OrmelEngine.AnimationCurve: the script shell over a native animation curve, and its value at
// a time.
#include "scriptapi/Core/NativeValueShell.h"

namespace OrmelEngine
{
struct AnimationCurve : brevix::Object
{
    // The curve's value at the time, wrapped as the curve's ends say; a binding.
    float Evaluate(float time);
    ORMEL_NATIVE_VALUE_SHELL(AnimationCurve)
};
} // namespace OrmelEngine
