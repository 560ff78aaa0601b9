#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/IMGUI/GUIState.h"

// Without windows (see the header) every pass returns at once: the state never holds a list.

void GUIWindowsPrePass(GUIState& state, InputEvent&, bool)
{
    if (state.windows == nullptr)
        return;
}

void GUIWindowsPass(GUIState& state, InputEvent&)
{
    if (state.windows == nullptr)
        return;
}

void GUIWindowsModalPass(GUIState& state, InputEvent&)
{
    if (state.windows == nullptr || !state.windows->HasModalWindow())
        return;
}

void GUIWindowsReleaseScriptReferences(GUIWindowState*)
{
}

void FocusGUIWindow(GUIState& state, int32_t)
{
    if (state.windows == nullptr)
        return;
}
