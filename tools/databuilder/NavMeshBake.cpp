/*
 * Turns triangles into navigation tiles with Recast and Detour, then rewrites each tile in the
 * engine's own layout. BakeNavMesh marks the walkable triangles once, bakes the grid square by
 * square, and keeps the library's tiles until their number and largest polygon count are known.
 * Those two numbers fix how polygon references are packed, so the set is written only afterwards.
 * MakeLibraryNavMesh builds the library's mesh from the same result with the same limits, which
 * keeps its tile slots and references in line with the set.
 */
#include "tools/databuilder/NavMeshBake.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "tools/databuilder/TerrainDemoHeights.h"

namespace databuilder
{
namespace navmeshbake_detail
{
constexpr int32_t kSetMagic = 0x4D534554;
constexpr int32_t kTileMagic = 0x444E4156;

// Appends the value's raw bytes in the machine's byte order, with no padding between fields. The
// argument's type decides how many bytes are written, which is why callers cast: changing a cast
// shifts everything after it.
template <class T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

void PutZeros(std::vector<uint8_t>& out, size_t count)
{
    out.resize(out.size() + count, 0);
}

// Owners of Recast's intermediate results.
struct RecastBuffers
{
    // Held by a struct so that each return from BakeTile, early or not, frees all five.
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~RecastBuffers()
    {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// The library's tile data for one grid square; empty when the square has no walkable polygon.
bool BakeTile(const NavMeshBakeGeometry& geometry, const std::vector<unsigned char>& areas,
              const NavMeshBakeSettings& s, const float* gridMin, float gridMaxY, int tx, int tz,
              std::vector<uint8_t>& tile, std::string& error)
{
    // False turns off the context's logging and timers.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
    // never lets the agent through a tighter gap or up a higher step than its settings allow. The
    // defaults give 10 cells of height, 2 of climb and 1 of radius.
    cfg.walkableHeight = (int)std::ceil(s.agentHeight / s.cellHeight);
    cfg.walkableClimb = (int)std::floor(s.agentClimb / s.cellHeight);
    cfg.walkableRadius = (int)std::ceil(s.agentRadius / s.cellSize);
    cfg.maxEdgeLen = (int)(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileCells;
    // The border is extra ground baked around the tile, so that erosion and region building see
    // what lies beyond its edge and neighbouring tiles meet. By default it is 1 + 3 = 4 cells,
    // making the field 32 + 8 = 40 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = 1.0f * s.cellHeight;
    const float tileWorld = (float)s.tileCells * s.cellSize;
    // The box is the grid square widened by the border on each side. With the default settings and
    // an origin of 0, tile 1 covers 32 to 64 and its box runs from 28 to 68.
    cfg.bmin[0] = gridMin[0] + (float)tx * tileWorld - (float)cfg.borderSize * s.cellSize;
    cfg.bmin[1] = gridMin[1];
    cfg.bmin[2] = gridMin[2] + (float)tz * tileWorld - (float)cfg.borderSize * s.cellSize;
    cfg.bmax[0] = gridMin[0] + (float)(tx + 1) * tileWorld + (float)cfg.borderSize * s.cellSize;
    cfg.bmax[1] = gridMaxY;
    cfg.bmax[2] = gridMin[2] + (float)(tz + 1) * tileWorld + (float)cfg.borderSize * s.cellSize;

    RecastBuffers b;
    const int nverts = (int)geometry.vertices.size() / 3;
    const int ntris = (int)geometry.triangles.size() / 3;
    // All the triangles are offered for each tile, and Recast clips them to the field's box.
    // Triangles too steep to walk are rasterised as well, since they still block the space they
    // fill.
    if (!rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, geometry.vertices.data(), nverts, geometry.triangles.data(), areas.data(), ntris,
                              *b.solid, cfg.walkableClimb))
        return (error = "navigation bake: rasterising failed", false);
    // This filter can make low obstacles walkable again, so it must run before the ledge filter,
    // whose result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    // Each stage reads the one before: regions need the distance field, contours the regions,
    // polygons the contours. The chain stops at the first failure, so no stage works on a
    // half-built input.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf) || !rcBuildDistanceField(&ctx, *b.chf) ||
        !rcBuildRegions(&ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset) ||
        !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh))
        return (error = "navigation bake: building the tile's polygons failed", false);
    tile.clear();
    // Success with an empty tile tells BakeNavMesh to skip the square. The library would refuse
    // tile data without polygons.
    if (b.pmesh->npolys == 0)
        return true;
    for (int i = 0; i < b.pmesh->npolys; ++i)
    {
        // A query filter passes a polygon only if it shares a flag with the filter, so one left at
        // 0 could never be walked on. Recast's walkable area id becomes area 0, the plain ground
        // of the finished mesh.
        b.pmesh->flags[i] = 1;
        if (b.pmesh->areas[i] == RC_WALKABLE_AREA)
            b.pmesh->areas[i] = 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = b.pmesh->verts;
    params.vertCount = b.pmesh->nverts;
    params.polys = b.pmesh->polys;
    params.polyAreas = b.pmesh->areas;
    params.polyFlags = b.pmesh->flags;
    params.polyCount = b.pmesh->npolys;
    params.nvp = b.pmesh->nvp;
    params.detailMeshes = b.dmesh->meshes;
    params.detailVerts = b.dmesh->verts;
    params.detailVertsCount = b.dmesh->nverts;
    params.detailTris = b.dmesh->tris;
    params.detailTriCount = b.dmesh->ntris;
    // The library calls the grid's second axis y; here it runs along world z.
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast has already taken the border off the polygon mesh's bounds, so these are the tile's
    // own limits and not those in cfg.
    rcVcopy(params.bmin, b.pmesh->bmin);
    rcVcopy(params.bmax, b.pmesh->bmax);
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return (error = "navigation bake: the library refused the tile", false);
    // The library allocated the block, so it is copied into the vector and given back through
    // dtFree.
    tile.assign(data, data + size);
    dtFree(data);
    return true;
}
} // namespace navmeshbake_detail

NavMeshBakeGeometry TerrainDemoNavMeshGeometry()
{
    using namespace terraindemolevel;
    constexpr int kSamples = 129;
    NavMeshBakeGeometry g;
    const float step = kSize / (kSamples - 1);
    // Vertices go row by row along x, so the one at (x, z) has index z * 129 + x. The triangle
    // indices below depend on this order.
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
        {
            const float u = (float)x / (kSamples - 1);
            const float v = (float)z / (kSamples - 1);
            g.vertices.push_back((float)x * step);
            g.vertices.push_back(Height01(u, v) * kHeight);
            g.vertices.push_back((float)z * step);
        }
    for (int z = 0; z + 1 < kSamples; ++z)
        for (int x = 0; x + 1 < kSamples; ++x)
        {
            // The corners of one square: b is one step along x from a, c one step along z. The
            // first square has 0, 1, 129 and 130 and gives the triangles 0, 129, 1 and 1, 129,
            // 130.
            const int a = z * kSamples + x;
            const int b = a + 1;
            const int c = a + kSamples;
            const int d = c + 1;
            // Counter-clockwise seen from above, so that the ground faces up.
            for (int i : {a, c, b, b, c, d})
                g.triangles.push_back(i);
        }
    return g;
}

// Reads the library's tile block by block and writes the same content with the engine's field
// widths. An empty result means the data was refused. The records are read in place, so the data
// must be aligned for them, as a vector's storage is.
std::vector<uint8_t> ConvertLibraryTile(const uint8_t* data, size_t size)
{
    using namespace navmeshbake_detail;
    std::vector<uint8_t> out;
    if (data == nullptr || size < sizeof(::dtMeshHeader))
        return out;
    ::dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return out;
    // The sizes of the tile's blocks in the order they lie in memory, each padded to four bytes as
    // the library does.
    const size_t headerSize = (size_t)dtAlign4(sizeof(::dtMeshHeader));
    const size_t vertsSize = (size_t)dtAlign4(sizeof(float) * 3 * h.vertCount);
    const size_t polysSize = (size_t)dtAlign4(sizeof(::dtPoly) * h.polyCount);
    const size_t linksSize = (size_t)dtAlign4(sizeof(::dtLink) * h.maxLinkCount);
    const size_t detailMeshesSize = (size_t)dtAlign4(sizeof(::dtPolyDetail) * h.detailMeshCount);
    const size_t detailVertsSize = (size_t)dtAlign4(sizeof(float) * 3 * h.detailVertCount);
    const size_t detailTrisSize = (size_t)dtAlign4(4 * h.detailTriCount);
    const size_t bvSize = (size_t)dtAlign4(sizeof(::dtBVNode) * h.bvNodeCount);
    const size_t offMeshSize = (size_t)dtAlign4(sizeof(::dtOffMeshConnection) * h.offMeshConCount);
    // The blocks must add up to exactly the size given. This catches cut-off data, and a tile
    // whose records have another size than the library's types here, before any block is read.
    if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + bvSize +
            offMeshSize !=
        size)
        return out;
    const uint8_t* d = data + headerSize;
    const uint8_t* verts = d;
    d += vertsSize;
    const auto* polys = reinterpret_cast<const ::dtPoly*>(d);
    // Steps over the links too: they are not read, only replaced by zeros further down.
    d += polysSize + linksSize;
    const auto* details = reinterpret_cast<const ::dtPolyDetail*>(d);
    d += detailMeshesSize;
    const uint8_t* detailVerts = d;
    d += detailVertsSize;
    const uint8_t* detailTris = d;
    d += detailTrisSize;
    const uint8_t* bv = d;
    d += bvSize;
    const auto* cons = reinterpret_cast<const ::dtOffMeshConnection*>(d);

    // From here the order and width of each Put are the file format.
    Put(out, kTileMagic);
    Put(out, (int32_t)13);
    for (int32_t v : {h.x, h.y, h.layer})
        Put(out, v);
    Put(out, h.userId);
    for (int32_t v : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase})
        Put(out, v);
    Put(out, (uint32_t)0);
    for (float v : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0],
                    h.bmax[1], h.bmax[2], h.bvQuantFactor})
        Put(out, v);
    // Three floats a vertex, copied as bytes because the layout is the same on both sides.
    out.insert(out.end(), verts, verts + 12 * (size_t)h.vertCount);
    for (int i = 0; i < h.polyCount; ++i)
    {
        const ::dtPoly& p = polys[i];
        // Stands where the library keeps the polygon's first link. The flags below grow from 16 to
        // 32 bits and two zero bytes follow the type, so a polygon takes 36 bytes against the
        // library's 32.
        Put(out, (uint32_t)0);
        for (unsigned short v : p.verts)
            Put(out, (uint16_t)v);
        for (unsigned short n : p.neis)
            Put(out, (uint16_t)n);
        Put(out, (uint32_t)p.flags);
        Put(out, p.vertCount);
        Put(out, p.areaAndtype);
        PutZeros(out, 2);
    }
    // The library fills in links when a tile is added to a mesh, so a freshly baked tile has none
    // to lose. The zeros keep the room for maxLinkCount of them.
    PutZeros(out, 12 * (size_t)h.maxLinkCount);
    for (int i = 0; i < h.detailMeshCount; ++i)
    {
        Put(out, (uint32_t)details[i].vertBase);
        Put(out, (uint32_t)details[i].triBase);
        // The library holds these two counts in single bytes; here they take 16 bits.
        Put(out, (uint16_t)details[i].vertCount);
        Put(out, (uint16_t)details[i].triCount);
    }
    out.insert(out.end(), detailVerts, detailVerts + 12 * (size_t)h.detailVertCount);
    // Four values a triangle, three vertex indices and the edge flags, each widened from 8 to 16
    // bits.
    for (int i = 0; i < h.detailTriCount * 4; ++i)
        Put(out, (uint16_t)detailTris[i]);
    out.insert(out.end(), bv, bv + 16 * (size_t)h.bvNodeCount);
    // BakeTile gives the library no off-mesh connections, so for its tiles this loop writes
    // nothing.
    for (int i = 0; i < h.offMeshConCount; ++i)
    {
        for (float v : cons[i].pos)
            Put(out, v);
        Put(out, cons[i].rad);
        // The library's connection has no matching field for this value.
        Put(out, -1.0f);
        Put(out, (uint16_t)cons[i].poly);
        Put(out, cons[i].flags);
        Put(out, cons[i].side);
        Put(out, (uint32_t)cons[i].userId);
    }
    return out;
}

// The result is cleared first and filled as the bake goes on, so after a failure it may hold some
// of the tiles and must not be used.
bool BakeNavMesh(const NavMeshBakeGeometry& geometry, const NavMeshBakeSettings& settings, NavMeshBakeResult& result,
                 std::string& error)
{
    using namespace navmeshbake_detail;
    result = NavMeshBakeResult();
    if (geometry.vertices.size() < 9 || geometry.triangles.size() < 3)
        return (error = "navigation bake: no geometry", false);
    float bmin[3], bmax[3];
    rcCalcBounds(geometry.vertices.data(), (int)geometry.vertices.size() / 3, bmin, bmax);
    const int ntris = (int)geometry.triangles.size() / 3;
    // The areas start at 0, not walkable, because the marking call only sets triangles whose slope
    // is gentle enough and leaves the others as they are.
    std::vector<unsigned char> areas((size_t)ntris, 0);
    rcContext ctx(false);
    rcMarkWalkableTriangles(&ctx, settings.maxSlope, geometry.vertices.data(), (int)geometry.vertices.size() / 3,
                            geometry.triangles.data(), ntris, areas.data());
    result.tileSize = (float)settings.tileCells * settings.cellSize;
    // Rounded up, so a partly covered square at the far edge is baked too. The terrain demo's 256
    // units in tiles of 32 give 8 by 8.
    result.tilesX = (int)std::ceil((bmax[0] - bmin[0]) / result.tileSize);
    result.tilesZ = (int)std::ceil((bmax[2] - bmin[2]) / result.tileSize);
    rcVcopy(result.origin, bmin);
    for (int tz = 0; tz < result.tilesZ; ++tz)
        for (int tx = 0; tx < result.tilesX; ++tx)
        {
            std::vector<uint8_t> tile;
            if (!BakeTile(geometry, areas, settings, bmin, bmax[1], tx, tz, tile, error))
                return false;
            // Squares without ground take no slot, so a tile's index in the list is not its place
            // in the grid; its header keeps that.
            if (tile.empty())
                continue;
            ::dtMeshHeader h;
            // Copied out of the byte buffer only to read the polygon count.
            std::memcpy(&h, tile.data(), sizeof(h));
            result.maxPolys = std::max(result.maxPolys, h.polyCount);
            result.libraryTiles.push_back(std::move(tile));
        }
    // Carving rebuilds a tile with up to 4096 ground polygons and its connections: the set's
    // polygon references keep room for them (13 bits).
    result.maxPolys = std::max(result.maxPolys, kCarvedTilePolygonRoom);
    const int tileCount = (int)result.libraryTiles.size();
    // The bits a reference needs for the tile slot and the polygon, counted as the library does
    // when it sets up a mesh. With 64 tiles and room for 4352 polygons, rounded up to 8192, they
    // are 6 and 13. Slot 5 then gets (1 << 19) | (5 << 13) = 565248. More of either leaves fewer
    // bits for the salt in a 32-bit reference.
    const int tileBits = (int)dtIlog2(dtNextPow2((unsigned int)std::max(tileCount, 1)));
    const int polyBits = (int)dtIlog2(dtNextPow2((unsigned int)std::max(result.maxPolys, 1)));
    Put(result.set, kSetMagic);
    Put(result.set, (int32_t)1);
    Put(result.set, (int32_t)tileCount);
    for (float v : result.origin)
        Put(result.set, v);
    // Once for the tile's width and once for its depth, as tiles are square.
    Put(result.set, result.tileSize);
    Put(result.set, result.tileSize);
    // The limits are at least 1 even without tiles. They must stay the same as in
    // MakeLibraryNavMesh, or the two meshes would number their polygons differently.
    Put(result.set, (int32_t)std::max(tileCount, 1));
    Put(result.set, (int32_t)std::max(result.maxPolys, 1));
    for (int i = 0; i < tileCount; ++i)
    {
        const std::vector<uint8_t>& library = result.libraryTiles[(size_t)i];
        const std::vector<uint8_t> ours = ConvertLibraryTile(library.data(), library.size());
        if (ours.empty())
            return (error = "navigation bake: a tile could not be converted", false);
        // The reference a fresh mesh gives slot i (salt 1).
        Put(result.set, (uint32_t)((1u << (tileBits + polyBits)) | ((uint32_t)i << polyBits)));
        // The converted size, which differs from the library tile's, comes before the bytes so
        // that a reader can step from tile to tile.
        Put(result.set, (int32_t)ours.size());
        result.set.insert(result.set.end(), ours.begin(), ours.end());
    }
    return true;
}

dtNavMesh* MakeLibraryNavMesh(const NavMeshBakeResult& result)
{
    dtNavMesh* mesh = dtAllocNavMesh();
    if (mesh == nullptr)
        return nullptr;
    dtNavMeshParams params{};
    rcVcopy(params.orig, result.origin);
    params.tileWidth = result.tileSize;
    params.tileHeight = result.tileSize;
    params.maxTiles = std::max((int)result.libraryTiles.size(), 1);
    params.maxPolys = std::max(result.maxPolys, 1);
    if (dtStatusFailed(mesh->init(&params)))
    {
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    for (const std::vector<uint8_t>& tile : result.libraryTiles)
    {
        // Adding a tile makes the mesh write links into its data, so the mesh gets a copy and the
        // bake result stays unchanged. The copy comes from dtAlloc because the mesh will free it
        // with dtFree.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data(), tile.size());
        // With DT_TILE_FREE_DATA the mesh owns the copy once the call succeeds. If it fails the
        // copy is still ours and is freed here, while dtFreeNavMesh releases the tiles added
        // before it.
        if (dtStatusFailed(mesh->addTile(copy, (int)tile.size(), DT_TILE_FREE_DATA, 0, nullptr)))
        {
            dtFree(copy);
            dtFreeNavMesh(mesh);
            return nullptr;
        }
    }
    return mesh;
}
} // namespace databuilder
