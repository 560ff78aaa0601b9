#pragma once
// The immediate-mode GUI's state as far as events need it: the current event that GUI code
// reads and marks used, whether the GUI is enabled, whether the pointer lies in the visible
// area of the current clip, the keyboard control, and the process-wide hot control. Its
// filter decides what type an event shows to GUI code as a whole and to one control: while
// the GUI is disabled only repaint, layout and used events come through; a press, release or
// drag-and-drop outside the visible area is ignored; while a control holds the pointer, the
// others do not see pointer events outside the visible area, nor key and scroll events
// unless they have the keyboard focus. One state per process. Main thread only.

#include <cstdint>

#include "Runtime/Input/InputEvent.h"

// Kept for the whole process, so that a control keeps the pointer across GUI states.
struct EternalGUIState
{
    // The control that holds the pointer; 0 for none.
    int32_t hotControl = 0;
};

struct GUIClipState
{
    // The pointer lies inside the visible area of the innermost clip.
    int32_t mouseInVisibleRect = 1;
};

class GUIState
{
public:
    GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The type the event shows to GUI code.
    EventType GetEventType(const InputEvent& event) const;
    // The type the event shows to the control with that identifier.
    EventType GetEventTypeForControl(const InputEvent& event, int32_t controlID) const;

    InputEvent* GetCurrentEvent() const { return m_CurrentEvent; }
    // Null makes the state's own event current again.
    void SetCurrentEvent(InputEvent* event) { m_CurrentEvent = event != nullptr ? event : &m_OwnEvent; }
    // An event record about to be freed stops being current.
    void ForgetEvent(const InputEvent* event)
    {
        if (m_CurrentEvent == event)
            m_CurrentEvent = &m_OwnEvent;
    }

    // GUI.enabled: non-zero lets input through.
    int32_t enabled = 1;
    // The control with keyboard focus; 0 for none.
    int32_t keyboardControl = 0;
    GUIClipState clip;
    EternalGUIState* eternal;

private:
    InputEvent m_OwnEvent;
    InputEvent* m_CurrentEvent;
};

GUIState& GetGUIState();
