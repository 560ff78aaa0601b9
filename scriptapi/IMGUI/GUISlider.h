#pragma once
// Sliders and scrollbars of OrmelEngine.GUI: a value between two ends shown by a thumb in a
// trough. OrmelEngine.SliderHandler is the event logic of one call; OrmelEngine.SliderState the
// drag that outlives it, one per control identifier. Repeats are paced by the local clock
// (OrmelEngine.SystemClock): a held trough press or arrow steps at once, again after 250 ms,
// then at most every 30 ms.
#include <cstdint>

#include "platform/script_runtime/corlib/System/DateTime.h"
#include "scriptapi/IMGUI/GUIStyle.h"
#include "scriptapi/Math/Rect.h"

namespace OrmelEngine
{
// The local clock the GUI's repeats read. Tests may hold it at a time of their own.
struct SystemClock : brevix::Object
{
    static brevix::DateTime get_now();
    // Held at that time until released with Release (C++ only).
    static void HoldAt(brevix::DateTime time);
    static void Release();
    BREVIX_CLASS(SystemClock)
};

struct SliderState : brevix::Object
{
    float dragStartPos;
    float dragStartValue;
    bool isDragging;
    void ctor() {}
    BREVIX_CLASS(SliderState)
};

struct SliderHandler
{
    Rect position;
    float currentValue;
    float size;
    float start;
    float end;
    GUIStyle* slider;
    GUIStyle* thumb;
    bool horiz;
    int32_t id;

    void ctor(Rect position, float currentValue, float size, float start, float end, GUIStyle* slider,
              GUIStyle* thumb, bool horiz, int32_t id);
    float Handle();
    // The thumb's rectangle; an empty slider has it at the start end.
    Rect ThumbRect();
    Rect ThumbSelectionRect();
    float ValuesPerPixel();
    float ThumbSize();
    float Clamp(float value);
    float MousePosition();
    BREVIX_VALUETYPE(SliderHandler)
};
} // namespace OrmelEngine
