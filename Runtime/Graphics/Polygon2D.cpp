#include "Runtime/Graphics/Polygon2D.h"

#include "Runtime/Core/Log/LogMessage.h"

Polygon2D::Polygon2D()
{
    const Vector2f square[] = {Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, -1.0f)};
    SetPath(0, square, 4);
}

void Polygon2D::SetPathCount(size_t count)
{
    m_Paths.resize(count);
}

void Polygon2D::SetPath(int index, const Vector2f* points, size_t count)
{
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

void Polygon2D::GenerateFromSprite(const Sprite&, const Vector2f&, unsigned, unsigned, bool, float)
{
    // The outline tracing needs the texture's pixels; until sprites reach them the outline
    // is empty, and the offset has no point to move.
    m_Paths.clear();
}
