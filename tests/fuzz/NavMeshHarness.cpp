#include "tests/fuzz/NavMeshHarness.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/NavMesh/CarvingPolyMesh.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "Runtime/NavMesh/NavMeshQuery.h"

namespace navmeshharness_detail
{
float Finite(float value, float fallback)
{
    return std::isfinite(value) && std::fabs(value) < 1e6f ? value : fallback;
}

void Require(bool condition)
{
    // A broken promise of the mesh is a fault, as a crash would be.
    if (!condition)
        std::abort();
}

void Exercise(Ormel::dtNavMesh& mesh, NavMeshFuzzReport& report, uint8_t mode)
{
    Ormel::dtNavMeshQuery query;
    if (dtStatusFailed(query.init(&mesh, 128)))
        return;
    Ormel::dtQueryFilter filter;
    dtPolyRef refs[4] = {};
    float points[4][3] = {};
    int found = 0;
    for (int i = 0; i < mesh.getMaxTiles() && i < 8 && found < 4; ++i)
    {
        const Ormel::dtMeshTile* tile = mesh.getTile(i);
        if (tile->header == nullptr)
            continue;
        const Ormel::dtMeshHeader* h = tile->header;
        float center[3], extents[3];
        for (int a = 0; a < 3; ++a)
        {
            center[a] = Finite(0.5f * (h->bmin[a] + h->bmax[a]), 0.0f);
            extents[a] = Finite(0.5f * std::fabs(h->bmax[a] - h->bmin[a]) + 1.0f, 1.0f);
        }
        dtPolyRef ref = 0;
        if (dtStatusSucceed(query.findNearestPoly(center, extents, &filter, &ref, points[found])) && ref != 0)
        {
            Require(mesh.isValidPolyRef(ref));
            refs[found++] = ref;
        }
    }
    report.polygonsFound = found > report.polygonsFound ? found : report.polygonsFound;
    const uint8_t options = (mode & 2) ? Ormel::kStraightPathAllCrossings : 0;
    auto walk = [&](dtPolyRef from, const float* fromPos, dtPolyRef to, const float* toPos) {
        if (dtStatusFailed(query.initSlicedFindPath(from, to, fromPos, toPos, &filter)))
            return;
        for (int step = 0; step < 8 && dtStatusInProgress(query.updateSlicedFindPath(64, nullptr)); ++step)
        {
        }
        dtPolyRef path[64];
        int count = 0;
        if (dtStatusFailed(query.finalizeSlicedFindPath(path, &count, 64)))
            return;
        Require(count >= 0 && count <= 64);
        ++report.paths;
        float straight[3 * 32];
        uint8_t flags[32];
        dtPolyRef straightRefs[32];
        int corners = 0;
        query.findStraightPath(fromPos, toPos, path, count, straight, flags, straightRefs, &corners, 32, options);
        Require(corners >= 0 && corners <= 32);
    };
    for (int i = 0; i < found; ++i)
    {
        const int j = (i + 1) % found;
        walk(refs[i], points[i], refs[j], points[j]);
        float t = 0, normal[3];
        dtPolyRef path[32];
        int count = 0;
        query.raycast(refs[i], points[i], points[j], &filter, &t, normal, path, &count, 32);
        Require(count >= 0 && count <= 32);
        float moved[3];
        dtPolyRef visited[16];
        query.moveAlongSurface(refs[i], points[i], points[j], &filter, moved, visited, &count, 16);
        Require(count >= 0 && count <= 16);
        float segments[6 * 8];
        dtPolyRef segmentRefs[8];
        query.getPolyWallSegments(refs[i], &filter, segments, segmentRefs, &count, 8);
        float h = 0;
        query.getPolyHeight(refs[i], points[j], &h);
        float closest[3];
        bool over = false;
        query.closestPointOnPoly(refs[i], points[j], closest, &over);
    }
    // Static connections: their end points from the tile's first polygon.
    for (int i = 0; i < mesh.getMaxTiles() && i < 8; ++i)
    {
        const Ormel::dtMeshTile* tile = mesh.getTile(i);
        if (tile->header == nullptr || tile->header->offMeshConCount == 0)
            continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        const dtPolyRef con = base | tile->offMeshCons[0].poly;
        float a[3], b[3];
        mesh.getOffMeshConnectionPolyEndPoints(base, con, a, b);
        mesh.setConnectionActive(con, false);
        mesh.setConnectionCost(con, 2.0f);
        mesh.setConnectionActive(con, true);
    }
    if (found >= 2)
    {
        const dtPolyRef con = mesh.addRuntimeConnection(points[0], points[1], 7, (mode & 4) != 0, 3);
        if (con != 0)
        {
            report.connectionAdded = true;
            Require(mesh.isRuntimeConnectionRef(con));
            walk(refs[0], points[0], refs[1], points[1]);
            walk(refs[1], points[1], refs[0], points[0]);
            mesh.setConnectionCost(con, 0.5f);
            Require(dtStatusSucceed(mesh.removeRuntimeConnection(con)));
        }
    }
}

// Cuts a box (turned by the mode, a quarter of the tile wide, as tall as it) out of the middle of the
// first loaded tile, as carving does. A tile the core took may be anything its checks allow: the cut
// must not fault, and a tile it builds either passes the checks and replaces the old one, or
// is refused by them.
void Carve(Ormel::dtNavMesh& mesh, NavMeshFuzzReport& report, uint8_t mode)
{
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
    {
        const Ormel::dtMeshTile* tile = mesh.getTile(i);
        if (tile->header == nullptr)
            continue;
        if (tile->header->vertCount > Ormel::kCarvingMaxVertices)
            return;
        const Ormel::dtMeshHeader& h = *tile->header;
        float centre[3];
        for (int a = 0; a < 3; ++a)
            centre[a] = 0.5f * (h.bmin[a] + h.bmax[a]);
        Ormel::CarvingPolyMesh carving((h.bmax[0] - h.bmin[0]) / 16384.0f);
        for (int v = 0; v < h.vertCount; ++v)
            carving.AddVertex(Vector3f(tile->verts[3 * v] - centre[0], tile->verts[3 * v + 1] - centre[1],
                                       tile->verts[3 * v + 2] - centre[2]));
        for (int p = 0; p < h.offMeshBase; ++p)
            carving.AddPolygon(tile->polys[p].verts, p, tile->polys[p].vertCount);
        const float angle = (float)(mode >> 3) * 0.2f;
        // A quarter of the tile wide and as tall as the tile.
        const float size = 0.25f * Finite(std::fabs(h.bmax[0] - h.bmin[0]), 1.0f);
        const float tall = Finite(std::fabs(h.bmax[1] - h.bmin[1]), 1.0f) + 1.0f;
        Matrix4x4f matrix;
        Matrix4x4SetTRS(matrix, Vector3f(centre[0], centre[1], centre[2]),
                        Quaternionf(0.0f, std::sin(angle), 0.0f, std::cos(angle)), Vector3f(size, tall, size));
        const Vector3f lo(centre[0] - size, centre[1] - tall, centre[2] - size);
        const Vector3f hi(centre[0] + size, centre[1] + tall, centre[2] + size);
        Ormel::CarvingHull hull;
        if (!Ormel::BuildCarvingHull(matrix, Vector3f(0.5f, 0.5f, 0.5f), lo, hi, h.walkableRadius, h.walkableHeight,
                                     centre, hull) ||
            !carving.SubtractHulls(&hull, 1) || carving.HasOverflowed() ||
            carving.GetPolygonCount() > Ormel::CarvingPolygonLimit(mesh, h))
            return;
        carving.Finalize();
        unsigned char* data = nullptr;
        int size32 = 0;
        if (Ormel::BuildCarvedTileData(*tile, carving, centre, &data, &size32) != Ormel::CarvedTileResult::kBuilt)
            return;
        if (!Ormel::ValidateNavMeshTileData(data, size32))
        {
            Ormel::NavMeshFree(data);
            return;
        }
        const dtTileRef ref = mesh.getTileRef(tile);
        Require(dtStatusSucceed(mesh.removeTile(ref, nullptr, nullptr)));
        if (dtStatusFailed(mesh.addTile(data, size32, Ormel::kNavMeshTileFreeData, ref, nullptr)))
            Ormel::NavMeshFree(data);
        else
            ++report.tilesCarved;
        return;
    }
}
} // namespace navmeshharness_detail

NavMeshFuzzReport RunNavMeshInput(const uint8_t* data, size_t size)
{
    using namespace navmeshharness_detail;
    NavMeshFuzzReport report;
    if (size < 1)
        return report;
    const uint8_t mode = data[0];
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    Ormel::dtNavMesh mesh;
    if ((mode & 1) == 0)
    {
        report.loadStatus = mesh.initFromSet(body, bodySize);
        report.tiles = mesh.getLoadedTileCount();
        if (report.tiles > 0)
        {
            Exercise(mesh, report, mode);
            Carve(mesh, report, mode);
            const Ormel::dtMeshTile* first = mesh.getTile(0);
            if (first->header != nullptr)
                Require(dtStatusSucceed(mesh.removeTile(mesh.getTileRef(first), nullptr, nullptr)));
            mesh.restoreTile(body, bodySize, 0);
            Exercise(mesh, report, mode);
        }
        return report;
    }
    if (bodySize > (1u << 24))
        return report;
    Ormel::dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = 1.0f;
    if (bodySize >= sizeof(Ormel::dtMeshHeader))
    {
        Ormel::dtMeshHeader h;
        std::memcpy(&h, body, sizeof(h));
        const float w = Finite(h.bmax[0] - h.bmin[0], 1.0f);
        const float d = Finite(h.bmax[2] - h.bmin[2], 1.0f);
        params.tileWidth = w > 0.001f ? w : 1.0f;
        params.tileHeight = d > 0.001f ? d : 1.0f;
        params.orig[0] = Finite(h.bmin[0], 0.0f) - (float)h.x * params.tileWidth;
        params.orig[2] = Finite(h.bmin[2], 0.0f) - (float)h.y * params.tileHeight;
        params.orig[0] = Finite(params.orig[0], 0.0f);
        params.orig[2] = Finite(params.orig[2], 0.0f);
    }
    params.maxTiles = 4;
    params.maxPolys = 1 << 16;
    if (dtStatusFailed(mesh.init(params, 4)))
        return report;
    for (int copy = 0; copy < 3; ++copy)
    {
        auto* bytes = static_cast<unsigned char*>(Ormel::NavMeshAllocate(bodySize > 0 ? bodySize : 1));
        std::memcpy(bytes, body, bodySize);
        if (copy == 1 && bodySize >= sizeof(Ormel::dtMeshHeader))
        {
            // The neighbour to the east.
            Ormel::dtMeshHeader* h = reinterpret_cast<Ormel::dtMeshHeader*>(bytes);
            h->x = (int32_t)((uint32_t)h->x + 1u);
            h->bmin[0] += params.tileWidth;
            h->bmax[0] += params.tileWidth;
        }
        const dtStatus status = mesh.addTile(bytes, (int)bodySize, Ormel::kNavMeshTileFreeData, 0, nullptr);
        if (copy == 0)
            report.loadStatus = status;
        if (copy == 2)
            Require(dtStatusFailed(status));
        if (dtStatusFailed(status))
            Ormel::NavMeshFree(bytes);
        if (copy == 0 && dtStatusFailed(status))
            return report;
    }
    report.tiles = mesh.getLoadedTileCount();
    Exercise(mesh, report, mode);
    Carve(mesh, report, mode);
    mesh.removeTile(mesh.getTileRef(mesh.getTile(0)), nullptr, nullptr);
    Exercise(mesh, report, mode);
    mesh.discardRuntimeConnections();
    return report;
}
