// Off-mesh connections of the navigation mesh: the static ones stored in the tiles, and the
// run-time ones added while the tiles stay loaded (their records and links live in the tile
// slots' run-time pools and never touch the tile data).

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/NavMesh/NavMeshCore.h"

namespace Ormel
{
namespace navmeshconnections_detail
{
// Stands for "no side": the point lies within the tile, or a link stays in its own tile.
constexpr uint8_t kInside = 0xFF;

// Numbers the eight directions round a tile from 0 at +x through 2 at +z, 4 at -x and 6 at -z,
// with the corners between them; height is ignored. The upper edges count as outside and the lower
// ones as inside, so a point on a shared border belongs to one tile. For a tile from 0 to 10, x =
// 10, z = 5 gives 0, x = 0, z = 5 is inside, and x = 12, z = -1 gives 7.
uint8_t ClassifyOffMeshPoint(const float* pt, const float* bmin, const float* bmax)
{
    enum
    {
        XP = 1 << 0,
        ZP = 1 << 1,
        XM = 1 << 2,
        ZM = 1 << 3
    };
    int outcode = 0;
    outcode |= pt[0] >= bmax[0] ? XP : 0;
    outcode |= pt[2] >= bmax[2] ? ZP : 0;
    outcode |= pt[0] < bmin[0] ? XM : 0;
    outcode |= pt[2] < bmin[2] ? ZM : 0;
    switch (outcode)
    {
    case XP: return 0;
    case XP | ZP: return 1;
    case ZP: return 2;
    case XM | ZP: return 3;
    case XM: return 4;
    case XM | ZM: return 5;
    case ZM: return 6;
    case XP | ZM: return 7;
    default: return kInside;
    }
}

// Doubles the pool, starting at 4, and chains the new records into the free list. Growing from 4
// to 8 gives 4, 5, 6, 7, end, with the head at 4. The free list must be empty on entry, since its
// head is overwritten. Indices stay valid but pointers and references to records do not, and a
// failed allocation leaves the old pool as it was.
template <class Record>
bool GrowPool(Record*& records, int32_t& capacity, int32_t& freeHead)
{
    const int32_t newCapacity = capacity == 0 ? 4 : capacity * 2;
    if (newCapacity <= capacity)
        return false;
    Record* grown = static_cast<Record*>(NavMeshAllocate(sizeof(Record) * (size_t)newCapacity));
    if (grown == nullptr)
        return false;
    if (capacity > 0)
        std::memcpy(grown, records, sizeof(Record) * (size_t)capacity);
    // Zeroed connection records read as not in use, so a reference to one that was not handed out
    // yet is refused.
    std::memset(grown + capacity, 0, sizeof(Record) * (size_t)(newCapacity - capacity));
    for (int32_t i = capacity; i < newCapacity; ++i)
        grown[i].next = i + 1 < newCapacity ? i + 1 : -1;
    NavMeshFree(records);
    records = grown;
    freeHead = capacity;
    capacity = newCapacity;
    return true;
}
// A record off the pool's free list, the pool grown first when it is empty; -1 without memory.
template <class Record>
int32_t PopRecord(Record*& records, int32_t& capacity, int32_t& freeHead)
{
    if (freeHead == -1 && !GrowPool(records, capacity, freeHead))
        return -1;
    const int32_t index = freeHead;
    freeHead = records[index].next;
    // Cuts the record off the free list, so it does not lead a walk into free records.
    records[index].next = -1;
    return index;
}
} // namespace navmeshconnections_detail

// Counts up in unsigned arithmetic, where wrapping is well defined, and skips 0: after -1 comes 1.
void dtNavMesh::advanceChangeStamp()
{
    m_changeStamp = (int32_t)((uint32_t)m_changeStamp + 1u);
    if (m_changeStamp == 0)
        m_changeStamp = 1;
}

// May move the tile's link pool, so a reference to a link must not be held across this call. It
// returns -1 without memory.
int32_t dtNavMesh::allocRuntimeLink(dtTileRuntime& runtime)
{
    return navmeshconnections_detail::PopRecord(runtime.links, runtime.linkCapacity, runtime.linkFree);
}

int32_t dtNavMesh::allocRuntimeConnection(dtTileRuntime& runtime)
{
    return navmeshconnections_detail::PopRecord(runtime.connections, runtime.connectionCapacity,
                                                runtime.connectionFree);
}

// Takes out the first link to target and returns it to the free list; a list without one is left
// alone. The head is passed by reference because removing the first link changes it. A polygon
// that is both start and end of a two-way connection holds two such links and needs two calls.
void dtNavMesh::removeRuntimeLinkFromList(dtTileRuntime& runtime, int32_t& head, dtPolyRef target)
{
    int32_t prev = -1;
    for (int32_t j = head; j != -1; prev = j, j = runtime.links[j].next)
    {
        if (runtime.links[j].ref != target)
            continue;
        const int32_t next = runtime.links[j].next;
        if (prev == -1)
            head = next;
        else
            runtime.links[prev].next = next;
        runtime.links[j].next = runtime.linkFree;
        runtime.linkFree = j;
        return;
    }
}

bool dtNavMesh::isRuntimeConnectionRef(dtPolyRef ref) const
{
    return getRuntimeConnection(ref) != nullptr;
}

// Run-time connections are numbered behind the tile's own polygons: with 50 polygons, record 3 has
// polygon number 53. The lookup refuses a reference whose salt is out of date, whose tile is
// empty, whose number belongs to a tile polygon, or whose record is not in use. The tile output is
// written only on success.
const dtRuntimeConnection* dtNavMesh::getRuntimeConnection(dtPolyRef ref, const dtMeshTile** tile) const
{
    if (ref == 0 || m_tiles == nullptr)
        return nullptr;
    uint32_t salt, it, ip;
    decodePolyId(ref, salt, it, ip);
    if (it >= (uint32_t)m_maxTiles || m_tiles[it].salt != salt || m_tiles[it].header == nullptr)
        return nullptr;
    const dtTileRuntime& runtime = m_runtime[it];
    if (ip < (uint32_t)runtime.polyCount)
        return nullptr;
    const uint32_t index = ip - (uint32_t)runtime.polyCount;
    if (index >= (uint32_t)runtime.connectionCapacity || !runtime.connections[index].used)
        return nullptr;
    if (tile != nullptr)
        *tile = &m_tiles[it];
    return &runtime.connections[index];
}

// Shares the checks of the const lookup and casts its result. When nothing is found, the tile
// output becomes null.
dtRuntimeConnection* dtNavMesh::getRuntimeConnectionMutable(dtPolyRef ref, dtMeshTile** tile)
{
    const dtMeshTile* found = nullptr;
    const dtRuntimeConnection* con = getRuntimeConnection(ref, &found);
    if (tile != nullptr)
        *tile = const_cast<dtMeshTile*>(found);
    return const_cast<dtRuntimeConnection*>(con);
}

// Only composes the reference; getRuntimeConnection decides whether the record is in use.
dtPolyRef dtNavMesh::getConnectionRef(int tileSlot, int index) const
{
    if (tileSlot < 0 || tileSlot >= m_maxTiles || m_tiles[tileSlot].header == nullptr || index < 0)
        return 0;
    return getPolyRefBase(&m_tiles[tileSlot]) | (dtPolyRef)(m_runtime[tileSlot].polyCount + index);
}

// Static connections are real polygons of the tile, numbered from offMeshBase, so the index is
// held against the header's count.
dtPolyRef dtNavMesh::getStaticConnectionRef(int tileSlot, int index) const
{
    if (tileSlot < 0 || tileSlot >= m_maxTiles || m_tiles[tileSlot].header == nullptr || index < 0 ||
        index >= m_tiles[tileSlot].header->offMeshConCount)
        return 0;
    return getPolyRefBase(&m_tiles[tileSlot]) | (dtPolyRef)(m_tiles[tileSlot].header->offMeshBase + index);
}

// Snaps both ends to polygons, stores a record in the start tile's pool and links it both ways
// round: the connection to its two polygons, and the polygons to the connection. Any failure
// returns 0 and takes back what was linked so far. The end may lie in the start tile or in a tile
// next to it, and only layer 0 is considered.
dtPolyRef dtNavMesh::addRuntimeConnection(const float* startPos, const float* endPos, uint32_t userId, bool bothWays,
                                          uint8_t area)
{
    using namespace navmeshconnections_detail;
    // The area is checked here because it later becomes a shift count for the flag bit.
    if (m_loadedTileCount == 0 || startPos == nullptr || endPos == nullptr || !dtVisfinite(startPos) ||
        !dtVisfinite(endPos) || area >= kNavMeshAreaCount)
        return 0;
    int tx, ty;
    calcTileLoc(startPos, &tx, &ty);
    dtMeshTile* startTile = getTileAtMutable(tx, ty, 0);
    if (startTile == nullptr)
        return 0;
    const uint8_t side = ClassifyOffMeshPoint(endPos, startTile->header->bmin, startTile->header->bmax);
    dtMeshTile* endTile = startTile;
    if (side != kInside)
    {
        dtMeshTile* neis[kNavMeshMaxNeighbourTiles];
        const int nneis = getNeighbourTilesAtMutable(tx, ty, side, neis, kNavMeshMaxNeighbourTiles);
        endTile = nullptr;
        for (int i = 0; i < nneis && endTile == nullptr; ++i)
            if (neis[i]->header->layer == 0)
                endTile = neis[i];
        if (endTile == nullptr)
            return 0;
    }
    const float radius = startTile->header->walkableRadius;
    const float climb = startTile->header->walkableClimb;
    const float halfExtents[3] = {radius, climb, radius};
    float snappedStart[3], snappedEnd[3];
    const dtPolyRef startPoly = findNearestPolyInTile(startTile, startPos, halfExtents, snappedStart);
    const dtPolyRef endPoly = findNearestPolyInTile(endTile, endPos, halfExtents, snappedEnd);
    if (startPoly == 0 || endPoly == 0)
        return 0;
    // The search used a box, this test a circle. With a radius of 0.5, a point snapped by 0.4 in
    // both x and z lies in the box, but 0.32 is more than 0.25, so it is refused.
    auto near = [&](const float* p, const float* q) {
        return dtSqr(p[0] - q[0]) + dtSqr(p[2] - q[2]) <= dtSqr(radius) && std::fabs(p[1] - q[1]) <= climb;
    };
    if (!near(startPos, snappedStart) || !near(endPos, snappedEnd))
        return 0;

    const int slot = (int)(startTile - m_tiles);
    dtTileRuntime& runtime = m_runtime[slot];
    const int32_t index = allocRuntimeConnection(runtime);
    if (index == -1)
        return 0;
    // A larger number would spill into the tile bits of the reference. With a mask of 1023 and
    // 1020 polygons, record 3 still fits and record 4 does not. The record is in no list yet, so
    // pushing it back on the free list is enough.
    if ((int64_t)runtime.polyCount + index > (int64_t)m_polyMask)
    {
        runtime.connections[index].next = runtime.connectionFree;
        runtime.connectionFree = index;
        return 0;
    }
    dtRuntimeConnection& con = runtime.connections[index];
    dtVcopy(con.startPos, startPos);
    dtVcopy(con.endPos, endPos);
    con.radius = radius;
    // Negative means that no cost of its own is set.
    con.cost = -1.0f;
    con.flags = bothWays ? kNavMeshConnectionBothWays : 0;
    con.side = side;
    con.userId = userId;
    // Must be set before any link is allocated, since a failure below removes the connection by
    // walking this list.
    con.firstLink = -1;
    dtVcopy(con.snappedStart, snappedStart);
    dtVcopy(con.snappedEnd, snappedEnd);
    con.reserved = 0;
    con.polyFlags = 1u << area;
    con.area = area;
    con.used = 1;
    con.next = runtime.connectionHead;
    runtime.connectionHead = index;
    const dtPolyRef ref = getPolyRefBase(startTile) | (dtPolyRef)(runtime.polyCount + index);

    // The connection's own links, to its start (edge 0) and end (edge 1) polygons.
    const dtPolyRef targets[2] = {endPoly, startPoly};
    // The end is linked first. Each link goes in at the head, so the finished list begins with the
    // start polygon.
    const uint8_t edges[2] = {1, 0};
    for (int k = 0; k < 2; ++k)
    {
        const int32_t l = allocRuntimeLink(runtime);
        if (l == -1)
        {
            // Works on a half-built connection, as the record is already marked used and listed,
            // and the removal tolerates polygons that have no link back.
            removeRuntimeConnection(ref);
            return 0;
        }
        dtRuntimeLink& link = runtime.links[l];
        link = dtRuntimeLink{targets[k], runtime.connections[index].firstLink, edges[k],
                             k == 0 ? side : kInside, 0, 0};
        runtime.connections[index].firstLink = l;
    }
    // The start polygon leads onto the connection; the end polygon too when it runs both ways.
    for (int k = 0; k < (bothWays ? 2 : 1); ++k)
    {
        dtMeshTile* tile = k == 0 ? startTile : endTile;
        // A polygon's links live in the pool of its own tile, which for the end may differ from
        // the tile holding the connection.
        dtTileRuntime& landRuntime = m_runtime[tile - m_tiles];
        const int32_t l = allocRuntimeLink(landRuntime);
        if (l == -1)
        {
            removeRuntimeConnection(ref);
            return 0;
        }
        int32_t& head = landRuntime.polyLinks[decodePolyIdPoly(k == 0 ? startPoly : endPoly)];
        // The link at the end polygon crosses the border the other way, so it takes the opposite
        // side: 4 for a connection that leaves by side 0.
        landRuntime.links[l] = dtRuntimeLink{ref, head, (uint8_t)k,
                                             k == 0 || side == kInside ? kInside : (uint8_t)dtOppositeTile(side), 0, 0};
        head = l;
    }
    advanceChangeStamp();
    return ref;
}

// Walks the connection's own links to find the polygons that may lead onto it, clears those
// entries, then frees the links and the record. The record can be handed out again under the same
// reference while the tile's salt stays the same, so callers must drop the reference.
dtStatus dtNavMesh::removeRuntimeConnection(dtPolyRef ref)
{
    dtMeshTile* tile = nullptr;
    dtRuntimeConnection* con = getRuntimeConnectionMutable(ref, &tile);
    if (con == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const int slot = (int)(tile - m_tiles);
    dtTileRuntime& runtime = m_runtime[slot];
    const int32_t index = (int32_t)(con - runtime.connections);
    for (int32_t l = con->firstLink; l != -1;)
    {
        // Copied, because the record's next field is about to be reused for the free list and the
        // walk still needs the old value.
        const dtRuntimeLink link = runtime.links[l];
        const uint32_t targetSlot = decodePolyIdTile(link.ref);
        // A target that no longer exists has no list to clean. The end polygon of a one-way
        // connection has no link back, and the search then simply finds nothing.
        if (isValidPolyRef(link.ref))
        {
            dtTileRuntime& landRuntime = m_runtime[targetSlot];
            removeRuntimeLinkFromList(landRuntime, landRuntime.polyLinks[decodePolyIdPoly(link.ref)], ref);
        }
        runtime.links[l].next = runtime.linkFree;
        runtime.linkFree = l;
        l = link.next;
    }
    con->firstLink = -1;
    int32_t prev = -1;
    // The list is singly linked, so the predecessor has to be found first. This must come before
    // the record joins the free list, which overwrites next.
    for (int32_t c = runtime.connectionHead; c != -1; prev = c, c = runtime.connections[c].next)
    {
        if (c != index)
            continue;
        if (prev == -1)
            runtime.connectionHead = con->next;
        else
            runtime.connections[prev].next = con->next;
        break;
    }
    con->used = 0;
    con->next = runtime.connectionFree;
    runtime.connectionFree = index;
    advanceChangeStamp();
    return DT_SUCCESS;
}

// Finds static connections only; ground polygons and run-time references give null.
const dtOffMeshConnection* dtNavMesh::getOffMeshConnectionByRef(dtPolyRef ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(getTileAndPolyByRef(ref, &tile, &poly)) || poly->getType() != kNavMeshPolyTypeOffMesh)
        return nullptr;
    const int index = (int)(poly - tile->polys) - tile->header->offMeshBase;
    if (index < 0 || index >= tile->header->offMeshConCount)
        return nullptr;
    return &tile->offMeshCons[index];
}

int dtNavMesh::getStaticConnectionIndex(dtPolyRef ref) const
{
    const dtOffMeshConnection* con = getOffMeshConnectionByRef(ref);
    if (con == nullptr)
        return -1;
    const dtMeshTile* tile = &m_tiles[decodePolyIdTile(ref)];
    return (int)(con - tile->offMeshCons);
}

// Tries the run-time records first, then the tile's stored ones, where the id is written into the
// tile data. The change stamp is not advanced, unlike for activity and cost.
dtStatus dtNavMesh::setConnectionUserId(dtPolyRef ref, uint32_t userId)
{
    if (dtRuntimeConnection* con = getRuntimeConnectionMutable(ref, nullptr))
    {
        con->userId = userId;
        return DT_SUCCESS;
    }
    if (const dtOffMeshConnection* con = getOffMeshConnectionByRef(ref))
    {
        const_cast<dtOffMeshConnection*>(con)->userId = userId;
        return DT_SUCCESS;
    }
    return DT_FAILURE | DT_INVALID_PARAM;
}

// The output is left untouched on failure.
dtStatus dtNavMesh::getConnectionUserId(dtPolyRef ref, uint32_t* userId) const
{
    if (userId == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (const dtRuntimeConnection* con = getRuntimeConnection(ref))
    {
        *userId = con->userId;
        return DT_SUCCESS;
    }
    if (const dtOffMeshConnection* con = getOffMeshConnectionByRef(ref))
    {
        *userId = con->userId;
        return DT_SUCCESS;
    }
    return DT_FAILURE | DT_INVALID_PARAM;
}

// Switches the flag bits and leaves the links alone, so turning a connection on again needs no
// relinking. Area 2 has flags 4 when active and 0 when not.
dtStatus dtNavMesh::setConnectionActive(dtPolyRef ref, bool active)
{
    if (dtRuntimeConnection* con = getRuntimeConnectionMutable(ref, nullptr))
    {
        con->polyFlags = active ? 1u << con->area : 0u;
        advanceChangeStamp();
        return DT_SUCCESS;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (getOffMeshConnectionByRef(ref) == nullptr || dtStatusFailed(getTileAndPolyByRef(ref, &tile, &poly)))
        return DT_FAILURE | DT_INVALID_PARAM;
    const_cast<dtPoly*>(poly)->flags = active ? 1u << poly->getArea() : 0u;
    advanceChangeStamp();
    return DT_SUCCESS;
}

dtStatus dtNavMesh::setConnectionCost(dtPolyRef ref, float cost)
{
    // Any negative cost, and NaN as well because the comparison fails, is stored as -1.
    const float stored = cost >= 0.0f ? cost : -1.0f;
    if (dtRuntimeConnection* con = getRuntimeConnectionMutable(ref, nullptr))
        con->cost = stored;
    else if (const dtOffMeshConnection* con = getOffMeshConnectionByRef(ref))
        const_cast<dtOffMeshConnection*>(con)->cost = stored;
    else
        return DT_FAILURE | DT_INVALID_PARAM;
    advanceChangeStamp();
    return DT_SUCCESS;
}

// Answers a real question only for a tile polygon and a run-time connection; any other pair gives
// true without a look at the links. The end polygon of a one-way connection gives false, because
// no link was added there, unless it is also the start polygon.
bool dtNavMesh::linksTo(dtPolyRef polyRef, dtPolyRef connectionRef) const
{
    if (!isRuntimeConnectionRef(connectionRef) || isRuntimeConnectionRef(polyRef))
        return true;
    if (!isValidPolyRef(polyRef))
        return false;
    const dtTileRuntime& runtime = m_runtime[decodePolyIdTile(polyRef)];
    for (int32_t l = runtime.polyLinks[decodePolyIdPoly(polyRef)]; l != -1; l = runtime.links[l].next)
        if (runtime.links[l].ref == connectionRef)
            return true;
    return false;
}

// Empties the pools of all tile slots at once. The polyLinks arrays stay allocated, but their
// heads must be reset, as they would otherwise index freed links. Old references then fail because
// the capacity is 0.
void dtNavMesh::discardRuntimeConnections()
{
    for (int i = 0; i < m_maxTiles; ++i)
    {
        dtTileRuntime& runtime = m_runtime[i];
        NavMeshFree(runtime.links);
        NavMeshFree(runtime.connections);
        runtime.links = nullptr;
        runtime.connections = nullptr;
        runtime.linkFree = runtime.connectionFree = runtime.connectionHead = -1;
        runtime.linkCapacity = runtime.connectionCapacity = 0;
        for (int p = 0; p < runtime.polyCount; ++p)
            runtime.polyLinks[p] = -1;
    }
}

// Gives the two ends in travel order, judged by the polygon the path comes from. A run-time
// connection returns its snapped points and fails when prevRef is not one of its polygons.
dtStatus dtNavMesh::getOffMeshConnectionPolyEndPoints(dtPolyRef prevRef, dtPolyRef polyRef, float* startPos,
                                                      float* endPos) const
{
    if (startPos == nullptr || endPos == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtMeshTile* tile = nullptr;
    if (const dtRuntimeConnection* con = getRuntimeConnection(polyRef, &tile))
    {
        const dtTileRuntime& runtime = m_runtime[tile - m_tiles];
        // If both ends lie on one polygon, the start link comes first in the list and the result
        // is the forward direction.
        for (int32_t l = con->firstLink; l != -1; l = runtime.links[l].next)
        {
            if (runtime.links[l].ref != prevRef)
                continue;
            const bool forward = runtime.links[l].edge == 0;
            dtVcopy(startPos, forward ? con->snappedStart : con->snappedEnd);
            dtVcopy(endPos, forward ? con->snappedEnd : con->snappedStart);
            return DT_SUCCESS;
        }
        return DT_FAILURE;
    }
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(getTileAndPolyByRef(polyRef, &tile, &poly)))
        return DT_FAILURE | DT_INVALID_PARAM;
    if (poly->getType() != kNavMeshPolyTypeOffMesh)
        return DT_FAILURE;
    // Forward is the default and also holds when no link with edge 0 exists. That link leads to
    // the start polygon; if it names another polygon than prevRef, the path entered from the end
    // and the two vertices are swapped.
    int idx0 = 0, idx1 = 1;
    for (uint32_t i = poly->firstLink; i != kNavMeshNullLink; i = tile->links[i].next)
    {
        if (tile->links[i].edge != 0)
            continue;
        if (tile->links[i].ref != prevRef)
        {
            idx0 = 1;
            idx1 = 0;
        }
        break;
    }
    dtVcopy(startPos, &tile->verts[poly->verts[idx0] * 3]);
    dtVcopy(endPos, &tile->verts[poly->verts[idx1] * 3]);
    return DT_SUCCESS;
}
} // namespace Ormel
