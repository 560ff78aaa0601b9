#pragma once
// OrmelEngine.RectTransformUtility: static helpers of rect transforms in canvases. The hit test
// and the pixel snapping are the native canvas's; rays from screen points, points on a
// rectangle's plane and the layout flips are computed here.
#include <cstdint>

#include "scriptapi/Core/Transform.h"
#include "scriptapi/Math/Ray.h"

namespace OrmelEngine
{
struct Camera;
struct Canvas;
struct CanvasRenderer;

struct RectTransformUtility : brevix::Object
{
    // A null or destroyed rect answers true.
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static void PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas, Vector2& output);
    // (0, 0, 0, 0) for a null or destroyed rect transform.
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);
    // The camera's ray through the point; without a live camera, from (x, y, -100) along +z.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    // Any hit on the rectangle's plane succeeds, inside the rectangle or not.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2& localPoint);
    // Axis 0 horizontal, 1 vertical; another raises "Invalid Vector2 index!" before any write.
    // Children first, always with their positions.
    static void FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);

    // The bindings themselves.
    static bool INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2& screenPoint, Camera* cam);
    static void INTERNAL_CALL_PixelAdjustPoint(Vector2& point, Transform* elementTransform, Canvas* canvas,
                                               Vector2& output);
    // The graphic raycaster's rectangle pass over a canvas in one call: for each of the first
    // count pairs, results[i] is 1 when the renderer has a place in its canvas's drawing order
    // and the rectangle holds the point, 0 when not, and 2 when the renderer is null or
    // destroyed. Null arrays raise an argument error. Answers an end past which every result is
    // 0.
    static int32_t INTERNAL_CALL_RectanglesUnderScreenPoint(brevix::Array<CanvasRenderer*>* renderers,
                                                         brevix::Array<RectTransform*>* rects, int32_t count,
                                                         Vector2& screenPoint, Camera* cam,
                                                         brevix::Array<int32_t>* results);
    BREVIX_CLASS(RectTransformUtility)
};
} // namespace OrmelEngine
