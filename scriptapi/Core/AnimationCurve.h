#pragma once
// OrmelEngine.AnimationCurve: the script shell over a native animation curve.
#include "scriptapi/Core/NativeValueShell.h"

namespace OrmelEngine
{
struct AnimationCurve : brevix::Object
{
    ORMEL_NATIVE_VALUE_SHELL(AnimationCurve)
};
} // namespace OrmelEngine
