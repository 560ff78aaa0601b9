#pragma once
// The GUI layout demo's script: one OnGUI that lays out, with the automatic layout and the
// built-in skin, an area in a box holding a title, a row of two buttons, a toggle, a slider, a
// text field and a scroll view over content wider and taller than itself (so both bars show),
// and beside it a layout window that its title bar drags. "Less" and "More" move the slider by
// one, the window's "Middle" puts it back to the middle; the toggle names its own state.
#include "game/GameScripts.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/IMGUI/GUI.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"

namespace Demo
{
using Game::kGameImage;

struct GUILayoutDemo : OrmelEngine::BrevixBehaviour
{
    // Stored: the area's rectangle, the controls' values, the scroll view's position and the
    // window's rectangle, each kept from event to event as the controls answer.
    OrmelEngine::Rect area;
    bool toggled;
    float sliderValue;
    brevix::String* text;
    OrmelEngine::Vector2 scrollPosition;
    OrmelEngine::Rect windowRect;
    // The window function, made once.
    OrmelEngine::GUI::WindowFunction* windowFunction;

    void ctor();
    void OnGUI();
    void DrawWindow(int32_t id);
    BREVIX_CLASS(GUILayoutDemo)
};
} // namespace Demo
