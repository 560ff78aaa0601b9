#pragma once
// The controls drawn natively: the label, the button and the toggle. Each asks what the current
// event means for its control identifier (GUIState::GetEventTypeForControl) and reacts to that:
// a press inside takes the pointer, the release gives it back and clicks when it is still inside,
// the space character clicks a control with keyboard focus, and the repaint draws the style.
// "Using" an event makes it Used. Main thread only.

#include <cstdint>

#include "Runtime/Math/Rect.h"

class GUIState;
class GUIStyle;
struct GUIContent;

// A button's control-identifier hint.
const int32_t kGUIButtonHint = 2001146706;

// Draws during the repaint only; takes no identifier and uses nothing.
void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// Whether the button was clicked.
bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// The toggle's new value.
bool DoToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, const GUIContent& content,
              const GUIStyle& style);
