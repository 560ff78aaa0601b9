// The internal calls of OrmelEngine.Screen: the screen manager's size and density, 0 before
// there is one.

#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
int32_t Screen_get_width()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int32_t Screen_get_height()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float Screen_get_dpi()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

const InternalCallRegistration kScreenInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Screen, get_width),
    ORMEL_INTERNAL_CALL(Screen, get_height),
    ORMEL_INTERNAL_CALL(Screen, get_dpi),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kScreenInternalCalls);
} // namespace
