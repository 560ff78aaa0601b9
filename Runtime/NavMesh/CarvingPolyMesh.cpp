/*
 * Cuts convex hulls out of a mesh of ground polygons and leaves the rest as welded convex polygons
 * with neighbour links. After loading, SubtractHulls takes one hull at a time: a polygon is
 * clipped to its part inside the hull, what lies around that part is split into triangles, and
 * these are merged and welded back in. Finalize comes last, because it renumbers the vertices
 * without updating the welding chains. Points are snapped to one grid, which lets welding and
 * merging compare coordinates exactly.
 */
#include "Runtime/NavMesh/CarvingPolyMesh.h"

#include <cmath>
#include <cstring>

namespace Ormel
{
namespace
{
constexpr int kCarvingBuckets = 4096;
// Labels below this name polygon edges 0 to 5; labels from it up name hull planes, so plane 3 is
// 0x83.
constexpr uint8_t kPlaneLabel = 0x80;

// Twice the signed area of the triangle on x and z, height ignored. The (x, z) points (0, 0), (0,
// 4), (4, 4) give 16, the reverse order -16.
float Turn(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
}

bool Degenerate(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f u = b - a, v = c - a;
    const float x = u.y * v.z - u.z * v.y;
    const float y = u.z * v.x - u.x * v.z;
    const float z = u.x * v.y - u.y * v.x;
    return x == 0.0f && y == 0.0f && z == 0.0f;
}

bool SamePoint(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A distance under one grid step becomes 0, so a point almost on the plane counts as on it. The
// tolerance is a true length only while the plane normal has length 1.
float PlaneDistance(const float* plane, const Vector3f& p, float step)
{
    const float d = plane[3] + plane[0] * p.x + plane[1] * p.y + plane[2] * p.z;
    return std::fabs(d) < step ? 0.0f : d;
}

// The integer grid coordinate of a quantised value, kept inside 32 bits.
uint32_t GridInteger(float cells)
{
    if (std::isnan(cells))
        return 0;
    // The largest float below 2^31: converting a float beyond the int32 range is undefined. Far
    // points may share a hash, since welding compares the coordinates too.
    const float limit = 2147483520.0f;
    const float clamped = cells < -limit ? -limit : (cells > limit ? limit : cells);
    return (uint32_t)(int32_t)clamped;
}
} // namespace

bool CarvingHull::AddPlane(float nx, float ny, float nz, float d)
{
    if (planeCount >= kCarvingMaxHullPlanes)
        return false;
    float* p = planes[planeCount++];
    p[0] = nx;
    p[1] = ny;
    p[2] = nz;
    p[3] = d;
    return true;
}

CarvingPolyMesh::CarvingPolyMesh(float stepHint)
    : m_Polygons(kMemDynamicArray), m_Vertices(kMemDynamicArray), m_Sources(kMemDynamicArray),
      m_BucketHeads(kMemTempAlloc), m_Chain(kMemTempAlloc), m_Pieces(kMemTempAlloc)
{
    const float inverse = 1.0f / stepHint;
    // The small factor lifts quotients that rounding left just under a whole number: 0.001f gives
    // about 999.99994, which floor alone would turn into 999.
    float whole = std::isfinite(inverse) ? std::floor(inverse * (1.0f + 1e-6f)) : 16777216.0f;
    whole = whole < 1.0f ? 1.0f : (whole > 16777216.0f ? 16777216.0f : whole);
    if (std::isnan(inverse))
        whole = 1.0f;
    m_Step = 1.0f / whole;
    m_InverseStep = whole;
    m_BucketHeads.resize_uninitialized(kCarvingBuckets);
    std::memset(m_BucketHeads.data(), 0xFF, kCarvingBuckets * sizeof(uint16_t));
    m_Pieces.reserve(16);
}

void CarvingPolyMesh::Reserve(int vertexCount, int polygonCount)
{
    m_Vertices.reserve((size_t)(vertexCount > 0 ? vertexCount : 0));
    m_Chain.reserve((size_t)(vertexCount > 0 ? vertexCount : 0));
    // Cutting replaces some polygons by a few each: room for twice as many and some.
    const size_t polygons = (size_t)(polygonCount > 0 ? polygonCount : 0) * 2 + 16;
    m_Polygons.reserve(polygons);
    m_Sources.reserve(polygons);
}

CarvingPolyMesh::Quantised CarvingPolyMesh::Quantise(const Vector3f& point) const
{
    // Rounds to the nearest grid line: with a step of 0.001, x = 0.0014 gives floor(1.9) = 1 and
    // so 0.001. Points with the same whole numbers get identical floats and the same bucket.
    const float fx = std::floor(point.x / m_Step + 0.5f);
    const float fy = std::floor(point.y / m_Step + 0.5f);
    const float fz = std::floor(point.z / m_Step + 0.5f);
    Quantised q;
    q.point = Vector3f(m_Step * fx, m_Step * fy, m_Step * fz);
    const uint32_t hash = GridInteger(fx) * 0x8DA6B343u + GridInteger(fy) * 0xD8163841u + GridInteger(fz) * 0xCB1AB31Fu;
    q.bucket = hash & (kCarvingBuckets - 1);
    return q;
}

uint16_t CarvingPolyMesh::Append(const Quantised& q)
{
    // The highest index handed out is 65534, so no vertex can be mistaken for the end of a chain.
    if (m_Vertices.size() >= (size_t)kCarvingMaxVertices)
    {
        m_Overflowed = true;
        return kCarvingNoVertex;
    }
    const uint16_t index = (uint16_t)m_Vertices.size();
    m_Chain.push_back(m_BucketHeads[q.bucket]);
    m_BucketHeads[q.bucket] = index;
    m_Vertices.push_back(q.point);
    return index;
}

uint16_t CarvingPolyMesh::AddVertex(const Vector3f& point)
{
    return Append(Quantise(point));
}

// Chains run from the newest vertex to the oldest, so of several equal loaded vertices the one
// added last is found.
uint16_t CarvingPolyMesh::WeldVertex(const Vector3f& point)
{
    const Quantised q = Quantise(point);
    for (uint16_t i = m_BucketHeads[q.bucket]; i != kCarvingNoVertex; i = m_Chain[i])
        if (SamePoint(m_Vertices[i], q.point))
            return i;
    return Append(q);
}

// A count outside 0 to 6 is clamped. The vertex indices are not checked and must exist in the
// mesh, because CutPolygon and Finalize index with them.
void CarvingPolyMesh::AddPolygon(const uint16_t* vertices, int sourceIndex, int count)
{
    CarvingPolygon polygon{};
    polygon.vertexCount = (uint8_t)(count < 0 ? 0 : (count > kCarvingMaxPolyVerts ? kCarvingMaxPolyVerts : count));
    for (int i = 0; i < polygon.vertexCount; ++i)
        polygon.vertices[i] = vertices[i];
    m_Polygons.push_back(polygon);
    m_Sources.push_back(sourceIndex);
}

bool CarvingPolyMesh::AddWeldedPolygon(const Vector3f* points, int count, int sourceIndex)
{
    if (count < 3 || count > kCarvingMaxPolyVerts)
        return false;
    CarvingPolygon polygon{};
    polygon.vertexCount = (uint8_t)count;
    polygon.isNew = 1;
    for (int i = 0; i < count; ++i)
    {
        polygon.vertices[i] = WeldVertex(points[i]);
        if (polygon.vertices[i] == kCarvingNoVertex)
            return false;
    }
    m_Polygons.push_back(polygon);
    m_Sources.push_back(sourceIndex);
    return true;
}

// Clips m_Clip (the polygon's points, labelled by the edge ending at each) by every plane of
// the hull, keeping the part inside; empty when the polygon lies outside one plane.
void CarvingPolyMesh::ClipByHull(const CarvingHull& hull)
{
    float distances[64];
    for (int pi = 0; pi < hull.planeCount && !m_Clip.empty(); ++pi)
    {
        const float* plane = hull.planes[pi];
        const int n = (int)m_Clip.size();
        int positive = 0, negative = 0;
        for (int i = 0; i < n; ++i)
        {
            distances[i] = PlaneDistance(plane, m_Clip[(size_t)i].point, m_Step);
            positive += distances[i] > 0.0f;
            negative += distances[i] < 0.0f;
        }
        // No corner lies outside this plane, so it cuts nothing. Testing this first makes a
        // polygon lying wholly on the plane count as inside.
        if (positive == 0)
            continue;
        if (negative == 0)
        {
            m_Clip.clear();
            return;
        }
        if (n == 1)
            continue;
        const uint8_t planeLabel = (uint8_t)(kPlaneLabel + pi);
        m_ClipNext.clear();
        for (int i = 0; i < n; ++i)
        {
            const int pIndex = i == 0 ? n - 1 : i - 1;
            const ClipVertex& p = m_Clip[(size_t)pIndex];
            const ClipVertex& c = m_Clip[(size_t)i];
            const float dp = distances[pIndex], dc = distances[i];
            if ((dp > 0.0f && dc < 0.0f) || (dp < 0.0f && dc > 0.0f))
            {
                // The signs differ, so the divisor is not zero. With distances 3 and -1, t is 3 /
                // 4 and the cut lies three quarters of the way to c.
                const float t = dp / (dp - dc);
                ClipVertex cut;
                cut.point = p.point + (c.point - p.point) * t;
                // Coming in from outside, the edge ending at the cut runs along the plane; going
                // out, it is what remains of the polygon edge that ended at c.
                cut.label = dp > 0.0f ? planeLabel : c.label;
                m_ClipNext.push_back(cut);
            }
            if (dc <= 0.0f)
            {
                ClipVertex kept = c;
                // Reached from outside, a corner on the plane gets no separate cut point, so it
                // ends the edge along the plane itself.
                if (dp > 0.0f && dc == 0.0f)
                    kept.label = planeLabel;
                m_ClipNext.push_back(kept);
            }
        }
        m_Clip.count = m_ClipNext.count;
        for (int i = 0; i < m_ClipNext.count; ++i)
            m_Clip.vertices[i] = m_ClipNext.vertices[i];
    }
}

// Triangles covering what is left of the polygon outside the clipped part in m_Clip, into
// m_Pieces (three points each).
void CarvingPolyMesh::Triangulate(const Vector3f* poly, int m, const CarvingHull& hull)
{
    // Example on x and z: the square (0, 0), (0, 4), (4, 4), (4, 0) against the single plane x - 1
    // is clipped to x from 0 to 1. The plane edge from (1, 4) to (1, 0) takes (4, 4) as apex, then
    // the fan at (1, 0) adds the triangle with (4, 4) and (4, 0). The two later merge into one
    // rectangle.
    m_Pieces.resize_uninitialized(0);
    // covered[k] stands for the polygon edge ending at corner k. Edges that the clipped part still
    // runs along are covered from the start; the fans mark the others.
    bool covered[kCarvingMaxPolyVerts] = {};
    const int q = (int)m_Clip.size();
    for (int i = 0; i < q; ++i)
        if (m_Clip[(size_t)i].label < kPlaneLabel && m_Clip[(size_t)i].label < m)
            covered[m_Clip[(size_t)i].label] = true;

    // A triangle is kept when neither it nor its copy with the clipped part's corners on the
    // grid is degenerate. Apex triangles have two such corners, fan triangles one.
    auto keep = [&](const Vector3f& qa, const Vector3f& qb, const Vector3f& c) {
        if (Degenerate(qa, qb, c))
            return false;
        Piece piece;
        // Clipped corners arrive already snapped, so neighbouring triangles share exactly equal
        // points, which MergeCarvingPolygons needs to find their common edge.
        piece.points[0] = qa;
        piece.points[1] = qb;
        piece.points[2] = c;
        piece.count = 3;
        m_Pieces.push_back(piece);
        return true;
    };
    auto keepApex = [&](const Vector3f& a, const Vector3f& b, const Vector3f& c) {
        return !Degenerate(a, b, c) && keep(Quantise(a).point, Quantise(b).point, c);
    };
    auto keepFan = [&](const Vector3f& apex, const Vector3f& b, const Vector3f& c) {
        return !Degenerate(apex, b, c) && keep(Quantise(apex).point, b, c);
    };

    if (q == 1)
    {
        const Vector3f apex = m_Clip[0].point;
        for (int k = 0; k < m; ++k)
            if (!covered[k])
                keepFan(apex, poly[k], poly[(k + 1) % m]);
        return;
    }

    // For each clipped corner, first is the apex of the plane edge ending there and last the apex
    // of the plane edge starting there; -1 when there is none.
    int first[64], last[64];
    for (int i = 0; i < q; ++i)
        first[i] = last[i] = -1;
    for (int i = 0; i < q; ++i)
    {
        const uint8_t label = m_Clip[(size_t)i].label;
        if (label < kPlaneLabel)
            continue;
        const float* plane = hull.planes[label - kPlaneLabel];
        int apex = -1;
        float best = 0.0f;
        for (int k = 0; k < m; ++k)
        {
            const float d = PlaneDistance(plane, poly[k], m_Step);
            if (d > best)
            {
                best = d;
                apex = k;
            }
        }
        if (apex < 0)
            continue;
        const int previous = i == 0 ? q - 1 : i - 1;
        first[i] = apex;
        last[previous] = apex;
        // The clipped edge is taken backwards because the remainder lies on its other side; this
        // keeps the polygon's winding.
        keepApex(m_Clip[(size_t)i].point, m_Clip[(size_t)previous].point, poly[apex]);
    }
    for (int i = 0; i < q; ++i)
    {
        const Vector3f& apex = m_Clip[(size_t)i].point;
        // Walks forward from the first apex, one triangle per polygon edge, until it reaches the
        // last apex, a covered edge or a degenerate triangle.
        if (first[i] >= 0 && first[i] != last[i])
        {
            int o = first[i];
            for (int guard = 0; guard < m; ++guard)
            {
                const int s = (o + 1) % m;
                if (covered[s] || !keepFan(apex, poly[o], poly[s]))
                    break;
                covered[s] = true;
                if (s == last[i])
                    break;
                o = s;
            }
        }
        // Walks back from the last apex to pick up edges the forward walk did not reach. The
        // covered marks keep an edge from being filled twice.
        if (last[i] >= 0 && last[i] != first[i])
        {
            int o = last[i];
            for (int guard = 0; guard < m; ++guard)
            {
                const int r = (o + m - 1) % m;
                if (covered[o] || !keepFan(apex, poly[r], poly[o]))
                    break;
                covered[o] = true;
                if (r == first[i])
                    break;
                o = r;
            }
        }
    }
}

int MergeCarvingPolygons(const Vector3f* a, int na, const Vector3f* b, int nb, Vector3f* merged)
{
    // Both counts include the two shared corners, so two triangles make 4 corners and two
    // quadrangles 6.
    if (na < 3 || nb < 3 || na + nb - 2 > kCarvingMaxPolyVerts)
        return 0;
    int ea = -1, eb = -1;
    for (int x = 0; x < na && ea < 0; ++x)
        for (int y = 0; y < nb; ++y)
            if (SamePoint(a[x], b[(y + 1) % nb]) && SamePoint(a[(x + 1) % na], b[y]))
            {
                ea = x;
                eb = y;
                break;
            }
    if (ea < 0)
        return 0;
    auto A = [&](int k) -> const Vector3f& { return a[((k % na) + na) % na]; };
    auto B = [&](int k) -> const Vector3f& { return b[((k % nb) + nb) % nb]; };
    // Only the corners at the ends of the shared edge change their angle, so they are tested
    // before the union is built.
    if (Turn(A(ea - 1), A(ea), B(eb + 2)) <= 0.0f || Turn(A(ea + 1), A(ea + 2), B(eb - 1)) <= 0.0f)
        return 0;
    Vector3f out[kCarvingMaxPolyVerts];
    int count = 0;
    // Each loop leaves out one shared corner, which the other loop supplies, so neither appears
    // twice.
    for (int k = 1; k < na; ++k)
        out[count++] = A(ea + k);
    for (int k = 1; k < nb; ++k)
        out[count++] = B(eb + k);
    for (int k = 0; k < count; ++k)
        if (Turn(out[(k + count - 1) % count], out[k], out[(k + 1) % count]) <= 0.01f)
            return 0;
    for (int k = 0; k < count; ++k)
        merged[k] = out[k];
    return count;
}

// Greedy: each piece absorbs later pieces (from the last down) while the merge stays convex.
void CarvingPolyMesh::MergeTriangles()
{
    for (size_t i = 0; i < m_Pieces.size(); ++i)
        for (size_t other = m_Pieces.size() - 1; other > i; --other)
        {
            Piece merged;
            merged.count = MergeCarvingPolygons(m_Pieces[i].points, m_Pieces[i].count, m_Pieces[other].points,
                                                m_Pieces[other].count, merged.points);
            if (merged.count == 0)
                continue;
            m_Pieces[i] = merged;
            // Going down keeps the index valid: whatever slides into this place was already tried.
            // Pieces refused before piece i grew are not tried with it again.
            m_Pieces.erase(m_Pieces.begin() + other);
        }
}

bool CarvingPolyMesh::CutPolygon(int index, const CarvingHull& hull)
{
    const CarvingPolygon& polygon = m_Polygons[(size_t)index];
    Vector3f poly[kCarvingMaxPolyVerts];
    const int m = polygon.vertexCount;
    m_Clip.clear();
    for (int i = 0; i < m; ++i)
    {
        poly[i] = m_Vertices[polygon.vertices[i]];
        ClipVertex v;
        v.point = poly[i];
        v.label = (uint8_t)i;
        m_Clip.push_back(v);
    }
    ClipByHull(hull);
    if (m_Clip.empty())
        return false;
    // A polygon wholly inside the hull yields no pieces but still answers true, so the caller
    // removes it. A hull without planes has this effect on each polygon.
    Triangulate(poly, m, hull);
    MergeTriangles();
    return true;
}

bool CarvingPolyMesh::SubtractHulls(const CarvingHull* hulls, int hullCount)
{
    bool cut = false;
    // A mesh that has overflowed before the call is not cut at all, and the answer is false.
    for (int h = 0; h < hullCount && !m_Overflowed; ++h)
    {
        // Fixed before the loop, so pieces appended during it are first met by the next hull, not
        // by the one that made them.
        const int n = (int)m_Polygons.size();
        if (n == 0)
            continue;
        int removed = 0;
        for (int k = 0; k < n; ++k)
        {
            if (m_Polygons[(size_t)k].vertexCount < 3 || !CutPolygon(k, hulls[h]))
                continue;
            cut = true;
            const int source = m_Sources[(size_t)k];
            // An uncut polygon moves into the freed slot, so the slots to drop gather at the front
            // for one erase. With four polygons and 1 and 3 cut, polygon 0 moves to slot 1 and
            // then to slot 3; erasing two slots leaves 2 and 0 ahead of the pieces. Order is not
            // kept.
            if (removed != k)
            {
                m_Polygons[(size_t)k] = m_Polygons[(size_t)removed];
                m_Sources[(size_t)k] = m_Sources[(size_t)removed];
            }
            ++removed;
            // On overflow the front slots are not erased and the mesh stays half cut, so callers
            // must test HasOverflowed before using it.
            for (const Piece& piece : m_Pieces)
                if (!AddWeldedPolygon(piece.points, piece.count, source) && m_Overflowed)
                    return true;
        }
        m_Polygons.erase(m_Polygons.begin(), m_Polygons.begin() + removed);
        m_Sources.erase(m_Sources.begin(), m_Sources.begin() + removed);
    }
    return cut;
}

void CarvingPolyMesh::Finalize()
{
    // 1. Vertices in order of first use.
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    remap.resize_initialized(m_Vertices.size(), kCarvingNoVertex);
    dynamic_array<Vector3f> used(kMemDynamicArray);
    used.reserve(m_Vertices.size());
    for (CarvingPolygon& polygon : m_Polygons)
        for (int i = 0; i < polygon.vertexCount; ++i)
        {
            uint16_t& to = remap[polygon.vertices[i]];
            if (to == kCarvingNoVertex)
            {
                to = (uint16_t)used.size();
                used.push_back(m_Vertices[polygon.vertices[i]]);
            }
            polygon.vertices[i] = to;
        }
    m_Vertices.swap(used);

    // 2. Adjacency: edges with the lower vertex first are entered by that vertex; the
    // opposite edge of another polygon becomes their second side.
    struct Edge
    {
        uint16_t high;
        // Equal polygon and slot on both sides mean that the second side is still open.
        int32_t polygon[2];
        uint8_t slot[2];
        int32_t next;
    };
    dynamic_array<int32_t> firstEdge(kMemTempAlloc);
    firstEdge.resize_initialized(m_Vertices.size(), -1);
    dynamic_array<Edge> edges(kMemTempAlloc);
    edges.reserve(m_Polygons.size() * 3);
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        const CarvingPolygon& polygon = m_Polygons[p];
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            const uint16_t a = polygon.vertices[k], b = polygon.vertices[(k + 1) % polygon.vertexCount];
            // Polygons of the same winding walk a common edge in opposite directions, so one
            // enters it here and the other looks it up in the second pass. An edge with equal ends
            // is skipped by both.
            if (a >= b)
                continue;
            Edge edge{b, {(int32_t)p, (int32_t)p}, {(uint8_t)k, (uint8_t)k}, firstEdge[a]};
            firstEdge[a] = (int32_t)edges.size();
            edges.push_back(edge);
        }
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        const CarvingPolygon& polygon = m_Polygons[p];
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            const uint16_t a = polygon.vertices[k], b = polygon.vertices[(k + 1) % polygon.vertexCount];
            if (a <= b)
                continue;
            // With polygons {0, 1, 2} and {0, 2, 3}, polygon 1 entered edge 0 to 2 from slot 0 and
            // polygon 0 finds it from slot 2. Polygon 1 then gets neighbours[0] = 1 and polygon 0
            // gets neighbours[2] = 2.
            for (int32_t e = firstEdge[b]; e != -1; e = edges[(size_t)e].next)
            {
                Edge& edge = edges[(size_t)e];
                if (edge.high == a && edge.polygon[0] == edge.polygon[1] && edge.slot[0] == edge.slot[1])
                {
                    edge.polygon[1] = (int32_t)p;
                    edge.slot[1] = (uint8_t)k;
                    break;
                }
            }
        }
    }
    // Open edges, and edges where a polygon meets itself, get no link. The index is stored plus
    // one in 16 bits, so the highest polygon that can be linked is 65534.
    for (const Edge& edge : edges)
        if (edge.polygon[0] != edge.polygon[1] && edge.polygon[0] < 0xFFFF && edge.polygon[1] < 0xFFFF)
        {
            m_Polygons[(size_t)edge.polygon[0]].neighbours[edge.slot[0]] = (uint16_t)(edge.polygon[1] + 1);
            m_Polygons[(size_t)edge.polygon[1]].neighbours[edge.slot[1]] = (uint16_t)(edge.polygon[0] + 1);
        }
}
} // namespace Ormel
