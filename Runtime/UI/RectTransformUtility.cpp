#include "Runtime/UI/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"

namespace UI
{
namespace
{
// The corners through the transform's cached local-to-world matrix: one matrix a rectangle,
// where carrying each corner up the parent chain cost a quaternion rotation per level.
void WorldCornersOf(const Rectf& r, const Matrix4x4f& m, Vector3f corners[4])
{
    const float xs[4] = {r.x, r.x, r.x + r.width, r.x + r.width};
    const float ys[4] = {r.y, r.y + r.height, r.y + r.height, r.y};
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3f(m.m_Data[0] * xs[i] + m.m_Data[4] * ys[i] + m.m_Data[12],
                              m.m_Data[1] * xs[i] + m.m_Data[5] * ys[i] + m.m_Data[13],
                              m.m_Data[2] * xs[i] + m.m_Data[6] * ys[i] + m.m_Data[14]);
}

// Whether p lies clearly outside the values a·u + b·v + c takes over the rectangle (u from
// u0 to u0 + du, v from v0 to v0 + dv): one screen axis of the corners' bounding box, found
// without the corners. The margin, relative to the terms' size, keeps for the exact test every
// point it could still call inside (a corner's rounding, an edge point a rounding away, a
// distance too small to square); NaN is never outside.
[[gnu::always_inline]] inline bool ClearlyOutsideSpan(float p, float a, float b, float c, float u0, float du, float v0,
                                                      float dv)
{
    const float centre = a * (u0 + 0.5f * du) + b * (v0 + 0.5f * dv) + c;
    const float halfExtent = 0.5f * (std::fabs(a * du) + std::fabs(b * dv));
    const float size = std::fabs(a) * (std::fabs(u0) + std::fabs(du)) + std::fabs(b) * (std::fabs(v0) + std::fabs(dv)) +
                       std::fabs(c);
    const float margin = size * 1e-5f + 1e-18f;
    return std::fabs(p - centre) > halfExtent + margin;
}

float DistanceToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const Vector3f ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    if (lengthSquared == 0.0f)
        return Magnitude(p - a);
    const float t = Dot(p - a, ab) / lengthSquared;
    if (t < 0.0f)
        return Magnitude(p - a);
    if (t > 1.0f)
        return Magnitude(p - b);
    return Magnitude(p - (a + ab * t));
}

RectTransform* CanvasRectTransform(Canvas& canvas)
{
    Ormel::GameObject* gameObject = canvas.GetGameObject();
    return gameObject != nullptr ? static_cast<RectTransform*>(gameObject->QueryComponentExactClass(kClassRectTransform))
                                 : nullptr;
}

// Null when nothing is adjusted.
RectTransform* AdjustingCanvasRect(Transform* element, Canvas* canvas, float& scale)
{
    if (canvas == nullptr || element == nullptr || canvas->GetRenderMode() == kCanvasWorldSpace)
        return nullptr;
    scale = canvas->GetRootCanvas().GetScaleFactor();
    if (scale == 0.0f)
        return nullptr;
    return CanvasRectTransform(*canvas);
}

// What the ancestors between the element and the canvas lose to whole pixels.
Vector3f AncestorRoundingOffset(float scale, Transform& element, const Transform* canvas)
{
    float x = 0.0f;
    float y = 0.0f;
    for (Transform* t = element.GetParent(); t != nullptr && t != canvas; t = t->GetParent())
    {
        const Vector3f& local = t->GetLocalPosition();
        x += std::floor(local.x * scale + 0.4999f) - local.x * scale;
        y += std::floor(local.y * scale + 0.4999f) - local.y * scale;
    }
    return Vector3f(x / scale, y / scale, 0.0f);
}

// Carried into canvas space, snapped to its pixels and carried back.
class PixelSnap
{
public:
    PixelSnap(Transform& element, RectTransform& canvas, float scale) : m_Scale(scale)
    {
        Matrix4x4f worldToCanvas = canvas.GetWorldToLocalMatrix();
        Matrix4x4f elementToWorld;
        element.ComputeLocalToWorld(elementToWorld);
        MultiplyMatrices4x4(&worldToCanvas, &elementToWorld, &m_ToCanvas);
        Matrix4x4Invert(m_ToCanvas, m_FromCanvas);
        const Rectf canvasRect = canvas.GetRect();
        m_X = canvasRect.x;
        m_Y = canvasRect.y;
    }
    Vector3f operator()(const Vector3f& p) const
    {
        Vector3f q;
        PerspectiveMultiplyPoint3(m_ToCanvas, p, q);
        q.x = (m_X + std::floor(m_Scale * q.x - m_X + 0.5f)) / m_Scale;
        q.y = (m_Y + std::floor(m_Scale * q.y - m_Y + 0.5f)) / m_Scale;
        Vector3f back;
        PerspectiveMultiplyPoint3(m_FromCanvas, q, back);
        return back;
    }

private:
    Matrix4x4f m_ToCanvas;
    Matrix4x4f m_FromCanvas;
    float m_Scale;
    float m_X;
    float m_Y;
};
} // namespace

ScreenPointTest::ScreenPointTest(const Vector2f& point, Camera* camera)
    : m_Point(point), m_HasRay(camera != nullptr), m_Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f))
{
    if (m_HasRay)
        m_Ray = camera->ScreenPointToRay(point.x, point.y);
}

bool ScreenPointTest::Contains(RectTransform* rect) const
{
    if (rect == nullptr)
        return true;
    const Rectf r = rect->GetRect();
    Matrix4x4f m;
    rect->ComputeLocalToWorld(m);
    // Most rectangles of a canvas are nowhere near the pointer.
    if (!m_HasRay &&
        (ClearlyOutsideSpan(m_Point.y, m.m_Data[1], m.m_Data[5], m.m_Data[13], r.x, r.width, r.y, r.height) ||
         ClearlyOutsideSpan(m_Point.x, m.m_Data[0], m.m_Data[4], m.m_Data[12], r.x, r.width, r.y, r.height)))
        return false;
    Vector3f corners[4];
    WorldCornersOf(r, m, corners);
    if (!m_HasRay)
    {
        const Vector3f p(m_Point.x, m_Point.y, 0.0f);
        int crossings = 0;
        for (int edge = 0; edge < 4; ++edge)
        {
            const Vector3f& a = corners[(edge + 1) % 4];
            const Vector3f& b = corners[edge];
            if ((a.y < p.y) == (b.y < p.y))
                continue;
            const float xAt = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (p.x < xAt)
                ++crossings;
        }
        if (crossings % 2 == 1)
            return true;
        float nearest = DistanceToSegment(p, corners[1], corners[0]);
        for (int edge = 1; edge < 4; ++edge)
            nearest = std::min(nearest, DistanceToSegment(p, corners[(edge + 1) % 4], corners[edge]));
        return nearest == 0.0f;
    }
    return IntersectRayTriangle(m_Ray, corners[0], corners[1], corners[2]) ||
           IntersectRayTriangle(m_Ray, corners[0], corners[2], corners[3]);
}

bool ScreenBoundsTable::IsCurrentFor(const void* const* keys, size_t count) const
{
    return m_Valid && count == m_Keys.size() && m_RectChangeCount == RectTransform::GetRectChangeCount() &&
           m_MatrixInvalidationCount == Transform::GetMatrixInvalidationCount() &&
           (count == 0 || std::memcmp(keys, m_Keys.data(), count * sizeof(const void*)) == 0);
}

void ScreenBoundsTable::Begin(const void* const* keys, size_t count)
{
    m_Valid = false;
    m_Keys.assign(keys, keys + count);
    m_MinX.resize(count);
    m_MinY.resize(count);
    m_MaxX.resize(count);
    m_MaxY.resize(count);
    m_RectChangeCount = RectTransform::GetRectChangeCount();
    m_MatrixInvalidationCount = Transform::GetMatrixInvalidationCount();
}

void ScreenBoundsTable::Set(size_t index, RectTransform* rect)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    m_MinX[index] = m_MinY[index] = -kInfinity;
    m_MaxX[index] = m_MaxY[index] = kInfinity;
    if (rect == nullptr)
        return;
    // Read as GetRect would, without working out a rectangle that is not there yet.
    const Rectf r = rect->GetCachedRect();
    if (r.x == 0.0f && r.y == 0.0f && r.width == 0.0f && r.height == 0.0f)
        return;
    Matrix4x4f m;
    rect->ComputeLocalToWorld(m);
    // Each screen axis as ClearlyOutsideSpan sees it, with twice its margin so that rounding the
    // bounds themselves cannot refuse a point it keeps. A NaN or infinite term makes the bounds
    // NaN or infinite, and such bounds refuse nothing.
    auto span = [&](float a, float b, float c, float& low, float& high) {
        const float centre = a * (r.x + 0.5f * r.width) + b * (r.y + 0.5f * r.height) + c;
        const float halfExtent = 0.5f * (std::fabs(a * r.width) + std::fabs(b * r.height));
        const float size = std::fabs(a) * (std::fabs(r.x) + std::fabs(r.width)) +
                           std::fabs(b) * (std::fabs(r.y) + std::fabs(r.height)) + std::fabs(c);
        const float reach = halfExtent + 2.0f * (size * 1e-5f + 1e-18f);
        low = centre - reach;
        high = centre + reach;
    };
    span(m.m_Data[0], m.m_Data[4], m.m_Data[12], m_MinX[index], m_MaxX[index]);
    span(m.m_Data[1], m.m_Data[5], m.m_Data[13], m_MinY[index], m_MaxY[index]);
}

void ScreenBoundsTable::End()
{
    m_Valid = m_RectChangeCount == RectTransform::GetRectChangeCount() &&
              m_MatrixInvalidationCount == Transform::GetMatrixInvalidationCount();
}

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& point, Camera* camera)
{
    if (rect == nullptr)
        return true;
    return ScreenPointTest(point, camera).Contains(rect);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
{
    float scale = 0.0f;
    RectTransform* canvasRect = AdjustingCanvasRect(element, canvas, scale);
    if (canvasRect == nullptr)
        return point;
    const Vector3f offset = AncestorRoundingOffset(scale, *element, canvasRect);
    const Vector3f snapped =
        PixelSnap(*element, *canvasRect, scale)(Vector3f(point.x + offset.x, point.y + offset.y, offset.z));
    return Vector2f(snapped.x, snapped.y);
}

Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas)
{
    if (rect == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const Rectf r = rect->GetRect();
    float scale = 0.0f;
    RectTransform* canvasRect = AdjustingCanvasRect(rect, canvas, scale);
    if (canvasRect == nullptr)
        return r;
    const Vector3f o = AncestorRoundingOffset(scale, *rect, canvasRect);
    const PixelSnap snap(*rect, *canvasRect, scale);
    const Vector3f left = snap(Vector3f(r.x + o.x, r.y + r.height * 0.5f + o.y, o.z));
    const Vector3f bottom = snap(Vector3f(r.x + r.width * 0.5f + o.x, r.y + o.y, o.z));
    const Vector3f right = snap(Vector3f(r.x + r.width + o.x, r.y + r.height * 0.5f + o.y, o.z));
    const Vector3f top = snap(Vector3f(r.x + r.width * 0.5f + o.x, r.y + r.height + o.y, o.z));
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
} // namespace UI
