/*
 * Stores a navigation mesh as tiles, each a binary blob used in place, and links polygons across
 * them. Tile data enters through addTile, directly or from a saved set; it checks the blob, takes
 * a slot from the free list, hashes it by grid position and joins it to the tiles around it.
 * removeTile undoes this in the neighbours, then frees the slot under a new salt so that old
 * references fail. The geometry queries at the end serve callers, and also addTile, which uses
 * them to land off-mesh connections. init must succeed before tiles can be added, and memory goes
 * through NavMeshAllocate and NavMeshFree.
 */
#include "Runtime/NavMesh/NavMeshCore.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>

#include "Runtime/Core/Allocator/MemoryManager.h"

namespace Ormel
{
namespace navmeshcore_detail
{
// Takes the place of a side number, 0 to 7, when a link or connection does not cross to another
// grid cell.
constexpr uint8_t kInsideTile = 0xFF;
// Triangle flags hold two bits per edge: edge k sits at bits 2k and 2k+1, so this value is shifted
// by 0, 2 or 4 to test or set edges 0, 1 and 2.
constexpr uint16_t kDetailEdgeBoundary = 0x01;

// Adapter to the signature Detour expects. The hint is dropped, so temporary and permanent blocks
// are treated alike.
void* DetourAllocate(size_t size, dtAllocHint)
{
    return NavMeshAllocate(size);
}

void DetourFree(void* block)
{
    NavMeshFree(block);
}

bool Finite(float value)
{
    return std::isfinite(value);
}

bool AllFinite(const float* values, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Copies the bytes instead of casting the pointer, because a record in a saved set can begin at an
// address that is not a multiple of 4.
int32_t ReadInt32(const unsigned char* data)
{
    int32_t value;
    std::memcpy(&value, data, 4);
    return value;
}

float ReadFloat(const unsigned char* data)
{
    float value;
    std::memcpy(&value, data, 4);
    return value;
}

// The arithmetic is unsigned, so negative coordinates and overflow wrap in a defined way. The mask
// must be a power of two minus one, as init makes it, for the result to be a valid bucket.
// Different positions can share a bucket, so lookups still compare coordinates.
uint32_t ComputeTileHash(int x, int y, int mask)
{
    const uint32_t h1 = 0x8DA6B343u;
    const uint32_t h2 = 0xD8163841u;
    const uint32_t n = h1 * (uint32_t)x + h2 * (uint32_t)y;
    return n & (uint32_t)mask;
}

// Gives the fixed coordinate of a border edge: x for sides 0 and 4, z for sides 2 and 6. Two edges
// can join only if these nearly agree.
float GetSlabCoord(const float* va, int side)
{
    if (side == 0 || side == 4)
        return va[0];
    if (side == 2 || side == 6)
        return va[2];
    return 0.0f;
}

// Projects an edge onto the plane of its border. Element 0 is the position along the border (z for
// sides 0 and 4, x for 2 and 6) and element 1 is the height. The end with the smaller position
// goes to bmin, which OverlapSlabs relies on; bmin can therefore hold the greater height.
void CalcSlabEndPoints(const float* va, const float* vb, float* bmin, float* bmax, int side)
{
    if (side == 0 || side == 4)
    {
        if (va[2] < vb[2])
        {
            bmin[0] = va[2]; bmin[1] = va[1];
            bmax[0] = vb[2]; bmax[1] = vb[1];
        }
        else
        {
            bmin[0] = vb[2]; bmin[1] = vb[1];
            bmax[0] = va[2]; bmax[1] = va[1];
        }
    }
    else if (side == 2 || side == 6)
    {
        if (va[0] < vb[0])
        {
            bmin[0] = va[0]; bmin[1] = va[1];
            bmax[0] = vb[0]; bmax[1] = vb[1];
        }
        else
        {
            bmin[0] = vb[0]; bmin[1] = vb[1];
            bmax[0] = va[0]; bmax[1] = va[1];
        }
    }
    else
    {
        // Diagonal sides have no shared edge. With everything 0, and the px of 0.01 that
        // findConnectingPolys passes, OverlapSlabs gets minx 0.01 and maxx -0.01 and refuses the
        // pair.
        bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0.0f;
    }
}

// Takes edges in the form made by CalcSlabEndPoints. px is the amount cut from each end along the
// border and py the climb height.
bool OverlapSlabs(const float* amin, const float* amax, const float* bmin, const float* bmax, float px, float py)
{
    // The extents along the border, shrunk a little at both ends, must overlap.
    const float minx = dtMax(amin[0] + px, bmin[0] + px);
    const float maxx = dtMin(amax[0] - px, bmax[0] - px);
    // Edges that merely touch at a corner stop here. With px 0.01, an edge from 0 to 5 and one
    // from 5 to 9 give minx 5.01 and maxx 4.99.
    if (minx > maxx)
        return false;
    // Over the overlap the edges must be close in height or cross.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float aminy = ad * minx + ak;
    const float amaxy = ad * maxx + ak;
    const float bminy = bd * minx + bk;
    const float bmaxy = bd * maxx + bk;
    const float dmin = bminy - aminy;
    const float dmax = bmaxy - amaxy;
    // Opposite signs mean one edge starts below the other and ends above it, so they cross within
    // the overlap and the climb limit need not be met at either end.
    if (dmin * dmax < 0)
        return true;
    // Compared squared to avoid taking absolute values. With a climb of 0.5 the threshold is 1, so
    // a gap of up to 1 unit at either end of the overlap is enough.
    const float thr = dtSqr(py * 2);
    return dmin * dmin <= thr || dmax * dmax <= thr;
}

// Maps a fraction along an edge to 0..255, rounding down: 0.5 gives 127. Values outside 0..1 are
// clamped before the cast, whose result would otherwise be undefined.
uint8_t ToPortalByte(float t)
{
    // Written as a negation so that NaN, for which every comparison is false, also gives 0.
    if (!(t > 0.0f))
        return 0;
    if (t > 1.0f)
        return 255;
    return (uint8_t)(t * 255.0f);
}

// The vertices of a height triangle of the polygon: its detail triangle j, or triangle j of
// its own fan when the tile has no detail triangles for it. Edge flags come back too.
struct HeightTriangles
{
    const dtMeshTile* tile;
    const dtPoly* poly;
    // Null exactly when fan is true; count and get test fan before they touch it.
    const dtPolyDetail* detail;
    bool fan;

    // The polygon's index comes from pointer subtraction, so p must point into the polys array of
    // this same tile, not to a copy.
    HeightTriangles(const dtMeshTile* t, const dtPoly* p) : tile(t), poly(p), detail(nullptr), fan(true)
    {
        const int ip = (int)(p - t->polys);
        // Off-mesh polygons can lie past the last detail mesh and then become fans. With 2
        // vertices such a fan has 2 - 2 = 0 triangles, so loops over it do nothing.
        if ((t->header->flags & kNavMeshTileHeightMesh) == 0 && ip < t->header->detailMeshCount)
        {
            detail = &t->detailMeshes[ip];
            fan = false;
        }
    }
    int count() const { return fan ? dtMax(0, (int)poly->vertCount - 2) : detail->triCount; }
    // Fills v with pointers into the tile's data, valid while the tile is loaded. The optional
    // indices number the polygon's own vertices first and its detail vertices after them, which
    // lets a caller recognise an edge shared by two triangles. The return value holds the edge
    // flags.
    uint16_t get(int j, const float* v[3], int* index = nullptr) const
    {
        if (fan)
        {
            if (index != nullptr)
            {
                index[0] = 0;
                index[1] = j + 1;
                index[2] = j + 2;
            }
            v[0] = &tile->verts[poly->verts[0] * 3];
            v[1] = &tile->verts[poly->verts[j + 1] * 3];
            v[2] = &tile->verts[poly->verts[j + 2] * 3];
            // Edge 1 (v1-v2) is always on the outline; edge 0 for the first triangle and
            // edge 2 for the last.
            uint16_t flags = (uint16_t)(kDetailEdgeBoundary << 2);
            // A quad gives 0x05 for its first triangle and 0x14 for its second, leaving the
            // diagonal unmarked. A lone triangle is both first and last and gets 0x15, all three
            // edges.
            if (j == 0)
                flags |= kDetailEdgeBoundary;
            if (j == count() - 1)
                flags |= (uint16_t)(kDetailEdgeBoundary << 4);
            return flags;
        }
        // Four 16-bit values per triangle: three vertex indices and the edge flags.
        const uint16_t* t = &tile->detailTris[(detail->triBase + (uint32_t)j) * 4];
        for (int k = 0; k < 3; ++k)
        {
            if (index != nullptr)
                index[k] = t[k];
            // Indices below vertCount name polygon corners, the rest detail vertices counted from
            // vertBase. In a polygon of 5 vertices, index 7 is detail vertex vertBase + 2.
            // ValidateNavMeshTileData has checked these ranges.
            if (t[k] < poly->vertCount)
                v[k] = &tile->verts[poly->verts[t[k]] * 3];
            else
                v[k] = &tile->detailVerts[(detail->vertBase + (t[k] - poly->vertCount)) * 3];
        }
        return t[3];
    }
};

// The nearest point of the polygon's height triangles' edges (outline edges only when asked).
void ClosestPointOnDetailEdges(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* closest,
                               bool onlyBoundary)
{
    const HeightTriangles triangles(tile, poly);
    // The distance is measured in x and z alone, while the result is interpolated in all three
    // axes, so closest gets the height of the edge at that point.
    float dmin = FLT_MAX;
    float tmin = 0;
    const float* pmin = nullptr;
    const float* pmax = nullptr;
    const uint16_t anyBoundary = (uint16_t)(kDetailEdgeBoundary | (kDetailEdgeBoundary << 2) | (kDetailEdgeBoundary << 4));
    for (int i = 0; i < triangles.count(); ++i)
    {
        const float* v[3];
        int index[3];
        const uint16_t flags = triangles.get(i, v, index);
        if (onlyBoundary && (flags & anyBoundary) == 0)
            continue;
        // j trails k by one, so the edges come as 2-0, 0-1 and 1-2. Edge j starts at vertex j,
        // which is why its flags are found by shifting j * 2.
        for (int k = 0, j = 2; k < 3; j = k++)
        {
            const bool boundary = ((flags >> (j * 2)) & 0x3) & kDetailEdgeBoundary;
            // Inner edges are shared by two triangles: visit each once.
            if (!boundary && (onlyBoundary || index[j] < index[k]))
                continue;
            float t;
            const float d = dtDistancePtSegSqr2D(pos, v[j], v[k], t);
            if (d < dmin)
            {
                dmin = d;
                tmin = t;
                pmin = v[j];
                pmax = v[k];
            }
        }
    }
    // Nothing was measured, for instance because the polygon has no triangles. The caller still
    // gets a defined point, its own position.
    if (pmin == nullptr)
    {
        dtVcopy(closest, pos);
        return;
    }
    dtVlerp(closest, pmin, pmax, tmin);
}

} // namespace navmeshcore_detail

// Tile copies, link heads, the slot arrays and the mesh object itself come from here and go back
// through NavMeshFree. Detour's own allocations join them once InstallNavMeshAllocator has run.
void* NavMeshAllocate(size_t size)
{
    return MallocWithLabel(size, 16, kMemNavigation, 0, "", __LINE__);
}

void NavMeshFree(void* block)
{
    FreeWithLabel(block, kMemNavigation);
}

// Sets both of Detour's hooks together, since a block must be freed by the partner of the function
// that allocated it.
void InstallNavMeshAllocator()
{
    dtAllocSetCustom(navmeshcore_detail::DetourAllocate, navmeshcore_detail::DetourFree);
}

namespace navmeshcore_detail
{
// Installed before main, so that no block of the library's is freed by another allocator than
// the one that made it.
const bool s_NavMeshAllocatorInstalled = (InstallNavMeshAllocator(), true);
} // namespace navmeshcore_detail

// Checks the counts, indices and floats that later code uses without testing again. It reads the
// blob in place and does not look at magic, version or alignment; addTile does that before calling
// it.
bool ValidateNavMeshTileData(const unsigned char* data, int dataSize)
{
    using namespace navmeshcore_detail;
    if (data == nullptr || dataSize < (int)sizeof(dtMeshHeader))
        return false;
    const dtMeshHeader* h = reinterpret_cast<const dtMeshHeader*>(data);
    const int32_t counts[] = {h->polyCount, h->vertCount, h->maxLinkCount, h->detailMeshCount, h->detailVertCount,
                              h->detailTriCount, h->bvNodeCount, h->offMeshConCount, h->offMeshBase};
    // Negative counts must go first: the size sum and the section offsets below are built from
    // them.
    for (int32_t c : counts)
        if (c < 0)
            return false;
    // Summed in 64 bits, so that large counts cannot wrap round to a believable size. The total
    // must equal dataSize exactly; spare bytes at the end are refused too.
    const int64_t need = (int64_t)sizeof(dtMeshHeader) + 12 * (int64_t)h->vertCount + 36 * (int64_t)h->polyCount +
                         12 * (int64_t)h->maxLinkCount + 12 * (int64_t)h->detailMeshCount +
                         12 * (int64_t)h->detailVertCount + 8 * (int64_t)h->detailTriCount +
                         16 * (int64_t)h->bvNodeCount + 40 * (int64_t)h->offMeshConCount;
    if (need != dataSize)
        return false;
    // Vertex indices are 16 bits wide, so at most 0x10000 vertices can be named. The last two
    // tests keep the off-mesh range inside the polygon array; the subtraction cannot go negative
    // because offMeshBase was compared first.
    if (h->polyCount > 0xFFFF || h->vertCount > 0x10000 || h->offMeshBase > h->polyCount ||
        h->offMeshConCount > h->polyCount - h->offMeshBase)
        return false;
    const float headerFloats[] = {h->walkableHeight, h->walkableRadius, h->walkableClimb, h->bmin[0], h->bmin[1],
                                  h->bmin[2], h->bmax[0], h->bmax[1], h->bmax[2], h->bvQuantFactor};
    if (!AllFinite(headerFloats, 10) || h->walkableRadius < 0 || h->walkableClimb < 0 || h->bvQuantFactor < 0)
        return false;

    // The sections follow the header in a fixed order: vertices, polygons, links, detail meshes,
    // detail vertices, detail triangles, tree nodes, off-mesh connections. addTile walks the same
    // layout with the same sizes, so a change here has to be made there as well.
    const unsigned char* d = data + sizeof(dtMeshHeader);
    const float* verts = reinterpret_cast<const float*>(d);
    d += 12 * (size_t)h->vertCount;
    const dtPoly* polys = reinterpret_cast<const dtPoly*>(d);
    d += 36 * (size_t)h->polyCount;
    d += 12 * (size_t)h->maxLinkCount;
    const dtPolyDetail* details = reinterpret_cast<const dtPolyDetail*>(d);
    d += 12 * (size_t)h->detailMeshCount;
    const float* detailVerts = reinterpret_cast<const float*>(d);
    d += 12 * (size_t)h->detailVertCount;
    const uint16_t* detailTris = reinterpret_cast<const uint16_t*>(d);
    d += 8 * (size_t)h->detailTriCount;
    const dtBVNode* nodes = reinterpret_cast<const dtBVNode*>(d);
    d += 16 * (size_t)h->bvNodeCount;
    const dtOffMeshConnection* cons = reinterpret_cast<const dtOffMeshConnection*>(d);

    if (!AllFinite(verts, 3 * (int64_t)h->vertCount) || !AllFinite(detailVerts, 3 * (int64_t)h->detailVertCount))
        return false;
    for (int i = 0; i < h->polyCount; ++i)
    {
        const dtPoly& p = polys[i];
        // Polygons are sorted by kind: ground ones below offMeshBase, off-mesh ones from there on.
        // Other loops rely on this order instead of testing the type.
        const bool offMesh = i >= h->offMeshBase;
        if (p.getType() != (offMesh ? kNavMeshPolyTypeOffMesh : kNavMeshPolyTypeGround) ||
            p.getArea() >= kNavMeshAreaCount)
            return false;
        // An off-mesh polygon is a segment of two points. The upper limit for ground polygons
        // protects the fixed vertex array in getPolyHeight.
        if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > kNavMeshVertsPerPolygon))
            return false;
        for (int j = 0; j < p.vertCount; ++j)
        {
            if (p.verts[j] >= h->vertCount)
                return false;
            // 0 means no neighbour, n means polygon n - 1 of this tile, and the external bit means
            // a border whose low bits give the side. So 5 leads to polygon 4.
            const uint16_t nei = p.neis[j];
            if (nei & kNavMeshExternalLink)
            {
                if ((nei & 0x7FFF) >= 8)
                    return false;
            }
            else if (nei != 0 && (int)nei - 1 >= h->polyCount)
                return false;
        }
    }
    // Every ground polygon needs its detail sub-mesh unless heights come from the polygons.
    if ((h->flags & kNavMeshTileHeightMesh) == 0 && h->detailMeshCount < h->offMeshBase)
        return false;
    for (int i = 0; i < h->detailMeshCount; ++i)
    {
        const dtPolyDetail& m = details[i];
        // Added in 64 bits because the bases come from the data and could overflow 32.
        if ((int64_t)m.vertBase + m.vertCount > h->detailVertCount ||
            (int64_t)m.triBase + m.triCount > h->detailTriCount)
            return false;
        // Sub-meshes from offMeshBase on are checked for range alone. This test also keeps
        // polys[i] below in bounds when there are more detail meshes than polygons.
        if (i >= h->offMeshBase)
            continue;
        const int nv = polys[i].vertCount;
        for (int t = 0; t < m.triCount; ++t)
        {
            const uint16_t* tri = &detailTris[((size_t)m.triBase + (size_t)t) * 4];
            // An index is either a polygon corner or, less nv, a detail vertex of this sub-mesh.
            // With nv 6 and 2 detail vertices, 7 passes and 8 does not.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= nv && tri[k] - nv >= m.vertCount)
                    return false;
        }
    }
    for (int i = 0; i < h->bvNodeCount; ++i)
    {
        const int32_t index = nodes[i].i;
        // A leaf holds a polygon index; a negative value is the distance to skip when the node's
        // box is missed. Node 3 with -4 leads to 7, so at least 7 nodes are needed; landing
        // exactly on the count ends the walk.
        if (index >= 0 ? index >= h->polyCount : (int64_t)i - (int64_t)index > h->bvNodeCount)
            return false;
    }
    for (int i = 0; i < h->offMeshConCount; ++i)
    {
        const dtOffMeshConnection& c = cons[i];
        // baseOffMeshLinks and connectExtOffMeshLinks index the polygon array with c.poly and
        // write to that polygon's two vertices, so it must be an off-mesh one.
        if (c.poly < h->offMeshBase || c.poly >= h->polyCount || (c.side >= 8 && c.side != kInsideTile))
            return false;
        if (!AllFinite(c.pos, 6) || !Finite(c.rad) || c.rad < 0 || !Finite(c.cost))
            return false;
    }
    return true;
}

// The tile range starts inverted, minimum at INT_MAX and maximum at INT_MIN, so the first tile
// added sets both ends and getTileBounds can tell that none has been.
dtNavMesh::dtNavMesh()
    : m_params(), m_orig{0, 0, 0}, m_tileWidth(0), m_tileHeight(0), m_maxTiles(0), m_tileLutSize(0),
      m_tileLutMask(0), m_posLookup(nullptr), m_nextFree(nullptr), m_tiles(nullptr), m_runtime(nullptr),
      m_saltBits(0), m_tileBits(0), m_polyBits(0), m_saltMask(0), m_tileMask(0), m_polyMask(0), m_changeStamp(1), m_tileGeneration(0),
      m_loadedTileCount(0), m_totalPolyCount(0), m_minTileX(INT_MAX), m_minTileY(INT_MAX), m_maxTileX(INT_MIN),
      m_maxTileY(INT_MIN)
{
}

dtNavMesh::~dtNavMesh()
{
    // m_maxTiles stays 0 until init has all its arrays, so a mesh that was never set up skips the
    // loop. Blobs added without kNavMeshTileFreeData belong to the caller and are left alone.
    for (int i = 0; i < m_maxTiles; ++i)
    {
        releaseRuntime(i);
        if (m_tiles[i].flags & kNavMeshTileFreeData)
            NavMeshFree(m_tiles[i].data);
    }
    NavMeshFree(m_runtime);
    NavMeshFree(m_tiles);
    NavMeshFree(m_posLookup);
}

// The object is built in memory from NavMeshAllocate, so it has to be released with dtFreeNavMesh
// and not with delete. The result is null when memory runs out; init still has to be called.
dtNavMesh* dtAllocNavMesh()
{
    void* memory = NavMeshAllocate(sizeof(dtNavMesh));
    return memory != nullptr ? new (memory) dtNavMesh() : nullptr;
}

void dtFreeNavMesh(dtNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    mesh->~dtNavMesh();
    NavMeshFree(mesh);
}

// params decides how a reference is divided into salt, tile and polygon bits, while tileSlots is
// the number of tiles that can be loaded at once. References saved under other params would decode
// differently.
dtStatus dtNavMesh::init(const dtNavMeshParams& params, int tileSlots)
{
    // A mesh is set up once. Running again would drop the arrays and the tiles in them.
    if (m_tiles != nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (params.maxTiles <= 0 || params.maxPolys <= 0 || tileSlots <= 0 || !dtVisfinite(params.orig) ||
        !std::isfinite(params.tileWidth) || !std::isfinite(params.tileHeight) || params.tileWidth <= 0 ||
        params.tileHeight <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    const int tileBits = (int)dtIlog2(dtNextPow2((unsigned int)params.maxTiles));
    const int polyBits = (int)dtIlog2(dtNextPow2((unsigned int)params.maxPolys));
    // A reference is 32 bits and the salt gets what the two indices leave. With 256 tiles and 1024
    // polygons, 8 and 10 bits are used and 14 remain. Tile and polygon bits together may therefore
    // reach 22 at most.
    const int saltBits = dtMin(31, 32 - tileBits - polyBits);
    // Fewer salt bits would let stale references come back to life too soon.
    if (saltBits < 10)
        return DT_FAILURE | DT_INVALID_PARAM;
    // The limit is the rounded-up power of two, not maxTiles itself: a maxTiles of 100 takes 7
    // bits and allows 128 slots.
    if ((int64_t)tileSlots > ((int64_t)1 << tileBits))
        return DT_FAILURE | DT_INVALID_PARAM;

    m_params = params;
    dtVcopy(m_orig, params.orig);
    m_tileWidth = params.tileWidth;
    m_tileHeight = params.tileHeight;
    m_tileBits = tileBits;
    m_polyBits = polyBits;
    m_saltBits = saltBits;
    m_tileMask = (uint32_t)(((uint64_t)1 << tileBits) - 1);
    m_polyMask = (uint32_t)(((uint64_t)1 << polyBits) - 1);
    m_saltMask = (uint32_t)(((uint64_t)1 << saltBits) - 1);

    // About four slots per bucket: 100 slots give 25, rounded up to 32 buckets and a mask of 31.
    // Under 4 slots the division gives 0, which dtNextPow2 returns as 0, hence the minimum of 1.
    m_tileLutSize = (int)dtNextPow2((unsigned int)(tileSlots / 4));
    if (m_tileLutSize == 0)
        m_tileLutSize = 1;
    m_tileLutMask = m_tileLutSize - 1;

    m_tiles = static_cast<dtMeshTile*>(NavMeshAllocate(sizeof(dtMeshTile) * (size_t)tileSlots));
    m_runtime = static_cast<dtTileRuntime*>(NavMeshAllocate(sizeof(dtTileRuntime) * (size_t)tileSlots));
    m_posLookup = static_cast<dtMeshTile**>(NavMeshAllocate(sizeof(dtMeshTile*) * (size_t)m_tileLutSize));
    // All three pointers go back to null, so the destructor does not free them twice and init can
    // be tried again.
    if (m_tiles == nullptr || m_runtime == nullptr || m_posLookup == nullptr)
    {
        NavMeshFree(m_tiles);
        NavMeshFree(m_runtime);
        NavMeshFree(m_posLookup);
        m_tiles = nullptr;
        m_runtime = nullptr;
        m_posLookup = nullptr;
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    }
    m_maxTiles = tileSlots;
    std::memset(m_tiles, 0, sizeof(dtMeshTile) * (size_t)tileSlots);
    std::memset(m_posLookup, 0, sizeof(dtMeshTile*) * (size_t)m_tileLutSize);
    m_nextFree = nullptr;
    // Built from the back so that slot 0 ends up at the head and slots are handed out in rising
    // order. Salts start at 1 because a salt of 0 would make the reference to polygon 0 of slot 0
    // equal to 0, meaning none.
    for (int i = tileSlots - 1; i >= 0; --i)
    {
        m_tiles[i].salt = 1;
        m_tiles[i].next = m_nextFree;
        m_nextFree = &m_tiles[i];
        dtTileRuntime& runtime = m_runtime[i];
        runtime = dtTileRuntime{0, nullptr, -1, 0, nullptr, -1, 0, nullptr, -1, 1};
    }
    return DT_SUCCESS;
}

// Reads a header of 40 bytes, then for each tile a reference, a size and the tile's bytes. The
// blob is copied from, so the caller may free it afterwards. After a failure in the second pass
// the mesh keeps the tiles added so far.
dtStatus dtNavMesh::initFromSet(const unsigned char* data, size_t size)
{
    using namespace navmeshcore_detail;
    constexpr size_t kSetHeader = 40;
    // The length is tested in steps, 4, 8 and then 40 bytes, so a short blob with a foreign magic
    // or version still reports that as the cause.
    if (data == nullptr || size < 4)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (ReadInt32(data) != kNavMeshSetMagic)
        return DT_FAILURE | DT_WRONG_MAGIC;
    if (size < 8)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (ReadInt32(data + 4) != kNavMeshSetVersion)
        return DT_FAILURE | DT_WRONG_VERSION;
    if (size < kSetHeader)
        return DT_FAILURE | DT_INVALID_PARAM;
    const int32_t tileCount = ReadInt32(data + 8);
    // Every record needs its reference and size: a count beyond that cannot be right.
    if (tileCount < 0 || (uint64_t)tileCount * 8 > size - kSetHeader)
        return DT_FAILURE | DT_INVALID_PARAM;
    // An empty set counts as success but skips init: the mesh has no slots, and addTile will
    // refuse tiles until init is called.
    if (tileCount == 0)
        return DT_SUCCESS;
    dtNavMeshParams params;
    for (int a = 0; a < 3; ++a)
        params.orig[a] = ReadFloat(data + 12 + 4 * a);
    params.tileWidth = ReadFloat(data + 24);
    params.tileHeight = ReadFloat(data + 28);
    params.maxTiles = ReadInt32(data + 32);
    params.maxPolys = ReadInt32(data + 36);

    // The records must lie inside the blob before anything is made.
    size_t offset = kSetHeader;
    for (int32_t i = 0; i < tileCount; ++i)
    {
        if (size - offset < 8)
            return DT_FAILURE | DT_INVALID_PARAM;
        const int32_t tileSize = ReadInt32(data + offset + 4);
        offset += 8;
        // Compared with what is left instead of adding to offset first, so the sum cannot
        // overflow.
        if (tileSize < 0 || (size_t)tileSize > size - offset)
            return DT_FAILURE | DT_INVALID_PARAM;
        offset += (size_t)tileSize;
    }

    // One slot per record, empty records included. A record's reference names its slot, so its
    // tile index must be below tileCount or addTile refuses it.
    dtStatus status = init(params, tileCount);
    if (dtStatusFailed(status))
        return status;
    offset = kSetHeader;
    for (int32_t i = 0; i < tileCount; ++i)
    {
        const dtTileRef ref = (dtTileRef)ReadInt32(data + offset);
        const int32_t tileSize = ReadInt32(data + offset + 4);
        offset += 8;
        const unsigned char* tileData = data + offset;
        offset += (size_t)tileSize;
        if (ref == 0 || tileSize == 0)
            continue;
        // The copy gives the tile memory the mesh can own and write to, and removes any odd
        // alignment the record had inside the set; addTile insists on 4 bytes.
        unsigned char* copy = static_cast<unsigned char*>(NavMeshAllocate((size_t)tileSize));
        if (copy == nullptr)
            return DT_FAILURE | DT_OUT_OF_MEMORY;
        std::memcpy(copy, tileData, (size_t)tileSize);
        // Passing the stored reference puts the tile back in the same slot with the same salt, so
        // polygon references saved with this set stay valid.
        status = addTile(copy, tileSize, kNavMeshTileFreeData, ref, nullptr);
        if (dtStatusFailed(status))
        {
            // A failed addTile has not taken the data, even with kNavMeshTileFreeData, so the copy
            // is still ours to free.
            NavMeshFree(copy);
            return status;
        }
    }
    return DT_SUCCESS;
}

// Reloads one tile from the set this mesh was made from. The index serves as both record number
// and slot number, so the set must hold its records in slot order.
dtStatus dtNavMesh::restoreTile(const unsigned char* data, size_t size, int index)
{
    using namespace navmeshcore_detail;
    if (data == nullptr || size < 40 || m_tiles == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (ReadInt32(data) != kNavMeshSetMagic)
        return DT_FAILURE | DT_WRONG_MAGIC;
    if (ReadInt32(data + 4) != kNavMeshSetVersion)
        return DT_FAILURE | DT_WRONG_VERSION;
    if (index < 0 || index >= m_maxTiles)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtMeshTile* slot = &m_tiles[index];
    // The present tile has to go first, because addTile accepts neither a slot in use nor a second
    // tile at the same position and layer. If a later step fails, the slot stays empty.
    if (slot->header != nullptr)
        removeTile(getTileRef(slot), nullptr, nullptr);
    const int32_t tileCount = ReadInt32(data + 8);
    if (tileCount < 0 || index >= tileCount)
        return DT_FAILURE | DT_INVALID_PARAM;
    size_t offset = 40;
    // Records vary in size, so the ones before the wanted one must be stepped over. The loop needs
    // no end condition: it returns at index at the latest.
    for (int32_t i = 0;; ++i)
    {
        if (size - offset < 8)
            return DT_FAILURE | DT_INVALID_PARAM;
        const dtTileRef ref = (dtTileRef)ReadInt32(data + offset);
        const int32_t tileSize = ReadInt32(data + offset + 4);
        offset += 8;
        if (tileSize < 0 || (size_t)tileSize > size - offset)
            return DT_FAILURE | DT_INVALID_PARAM;
        if (i < index)
        {
            offset += (size_t)tileSize;
            continue;
        }
        if (ref == 0 || tileSize == 0)
            return DT_FAILURE | DT_INVALID_PARAM;
        unsigned char* copy = static_cast<unsigned char*>(NavMeshAllocate((size_t)tileSize));
        if (copy == nullptr)
            return DT_FAILURE | DT_OUT_OF_MEMORY;
        std::memcpy(copy, data + offset, (size_t)tileSize);
        // The freed slot is taken again, with the salt it has now.
        const dtTileRef slotRef = encodePolyId(slot->salt, (uint32_t)index, 0);
        // The salt comes from the slot and not from the set. removeTile has just raised it, so
        // references to the tile that was unloaded do not come back to life.
        const dtStatus status = addTile(copy, tileSize, kNavMeshTileFreeData, slotRef, nullptr);
        if (dtStatusFailed(status))
            NavMeshFree(copy);
        return status;
    }
}

// Rounds down and not towards zero: with origin 0 and width 32, x = -1 falls in tile -1. The
// grid's second axis is world z.
void dtNavMesh::calcTileLoc(const float* pos, int* tx, int* ty) const
{
    const float limit = 16777216.0f;
    float fx = (pos[0] - m_orig[0]) / m_tileWidth;
    float fy = (pos[2] - m_orig[2]) / m_tileHeight;
    // Converting NaN or a value outside the int range to int is undefined, so NaN becomes 0 and
    // the rest is clamped to 2^24 either way before the cast.
    fx = std::isnan(fx) ? 0.0f : dtClamp(fx, -limit, limit);
    fy = std::isnan(fy) ? 0.0f : dtClamp(fy, -limit, limit);
    *tx = (int)std::floor(fx);
    *ty = (int)std::floor(fy);
}

// Returns false, with an inverted range, while no tile has been added. removeTile does not narrow
// the range, so treat it as an outer limit and not as proof that a tile is there.
bool dtNavMesh::getTileBounds(int& minX, int& minY, int& maxX, int& maxY) const
{
    minX = m_minTileX;
    minY = m_minTileY;
    maxX = m_maxTileX;
    maxY = m_maxTileY;
    return m_minTileX <= m_maxTileX;
}

dtMeshTile* dtNavMesh::getTileAtMutable(int x, int y, int layer)
{
    if (m_posLookup == nullptr)
        return nullptr;
    // The chain can hold tiles of other positions that hash alike, hence the full comparison. A
    // tile's next field serves this chain while loaded and the free list while not.
    dtMeshTile* tile = m_posLookup[navmeshcore_detail::ComputeTileHash(x, y, m_tileLutMask)];
    for (; tile != nullptr; tile = tile->next)
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    return nullptr;
}

const dtMeshTile* dtNavMesh::getTileAt(int x, int y, int layer) const
{
    return const_cast<dtNavMesh*>(this)->getTileAtMutable(x, y, layer);
}

// Collects all layers at one position. Tiles beyond maxTiles are dropped, and the count returned
// is that of the tiles written, so a full array may mean there were more.
int dtNavMesh::getTilesAtMutable(int x, int y, dtMeshTile** tiles, int maxTiles) const
{
    if (m_posLookup == nullptr)
        return 0;
    int n = 0;
    dtMeshTile* tile = m_posLookup[navmeshcore_detail::ComputeTileHash(x, y, m_tileLutMask)];
    for (; tile != nullptr; tile = tile->next)
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && n < maxTiles)
            tiles[n++] = tile;
    return n;
}

int dtNavMesh::getTilesAt(int x, int y, const dtMeshTile** tiles, int maxTiles) const
{
    return getTilesAtMutable(x, y, const_cast<dtMeshTile**>(tiles), maxTiles);
}

int dtNavMesh::getNeighbourTilesAtMutable(int x, int y, int side, dtMeshTile** tiles, int maxTiles) const
{
    // Sides run round the tile in steps of 45 degrees: 0 is +x, 2 is +z, 4 is -x, 6 is -z, and odd
    // ones are corners. Side 3 of tile (5, 5) is (4, 6).
    static const int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    if (side < 0 || side > 7)
        return 0;
    // Tile coordinates come from the data: the step must not leave the int range.
    const int64_t nx = (int64_t)x + kStepX[side];
    const int64_t ny = (int64_t)y + kStepY[side];
    if (nx < INT_MIN || nx > INT_MAX || ny < INT_MIN || ny > INT_MAX)
        return 0;
    return getTilesAtMutable((int)nx, (int)ny, tiles, maxTiles);
}

int dtNavMesh::getNeighbourTilesAt(int x, int y, int side, const dtMeshTile** tiles, int maxTiles) const
{
    return getNeighbourTilesAtMutable(x, y, side, const_cast<dtMeshTile**>(tiles), maxTiles);
}

// The polygon part is 0, so a polygon's reference is made by putting its index into the low bits
// with an or. The pointer must be to a slot of this mesh, as the index is a subtraction.
dtTileRef dtNavMesh::getTileRef(const dtMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    const uint32_t it = (uint32_t)(tile - m_tiles);
    return (dtTileRef)encodePolyId(tile->salt, it, 0);
}

dtPolyRef dtNavMesh::getPolyRefBase(const dtMeshTile* tile) const
{
    return getTileRef(tile);
}

// Checks the reference before using it; tile and poly are written on success alone.
dtStatus dtNavMesh::getTileAndPolyByRef(dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const
{
    if (ref == 0 || m_tiles == nullptr)
        return DT_FAILURE;
    uint32_t salt, it, ip;
    decodePolyId(ref, salt, it, ip);
    if (it >= (uint32_t)m_maxTiles)
        return DT_FAILURE | DT_INVALID_PARAM;
    // A slot is reused under a new salt, so a reference to the tile it held before fails here. The
    // header test catches an empty slot whose salt happens to match.
    if (m_tiles[it].salt != salt || m_tiles[it].header == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    if (ip >= (uint32_t)m_tiles[it].header->polyCount)
        return DT_FAILURE | DT_INVALID_PARAM;
    *tile = &m_tiles[it];
    *poly = &m_tiles[it].polys[ip];
    return DT_SUCCESS;
}

// Makes none of the checks of getTileAndPolyByRef. Use it for references just taken from this
// mesh, with no tile removed in between.
void dtNavMesh::getTileAndPolyByRefUnsafe(dtPolyRef ref, const dtMeshTile** tile, const dtPoly** poly) const
{
    uint32_t salt, it, ip;
    decodePolyId(ref, salt, it, ip);
    *tile = &m_tiles[it];
    *poly = &m_tiles[it].polys[ip];
}

bool dtNavMesh::isValidPolyRef(dtPolyRef ref) const
{
    const dtMeshTile* tile;
    const dtPoly* poly;
    return dtStatusSucceed(getTileAndPolyByRef(ref, &tile, &poly));
}

const dtTileRuntime* dtNavMesh::getTileRuntime(const dtMeshTile* tile) const
{
    return tile != nullptr ? &m_runtime[tile - m_tiles] : nullptr;
}

// ---- Adding and removing tiles -----------------------------------------------------------------

dtStatus dtNavMesh::addTile(unsigned char* data, int dataSize, int flags, dtTileRef lastRef, dtTileRef* result)
{
    using namespace navmeshcore_detail;
    // On success the mesh uses data in place and writes to it, so it must stay alive and must not
    // be shared with another mesh. With kNavMeshTileFreeData it is freed on removal. On failure it
    // remains the caller's.
    if (m_tiles == nullptr || data == nullptr || dataSize < 8)
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(data);
    if (ReadInt32(data) != kNavMeshMagic)
        return DT_FAILURE | DT_WRONG_MAGIC;
    if (ReadInt32(data + 4) != kNavMeshVersion)
        return DT_FAILURE | DT_WRONG_VERSION;
    // The sections are read in place: they need the data's 4-byte alignment.
    if ((reinterpret_cast<uintptr_t>(data) & 3) != 0 || !ValidateNavMeshTileData(data, dataSize))
        return DT_FAILURE | DT_INVALID_PARAM;
    // Polygon references (and those of the tile's run-time connections) need the polygon bits.
    if ((int64_t)header->polyCount > (int64_t)m_polyMask)
        return DT_FAILURE | DT_INVALID_PARAM;
    // One tile per position and layer; the old one must be removed before its replacement is
    // added.
    if (getTileAt(header->x, header->y, header->layer) != nullptr)
        return DT_FAILURE;

    // The run-time link heads first: past this point nothing fails but the slot.
    int32_t* polyLinks = nullptr;
    if (header->polyCount > 0)
    {
        polyLinks = static_cast<int32_t*>(NavMeshAllocate(sizeof(int32_t) * (size_t)header->polyCount));
        if (polyLinks == nullptr)
            return DT_FAILURE | DT_OUT_OF_MEMORY;
        for (int i = 0; i < header->polyCount; ++i)
            polyLinks[i] = -1;
    }
    // Used for the failures after the link heads exist. Up to that point no list of the mesh has
    // changed, except where a slot was found, and then nothing fails any more.
    auto refuse = [&](dtStatus status) {
        NavMeshFree(polyLinks);
        return status;
    };

    dtMeshTile* tile = nullptr;
    // Without a reference the first free slot will do, and it keeps its present salt. With one,
    // exactly that slot is needed, so the free list is searched for it and it is unhooked from
    // wherever it stands.
    if (lastRef == 0)
    {
        if (m_nextFree != nullptr)
        {
            tile = m_nextFree;
            m_nextFree = tile->next;
            tile->next = nullptr;
        }
    }
    else
    {
        uint32_t salt, tileIndex, poly;
        decodePolyId(lastRef, salt, tileIndex, poly);
        // Salt 0 would give polygon references of 0, which mean none.
        if (salt == 0)
            return refuse(DT_FAILURE | DT_INVALID_PARAM);
        if (tileIndex >= (uint32_t)m_maxTiles)
            return refuse(DT_FAILURE | DT_OUT_OF_MEMORY);
        dtMeshTile* target = &m_tiles[tileIndex];
        dtMeshTile* prev = nullptr;
        tile = m_nextFree;
        while (tile != nullptr && tile != target)
        {
            prev = tile;
            tile = tile->next;
        }
        // The search ran off the end: the slot asked for is already in use.
        if (tile != target)
            return refuse(DT_FAILURE | DT_OUT_OF_MEMORY);
        if (prev == nullptr)
            m_nextFree = tile->next;
        else
            prev->next = tile->next;
        tile->salt = salt;
    }
    if (tile == nullptr)
        return refuse(DT_FAILURE | DT_OUT_OF_MEMORY);

    // From here next belongs to the bucket's chain; its use for the free list ended above. The
    // tile is entered before linking, so the lookup at its own position will return it too.
    const uint32_t h = ComputeTileHash(header->x, header->y, m_tileLutMask);
    tile->next = m_posLookup[h];
    m_posLookup[h] = tile;

    unsigned char* d = data + sizeof(dtMeshHeader);
    tile->header = reinterpret_cast<dtMeshHeader*>(data);
    tile->verts = reinterpret_cast<float*>(d);
    d += 12 * (size_t)header->vertCount;
    tile->polys = reinterpret_cast<dtPoly*>(d);
    d += 36 * (size_t)header->polyCount;
    tile->links = reinterpret_cast<dtLink*>(d);
    d += 12 * (size_t)header->maxLinkCount;
    tile->detailMeshes = reinterpret_cast<dtPolyDetail*>(d);
    d += 12 * (size_t)header->detailMeshCount;
    tile->detailVerts = reinterpret_cast<float*>(d);
    d += 12 * (size_t)header->detailVertCount;
    tile->detailTris = reinterpret_cast<uint16_t*>(d);
    d += 8 * (size_t)header->detailTriCount;
    tile->bvTree = header->bvNodeCount > 0 ? reinterpret_cast<dtBVNode*>(d) : nullptr;
    d += 16 * (size_t)header->bvNodeCount;
    tile->offMeshCons = reinterpret_cast<dtOffMeshConnection*>(d);

    // Chains all links into one free list, index to index. The pool's size is fixed by the data
    // and is shared by inner, border and off-mesh links.
    tile->linksFreeList = header->maxLinkCount > 0 ? 0 : kNavMeshNullLink;
    for (int i = 0; i < header->maxLinkCount; ++i)
        tile->links[i].next = i + 1 < header->maxLinkCount ? (uint32_t)(i + 1) : kNavMeshNullLink;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    // The order matters. connectIntLinks resets the head of each polygon's list, so it must come
    // before anything that adds links. baseOffMeshLinks comes next because the neighbours' pass
    // reads a missing first link as a start that did not land.
    connectIntLinks(tile);
    baseOffMeshLinks(tile);

    dtMeshTile* neis[kNavMeshMaxNeighbourTiles];
    int nneis = getTilesAtMutable(header->x, header->y, neis, kNavMeshMaxNeighbourTiles);
    for (int j = 0; j < nneis; ++j)
    {
        if (neis[j] == tile)
            continue;
        // Links run one way and live in the tile they start from, so each pair is joined in both
        // directions. Side -1 means another layer at the same position, where border edges of all
        // directions are tried.
        connectExtLinks(tile, neis[j], -1);
        connectExtLinks(neis[j], tile, -1);
        connectExtOffMeshLinks(tile, neis[j], -1);
        connectExtOffMeshLinks(neis[j], tile, -1);
    }
    for (int i = 0; i < 8; ++i)
    {
        nneis = getNeighbourTilesAtMutable(header->x, header->y, i, neis, kNavMeshMaxNeighbourTiles);
        for (int j = 0; j < nneis; ++j)
        {
            connectExtLinks(tile, neis[j], i);
            // Seen from the neighbour the shared border has the opposite number: its side 4
            // touches our side 0.
            connectExtLinks(neis[j], tile, dtOppositeTile(i));
            connectExtOffMeshLinks(tile, neis[j], i);
            connectExtOffMeshLinks(neis[j], tile, dtOppositeTile(i));
        }
    }

    const int slot = (int)(tile - m_tiles);
    // The runtime record takes over polyLinks; releaseRuntime frees it. The -1 values stand for
    // empty lists.
    dtTileRuntime& runtime = m_runtime[slot];
    runtime = dtTileRuntime{header->polyCount, polyLinks, -1, 0, nullptr, -1, 0, nullptr, -1, 1};
    for (int i = 0; i < header->offMeshBase; ++i)
    {
        const dtPoly& p = tile->polys[i];
        float area = 0;
        for (int a = 0, b = p.vertCount - 1; a < p.vertCount; b = a++)
        {
            const float* va = &tile->verts[p.verts[a] * 3];
            const float* vb = &tile->verts[p.verts[b] * 3];
            // Sums the cross products in x and z, twice the signed area, of which the sign alone
            // is used. The corners (0,0), (1,0), (1,1) give 1 and so winding 1; in reverse order
            // they give -1. Polygons with no area are passed over, and the first with one decides
            // for the whole tile.
            area += vb[0] * va[2] - va[0] * vb[2];
        }
        if (area != 0)
        {
            runtime.winding = area > 0 ? 1 : -1;
            break;
        }
    }

    ++m_loadedTileCount;
    ++m_tileGeneration;
    m_totalPolyCount += header->polyCount;
    m_minTileX = dtMin(m_minTileX, header->x);
    m_minTileY = dtMin(m_minTileY, header->y);
    m_maxTileX = dtMax(m_maxTileX, header->x);
    m_maxTileY = dtMax(m_maxTileY, header->y);
    if (result != nullptr)
        *result = getTileRef(tile);
    return DT_SUCCESS;
}

// Links polygons to neighbours inside the tile. It also starts each polygon's list afresh, so it
// may run just once per load, before any other links are added.
void dtNavMesh::connectIntLinks(dtMeshTile* tile)
{
    const dtPolyRef base = getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtPoly* poly = &tile->polys[i];
        poly->firstLink = kNavMeshNullLink;
        if (poly->getType() == kNavMeshPolyTypeOffMesh)
            continue;
        // From the last edge to the first, each at the front: the list runs in edge order.
        for (int j = poly->vertCount - 1; j >= 0; --j)
        {
            // Skips two cases at once: 0 is an edge without neighbour, and border edges have the
            // top bit set, which makes them negative as a signed 16-bit value.
            if ((int16_t)poly->neis[j] <= 0)
                continue;
            // When the pool is used up the link is left out and the tile still loads, with that
            // passage missing.
            const uint32_t idx = tile->linksFreeList;
            if (idx == kNavMeshNullLink)
                continue;
            tile->linksFreeList = tile->links[idx].next;
            dtLink* link = &tile->links[idx];
            link->ref = base | (dtPolyRef)(poly->neis[j] - 1);
            link->edge = (uint8_t)j;
            link->side = navmeshcore_detail::kInsideTile;
            link->bmin = link->bmax = 0;
            link->next = poly->firstLink;
            poly->firstLink = idx;
        }
    }
}

namespace navmeshcore_detail
{
// Takes the head of the tile's free list, or returns kNavMeshNullLink when none is left; the
// callers then leave the link out.
uint32_t AllocLink(dtMeshTile* tile)
{
    const uint32_t idx = tile->linksFreeList;
    if (idx == kNavMeshNullLink)
        return kNavMeshNullLink;
    tile->linksFreeList = tile->links[idx].next;
    return idx;
}

// Overwrites the link's next, so a caller walking a list must read it first. The link must already
// be out of its polygon's list.
void FreeLink(dtMeshTile* tile, uint32_t link)
{
    tile->links[link].next = tile->linksFreeList;
    tile->linksFreeList = link;
}

// Adds at the front of the polygon's list with an empty portal range, as suits off-mesh links,
// which have no shared edge.
void PushLink(dtMeshTile* tile, dtPoly* poly, dtPolyRef ref, uint8_t edge, uint8_t side)
{
    const uint32_t idx = AllocLink(tile);
    if (idx == kNavMeshNullLink)
        return;
    dtLink* link = &tile->links[idx];
    link->ref = ref;
    link->edge = edge;
    link->side = side;
    link->bmin = link->bmax = 0;
    link->next = poly->firstLink;
    poly->firstLink = idx;
}
} // namespace navmeshcore_detail

// Connects the ends of the tile's own off-mesh connections to its ground. The start always belongs
// to this tile; the end is handled here if it lies inside and by connectExtOffMeshLinks if it lies
// in another tile.
void dtNavMesh::baseOffMeshLinks(dtMeshTile* tile)
{
    using namespace navmeshcore_detail;
    const dtPolyRef base = getPolyRefBase(tile);
    for (int i = 0; i < tile->header->offMeshConCount; ++i)
    {
        dtOffMeshConnection* con = &tile->offMeshCons[i];
        dtPoly* poly = &tile->polys[con->poly];
        const float halfExtents[3] = {con->rad, tile->header->walkableClimb, con->rad};
        for (int end = 0; end < 2; ++end)
        {
            if (end == 1 && con->side != kInsideTile)
                continue;
            const float* p = &con->pos[end * 3];
            float nearestPt[3];
            const dtPolyRef ref = findNearestPolyInTile(tile, p, halfExtents, nearestPt);
            if (ref == 0)
                continue;
            // The search box is square, so its corners reach beyond the radius. With radius 1, a
            // point 0.9 away in both x and z is in the box but 1.27 away, and is refused.
            if (dtSqr(nearestPt[0] - p[0]) + dtSqr(nearestPt[2] - p[2]) > dtSqr(con->rad))
                continue;
            // Moves the polygon's end onto the mesh surface. This writes into the tile's data;
            // con->pos keeps the original point.
            dtVcopy(&tile->verts[poly->verts[end] * 3], nearestPt);
            PushLink(tile, poly, ref, (uint8_t)end, kInsideTile);
            // The link from the ground onto the connection is always made at the start. At the far
            // end it exists just for two-way connections, so a one-way one can be left there but
            // not entered.
            if (end == 0 || (con->flags & kNavMeshConnectionBothWays))
            {
                dtPoly* landPoly = &tile->polys[decodePolyIdPoly(ref)];
                // 0xFF as edge tells that this link does not leave through an edge of the ground
                // polygon.
                PushLink(tile, landPoly, base | con->poly, 0xFF, kInsideTile);
            }
        }
    }
}

// Finds polygons of tile whose border edge on the given side meets edge va-vb. side is counted
// from tile, so the caller passes the opposite of its own. For each match con gets the reference
// and conarea the shared stretch along the border, as two floats in world units.
int dtNavMesh::findConnectingPolys(const float* va, const float* vb, const dtMeshTile* tile, int side,
                                   dtPolyRef* con, float* conarea, int maxcon) const
{
    using namespace navmeshcore_detail;
    if (tile == nullptr)
        return 0;
    float amin[2], amax[2];
    CalcSlabEndPoints(va, vb, amin, amax, side);
    const float apos = GetSlabCoord(va, side);
    const uint16_t m = (uint16_t)(kNavMeshExternalLink | side);
    int n = 0;
    const dtPolyRef base = getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        const dtPoly* poly = &tile->polys[i];
        const int nv = poly->vertCount;
        for (int j = 0; j < nv; ++j)
        {
            // An exact match: external bit and side number together, with no other bits set.
            if (poly->neis[j] != m)
                continue;
            const float* vc = &tile->verts[poly->verts[j] * 3];
            const float* vd = &tile->verts[poly->verts[(j + 1) % nv] * 3];
            const float bpos = GetSlabCoord(vc, side);
            if (std::fabs(apos - bpos) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            CalcSlabEndPoints(vc, vd, bmin, bmax, side);
            if (!OverlapSlabs(amin, amax, bmin, bmax, 0.01f, tile->header->walkableClimb))
                continue;
            // Matches beyond maxcon are dropped, and the count returned does not include them.
            if (n < maxcon)
            {
                conarea[n * 2 + 0] = dtMax(amin[0], bmin[0]);
                conarea[n * 2 + 1] = dtMin(amax[0], bmax[0]);
                con[n] = base | (dtPolyRef)i;
                ++n;
            }
            // A polygon is reported once per call, by its first fitting edge.
            break;
        }
    }
    return n;
}

// Makes the links from tile into target, one direction per call. side limits the work to edges
// facing that way, and -1 takes all of them.
void dtNavMesh::connectExtLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    using namespace navmeshcore_detail;
    if (tile == nullptr)
        return;
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtPoly* poly = &tile->polys[i];
        const int nv = poly->vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if ((poly->neis[j] & kNavMeshExternalLink) == 0)
                continue;
            const int dir = poly->neis[j] & 0xff;
            if (side != -1 && dir != side)
                continue;
            const float* va = &tile->verts[poly->verts[j] * 3];
            const float* vb = &tile->verts[poly->verts[(j + 1) % nv] * 3];
            dtPolyRef nei[4];
            float neia[4 * 2];
            // At most 4 polygons can be joined to one edge, the size of both arrays.
            const int nnei = findConnectingPolys(va, vb, target, dtOppositeTile(dir), nei, neia, 4);
            for (int k = 0; k < nnei; ++k)
            {
                const uint32_t idx = AllocLink(tile);
                if (idx == kNavMeshNullLink)
                    continue;
                dtLink* link = &tile->links[idx];
                link->ref = nei[k];
                link->edge = (uint8_t)j;
                link->side = (uint8_t)dir;
                link->next = poly->firstLink;
                poly->firstLink = idx;
                // Starts with the whole edge open; for straight sides the range is then narrowed
                // to the part the two edges share.
                link->bmin = 0;
                link->bmax = 255;
                if (dir == 0 || dir == 4 || dir == 2 || dir == 6)
                {
                    const int axis = (dir == 0 || dir == 4) ? 2 : 0;
                    // Turns the shared stretch into fractions from va to vb. For an edge from z 0
                    // to 10 and a stretch from 2.5 to 5, these are 0.25 and 0.5, stored as 63 and
                    // 127. If the edge runs towards smaller values the two come out reversed,
                    // hence the swap.
                    float tmin = (neia[k * 2 + 0] - va[axis]) / (vb[axis] - va[axis]);
                    float tmax = (neia[k * 2 + 1] - va[axis]) / (vb[axis] - va[axis]);
                    if (tmin > tmax)
                        dtSwap(tmin, tmax);
                    link->bmin = ToPortalByte(tmin);
                    link->bmax = ToPortalByte(tmax);
                }
            }
        }
    }
}

// Handles connections that start in target and end in tile, the reverse of what the parameter
// order suggests. addTile calls it both ways, so a connection is completed whichever of its two
// tiles loads last.
void dtNavMesh::connectExtOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    using namespace navmeshcore_detail;
    if (tile == nullptr)
        return;
    // The target's connections whose end points into this tile. Between layers (side -1) this
    // is the side (-1 + 4) & 7.
    const uint8_t oppositeSide = (uint8_t)((side + 4) & 7);
    const dtPolyRef targetBase = getPolyRefBase(target);
    for (int i = 0; i < target->header->offMeshConCount; ++i)
    {
        dtOffMeshConnection* targetCon = &target->offMeshCons[i];
        if (targetCon->side != oppositeSide)
            continue;
        dtPoly* targetPoly = &target->polys[targetCon->poly];
        // Skip connections whose start did not land on the mesh.
        if (targetPoly->firstLink == kNavMeshNullLink)
            continue;
        // The climb comes from the tile that owns the connection, as does the radius.
        const float halfExtents[3] = {targetCon->rad, target->header->walkableClimb, targetCon->rad};
        const float* p = &targetCon->pos[3];
        float nearestPt[3];
        const dtPolyRef ref = findNearestPolyInTile(tile, p, halfExtents, nearestPt);
        if (ref == 0)
            continue;
        if (dtSqr(nearestPt[0] - p[0]) + dtSqr(nearestPt[2] - p[2]) > dtSqr(targetCon->rad))
            continue;
        // The second vertex is the far end. It is moved onto the ground found in the other tile,
        // again in the data of the tile that owns the connection.
        dtVcopy(&target->verts[targetPoly->verts[1] * 3], nearestPt);
        PushLink(target, targetPoly, ref, 1, oppositeSide);
        if (targetCon->flags & kNavMeshConnectionBothWays)
        {
            dtPoly* landPoly = &tile->polys[decodePolyIdPoly(ref)];
            PushLink(tile, landPoly, targetBase | targetCon->poly, 0xFF, side == -1 ? kInsideTile : (uint8_t)side);
        }
    }
}

// Removes links from tile into target and returns them to tile's pool, so they can be used when
// another tile is loaded there.
void dtNavMesh::unconnectLinks(dtMeshTile* tile, dtMeshTile* target)
{
    if (tile == nullptr || target == nullptr)
        return;
    // Compares the slot number and ignores the salt. That is enough, since links into a slot are
    // cleared here before the slot is given to another tile.
    const uint32_t targetNum = decodePolyIdTile(getTileRef(target));
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtPoly* poly = &tile->polys[i];
        uint32_t j = poly->firstLink;
        uint32_t pj = kNavMeshNullLink;
        while (j != kNavMeshNullLink)
        {
            if (decodePolyIdTile(tile->links[j].ref) == targetNum)
            {
                // Read before FreeLink overwrites it with the free list's next. pj stays as it is
                // after a removal, because it is still the last link kept.
                const uint32_t nj = tile->links[j].next;
                if (pj == kNavMeshNullLink)
                    poly->firstLink = nj;
                else
                    tile->links[pj].next = nj;
                navmeshcore_detail::FreeLink(tile, j);
                j = nj;
            }
            else
            {
                pj = j;
                j = tile->links[j].next;
            }
        }
    }
}

// Frees the slot's three run-time arrays and resets the record, so that the destructor or a later
// call finds an empty one.
void dtNavMesh::releaseRuntime(int slot)
{
    dtTileRuntime& runtime = m_runtime[slot];
    NavMeshFree(runtime.polyLinks);
    NavMeshFree(runtime.links);
    NavMeshFree(runtime.connections);
    runtime = dtTileRuntime{0, nullptr, -1, 0, nullptr, -1, 0, nullptr, -1, 1};
}

// Does for run-time links what unconnectLinks does for those in the tile's data. These lists use
// array indices that end in -1, and there are two kinds: one per polygon and one per run-time
// connection.
void dtNavMesh::dropRuntimeLinksInto(dtTileRuntime& runtime, uint32_t targetSlot)
{
    // Takes the head by reference, so that removing the first link updates the polygon's or the
    // connection's own field.
    auto dropList = [&](int32_t& head) {
        int32_t prev = -1;
        int32_t j = head;
        while (j != -1)
        {
            const int32_t next = runtime.links[j].next;
            if (decodePolyIdTile(runtime.links[j].ref) == targetSlot)
            {
                if (prev == -1)
                    head = next;
                else
                    runtime.links[prev].next = next;
                // Dropped links go to the record's free list and not back to the allocator; the
                // array is freed as a whole by releaseRuntime.
                runtime.links[j].next = runtime.linkFree;
                runtime.linkFree = j;
            }
            else
                prev = j;
            j = next;
        }
    };
    for (int i = 0; i < runtime.polyCount; ++i)
        dropList(runtime.polyLinks[i]);
    for (int32_t c = runtime.connectionHead; c != -1; c = runtime.connections[c].next)
        dropList(runtime.connections[c].firstLink);
}

// Ownership of the blob is settled by the flag given to addTile. With kNavMeshTileFreeData it is
// freed here and the outputs become null and 0; otherwise it is handed back through data and
// dataSize, either of which may be null.
dtStatus dtNavMesh::removeTile(dtTileRef ref, unsigned char** data, int* dataSize)
{
    if (ref == 0 || m_tiles == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    const uint32_t tileIndex = decodePolyIdTile(ref);
    const uint32_t tileSalt = (ref >> (m_polyBits + m_tileBits)) & m_saltMask;
    if (tileIndex >= (uint32_t)m_maxTiles)
        return DT_FAILURE | DT_INVALID_PARAM;
    dtMeshTile* tile = &m_tiles[tileIndex];
    // The salt must match as well, so removing by an old reference cannot unload the tile that has
    // since taken the slot.
    if (tile->salt != tileSalt || tile->header == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;

    // Copied now because the header lies in the blob, which is freed before the end.
    const int x = tile->header->x;
    const int y = tile->header->y;
    dtMeshTile* neis[kNavMeshMaxNeighbourTiles];
    // Run-time links of the neighbours (and other layers) that lead into this tile.
    for (int side = -1; side < 8; ++side)
    {
        const int nneis = side == -1 ? getTilesAtMutable(x, y, neis, kNavMeshMaxNeighbourTiles)
                                     : getNeighbourTilesAtMutable(x, y, side, neis, kNavMeshMaxNeighbourTiles);
        for (int j = 0; j < nneis; ++j)
            if (neis[j] != tile)
                dropRuntimeLinksInto(m_runtime[neis[j] - m_tiles], tileIndex);
    }
    // Kept for the total at the end, when the header is no longer there to read.
    const int polyCount = tile->header->polyCount;
    releaseRuntime((int)tileIndex);

    // Takes the tile out of its bucket before its next field is cleared and reused for the free
    // list; otherwise the chain would lose the tiles behind it.
    const uint32_t h = navmeshcore_detail::ComputeTileHash(x, y, m_tileLutMask);
    dtMeshTile* prev = nullptr;
    dtMeshTile* cur = m_posLookup[h];
    while (cur != nullptr)
    {
        if (cur == tile)
        {
            if (prev != nullptr)
                prev->next = cur->next;
            else
                m_posLookup[h] = cur->next;
            break;
        }
        prev = cur;
        cur = cur->next;
    }

    // The neighbours must be unlinked while the header is still in place and before the slot is
    // free again. Otherwise their links would lead to whatever tile comes next.
    int nneis = getTilesAtMutable(x, y, neis, kNavMeshMaxNeighbourTiles);
    for (int j = 0; j < nneis; ++j)
        if (neis[j] != tile)
            unconnectLinks(neis[j], tile);
    for (int i = 0; i < 8; ++i)
    {
        nneis = getNeighbourTilesAtMutable(x, y, i, neis, kNavMeshMaxNeighbourTiles);
        for (int j = 0; j < nneis; ++j)
            unconnectLinks(neis[j], tile);
    }

    if (tile->flags & kNavMeshTileFreeData)
    {
        NavMeshFree(tile->data);
        if (data != nullptr)
            *data = nullptr;
        if (dataSize != nullptr)
            *dataSize = 0;
    }
    else
    {
        if (data != nullptr)
            *data = tile->data;
        if (dataSize != nullptr)
            *dataSize = tile->dataSize;
    }
    // Saved across the memset, since the salt has to outlive the tile. With 14 salt bits, 16383 +
    // 1 is masked to 0 and becomes 1.
    const uint32_t salt = tile->salt;
    std::memset(tile, 0, sizeof(dtMeshTile));
    // A new salt kills every reference into the old tile; 0 is skipped so that no polygon
    // reference is ever 0.
    tile->salt = (salt + 1) & m_saltMask;
    if (tile->salt == 0)
        tile->salt = 1;
    // Put at the head, so the next addTile without a reference takes this slot first.
    tile->next = m_nextFree;
    m_nextFree = tile;
    --m_loadedTileCount;
    ++m_tileGeneration;
    m_totalPolyCount -= polyCount;
    return DT_SUCCESS;
}

// ---- Geometry ------------------------------------------------------------------------------------

bool dtNavMesh::getPolyHeight(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* height) const
{
    using namespace navmeshcore_detail;
    // An off-mesh polygon is a segment and covers no area, so no point can be over it.
    if (poly->getType() == kNavMeshPolyTypeOffMesh)
        return false;
    float verts[kNavMeshVertsPerPolygon * 3];
    const int nv = poly->vertCount;
    for (int i = 0; i < nv; ++i)
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    // Tests x and z alone; pos may be at any height above or below the polygon.
    if (!dtPointInPolygon(pos, verts, nv))
        return false;
    // A caller that passes null just wants the inside test, and is spared the triangle search.
    if (height == nullptr)
        return true;
    const HeightTriangles triangles(tile, poly);
    for (int j = 0; j < triangles.count(); ++j)
    {
        const float* v[3];
        triangles.get(j, v);
        float h;
        if (dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h))
        {
            *height = h;
            return true;
        }
    }
    // On an edge, between triangles that all missed by rounding: the nearest edge point.
    float closest[3];
    ClosestPointOnDetailEdges(tile, poly, pos, closest, false);
    *height = closest[1];
    return true;
}

// ref is not checked and must be a valid one. Over the polygon, x and z stay and the height
// becomes that of the surface; elsewhere the result is the nearest point on the outline.
// posOverPoly may be null.
void dtNavMesh::closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    // Copied first because getPolyHeight sets the height alone, leaving x and z to come from pos.
    dtVcopy(closest, pos);
    if (getPolyHeight(tile, poly, pos, &closest[1]))
    {
        if (posOverPoly != nullptr)
            *posOverPoly = true;
        return;
    }
    if (posOverPoly != nullptr)
        *posOverPoly = false;
    if (poly->getType() == kNavMeshPolyTypeOffMesh)
    {
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        float t;
        dtDistancePtSegSqr2D(pos, v0, v1, t);
        dtVlerp(closest, v0, v1, t);
        return;
    }
    // Outline edges suffice for a point outside, and leaving out the inner ones saves work.
    navmeshcore_detail::ClosestPointOnDetailEdges(tile, poly, pos, closest, true);
}

// Writes references of polygons found for the box, up to maxPolys; later ones are dropped without
// notice.
int dtNavMesh::queryPolygonsInTile(const dtMeshTile* tile, const float* qmin, const float* qmax, dtPolyRef* polys,
                                   int maxPolys) const
{
    int n = 0;
    const dtPolyRef base = getPolyRefBase(tile);
    forPolygonsInTile(tile, qmin, qmax, [&](int i) {
        if (n < maxPolys)
            polys[n++] = base | (dtPolyRef)i;
    });
    return n;
}

// Returns 0 when the box holds no polygon, and nearestPt is then not written. Distance counts
// height too, so of two floors above each other the closer one wins.
dtPolyRef dtNavMesh::findNearestPolyInTile(const dtMeshTile* tile, const float* center, const float* halfExtents,
                                           float* nearestPt) const
{
    float bmin[3], bmax[3];
    dtVsub(bmin, center, halfExtents);
    dtVadd(bmax, center, halfExtents);
    // At most 128 candidates are compared, so in a dense tile with a large box the nearest is
    // chosen from the first 128 found.
    dtPolyRef polys[128];
    const int polyCount = queryPolygonsInTile(tile, bmin, bmax, polys, 128);
    dtPolyRef nearest = 0;
    float nearestDistanceSqr = FLT_MAX;
    for (int i = 0; i < polyCount; ++i)
    {
        float closestPtPoly[3];
        closestPointOnPoly(polys[i], center, closestPtPoly, nullptr);
        const float d = dtVdistSqr(center, closestPtPoly);
        // Strictly less, so of equally near polygons the first found is kept.
        if (d < nearestDistanceSqr)
        {
            dtVcopy(nearestPt, closestPtPoly);
            nearestDistanceSqr = d;
            nearest = polys[i];
        }
    }
    return nearest;
}
} // namespace Ormel
