#include "Runtime/IMGUI/GUIState.h"

namespace
{
EternalGUIState& GetEternalGUIState()
{
    static EternalGUIState eternal;
    return eternal;
}

bool IsPointerEvent(int32_t type)
{
    return type == kMouseDown || type == kMouseUp || type == kMouseMove || type == kMouseDrag;
}

bool IsKeyOrScrollEvent(int32_t type)
{
    return type == kKeyDown || type == kKeyUp || type == kScrollWheel;
}
} // namespace

GUIState::GUIState() : eternal(&GetEternalGUIState()), m_CurrentEvent(&m_OwnEvent)
{
}

EventType GUIState::GetEventType(const InputEvent& event) const
{
    int32_t type = (int32_t)(uint32_t)event.type;
    if (enabled != 0)
    {
        if (clip.mouseInVisibleRect != 0 || type > kDragPerform)
            return (EventType)type;
        bool outsideOnly = type == kMouseDown || type == kMouseUp || type == kDragUpdated || type == kDragPerform;
        return outsideOnly ? kIgnore : (EventType)type;
    }
    return type == kRepaint || type == kLayout || type == kUsed ? (EventType)type : kIgnore;
}

EventType GUIState::GetEventTypeForControl(const InputEvent& event, int32_t controlID) const
{
    int32_t hot = eternal->hotControl;
    if (hot == 0)
        return GetEventType(event);
    int32_t type = (int32_t)(uint32_t)event.type;
    if (IsKeyOrScrollEvent(type))
    {
        if (enabled == 0)
            return kIgnore;
        bool sees = clip.mouseInVisibleRect != 0 || controlID == hot || controlID == keyboardControl;
        return sees ? (EventType)type : kIgnore;
    }
    if (IsPointerEvent(type))
    {
        if (enabled == 0)
            return kIgnore;
        bool sees = clip.mouseInVisibleRect != 0 || controlID == hot;
        return sees ? (EventType)type : kIgnore;
    }
    return (EventType)type;
}

GUIState& GetGUIState()
{
    // Never destroyed: event records freed at process end still ask it whether they are
    // current.
    static GUIState* state = new GUIState();
    return *state;
}
