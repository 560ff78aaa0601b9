#pragma once
// Turns closed outline paths into convex pieces that the 2D library can take as polygons.
// The GLU tessellator cuts the area the paths enclose under the odd winding rule (a path
// inside another cuts a hole, overlaps cancel where they overlap an even number of times)
// into triangles; neighbouring triangles are then merged while the piece stays convex and
// has at most 8 vertices.
//
// Paths are carried into the body frame first. A path with a point that is not finite or
// lies farther than 1000000 from the frame's origin, or with more points than a buffer may
// hold, gives an empty contour; nothing else is refused here, so a piece may still be too
// thin or too small for the library and must pass IsValidPolygonShape2D before use.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"

struct ConvexPiece2D
{
    static constexpr int kMaximumVertices = 8;
    int count = 0;
    Vector2f points[kMaximumVertices];
};

// One path's points that the decomposition takes at most; a longer path is an empty contour.
const size_t kMaximumOutlinePathPoints = size_t(1) << 20;

// Points closer than this (squared) to the point kept before them are dropped.
const float kOutlineWeldDistanceSquared = 2.5e-5f;

// Carries the points through the matrix as (x, y, 0, 1) into output (room for count points)
// and drops each point within the weld distance of the last kept one. Returns the number
// kept: 0 when any carried point is not finite or lies farther than 1000000 from the origin.
size_t TransformOutlinePath2D(const Vector2f* points, size_t count, const Matrix4x4f& matrix, Vector2f* output);

// The bytes of a path's point buffer for count points (8 per point and 15 for alignment);
// 0 when the product would overflow or the path is longer than kMaximumOutlinePathPoints.
size_t OutlinePathBufferSize(size_t count);

class OutlineDecomposition2D
{
public:
    OutlineDecomposition2D() = default;
    OutlineDecomposition2D(const OutlineDecomposition2D&) = delete;
    OutlineDecomposition2D& operator=(const OutlineDecomposition2D&) = delete;

    // Decomposes the paths (each points[i] with counts[i] points) after carrying them through
    // the matrix. Paths of fewer than 3 stored points are skipped. Returns false when no
    // path was added or the tessellator failed; the pieces, each welded, are in GetPieces
    // in the tessellator's order. The working memory is kept for the next call.
    bool Decompose(const Vector2f* const* paths, const size_t* counts, size_t pathCount, const Matrix4x4f& matrix);

    const std::vector<ConvexPiece2D>& GetPieces() const { return m_Pieces; }

private:
    struct Piece
    {
        int count;
        int vertices[ConvexPiece2D::kMaximumVertices];
    };

    bool Tessellate(const Vector2f* const* paths, const size_t* counts, size_t pathCount, const Matrix4x4f& matrix);
    void MergeTriangles();
    bool TryMerge(int into, int edgeIndex, int other);
    bool IsConvexAt(const int* ring, int count, int at) const;

    friend struct OutlineTessellatorCallbacks;

    // Every vertex the tessellator may name: the contours' points, then those it makes
    // where contours cross.
    std::vector<double> m_Coordinates;
    std::vector<double> m_Extra;
    std::vector<Vector2f> m_PathBuffer;
    std::vector<int> m_TriangleVertices;
    std::vector<Piece> m_Working;
    std::vector<uint8_t> m_Alive;
    std::unordered_map<uint64_t, int> m_EdgeOwner;
    std::vector<ConvexPiece2D> m_Pieces;
    size_t m_PointCount = 0;
    bool m_Failed = false;
};
