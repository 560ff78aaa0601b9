/*
 * Keeps the navigation mesh cut around its obstacles by restoring and re-cutting the tiles they
 * touch. A pass first refreshes the obstacles that need it, queuing the bounds they leave behind,
 * then visits the tile slots, restores those overlapped by a new or queued box and cuts them again
 * round all obstacles in reach. A cut turns each box into a convex hull grown by the agent size,
 * subtracts the hulls from the tile's polygons and packs the result into one block of tile data.
 * Hulls and polygons share coordinates relative to the tile's centre, and world positions return
 * when the block is written. Up to the final swap, a failure leaves the restored, uncut tile in
 * place.
 */
#include "Runtime/NavMesh/NavMeshCarving.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/NavMesh/CarvingPolyMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// Distance at which a vertex still counts as lying on a tile side. Positions pass through
// centre-relative floats and back, so an exact comparison could miss the border.
constexpr float kBorderTolerance = 0.01f;
// No box axis closer than 10 degrees to a world axis: that axis gets planes of its own.
constexpr float kAxisAlignedCosine = 0.9848077f;

// The comparisons are strict, so boxes that merely touch do not overlap. An empty box (minimum
// +infinity, maximum -infinity) fails them against any box, which keeps entries that were not yet
// refreshed out of every tile.
bool Overlaps(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x < bMax.x && aMax.x > bMin.x && aMin.y < bMax.y && aMax.y > bMin.y && aMin.z < bMax.z &&
           aMax.z > bMin.z;
}

// For k from 0 to 2 this is the world-space image of a local axis, its length being the scale
// along that axis.
Vector3f Column(const Matrix4x4f& m, int k)
{
    return Vector3f(m.Get(0, k), m.Get(1, k), m.Get(2, k));
}

Vector3f TransformedPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

// Zero counts as plus. The choice does not matter to a plane, because the matching normal
// component is zero and adds nothing to the dot product.
float SignOrPlus(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// Gives the link code for an edge on the tile's border, or 0 for an inner edge. Both ends must lie
// on the same side and the edge must run in that side's winding direction: at x = bmax[0], z from
// 5 down to 3 gives side 0, while 3 up to 5 gives 0. Sides are numbered 0, 2, 4, 6 for +x, +z, -x,
// -z.
uint16_t BorderCode(const float* a, const float* b, const float* bmin, const float* bmax)
{
    auto near = [](float v, float edge) { return std::fabs(v - edge) <= kBorderTolerance; };
    if (near(a[0], bmax[0]) && near(b[0], bmax[0]) && b[2] < a[2])
        return Ormel::kNavMeshExternalLink | 0;
    if (near(a[2], bmax[2]) && near(b[2], bmax[2]) && b[0] > a[0])
        return Ormel::kNavMeshExternalLink | 2;
    if (near(a[0], bmin[0]) && near(b[0], bmin[0]) && b[2] > a[2])
        return Ormel::kNavMeshExternalLink | 4;
    if (near(a[2], bmin[2]) && near(b[2], bmin[2]) && b[0] < a[0])
        return Ormel::kNavMeshExternalLink | 6;
    return 0;
}
} // namespace

namespace Ormel
{
// Collects planes whose normals point outwards, so a point is inside when n·p + d is at most 0 for
// each of them. The box gives six planes, and each world axis that no box axis lies close to gives
// two more, so a hull has from 6 to 12.
bool BuildCarvingHull(const Matrix4x4f& matrix, const Vector3f& halfSize, const Vector3f& boundsMin,
                      const Vector3f& boundsMax, float radius, float height, const float* centre, CarvingHull& hull)
{
    hull.planeCount = 0;
    const Vector3f c(centre[0], centre[1], centre[2]);
    // The box position is taken relative to the tile's centre, like the vertices the hull is later
    // subtracted from.
    const Vector3f t = Vector3f(matrix.Get(0, 3), matrix.Get(1, 3), matrix.Get(2, 3)) - c;
    Vector3f axes[3], normals[3];
    for (int k = 0; k < 3; ++k)
    {
        axes[k] = Column(matrix, k);
        // Rejects an axis shorter than 0.0001, the limit being on the squared length. Writing it
        // as a negated >= also catches NaN, and the second test catches infinity. No plane has
        // been added yet, so a refused hull stays empty.
        if (!(SqrMagnitude(axes[k]) >= 0.00000001f) || !std::isfinite(SqrMagnitude(axes[k])))
            return false;
        normals[k] = axes[k] / Magnitude(axes[k]);
    }
    // The farthest corner, in direction m, of a box reaching radius to each side and height
    // downwards. Adding it to a face point moves the plane just far enough to hold the obstacle
    // grown by the agent.
    auto growth = [&](const Vector3f& m) {
        return Vector3f(radius * SignOrPlus(m.x), m.y < 0.0f ? -height : 0.0f, radius * SignOrPlus(m.z));
    };
    const float h[3] = {halfSize.x, halfSize.y, halfSize.z};
    for (int k = 0; k < 3; ++k)
    {
        const Vector3f n = normals[k];
        // The axis still carries the scale, so axis times half-size is the real distance to the
        // face. Offsets along perpendicular axes would add nothing to the dot product and are left
        // out. Upright example: position 0, half-size 1 and height 2 put the lower plane at y = -3
        // and the upper one at y = 1.
        const Vector3f low = t - axes[k] * h[k] + growth(-n);
        const Vector3f high = t + axes[k] * h[k] + growth(n);
        hull.AddPlane(-n.x, -n.y, -n.z, Dot(n, low));
        hull.AddPlane(n.x, n.y, n.z, -Dot(n, high));
    }
    const float grow[3] = {radius, height, radius};
    // Trims the sharp corners a turned box gets when its faces move outwards. A box of half-size 1
    // turned 45 degrees about y, with radius 0.5, would reach x = 2.41 by its own planes; the
    // world plane stops it at 1.41 + 0.5 = 1.91. Here x and z get planes and y does not, which
    // makes ten in all.
    for (int w = 0; w < 3; ++w)
    {
        bool aligned = false;
        for (int k = 0; k < 3; ++k)
            aligned = aligned || std::fabs((&normals[k].x)[w]) > kAxisAlignedCosine;
        if (aligned)
            continue;
        float n[3] = {0.0f, 0.0f, 0.0f};
        const float lo = (&boundsMin.x)[w] - grow[w] - centre[w];
        // Upwards nothing is added, matching the growth above: the agent's height extends the hull
        // below the box only.
        const float hi = (&boundsMax.x)[w] + (w == 1 ? 0.0f : grow[w]) - centre[w];
        n[w] = -1.0f;
        hull.AddPlane(n[0], n[1], n[2], lo);
        n[w] = 1.0f;
        hull.AddPlane(n[0], n[1], n[2], -hi);
    }
    return true;
}

// With 12 polygon bits and 10 connections the limit is 4095 - 10 = 4085; with 20 bits the cap of
// 4096 applies. The 64-bit shift leaves room for wide references, and a negative remainder becomes
// 0.
int CarvingPolygonLimit(const dtNavMesh& mesh, const dtMeshHeader& header)
{
    const int64_t references = ((int64_t)1 << mesh.getPolyBits()) - 1 - header.offMeshConCount;
    return references < kCarvingMaxTilePolygons ? (int)std::max<int64_t>(references, 0) : kCarvingMaxTilePolygons;
}

// Works in two passes: the first counts links and detail data to size a single block, the second
// fills it. The two must choose the same case for each polygon, or the writes would run past the
// space counted. The outputs stay null and 0 unless the result is kBuilt.
CarvedTileResult BuildCarvedTileData(const dtMeshTile& restored, const CarvingPolyMesh& carved, const float* centre,
                                     unsigned char** data, int* dataSize)
{
    *data = nullptr;
    *dataSize = 0;
    const dtMeshHeader& source = *restored.header;
    const int P = carved.GetPolygonCount();
    const int C = source.offMeshConCount;
    const int V = carved.GetVertexCount();
    if (P > kCarvingMaxTilePolygons)
        return CarvedTileResult::kTooManyPolygons;
    // Polygons hold 16-bit vertex indices, and each connection adds two vertices of its own. 65530
    // vertices with 3 connections make exactly 65536 and pass; a fourth connection does not.
    if ((int64_t)V + 2 * (int64_t)C > 0x10000)
        return CarvedTileResult::kTooManyVertices;
    const bool heightMesh = (source.flags & kNavMeshTileHeightMesh) != 0;

    // Four links are reserved for each connection, and one for each polygon edge in the loop
    // below.
    int64_t links = 4 * (int64_t)C, detailVerts = 0, detailTris = 0;
    for (int i = 0; i < P; ++i)
    {
        const CarvingPolygon& polygon = carved.GetPolygon(i);
        const int s = carved.GetSourceIndex(i);
        links += polygon.vertexCount;
        const bool hasSource = s >= 0 && s < source.detailMeshCount;
        // A new polygon without a height mesh gets a plain fan: n corners make n - 2 triangles and
        // need no extra vertices. The others take over the detail data of the polygon they came
        // from.
        if (!heightMesh && polygon.isNew)
            detailTris += polygon.vertexCount - 2;
        else if (hasSource)
        {
            detailVerts += restored.detailMeshes[s].vertCount;
            detailTris += restored.detailMeshes[s].triCount;
        }
    }
    // The factors are the record sizes in bytes, and the terms follow the order in which the
    // pointers are laid out below; a change to a record or to the order has to be made in both
    // places. Summing in 64 bits lets the next check see a total too big for an int.
    const int64_t size = (int64_t)sizeof(dtMeshHeader) + 12 * ((int64_t)V + 2 * C) + 36 * ((int64_t)P + C) +
                         12 * links + 12 * (int64_t)P + 12 * detailVerts + 8 * detailTris + 40 * (int64_t)C;
    if (size > std::numeric_limits<int>::max())
        return CarvedTileResult::kOutOfMemory;
    unsigned char* blob = static_cast<unsigned char*>(NavMeshAllocate((size_t)size));
    if (blob == nullptr)
        return CarvedTileResult::kOutOfMemory;
    // Later steps rely on the zeros: the link area is not written here, and a fan's detail vertex
    // count is left at 0.
    std::memset(blob, 0, (size_t)size);

    // Bounds, agent sizes and the other tile settings carry over from the restored header; the
    // counts are then replaced.
    dtMeshHeader* header = reinterpret_cast<dtMeshHeader*>(blob);
    *header = source;
    header->polyCount = P + C;
    header->vertCount = V + 2 * C;
    header->maxLinkCount = (int32_t)links;
    header->detailMeshCount = P;
    header->detailVertCount = (int32_t)detailVerts;
    header->detailTriCount = (int32_t)detailTris;
    // The block has no room for a bounding-volume tree, so the copied count must not survive.
    header->bvNodeCount = 0;
    header->offMeshConCount = C;
    // Ground polygons take indices 0 to P - 1 and connections follow from P.
    header->offMeshBase = P;

    unsigned char* d = blob + sizeof(dtMeshHeader);
    float* verts = reinterpret_cast<float*>(d);
    d += 12 * ((size_t)V + 2 * (size_t)C);
    dtPoly* polys = reinterpret_cast<dtPoly*>(d);
    d += 36 * ((size_t)P + (size_t)C);
    // Steps over the link area, which is only reserved.
    d += 12 * (size_t)links;
    dtPolyDetail* details = reinterpret_cast<dtPolyDetail*>(d);
    d += 12 * (size_t)P;
    float* dverts = reinterpret_cast<float*>(d);
    d += 12 * (size_t)detailVerts;
    uint16_t* dtris = reinterpret_cast<uint16_t*>(d);
    d += 8 * (size_t)detailTris;
    dtOffMeshConnection* cons = reinterpret_cast<dtOffMeshConnection*>(d);

    for (int i = 0; i < V; ++i)
    {
        const Vector3f& v = carved.GetVertex(i);
        verts[3 * i + 0] = v.x + centre[0];
        verts[3 * i + 1] = v.y + centre[1];
        verts[3 * i + 2] = v.z + centre[2];
    }
    // Each connection's two end points go behind the carved vertices, at V + 2i and V + 2i + 1.
    // They are copied in world space from the restored tile, so they need no centre added.
    for (int i = 0; i < C; ++i)
    {
        const dtPoly& con = restored.polys[source.offMeshBase + i];
        std::memcpy(&verts[3 * (V + 2 * i)], &restored.verts[3 * con.verts[0]], 12);
        std::memcpy(&verts[3 * (V + 2 * i + 1)], &restored.verts[3 * con.verts[1]], 12);
    }

    uint32_t vertBase = 0, triBase = 0;
    for (int i = 0; i < P; ++i)
    {
        const CarvingPolygon& polygon = carved.GetPolygon(i);
        const int s = carved.GetSourceIndex(i);
        const dtPoly& from = restored.polys[s];
        dtPoly& poly = polys[i];
        poly.firstLink = kNavMeshNullLink;
        poly.vertCount = polygon.vertexCount;
        poly.setArea(from.getArea());
        poly.setType(kNavMeshPolyTypeGround);
        // One flag bit per area: area 3 gives 8.
        poly.flags = 1u << from.getArea();
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            poly.verts[k] = polygon.vertices[k];
            poly.neis[k] = polygon.neighbours[k];
        }
        // Only edges the carving left without a neighbour are tested for the border. An edge along
        // a cut inside the tile gets 0 again and stays a wall. The test reads world positions, so
        // the vertices must be written before this loop.
        for (int k = 0; k < polygon.vertexCount; ++k)
            if (poly.neis[k] == 0)
                poly.neis[k] = BorderCode(&verts[3 * poly.verts[k]], &verts[3 * poly.verts[(k + 1) % poly.vertCount]],
                                          source.bmin, source.bmax);

        dtPolyDetail& detail = details[i];
        detail.vertBase = vertBase;
        detail.triBase = triBase;
        const bool hasSource = s >= 0 && s < source.detailMeshCount;
        if (!heightMesh && polygon.isNew)
        {
            const int n = polygon.vertexCount;
            detail.triCount = (uint16_t)(n - 2);
            for (int k = 0; k < n - 2; ++k)
            {
                uint16_t* tri = &dtris[4 * (triBase + (uint32_t)k)];
                tri[0] = 0;
                tri[1] = (uint16_t)(k + 1);
                tri[2] = (uint16_t)(k + 2);
                // Marks which triangle edges lie on the polygon's outline: 1 for the first edge, 4
                // for the second, 16 for the third. The second always does, the first only in the
                // first triangle, the third only in the last. A quad gets 5 and 20, a single
                // triangle 21.
                tri[3] = (uint16_t)(4 | (k == 0 ? 1 : 0) | (k == n - 3 ? 16 : 0));
            }
        }
        else if (hasSource)
        {
            const dtPolyDetail& sd = restored.detailMeshes[s];
            detail.vertCount = sd.vertCount;
            detail.triCount = sd.triCount;
            std::memcpy(&dverts[3 * vertBase], &restored.detailVerts[3 * sd.vertBase], 12 * (size_t)sd.vertCount);
            std::memcpy(&dtris[4 * triBase], &restored.detailTris[4 * sd.triBase], 8 * (size_t)sd.triCount);
            if (heightMesh)
            {
                // Indices that name detail vertices move with the polygon's vertex count; one
                // that names a polygon vertex the cut polygon no longer has becomes its first
                // (heights come from the polygons here, these triangles only have to be valid).
                const int shift = (int)polygon.vertexCount - (int)from.vertCount;
                for (int t = 0; t < sd.triCount; ++t)
                {
                    uint16_t* tri = &dtris[4 * (triBase + (uint32_t)t)];
                    for (int k = 0; k < 3; ++k)
                    {
                        // From 4 corners to 6 the shift is 2, so detail index 5 becomes 7. From 4
                        // corners to 3 it is -1: detail index 4 becomes 3, and corner index 3
                        // becomes 0.
                        if (tri[k] >= from.vertCount)
                            tri[k] = (uint16_t)(tri[k] + shift);
                        else if (tri[k] >= polygon.vertexCount)
                            tri[k] = 0;
                    }
                    // The copied edge marks described the uncut outline, so they are cleared.
                    tri[3] = 0;
                }
            }
        }
        // A fan adds nothing to vertBase, so the next polygon's vertices follow directly on the
        // last ones stored.
        vertBase += detail.vertCount;
        triBase += detail.triCount;
    }

    for (int i = 0; i < C; ++i)
    {
        dtPoly& poly = polys[P + i];
        // The copy keeps the connection's area, type and flags; only its links and vertex indices
        // depend on the new layout.
        poly = restored.polys[source.offMeshBase + i];
        poly.firstLink = kNavMeshNullLink;
        poly.verts[0] = (uint16_t)(V + 2 * i);
        poly.verts[1] = (uint16_t)(V + 2 * i + 1);
        cons[i] = restored.offMeshCons[i];
        // The record names its polygon by index, which moves whenever the number of ground
        // polygons changes.
        cons[i].poly = (uint16_t)(P + i);
    }
    *data = blob;
    *dataSize = (int)size;
    return CarvedTileResult::kBuilt;
}
} // namespace Ormel

NavMeshCarving::NavMeshCarving() : m_Entries(kMemNavigation), m_Pending(kMemNavigation)
{
}

int NavMeshCarving::AddEntry(NavMeshObstacle& obstacle)
{
    Entry entry;
    std::memset(&entry.matrix, 0, sizeof(entry.matrix));
    entry.halfSize = Vector3f(0.0f, 0.0f, 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // These inverted bounds mark an entry that has cut nothing so far; RemoveEntry and CarvePass
    // test min.x <= max.x to tell.
    entry.boundsMin = Vector3f(inf, inf, inf);
    entry.boundsMax = Vector3f(-inf, -inf, -inf);
    entry.obstacle = &obstacle;
    m_Entries.push_back(entry);
    return (int)m_Entries.size() - 1;
}

// An index out of range is ignored. Of five entries, removing 1 moves entry 4 to index 1, so
// indices held elsewhere must be read again from the obstacle.
void NavMeshCarving::RemoveEntry(int index)
{
    if (index < 0 || (size_t)index >= m_Entries.size())
        return;
    const Entry& removed = m_Entries[(size_t)index];
    // Has to happen before the gap is filled, because the reference then shows the moved entry. An
    // entry that was not cut has nothing to undo.
    if (removed.boundsMin.x <= removed.boundsMax.x)
        m_Pending.push_back(Bounds{removed.boundsMin, removed.boundsMax});
    const size_t last = m_Entries.size() - 1;
    if ((size_t)index != last)
    {
        m_Entries[(size_t)index] = m_Entries[last];
        m_Entries[(size_t)index].obstacle->GetCarvingIndexRef() = index;
    }
    m_Entries.resize_uninitialized(last);
}

// Overwrites the entry's old box, so the caller must queue the old bounds first. Without a
// transform the matrix is all zeros: the corners fall on the origin and BuildCarvingHull refuses
// the axes, so the entry cuts nothing.
void NavMeshCarving::Refresh(Entry& entry)
{
    NavMeshObstacle& obstacle = *entry.obstacle;
    Transform* transform = obstacle.GetGameObject() != nullptr ? obstacle.GetGameObject()->GetTransform() : nullptr;
    entry.halfSize = Vector3f(obstacle.GetRadius(), obstacle.GetHeight(), obstacle.GetRadius());
    if (transform != nullptr)
        entry.matrix = transform->GetLocalToWorldMatrix();
    else
        std::memset(&entry.matrix, 0, sizeof(entry.matrix));
    obstacle.MarkCarved(SqrMagnitude(entry.halfSize));
    const float inf = std::numeric_limits<float>::infinity();
    entry.boundsMin = Vector3f(inf, inf, inf);
    entry.boundsMax = Vector3f(-inf, -inf, -inf);
    // The three bits of the corner number choose the signs, so corner 5 is +x, -y, +z. A rotation
    // can make any corner the extreme one, hence all eight are transformed.
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f local((corner & 1) ? entry.halfSize.x : -entry.halfSize.x,
                             (corner & 2) ? entry.halfSize.y : -entry.halfSize.y,
                             (corner & 4) ? entry.halfSize.z : -entry.halfSize.z);
        const Vector3f world = TransformedPoint(entry.matrix, local);
        entry.boundsMin = Vector3f(std::min(entry.boundsMin.x, world.x), std::min(entry.boundsMin.y, world.y),
                                   std::min(entry.boundsMin.z, world.z));
        entry.boundsMax = Vector3f(std::max(entry.boundsMax.x, world.x), std::max(entry.boundsMax.y, world.y),
                                   std::max(entry.boundsMax.z, world.z));
    }
}

bool NavMeshCarving::CarvePass()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* asset = settings != nullptr ? settings->GetNavMeshAsset() : nullptr;
    Ormel::dtNavMesh* mesh = asset != nullptr ? asset->GetNavMesh() : nullptr;
    // Without a mesh the pending bounds are kept, so a later pass can still act on them.
    if (mesh == nullptr)
        return false;

    // Holds pointers into m_Entries, which must not grow or shrink during the pass.
    dynamic_array<const Entry*> changed(kMemTempAlloc);
    for (Entry& entry : m_Entries)
    {
        if (!entry.obstacle->NeedsRecarve(Vector3f(entry.obstacle->GetRadius(), entry.obstacle->GetHeight(),
                                                   entry.obstacle->GetRadius())))
            continue;
        // The old place must be restored as well as the new one cut. An obstacle moving from one
        // tile to another touches the first through these bounds and the second through its
        // refreshed entry.
        if (entry.boundsMin.x <= entry.boundsMax.x)
            m_Pending.push_back(Bounds{entry.boundsMin, entry.boundsMax});
        Refresh(entry);
        changed.push_back(&entry);
    }
    if (changed.empty() && m_Pending.empty())
        return false;

    bool replaced = false;
    dynamic_array<const Entry*> collected(kMemTempAlloc);
    for (int slot = 0; slot < mesh->getMaxTiles(); ++slot)
    {
        const Ormel::dtMeshTile* tile = mesh->getTile(slot);
        if (tile == nullptr || tile->header == nullptr)
            continue;
        const Ormel::dtMeshHeader& h = *tile->header;
        const float r = h.walkableRadius;
        // Widened sideways by the agent radius because the hulls are. With a radius of 0.5 and a
        // tile ending at x = 10, a box starting at 10.3 still cuts the tile back to 9.8.
        const Vector3f testMin(h.bmin[0] - r, h.bmin[1], h.bmin[2] - r);
        const Vector3f testMax(h.bmax[0] + r, h.bmax[1] + r, h.bmax[2] + r);
        bool touched = false;
        for (const Entry* entry : changed)
            touched = touched || Overlaps(entry->boundsMin, entry->boundsMax, testMin, testMax);
        for (const Bounds& bounds : m_Pending)
            touched = touched || Overlaps(bounds.min, bounds.max, testMin, testMax);
        if (!touched)
            continue;
        // Cutting starts from the uncut polygons, so earlier cuts do not pile up. It also means a
        // tile counts as replaced even when the cut after it fails.
        if (dtStatusFailed(asset->RestoreTile(slot)))
            continue;
        replaced = true;
        collected.resize_uninitialized(0);
        // Looks at all entries and not just the changed ones, since the restore also undid the
        // cuts of obstacles that stayed put.
        for (const Entry& entry : m_Entries)
            if (Overlaps(entry.boundsMin, entry.boundsMax, testMin, testMax))
                collected.push_back(&entry);
        if (!collected.empty())
            CutTile(*asset, *mesh, slot, collected);
    }
    m_Pending.resize_uninitialized(0);
    return replaced;
}

// Expects the slot to hold a freshly restored tile. The replacement is built and checked
// completely before the old tile is removed.
void NavMeshCarving::CutTile(NavMesh& asset, Ormel::dtNavMesh& mesh, int slot,
                             const dynamic_array<const Entry*>& entries)
{
    const Ormel::dtMeshTile* tile = mesh.getTile(slot);
    if (tile == nullptr || tile->header == nullptr)
        return;
    const Ormel::dtMeshHeader& h = *tile->header;
    char message[160];
    if (h.vertCount > Ormel::kCarvingMaxVertices)
    {
        std::snprintf(message, sizeof(message),
                      "NavMesh carving failed. Too many vertices in the tile (%i where maximum is %i)", h.vertCount,
                      Ormel::kCarvingMaxVertices);
        ErrorString(message);
        return;
    }

    // The result must not depend on the order the obstacles registered in.
    dynamic_array<const Entry*> sorted(entries);
    // Orders by x, then z, then y. At one position the larger box comes first: half-size (2, 2,
    // 2), with squared length 12, goes before (1, 1, 1) with 3.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        const float ax = a->matrix.Get(0, 3), bx = b->matrix.Get(0, 3);
        if (ax != bx)
            return ax < bx;
        const float az = a->matrix.Get(2, 3), bz = b->matrix.Get(2, 3);
        if (az != bz)
            return az < bz;
        const float ay = a->matrix.Get(1, 3), by = b->matrix.Get(1, 3);
        if (ay != by)
            return ay < by;
        return SqrMagnitude(a->halfSize) > SqrMagnitude(b->halfSize);
    });

    float centre[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = 0.5f * (h.bmin[k] + h.bmax[k]);
    dynamic_array<Ormel::CarvingHull> hulls(kMemTempAlloc);
    for (const Entry* entry : sorted)
    {
        Ormel::CarvingHull hull;
        if (Ormel::BuildCarvingHull(entry->matrix, entry->halfSize, entry->boundsMin, entry->boundsMax,
                                    h.walkableRadius, h.walkableHeight, centre, hull))
            hulls.push_back(hull);
    }
    if (hulls.empty())
        return;

    // A length that scales with the tile's width: 64 units give about 0.0039.
    Ormel::CarvingPolyMesh carving((h.bmax[0] - h.bmin[0]) / 16384.0f);
    carving.Reserve(h.vertCount, h.offMeshBase);
    // All vertices go in, in tile order and including the connections' end points, so the
    // polygons' own indices can be passed on unchanged.
    for (int i = 0; i < h.vertCount; ++i)
    {
        const float* v = &tile->verts[3 * i];
        carving.AddVertex(Vector3f(v[0] - centre[0], v[1] - centre[1], v[2] - centre[2]));
    }
    // The index i travels along as the source index, by which BuildCarvedTileData later finds the
    // area and detail data.
    for (int i = 0; i < h.offMeshBase; ++i)
    {
        const Ormel::dtPoly& poly = tile->polys[i];
        if (poly.getType() == Ormel::kNavMeshPolyTypeGround)
            carving.AddPolygon(poly.verts, i, poly.vertCount);
    }
    if (!carving.SubtractHulls(hulls.data(), (int)hulls.size()))
        return;
    if (carving.HasOverflowed())
    {
        std::snprintf(message, sizeof(message), "NavMesh carving failed. Too many vertices created (maximum is %i)",
                      Ormel::kCarvingMaxVertices);
        ErrorString(message);
        return;
    }
    const int limit = Ormel::CarvingPolygonLimit(mesh, h);
    if (carving.GetPolygonCount() > limit)
    {
        std::snprintf(message, sizeof(message),
                      "NavMesh carving failed. Too many polygons created (%i where maximum is %i)",
                      carving.GetPolygonCount(), limit);
        ErrorString(message);
        return;
    }
    // The tile builder takes the finished mesh, so this must come before it.
    carving.Finalize();

    unsigned char* data = nullptr;
    int size = 0;
    const Ormel::CarvedTileResult result = Ormel::BuildCarvedTileData(*tile, carving, centre, &data, &size);
    if (result == Ormel::CarvedTileResult::kTooManyVertices)
    {
        std::snprintf(message, sizeof(message), "NavMesh carving failed. Too many vertices created (maximum is %i)",
                      Ormel::kCarvingMaxVertices);
        ErrorString(message);
        return;
    }
    // On these results no block was handed out, so there is nothing to free.
    if (result != Ormel::CarvedTileResult::kBuilt)
        return;
    // The core's own checks first: a refused tile must leave the restored one in place.
    if (!Ormel::ValidateNavMeshTileData(data, size))
    {
        ErrorString("NavMesh carving failed. The carved tile does not pass the tile checks");
        Ormel::NavMeshFree(data);
        return;
    }
    // The reference is taken before the removal and handed to addTile, which asks for the same
    // slot and salt again. The header reference h points into the old tile's data and must not be
    // read after the removal.
    const dtTileRef ref = mesh.getTileRef(tile);
    mesh.removeTile(ref, nullptr, nullptr);
    // Once added, the mesh owns the block through the free-data flag. If adding fails the block is
    // still ours to free, and the slot is empty by then, so the asset's tile is put back.
    if (dtStatusFailed(mesh.addTile(data, size, Ormel::kNavMeshTileFreeData, ref, nullptr)))
    {
        Ormel::NavMeshFree(data);
        ErrorString("NavMesh carving failed. The carved tile could not be added");
        asset.RestoreTile(slot);
    }
}
