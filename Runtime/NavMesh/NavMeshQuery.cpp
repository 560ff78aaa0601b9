/*
 * Answers questions about a navigation mesh: nearest polygons, heights, portals between polygons,
 * and paths by an A* search that can be spread over several calls. Every lookup turns a reference
 * into a tile polygon or a run-time connection first, so both kinds take part in one search. A
 * path search runs in order: initSlicedFindPath, then updateSlicedFindPath while it reports
 * progress, then one of the finalize calls, which writes the path and clears the search. These
 * calls share m_query, the node pool and the open list, so one query object holds one search at a
 * time. The box queries and point queries leave that state alone.
 */
#include "Runtime/NavMesh/NavMeshQuery.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

#include <recastnavigation/DetourCommon.h>

namespace Ormel
{
namespace navmeshquery_detail
{
// Slightly under 1, so the estimate stays a little below the straight distance: an end 100 units
// away is estimated at 99.9.
constexpr float kHeuristicScale = 0.999f;
// The side value of a link between two polygons of the same tile. Such a link spans its whole
// edge, so its bmin and bmax are not read.
constexpr uint8_t kInsideSide = 0xFF;

// What a reference names: a polygon of a tile, or a run-time connection.
struct Resolved
{
    // After Resolve at most one of poly and con is set. The tile goes with either one, because the
    // links of a run-time connection are stored in its tile's run-time data.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    const dtRuntimeConnection* con = nullptr;
    bool valid() const { return poly != nullptr || con != nullptr; }
};

// Tries the tile polygons first and the run-time connections when that fails. A stale or zero
// reference ends with both pointers null, which callers test with valid() or through Passes.
Resolved Resolve(const dtNavMesh& mesh, dtPolyRef ref)
{
    Resolved r;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &r.tile, &r.poly)))
    {
        // Cleared so that valid() depends on the connection alone, whatever the failed lookup
        // wrote.
        r.poly = nullptr;
        r.con = mesh.getRuntimeConnection(ref, &r.tile);
    }
    return r;
}

// A reference that resolved to nothing does not pass, so callers need no separate check before
// filtering.
bool Passes(const dtQueryFilter& filter, dtPolyRef ref, const Resolved& r)
{
    if (r.con != nullptr)
        return filter.passRuntimeConnection(*r.con);
    return r.poly != nullptr && filter.passFilter(ref, r.tile, r.poly);
}

// The price of one unit of distance across the polygon or connection. A connection's own cost
// replaces its area's cost unless it is -1: with a cost of 3, crossing 4 units adds 12 to the
// path. An unresolved reference costs FLT_MAX.
float CostFactor(const dtQueryFilter& filter, const Resolved& r)
{
    if (r.con != nullptr)
        return r.con->cost != -1.0f ? r.con->cost : filter.getAreaCost(r.con->area);
    if (r.poly == nullptr)
        return FLT_MAX;
    if (r.poly->getType() == kNavMeshPolyTypeOffMesh)
    {
        // Off-mesh polygons lie together in the tile's polygon array from offMeshBase on, so the
        // offset is the connection's index: polygon 12 with a base of 10 is connection 2. An index
        // out of range falls back to the area cost.
        const int index = (int)(r.poly - r.tile->polys) - r.tile->header->offMeshBase;
        if (index >= 0 && index < r.tile->header->offMeshConCount && r.tile->offMeshCons[index].cost != -1.0f)
            return r.tile->offMeshCons[index].cost;
    }
    return filter.getAreaCost(r.poly->getArea());
}

// The squared horizontal distance from pt to the segment pq and the segment parameter of the
// nearest point: the library's formula, inlined for the search's inner loop.
inline float SegmentDistanceSqr2D(const float* pt, const float* p, const float* q, float& t)
{
    // With p at (0, 0), q at (10, 0) and pt at (4, 3), the dot product is 40 and d is 100, so t is
    // 0.4 and the result is 9.
    const float pqx = q[0] - p[0];
    const float pqz = q[2] - p[2];
    float dx = pt[0] - p[0];
    float dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    // When p and q coincide in x and z, d is 0 and so is the dot product. Skipping the division
    // leaves t at 0, and the distance is measured to p.
    if (d > 0)
        t /= d;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

// Destroys a node pool or queue made in navigation memory; null stays null.
template <class T>
void DestroyNavObject(T*& object)
{
    // The object was built with placement new, so its destructor is called by hand before the
    // memory goes back to the navigation allocator. Nulling the caller's pointer lets init test it
    // and build a new object.
    if (object == nullptr)
        return;
    object->~T();
    NavMeshFree(object);
    object = nullptr;
}

// A query box: finite centre, finite non-negative half extents, a mesh and a filter.
bool ValidBox(const dtNavMesh* mesh, const float* center, const float* halfExtents, const dtQueryFilter* filter)
{
    // Half extents of zero are accepted and make a flat or point box. NaN and infinity are refused
    // here, before they can reach the conversion to tile coordinates.
    return mesh != nullptr && center != nullptr && dtVisfinite(center) && halfExtents != nullptr &&
           dtVisfinite(halfExtents) && halfExtents[0] >= 0 && halfExtents[1] >= 0 && halfExtents[2] >= 0 &&
           filter != nullptr;
}


// Visits every loaded tile whose coordinates lie in the box's tile range. A range wider than
// the mesh has slots walks the slots instead, so that no box (or tile size) makes a long loop.
template <class Visit>
void ForTilesInBox(const dtNavMesh& mesh, const float* bmin, const float* bmax, Visit&& visit)
{
    int minx, miny, maxx, maxy, tminx, tminy, tmaxx, tmaxy;
    mesh.calcTileLoc(bmin, &minx, &miny);
    mesh.calcTileLoc(bmax, &maxx, &maxy);
    // When the mesh reports no tile bounds, nothing is visited. Otherwise the range is clipped to
    // those bounds, so a box far outside ends up with min above max and returns.
    if (!mesh.getTileBounds(tminx, tminy, tmaxx, tmaxy))
        return;
    minx = dtMax(minx, tminx);
    miny = dtMax(miny, tminy);
    maxx = dtMin(maxx, tmaxx);
    maxy = dtMin(maxy, tmaxy);
    if (minx > maxx || miny > maxy)
        return;
    // Counted in 64 bits, since the product of two int ranges can overflow an int. A range of 1000
    // by 1000 cells on a mesh with 256 slots makes the code below check 256 slots rather than
    // 1,000,000 cells.
    const int64_t cells = ((int64_t)maxx - minx + 1) * ((int64_t)maxy - miny + 1);
    if (cells > (int64_t)mesh.getMaxTiles())
    {
        for (int i = 0; i < mesh.getMaxTiles(); ++i)
        {
            // A slot without a header holds no tile. The coordinate test keeps the result the same
            // as that of the cell walk, though the tiles may come in another order.
            const dtMeshTile* tile = mesh.getTile(i);
            if (tile->header != nullptr && tile->header->x >= minx && tile->header->x <= maxx &&
                tile->header->y >= miny && tile->header->y <= maxy)
                visit(tile);
        }
        return;
    }
    const dtMeshTile* neis[kNavMeshMaxNeighbourTiles];
    for (int y = miny; y <= maxy; ++y)
        for (int x = minx; x <= maxx; ++x)
        {
            // Several tiles can share one pair of coordinates, such as floors above each other, so
            // each cell can give more than one tile.
            const int nneis = mesh.getTilesAt(x, y, neis, kNavMeshMaxNeighbourTiles);
            for (int j = 0; j < nneis; ++j)
                visit(neis[j]);
        }
}
} // namespace navmeshquery_detail

// By default every include flag is set and each area costs 1, so path cost equals distance until
// the costs are changed.
dtQueryFilter::dtQueryFilter() : m_includeFlags(0xFFFFFFFFu)
{
    for (float& cost : m_areaCost)
        cost = 1.0f;
}

// Resolves the reference itself, so unlike the overload taking a tile and a polygon it also
// handles run-time connections. A reference that no longer exists gives false.
bool dtQueryFilter::passFilter(const dtNavMesh& mesh, dtPolyRef ref) const
{
    return navmeshquery_detail::Passes(*this, ref, navmeshquery_detail::Resolve(mesh, ref));
}

float dtQueryFilter::getCostFactor(const dtNavMesh& mesh, dtPolyRef ref) const
{
    return navmeshquery_detail::CostFactor(*this, navmeshquery_detail::Resolve(mesh, ref));
}

dtNavMeshQuery::dtNavMeshQuery()
    : m_nav(nullptr), m_heightQuery(nullptr), m_nodePool(nullptr), m_tinyNodePool(nullptr), m_openList(nullptr),
      m_query()
{
}

// Frees the pools and the queue, which init allocated. The mesh and the height query are only
// pointed at and are left as they are.
dtNavMeshQuery::~dtNavMeshQuery()
{
    navmeshquery_detail::DestroyNavObject(m_tinyNodePool);
    navmeshquery_detail::DestroyNavObject(m_nodePool);
    navmeshquery_detail::DestroyNavObject(m_openList);
}

// Returns null when memory runs out. The object lives in navigation memory, so it must be released
// with dtFreeNavMeshQuery and not with delete. It can't search until init has succeeded.
dtNavMeshQuery* dtAllocNavMeshQuery()
{
    void* memory = NavMeshAllocate(sizeof(dtNavMeshQuery));
    return memory != nullptr ? new (memory) dtNavMeshQuery() : nullptr;
}

void dtFreeNavMeshQuery(dtNavMeshQuery* query)
{
    if (query == nullptr)
        return;
    query->~dtNavMeshQuery();
    NavMeshFree(query);
}

// Can be called again to change mesh or node count, which drops a search in progress. Pools that
// are already large enough are cleared and reused. With maxNodes 0 no search pool is made, and on
// a query that has none initSlicedFindPath then fails, while the point and box queries work.
dtStatus dtNavMeshQuery::init(const dtNavMesh* nav, int maxNodes)
{
    // The node index is 16 bits wide.
    if (nav == nullptr || maxNodes < 0 || maxNodes > 65535)
        return DT_FAILURE | DT_INVALID_PARAM;
    InstallNavMeshAllocator();
    m_nav = nav;
    if (maxNodes > 0)
    {
        if (m_nodePool == nullptr || m_nodePool->getMaxNodes() < maxNodes)
        {
            navmeshquery_detail::DestroyNavObject(m_nodePool);
            void* memory = NavMeshAllocate(sizeof(dtNodePool));
            if (memory == nullptr)
                return DT_FAILURE | DT_OUT_OF_MEMORY;
            // The hash needs at least one bucket, however small the pool.
            m_nodePool = new (memory) dtNodePool(maxNodes, (int)dtMax(1u, dtNextPow2((unsigned int)(maxNodes / 4))));
        }
        else
            m_nodePool->clear();
        if (m_openList == nullptr || m_openList->getCapacity() < maxNodes)
        {
            navmeshquery_detail::DestroyNavObject(m_openList);
            void* memory = NavMeshAllocate(sizeof(dtNodeQueue));
            if (memory == nullptr)
                return DT_FAILURE | DT_OUT_OF_MEMORY;
            m_openList = new (memory) dtNodeQueue(maxNodes);
        }
        else
            m_openList->clear();
    }
    if (m_tinyNodePool == nullptr)
    {
        void* memory = NavMeshAllocate(sizeof(dtNodePool));
        if (memory == nullptr)
            return DT_FAILURE | DT_OUT_OF_MEMORY;
        m_tinyNodePool = new (memory) dtNodePool(64, 32);
    }
    else
        m_tinyNodePool->clear();
    // The old search state points at nodes that were just cleared or freed, so it must go too.
    std::memset(&m_query, 0, sizeof(m_query));
    return DT_SUCCESS;
}

// ---- Heights and nearest points --------------------------------------------------------------------

bool dtNavMeshQuery::polyHeight(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* height) const
{
    // Off-mesh connections have no surface to sample, so the mesh computes their height even when
    // a height query is set.
    if (m_heightQuery == nullptr || poly->getType() == kNavMeshPolyTypeOffMesh)
        return m_nav->getPolyHeight(tile, poly, pos, height);
    float verts[kNavMeshVertsPerPolygon * 3];
    for (int i = 0; i < poly->vertCount; ++i)
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    // The test is made in the horizontal plane. A point outside the outline returns false and
    // leaves height untouched, which closestPointOnPolyUnchecked relies on to fall back to the
    // mesh.
    if (!dtPointInPolygon(pos, verts, poly->vertCount))
        return false;
    // A null height turns the call into a plain test of whether the point lies over the polygon.
    if (height == nullptr)
        return true;
    // The height query keeps the point's own height when it finds nothing better.
    m_heightQuery->getHeight(tile, poly, pos, height);
    return true;
}

// The caller must pass a valid polygon reference, because the lookup does no checks.
// closestPointOnPoly validates it first, and findNearestPoly builds its references from loaded
// tiles.
void dtNavMeshQuery::closestPointOnPolyUnchecked(dtPolyRef ref, const float* pos, float* closest,
                                                 bool* posOverPoly) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_nav->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    if (m_heightQuery != nullptr && poly->getType() != kNavMeshPolyTypeOffMesh)
    {
        // Copied before the height is asked for: x and z are already the answer for a point over
        // the polygon, and closest[1] must hold the point's own height in case the height query
        // finds nothing better.
        dtVcopy(closest, pos);
        if (polyHeight(tile, poly, pos, &closest[1]))
        {
            if (posOverPoly != nullptr)
                *posOverPoly = true;
            return;
        }
    }
    // Reached without a height query, for an off-mesh connection, or for a point beside the
    // polygon. In the last case this replaces the copy of pos made above.
    m_nav->closestPointOnPoly(ref, pos, closest, posOverPoly);
}

dtStatus dtNavMeshQuery::closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const
{
    if (m_nav == nullptr || !m_nav->isValidPolyRef(ref) || pos == nullptr || !dtVisfinite(pos) || closest == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    closestPointOnPolyUnchecked(ref, pos, closest, posOverPoly);
    return DT_SUCCESS;
}

// Nearest point in plan view on the polygon's outline. A position inside the outline comes back
// unchanged, including its height, which is not moved onto the surface.
dtStatus dtNavMeshQuery::closestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const
{
    if (m_nav == nullptr || pos == nullptr || !dtVisfinite(pos) || closest == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const navmeshquery_detail::Resolved r = navmeshquery_detail::Resolve(*m_nav, ref);
    if (r.con != nullptr)
    {
        float t;
        dtDistancePtSegSqr2D(pos, r.con->snappedStart, r.con->snappedEnd, t);
        dtVlerp(closest, r.con->snappedStart, r.con->snappedEnd, t);
        return DT_SUCCESS;
    }
    if (r.poly == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    float verts[kNavMeshVertsPerPolygon * 3];
    float edged[kNavMeshVertsPerPolygon];
    float edget[kNavMeshVertsPerPolygon];
    const int nv = r.poly->vertCount;
    for (int i = 0; i < nv; ++i)
        dtVcopy(&verts[i * 3], &r.tile->verts[r.poly->verts[i] * 3]);
    // This call also fills edged and edget, which the edge search below reads, so it must run
    // before it for polygons of three or more vertices. The vertex count is tested first because a
    // two-vertex connection has no inside.
    if (nv >= 3 && dtDistancePtPolyEdgesSqr(pos, verts, nv, edged, edget))
    {
        dtVcopy(closest, pos);
        return DT_SUCCESS;
    }
    if (nv < 3)
    {
        // An off-mesh connection has two vertices, so its outline is the segment between them.
        float t;
        dtDistancePtSegSqr2D(pos, &verts[0], &verts[3], t);
        dtVlerp(closest, &verts[0], &verts[3], t);
        return DT_SUCCESS;
    }
    float dmin = edged[0];
    int imin = 0;
    for (int i = 1; i < nv; ++i)
        if (edged[i] < dmin)
        {
            dmin = edged[i];
            imin = i;
        }
    // Edge i runs from vertex i to the next one, and the modulo closes the outline: with 4
    // vertices, edge 3 joins vertex 3 to vertex 0.
    dtVlerp(closest, &verts[imin * 3], &verts[((imin + 1) % nv) * 3], edget[imin]);
    return DT_SUCCESS;
}

dtStatus dtNavMeshQuery::getPolyHeight(dtPolyRef ref, const float* pos, float* height) const
{
    // Only x and z have to be finite here, unlike in the nearest-point calls.
    if (m_nav == nullptr || pos == nullptr || !dtVisfinite2D(pos))
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly)))
        return DT_FAILURE | DT_INVALID_PARAM;
    // Off-mesh connections are straight: their height is interpolated along them.
    if (poly->getType() == kNavMeshPolyTypeOffMesh)
    {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        float t;
        dtDistancePtSegSqr2D(pos, v0, v1, t);
        // With ends at heights 1 and 3 and a point a quarter of the way along in plan view, the
        // height is 1.5. Points beyond an end get that end's height, since t is clamped.
        if (height != nullptr)
            *height = v0[1] + (v1[1] - v0[1]) * t;
        return DT_SUCCESS;
    }
    return polyHeight(tile, poly, pos, height) ? DT_SUCCESS : DT_FAILURE | DT_INVALID_PARAM;
}

// Stricter than the mesh's own check: the reference must exist and also pass the filter. Run-time
// connections are accepted too.
bool dtNavMeshQuery::isValidPolyRef(dtPolyRef ref, const dtQueryFilter* filter) const
{
    if (m_nav == nullptr || filter == nullptr)
        return false;
    const navmeshquery_detail::Resolved r = navmeshquery_detail::Resolve(*m_nav, ref);
    return r.valid() && navmeshquery_detail::Passes(*filter, ref, r);
}

dtStatus dtNavMeshQuery::queryPolygons(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                                       dtPolyRef* polys, int* polyCount, int maxPolys) const
{
    // Zeroed before the arguments are checked, so a caller that ignores the status still reads an
    // empty result.
    if (polyCount != nullptr)
        *polyCount = 0;
    if (!navmeshquery_detail::ValidBox(m_nav, center, halfExtents, filter) || polys == nullptr || polyCount == nullptr ||
        maxPolys < 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    float bmin[3], bmax[3];
    dtVsub(bmin, center, halfExtents);
    dtVadd(bmax, center, halfExtents);
    int n = 0;
    bool overflow = false;
    navmeshquery_detail::ForTilesInBox(*m_nav, bmin, bmax, [&](const dtMeshTile* tile) {
        const dtPolyRef base = m_nav->getPolyRefBase(tile);
        dtNavMesh::forPolygonsInTile(tile, bmin, bmax, [&](int i) {
            const dtPolyRef ref = base | (dtPolyRef)i;
            if (!filter->passFilter(ref, tile, &tile->polys[i]))
                return;
            // A full buffer does not stop the walk. Further matches are dropped and noted, and the
            // call succeeds with DT_BUFFER_TOO_SMALL added. With maxPolys 0 this tells whether
            // there is at least one match.
            if (n < maxPolys)
                polys[n++] = ref;
            else
                overflow = true;
        });
    });
    *polyCount = n;
    return DT_SUCCESS | (overflow ? DT_BUFFER_TOO_SMALL : 0);
}

// Finding nothing is a success with nearestRef 0, and nearestPt is then not written. Callers must
// test the reference and not just the status.
dtStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                                         dtPolyRef* nearestRef, float* nearestPt) const
{
    if (nearestRef == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *nearestRef = 0;
    if (!navmeshquery_detail::ValidBox(m_nav, center, halfExtents, filter))
        return DT_FAILURE | DT_INVALID_PARAM;
    float bmin[3], bmax[3];
    dtVsub(bmin, center, halfExtents);
    dtVadd(bmax, center, halfExtents);
    dtPolyRef nearest = 0;
    float nearestPoint[3] = {center[0], center[1], center[2]};
    float nearestDistanceSqr = FLT_MAX;
    navmeshquery_detail::ForTilesInBox(*m_nav, bmin, bmax, [&](const dtMeshTile* tile) {
        const dtPolyRef base = m_nav->getPolyRefBase(tile);
        // Candidates are measured in batches, as they come from the tile's tree.
        dtPolyRef batch[32];
        int n = 0;
        auto measure = [&]() {
            for (int k = 0; k < n; ++k)
            {
                // Each reference in the batch comes from a tile being visited, which meets the
                // precondition of the unchecked call.
                float closest[3];
                bool posOverPoly = false;
                closestPointOnPolyUnchecked(batch[k], center, closest, &posOverPoly);
                float diff[3];
                dtVsub(diff, center, closest);
                float d;
                if (posOverPoly)
                {
                    // A point above or below a polygon counts as touching it within the tile's
                    // climb height. With a climb of 0.5, a point 0.3 above scores 0 and one 2
                    // above scores 2.25. Beside the polygon the full 3D distance counts.
                    d = std::fabs(diff[1]) - tile->header->walkableClimb;
                    d = d > 0 ? d * d : 0;
                }
                else
                    d = dtVlenSqr(diff);
                // The strict comparison keeps the first polygon found when several score the same,
                // for instance when more than one scores 0.
                if (d < nearestDistanceSqr)
                {
                    dtVcopy(nearestPoint, closest);
                    nearestDistanceSqr = d;
                    nearest = batch[k];
                }
            }
            n = 0;
        };
        dtNavMesh::forPolygonsInTile(tile, bmin, bmax, [&](int i) {
            const dtPolyRef ref = base | (dtPolyRef)i;
            if (!filter->passFilter(ref, tile, &tile->polys[i]))
                return;
            batch[n++] = ref;
            // The batch holds 32 references, so it must be measured as soon as it is full.
            // measure() sets n back to 0 for the next ones.
            if (n == 32)
                measure();
        });
        // Measures the remainder, which would otherwise be lost when the tile's batch goes out of
        // scope.
        measure();
    });
    *nearestRef = nearest;
    if (nearestPt != nullptr && nearest != 0)
        dtVcopy(nearestPt, nearestPoint);
    return DT_SUCCESS;
}

// ---- Portals -----------------------------------------------------------------------------------------

bool dtNavMeshQuery::searchPortal(dtPolyRef from, dtPolyRef to, float* left, float* right) const
{
    using namespace navmeshquery_detail;
    const Resolved a = Resolve(*m_nav, from);
    const Resolved b = Resolve(*m_nav, to);
    if (!a.valid() || !b.valid())
        return false;
    // A run-time connection's own link to the other polygon tells which of its ends it is.
    const Resolved& conSide = a.con != nullptr ? a : b;
    if (conSide.con != nullptr)
    {
        // The connection may be on either side, and its link list is searched for the polygon on
        // the other side. Edge 0 means the start and any other value the end.
        const dtPolyRef other = a.con != nullptr ? to : from;
        const dtTileRuntime* runtime = m_nav->getTileRuntime(conSide.tile);
        for (int32_t l = conSide.con->firstLink; l != -1; l = runtime->links[l].next)
        {
            if (runtime->links[l].ref != other)
                continue;
            const float* p = runtime->links[l].edge == 0 ? conSide.con->snappedStart : conSide.con->snappedEnd;
            dtVcopy(left, p);
            dtVcopy(right, p);
            return true;
        }
        return false;
    }
    const dtMeshTile* fromTile = a.tile;
    const dtPoly* fromPoly = a.poly;
    const dtLink* link = nullptr;
    for (uint32_t i = fromPoly->firstLink; i != kNavMeshNullLink; i = fromTile->links[i].next)
        if (fromTile->links[i].ref == to)
        {
            link = &fromTile->links[i];
            break;
        }
    if (link == nullptr)
        return false;
    if (fromPoly->getType() == kNavMeshPolyTypeOffMesh)
    {
        // The lowest bit of the link's edge selects one of the connection's two vertices.
        const float* v = &fromTile->verts[fromPoly->verts[link->edge & 1] * 3];
        dtVcopy(left, v);
        dtVcopy(right, v);
        return true;
    }
    if (b.poly->getType() == kNavMeshPolyTypeOffMesh)
    {
        // Entering a connection: the link found above belongs to the ground polygon, so the
        // connection's own link back to it tells which end touches. Without a link back there is
        // no portal.
        for (uint32_t i = b.poly->firstLink; i != kNavMeshNullLink; i = b.tile->links[i].next)
            if (b.tile->links[i].ref == from)
            {
                const float* v = &b.tile->verts[b.poly->verts[b.tile->links[i].edge & 1] * 3];
                dtVcopy(left, v);
                dtVcopy(right, v);
                return true;
            }
        return false;
    }
    if (link->edge >= fromPoly->vertCount)
        return false;
    const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[(link->edge + 1) % fromPoly->vertCount] * 3];
    dtVcopy(left, v0);
    dtVcopy(right, v1);
    // A link across a tile border may cover just part of the edge, stored in steps of 1/255. On an
    // edge 10 long, bmin 51 and bmax 204 give a portal from 2 to 8.
    if (link->side != kInsideSide && (link->bmin != 0 || link->bmax != 255))
    {
        const float s = 1.0f / 255.0f;
        dtVlerp(left, v0, v1, link->bmin * s);
        dtVlerp(right, v0, v1, link->bmax * s);
    }
    return true;
}

dtStatus dtNavMeshQuery::getPortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right, uint8_t* fromType,
                                         uint8_t* toType) const
{
    using namespace navmeshquery_detail;
    if (m_nav == nullptr || left == nullptr || right == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const Resolved a = Resolve(*m_nav, from);
    const Resolved b = Resolve(*m_nav, to);
    if (!a.valid() || !b.valid())
        return DT_FAILURE | DT_INVALID_PARAM;
    // The types are written before the portal is looked up, so they are set even when the two
    // polygons turn out not to be linked. Run-time connections are reported as off-mesh.
    if (fromType != nullptr)
        *fromType = a.con != nullptr ? kNavMeshPolyTypeOffMesh : a.poly->getType();
    if (toType != nullptr)
        *toType = b.con != nullptr ? kNavMeshPolyTypeOffMesh : b.poly->getType();
    return searchPortal(from, to, left, right) ? DT_SUCCESS : DT_FAILURE | DT_INVALID_PARAM;
}

// ---- Path search -------------------------------------------------------------------------------------

float dtNavMeshQuery::heuristicDistance(dtPolyRef ref, const float* endPos) const
{
    using namespace navmeshquery_detail;
    const Resolved r = Resolve(*m_nav, ref);
    // Either end of a connection may be the nearer one, whichever way it is crossed, so the
    // smaller distance is taken.
    if (r.con != nullptr)
        return dtMin(dtVdist(endPos, r.con->snappedStart), dtVdist(endPos, r.con->snappedEnd));
    if (r.poly == nullptr)
        return FLT_MAX;
    return polygonHeuristic(r.tile, r.poly, endPos);
}

float dtNavMeshQuery::polygonHeuristic(const dtMeshTile* tile, const dtPoly* poly, const float* endPos) const
{
    using namespace navmeshquery_detail;
    if (poly->getType() == kNavMeshPolyTypeOffMesh)
        return kHeuristicScale * dtMin(dtVdist(endPos, &tile->verts[poly->verts[0] * 3]),
                                       dtVdist(endPos, &tile->verts[poly->verts[1] * 3]));
    // Inside the outline the end itself is nearest; else the nearest point of the outline,
    // which on a convex polygon lies on an edge that has the end on its outer side (told by the
    // tile's winding).
    const int nv = poly->vertCount;
    const float px = endPos[0], pz = endPos[2];
    const bool clockwise = m_nav->getTileRuntime(tile)->winding < 0;
    bool inside = true;
    float dmin = FLT_MAX, tmin = 0;
    const float* amin = nullptr;
    const float* bmin = nullptr;
    const float* vj = &tile->verts[poly->verts[nv - 1] * 3];
    for (int i = 0; i < nv; ++i)
    {
        const float* vi = &tile->verts[poly->verts[i] * 3];
        // Positive on one side of the edge and negative on the other. For an edge from (0, 0) to
        // (10, 0) and an end at (5, -3) it is -30, which is outside unless the tile winds
        // clockwise. The squared distance to that edge is then 9.
        const float cross = (vi[0] - vj[0]) * (pz - vj[2]) - (vi[2] - vj[2]) * (px - vj[0]);
        if (clockwise ? cross > 0 : cross < 0)
        {
            inside = false;
            float t;
            const float d = SegmentDistanceSqr2D(endPos, vj, vi, t);
            if (d < dmin)
            {
                dmin = d;
                tmin = t;
                amin = vj;
                bmin = vi;
            }
        }
        vj = vi;
    }
    // An end within the outline in plan view gives 0, whatever its height above or below the
    // polygon.
    if (inside || amin == nullptr)
        return 0.0f;
    float nearest[3];
    dtVlerp(nearest, amin, bmin, tmin);
    // The nearest point is chosen in plan view, but the distance to it includes height, using the
    // heights along the edge.
    return kHeuristicScale * dtVdist(endPos, nearest);
}

dtStatus dtNavMeshQuery::initSlicedFindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos,
                                            const float* endPos, const dtQueryFilter* filter)
{
    // Drops any earlier search. The status is set to failure before the checks, so after a refused
    // start the update call reports failure and does no work.
    std::memset(&m_query, 0, sizeof(m_query));
    m_query.status = DT_FAILURE;
    m_query.startRef = startRef;
    m_query.endRef = endRef;
    if (startPos != nullptr)
        dtVcopy(m_query.startPos, startPos);
    if (endPos != nullptr)
        dtVcopy(m_query.endPos, endPos);
    // The pointer is kept, not a copy: the filter must stay alive and unchanged until the search
    // has finished.
    m_query.filter = filter;
    if (m_nav == nullptr || m_nodePool == nullptr || !m_nav->isValidPolyRef(startRef) ||
        !m_nav->isValidPolyRef(endRef) || startPos == nullptr || !dtVisfinite(startPos) || endPos == nullptr ||
        !dtVisfinite(endPos) || filter == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    // Nothing to search: no nodes are made, and the finalize call writes a path of this one
    // polygon.
    if (startRef == endRef)
    {
        m_query.status = DT_SUCCESS;
        return DT_SUCCESS;
    }
    m_nodePool->clear();
    m_openList->clear();
    dtNode* startNode = m_nodePool->getNode(startRef);
    dtVcopy(startNode->pos, startPos);
    // Index 0 means no parent, which marks the start of the path when the chain is walked back.
    startNode->pidx = 0;
    startNode->cost = 0;
    startNode->total = dtVdist(startPos, endPos) * navmeshquery_detail::kHeuristicScale;
    startNode->id = startRef;
    startNode->flags = DT_NODE_OPEN;
    m_openList->push(startNode);
    m_query.status = DT_IN_PROGRESS;
    // Remembered so that updateSlicedFindPath can skip its checks while no tile has been added or
    // removed.
    m_query.tileGeneration = m_nav->getTileGeneration();
    // The start is the best node until something nearer to the end turns up, so a search that gets
    // nowhere still has a path to return.
    m_query.lastBestNode = startNode;
    m_query.lastBestNodeCost = startNode->total;
    return m_query.status;
}

// Takes up to maxIter nodes from the open list, cheapest total first, and opens their neighbours.
// The status stays in progress when the iterations run out, and the next call goes on from the
// same list. On a finished or failed search it returns the status and does nothing.
dtStatus dtNavMeshQuery::updateSlicedFindPath(int maxIter, int* doneIters)
{
    using namespace navmeshquery_detail;
    if (doneIters != nullptr)
        *doneIters = 0;
    if (!dtStatusInProgress(m_query.status))
        return m_query.status;
    // Checked on each call, as the mesh may have changed between slices.
    if (!m_nav->isValidPolyRef(m_query.startRef) || !m_nav->isValidPolyRef(m_query.endRef))
    {
        m_query.status = DT_FAILURE;
        return DT_FAILURE;
    }
    const dtQueryFilter& filter = *m_query.filter;
    int iter = 0;
    while (iter < maxIter && !m_openList->empty())
    {
        ++iter;
        dtNode* bestNode = m_openList->pop();
        bestNode->flags &= ~DT_NODE_OPEN;
        bestNode->flags |= DT_NODE_CLOSED;
        // The search ends when the end polygon is taken from the list and not when it is first
        // reached, so a cheaper way found in the meantime can still replace the first one.
        if (bestNode->id == m_query.endRef)
        {
            m_query.lastBestNode = bestNode;
            // The detail bits are kept, so that having run out of nodes still shows in the final
            // status.
            m_query.status = DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
            if (doneIters != nullptr)
                *doneIters = iter;
            return m_query.status;
        }
        const dtPolyRef bestRef = bestNode->id;
        Resolved best;
        // Until a tile comes or goes, every node's polygon is still there.
        const bool check = m_nav->getTileGeneration() != m_query.tileGeneration;
        // Run-time connections come and go without that: they are always looked up.
        const dtMeshTile* bestTile = check ? nullptr : m_nav->getTile((int)m_nav->decodePolyIdTile(bestRef));
        const uint32_t bestIndex = m_nav->decodePolyIdPoly(bestRef);
        // A reference whose index is past the tile's polygons goes through Resolve, which also
        // finds run-time connections.
        if (bestTile != nullptr && bestIndex < (uint32_t)bestTile->header->polyCount)
        {
            best.tile = bestTile;
            best.poly = &bestTile->polys[bestIndex];
        }
        else
            best = Resolve(*m_nav, bestRef);
        if (!best.valid())
        {
            // The polygon went away during the sliced search.
            m_query.status = DT_FAILURE;
            if (doneIters != nullptr)
                *doneIters = iter;
            return m_query.status;
        }
        dtPolyRef parentRef = 0;
        if (bestNode->pidx)
            parentRef = m_nodePool->getNodeAtIdx(bestNode->pidx)->id;
        if (check && parentRef != 0 && !Resolve(*m_nav, parentRef).valid())
        {
            m_query.status = DT_FAILURE;
            if (doneIters != nullptr)
                *doneIters = iter;
            return m_query.status;
        }
        // Distance is charged at the rate of the polygon being left, so the factor is the same for
        // all its neighbours and is worked out once.
        const float bestFactor = CostFactor(filter, best);

        // Inlined at its three calls: it is the search's inner loop.
        // staticLink: the tile link that leads to the neighbour (trusted: links are made by the
        // mesh and dropped with their tiles), null for run-time links.
        auto expand = [&](dtPolyRef neighbourRef, const dtLink* staticLink) __attribute__((always_inline)) {
            // Going straight back to where the path came from can't make it shorter.
            if (neighbourRef == 0 || neighbourRef == parentRef)
                return;
            Resolved neighbour;
            if (staticLink != nullptr)
                m_nav->getTileAndPolyByRefUnsafe(neighbourRef, &neighbour.tile, &neighbour.poly);
            else
                neighbour = Resolve(*m_nav, neighbourRef);
            if (!neighbour.valid() || !Passes(filter, neighbourRef, neighbour))
                return;
            dtNode* neighbourNode = m_nodePool->getNode(neighbourRef, 0);
            // A full pool does not stop the search. This neighbour is skipped, the nodes already
            // made are still expanded, and the status records that the result may not be the best
            // one.
            if (neighbourNode == nullptr)
            {
                m_query.status |= DT_OUT_OF_NODES;
                return;
            }
            // Flags are 0 just on the first visit, since each node that gets past this point is
            // opened. The position set here is kept when a cheaper way to the same polygon is
            // found later.
            const bool fresh = neighbourNode->flags == 0;
            if (fresh)
            {
                // A new node sits on the portal, at the point nearest to where we come from,
                // kept off the portal's ends.
                float left[3], right[3];
                // The common case of two ground polygons does the work of searchPortal in place,
                // because the link is already at hand and need not be searched for.
                const bool groundPortal = staticLink != nullptr && best.poly->getType() == kNavMeshPolyTypeGround &&
                                          neighbour.poly->getType() == kNavMeshPolyTypeGround &&
                                          staticLink->edge < best.poly->vertCount;
                if (groundPortal)
                {
                    const float* v0 = &best.tile->verts[best.poly->verts[staticLink->edge] * 3];
                    const int next = staticLink->edge + 1 < best.poly->vertCount ? staticLink->edge + 1 : 0;
                    const float* v1 = &best.tile->verts[best.poly->verts[next] * 3];
                    if (staticLink->side != kInsideSide && (staticLink->bmin != 0 || staticLink->bmax != 255))
                    {
                        const float scale = 1.0f / 255.0f;
                        dtVlerp(left, v0, v1, staticLink->bmin * scale);
                        dtVlerp(right, v0, v1, staticLink->bmax * scale);
                    }
                    else
                    {
                        dtVcopy(left, v0);
                        dtVcopy(right, v1);
                    }
                }
                else if (!searchPortal(bestRef, neighbourRef, left, right))
                {
                    // With no portal to be found, the new node takes the current one's position,
                    // so the step adds no distance.
                    dtVcopy(left, bestNode->pos);
                    dtVcopy(right, bestNode->pos);
                }
                // The limit is squared: a portal up to 0.01 long, or one that is a single point,
                // counts as a point.
                if (dtVdistSqr(left, right) <= 0.0001f)
                    dtVcopy(neighbourNode->pos, left);
                else
                {
                    float t;
                    SegmentDistanceSqr2D(bestNode->pos, left, right, t);
                    // On a portal 10 long, a nearest point at its very end is moved to 0.5 from
                    // that end.
                    dtVlerp(neighbourNode->pos, left, right, dtClamp(t, 0.05f, 0.95f));
                }
            }
            float cost = bestNode->cost + dtVdist(neighbourNode->pos, bestNode->pos) * bestFactor;
            float heuristic;
            if (neighbourRef == m_query.endRef)
            {
                // The way from the portal to the end position lies inside the last polygon, so it
                // is charged at that polygon's rate. Nothing is left to estimate after that.
                cost += dtVdist(m_query.endPos, neighbourNode->pos) * CostFactor(filter, neighbour);
                heuristic = 0;
            }
            else if (fresh)
                heuristic = neighbour.con != nullptr ? heuristicDistance(neighbourRef, m_query.endPos)
                                                     : polygonHeuristic(neighbour.tile, neighbour.poly, m_query.endPos);
            else
                // A polygon's heuristic depends on it alone: the node keeps it as total - cost.
                heuristic = neighbourNode->total - neighbourNode->cost;
            const float total = cost + heuristic;
            // A node seen before is replaced just by a strictly cheaper way. An equal one is
            // dropped, which avoids opening the same node again for no gain.
            if ((neighbourNode->flags & (DT_NODE_OPEN | DT_NODE_CLOSED)) && total >= neighbourNode->total)
                return;
            neighbourNode->pidx = m_nodePool->getNodeIdx(bestNode);
            neighbourNode->id = neighbourRef;
            // Takes a closed node back into play. The open flag is left as it is, because the next
            // test uses it to choose between moving the node within the queue and pushing it.
            neighbourNode->flags = (unsigned char)(neighbourNode->flags & ~(DT_NODE_CLOSED | DT_NODE_PARENT_DETACHED));
            neighbourNode->cost = cost;
            neighbourNode->total = total;
            if (neighbourNode->flags & DT_NODE_OPEN)
                m_openList->modify(neighbourNode);
            else
            {
                neighbourNode->flags |= DT_NODE_OPEN;
                m_openList->push(neighbourNode);
            }
            // Remembers the node estimated nearest to the end. When the end can't be reached, the
            // path leads to this node.
            if (heuristic < m_query.lastBestNodeCost)
            {
                m_query.lastBestNodeCost = heuristic;
                m_query.lastBestNode = neighbourNode;
            }
        };

        // Run-time links first, then the tile's own links.
        const dtTileRuntime* runtime = m_nav->getTileRuntime(best.tile);
        if (best.con != nullptr)
        {
            for (int32_t l = best.con->firstLink; l != -1; l = runtime->links[l].next)
                expand(runtime->links[l].ref, nullptr);
            // A run-time connection has no polygon, so the polygon link lists below must not be
            // read for it.
            continue;
        }
        const int ip = (int)(best.poly - best.tile->polys);
        // Run-time links are kept outside the tile's own link array: polyLinks holds the first one
        // for each polygon, and -1 ends the list.
        for (int32_t l = runtime->polyLinks[ip]; l != -1; l = runtime->links[l].next)
            expand(runtime->links[l].ref, nullptr);
        for (uint32_t i = best.poly->firstLink; i != kNavMeshNullLink; i = best.tile->links[i].next)
            expand(best.tile->links[i].ref, &best.tile->links[i]);
    }
    // Everything reachable was searched without taking out the end. The status is still a success,
    // and finishSlicedFindPath adds the partial flag when the best node is not the end.
    if (m_openList->empty())
        m_query.status = DT_SUCCESS | (m_query.status & DT_STATUS_DETAIL_MASK);
    if (doneIters != nullptr)
        *doneIters = iter;
    return m_query.status;
}

namespace navmeshquery_detail
{
// Reverses the parent chain from node and stores it from the start; the status detail of a
// full buffer.
dtStatus StorePath(dtNodePool& pool, dtNode* node, dtPolyRef* path, int maxPath, int& n)
{
    dtNode* prev = nullptr;
    do
    {
        dtNode* next = pool.getNodeAtIdx(node->pidx);
        // For the first node prev is null and gives index 0, which ends the reversed chain there.
        node->pidx = pool.getNodeIdx(prev);
        prev = node;
        node = next;
    } while (node != nullptr);
    node = prev;
    n = 0;
    do
    {
        path[n++] = node->id;
        // The path is cut at the far end, so what fits still begins at the start. A path that
        // fills the buffer exactly is not reported as cut, because its last node has no successor.
        if (n >= maxPath)
            return node->pidx != 0 ? DT_BUFFER_TOO_SMALL : 0;
        node = pool.getNodeAtIdx(node->pidx);
    } while (node != nullptr);
    return 0;
}
} // namespace navmeshquery_detail

// Shared by both finalize calls. It also accepts a search that is still in progress and then
// returns the path to the best node so far. The search state is cleared either way, so a new
// search has to begin with initSlicedFindPath.
dtStatus dtNavMeshQuery::finishSlicedFindPath(const dtPolyRef* existing, int existingSize, dtPolyRef* path,
                                              int* pathCount, int maxPath)
{
    if (pathCount == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *pathCount = 0;
    if (path == nullptr || maxPath <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (dtStatusFailed(m_query.status))
    {
        std::memset(&m_query, 0, sizeof(m_query));
        return DT_FAILURE;
    }
    int n = 0;
    if (m_query.startRef == m_query.endRef)
        path[n++] = m_query.startRef;
    else
    {
        // With an existing path: the furthest of its polygons that the search reached.
        dtNode* node = nullptr;
        // Goes backwards from the last polygon of the existing path and stops at the first one
        // that has a node. For a path A, B, C where the search reached A and B, the result leads
        // to B.
        for (int i = existingSize - 1; i >= 0 && node == nullptr; --i)
            m_nodePool->findNodes(existing[i], &node, 1);
        if (node == nullptr)
        {
            node = m_query.lastBestNode;
            // Falling back to the best node counts as partial if it isn't the end, and also
            // whenever an existing path was given, since none of its polygons was reached.
            if (existing != nullptr || node->id != m_query.endRef)
                m_query.status |= DT_PARTIAL_RESULT;
        }
        m_query.status |= navmeshquery_detail::StorePath(*m_nodePool, node, path, maxPath, n);
    }
    // Read before the state is cleared, as the clearing wipes the status as well.
    const dtStatus details = m_query.status & DT_STATUS_DETAIL_MASK;
    std::memset(&m_query, 0, sizeof(m_query));
    *pathCount = n;
    return DT_SUCCESS | details;
}

dtStatus dtNavMeshQuery::finalizeSlicedFindPath(dtPolyRef* path, int* pathCount, int maxPath)
{
    return finishSlicedFindPath(nullptr, 0, path, pathCount, maxPath);
}

dtStatus dtNavMeshQuery::finalizeSlicedFindPathPartial(const dtPolyRef* existing, int existingSize, dtPolyRef* path,
                                                       int* pathCount, int maxPath)
{
    // Without an existing path the call is refused and the search is left as it was, so
    // finalizeSlicedFindPath can still collect its result.
    if (existing == nullptr || existingSize <= 0)
    {
        if (pathCount != nullptr)
            *pathCount = 0;
        return DT_FAILURE | DT_INVALID_PARAM;
    }
    return finishSlicedFindPath(existing, existingSize, path, pathCount, maxPath);
}
} // namespace Ormel
