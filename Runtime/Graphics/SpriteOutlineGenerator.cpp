/*
 * Turns the alpha of an image into simplified polygon outlines and, on request, into triangles.
 * Generate marks the corners of counted pixels in two equal grids, then repeatedly traces the
 * first region left in the working grid and inverts it, so that holes and islands come up in turn
 * while the reference grid tells which is which. A traced staircase that is large enough is
 * reduced to straight runs, offset along its normals and stored; a second loop simplifies, clips
 * and rounds it. The getters and Triangulate only read that result.
 */
#include "Runtime/Graphics/SpriteOutlineGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <queue>

#include <GL/glu.h>

namespace
{
// Blocks larger than this many corners are not traced (the grids would not be addressable
// with 32-bit coordinates, and no texture the engine loads is that large).
const int64_t kMaxCorners = int64_t(1) << 28;

struct GridPoint
{
    int32_t x;
    int32_t y;
    bool operator==(const GridPoint& other) const { return x == other.x && y == other.y; }
};

// The eight Moore directions; a step of one in the index turns counter-clockwise (y up).
const int kDirX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Opposite directions lie four apart: index 0 is left, 2 down, 4 right and 6 up. TraceBoundary and
// StraightRuns do arithmetic modulo 8 on these indices, so the two tables must keep their order
// together.
const int kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// The direction of a step (its signs for longer steps); -1 for no step.
int DirectionOf(int dx, int dy)
{
    dx = (dx > 0) - (dx < 0);
    dy = (dy > 0) - (dy < 0);
    for (int d = 0; d < 8; ++d)
        if (kDirX[d] == dx && kDirY[d] == dy)
            return d;
    return -1;
}

float Cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

Vector2f Position(const SpriteOutlinePoint& point)
{
    return Vector2f(point.x, point.y);
}

float CrossAt(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

Vector2f Minus(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}

float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The right-hand normal of an edge, zero for an edge shorter than 1e-5.
Vector2f EdgeNormal(const Vector2f& edge)
{
    // On a counter-clockwise outline this points outwards: the edge (1, 0) along the bottom gives
    // (0, -1).
    float length = Length(edge);
    return length < 1e-5f ? Vector2f(0.0f, 0.0f) : Vector2f(edge.y / length, -edge.x / length);
}

// The normalised sum of the normals of the edges into and out of the vertex.
Vector2f VertexNormal(const Vector2f& previous, const Vector2f& vertex, const Vector2f& next)
{
    Vector2f in = EdgeNormal(Minus(vertex, previous));
    Vector2f out = EdgeNormal(Minus(next, vertex));
    Vector2f sum(in.x + out.x, in.y + out.y);
    // Two edges that double back on each other have opposite normals that sum to nothing; such a
    // vertex gets no normal, so offsetting leaves it where it is.
    float length = Length(sum);
    return length < 1e-5f ? Vector2f(0.0f, 0.0f) : Vector2f(sum.x / length, sum.y / length);
}

float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    Vector2f ab = Minus(b, a);
    Vector2f ap = Minus(p, a);
    float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // The projection is clamped to the segment, so beyond an end the distance is the one to that
    // end; a segment of no length counts as the point a.
    float t = lengthSquared > 0.0f ? std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(Vector2f(ap.x - ab.x * t, ap.y - ab.y * t));
}

// Whether two floats lie within this many representable values of each other.
bool WithinUlps(float a, float b, int64_t ulps)
{
    auto ordered = [](float value) {
        int32_t bits = std::bit_cast<int32_t>(value);
        // Negative floats are mirrored onto negative integers, so counting steps works across zero
        // as well and -0 equals +0. The 64-bit difference cannot overflow even for values of
        // opposite sign.
        return bits < 0 ? (int64_t)std::numeric_limits<int32_t>::min() - bits : (int64_t)bits;
    };
    int64_t difference = ordered(a) - ordered(b);
    return (difference < 0 ? -difference : difference) <= ulps;
}

size_t Wrap(int64_t index, size_t count)
{
    int64_t n = (int64_t)count;
    return (size_t)(((index % n) + n) % n);
}

// ---- Coverage ------------------------------------------------------------------------------------

void BuildCoverage(const uint8_t* pixels, int width, int height, unsigned alphaTolerance, unsigned extrude,
                   CoverageGrid& grid)
{
    const size_t count = (size_t)width * height;
    std::vector<uint8_t> mask(count, 0);
    bool any = false;
    for (size_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] > alphaTolerance)
            mask[i] = 1, any = true;

    // City-block distance to the nearest counted pixel in two passes. Without any counted
    // pixel there is nothing to grow from (the start value is no distance).
    if (any)
    {
        // Larger than any real distance in the image, which is at most width + height - 2, so the
        // passes lower every cell to its true distance.
        const int32_t far = width + height;
        std::vector<int32_t> distance(count);
        for (size_t i = 0; i < count; ++i)
            distance[i] = mask[i] ? 0 : far;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                int32_t& d = distance[(size_t)y * width + x];
                if (y > 0)
                    d = std::min(d, distance[(size_t)(y - 1) * width + x] + 1);
                if (x > 0)
                    d = std::min(d, distance[(size_t)y * width + x - 1] + 1);
            }
        // The first pass brings distances from the left and from lower rows, this one from the
        // right and from higher rows; the shortest way may need both. A row 0 0 1 0 holds far,
        // far, 0, 1 after the first pass and 2, 1, 0, 1 after the second, so extrude 1 counts the
        // last three pixels.
        for (int y = height - 1; y >= 0; --y)
            for (int x = width - 1; x >= 0; --x)
            {
                int32_t& d = distance[(size_t)y * width + x];
                if (y + 1 < height)
                    d = std::min(d, distance[(size_t)(y + 1) * width + x] + 1);
                if (x + 1 < width)
                    d = std::min(d, distance[(size_t)y * width + x + 1] + 1);
            }
        for (size_t i = 0; i < count; ++i)
            if ((int64_t)distance[i] <= (int64_t)extrude)
                mask[i] = 1;
    }

    // The cells of the grid are pixel corners, not pixels, hence one more each way. Outlines then
    // run along pixel edges and enclose the true pixel area: a single pixel sets four corners, a
    // square of area 1.
    grid.Resize(width + 1, height + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[(size_t)y * width + x])
            {
                grid.Set(x, y, true);
                grid.Set(x + 1, y, true);
                grid.Set(x, y + 1, true);
                grid.Set(x + 1, y + 1, true);
            }
}

// ---- Tracing -------------------------------------------------------------------------------------

// Follows the boundary from start with the Moore neighbourhood; answers twice the signed area.
double TraceBoundary(const CoverageGrid& grid, GridPoint start, std::vector<GridPoint>& points)
{
    points.clear();
    // Generate starts at the first set cell in row order, so the left neighbour is clear and can
    // stand for the point the walk came from.
    GridPoint previous{start.x - 1, start.y};
    GridPoint current = start;
    double area = 0.0;
    // Each (point, arrival direction) state can come once before the walk repeats itself: a
    // walk that never returns to the start ends there instead of running on.
    const size_t maxSteps = grid.bitCount * 8 + 8;
    for (size_t step = 0; step < maxSteps; ++step)
    {
        points.push_back(current);
        int from = DirectionOf(previous.x - current.x, previous.y - current.y);
        GridPoint next{0, 0};
        bool found = false;
        for (int k = 1; k <= 8 && !found; ++k)
        {
            // The search turns counter-clockwise from the point just left and takes the first set
            // cell, which keeps the outside on the right. The last try, k = 8, is the point just
            // left itself, so the walk can turn back at the tip of a line one cell wide.
            int d = (from + k) & 7;
            GridPoint candidate{current.x + kDirX[d], current.y + kDirY[d]};
            if (grid.Get(candidate.x, candidate.y))
                next = candidate, found = true;
        }
        if (!found)
            break;
        area += (double)current.x * next.y - (double)current.y * next.x;
        if (next == start)
            break;
        previous = current;
        current = next;
    }
    return area;
}

void ToggleRow(CoverageGrid& grid, int32_t y, int32_t from, int32_t to)
{
    for (int32_t x = from; x < to; ++x)
        grid.Toggle(x, y);
}

// Flips the cells the boundary encloses, row by row against the column of its first point.
void InvertTracedRegion(CoverageGrid& grid, const std::vector<GridPoint>& points)
{
    const size_t n = points.size();
    // Each crossing of a row flips the cells between this column and the boundary. Where the
    // boundary passes a row on both sides, the overlap flips twice and only the inside stays
    // flipped: with first column 0 and sides at 2 and 5, flipping 0 to 4 and then 0 to 1 leaves 2
    // to 4 inverted. Covered cells are cleared this way, while a hole inside becomes set and is
    // found later as a region of its own.
    const int32_t x0 = points[0].x;
    size_t i = 0;
    while (i < n)
    {
        const int32_t y = points[i].y;
        const int32_t rowBefore = i == 0 ? points[n - 1].y : points[i - 1].y;
        int32_t column = points[i].x;
        size_t j = i;
        for (; j < n && points[j].y == y; ++j)
        {
            // Going up, the right-most point of the run counts, going down the left-most one,
            // which fits a counter-clockwise walk. That is why Generate inverts the region before
            // it may reverse the points.
            if (rowBefore < y && points[j].x > column)
                column = points[j].x;
            else if (rowBefore > y && points[j].x < column)
                column = points[j].x;
        }
        ToggleRow(grid, y, std::min(column, x0), std::max(column, x0));
        // A run entered from a row and left back into it crosses nothing.
        if (j < n && rowBefore != y && points[j].y == rowBefore)
            ToggleRow(grid, y, std::min(column, x0), std::max(column, x0));
        i = j;
    }
    // The right-hand boundary cell lies outside the half-open range flipped, so the boundary is
    // cleared outright. This also clears the start cell; otherwise Generate could find the same
    // region again.
    for (const GridPoint& point : points)
        grid.Set(point.x, point.y, false);
}

// ---- Smoothing -----------------------------------------------------------------------------------

// Marks, between s and e (indices into the cyclic points, e > s), every point that lies
// farther from its chord than half a step of it, splitting at each.
void MarkFarPoints(const std::vector<GridPoint>& points, int64_t s, int64_t e, std::vector<uint8_t>& kept)
{
    const size_t n = points.size();
    std::vector<std::pair<int64_t, int64_t>> spans{{s, e}};
    while (!spans.empty())
    {
        auto [a, b] = spans.back();
        spans.pop_back();
        if (b - a < 2)
            continue;
        const GridPoint& pa = points[Wrap(a, n)];
        const GridPoint& pb = points[Wrap(b, n)];
        const int64_t dx = (int64_t)pb.x - pa.x;
        const int64_t dy = (int64_t)pb.y - pa.y;
        int64_t best = -1;
        int64_t farthest = -1;
        for (int64_t m = a + 1; m < b; ++m)
        {
            const GridPoint& p = points[Wrap(m, n)];
            int64_t value = dx * ((int64_t)p.y - pa.y) - dy * ((int64_t)p.x - pa.x);
            value = value < 0 ? -value : value;
            if (value > best)
                best = value, farthest = m;
        }
        // Dividing the cross product by the chord's longer axis extent gives the offset along the
        // other axis, and more than half a cell is kept. For the chord (0, 0) to (4, 2), the point
        // (2, 0) gives 4 > 2 and stays, while (1, 1) gives 2 and goes.
        if ((double)best > 0.5 * (double)std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy))
        {
            kept[(size_t)(farthest - s)] = 1;
            spans.push_back({a, farthest});
            spans.push_back({farthest, b});
        }
    }
}

// The traced staircase as straight runs of at most two neighbouring directions, each run
// kept by its end and the points that stray from its chord.
std::vector<GridPoint> StraightRuns(const std::vector<GridPoint>& points)
{
    const size_t n = points.size();
    std::vector<int> direction(n);
    for (size_t i = 0; i < n; ++i)
    {
        const GridPoint& a = points[i];
        const GridPoint& b = points[(i + 1) % n];
        direction[i] = DirectionOf(b.x - a.x, b.y - a.y);
    }
    std::vector<int64_t> breaks{0};
    int first = direction[0];
    int second = -1;
    for (size_t i = 1; i < n; ++i)
    {
        const int d = direction[i];
        // A run may mix its first direction with one other, an eighth of a turn to either side, as
        // a digitised straight line does. Directions 4, 4, 5, 4, 3 break at the 3: it borders on
        // 4, but 5 is already the second.
        const bool neighbour = first >= 0 && d >= 0 && (d == first || d == ((first + 1) & 7) || d == ((first + 7) & 7));
        const bool third = d != first && second >= 0 && d != second;
        if (!neighbour || third)
        {
            breaks.push_back((int64_t)i);
            first = d;
            second = -1;
        }
        else if (d != first)
            second = d;
    }
    std::vector<GridPoint> result;
    for (size_t k = 0; k < breaks.size(); ++k)
    {
        const int64_t s = breaks[k];
        const int64_t e = k + 1 < breaks.size() ? breaks[k + 1] : breaks[0] + (int64_t)n;
        std::vector<uint8_t> kept((size_t)(e - s + 1), 0);
        MarkFarPoints(points, s, e, kept);
        for (int64_t m = s + 1; m < e; ++m)
            if (kept[(size_t)(m - s)])
                result.push_back(points[Wrap(m, n)]);
        // Only ends are added, as a run's start is the end of the run before. The last run ends at
        // n, which wraps to point 0, so that point comes last. A square traced from its corner
        // gives exactly four points.
        result.push_back(points[Wrap(e, n)]);
    }
    return result;
}

void ComputeNormals(std::vector<SpriteOutlinePoint>& points)
{
    const size_t n = points.size();
    std::vector<Vector2f> normals(n);
    for (size_t i = 0; i < n; ++i)
        normals[i] = VertexNormal(Position(points[(i + n - 1) % n]), Position(points[i]), Position(points[(i + 1) % n]));
    for (size_t i = 0; i < n; ++i)
    {
        points[i].normalX = normals[i].x;
        points[i].normalY = normals[i].y;
    }
}

void ComputeBounds(SpriteOutline& outline)
{
    if (outline.points.empty())
        return;
    float lowX = outline.points[0].x, lowY = outline.points[0].y;
    float highX = lowX, highY = lowY;
    for (const SpriteOutlinePoint& point : outline.points)
    {
        lowX = std::min(lowX, point.x);
        lowY = std::min(lowY, point.y);
        highX = std::max(highX, point.x);
        highY = std::max(highY, point.y);
    }
    const float w = (float)outline.width;
    const float h = (float)outline.height;
    outline.minX = std::max(0.0f, std::min(lowX, w));
    outline.minY = std::max(0.0f, std::min(lowY, h));
    outline.maxX = std::clamp(highX, 0.0f, w);
    outline.maxY = std::clamp(highY, 0.0f, h);
}

// ---- Simplification by cost ----------------------------------------------------------------------

void UpdateConvexity(std::vector<SpriteOutlinePoint>& points, size_t i)
{
    const size_t n = points.size();
    const SpriteOutlinePoint& prev = points[(i + n - 1) % n];
    const SpriteOutlinePoint& next = points[(i + 1) % n];
    SpriteOutlinePoint& vertex = points[i];
    Vector2f normal = VertexNormal(Position(prev), Position(vertex), Position(next));
    vertex.normalX = normal.x;
    vertex.normalY = normal.y;
    // Positive when the vertex lies to the left of the line from prev to next. Generate orients
    // outlines so that the solid is on the left of outer outlines and holes alike, so 1 marks a
    // dent into the solid and -1 a corner sticking out of it.
    const float cross = Cross(next.x - prev.x, next.y - prev.y, vertex.x - prev.x, vertex.y - prev.y);
    bool convex = cross > 0.0f;
    // A vertex on the line has no side, so the direction of travel decides: upwards, or leftwards
    // when level, counts as 1.
    if (cross == 0.0f)
        convex = prev.y == next.y ? next.x < prev.x : prev.y < next.y;
    vertex.convexity = convex ? 1 : -1;
}

void UpdateCost(std::vector<SpriteOutlinePoint>& points, size_t i)
{
    const size_t n = points.size();
    SpriteOutlinePoint& vertex = points[i];
    vertex.removalCost = -1.0f;
    if (n < 3)
        return;
    const SpriteOutlinePoint& prev = points[(i + n - 1) % n];
    const SpriteOutlinePoint& next = points[(i + 1) % n];
    if (vertex.convexity > 0)
    {
        // Cutting off a dent adds the triangle of prev, vertex and next to the shape, and the cost
        // is twice its area. With prev (0, 0), vertex (1, 1) and next (2, 0) it is 2.
        const float cross = Cross(next.x - prev.x, next.y - prev.y, vertex.x - prev.x, vertex.y - prev.y);
        vertex.removalCost = cross >= 0.0f ? cross : -1.0f;
        return;
    }
    // A corner that sticks out needs two neighbours on each side, and these are five different
    // points only from n = 5 on.
    if (n < 5)
        return;
    // The neighbours slide out along their normals by t until the edge joining them passes
    // through the vertex.
    const float npx = prev.normalX, npy = prev.normalY;
    const float nqx = next.normalX, nqy = next.normalY;
    const float px = prev.x, py = prev.y, qx = next.x, qy = next.y, vx = vertex.x, vy = vertex.y;
    const float dot = npx * nqx + npy * nqy;
    if (dot < 0.0f || WithinUlps(dot, 0.0f, 10) || WithinUlps(dot, 1.0f, 10))
        return;
    // The vertex lies on the line through the moved neighbours when e * t * t - f * t + g = 0.
    // With neighbours (0, 0) and (4, 0), normals (-0.6, -0.8) and (0.6, -0.8) and the vertex (2,
    // -1), e is -0.96, f is 2 and g is 4; the roots are about -3.33 and 1.25, and t becomes 1.25.
    const float e = npy * nqx - nqy * npx;
    const float f = npy * (px - qx) - (py - qy) * npx + (nqx - npx) * (vy - py) - (nqy - npy) * (vx - px);
    const float g = (px - qx) * (vy - py) - (py - qy) * (vx - px);
    float t;
    if (std::fabs(e) < 1e-5f)
    {
        if (std::fabs(f) <= 1e-5f)
            return;
        t = g / f;
    }
    else
    {
        const float discriminant = f * f - 4.0f * e * g;
        if (discriminant < 0.0f)
            return;
        const float root = std::sqrt(discriminant);
        const float a = (f - root) / (2.0f * e);
        const float b = (f + root) / (2.0f * e);
        const float low = std::min(a, b), high = std::max(a, b);
        // The smallest outward move wins: the lower root when both are positive, else the higher
        // one, which may still be negative and is turned away below.
        t = low > 0.0f && high > 0.0f ? low : high;
    }
    if (!(t >= 0.0f) || !std::isfinite(t))
        return;
    const Vector2f v(vx, vy), p(px, py), q(qx, qy);
    const Vector2f p2 = Position(points[(i + n - 2) % n]);
    const Vector2f q2 = Position(points[(i + 2) % n]);
    const Vector2f pMoved(px + t * npx, py + t * npy);
    const Vector2f qMoved(qx + t * nqx, qy + t * nqy);
    // Twice the area gained, as four triangles between the old corners and the moved edges. The
    // sum can come out negative, which RemoveCheapestVertex reads as not removable, like the -1
    // set at the top.
    const float cost = CrossAt(Minus(qMoved, v), Minus(q, v)) + CrossAt(Minus(v, pMoved), Minus(p, pMoved)) +
                       CrossAt(Minus(pMoved, p2), Minus(p, p2)) + CrossAt(Minus(qMoved, q), Minus(q2, qMoved));
    if (!std::isfinite(cost))
        return;
    vertex.removalCost = cost;
    vertex.moveDistance = t;
}

// Whether segments ab and cd cross properly; touching ends and near-parallel pairs do not.
bool SegmentsCross(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& d)
{
    auto same = [](const Vector2f& p, const Vector2f& q) { return p.x == q.x && p.y == q.y; };
    if (same(a, c) || same(a, d) || same(b, c) || same(b, d))
        return false;
    const Vector2f ab = Minus(b, a), cd = Minus(d, c);
    if (std::fabs(CrossAt(ab, cd)) < 1e-5f)
        return false;
    const float d1 = CrossAt(ab, Minus(c, a)), d2 = CrossAt(ab, Minus(d, a));
    const float d3 = CrossAt(cd, Minus(a, c)), d4 = CrossAt(cd, Minus(b, c));
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) && ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

// Whether any of the edges starting at the listed indices of the polygon crosses another edge.
bool NewEdgesCross(const std::vector<Vector2f>& polygon, const size_t* starts, size_t startCount)
{
    const size_t n = polygon.size();
    for (size_t s = 0; s < startCount; ++s)
    {
        const size_t i = starts[s];
        const Vector2f& a = polygon[i];
        const Vector2f& b = polygon[(i + 1) % n];
        for (size_t j = 0; j < n; ++j)
        {
            if (j == i || j == (i + 1) % n || (j + 1) % n == i)
                continue;
            if (SegmentsCross(a, b, polygon[j], polygon[(j + 1) % n]))
                return true;
        }
    }
    return false;
}

void AddDirty(std::vector<int32_t>& dirty, size_t index)
{
    if (std::find(dirty.begin(), dirty.end(), (int32_t)index) == dirty.end())
        dirty.push_back((int32_t)index);
}

// Removes the cheapest removable vertex whose removal leaves the outline uncrossed.
bool RemoveCheapestVertex(SpriteOutline& outline)
{
    std::vector<SpriteOutlinePoint>& points = outline.points;
    const size_t n = points.size();
    for (size_t tries = 0; tries < n; ++tries)
    {
        int64_t best = -1;
        float bestKey = 0.0f;
        for (size_t i = 0; i < n; ++i)
        {
            if (points[i].removalCost < 0.0f)
                continue;
            const float key = points[i].removalCost + points[i].accumulatedCost;
            if (best < 0 || key < bestKey)
                best = (int64_t)i, bestKey = key;
        }
        if (best < 0)
            return false;
        const size_t i = (size_t)best;
        const size_t prev = (i + n - 1) % n;
        const size_t next = (i + 1) % n;
        const bool reflex = points[i].convexity < 0;
        const float t = points[i].moveDistance;

        // The outline as it would be, with its new edges.
        std::vector<Vector2f> polygon;
        polygon.reserve(n - 1);
        for (size_t k = 0; k < n; ++k)
        {
            if (k == i)
                continue;
            Vector2f p = Position(points[k]);
            if (reflex && (k == prev || k == next))
                p = Vector2f(p.x + t * points[k].normalX, p.y + t * points[k].normalY);
            polygon.push_back(p);
        }
        const size_t m = n - 1;
        // Erasing i shifts the later indices down by one. For i = 0 the previous vertex is n - 1
        // and becomes n - 2.
        const size_t newPrev = prev < i ? prev : prev - 1;
        size_t starts[3];
        size_t startCount = 0;
        if (reflex)
        {
            starts[startCount++] = (newPrev + m - 1) % m;
            starts[startCount++] = newPrev;
            starts[startCount++] = (newPrev + 1) % m;
        }
        else
            starts[startCount++] = newPrev;
        if (NewEdgesCross(polygon, starts, startCount))
        {
            // Marked as not removable so that the next try picks another vertex. The mark lasts
            // until a removal nearby makes this vertex dirty and UpdateCost works it out again.
            points[i].removalCost = -1.0f;
            continue;
        }

        const float cost = points[i].removalCost;
        if (reflex)
            for (size_t k : {prev, next})
            {
                points[k].x += t * points[k].normalX;
                points[k].y += t * points[k].normalY;
            }
        points[prev].accumulatedCost += cost;
        points[next].accumulatedCost += cost;
        points.erase(points.begin() + (ptrdiff_t)i);
        outline.dirty.clear();
        const size_t newNext = (newPrev + 1) % m;
        // Moved neighbours change the normals of the vertices beyond them as well, so up to four
        // are dirty instead of two. The indices are those after the erase.
        if (reflex)
            AddDirty(outline.dirty, (newPrev + m - 1) % m);
        AddDirty(outline.dirty, newPrev);
        AddDirty(outline.dirty, newNext);
        if (reflex)
            AddDirty(outline.dirty, (newNext + 1) % m);
        return true;
    }
    return false;
}

void SimplifyByCost(SpriteOutline& outline, size_t limit)
{
    std::vector<SpriteOutlinePoint>& points = outline.points;
    outline.dirty.clear();
    for (size_t i = 0; i < points.size(); ++i)
        outline.dirty.push_back((int32_t)i);
    for (;;)
    {
        // Convexity and normals of the whole dirty set come first, because UpdateCost reads the
        // normals of the neighbours too.
        for (int32_t index : outline.dirty)
            UpdateConvexity(points, (size_t)index);
        for (int32_t index : outline.dirty)
            UpdateCost(points, (size_t)index);
        outline.dirty.clear();
        const size_t before = points.size();
        if (!RemoveCheapestVertex(outline) || before <= limit)
            break;
    }
    outline.dirty.clear();
}

// ---- Simplification by subdivision ---------------------------------------------------------------

struct Chain
{
    int32_t start;
    int32_t end;
    int32_t farthest;
    int32_t count;
    // Ties go to the chain pushed first.
    int32_t order;
};

struct ChainLess
{
    // The priority queue puts the greatest chain on top, so the one with the most points is split
    // first, however near its points lie to the chord.
    bool operator()(const Chain& a, const Chain& b) const
    {
        return a.count != b.count ? a.count < b.count : a.order > b.order;
    }
};

Chain MakeChain(const std::vector<SpriteOutlinePoint>& points, int32_t start, int32_t end, int32_t order)
{
    const int32_t n = (int32_t)points.size();
    Chain chain{start, end, -1, 0, order};
    // Chains run forward and may wrap: with 10 points, 8 to 2 has span 4, the inner points 9, 0
    // and 1, and count 5. Without inner points farthest stays -1, and such a chain is not queued.
    const int32_t span = ((end - start) % n + n) % n;
    chain.count = span + 1;
    const Vector2f a = Position(points[(size_t)start]);
    const Vector2f b = Position(points[(size_t)end]);
    float best = -1.0f;
    for (int32_t k = 1; k < span; ++k)
    {
        const int32_t index = (start + k) % n;
        const float distance = DistanceToSegment(Position(points[(size_t)index]), a, b);
        if (distance >= best)
            best = distance, chain.farthest = index;
    }
    return chain;
}

int32_t FarthestFrom(const std::vector<SpriteOutlinePoint>& points, const Vector2f& from)
{
    int32_t result = 0;
    float best = -1.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float distance = Length(Minus(Position(points[i]), from));
        if (distance >= best)
            best = distance, result = (int32_t)i;
    }
    return result;
}

void SimplifyBySubdivision(SpriteOutline& outline, size_t target)
{
    const std::vector<SpriteOutlinePoint>& source = outline.smoothed;
    // Two points far apart start the split: the one farthest from point 0, and the one farthest
    // from that. They are the same only when all points coincide, and then a single point is kept.
    const int32_t b = FarthestFrom(source, Position(source[0]));
    const int32_t c = FarthestFrom(source, Position(source[(size_t)b]));
    std::vector<uint8_t> kept(source.size(), 0);
    kept[(size_t)b] = kept[(size_t)c] = 1;
    if (b != c)
    {
        std::priority_queue<Chain, std::vector<Chain>, ChainLess> heap;
        int32_t order = 0;
        for (Chain chain : {MakeChain(source, b, c, order), MakeChain(source, c, b, order + 1)})
            if (chain.farthest >= 0)
                heap.push(chain);
        order += 2;
        // Each round keeps one point beyond the first two, so target 10 takes 8 rounds, and
        // targets below 4 count as 4. The heap runs dry earlier when no chain has inner points
        // left.
        const int64_t rounds = (int64_t)std::max<size_t>(target, 4) - 2;
        for (int64_t round = 0; round < rounds && !heap.empty(); ++round)
        {
            const Chain chain = heap.top();
            heap.pop();
            kept[(size_t)chain.farthest] = 1;
            for (Chain half : {MakeChain(source, chain.start, chain.farthest, order),
                               MakeChain(source, chain.farthest, chain.end, order + 1)})
                if (half.farthest >= 0)
                    heap.push(half);
            order += 2;
        }
    }
    outline.points.clear();
    for (size_t i = 0; i < source.size(); ++i)
        if (kept[i])
            outline.points.push_back(source[i]);
}

// ---- Clipping ------------------------------------------------------------------------------------

// Keeps the part of the polygon on the inner side of one bound: axis 0 x, 1 y; keepAbove
// keeps values of at least the bound, else of at most it.
void ClipAgainst(std::vector<SpriteOutlinePoint>& points, int axis, float bound, bool keepAbove)
{
    if (points.empty())
        return;
    auto value = [axis](const SpriteOutlinePoint& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const SpriteOutlinePoint& p) { return keepAbove ? value(p) >= bound : value(p) <= bound; };
    std::vector<SpriteOutlinePoint> result;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const SpriteOutlinePoint& current = points[i];
        const SpriteOutlinePoint& previous = points[(i + n - 1) % n];
        const bool currentInside = inside(current);
        // An edge that crosses the bound adds the crossing before the current point. From (-2, 0)
        // to (2, 4) against x >= 0, t is 0.5 and the crossing is (0, 2). The clipped coordinate is
        // the bound itself, free of rounding error.
        if (currentInside != inside(previous))
        {
            const float span = value(current) - value(previous);
            const float t = span != 0.0f ? (bound - value(previous)) / span : 0.0f;
            SpriteOutlinePoint crossing;
            crossing.x = axis == 0 ? bound : previous.x + (current.x - previous.x) * t;
            crossing.y = axis == 1 ? bound : previous.y + (current.y - previous.y) * t;
            result.push_back(crossing);
        }
        if (currentInside)
            result.push_back(current);
    }
    points.swap(result);
}
} // namespace

// ---- Coverage grid -------------------------------------------------------------------------------

void CoverageGrid::Resize(int32_t w, int32_t h)
{
    width = w;
    height = h;
    bitCount = (size_t)w * (size_t)h;
    bits.assign((bitCount + 63) / 64, 0);
}

bool CoverageGrid::Get(int32_t x, int32_t y) const
{
    // Cells outside read as clear, so TraceBoundary can look past the edge of the grid without
    // checks of its own.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // Cells lie row by row, 64 to a word: with width 100, cell (5, 2) is bit 205, which is bit 13
    // of word 3.
    const size_t bit = (size_t)x + (size_t)y * (size_t)width;
    return (bits[bit >> 6] >> (bit & 63)) & 1;
}

void CoverageGrid::Set(int32_t x, int32_t y, bool value)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const size_t bit = (size_t)x + (size_t)y * (size_t)width;
    if (value)
        bits[bit >> 6] |= uint64_t(1) << (bit & 63);
    else
        bits[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
}

void CoverageGrid::Toggle(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    const size_t bit = (size_t)x + (size_t)y * (size_t)width;
    bits[bit >> 6] ^= uint64_t(1) << (bit & 63);
}

size_t CoverageGrid::FindFirstSet(size_t from) const
{
    for (size_t word = from >> 6; word < bits.size(); ++word)
    {
        uint64_t value = bits[word];
        if (word == from >> 6)
            value &= ~uint64_t(0) << (from & 63);
        if (value != 0)
            return std::min(bitCount, (word << 6) + (size_t)std::countr_zero(value));
    }
    return bitCount;
}

// ---- The generator -------------------------------------------------------------------------------

void SpriteOutlineGenerator::Generate(const uint8_t* pixels, int width, int height, unsigned alphaTolerance,
                                      bool keepHoles, unsigned extrude, int mode, float reduction, float offset)
{
    m_Outlines.clear();
    if (pixels == nullptr || width <= 0 || height <= 0 || (int64_t)(width + 1) * (int64_t)(height + 1) > kMaxCorners)
        return;
    BuildCoverage(pixels, width, height, alphaTolerance, extrude, m_Reference);
    // The working grid is used up by the inversions; the reference keeps the original cells, which
    // later tell an outer outline from a hole.
    BuildCoverage(pixels, width, height, alphaTolerance, extrude, m_Working);

    const bool automatic = reduction < 0.0f;
    const float smallHole = (float)width * (float)height / 4.0f;
    std::vector<GridPoint> traced;
    size_t searchFrom = 0;
    for (;;)
    {
        const size_t bit = m_Working.FindFirstSet(searchFrom);
        if (bit >= m_Working.bitCount)
            break;
        // Everything before the start is clear and stays clear: the inversion of a region
        // only reaches rows from its start's row on.
        searchFrom = bit - bit % (size_t)m_Working.width;
        const GridPoint start{(int32_t)(bit % (size_t)m_Working.width), (int32_t)(bit / (size_t)m_Working.width)};
        // A region that starts on a cell not covered at first is a hole, set in the working grid
        // by the inversion of its surroundings.
        const int32_t kind = m_Reference.Get(start.x, start.y) ? SpriteOutline::kOuter : SpriteOutline::kHole;
        const double area = TraceBoundary(m_Working, start, traced) / 2.0;
        // Done before the skips below, so that a dropped region is used up too and an island
        // inside a dropped hole is still found.
        InvertTracedRegion(m_Working, traced);
        // Areas are in pixels: a 2 by 2 block has area 4 and stays, a 3 by 1 strip has 3 and is
        // dropped.
        if (std::fabs(area) < 4.0)
            continue;
        // Outer outlines end up counter-clockwise and holes clockwise. The offset, the removal by
        // cost and the winding rule in Triangulate all rely on this.
        if ((kind == SpriteOutline::kOuter && area < 0.0) || (kind == SpriteOutline::kHole && area > 0.0))
            std::reverse(traced.begin(), traced.end());
        if (kind == SpriteOutline::kHole && (!keepHoles || (automatic && std::fabs(area) < smallHole)))
            continue;

        SpriteOutline outline;
        outline.width = width;
        outline.height = height;
        outline.kind = kind;
        outline.area = (float)std::fabs(area);
        const std::vector<GridPoint> runs = traced.size() >= 3 ? StraightRuns(traced) : traced;
        for (const GridPoint& point : runs)
        {
            SpriteOutlinePoint p;
            p.x = (float)point.x;
            p.y = (float)point.y;
            outline.points.push_back(p);
        }
        if (traced.size() >= 3)
        {
            ComputeNormals(outline.points);
            for (SpriteOutlinePoint& point : outline.points)
            {
                // The normals point away from the solid, so a positive offset grows outer outlines
                // and narrows holes. A right-angled corner moves by the offset along its diagonal,
                // about 0.71 on each axis for offset 1.
                point.x += offset * point.normalX;
                point.y += offset * point.normalY;
            }
        }
        ComputeBounds(outline);
        outline.smoothed = outline.points;
        m_Outlines.push_back(std::move(outline));
    }

    if (automatic)
    {
        double coveredArea = 0.0;
        double vertexCount = 0.0;
        for (const SpriteOutline& outline : m_Outlines)
        {
            const bool outer = outline.kind == SpriteOutline::kOuter;
            coveredArea += outer ? outline.area : -outline.area;
            vertexCount += outer ? (double)outline.points.size() - 2.0 : 2.0;
        }
        // More covered area for each counted vertex means less reduction. One outer outline of
        // area 10000 with 10 points counts 8, which makes 1250 and a reduction of about 0.49.
        reduction = vertexCount > 0.0 ? std::clamp((float)(1.0 - 0.00040690103 * coveredArea / vertexCount), 0.0f, 1.0f)
                                      : 0.0f;
    }

    // NaN is replaced first because clamp would pass it through.
    const float share = std::clamp(std::isnan(reduction) ? 0.0f : reduction, 0.0f, 1.0f);
    for (SpriteOutline& outline : m_Outlines)
    {
        outline.points = outline.smoothed;
        if (outline.points.size() >= 5)
        {
            const size_t target = (size_t)((float)outline.points.size() * (1.0f - share));
            if (mode == kModeCostRemoval)
                SimplifyByCost(outline, std::max<size_t>(target, 5));
            else
                SimplifyBySubdivision(outline, target);
        }
        // Removal by cost slides vertices outwards and can carry them past the bounds, while
        // subdivision only selects from existing points.
        if (mode == kModeCostRemoval && outline.kind == SpriteOutline::kOuter)
        {
            ClipAgainst(outline.points, 0, outline.minX, true);
            ClipAgainst(outline.points, 0, outline.maxX, false);
            ClipAgainst(outline.points, 1, outline.minY, true);
            ClipAgainst(outline.points, 1, outline.maxY, false);
        }
        for (SpriteOutlinePoint& point : outline.points)
        {
            // Halves go up: 2.5 becomes 3 and -2.5 becomes -2. Rounding can line points up or make
            // them coincide, which is why GetOutline and Triangulate call RemoveCollinearPoints.
            point.x = std::floor(point.x + 0.5f);
            point.y = std::floor(point.y + 0.5f);
        }
    }
}

void RemoveCollinearPoints(std::vector<SpriteOutlinePoint>& points)
{
    const float kTolerance = 1e-4f;
    if (points.size() >= 3)
    {
        std::vector<SpriteOutlinePoint> kept{points[0]};
        // The distance is to the segment, not to its line, so the tip of a spike beyond either end
        // survives while a repeated point goes. Of (0, 0), (2, 0), (4, 0) the middle one goes.
        for (size_t i = 1; i + 1 < points.size(); ++i)
            if (DistanceToSegment(Position(points[i]), Position(kept.back()), Position(points[i + 1])) > kTolerance)
                kept.push_back(points[i]);
        kept.push_back(points.back());
        points.swap(kept);
    }
    // The loop above keeps both end points untested, so they are checked here against their
    // neighbours across the seam of the closed outline.
    if (points.size() >= 3 &&
        DistanceToSegment(Position(points.front()), Position(points.back()), Position(points[1])) <= kTolerance)
        points.erase(points.begin());
    if (points.size() >= 3 &&
        DistanceToSegment(Position(points.back()), Position(points[points.size() - 2]), Position(points.front())) <=
            kTolerance)
        points.pop_back();
}

SpriteOutline SpriteOutlineGenerator::GetOutline(size_t index) const
{
    // A copy, so the stored outline keeps its points. The index is not checked and must be below
    // the number of outlines.
    SpriteOutline outline = m_Outlines[index];
    RemoveCollinearPoints(outline.points);
    return outline;
}

bool SpriteOutlineGenerator::GetBounds(Rectf& bounds) const
{
    if (m_Outlines.empty())
        return false;
    float minX = m_Outlines[0].minX, minY = m_Outlines[0].minY;
    float maxX = m_Outlines[0].maxX, maxY = m_Outlines[0].maxY;
    for (const SpriteOutline& outline : m_Outlines)
    {
        minX = std::min(minX, outline.minX);
        minY = std::min(minY, outline.minY);
        maxX = std::max(maxX, outline.maxX);
        maxY = std::max(maxY, outline.maxY);
    }
    bounds = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

// ---- Triangulation -------------------------------------------------------------------------------

namespace
{
struct TessVertex
{
    GLdouble position[3];
};

struct TessState
{
    // Addresses handed to the tessellator stay put while it runs.
    std::deque<TessVertex> vertices;
    std::vector<const TessVertex*> corners;
    bool failed = false;
};

void GLAPIENTRY OnTessVertex(void* vertex, void* state)
{
    static_cast<TessState*>(state)->corners.push_back(static_cast<const TessVertex*>(vertex));
}

// Asking for edge flags makes the tessellator emit separate triangles only.
void GLAPIENTRY OnTessEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnTessCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* state)
{
    TessState* tess = static_cast<TessState*>(state);
    // GLU asks for this vertex where contours cross or points merge, and it needs storage that
    // outlives the call. The weights go unused because a vertex carries nothing but its position.
    tess->vertices.push_back(TessVertex{{coords[0], coords[1], 0.0}});
    *out = &tess->vertices.back();
}

void GLAPIENTRY OnTessError(GLenum, void* state)
{
    static_cast<TessState*>(state)->failed = true;
}

// GLU's callbacks are registered as the type-erased function pointer it declares.
template <class Callback>
_GLUfuncptr AsGluCallback(Callback callback)
{
    return reinterpret_cast<_GLUfuncptr>(callback);
}
} // namespace

bool SpriteOutlineGenerator::Triangulate(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const
{
    if (m_Outlines.empty())
        return true;
    vertices.clear();
    indices.clear();
    GLUtesselator* tessellator = gluNewTess();
    if (tessellator == nullptr)
        return false;
    TessState state;
    gluTessCallback(tessellator, GLU_TESS_VERTEX_DATA, AsGluCallback(&OnTessVertex));
    gluTessCallback(tessellator, GLU_TESS_EDGE_FLAG_DATA, AsGluCallback(&OnTessEdgeFlag));
    gluTessCallback(tessellator, GLU_TESS_COMBINE_DATA, AsGluCallback(&OnTessCombine));
    gluTessCallback(tessellator, GLU_TESS_ERROR_DATA, AsGluCallback(&OnTessError));
    // Counter-clockwise outlines wind +1 and clockwise holes -1, so a hole sums to 0 and stays
    // empty, while overlapping outer outlines sum to 2 and stay filled.
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tessellator, 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tessellator, &state);
    for (size_t i = 0; i < m_Outlines.size(); ++i)
    {
        std::vector<SpriteOutlinePoint> points = m_Outlines[i].points;
        RemoveCollinearPoints(points);
        if (points.empty())
            continue;
        gluTessBeginContour(tessellator);
        for (const SpriteOutlinePoint& point : points)
        {
            state.vertices.push_back(TessVertex{{(GLdouble)point.x, (GLdouble)point.y, 0.0}});
            TessVertex& vertex = state.vertices.back();
            gluTessVertex(tessellator, vertex.position, &vertex);
        }
        gluTessEndContour(tessellator);
    }
    gluTessEndPolygon(tessellator);
    gluDeleteTess(tessellator);

    // The corners point into state and not into the tessellator, so they can be read after
    // gluDeleteTess. On failure both vectors stay empty, as they were cleared above.
    if (state.failed || state.corners.size() % 3 != 0)
        return false;
    for (const TessVertex* corner : state.corners)
    {
        const float x = (float)corner->position[0];
        const float y = (float)corner->position[1];
        // Corners shared by triangles are merged when they agree to 1e-5 on each axis. The linear
        // search makes the cost grow with corners times vertices.
        size_t found = vertices.size();
        for (size_t k = 0; k < vertices.size(); ++k)
            if (std::fabs(vertices[k].x - x) <= 1e-5f && std::fabs(vertices[k].y - y) <= 1e-5f)
            {
                found = k;
                break;
            }
        if (found == vertices.size())
            vertices.push_back(Vector2f(x, y));
        indices.push_back((int32_t)found);
    }
    // The outlines already have whole coordinates, so this matters for the crossing points from
    // OnTessCombine. It comes after the merging and leaves the indices as they are.
    for (Vector2f& vertex : vertices)
        vertex = Vector2f(std::floor(vertex.x + 0.5f), std::floor(vertex.y + 0.5f));
    return true;
}
