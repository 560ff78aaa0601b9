/*
 * Turns arbitrary bytes into a scale matrix and point paths, then sends the same paths through two
 * independent routes: decomposition into convex pieces that become Box2D polygons, and welding
 * into edge segments. Both routes borrow the points from one set of paths, which stays unchanged
 * until the end. Promises are checked along the way and a broken one aborts the process, so the
 * returned counts describe a run that kept them all.
 */
#include "tests/fuzz/OutlineHarness.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/OutlineDecomposition2D.h"

namespace
{
// A broken promise of the outline code: the fuzzer stops on it as on a crash.
void Require(bool condition)
{
    // Unlike assert, this still stops the process in a build with NDEBUG defined.
    if (!condition)
        abort();
}
} // namespace

OutlineReport ReadOutlines(const uint8_t* data, size_t size)
{
    OutlineReport report;
    if (size == 0)
        return report;
    Matrix4x4f matrix;
    Matrix4x4SetIdentity(matrix);
    matrix.Get(0, 0) = (float)data[0] / 16.0f;
    std::vector<std::vector<Vector2f>> paths;
    for (size_t at = 1; at < size;)
    {
        size_t count = data[at++];
        std::vector<Vector2f> path;
        // A path also ends when fewer than eight bytes are left. The outer loop then reads each
        // leftover byte as a count, so five stray bytes add five empty paths.
        for (size_t i = 0; i < count && at + 8 <= size; ++i, at += 8)
        {
            float xy[2];
            memcpy(xy, data + at, sizeof(xy));
            path.push_back(Vector2f(xy[0], xy[1]));
        }
        paths.push_back(std::move(path));
    }
    report.paths = (int)paths.size();

    std::vector<const Vector2f*> points;
    std::vector<size_t> counts;
    for (const std::vector<Vector2f>& path : paths)
    {
        points.push_back(path.data());
        counts.push_back(path.size());
    }
    // One object serves all calls, so each input also runs on whatever state the previous one left
    // in it.
    static OutlineDecomposition2D decomposition;
    if (decomposition.Decompose(points.data(), counts.data(), paths.size(), matrix))
    {
        for (const ConvexPiece2D& piece : decomposition.GetPieces())
        {
            ++report.pieces;
            Require(piece.count >= 0 && piece.count <= ConvexPiece2D::kMaximumVertices);
            for (int i = 0; i < piece.count; ++i)
                Require(std::isfinite(piece.points[i].x) && std::isfinite(piece.points[i].y) &&
                        std::fabs(piece.points[i].x) <= 1000001.0f && std::fabs(piece.points[i].y) <= 1000001.0f);
            // A rejected piece counts in pieces but not in polygons. The check has to come before
            // Set, which expects a usable hull.
            if (piece.count < 3 || !IsValidPolygonShape2D(piece.points, piece.count))
                continue;
            b2Vec2 vertices[ConvexPiece2D::kMaximumVertices];
            for (int i = 0; i < piece.count; ++i)
                vertices[i].Set(piece.points[i].x, piece.points[i].y);
            b2PolygonShape shape;
            shape.Set(vertices, piece.count);
            Require(shape.m_count >= 3);
            ++report.polygons;
        }
    }

    // Every path as an edge line too.
    for (const std::vector<Vector2f>& path : paths)
    {
        std::vector<Vector2f> kept(path.size());
        size_t keptCount = WeldEdgePoints2D(path.data(), path.size(), matrix, kept.data());
        // Written as i + 1 < keptCount because keptCount - 1 would wrap around for an empty path.
        for (size_t i = 0; i + 1 < keptCount; ++i)
        {
            float dx = kept[i + 1].x - kept[i].x, dy = kept[i + 1].y - kept[i].y;
            // Neighbouring points must stay more than about 0.0071 apart after welding. NaN fails
            // every comparison, so the second half lets lines with non-finite differences through.
            Require(dx * dx + dy * dy > 5.0249997e-5f || !std::isfinite(dx * dx + dy * dy));
            b2EdgeShape segment;
            segment.SetTwoSided(b2Vec2(kept[i].x, kept[i].y), b2Vec2(kept[i + 1].x, kept[i + 1].y));
            ++report.edgeSegments;
        }
    }
    return report;
}
