#pragma once
// The live navigation mesh: tiles of convex polygons in the engine's own tile format
// ("DNAV", version 13), the links between their polygons, and run-time off-mesh connections
// that come and go while the tiles stay loaded. A change stamp tells path users that the
// connections changed.
//
// A polygon reference is salt << (tileBits + polyBits) | tile slot << polyBits | polygon.
// A polygon index at or above the tile's polygon count names a run-time connection of the
// tile (index - polygon count in its connection pool).
//
// The status words, the reference type and the node pool and geometry helpers are the
// navigation library's format-free parts; the format and everything reading it are ours.
// Every count and index of a tile is checked when it is added: a tile that does not fit its
// own header is refused.

#include <cstddef>
#include <cstdint>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourStatus.h>

namespace Ormel
{
constexpr int32_t kNavMeshMagic = 0x444E4156;    // "DNAV"
constexpr int32_t kNavMeshVersion = 13;
constexpr int32_t kNavMeshSetMagic = 0x4D534554; // "MSET"
constexpr int32_t kNavMeshSetVersion = 1;
constexpr int kNavMeshVertsPerPolygon = 6;
constexpr uint32_t kNavMeshNullLink = 0xFFFFFFFFu;
constexpr uint16_t kNavMeshExternalLink = 0x8000;
constexpr uint8_t kNavMeshConnectionBothWays = 1;
constexpr uint8_t kNavMeshPolyTypeGround = 0;
constexpr uint8_t kNavMeshPolyTypeOffMesh = 1;
constexpr int kNavMeshAreaCount = 32;
// Header flags bit 0: heights come from the polygons themselves and the set has a height mesh.
constexpr uint32_t kNavMeshTileHeightMesh = 1;
// Tile flags of addTile: the mesh frees the data when the tile goes.
constexpr int kNavMeshTileFreeData = 1;
// The most tiles any tile-coordinate lookup hands back.
constexpr int kNavMeshMaxNeighbourTiles = 32;

// 104 bytes.
struct dtMeshHeader
{
    int32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

// 36 bytes.
struct dtPoly
{
    uint32_t firstLink;
    uint16_t verts[kNavMeshVertsPerPolygon];
    // 0 border, 1 + index a polygon of the tile, 0x8000 | side a tile border facing side 0-7.
    uint16_t neis[kNavMeshVertsPerPolygon];
    uint32_t flags;
    uint8_t vertCount;
    // Area in the low 6 bits, type in the top 2.
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t getArea() const { return areaAndType & 0x3F; }
    uint8_t getType() const { return areaAndType >> 6; }
    void setArea(uint8_t area) { areaAndType = (uint8_t)((areaAndType & 0xC0) | (area & 0x3F)); }
    void setType(uint8_t type) { areaAndType = (uint8_t)((areaAndType & 0x3F) | (type << 6)); }
};

// 12 bytes.
struct dtLink
{
    dtPolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

// 12 bytes.
struct dtPolyDetail
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

// 16 bytes.
struct dtBVNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;
};

// 40 bytes.
struct dtOffMeshConnection
{
    float pos[6];
    float rad;
    float cost;
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};

static_assert(sizeof(dtMeshHeader) == 104 && sizeof(dtPoly) == 36 && sizeof(dtLink) == 12 &&
                  sizeof(dtPolyDetail) == 12 && sizeof(dtBVNode) == 16 && sizeof(dtOffMeshConnection) == 40,
              "the tile format has no padding");

// A tile slot; the section pointers point into the tile data.
struct dtMeshTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    dtMeshHeader* header;
    dtPoly* polys;
    float* verts;
    dtLink* links;
    dtPolyDetail* detailMeshes;
    float* detailVerts;
    uint16_t* detailTris; // four entries a triangle
    dtBVNode* bvTree;
    dtOffMeshConnection* offMeshCons;
    unsigned char* data;
    int dataSize;
    int flags;
    dtMeshTile* next;
};

// A link that exists only at run time (to or from a run-time connection).
struct dtRuntimeLink
{
    dtPolyRef ref;
    int32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct dtRuntimeConnection
{
    float startPos[3];
    float endPos[3];
    float radius;
    float cost;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
    int32_t firstLink;
    float snappedStart[3];
    float snappedEnd[3];
    int32_t reserved;
    uint32_t polyFlags;
    uint8_t area;
    // Whether the record is in use (a freed record's reference is invalid).
    uint8_t used;
    int32_t next;
};

// The run-time part of a tile slot.
struct dtTileRuntime
{
    int polyCount;
    int32_t* polyLinks;
    int32_t linkFree;
    int32_t linkCapacity;
    dtRuntimeLink* links;
    int32_t connectionFree;
    int32_t connectionCapacity;
    dtRuntimeConnection* connections;
    int32_t connectionHead;
    // The sign of the polygons' winding seen from above (1 or -1), from the first polygon
    // with an area: the path search's heuristic tells the outer side of an edge by it.
    int32_t winding;
};

struct dtNavMeshParams
{
    float orig[3];
    float tileWidth;
    float tileHeight;
    int maxTiles;
    int maxPolys;
};

// Allocation of the whole navigation code: the engine memory manager, navigation label,
// 16-byte aligned. Also installed as the navigation library's allocator (its node pools).
void* NavMeshAllocate(size_t size);
void NavMeshFree(void* block);
void InstallNavMeshAllocator();

// Checks every count and index of a tile against its own data (sizes, vertex, neighbour,
// detail, bounding-volume and off-mesh indices, areas and types, finite values). Magic and
// version are the caller's. True when the tile may be read without further checks.
bool ValidateNavMeshTileData(const unsigned char* data, int dataSize);

class dtNavMesh
{
public:
    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    dtStatus init(const dtNavMeshParams& params, int tileSlots);
    // A navigation-mesh set ("MSET", version 1): the mesh copies and owns every listed tile.
    dtStatus initFromSet(const unsigned char* data, size_t size);
    // The set's tile record at position index replaces the tile in slot index.
    dtStatus restoreTile(const unsigned char* data, size_t size, int index);

    const dtNavMeshParams& getParams() const { return m_params; }
    dtStatus addTile(unsigned char* data, int dataSize, int flags, dtTileRef lastRef, dtTileRef* result);
    dtStatus removeTile(dtTileRef ref, unsigned char** data, int* dataSize);

    void calcTileLoc(const float* pos, int* tx, int* ty) const;
    const dtMeshTile* getTileAt(int x, int y, int layer) const;
    int getTilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const;
    int getNeighbourTilesAt(int x, int y, int side, const dtMeshTile** tiles, int maxTiles) const;
    int getMaxTiles() const { return m_maxTiles; }
    const dtMeshTile* getTile(int i) const { return i >= 0 && i < m_maxTiles ? &m_tiles[i] : nullptr; }
    int getLoadedTileCount() const { return m_loadedTileCount; }
    int getTotalPolyCount() const { return m_totalPolyCount; }
    bool getTileBounds(int& minX, int& minY, int& maxX, int& maxY) const;

    dtTileRef getTileRef(const dtMeshTile* tile) const;
    dtPolyRef getPolyRefBase(const dtMeshTile* tile) const;
    dtStatus getTileAndPolyByRef(dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const;
    void getTileAndPolyByRefUnsafe(dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const;
    bool isValidPolyRef(dtPolyRef ref) const;

    dtPolyRef encodePolyId(uint32_t salt, uint32_t tile, uint32_t poly) const
    {
        return (salt << (m_polyBits + m_tileBits)) | (tile << m_polyBits) | poly;
    }
    void decodePolyId(dtPolyRef ref, uint32_t& salt, uint32_t& tile, uint32_t& poly) const
    {
        salt = (ref >> (m_polyBits + m_tileBits)) & m_saltMask;
        tile = (ref >> m_polyBits) & m_tileMask;
        poly = ref & m_polyMask;
    }
    uint32_t decodePolyIdTile(dtPolyRef ref) const { return (ref >> m_polyBits) & m_tileMask; }
    uint32_t decodePolyIdPoly(dtPolyRef ref) const { return ref & m_polyMask; }
    int getSaltBits() const { return m_saltBits; }
    int getTileBits() const { return m_tileBits; }
    int getPolyBits() const { return m_polyBits; }

    // ---- Off-mesh connections, static and run-time -------------------------------------------
    // Start and end point in travel order for an agent that comes from prevRef.
    dtStatus getOffMeshConnectionPolyEndPoints(dtPolyRef prevRef, dtPolyRef polyRef, float* startPos,
                                               float* endPos) const;
    const dtOffMeshConnection* getOffMeshConnectionByRef(dtPolyRef ref) const;
    dtPolyRef addRuntimeConnection(const float* startPos, const float* endPos, uint32_t userId, bool bothWays,
                                   uint8_t area);
    dtStatus removeRuntimeConnection(dtPolyRef ref);
    dtStatus setConnectionUserId(dtPolyRef ref, uint32_t userId);
    dtStatus getConnectionUserId(dtPolyRef ref, uint32_t* userId) const;
    dtStatus setConnectionActive(dtPolyRef ref, bool active);
    dtStatus setConnectionCost(dtPolyRef ref, float cost);
    int getStaticConnectionIndex(dtPolyRef ref) const;
    dtPolyRef getConnectionRef(int tileSlot, int index) const;
    // The reference of the tile's baked off-mesh connection index (after its ground polygons), 0
    // when the slot holds no tile or the tile has no such connection.
    dtPolyRef getStaticConnectionRef(int tileSlot, int index) const;
    bool linksTo(dtPolyRef polyRef, dtPolyRef connectionRef) const;
    void discardRuntimeConnections();
    int32_t getChangeStamp() const { return m_changeStamp; }
    // Advances whenever a tile is added or removed: a sliced search checks its polygons again
    // only after a change.
    uint32_t getTileGeneration() const { return m_tileGeneration; }
    // Tests start the stamp near its wrap.
    void setChangeStamp(int32_t stamp) { m_changeStamp = stamp; }

    // The run-time connection a reference names, with its tile; null for any other reference.
    const dtRuntimeConnection* getRuntimeConnection(dtPolyRef ref, const dtMeshTile** tile = nullptr) const;
    bool isRuntimeConnectionRef(dtPolyRef ref) const;
    // The run-time link list of a ground polygon (its head, -1 for none) and the tile's pool.
    const dtTileRuntime* getTileRuntime(const dtMeshTile* tile) const;

    // ---- Geometry helpers shared with the query ----------------------------------------------
    // The nearest point on the polygon (its detail triangles, or its own triangle fan when the
    // tile's heights come from the polygons); whether the position lies over the polygon.
    void closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const;
    // The height of the polygon's surface at pos; false when pos is not over it.
    bool getPolyHeight(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* height) const;
    int queryPolygonsInTile(const dtMeshTile* tile, const float* qmin, const float* qmax, dtPolyRef* polys,
                            int maxPolys) const;
    dtPolyRef findNearestPolyInTile(const dtMeshTile* tile, const float* center, const float* halfExtents,
                                    float* nearestPt) const;
    // Every candidate polygon index of the tile for the box, in tree order.
    template <class Visit>
    static void forPolygonsInTile(const dtMeshTile* tile, const float* qmin, const float* qmax, Visit&& visit);

private:
    dtMeshTile* getTileAtMutable(int x, int y, int layer);
    int getTilesAtMutable(int x, int y, dtMeshTile** tiles, int maxTiles) const;
    int getNeighbourTilesAtMutable(int x, int y, int side, dtMeshTile** tiles, int maxTiles) const;
    void connectIntLinks(dtMeshTile* tile);
    void baseOffMeshLinks(dtMeshTile* tile);
    void connectExtLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    void connectExtOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    void unconnectLinks(dtMeshTile* tile, dtMeshTile* target);
    int findConnectingPolys(const float* va, const float* vb, const dtMeshTile* tile, int side, dtPolyRef* con,
                            float* conarea, int maxcon) const;
    void releaseRuntime(int slot);
    void dropRuntimeLinksInto(dtTileRuntime& runtime, uint32_t targetSlot);
    int32_t allocRuntimeLink(dtTileRuntime& runtime);
    int32_t allocRuntimeConnection(dtTileRuntime& runtime);
    void removeRuntimeLinkFromList(dtTileRuntime& runtime, int32_t& head, dtPolyRef target);
    dtRuntimeConnection* getRuntimeConnectionMutable(dtPolyRef ref, dtMeshTile** tile);
    void advanceChangeStamp();

    dtNavMeshParams m_params;
    float m_orig[3];
    float m_tileWidth, m_tileHeight;
    int m_maxTiles;
    int m_tileLutSize;
    int m_tileLutMask;
    dtMeshTile** m_posLookup;
    dtMeshTile* m_nextFree;
    dtMeshTile* m_tiles;
    dtTileRuntime* m_runtime;
    int m_saltBits, m_tileBits, m_polyBits;
    uint32_t m_saltMask, m_tileMask, m_polyMask;
    int32_t m_changeStamp;
    uint32_t m_tileGeneration;
    int m_loadedTileCount;
    int m_totalPolyCount;
    int m_minTileX, m_minTileY, m_maxTileX, m_maxTileY;
};

dtNavMesh* dtAllocNavMesh();
void dtFreeNavMesh(dtNavMesh* mesh);

// Visits the candidate polygons of a tile overlapping the box: the bounding-volume tree when
// the tile has one, else every ground polygon's vertex bounds. Quantisation is clamped so that
// no value leaves the 16-bit range.
template <class Visit>
inline void dtNavMesh::forPolygonsInTile(const dtMeshTile* tile, const float* qmin, const float* qmax, Visit&& visit)
{
    if (tile->bvTree != nullptr)
    {
        const dtBVNode* node = &tile->bvTree[0];
        const dtBVNode* end = &tile->bvTree[tile->header->bvNodeCount];
        const float* tbmin = tile->header->bmin;
        const float* tbmax = tile->header->bmax;
        const float qfac = tile->header->bvQuantFactor;
        unsigned short bmin[3], bmax[3];
        for (int a = 0; a < 3; ++a)
        {
            const float lo = dtClamp(qmin[a], tbmin[a], tbmax[a]) - tbmin[a];
            const float hi = dtClamp(qmax[a], tbmin[a], tbmax[a]) - tbmin[a];
            const float qlo = dtClamp(qfac * lo, 0.0f, 65535.0f);
            const float qhi = dtClamp(qfac * hi + 1.0f, 0.0f, 65535.0f);
            bmin[a] = (unsigned short)((unsigned short)qlo & 0xfffe);
            bmax[a] = (unsigned short)((unsigned short)qhi | 1);
        }
        while (node < end)
        {
            const bool overlap = dtOverlapQuantBounds(bmin, bmax, node->bmin, node->bmax);
            const bool isLeaf = node->i >= 0;
            if (isLeaf && overlap)
                visit(node->i);
            if (overlap || isLeaf)
                ++node;
            else
                node += -node->i;
        }
        return;
    }
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const dtPoly* p = &tile->polys[i];
        if (p->getType() == kNavMeshPolyTypeOffMesh)
            continue;
        float bmin[3], bmax[3];
        const float* v = &tile->verts[p->verts[0] * 3];
        dtVcopy(bmin, v);
        dtVcopy(bmax, v);
        for (int j = 1; j < p->vertCount; ++j)
        {
            v = &tile->verts[p->verts[j] * 3];
            dtVmin(bmin, v);
            dtVmax(bmax, v);
        }
        if (dtOverlapBounds(qmin, qmax, bmin, bmax))
            visit(i);
    }
}
} // namespace Ormel
