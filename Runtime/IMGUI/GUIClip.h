#pragma once
// The GUI clip stack. Groups and scroll views push a rectangle; everything inside is drawn
// and hit-tested relative to its corner, shifted by a scroll offset, transformed by the GUI
// matrix and cut to what remains visible of every enclosing rectangle. Each change of the
// stack puts the current event's mouse position and delta into the new local coordinates,
// so controls compare the pointer with their own rectangles; during a repaint it also sets
// the device up so that drawing in local coordinates lands on the right pixels.
//
// Also here: the temporary native form of a script GUIContent that drawing and measuring
// calls take. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

struct InputEvent;

// Screen coordinates are the coordinates before the GUI matrix.
struct GUIClipRecord
{
    // The pushed rectangle cut to the parent's visible area, in screen coordinates.
    Rectf visibleArea;
    // The rectangle as pushed, in the parent's local coordinates.
    Rectf screenRect;
    // From the visible area's corner to the local origin.
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    // Subtracted from the visible area's corner when drawing.
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    // Start of every OnGUI call: the root record, whose local coordinates are the screen's.
    void BeginOnGUI(InputEvent& event);
    // End of the call: unbalanced pushes are reported (not for Ignore and Used events), the
    // event goes back into screen coordinates.
    void EndOnGUI(InputEvent& event);
    void Push(InputEvent& event, const Rectf& screenRect, const Vector2f& scrollOffset,
              const Vector2f& renderOffset, bool resetOffset);
    void Pop(InputEvent& event);
    // Local point to screen, and back.
    Vector2f Unclip(const Vector2f& point) const;
    Vector2f Clip(const Vector2f& point) const;
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    // A matrix without inverse is refused and the current one kept.
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    // Empties the stack, leaving the event's coordinates as they are.
    void Clear() { m_Stack.clear(); }

    int GetCount() const { return (int)m_Stack.size(); }
    const GUIClipRecord& GetTop() const { return m_Stack.back(); }
    const Rectf& GetVisibleRect() const { return visibleRect; }

    Vector2f absoluteMousePosition = Vector2f(0.0f, 0.0f);
    Vector2f absoluteLastMousePosition = Vector2f(0.0f, 0.0f);
    // The current clip's visible part in its own local coordinates.
    Rectf visibleRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    // The pointer lies inside the visible area of the innermost clip.
    int32_t mouseInVisibleRect = 1;

private:
    void Apply(InputEvent& event);
    void SetUpDevice(const GUIClipRecord& record);

    dynamic_array<GUIClipRecord> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
};

// The rectangle, in the current clip's local coordinates, outside which the GUI's shaders drop
// what they draw. Set by every repaint's device set-up.
const Rectf& GetGUIClipRect();

// A script GUIContent as the script side hands it over: the characters of its two strings
// (null for a null string) and the instance identifier of its image when that texture exists.
struct ScriptGUIContentView
{
    const uint16_t* text = nullptr;
    int32_t textLength = 0;
    const uint16_t* tooltip = nullptr;
    int32_t tooltipLength = 0;
    int32_t image = 0;
};

// The native content: the texts point at the script strings' characters without copying, so
// it is valid only while the internal call that filled it runs.
struct GUIContent
{
    const uint16_t* text = nullptr;
    int32_t textLength = 0;
    const uint16_t* tooltip = nullptr;
    int32_t tooltipLength = 0;
    int32_t image = 0;
};

// The one temporary content, filled from the script content; a null content is warned about
// and gives empty texts and no image.
GUIContent& GetTempNativeGUIContent(const ScriptGUIContentView* content);
