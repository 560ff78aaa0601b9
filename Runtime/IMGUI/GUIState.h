#pragma once
// The immediate-mode GUI's state: the current event that GUI code reads and marks used, the
// tint colours, the enabled and changed flags, keyboard focus, the control identifiers, the
// clip stack and whether the GUI holds the pointer. Beside it: the process-wide identifier
// counter and hot control (EternalGUIState), and the identifier list of one behaviour or
// window (ObjectGUIState), which keeps identifiers stable from event to event as long as
// the same kinds of controls are asked for in the same order, and records the keyboard
// neighbours that Tab moves to.
//
// Its filter decides what type an event shows to GUI code as a whole and to one control:
// while the GUI is disabled only repaint, layout and used events come through; a press,
// release or drag-and-drop outside the visible area is ignored; while a control holds the
// pointer, the others do not see pointer events outside the visible area, nor key and
// scroll events unless they have the keyboard focus. One state per process. Main thread
// only.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

class GUIWindowState;

enum FocusType
{
    kFocusNative = 0,
    kFocusKeyboard = 1,
    kFocusPassive = 2
};

// Kept for the whole process, so that identifiers are never handed out twice and a control
// keeps the pointer across GUI states.
struct EternalGUIState
{
    int32_t nextControlID = 1;
    // The control that holds the pointer; 0 for none.
    int32_t hotControl = 0;
    // Whether controls drawn now may show their hover look.
    bool allowHover = true;
};

struct ControlIDEntry
{
    int32_t hint;
    int32_t id;
    bool focusable;
};

// The identifier list of one behaviour or window; entries are only ever appended.
struct ObjectGUIState
{
    enum NavState
    {
        kNavScanning = 1,
        kNavMetKeyboardControl = 2,
        kNavMetNext = 3
    };
    int32_t navState = kNavScanning;
    int32_t firstKeyboardID = -1;
    int32_t lastKeyboardID = -1;
    int32_t previousKeyboardID = -1;
    int32_t nextKeyboardID = -1;
    bool hasKeyboardControl = false;
    dynamic_array<ControlIDEntry> ids;
    int32_t cursor = 0;
};

struct NamedControl
{
    int32_t id;
    // -1 outside windows.
    int32_t windowID;
};
typedef std::map<std::string, NamedControl> NamedControlMap;

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The type the event shows to GUI code.
    EventType GetEventType(const InputEvent& event) const;
    // The type the event shows to the control with that identifier.
    EventType GetEventTypeForControl(const InputEvent& event, int32_t controlID) const;

    InputEvent* GetCurrentEvent() const { return m_CurrentEvent; }
    // The state's own record, which the dispatch copies each event into.
    InputEvent& GetOwnEvent() { return m_OwnEvent; }
    // Null makes the state's own event current again.
    void SetCurrentEvent(InputEvent* event) { m_CurrentEvent = event != nullptr ? event : &m_OwnEvent; }
    // An event record about to be freed stops being current.
    void ForgetEvent(const InputEvent* event)
    {
        if (m_CurrentEvent == event)
            m_CurrentEvent = &m_OwnEvent;
    }

    // Start of every OnGUI call and window function: the list becomes current, colours and
    // flags go back to their defaults, the depth to 1, the list's navigation fields are reset.
    void BeginOnGUI(ObjectGUIState& list);
    void EndOnGUI();

    // An identifier for a control of that kind (hint) and focus type; -1 during a used event.
    int32_t GetControlID(int32_t hint, int32_t focus);
    int32_t GetControlID(int32_t hint, int32_t focus, const Rectf& rect);
    // The name the next non-passive identifier request is entered under.
    void SetNextControlName(const char* name);
    // Focus to the control of the name; an unknown name removes the focus.
    void FocusControl(const char* name);

    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf backgroundColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBAf contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    // GUI.enabled: non-zero lets input through.
    int32_t enabled = 1;
    int32_t changed = 0;
    // The GUI depth of the behaviour whose OnGUI runs; the dispatch sorts by it.
    int32_t depth = 0;
    // The control with keyboard focus; 0 for none. The dispatch moves the manager's value in
    // for each event and back out after it.
    int32_t keyboardControl = 0;
    int32_t showKeyboardControl = 1;
    // Borrowed from the manager for the length of one event.
    NamedControlMap* namedControls = nullptr;
    GUIWindowState* windows = nullptr;
    // Set while the window function of that window runs; -1 outside windows.
    int32_t currentWindowID = -1;
    ObjectGUIState* currentIDList = nullptr;
    GUIClipState clip;
    int32_t mouseUsed = 0;
    // OnGUI calls in progress.
    int32_t guiDepth = 0;
    EternalGUIState* eternal;

private:
    // Owned; empty when no name waits.
    std::string m_NextControlName;
    bool m_HasNextControlName = false;
    InputEvent m_OwnEvent;
    InputEvent* m_CurrentEvent;
};

// The state the manager made. Outside a manager (script event records in tests, records freed
// at process end) one is made on first use and kept.
GUIState& GetGUIState();
// Null when no state exists.
GUIState* GetGUIStatePtr();
void CreateGUIState();
void DestroyGUIState();

// Tab navigation over the identifier lists of one event, front to back: the identifier that
// gets the keyboard focus, 0 for none.
int32_t NextKeyboardControl(ObjectGUIState* const* lists, int count, bool forward);
