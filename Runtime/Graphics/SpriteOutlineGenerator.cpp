#include "Runtime/Graphics/SpriteOutlineGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
Vector2f operator+(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}
Vector2f operator-(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
Vector2f operator*(const Vector2f& a, float scale)
{
    return Vector2f(a.x * scale, a.y * scale);
}

// Directions along pixel edges, counter-clockwise: a left turn adds one.
enum Direction
{
    kEast = 0,
    kNorth = 1,
    kWest = 2,
    kSouth = 3
};
const int kStepX[4] = {1, 0, -1, 0};
const int kStepY[4] = {0, 1, 0, -1};

int TurnRight(int direction)
{
    return (direction + 3) & 3;
}

// The solid pixels of the grown area on a grid with a margin around the image.
struct SolidGrid
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && cells[(size_t)y * width + x] != 0;
    }
};

// Solid where a pixel centre lies within radius pixels of a solid pixel's centre: per column
// the distance to the nearest solid pixel of the column, then per row the nearest over the
// columns in reach.
SolidGrid GrowSolid(const uint8_t* pixels, int width, int height, unsigned alphaThreshold, int radius, int margin)
{
    SolidGrid grid;
    grid.width = width + 2 * margin;
    grid.height = height + 2 * margin;
    const int far = radius + 1;
    std::vector<int> column((size_t)grid.width * grid.height, far);
    for (int x = 0; x < width; ++x)
    {
        int gx = x + margin;
        int distance = far;
        for (int gy = 0; gy < grid.height; ++gy)
        {
            int y = gy - margin;
            bool solid = y >= 0 && y < height && pixels[((size_t)y * width + x) * 4 + 3] > alphaThreshold;
            distance = solid ? 0 : std::min(distance + 1, far);
            column[(size_t)gy * grid.width + gx] = distance;
        }
        distance = far;
        for (int gy = grid.height - 1; gy >= 0; --gy)
        {
            int& cell = column[(size_t)gy * grid.width + gx];
            distance = cell == 0 ? 0 : std::min(distance + 1, far);
            cell = std::min(cell, distance);
        }
    }
    grid.cells.assign((size_t)grid.width * grid.height, 0);
    const int reach = radius * radius;
    for (int gy = 0; gy < grid.height; ++gy)
    {
        const int* row = &column[(size_t)gy * grid.width];
        for (int gx = 0; gx < grid.width; ++gx)
        {
            int from = std::max(gx - radius, 0);
            int to = std::min(gx + radius, grid.width - 1);
            for (int x = from; x <= to; ++x)
            {
                int dx = x - gx;
                if (row[x] <= radius && dx * dx + row[x] * row[x] <= reach)
                {
                    grid.cells[(size_t)gy * grid.width + gx] = 1;
                    break;
                }
            }
        }
    }
    return grid;
}

// The directed boundary edges leaving each corner of the grid (a bit per direction), solid
// on the left of each.
std::vector<uint8_t> BoundaryEdges(const SolidGrid& grid)
{
    const int corners = grid.width + 1;
    std::vector<uint8_t> out((size_t)corners * (grid.height + 1), 0);
    auto mark = [&](int x, int y, int direction) { out[(size_t)y * corners + x] |= (uint8_t)(1 << direction); };
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
        {
            if (!grid.At(x, y))
                continue;
            if (!grid.At(x, y - 1))
                mark(x, y, kEast);
            if (!grid.At(x + 1, y))
                mark(x + 1, y, kNorth);
            if (!grid.At(x, y + 1))
                mark(x + 1, y + 1, kWest);
            if (!grid.At(x - 1, y))
                mark(x, y + 1, kSouth);
        }
    return out;
}

// The edge to leave a corner by, arriving in a direction: the only one, or at a corner where
// two solid pixels touch diagonally the right turn, which keeps them in one outline.
int NextDirection(uint8_t edges, int arriving)
{
    int right = TurnRight(arriving);
    if (edges & (1 << right))
        return right;
    for (int direction = 0; direction < 4; ++direction)
        if (edges & (1 << direction))
            return direction;
    return -1;
}

// Follows the outline that leaves the corner in the direction, clearing the edges it takes
// from remaining; returns its corners (where the direction changes).
dynamic_array<Vector2f> FollowOutline(const std::vector<uint8_t>& edges, std::vector<uint8_t>& remaining, int corners,
                                      int startX, int startY, int startDirection)
{
    dynamic_array<Vector2f> points;
    int x = startX;
    int y = startY;
    int direction = startDirection;
    int previous = -1;
    do
    {
        if (direction != previous)
            points.push_back(Vector2f((float)x, (float)y));
        remaining[(size_t)y * corners + x] &= (uint8_t)~(1 << direction);
        x += kStepX[direction];
        y += kStepY[direction];
        previous = direction;
        direction = NextDirection(edges[(size_t)y * corners + x], direction);
    } while (direction >= 0 && !(x == startX && y == startY && direction == startDirection));
    // The start is a corner only when the outline turns there.
    if (points.size() > 1 && previous == startDirection)
        points.erase(points.begin());
    return points;
}

double SignedArea(const dynamic_array<Vector2f>& points)
{
    double area = 0.0;
    for (size_t i = 0, count = points.size(); i < count; ++i)
    {
        const Vector2f& a = points[i];
        const Vector2f& b = points[(i + 1) % count];
        area += (double)a.x * b.y - (double)b.x * a.y;
    }
    return area * 0.5;
}

float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    Vector2f ab = b - a;
    float length = ab.x * ab.x + ab.y * ab.y;
    float t = length > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f) : 0.0f;
    Vector2f d = p - (a + ab * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Marks the points between first and last (indices modulo count) to keep, so that every
// dropped point lies within tolerance of the segment that replaces it.
void MarkKept(const dynamic_array<Vector2f>& points, size_t first, size_t last, float tolerance,
              std::vector<uint8_t>& keep)
{
    const size_t count = points.size();
    std::vector<std::pair<size_t, size_t>> spans = {{first, last}};
    while (!spans.empty())
    {
        auto [from, to] = spans.back();
        spans.pop_back();
        size_t steps = (to + count - from) % count;
        if (steps < 2)
            continue;
        float farthest = -1.0f;
        size_t at = from;
        for (size_t step = 1; step < steps; ++step)
        {
            size_t i = (from + step) % count;
            float distance = DistanceToSegment(points[i], points[from], points[to % count]);
            if (distance > farthest)
            {
                farthest = distance;
                at = i;
            }
        }
        if (farthest > tolerance)
        {
            keep[at] = 1;
            spans.push_back({from, at});
            spans.push_back({at, to});
        }
    }
}

dynamic_array<Vector2f> Simplify(const dynamic_array<Vector2f>& points, float tolerance)
{
    const size_t count = points.size();
    if (tolerance <= 0.0f || count < 4)
        return points;
    // Split the closed outline at its first corner and the corner farthest from it.
    size_t opposite = 0;
    float farthest = -1.0f;
    for (size_t i = 1; i < count; ++i)
    {
        Vector2f d = points[i] - points[0];
        float distance = d.x * d.x + d.y * d.y;
        if (distance > farthest)
        {
            farthest = distance;
            opposite = i;
        }
    }
    std::vector<uint8_t> keep(count, 0);
    keep[0] = keep[opposite] = 1;
    MarkKept(points, 0, opposite, tolerance, keep);
    MarkKept(points, opposite, count, tolerance, keep);
    dynamic_array<Vector2f> kept;
    for (size_t i = 0; i < count; ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept.size() >= 3 ? kept : points;
}

Vector2f RightNormal(const Vector2f& from, const Vector2f& to)
{
    Vector2f d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0.0f ? Vector2f(d.y / length, -d.x / length) : Vector2f(0.0f, 0.0f);
}

// Moves every edge away from the solid side by distance; corners go where the moved edges
// meet, but no farther than twice the distance.
void PushOutward(dynamic_array<Vector2f>& points, float distance)
{
    const size_t count = points.size();
    if (distance <= 0.0f || count < 3)
        return;
    dynamic_array<Vector2f> moved(count, Vector2f(0.0f, 0.0f));
    for (size_t i = 0; i < count; ++i)
    {
        const Vector2f& before = points[(i + count - 1) % count];
        const Vector2f& at = points[i];
        const Vector2f& after = points[(i + 1) % count];
        Vector2f n1 = RightNormal(before, at);
        Vector2f n2 = RightNormal(at, after);
        Vector2f sum = n1 + n2;
        float denominator = 1.0f + n1.x * n2.x + n1.y * n2.y;
        float sumLength = std::sqrt(sum.x * sum.x + sum.y * sum.y);
        Vector2f offset;
        if (sumLength < 1e-4f)
            offset = n1 * distance;
        else if (denominator < 0.5f)
            offset = sum * (2.0f * distance / sumLength);
        else
            offset = sum * (distance / denominator);
        moved[i] = at + offset;
    }
    points = std::move(moved);
}
} // namespace

void SpriteOutlineGenerator::Decompose(const uint8_t* pixels, int width, int height, unsigned alphaThreshold,
                                       unsigned holeFlag, unsigned extrude, unsigned flag, float detail, float scale)
{
    ReleaseOutlines();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    const int radius = (int)std::clamp(extrude, 1u, kMaxExtrude);
    const int margin = (flag & kGrowPastImageEdges) != 0 ? radius : 0;
    const float tolerance = detail < 0.0f ? 0.0f : std::min(detail, 1.0f) * kMaxSimplifyTolerance;

    SolidGrid grid = GrowSolid(pixels, width, height, alphaThreshold, radius, margin);
    const std::vector<uint8_t> edges = BoundaryEdges(grid);
    std::vector<uint8_t> remaining = edges;
    const int corners = grid.width + 1;
    for (int y = 0; y <= grid.height; ++y)
        for (int x = 0; x <= grid.width; ++x)
            while (uint8_t left = remaining[(size_t)y * corners + x])
            {
                int direction = 0;
                while ((left & (1 << direction)) == 0)
                    ++direction;
                dynamic_array<Vector2f> corner = FollowOutline(edges, remaining, corners, x, y, direction);
                Outline outline;
                outline.hole = SignedArea(corner) < 0.0;
                if (outline.hole && (holeFlag & 1) == 0)
                    continue;
                outline.points = Simplify(corner, tolerance);
                PushOutward(outline.points, tolerance);
                for (Vector2f& point : outline.points)
                    point = (point - Vector2f((float)margin, (float)margin)) * scale;
                m_Outlines.push_back(std::move(outline));
            }
}
