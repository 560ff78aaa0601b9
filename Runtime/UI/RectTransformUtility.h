#pragma once
// What scripts ask of rect transforms inside canvases without changing anything: whether a
// screen point lies on a rectangle (the event system's hit test), and a point or a whole
// rectangle snapped to the pixels of a pixel-perfect screen-space canvas (the graphics call it
// while they build their vertices).

#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class Camera;
class Transform;

namespace UI
{
class Canvas;
class RectTransform;

// A null rect transform contains every point. Without a camera the corners are taken as screen
// positions (a point on an edge is inside); with one, the camera's ray through the point is
// tested against the rectangle's two triangles.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& point, Camera* camera);
// The same test of one screen point against many rectangles: the camera's ray through the
// point is made once.
class ScreenPointTest
{
public:
    ScreenPointTest(const Vector2f& point, Camera* camera);
    bool Contains(RectTransform* rect) const;

private:
    Vector2f m_Point;
    bool m_HasRay;
    Ray m_Ray;
};
// The point unchanged when the canvas or the element is null, the canvas is in world space,
// the root's scale factor is 0 or the canvas's game object has no rect transform.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
// (0, 0, 0, 0) for a null rect transform; its rectangle unchanged under PixelAdjustPoint's
// conditions.
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);
} // namespace UI
