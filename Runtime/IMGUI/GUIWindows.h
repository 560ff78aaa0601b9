#pragma once
// The GUI's window list as the dispatch reaches it. Windows are declared by script GUI code
// (GUI.Window), which this engine does not have yet: no list is ever made, so the dispatch's
// window passes find nothing to do and the focused and modal windows are always none. The
// passes are called at the points of the dispatch where windows take their events.

#include <cstdint>

class GUIState;
struct InputEvent;
struct ObjectGUIState;

class GUIWindowState
{
public:
    bool HasModalWindow() const { return false; }
    // The identifier list of the window with the focus; null when none.
    ObjectGUIState* GetFocusedWindowIDList() { return nullptr; }
};

// Before the behaviours: decides which window takes the event (with a clip push of its own).
void GUIWindowsPrePass(GUIState& state, InputEvent& event, bool clipPush);
// The windows' own calls for the event; the repaint draws the non-modal windows back to front.
void GUIWindowsPass(GUIState& state, InputEvent& event);
// The modal window, drawn over everything.
void GUIWindowsModalPass(GUIState& state, InputEvent& event);
// Releases the script references the windows took during one event.
void GUIWindowsReleaseScriptReferences(GUIWindowState* windows);
// Focuses the window with the identifier; -1 focuses none.
void FocusGUIWindow(GUIState& state, int32_t windowID);
