#pragma once
// OrmelEngine.GUIStyle and OrmelEngine.RectOffset: script shells over the native GUI style
// and rectangle offset of the immediate-mode GUI.
#include "scriptapi/Core/NativeValueShell.h"

namespace OrmelEngine
{
struct RectOffset : brevix::Object
{
    ORMEL_NATIVE_VALUE_SHELL(RectOffset)
};

struct GUIStyle : brevix::Object
{
    // Serialization replaced the native style; the script side keeps nothing derived from
    // it, so there is nothing to refresh.
    void InternalOnAfterDeserialize() {}
    ORMEL_NATIVE_VALUE_SHELL(GUIStyle)
};
} // namespace OrmelEngine
