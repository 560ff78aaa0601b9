/*
 * Derives planes and corner points from matrices, then cuts, projects and encloses the convex
 * shapes they span. Arrays of eight corners share one order: 0 to 3 go round the near quad and 4
 * to 7 round the far quad, so corner i + 4 is the far partner of corner i. The sub-frustum, sphere
 * and box-clipping code all index by that order. ClipPolygonByPlane is the common cutting step,
 * run per polygon for the screen rectangle and per face and plane for the box. Nothing is kept
 * between calls; results go to the caller's arguments.
 */
#include "Runtime/Math/FrustumGeometry.h"

#include <cmath>
#include <utility>

#include "Runtime/Math/Intersection.h"

namespace
{
// Depth runs from -1 to 1, which matches the near and far planes ExtractProjectionPlanes builds as
// w + z and w - z. A clip space with depth from 0 to 1 would need both changed together.
const Vector3f kClipCorners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// The largest polygon ProjectClippedPolygonsToRect takes (its counts are bytes) and what its
// clipping can make of one.
const int kMaxPolygonPoints = 255;

// The 3x3 determinant of the rows (a0 a1 a2), (b0 b1 b2), (c0 c1 c2).
double Determinant3(double a0, double a1, double a2, double b0, double b1, double b2, double c0, double c1, double c2)
{
    return a0 * (b1 * c2 - b2 * c1) - a1 * (b0 * c2 - b2 * c0) + a2 * (b0 * c1 - b1 * c0);
}

// The 4x4 determinant of four rows, by cofactors along the first row.
double Determinant4(const double rows[4][4])
{
    double result = 0.0;
    for (int column = 0; column < 4; ++column)
    {
        double minor[3][3];
        // The minor leaves out row 0 and the current column; m counts the columns kept, so it lags
        // c by one once that column is passed.
        for (int r = 1; r < 4; ++r)
            for (int c = 0, m = 0; c < 4; ++c)
                if (c != column)
                    minor[r - 1][m++] = rows[r][c];
        const double cofactor = Determinant3(minor[0][0], minor[0][1], minor[0][2], minor[1][0], minor[1][1],
                                             minor[1][2], minor[2][0], minor[2][1], minor[2][2]);
        result += ((column & 1) != 0 ? -1.0 : 1.0) * rows[0][column] * cofactor;
    }
    return result;
}

// Clips the ray p + t (-direction), t in [0, 1e30], against the box by slabs, z first, then
// y, then x. Writes the point where it leaves the box; false when it never lies inside.
bool ExitPointAgainstDirection(const Vector3f& p, const Vector3f& direction, const MinMaxAABB& box, Vector3f& exit)
{
    // Starting at 0 ignores the part of the line behind p, so a box lying wholly behind gives
    // tExit below tEnter and a miss. For p = (0, 0, 0), direction (0, -1, 0) and a box from -5 to
    // 5, the y slab gives -5 and 5, and the exit is (0, 5, 0).
    float tEnter = 0.0f;
    float tExit = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        // Along an axis the ray hardly moves on, the division would blow up. The slab then sets no
        // limit on t, and p is either between its faces or the ray misses.
        if (std::fabs(direction[axis]) <= 1e-10f)
        {
            if (p[axis] < box.minimum[axis] || p[axis] > box.maximum[axis])
                return false;
            continue;
        }
        const float step = -direction[axis];
        float t1 = (box.minimum[axis] - p[axis]) / step;
        float t2 = (box.maximum[axis] - p[axis]) / step;
        if (t1 > t2)
            std::swap(t1, t2);
        tEnter = t1 > tEnter ? t1 : tEnter;
        tExit = t2 < tExit ? t2 : tExit;
        if (tExit < tEnter)
            return false;
    }
    exit = p - direction * tExit;
    return true;
}
} // namespace

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    // Row r of the matrix is (m(r, 0), m(r, 1), m(r, 2), m(r, 3)).
    for (int plane = 0; plane < 6; ++plane)
    {
        // Planes come in pairs per row: plane 3 takes row 1 with sign -1, so it is w - y >= 0, the
        // top.
        const int row = plane / 2;
        const float sign = (plane & 1) == 0 ? 1.0f : -1.0f;
        float p[4];
        for (int column = 0; column < 4; ++column)
            p[column] = m.Get(3, column) + sign * m.Get(row, column);
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // Written as a negation so that a NaN length is caught too. The second test catches
        // lengths so small that their reciprocal overflows.
        if (!(length > 0.0f) || !std::isfinite(1.0f / length))
        {
            planes[plane] = Plane(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const float inverse = 1.0f / length;
        planes[plane] = Plane(p[0] * inverse, p[1] * inverse, p[2] * inverse, p[3] * inverse);
    }
}

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8])
{
    for (int i = 0; i < 8; ++i)
        PerspectiveMultiplyPoint3(clipToWorld, kClipCorners[i], corners[i]);
}

void GetSubFrustumCorners(const Vector3f corners[8], Vector3f result[8], float nearFraction, float farFraction)
{
    for (int i = 0; i < 4; ++i)
    {
        // Both corners are copied before either result is written, which is what lets result be
        // the same array as corners. With near z = 1, far z = 101 and fraction 0.1 the new z is
        // 10.1 + 0.9 = 11.
        const Vector3f nearCorner = corners[i];
        const Vector3f farCorner = corners[i + 4];
        result[i] = farCorner * nearFraction + nearCorner * (1.0f - nearFraction);
        result[i + 4] = farCorner * farFraction + nearCorner * (1.0f - farFraction);
    }
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius)
{
    // The first two indices of a row span the candidate sphere and the last two are tested against
    // it. In a frustum symmetric about its axis the four corners not looked at mirror these, so
    // they lie at the same distances from a centre on the axis.
    const int diagonals[2][4] = {{5, 7, 0, 3}, {0, 3, 5, 7}};
    for (const int* d : diagonals)
    {
        const Vector3f middle = (corners[d[0]] + corners[d[1]]) * 0.5f;
        const float sqrRadius = SqrMagnitude(corners[d[0]] - middle);
        // With half sizes 1 at depth 1 and 10 at depth 10, the far diagonal gives a squared radius
        // of 200 around (0, 0, 10). Corner 0 is at squared distance 1 + 1 + 81 = 83, so the first
        // candidate is taken.
        if (SqrMagnitude(corners[d[2]] - middle) <= sqrRadius && SqrMagnitude(corners[d[3]] - middle) <= sqrRadius)
        {
            center = middle;
            radius = std::sqrt(sqrRadius);
            return;
        }
    }
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};
    CalculateCircumsphere(points, center, radius);
}

void CalculateCircumsphere(const Vector3f points[4], Vector3f& center, float& radius)
{
    // Rows of the determinants: x, y, z, L = x² + y² + z² and 1 of each point.
    double x[4], y[4], z[4], l[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = points[i].x;
        y[i] = points[i].y;
        z[i] = points[i].z;
        l[i] = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
    }
    auto determinant = [](const double* c0, const double* c1, const double* c2, const double* c3) {
        const double rows[4][4] = {{c0[0], c1[0], c2[0], c3[0]},
                                   {c0[1], c1[1], c2[1], c3[1]},
                                   {c0[2], c1[2], c2[2], c3[2]},
                                   {c0[3], c1[3], c2[3], c3[3]}};
        return Determinant4(rows);
    };
    const double ones[4] = {1.0, 1.0, 1.0, 1.0};
    // Each point on the sphere satisfies L = 2 cx x + 2 cy y + 2 cz z + k, four linear equations
    // solved by Cramer's rule. a is the common denominator and is 0 when the points share a plane.
    const double a = determinant(x, y, z, ones);
    const double dx = determinant(l, y, z, ones);
    const double dy = determinant(x, l, z, ones);
    const double dz = determinant(x, y, l, ones);
    const double e = determinant(l, x, y, z);
    if (a != 0.0)
    {
        const double cx = dx * 0.5 / a;
        const double cy = dy * 0.5 / a;
        const double cz = dz * 0.5 / a;
        // k is -e / a: in e the L column stands first instead of last, three swaps away, which
        // flips the sign. The squared radius is the centre's squared length plus k.
        const double sqrRadius = cx * cx + cy * cy + cz * cz - e / a;
        const float r = (float)std::sqrt(sqrRadius);
        // Results that overflow, or a squared radius rounded below 0 whose root is NaN, also go on
        // to the box fallback.
        if (std::isfinite(cx) && std::isfinite(cy) && std::isfinite(cz) && std::isfinite(r))
        {
            center = Vector3f((float)cx, (float)cy, (float)cz);
            radius = r;
            return;
        }
    }
    // Coplanar points: no sphere passes through all four, so take the one around their box.
    MinMaxAABB box;
    for (int i = 0; i < 4; ++i)
        box.Encapsulate(points[i]);
    center = (box.minimum + box.maximum) * 0.5f;
    radius = Magnitude(box.maximum - box.minimum) * 0.5f;
}

void GetPyramidCorners(const Matrix4x4f& m, Vector3f points[5], float distance, float slope)
{
    // Half the base's side, before any scale in the matrix's axes: distance 10 and slope 2 give 5.
    // slope must not be 0.
    const float k = distance / slope;
    const Vector3f origin(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    const Vector3f xAxis(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
    const Vector3f yAxis(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
    const Vector3f zAxis(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
    const Vector3f base = origin + zAxis * distance;
    points[0] = origin;
    points[1] = base - xAxis * k - yAxis * k;
    points[2] = base + xAxis * k - yAxis * k;
    points[3] = base + xAxis * k + yAxis * k;
    points[4] = base - xAxis * k + yAxis * k;
}

// Walks the edges a to b and emits the crossing before b, which keeps the output in order round
// the polygon. A square A, B, C, D with B and C outside becomes the crossing on AB, the crossing
// on CD, D, A. outPoints must not overlap points, since the first edge can write two points and
// the last edge reads the first point again. outCount restarts at 0, while cutCount carries on
// from the caller's value.
bool ClipPolygonByPlane(int count, const Vector3f* points, const Plane& plane, int& outCount, Vector3f* outPoints,
                        int& cutCount, Vector3f* cutPoints)
{
    outCount = 0;
    if (count <= 2)
        return false;
    for (int k = 0; k < count; ++k)
    {
        const Vector3f& a = points[k];
        const Vector3f& b = points[k + 1 < count ? k + 1 : 0];
        // A point exactly on the plane counts as inside, so an edge that lies in the plane is
        // kept.
        const bool aOutside = plane.GetDistanceToPoint(a) < 0.0f;
        const bool bOutside = plane.GetDistanceToPoint(b) < 0.0f;
        if (aOutside != bOutside)
        {
            Vector3f crossing;
            if (IntersectSegmentPlane(a, b, plane, crossing))
            {
                outPoints[outCount++] = crossing;
                cutPoints[cutCount++] = crossing;
            }
        }
        if (!bOutside)
            outPoints[outCount++] = b;
    }
    return outCount > 0;
}

void ProjectClippedPolygonsToRect(const Vector3f* points, const uint8_t* counts, int polygonCount, const Plane& plane,
                                  const Matrix4x4f& matrix, MinMaxAABB& rect)
{
    // An edge emits at most two points and one cut, so these sizes hold for any byte count.
    Vector3f clipped[2 * kMaxPolygonPoints];
    Vector3f cuts[kMaxPolygonPoints];
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        const int count = counts[polygon];
        int clippedCount = 0;
        int cutCount = 0;
        // Clipping has to come before the division by w, because a point behind the eye would
        // project to the mirrored side. The cut points are not used here.
        ClipPolygonByPlane(count, points, plane, clippedCount, clipped, cutCount, cuts);
        for (int i = 0; i < clippedCount; ++i)
        {
            Vector3f projected;
            PerspectiveMultiplyPoint3(matrix, clipped[i], projected);
            rect.Encapsulate(projected);
        }
        points += count;
    }
    // Each side is cut at one end, so a rectangle wholly off screen comes out inverted: x from 2
    // to 3 becomes 2 to 1.
    for (int axis = 0; axis < 2; ++axis)
    {
        rect.minimum[axis] = rect.minimum[axis] < -1.0f ? -1.0f : rect.minimum[axis];
        rect.maximum[axis] = rect.maximum[axis] > 1.0f ? 1.0f : rect.maximum[axis];
    }
}

void ClipFrustumToBoxAlongDirection(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                    std::vector<Vector3f>& points)
{
    const Plane boxPlanes[6] = {
        Plane(0, 1, 0, -box.minimum.y), Plane(0, -1, 0, box.maximum.y), Plane(1, 0, 0, -box.minimum.x),
        Plane(-1, 0, 0, box.maximum.x), Plane(0, 0, 1, -box.minimum.z), Plane(0, 0, -1, box.maximum.z),
    };
    // Near, far, left, right, bottom and top faces, each listed in cyclic order as the clipping
    // needs.
    const int quads[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    std::vector<std::vector<Vector3f>> faces(6);
    for (int f = 0; f < 6; ++f)
        for (int corner : quads[f])
            faces[f].push_back(corners[corner]);

    std::vector<std::vector<Vector3f>> clippedFaces;
    std::vector<Vector3f> cuts;
    // Each plane cuts the faces the previous one left, so after six rounds what remains lies
    // inside the box.
    for (int p = 0; p < 6; ++p)
    {
        clippedFaces.clear();
        cuts.clear();
        for (const std::vector<Vector3f>& face : faces)
        {
            const int count = (int)face.size();
            std::vector<Vector3f> clipped(2 * face.size());
            const size_t cutStart = cuts.size();
            // Room for this face's cuts is added behind those of earlier faces; the resize after
            // the call trims it to what was written, even when the face vanished.
            cuts.resize(cutStart + face.size());
            int clippedCount = 0;
            int cutCount = (int)cutStart;
            if (ClipPolygonByPlane(count, face.data(), boxPlanes[p], clippedCount, clipped.data(), cutCount, cuts.data()))
            {
                clipped.resize((size_t)clippedCount);
                clippedFaces.push_back(std::move(clipped));
            }
            cuts.resize((size_t)cutCount);
        }
        // The cut points close the solid where the plane cut it off; after the last plane
        // nothing is clipped any more, so they would only repeat points.
        if (!cuts.empty() && p != 5)
            clippedFaces.push_back(cuts);
        faces.swap(clippedFaces);
    }
    if (faces.empty())
        return;

    size_t total = 0;
    for (const std::vector<Vector3f>& face : faces)
        total += face.size();
    // Each point may bring an exit point with it. Corners shared by faces repeat: a frustum wholly
    // inside the box gives 6 × 4 = 24 points, with room for 48.
    points.reserve(points.size() + 2 * total);
    for (const std::vector<Vector3f>& face : faces)
    {
        for (const Vector3f& p : face)
        {
            points.push_back(p);
            Vector3f exit;
            // A point that rounding left just outside the box may have no exit; it is then
            // appended alone.
            if (ExitPointAgainstDirection(p, direction, box, exit))
                points.push_back(exit);
        }
    }
}

float DistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count)
{
    float nearest = 0.0f;
    bool behind = false;
    for (int i = 0; i < count; ++i)
    {
        const float s = planes[i].GetDistanceToPoint(point);
        // The flag lets the first negative distance in, as none is greater than the starting 0.
        // Distances -5, -2 and 3 take -5, then -2, and return 2.
        if (s < 0.0f && (!behind || s > nearest))
        {
            nearest = s;
            behind = true;
        }
    }
    return behind ? -nearest : 0.0f;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
