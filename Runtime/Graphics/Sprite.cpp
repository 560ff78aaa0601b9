#include "Runtime/Graphics/Sprite.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Rect(0, 0, 0, 0), m_Pivot(0.5f, 0.5f), m_PixelsToUnits(100.0f)
{
}

void Sprite::Initialize(const Rectf& rect, const Vector2f& pivot, float pixelsToUnits)
{
    m_Rect = rect;
    m_Pivot = pivot;
    m_PixelsToUnits = pixelsToUnits;
}

AABB Sprite::GetBounds() const
{
    // A sprite without a positive scale has no extent rather than an infinite one.
    float unitsPerPixel = m_PixelsToUnits > 0.0f ? 1.0f / m_PixelsToUnits : 0.0f;
    float width = m_Rect.width * unitsPerPixel;
    float height = m_Rect.height * unitsPerPixel;
    return AABB(Vector3f((0.5f - m_Pivot.x) * width, (0.5f - m_Pivot.y) * height, 0.0f),
                Vector3f(width * 0.5f, height * 0.5f, 0.0f));
}

ORMEL_IMPLEMENT_CLASS(Sprite, nullptr, nullptr, nullptr);
