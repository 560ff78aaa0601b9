#pragma once
// OrmelEngine.AnimationCurve and OrmelEngine.Gradient: script shells over the native
// animation curve and colour gradient.
#include "scriptapi/Core/NativeValueShell.h"

namespace OrmelEngine
{
struct AnimationCurve : brevix::Object
{
    ORMEL_NATIVE_VALUE_SHELL(AnimationCurve)
};

struct Gradient : brevix::Object
{
    ORMEL_NATIVE_VALUE_SHELL(Gradient)
};
} // namespace OrmelEngine
