// The queries that walk a corridor or the surface: straight paths through a polygon corridor,
// moves along the surface, ray casts and wall segments.

#include <cfloat>
#include <cmath>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/NavMesh/NavMeshQuery.h"

namespace Ormel
{
namespace navmeshquerypaths_detail
{
// Appends a vertex unless it repeats the last one (then the last one takes its flags and
// reference). DT_IN_PROGRESS while there is room and the end is not reached.
dtStatus AppendVertex(const float* pos, uint8_t flags, dtPolyRef ref, float* straightPath, uint8_t* straightPathFlags,
                      dtPolyRef* straightPathRefs, int* straightPathCount, int maxStraightPath)
{
    // dtVequal compares with a small tolerance, so nearly coincident corners merge as well. The
    // merged case returns DT_IN_PROGRESS even for an end vertex, so a caller can't take that
    // status as proof that the end is still ahead.
    if (*straightPathCount > 0 && dtVequal(&straightPath[(*straightPathCount - 1) * 3], pos))
    {
        if (straightPathFlags != nullptr)
            straightPathFlags[*straightPathCount - 1] = flags;
        if (straightPathRefs != nullptr)
            straightPathRefs[*straightPathCount - 1] = ref;
        return DT_IN_PROGRESS;
    }
    dtVcopy(&straightPath[*straightPathCount * 3], pos);
    if (straightPathFlags != nullptr)
        straightPathFlags[*straightPathCount] = flags;
    if (straightPathRefs != nullptr)
        straightPathRefs[*straightPathCount] = ref;
    ++*straightPathCount;
    // The room check comes before the end check: a vertex that fills the last slot returns
    // DT_BUFFER_TOO_SMALL even when it is the end. With room for 2 vertices, a plain start and end
    // pair reports it too.
    if (*straightPathCount >= maxStraightPath)
        return DT_SUCCESS | DT_BUFFER_TOO_SMALL;
    if (flags == kStraightPathEnd)
        return DT_SUCCESS;
    return DT_IN_PROGRESS;
}

// A covered stretch of a tile-border edge, in 1/255ths of the edge.
struct SegmentInterval
{
    // Zero marks a sentinel or a stretch without a passable neighbour.
    dtPolyRef ref;
    // Signed 16 bits, because the sentinels reach from -1 to 256, past the 0 to 255 of the link
    // bounds.
    int16_t tmin, tmax;
};

// Keeps the list ordered along the edge, which the gap search in getPolyWallSegments depends on.
// An interval that finds the array full is dropped silently.
void InsertInterval(SegmentInterval* ints, int& nints, int maxInts, int16_t tmin, int16_t tmax, dtPolyRef ref)
{
    if (nints + 1 > maxInts)
        return;
    int idx = 0;
    // Stops at the first interval that starts at or after the new one's end. With 0..100 and
    // 200..255 stored, 100..200 passes the first (200 > 0), stops at the second (200 > 200 is
    // false) and lands between them.
    while (idx < nints && tmax > ints[idx].tmin)
        ++idx;
    // Shifts from the back, so that no entry is overwritten before it has been copied.
    for (int k = nints; k > idx; --k)
        ints[k] = ints[k - 1];
    ints[idx] = SegmentInterval{ref, tmin, tmax};
    ++nints;
}

// Tries the reference as a polygon first, then as a run-time connection. An unknown reference
// gives -1, so two unknown ones compare as the same area.
int AreaOf(const dtNavMesh& mesh, dtPolyRef ref)
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(mesh.getTileAndPolyByRef(ref, &tile, &poly)))
        return poly->getArea();
    const dtRuntimeConnection* con = mesh.getRuntimeConnection(ref);
    return con != nullptr ? con->area : -1;
}
} // namespace navmeshquerypaths_detail

// Pulls a string through the corridor with a funnel: an apex and a left and right side that narrow
// portal by portal. When one side crosses the other, the blocking side's end becomes a vertex and
// the funnel restarts there. Coordinates go out as three floats a vertex; the flag and reference
// arrays may be null.
dtStatus dtNavMeshQuery::findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path,
                                          int pathSize, float* straightPath, uint8_t* straightPathFlags,
                                          dtPolyRef* straightPathRefs, int* straightPathCount, int maxStraightPath,
                                          int options) const
{
    using namespace navmeshquerypaths_detail;
    if (straightPathCount == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *straightPathCount = 0;
    if (m_nav == nullptr || startPos == nullptr || !dtVisfinite(startPos) || endPos == nullptr ||
        !dtVisfinite(endPos) || path == nullptr || pathSize <= 0 || path[0] == 0 || straightPath == nullptr ||
        maxStraightPath <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;

    // Both ends are moved onto their corridor polygons first, so the vertices written are these
    // points and not necessarily the ones passed in.
    float closestStartPos[3], closestEndPos[3];
    if (dtStatusFailed(closestPointOnPolyBoundary(path[0], startPos, closestStartPos)) ||
        dtStatusFailed(closestPointOnPolyBoundary(path[pathSize - 1], endPos, closestEndPos)))
        return DT_FAILURE | DT_INVALID_PARAM;

    auto append = [&](const float* pos, uint8_t flags, dtPolyRef ref) {
        return AppendVertex(pos, flags, ref, straightPath, straightPathFlags, straightPathRefs, straightPathCount,
                            maxStraightPath);
    };
    // A vertex where the corridor's edges cross the segment from the last vertex to end.
    auto appendPortals = [&](int startIdx, int endIdx, const float* end) -> dtStatus {
        // Points at the slot of the last vertex as it was on entry. Crossings appended below go
        // into later slots, so the whole run is measured from the same start.
        const float* start = &straightPath[(*straightPathCount - 1) * 3];
        // Portal i lies between path[i] and path[i + 1], so endIdx itself is excluded; going up to
        // pathSize - 1 covers the last portal.
        for (int i = startIdx; i < endIdx; ++i)
        {
            float left[3], right[3];
            if (dtStatusFailed(getPortalPoints(path[i], path[i + 1], left, right, nullptr, nullptr)))
                break;
            // With area crossings alone, a portal between equal areas adds nothing. If both
            // options are set, the one for all crossings wins.
            if ((options & kStraightPathAreaCrossings) && !(options & kStraightPathAllCrossings) &&
                AreaOf(*m_nav, path[i]) == AreaOf(*m_nav, path[i + 1]))
                continue;
            float s, t;
            // The library treats both segments as infinite lines and fails only when they are
            // parallel. t runs along the portal, so the new point takes its height from the
            // polygon edge and not from the straight line.
            if (dtIntersectSegSeg2D(start, end, left, right, s, t))
            {
                float pt[3];
                dtVlerp(pt, left, right, t);
                const dtStatus stat = append(pt, 0, path[i + 1]);
                if (stat != DT_IN_PROGRESS)
                    return stat;
            }
        }
        return DT_IN_PROGRESS;
    };
    const bool crossings = (options & (kStraightPathAreaCrossings | kStraightPathAllCrossings)) != 0;

    dtStatus stat = append(closestStartPos, kStraightPathStart, path[0]);
    if (stat != DT_IN_PROGRESS)
        return stat;

    if (pathSize > 1)
    {
        float portalApex[3], portalLeft[3], portalRight[3];
        // The funnel starts with no width: both sides sit on the apex. The dtVequal tests below
        // recognise this state and accept the next portal's side without a crossing test.
        dtVcopy(portalApex, closestStartPos);
        dtVcopy(portalLeft, portalApex);
        dtVcopy(portalRight, portalApex);
        // Each index is the portal at which that point was set. They tell where to restart after a
        // corner and which portals lie between two corners.
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        uint8_t leftPolyType = 0, rightPolyType = 0;
        dtPolyRef leftPolyRef = path[0], rightPolyRef = path[0];
        // The funnel's apex moves to a side's end: a corner (the end, or an off-mesh connection's
        // start, by the side's polygon), and the funnel starts again from it.
        auto moveApex = [&](const float* corner, int cornerIndex, dtPolyRef cornerRef, uint8_t cornerType) -> dtStatus {
            // Crossing vertices must be written before the corner, since they lie between the last
            // vertex and it.
            if (crossings)
            {
                const dtStatus crossed = appendPortals(apexIndex, cornerIndex, corner);
                if (crossed != DT_IN_PROGRESS)
                    return crossed;
            }
            // corner may be portalLeft or portalRight itself, so it is copied to the apex before
            // both sides are reset below.
            dtVcopy(portalApex, corner);
            apexIndex = cornerIndex;
            uint8_t flags = 0;
            // A zero reference is stored with a side only at the last step, where the portal has
            // shrunk to the end point. Turning there means the end is reached, and append then
            // returns DT_SUCCESS, which ends the search.
            if (cornerRef == 0)
                flags = kStraightPathEnd;
            else if (cornerType == kNavMeshPolyTypeOffMesh)
                flags = kStraightPathOffMeshConnection;
            const dtStatus appended = append(portalApex, flags, cornerRef);
            if (appended != DT_IN_PROGRESS)
                return appended;
            dtVcopy(portalLeft, portalApex);
            dtVcopy(portalRight, portalApex);
            // Both sides collapse onto the new apex, so the indices have to follow; a stale one
            // would restart the scan at the wrong portal.
            leftIndex = rightIndex = apexIndex;
            return DT_IN_PROGRESS;
        };
        // Each restart moves the apex on; the bound only guards against damaged geometry.
        int guard = 4 * pathSize + 4 * maxStraightPath + 16;
        for (int i = 0; i < pathSize; ++i)
        {
            if (--guard < 0)
                return DT_FAILURE;
            float left[3], right[3];
            uint8_t toType = kNavMeshPolyTypeGround;
            if (i + 1 < pathSize)
            {
                uint8_t fromType;
                if (dtStatusFailed(getPortalPoints(path[i], path[i + 1], left, right, &fromType, &toType)))
                {
                    // path[i + 1] is not a neighbour: end at path[i] with what we have.
                    if (dtStatusFailed(closestPointOnPolyBoundary(path[i], endPos, closestEndPos)))
                        return DT_FAILURE | DT_INVALID_PARAM;
                    if (crossings)
                        appendPortals(apexIndex, i, closestEndPos);
                    append(closestEndPos, 0, path[i]);
                    return DT_SUCCESS | DT_PARTIAL_RESULT |
                           (*straightPathCount >= maxStraightPath ? DT_BUFFER_TOO_SMALL : 0);
                }
                // Starting right at the portal: advance.
                if (i == 0)
                {
                    float t;
                    // An apex within a millimetre of the first portal would make the side tests
                    // depend on rounding, so that portal is skipped and the funnel opens at the
                    // next one.
                    if (dtDistancePtSegSqr2D(portalApex, left, right, t) < dtSqr(0.001f))
                        continue;
                }
            }
            else
            {
                // The last polygon has no exit portal. Both sides become the end point, which
                // closes the funnel on it and brings out any corner still in the way.
                dtVcopy(left, closestEndPos);
                dtVcopy(right, closestEndPos);
            }

            // The sign of the area tells on which side of a funnel edge a point lies; a new right
            // end that would widen the funnel is ignored. In (x, z) with the apex at (0, 0) and
            // the right side at (1, 1), a new end (0.5, 1) gives 0.5 - 1 = -0.5 and goes on to the
            // next test.
            if (dtTriArea2D(portalApex, portalRight, right) <= 0.0f)
            {
                // The new right end narrows the funnel as long as it stays right of the left side.
                // With the left side at (-1, 1), the end (0.5, 1) gives 1.5 and is taken; (-2, 1)
                // gives -1, has crossed over, and makes the left side's end a corner.
                if (dtVequal(portalApex, portalRight) || dtTriArea2D(portalApex, portalLeft, right) > 0.0f)
                {
                    dtVcopy(portalRight, right);
                    rightPolyRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightPolyType = toType;
                    rightIndex = i;
                }
                else
                {
                    // The left side blocks the right: its end becomes the next corner.
                    stat = moveApex(portalLeft, leftIndex, leftPolyRef, leftPolyType);
                    if (stat != DT_IN_PROGRESS)
                        return stat;
                    // The loop's ++i follows, so the scan resumes one portal past the corner. If
                    // the corner was set at portal 1 and found at portal 3, portal 2 is examined
                    // again from the new apex.
                    i = apexIndex;
                    continue;
                }
            }

            // The mirror image of the right side, with the signs reversed. It runs after the right
            // side has been updated, so the crossing test uses this portal's right end.
            if (dtTriArea2D(portalApex, portalLeft, left) >= 0.0f)
            {
                if (dtVequal(portalApex, portalLeft) || dtTriArea2D(portalApex, portalRight, left) < 0.0f)
                {
                    dtVcopy(portalLeft, left);
                    leftPolyRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftPolyType = toType;
                    leftIndex = i;
                }
                else
                {
                    stat = moveApex(portalRight, rightIndex, rightPolyRef, rightPolyType);
                    if (stat != DT_IN_PROGRESS)
                        return stat;
                    i = apexIndex;
                    continue;
                }
            }
        }
        if (crossings)
        {
            // Corners have covered the portals up to apexIndex; this adds the crossings on the
            // final straight stretch.
            stat = appendPortals(apexIndex, pathSize - 1, closestEndPos);
            if (stat != DT_IN_PROGRESS)
                return stat;
        }
    }
    // If the end was already written as a corner, this only sets the flag and the zero reference
    // on it again. The returned status isn't needed, as the count below tells whether the buffer
    // is full.
    append(closestEndPos, kStraightPathEnd, 0);
    return DT_SUCCESS | (*straightPathCount >= maxStraightPath ? DT_BUFFER_TOO_SMALL : 0);
}

// Searches breadth-first from the start polygon for the one that holds endPos, and falls back to
// the nearest point on a wall it met. Though const, it rewrites m_tinyNodePool, as
// findLocalNeighbourhood does, so two such calls on one query object must not overlap. Heights are
// not projected: the result carries endPos's own height or that of the wall edge.
dtStatus dtNavMeshQuery::moveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                                          const dtQueryFilter* filter, float* resultPos, dtPolyRef* visited,
                                          int* visitedCount, int maxVisitedSize) const
{
    if (visitedCount == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *visitedCount = 0;
    if (m_nav == nullptr || m_tinyNodePool == nullptr || !m_nav->isValidPolyRef(startRef) || startPos == nullptr ||
        !dtVisfinite(startPos) || endPos == nullptr || !dtVisfinite(endPos) || filter == nullptr ||
        resultPos == nullptr || visited == nullptr || maxVisitedSize <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;

    dtStatus status = DT_SUCCESS;
    constexpr int kMaxStack = 48;
    dtNode* stack[kMaxStack];
    int nstack = 0;
    m_tinyNodePool->clear();
    dtNode* startNode = m_tinyNodePool->getNode(startRef);
    // Node indices in the pool start at 1, so 0 means no parent and ends the walk back below.
    startNode->pidx = 0;
    startNode->cost = 0;
    startNode->total = 0;
    startNode->id = startRef;
    startNode->flags = DT_NODE_CLOSED;
    stack[nstack++] = startNode;

    float bestPos[3];
    float bestDist = FLT_MAX;
    dtNode* bestNode = nullptr;
    dtVcopy(bestPos, startPos);
    float searchPos[3];
    // The search stays within a circle that has the move as its diameter, plus a small margin. A
    // move of 4 units searches 2.001 around its midpoint, which keeps it from spreading over the
    // mesh when the end can't be reached.
    dtVlerp(searchPos, startPos, endPos, 0.5f);
    const float searchRadSqr = dtSqr(dtVdist(startPos, endPos) / 2.0f + 0.001f);
    float verts[kNavMeshVertsPerPolygon * 3];

    while (nstack > 0)
    {
        // Taken from the front, so polygons are visited in the order they were found and parent
        // chains stay short in steps. The stack array is used as a queue.
        dtNode* curNode = stack[0];
        for (int i = 0; i < nstack - 1; ++i)
            stack[i] = stack[i + 1];
        --nstack;
        const dtMeshTile* curTile = nullptr;
        const dtPoly* curPoly = nullptr;
        m_nav->getTileAndPolyByRefUnsafe(curNode->id, &curTile, &curPoly);
        const int nverts = curPoly->vertCount;
        for (int i = 0; i < nverts; ++i)
            dtVcopy(&verts[i * 3], &curTile->verts[curPoly->verts[i] * 3]);
        // The end lies over this polygon, so no wall matters any more, even if an earlier one had
        // set bestPos.
        if (dtPointInPolygon(endPos, verts, nverts))
        {
            bestNode = curNode;
            dtVcopy(bestPos, endPos);
            break;
        }
        // j trails i by one, so edge j runs from vertex j to vertex i, and the first pass handles
        // the closing edge.
        for (int i = 0, j = nverts - 1; i < nverts; j = i++)
        {
            constexpr int kMaxNeis = 8;
            int nneis = 0;
            dtPolyRef neis[kMaxNeis];
            // An edge on a tile border can have several neighbours, which are found through the
            // links; an inner edge has at most one, held in neis.
            if (curPoly->neis[j] & kNavMeshExternalLink)
            {
                for (uint32_t k = curPoly->firstLink; k != kNavMeshNullLink; k = curTile->links[k].next)
                {
                    const dtLink* link = &curTile->links[k];
                    if (link->edge != j || link->ref == 0)
                        continue;
                    const dtMeshTile* neiTile = nullptr;
                    const dtPoly* neiPoly = nullptr;
                    m_nav->getTileAndPolyByRefUnsafe(link->ref, &neiTile, &neiPoly);
                    if (filter->passFilter(link->ref, neiTile, neiPoly) && nneis < kMaxNeis)
                        neis[nneis++] = link->ref;
                }
            }
            else if (curPoly->neis[j])
            {
                // Inner neighbours are stored as index plus one, so that zero can mean a wall: a
                // value of 5 is polygon 4 of the same tile.
                const uint32_t idx = (uint32_t)(curPoly->neis[j] - 1);
                const dtPolyRef ref = m_nav->getPolyRefBase(curTile) | idx;
                if (filter->passFilter(ref, curTile, &curTile->polys[idx]))
                    neis[nneis++] = ref;
            }
            // No neighbour that the filter accepts makes the edge a wall. Its point nearest to
            // endPos is a candidate result, which is what makes a blocked move slide along the
            // wall.
            if (nneis == 0)
            {
                const float* vj = &verts[j * 3];
                const float* vi = &verts[i * 3];
                float tseg;
                const float distSqr = dtDistancePtSegSqr2D(endPos, vj, vi, tseg);
                if (distSqr < bestDist)
                {
                    dtVlerp(bestPos, vj, vi, tseg);
                    bestDist = distSqr;
                    bestNode = curNode;
                }
                continue;
            }
            for (int k = 0; k < nneis; ++k)
            {
                dtNode* neighbourNode = m_tinyNodePool->getNode(neis[k]);
                // A null node means the small pool is full. The neighbour is then passed over and
                // the search goes on with the nodes it has.
                if (neighbourNode == nullptr || (neighbourNode->flags & DT_NODE_CLOSED))
                    continue;
                const float* vj = &verts[j * 3];
                const float* vi = &verts[i * 3];
                float tseg;
                // The node is not closed here, so the polygon can still be reached through another
                // edge that does touch the circle.
                if (dtDistancePtSegSqr2D(searchPos, vj, vi, tseg) > searchRadSqr)
                    continue;
                if (nstack < kMaxStack)
                {
                    neighbourNode->pidx = m_tinyNodePool->getNodeIdx(curNode);
                    neighbourNode->flags |= DT_NODE_CLOSED;
                    stack[nstack++] = neighbourNode;
                }
            }
        }
    }

    int n = 0;
    if (bestNode != nullptr)
    {
        dtNode* prev = nullptr;
        dtNode* node = bestNode;
        // The parent chain runs from the best polygon back to the start. It is reversed in place,
        // so that no extra buffer is needed: C to B to A becomes A to B to C.
        do
        {
            dtNode* next = m_tinyNodePool->getNodeAtIdx(node->pidx);
            node->pidx = m_tinyNodePool->getNodeIdx(prev);
            prev = node;
            node = next;
        } while (node != nullptr);
        node = prev;
        do
        {
            visited[n++] = node->id;
            // Truncation drops the far end and keeps the start. The flag is also set when the last
            // polygon exactly fills the buffer.
            if (n >= maxVisitedSize)
            {
                status |= DT_BUFFER_TOO_SMALL;
                break;
            }
            node = m_tinyNodePool->getNodeAtIdx(node->pidx);
        } while (node != nullptr);
    }
    dtVcopy(resultPos, bestPos);
    *visitedCount = n;
    return status;
}

// Steps from polygon to polygon through the edge where the segment leaves each one. On a wall, t
// is the fraction reached and the normal is set. The filter is applied to polygons being entered,
// not to the start polygon.
dtStatus dtNavMeshQuery::raycast(dtPolyRef startRef, const float* startPos, const float* endPos,
                                 const dtQueryFilter* filter, float* t, float* hitNormal, dtPolyRef* path,
                                 int* pathCount, int maxPath) const
{
    if (t == nullptr || hitNormal == nullptr || pathCount == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *t = 0;
    *pathCount = 0;
    if (m_nav == nullptr || !m_nav->isValidPolyRef(startRef) || startPos == nullptr || !dtVisfinite(startPos) ||
        endPos == nullptr || !dtVisfinite(endPos) || filter == nullptr || (path == nullptr && maxPath > 0) ||
        maxPath < 0)
        return DT_FAILURE | DT_INVALID_PARAM;

    dtStatus status = DT_SUCCESS;
    dtVset(hitNormal, 0, 0, 0);
    float verts[kNavMeshVertsPerPolygon * 3 + 3];
    int n = 0;
    dtPolyRef curRef = startRef;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_nav->getTileAndPolyByRefUnsafe(curRef, &tile, &poly);
    // A segment crosses each convex polygon once: more steps than polygons means bad links.
    int guard = m_nav->getTotalPolyCount() + 1;
    while (curRef != 0)
    {
        if (--guard < 0)
            return DT_FAILURE;
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i)
            dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        float tmin, tmax;
        int segMin, segMax;
        // The segment misses this polygon, for instance because startPos isn't over startRef. The
        // ray stops with the t and path so far and a zero normal.
        if (!dtIntersectSegmentPoly2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax))
        {
            *pathCount = n;
            return status;
        }
        // t only grows, so a rounding error at a shared edge can't move the reported hit
        // backwards.
        if (tmax > *t)
            *t = tmax;
        // A full path buffer doesn't stop the ray: t and the normal still describe the entire
        // segment. With maxPath 0 the flag is set at the first polygon.
        if (n < maxPath)
            path[n++] = curRef;
        else
            status |= DT_BUFFER_TOO_SMALL;
        // No exit edge: the segment ends inside this polygon.
        if (segMax == -1)
        {
            *t = FLT_MAX;
            *pathCount = n;
            return status;
        }
        dtPolyRef nextRef = 0;
        const dtMeshTile* nextTile = nullptr;
        const dtPoly* nextPoly = nullptr;
        for (uint32_t i = poly->firstLink; i != kNavMeshNullLink; i = tile->links[i].next)
        {
            const dtLink* link = &tile->links[i];
            if ((int)link->edge != segMax)
                continue;
            m_nav->getTileAndPolyByRefUnsafe(link->ref, &nextTile, &nextPoly);
            // Off-mesh connections have to be taken on purpose; a straight ray doesn't travel
            // along them.
            if (nextPoly->getType() == kNavMeshPolyTypeOffMesh)
                continue;
            if (!filter->passFilter(link->ref, nextTile, nextPoly))
                continue;
            // Side 0xff marks a link inside the tile, which covers the whole edge, as does a range
            // of 0 to 255. Other links cover part of a border edge and need the position test
            // below.
            if (link->side == 0xff || (link->bmin == 0 && link->bmax == 255))
            {
                nextRef = link->ref;
                break;
            }
            const int v0 = poly->verts[link->edge];
            const int v1 = poly->verts[(link->edge + 1) % poly->vertCount];
            const float* left = &tile->verts[v0 * 3];
            const float* right = &tile->verts[v1 * 3];
            // Borders on sides 0 and 4 run along z, those on 2 and 6 along x, so one coordinate is
            // enough to place the crossing.
            const int axis = (link->side == 0 || link->side == 4) ? 2 : (link->side == 2 || link->side == 6) ? 0 : -1;
            if (axis < 0)
                continue;
            const float s = 1.0f / 255.0f;
            // The link bounds are 255ths of the edge. On an edge from z 10 to 20, bounds 51 and
            // 102 give 12 and 14, and the ray passes only if it crosses there.
            float lmin = left[axis] + (right[axis] - left[axis]) * (link->bmin * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (link->bmax * s);
            // The edge may run towards smaller coordinates, which turns the range round.
            if (lmin > lmax)
                dtSwap(lmin, lmax);
            const float c = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (c >= lmin && c <= lmax)
            {
                nextRef = link->ref;
                break;
            }
        }
        if (nextRef == 0)
        {
            const int a = segMax;
            const int b = segMax + 1 < nv ? segMax + 1 : 0;
            const float* va = &verts[a * 3];
            const float* vb = &verts[b * 3];
            // The edge direction turned by a right angle in the xz plane: an edge from (0, 0) to
            // (0, 2) in (x, z) gives (2, 0), normalised to (1, 0).
            hitNormal[0] = vb[2] - va[2];
            hitNormal[1] = 0;
            hitNormal[2] = -(vb[0] - va[0]);
            dtVnormalize(hitNormal);
            *pathCount = n;
            return status;
        }
        curRef = nextRef;
        tile = nextTile;
        poly = nextPoly;
    }
    *pathCount = n;
    return status;
}

// Spreads breadth-first from startRef through portals that touch the circle and keeps polygons
// that don't overlap those already kept, so areas stacked above one another don't mix. The start
// polygon is the first result, with parent 0, and isn't tested against the filter or the radius.
// It uses the same small node pool as moveAlongSurface.
dtStatus dtNavMeshQuery::findLocalNeighbourhood(dtPolyRef startRef, const float* centerPos, float radius,
                                                const dtQueryFilter* filter, dtPolyRef* resultRef,
                                                dtPolyRef* resultParent, int* resultCount, int maxResult) const
{
    if (resultCount == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *resultCount = 0;
    // Written as !(radius >= 0) so that a NaN radius fails too; isfinite then rejects infinity.
    if (m_nav == nullptr || m_tinyNodePool == nullptr || !m_nav->isValidPolyRef(startRef) || centerPos == nullptr ||
        !dtVisfinite(centerPos) || !(radius >= 0.0f) || !std::isfinite(radius) || filter == nullptr ||
        resultRef == nullptr || maxResult <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    constexpr int kMaxStack = 48;
    dtNode* stack[kMaxStack];
    int nstack = 0;
    m_tinyNodePool->clear();
    dtNode* startNode = m_tinyNodePool->getNode(startRef);
    startNode->pidx = 0;
    startNode->id = startRef;
    startNode->flags = DT_NODE_CLOSED;
    stack[nstack++] = startNode;
    const float radiusSqr = dtSqr(radius);
    float pa[kNavMeshVertsPerPolygon * 3];
    float pb[kNavMeshVertsPerPolygon * 3];
    dtStatus status = DT_SUCCESS;
    int n = 0;
    resultRef[n] = startRef;
    if (resultParent != nullptr)
        resultParent[n] = 0;
    ++n;
    while (nstack > 0)
    {
        dtNode* curNode = stack[0];
        for (int i = 0; i < nstack - 1; ++i)
            stack[i] = stack[i + 1];
        --nstack;
        const dtPolyRef curRef = curNode->id;
        const dtMeshTile* curTile = nullptr;
        const dtPoly* curPoly = nullptr;
        m_nav->getTileAndPolyByRefUnsafe(curRef, &curTile, &curPoly);
        for (uint32_t i = curPoly->firstLink; i != kNavMeshNullLink; i = curTile->links[i].next)
        {
            const dtPolyRef neighbourRef = curTile->links[i].ref;
            if (neighbourRef == 0)
                continue;
            dtNode* neighbourNode = m_tinyNodePool->getNode(neighbourRef);
            if (neighbourNode == nullptr || (neighbourNode->flags & DT_NODE_CLOSED))
                continue;
            const dtMeshTile* neighbourTile = nullptr;
            const dtPoly* neighbourPoly = nullptr;
            m_nav->getTileAndPolyByRefUnsafe(neighbourRef, &neighbourTile, &neighbourPoly);
            if (neighbourPoly->getType() == kNavMeshPolyTypeOffMesh ||
                !filter->passFilter(neighbourRef, neighbourTile, neighbourPoly))
                continue;
            float va[3], vb[3];
            if (!searchPortal(curRef, neighbourRef, va, vb))
                continue;
            float tseg;
            // Measured to the portal and not to the polygon: a neighbour counts when the circle
            // reaches the edge through which it is entered.
            if (dtDistancePtSegSqr2D(centerPos, va, vb, tseg) > radiusSqr)
                continue;
            // Visited before the overlap test, so that a polygon that fails it is not tried again.
            neighbourNode->flags |= DT_NODE_CLOSED;
            neighbourNode->pidx = m_tinyNodePool->getNodeIdx(curNode);
            const int npa = neighbourPoly->vertCount;
            for (int k = 0; k < npa; ++k)
                dtVcopy(&pa[k * 3], &neighbourTile->verts[neighbourPoly->verts[k] * 3]);
            bool overlap = false;
            for (int j = 0; j < n && !overlap; ++j)
            {
                const dtPolyRef pastRef = resultRef[j];
                bool connected = false;
                // Results linked to the current polygon are taken not to overlap the new one. This
                // saves the polygon test, and rounding along shared borders can't reject them.
                for (uint32_t k = curPoly->firstLink; k != kNavMeshNullLink; k = curTile->links[k].next)
                    if (curTile->links[k].ref == pastRef)
                    {
                        connected = true;
                        break;
                    }
                if (connected)
                    continue;
                const dtMeshTile* pastTile = nullptr;
                const dtPoly* pastPoly = nullptr;
                m_nav->getTileAndPolyByRefUnsafe(pastRef, &pastTile, &pastPoly);
                const int npb = pastPoly->vertCount;
                for (int k = 0; k < npb; ++k)
                    dtVcopy(&pb[k * 3], &pastTile->verts[pastPoly->verts[k] * 3]);
                overlap = dtOverlapPolyPoly2D(pa, npa, pb, npb);
            }
            // An overlapping polygon is neither stored nor queued, so the search doesn't spread
            // through it.
            if (overlap)
                continue;
            if (n < maxResult)
            {
                resultRef[n] = neighbourRef;
                if (resultParent != nullptr)
                    resultParent[n] = curRef;
                ++n;
            }
            else
                status |= DT_BUFFER_TOO_SMALL;
            // Queued even when the result buffer is full. The search goes on, but later polygons
            // are then tested for overlap against the stored ones alone.
            if (nstack < kMaxStack)
                stack[nstack++] = neighbourNode;
        }
    }
    *resultCount = n;
    return status;
}

// Walks the segment as raycast does, adding up cost as it goes, but applies the filter to the
// start polygon too. If that one is refused, t, cost and flags stay 0 and the height is that of
// startPos. If the step guard runs out, it returns what it has so far and not a failure.
dtStatus dtNavMeshQuery::raycastCost(dtPolyRef startRef, const float* startPos, const float* endPos,
                                     const dtQueryFilter* filter, float* t, float* hitNormal, uint32_t* hitFlags,
                                     float* cost, float* height) const
{
    if (t == nullptr || hitNormal == nullptr || hitFlags == nullptr || cost == nullptr || height == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *t = 0;
    *hitFlags = 0;
    *cost = 0;
    dtVset(hitNormal, 0, 0, 0);
    if (m_nav == nullptr || !m_nav->isValidPolyRef(startRef) || startPos == nullptr || !dtVisfinite(startPos) ||
        endPos == nullptr || !dtVisfinite(endPos) || filter == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *height = startPos[1];
    // The length includes the height difference, so a sloping segment costs more than its ground
    // distance.
    const float length = dtVdist(startPos, endPos);
    float verts[kNavMeshVertsPerPolygon * 3];
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    m_nav->getTileAndPolyByRefUnsafe(startRef, &tile, &poly);
    const dtMeshTile* lastTile = nullptr;
    const dtPoly* lastPoly = nullptr;
    // The fraction at which the current polygon was entered; its share of the segment runs from
    // here to tmax.
    float entry = 0.0f;
    int guard = m_nav->getTotalPolyCount() + 1;
    while (poly != nullptr && --guard >= 0)
    {
        const dtPolyRef ref = m_nav->getPolyRefBase(tile) | (dtPolyRef)(poly - tile->polys);
        // Tested on entry, after t was set to the crossing into this polygon. A refused one
        // therefore ends the walk at its edge, with hitFlags still those of the polygon before it.
        if (!filter->passFilter(ref, tile, poly))
            break;
        lastTile = tile;
        lastPoly = poly;
        *hitFlags = poly->flags;
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i)
            dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        float tmin, tmax;
        int segMin, segMax;
        if (!dtIntersectSegmentPoly2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax))
            break;
        const float areaCost = filter->getAreaCost(poly->getArea());
        // Leaving within the last ten-thousandth counts as arriving, so an end point on an edge
        // isn't reported as a hit or carried into the next polygon. For a length of 10 that
        // crosses at 0.4 from area cost 1 into cost 2, the total is 10 * 0.4 * 1 + 10 * 0.6 * 2 =
        // 16.
        if (segMax == -1 || tmax > 0.9999f)
        {
            // The segment ends inside this polygon.
            *cost += length * (1.0f - entry) * areaCost;
            *t = 1.0f;
            break;
        }
        *cost += length * (tmax - entry) * areaCost;
        entry = tmax;
        *t = tmax;
        const dtMeshTile* nextTile = nullptr;
        const dtPoly* nextPoly = nullptr;
        for (uint32_t i = poly->firstLink; i != kNavMeshNullLink; i = tile->links[i].next)
        {
            const dtLink* link = &tile->links[i];
            if ((int)link->edge != segMax)
                continue;
            const dtMeshTile* candidateTile = nullptr;
            const dtPoly* candidate = nullptr;
            m_nav->getTileAndPolyByRefUnsafe(link->ref, &candidateTile, &candidate);
            if (candidate->getType() == kNavMeshPolyTypeOffMesh)
                continue;
            nextTile = candidateTile;
            nextPoly = candidate;
            break;
        }
        if (nextPoly == nullptr)
        {
            // A wall: the edge's horizontal normal.
            const float* va = &verts[segMax * 3];
            const float* vb = &verts[(segMax + 1 < nv ? segMax + 1 : 0) * 3];
            hitNormal[0] = vb[2] - va[2];
            hitNormal[1] = 0;
            hitNormal[2] = -(vb[0] - va[0]);
            dtVnormalize(hitNormal);
            break;
        }
        tile = nextTile;
        poly = nextPoly;
    }
    float reached[3];
    // t is a true fraction here, at most 1, unlike raycast's FLT_MAX, so it can be used to
    // interpolate directly.
    dtVlerp(reached, startPos, endPos, *t);
    float h = 0;
    // The surface height comes from the last polygon that passed the filter. Without one, or if
    // the height can't be found, the height is taken along the straight segment.
    if (lastPoly != nullptr && polyHeight(lastTile, lastPoly, reached, &h))
        *height = h;
    else
        *height = startPos[1] + (endPos[1] - startPos[1]) * *t;
    return DT_SUCCESS;
}

// Writes six floats a segment, its two end points. Without segmentRefs it gives walls only; with
// it, passable stretches come too, with the neighbour's reference, and walls have reference 0.
dtStatus dtNavMeshQuery::getPolyWallSegments(dtPolyRef ref, const dtQueryFilter* filter, float* segmentVerts,
                                             dtPolyRef* segmentRefs, int* segmentCount, int maxSegments) const
{
    using namespace navmeshquerypaths_detail;
    if (segmentCount == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    *segmentCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (m_nav == nullptr || filter == nullptr || segmentVerts == nullptr || maxSegments < 0 ||
        dtStatusFailed(m_nav->getTileAndPolyByRef(ref, &tile, &poly)))
        return DT_FAILURE | DT_INVALID_PARAM;
    int n = 0;
    constexpr int kMaxIntervals = 16;
    SegmentInterval ints[kMaxIntervals];
    const bool storePortals = segmentRefs != nullptr;
    dtStatus status = DT_SUCCESS;
    auto store = [&](const float* vj, const float* vi, float tmin, float tmax, dtPolyRef segmentRef) {
        // Later segments are dropped once the buffer is full, but the loop runs on, so the count
        // stays at maxSegments and the status tells that some are absent.
        if (n >= maxSegments)
        {
            status |= DT_BUFFER_TOO_SMALL;
            return;
        }
        dtVlerp(&segmentVerts[n * 6], vj, vi, tmin);
        dtVlerp(&segmentVerts[n * 6 + 3], vj, vi, tmax);
        if (segmentRefs != nullptr)
            segmentRefs[n] = segmentRef;
        ++n;
    };
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        int nints = 0;
        if (poly->neis[j] & kNavMeshExternalLink)
        {
            // A tile border: walls where no link covers it.
            for (uint32_t k = poly->firstLink; k != kNavMeshNullLink; k = tile->links[k].next)
            {
                const dtLink* link = &tile->links[k];
                if (link->edge != j || link->ref == 0)
                    continue;
                const dtMeshTile* neiTile = nullptr;
                const dtPoly* neiPoly = nullptr;
                m_nav->getTileAndPolyByRefUnsafe(link->ref, &neiTile, &neiPoly);
                if (filter->passFilter(link->ref, neiTile, neiPoly))
                    InsertInterval(ints, nints, kMaxIntervals, link->bmin, link->bmax, link->ref);
            }
        }
        else
        {
            dtPolyRef neiRef = 0;
            if (poly->neis[j])
            {
                const uint32_t idx = (uint32_t)(poly->neis[j] - 1);
                neiRef = m_nav->getPolyRefBase(tile) | idx;
                if (!filter->passFilter(neiRef, tile, &tile->polys[idx]))
                    neiRef = 0;
            }
            // An open inner edge is of interest only to a caller that asked for portals.
            if (neiRef != 0 && !storePortals)
                continue;
            store(vj, vi, 0.0f, 1.0f, neiRef);
            continue;
        }
        // Sentinels just outside both ends of the edge let one loop find the gaps before, between
        // and after the links. An edge without links leaves only these two, and their gap, 0 to
        // 255, is the whole edge.
        InsertInterval(ints, nints, kMaxIntervals, -1, 0, 0);
        InsertInterval(ints, nints, kMaxIntervals, 255, 256, 0);
        // Starts at 1 because each step looks back at the interval before it. A single link over
        // 64..128 gives a wall 0..64 and the portal 64..128, then a wall 128..255 in front of the
        // end sentinel.
        for (int k = 1; k < nints; ++k)
        {
            if (storePortals && ints[k].ref != 0)
                store(vj, vi, ints[k].tmin / 255.0f, ints[k].tmax / 255.0f, ints[k].ref);
            const int imin = ints[k - 1].tmax;
            const int imax = ints[k].tmin;
            // Equal bounds mean that the two intervals touch, so there is no wall between them. A
            // link over 0..255 touches both sentinels and leaves none.
            if (imin != imax)
                store(vj, vi, imin / 255.0f, imax / 255.0f, 0);
        }
    }
    *segmentCount = n;
    return status;
}
} // namespace Ormel
