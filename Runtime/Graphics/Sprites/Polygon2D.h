#pragma once
// A set of closed 2D outlines: each path is a list of points whose last point joins its
// first. Sprites give their physics outline in this form, and the polygon collider keeps its
// shape in it.

#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector2.h"

class Sprite;

class Polygon2D
{
public:
    typedef dynamic_array<Vector2f> Path;
    typedef std::vector<Path> Paths;

    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();
    // Back to the one path of the square.
    void Reset();

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

    size_t GetPathCount() const { return m_Paths.size(); }
    const Paths& GetPaths() const { return m_Paths; }
    const Path& GetPath(size_t index) const { return m_Paths[index]; }
    // New paths are empty.
    void SetPathCount(size_t count);
    // Replaces the points of a path; index 0 of an empty set first adds one path. An index
    // outside the paths logs an error and changes nothing.
    void SetPath(int index, const Vector2f* points, size_t count);
    void Clear() { m_Paths.clear(); }

    // Replaces the paths by the outlines of the sprite's opaque pixels (alpha above the
    // threshold) in its own units, moved by the offset; holes are kept with bit 0 of
    // holeFlag, detail 0..1 from coarse to fine. No texture, unreadable pixels or nothing
    // opaque leave no path.
    void GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, unsigned alphaThreshold, unsigned holeFlag,
                            float detail);

private:
    Paths m_Paths;
};
