#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
bool ControlRectContains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

// The button's reaction to the event for the identifier; true for a click. Buttons and toggles
// differ only in what a click returns and how they draw.
bool DoButtonEvent(GUIState& state, const Rectf& rect, int32_t id, bool on, const GUIContent& content,
                   const GUIStyle& style)
{
    InputEvent& event = *state.GetCurrentEvent();
    EternalGUIState& eternal = *state.eternal;
    switch (state.GetEventTypeForControl(event, id))
    {
    case kMouseDown:
        if (ControlRectContains(rect, event.mousePosition))
        {
            eternal.hotControl = id;
            event.type = kUsed;
        }
        return false;
    case kMouseUp:
        if (eternal.hotControl != id)
            return false;
        eternal.hotControl = 0;
        event.type = kUsed;
        if (!ControlRectContains(rect, event.mousePosition))
            return false;
        state.changed = 1;
        return true;
    case kMouseDrag:
        if (eternal.hotControl == id)
            event.type = kUsed;
        return false;
    case kKeyDown:
        if (event.character != 32 || state.keyboardControl != id)
            return false;
        event.type = kUsed;
        state.changed = 1;
        return true;
    case kRepaint:
        style.Draw(state, rect, content, id, on);
        return false;
    default:
        return false;
    }
}
} // namespace

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetCurrentEvent()->GetType() != kRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    const int32_t id = state.GetControlID(kGUIButtonHint, kFocusNative, rect);
    return DoButtonEvent(state, rect, id, false, content, style);
}

bool DoToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, const GUIContent& content,
              const GUIStyle& style)
{
    return DoButtonEvent(state, rect, controlID, value, content, style) ? !value : value;
}
