#pragma once
// What a canvas keeps of the canvas renderers below it: the UI vertex record every vertex
// list is made of (the script value type UIVertex, copied raw), the render entry a renderer
// copies its changed state into when its canvas updates, and the slot by which a renderer
// is registered with its canvas (one slot for an element, two for a mask).

#include <cstdint>
#include <limits>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

namespace UI
{
class Canvas;

// 60 bytes, the fields packed one after another.
struct UIVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    Vector4f tangent;
};
static_assert(sizeof(UIVertex) == 60, "the script side's vertex layout");

// A renderer's registration with a canvas.
struct CanvasRendererSlot
{
    // The canvas it is registered with; null while detached.
    Canvas* canvas = nullptr;
    int32_t entryIndex = -1;
    int32_t slotIndex = -1;
    int32_t absoluteDepth = -1;
};

// Stencil kinds of an entry: the renderer's own geometry, a mask's geometry, and the entry
// after a mask's children that restores the stencil.
enum CanvasStencilKind : int32_t
{
    kCanvasStencilNone = 0,
    kCanvasStencilMask = 1,
    kCanvasStencilMaskEnd = 2
};

struct CanvasRenderEntry
{
    InstanceID material = 0;
    InstanceID texture = 0;
    int32_t sortKey = 0;
    // Element local space to root-canvas space.
    Matrix4x4f matrix;
    Vector3f boundsMin = Vector3f(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::infinity());
    Vector3f boundsMax = Vector3f(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity());
    // The bounds carried through the matrix, as minimum corner and size.
    Rectf rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float groupAlpha = 1.0f;
    // The renderer's array, not owned.
    const UIVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t stencilKind = kCanvasStencilNone;
    // Stands for a nested canvas (no vertices).
    bool nestedCanvas = false;
};
} // namespace UI
