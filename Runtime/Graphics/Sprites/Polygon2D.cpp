/*
 * Keeps a set of closed paths that can be set by hand or traced from a sprite, with a square as
 * the default shape.
 */
#include "Runtime/Graphics/Sprites/Polygon2D.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/Sprites/Sprite.h"

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    m_Paths.clear();
    const Vector2f square[] = {Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, -1.0f)};
    SetPath(0, square, 4);
}

void Polygon2D::SetPathCount(size_t count)
{
    m_Paths.resize(count);
}

void Polygon2D::SetPath(int index, const Vector2f* points, size_t count)
{
    // Only index 0 of an empty set grows it, which is what lets Reset clear the paths and then
    // call SetPath.
    if (index == 0 && m_Paths.empty())
        m_Paths.resize(1);
    if (index < 0 || (size_t)index >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    Path& path = m_Paths[(size_t)index];
    path.assign(points, points + count);
}

void Polygon2D::GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, unsigned alphaThreshold,
                                   unsigned holeFlag, float detail)
{
    m_Paths.clear();
    // An extrude of 0 is passed on purpose of value: a negative one would make the sprite use its
    // own m_Extrude.
    sprite.GenerateOutlinePaths(alphaThreshold, holeFlag, m_Paths, 0, detail);
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    for (Path& path : m_Paths)
        for (Vector2f& point : path)
        {
            point.x += offset.x;
            point.y += offset.y;
        }
}
