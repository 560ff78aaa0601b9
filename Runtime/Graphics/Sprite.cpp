/*
 * Turns a sprite's pixel rectangle, pivot and scale into geometry in units, and tells the linked
 * users when the sprite dies; GetBounds and GetQuad share the same scaling, so box and quad agree.
 */
#include "Runtime/Graphics/Sprite.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Rect(0, 0, 0, 0), m_Pivot(0.5f, 0.5f), m_PixelsToUnits(100.0f)
{
}

Sprite::~Sprite()
{
    SendUserListNotice(m_IntermediateUsers, kUserNoticeDeleted);
}

void Sprite::Initialize(const Rectf& rect, const Vector2f& pivot, float pixelsToUnits)
{
    m_Rect = rect;
    m_Pivot = pivot;
    m_PixelsToUnits = pixelsToUnits;
}

namespace
{
// A sprite without a positive scale has no extent rather than an infinite one.
float UnitsPerPixel(float pixelsToUnits)
{
    return pixelsToUnits > 0.0f ? 1.0f / pixelsToUnits : 0.0f;
}
} // namespace

AABB Sprite::GetBounds() const
{
    float width = m_Rect.width * UnitsPerPixel(m_PixelsToUnits);
    float height = m_Rect.height * UnitsPerPixel(m_PixelsToUnits);
    // A 200 by 100 pixel rectangle at 100 pixels per unit with pivot (0, 0) is 2 by 1 units, so
    // the centre is (1, 0.5) and the half extents are (1, 0.5).
    return AABB(Vector3f((0.5f - m_Pivot.x) * width, (0.5f - m_Pivot.y) * height, 0.0f),
                Vector3f(width * 0.5f, height * 0.5f, 0.0f));
}

void Sprite::GetQuad(SpriteVertex vertices[kQuadVertexCount], uint16_t indices[kQuadIndexCount]) const
{
    float width = m_Rect.width * UnitsPerPixel(m_PixelsToUnits);
    float height = m_Rect.height * UnitsPerPixel(m_PixelsToUnits);
    float left = -m_Pivot.x * width;
    float bottom = -m_Pivot.y * height;
    const float corners[kQuadVertexCount][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < kQuadVertexCount; ++i)
    {
        vertices[i].position = Vector3f(left + corners[i][0] * width, bottom + corners[i][1] * height, 0.0f);
        vertices[i].uv = Vector2f(corners[i][0], corners[i][1]);
    }
    // Both triangles run clockwise with y up and share the diagonal from corner 0 to corner 2.
    const uint16_t quad[kQuadIndexCount] = {0, 1, 2, 2, 3, 0};
    std::copy(quad, quad + kQuadIndexCount, indices);
}

ORMEL_IMPLEMENT_CLASS(Sprite, nullptr, nullptr, nullptr);
