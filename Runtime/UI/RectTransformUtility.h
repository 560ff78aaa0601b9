#pragma once
// What scripts ask of rect transforms inside canvases without changing anything: whether a
// screen point lies on a rectangle (the event system's hit test), and a point or a whole
// rectangle snapped to the pixels of a pixel-perfect screen-space canvas (the graphics call it
// while they build their vertices).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
// The screen bounds of many rectangles tested without a camera, kept for the next test of the
// same rectangles: a point outside an entry's bounds is one ScreenPointTest::Contains would
// refuse, so only the entries whose bounds hold it need the exact test. The table holds while
// the keys are the same, no rectangle changed (RectTransform::GetRectChangeCount) and no cached
// matrix was invalidated (Transform::GetMatrixInvalidationCount); it keeps no object pointers.
// Main thread only.
class ScreenBoundsTable
{
public:
    // Whether the bounds are those of exactly these count keys, with nothing moved since.
    bool IsCurrentFor(const void* const* keys, size_t count) const;
    // A new table for these keys; every entry must then be Set before End.
    void Begin(const void* const* keys, size_t count);
    // The bounds of the rectangle at the index (none: every point may lie on it; a rectangle
    // not worked out yet too, as it is worked out only when tested).
    void Set(size_t index, RectTransform* rect);
    // The table holds only when nothing moved while it was made.
    void End();
    void Invalidate() { m_Valid = false; }
    // False only when the point lies clearly outside the entry's bounds; NaN bounds hold every
    // point.
    bool MayContain(size_t index, const Vector2f& point) const
    {
        // One test of the four comparisons together, without a branch for each.
        const int outside = int(point.x < m_MinX[index]) | int(point.x > m_MaxX[index]) |
                            int(point.y < m_MinY[index]) | int(point.y > m_MaxY[index]);
        return outside == 0;
    }
    // MayContain of every entry: 1 or 0 into flags[0, count), and visit(index) for each 1 in
    // order. Answers one past the last 1 (0: none).
    template <class Visit>
    size_t MarkMayContain(const Vector2f& point, int32_t* flags, Visit visit) const;
    size_t MarkMayContain(const Vector2f& point, int32_t* flags) const
    {
        return MarkMayContain(point, flags, [](size_t) {});
    }

private:
    std::vector<const void*> m_Keys;
    // Apart, so that the test runs four entries a step.
    std::vector<float> m_MinX, m_MinY, m_MaxX, m_MaxY;
    uint64_t m_RectChangeCount = 0;
    uint64_t m_MatrixInvalidationCount = 0;
    bool m_Valid = false;
};
template <class Visit>
size_t ScreenBoundsTable::MarkMayContain(const Vector2f& point, int32_t* flags, Visit visit) const
{
    typedef float Floats __attribute__((vector_size(16)));
    typedef int32_t Ints __attribute__((vector_size(16)));
    const size_t count = m_Keys.size();
    const float* minXs = m_MinX.data();
    const float* minYs = m_MinY.data();
    const float* maxXs = m_MaxX.data();
    const float* maxYs = m_MaxY.data();
    const Floats px = {point.x, point.x, point.x, point.x};
    const Floats py = {point.y, point.y, point.y, point.y};
    size_t end = 0;
    size_t i = 0;
    // Four entries a step, and one look at the marks for every four steps: nearly every entry is
    // refused.
    auto marksAt = [&](size_t at) __attribute__((always_inline)) {
        Floats minX, minY, maxX, maxY;
        std::memcpy(&minX, minXs + at, sizeof(Floats));
        std::memcpy(&minY, minYs + at, sizeof(Floats));
        std::memcpy(&maxX, maxXs + at, sizeof(Floats));
        std::memcpy(&maxY, maxYs + at, sizeof(Floats));
        const Ints outside = (px < minX) | (px > maxX) | (py < minY) | (py > maxY);
        const Ints marks = ~outside & 1;
        std::memcpy(flags + at, &marks, sizeof(Ints));
        return marks;
    };
    for (; i + 16 <= count; i += 16)
    {
        const Ints any = marksAt(i) | marksAt(i + 4) | marksAt(i + 8) | marksAt(i + 12);
        if ((any[0] | any[1] | any[2] | any[3]) != 0) [[unlikely]]
            for (size_t j = i; j < i + 16; ++j)
                if (flags[j] != 0)
                {
                    visit(j);
                    end = j + 1;
                }
    }
    for (; i < count; ++i)
    {
        flags[i] = MayContain(i, point) ? 1 : 0;
        if (flags[i] != 0)
        {
            visit(i);
            end = i + 1;
        }
    }
    return end;
}

// The point unchanged when the canvas or the element is null, the canvas is in world space,
// the root's scale factor is 0 or the canvas's game object has no rect transform.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
// (0, 0, 0, 0) for a null rect transform; its rectangle unchanged under PixelAdjustPoint's
// conditions.
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);
} // namespace UI
