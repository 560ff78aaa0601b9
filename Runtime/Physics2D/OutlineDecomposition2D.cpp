#include "Runtime/Physics2D/OutlineDecomposition2D.h"

#include <cmath>
#include <cstdint>

#include <GL/glu.h>

namespace
{
const double kFarthestSquared = 1e12;

uint64_t EdgeKey(int from, int to)
{
    return ((uint64_t)(uint32_t)from << 32) | (uint32_t)to;
}
} // namespace

size_t OutlinePathBufferSize(size_t count)
{
    if (count > kMaximumOutlinePathPoints || count > (SIZE_MAX - 15) / 8)
        return 0;
    return count * 8 + 15;
}

size_t TransformOutlinePath2D(const Vector2f* points, size_t count, const Matrix4x4f& m, Vector2f* output)
{
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        float x = points[i].x, y = points[i].y;
        float tx = m.Get(0, 0) * x + m.Get(0, 1) * y + m.Get(0, 3);
        float ty = m.Get(1, 0) * x + m.Get(1, 1) * y + m.Get(1, 3);
        float tz = m.Get(2, 0) * x + m.Get(2, 1) * y + m.Get(2, 3);
        if (!std::isfinite(tx) || !std::isfinite(ty) || !std::isfinite(tz))
            return 0;
        if ((double)tx * tx + (double)ty * ty + (double)tz * tz > kFarthestSquared)
            return 0;
        if (kept > 0)
        {
            float dx = tx - output[kept - 1].x, dy = ty - output[kept - 1].y;
            if (!(dx * dx + dy * dy > kOutlineWeldDistanceSquared))
                continue;
        }
        output[kept++] = Vector2f(tx, ty);
    }
    return kept;
}

// The tessellator's callbacks; the polygon data is the decomposition. Vertex data carries
// the vertex index plus one, so that no vertex is a null pointer.
struct OutlineTessellatorCallbacks
{
    static void Begin(GLenum type, void* data)
    {
        // With an edge-flag callback the tessellator only makes separate triangles.
        if (type != GL_TRIANGLES)
            static_cast<OutlineDecomposition2D*>(data)->m_Failed = true;
    }
    static void Vertex(void* vertex, void* data)
    {
        static_cast<OutlineDecomposition2D*>(data)->m_TriangleVertices.push_back((int)((intptr_t)vertex - 1));
    }
    static void EdgeFlag(GLboolean, void*) {}
    static void End(void*) {}
    static void Combine(GLdouble coordinates[3], void*[4], GLfloat[4], void** out, void* data)
    {
        OutlineDecomposition2D& self = *static_cast<OutlineDecomposition2D*>(data);
        size_t index = self.m_PointCount + self.m_Extra.size() / 3;
        self.m_Extra.insert(self.m_Extra.end(), {coordinates[0], coordinates[1], 0.0});
        *out = (void*)(intptr_t)(index + 1);
    }
    static void Error(GLenum, void* data) { static_cast<OutlineDecomposition2D*>(data)->m_Failed = true; }
};

bool OutlineDecomposition2D::Tessellate(const Vector2f* const* paths, const size_t* counts, size_t pathCount,
                                        const Matrix4x4f& matrix)
{
    m_Coordinates.clear();
    m_Extra.clear();
    m_TriangleVertices.clear();
    m_Failed = false;

    // Every contour's points stay where the tessellator was given them until it ends, so
    // they are all carried first into one array that does not move.
    size_t total = 0;
    for (size_t p = 0; p < pathCount; ++p)
        if (counts[p] >= 3 && OutlinePathBufferSize(counts[p]) != 0)
            total += counts[p];
    m_Coordinates.reserve(total * 3);
    std::vector<size_t> contourSizes;
    contourSizes.reserve(pathCount);
    bool added = false;
    for (size_t p = 0; p < pathCount; ++p)
    {
        if (counts[p] < 3)
            continue;
        added = true;
        size_t kept = 0;
        if (OutlinePathBufferSize(counts[p]) != 0)
        {
            m_PathBuffer.resize(counts[p]);
            kept = TransformOutlinePath2D(paths[p], counts[p], matrix, m_PathBuffer.data());
        }
        for (size_t i = 0; i < kept; ++i)
            m_Coordinates.insert(m_Coordinates.end(), {(double)m_PathBuffer[i].x, (double)m_PathBuffer[i].y, 0.0});
        contourSizes.push_back(kept);
    }
    if (!added)
        return false;
    m_PointCount = m_Coordinates.size() / 3;

    GLUtesselator* tessellator = gluNewTess();
    if (tessellator == nullptr)
        return false;
    typedef void (*Callback)();
    gluTessCallback(tessellator, GLU_TESS_BEGIN_DATA, (Callback)&OutlineTessellatorCallbacks::Begin);
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, (Callback)&OutlineTessellatorCallbacks::Vertex);
    gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA, (Callback)&OutlineTessellatorCallbacks::EdgeFlag);
    gluTessCallback(tessellator, GLU_TESS_END_DATA, (Callback)&OutlineTessellatorCallbacks::End);
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, (Callback)&OutlineTessellatorCallbacks::Combine);
    gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, (Callback)&OutlineTessellatorCallbacks::Error);
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tessellator, this);
    size_t next = 0;
    for (size_t size : contourSizes)
    {
        gluTessBeginContour(tessellator);
        for (size_t i = 0; i < size; ++i, ++next)
            gluTessVertex(tessellator, &m_Coordinates[next * 3], (void*)(intptr_t)(next + 1));
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);
    if (m_Failed)
        m_TriangleVertices.clear();
    return !m_Failed;
}

bool OutlineDecomposition2D::Decompose(const Vector2f* const* paths, const size_t* counts, size_t pathCount,
                                       const Matrix4x4f& matrix)
{
    m_Pieces.clear();
    if (!Tessellate(paths, counts, pathCount, matrix))
        return false;
    MergeTriangles();

    auto position = [this](int index) {
        const double* at = (size_t)index < m_PointCount ? &m_Coordinates[(size_t)index * 3]
                                                         : &m_Extra[((size_t)index - m_PointCount) * 3];
        return Vector2f((float)at[0], (float)at[1]);
    };
    for (size_t i = 0; i < m_Working.size(); ++i)
    {
        if (!m_Alive[i])
            continue;
        const Piece& piece = m_Working[i];
        ConvexPiece2D out;
        for (int v = 0; v < piece.count; ++v)
        {
            Vector2f point = position(piece.vertices[v]);
            if (out.count > 0)
            {
                float dx = point.x - out.points[out.count - 1].x, dy = point.y - out.points[out.count - 1].y;
                if (!(dx * dx + dy * dy > kOutlineWeldDistanceSquared))
                    continue;
            }
            out.points[out.count++] = point;
        }
        m_Pieces.push_back(out);
    }
    return true;
}

bool OutlineDecomposition2D::IsConvexAt(const int* ring, int count, int at) const
{
    auto position = [this](int index, double& x, double& y) {
        const double* p = (size_t)index < m_PointCount ? &m_Coordinates[(size_t)index * 3]
                                                        : &m_Extra[((size_t)index - m_PointCount) * 3];
        x = p[0];
        y = p[1];
    };
    double px, py, vx, vy, nx, ny;
    position(ring[(at + count - 1) % count], px, py);
    position(ring[at], vx, vy);
    position(ring[(at + 1) % count], nx, ny);
    return (vx - px) * (ny - vy) - (vy - py) * (nx - vx) >= 0.0;
}

bool OutlineDecomposition2D::TryMerge(int into, int edgeIndex, int other)
{
    const Piece& a = m_Working[(size_t)into];
    const Piece& b = m_Working[(size_t)other];
    int count = a.count + b.count - 2;
    if (count > ConvexPiece2D::kMaximumVertices)
        return false;
    // a holds the edge from u to v, b the edge from v to u. The merged ring runs along a
    // from v round to u, then along b from after u round to before v.
    int u = a.vertices[edgeIndex], v = a.vertices[(edgeIndex + 1) % a.count];
    int atU = -1;
    for (int i = 0; i < b.count; ++i)
        if (b.vertices[i] == u)
            atU = i;
    if (atU < 0 || b.vertices[(atU + b.count - 1) % b.count] != v)
        return false;
    Piece merged;
    merged.count = 0;
    for (int i = 0; i < a.count; ++i)
        merged.vertices[merged.count++] = a.vertices[(edgeIndex + 1 + i) % a.count];
    for (int i = 1; i < b.count - 1; ++i)
        merged.vertices[merged.count++] = b.vertices[(atU + i) % b.count];
    // Only the two ends of the removed edge change their corners.
    if (!IsConvexAt(merged.vertices, merged.count, 0) || !IsConvexAt(merged.vertices, merged.count, a.count - 1))
        return false;

    m_EdgeOwner.erase(EdgeKey(u, v));
    m_EdgeOwner.erase(EdgeKey(v, u));
    for (int i = 0; i < merged.count; ++i)
        m_EdgeOwner[EdgeKey(merged.vertices[i], merged.vertices[(i + 1) % merged.count])] = into;
    m_Working[(size_t)into] = merged;
    m_Alive[(size_t)other] = 0;
    return true;
}

void OutlineDecomposition2D::MergeTriangles()
{
    m_Working.clear();
    m_EdgeOwner.clear();
    size_t triangleCount = m_TriangleVertices.size() / 3;
    m_Working.reserve(triangleCount);
    m_Alive.assign(triangleCount, 1);
    for (size_t t = 0; t < triangleCount; ++t)
    {
        Piece piece;
        piece.count = 3;
        for (int k = 0; k < 3; ++k)
            piece.vertices[k] = m_TriangleVertices[t * 3 + (size_t)k];
        // The tessellator turns its triangles counter-clockwise about the normal; one that
        // is not (a degenerate one) is turned so that the convexity tests hold.
        if (!IsConvexAt(piece.vertices, 3, 0))
            std::swap(piece.vertices[1], piece.vertices[2]);
        m_Working.push_back(piece);
        for (int k = 0; k < 3; ++k)
            m_EdgeOwner[EdgeKey(piece.vertices[k], piece.vertices[(k + 1) % 3])] = (int)t;
    }
    for (size_t i = 0; i < m_Working.size(); ++i)
    {
        if (!m_Alive[i])
            continue;
        for (bool merged = true; merged;)
        {
            merged = false;
            const Piece& piece = m_Working[i];
            for (int e = 0; e < piece.count && !merged; ++e)
            {
                auto found = m_EdgeOwner.find(EdgeKey(piece.vertices[(e + 1) % piece.count], piece.vertices[e]));
                if (found == m_EdgeOwner.end() || found->second == (int)i || !m_Alive[(size_t)found->second])
                    continue;
                merged = TryMerge((int)i, e, found->second);
            }
        }
    }
}
