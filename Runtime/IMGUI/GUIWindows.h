#pragma once
// The GUI's windows: rectangles with a title that GUI code declares every frame (GUI.Window) and
// whose contents a window function draws. One record per window identifier lives from its first
// declaration to the first layout pass that does not declare it. The list orders the windows
// (front first), decides which window takes each event before the behaviours do (the modal
// window, else the one under the pointer, the focused one for keys and while a control holds
// the pointer), gives keyboard focus to one window, lets a window be dragged by an area of it
// and keeps at most one modal window. The repaint draws the non-modal windows over the
// behaviours behind them and the modal window over everything.
//
// The window functions, skins and styles are script objects. The script side reaches them
// through GUIWindowScripts (installed by the scripting bridge; tests install their own): strong
// handles taken at every declaration and released at the end of every event, and the call of
// the script method GUI.CallWindowDelegate. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class GUIStyle;
struct GUIContent;
struct InputEvent;

// What the windows need of the script side. Handles are 0 for none.
class GUIWindowScripts
{
public:
    // A strong handle to the script object (null gives 0).
    virtual uint32_t NewHandle(void* scriptObject) = 0;
    virtual void FreeHandle(uint32_t handle) = 0;
    // The native style of a script GUIStyle; null for none.
    virtual const GUIStyle* GetNativeStyle(uint32_t styleHandle) = 0;
    // GUI.CallWindowDelegate (function, id, skin, forceRect, width, height, style).
    virtual void CallWindowDelegate(uint32_t function, int32_t id, uint32_t skin, int32_t forceRect, float width,
                                    float height, uint32_t style) = 0;

protected:
    ~GUIWindowScripts() = default;
};
// Answers the access it replaces.
GUIWindowScripts* SetGUIWindowScripts(GUIWindowScripts* scripts);

struct GUIWindow
{
    explicit GUIWindow(int32_t windowID) : id(windowID) {}
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;
    ~GUIWindow() { ReleaseHandles(); }
    void ReleaseHandles();

    int32_t id;
    ObjectGUIState idList;
    Rectf position = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // Renumbered 0, 1, 2 ... from the front by every sort; -1 until then.
    int32_t depth = -1;
    UTF16String title;
    UTF16String tooltip;
    int32_t image = 0;
    // Declared during the current layout pass.
    bool used = false;
    // Dragged or moved: the next declaration keeps the rectangle.
    bool moved = false;
    bool forceRect = false;
    uint32_t function = 0;
    uint32_t skin = 0;
    uint32_t style = 0;
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    Matrix4x4f matrix;
    bool enabled = true;
};

class GUIWindowState
{
public:
    GUIWindowState() = default;
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    bool HasModalWindow() const { return modalWindow != nullptr; }
    // The identifier list of the window with the focus; null when none.
    ObjectGUIState* GetFocusedWindowIDList();
    GUIWindow* FindWindow(int32_t id);
    GUIWindow* GetFocusedWindow();
    // Orders by depth, front first, and renumbers the depths.
    void SortWindows();
    void ReleaseHandles();

    // The non-modal windows, owned, front first after sorting.
    dynamic_array<GUIWindow*> windows;
    int32_t focusedWindowID = -1;
    bool sortNeeded = false;
    GUIWindow* currentWindow = nullptr;
    // Owned, outside `windows`.
    GUIWindow* modalWindow = nullptr;
};

// GUI.Window: declares the window for this event; answers its rectangle.
Rectf DoWindow(GUIState& state, int32_t id, const Rectf& rect, void* function, const GUIContent& title, void* style,
               void* skin, bool forceRect, bool modal);
// Runs the window's function (with its background drawn during the repaint).
void CallWindow(GUIWindow& window, GUIState& state);
// GUI.DragWindow: inside a window function, drags the window by the area (window coordinates).
void DragWindow(GUIState& state, const Rectf& area);
// Focuses the window with the identifier; -1 focuses none.
void FocusGUIWindow(GUIState& state, int32_t windowID);
void MoveGUIWindow(GUIState& state, int32_t windowID, const Rectf& rect);
Rectf GetGUIWindowRect(GUIState& state, int32_t windowID);

// Before the behaviours: decides which window takes the event (with a clip push of its own).
void GUIWindowsPrePass(GUIState& state, InputEvent& event, bool clipPush);
// The windows' own calls for the event; the repaint draws the non-modal windows back to front.
void GUIWindowsPass(GUIState& state, InputEvent& event);
// The modal window, drawn over everything.
void GUIWindowsModalPass(GUIState& state, InputEvent& event);
// Releases the script references the windows took during one event.
void GUIWindowsReleaseScriptReferences(GUIWindowState* windows);
