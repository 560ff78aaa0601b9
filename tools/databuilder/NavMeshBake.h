#pragma once
// Bakes a navigation mesh over triangle geometry with Recast: one tile per square of the
// grid, written into the engine's navigation-mesh set ("MSET" with "DNAV" version 13 tiles).
// The same bake also gives the navigation library's own tiles, which tests and benchmarks
// load into its mesh to compare with ours.

#include <cstdint>
#include <string>
#include <vector>

class dtNavMesh;

namespace databuilder
{
struct NavMeshBakeGeometry
{
    std::vector<float> vertices; // x, y, z
    std::vector<int> triangles;  // three vertex indices each
};

struct NavMeshBakeSettings
{
    float cellSize = 1.0f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentClimb = 0.4f;
    float maxSlope = 45.0f;
    int tileCells = 32;
};

// The polygons of a tile the set's references have room for, baked or carved: carving's 4096
// ground polygons and the tile's off-mesh connections.
constexpr int kCarvedTilePolygonRoom = 4096 + 256;

struct NavMeshBakeResult
{
    float origin[3] = {0, 0, 0};
    float tileSize = 0.0f;
    int tilesX = 0;
    int tilesZ = 0;
    // The most polygons of a tile, at least kCarvedTilePolygonRoom.
    int maxPolys = 0;
    // The navigation-mesh set, and the library's tiles in the set's order.
    std::vector<uint8_t> set;
    std::vector<std::vector<uint8_t>> libraryTiles;
};

// The terrain demo level's ground sampled every two units.
NavMeshBakeGeometry TerrainDemoNavMeshGeometry();

bool BakeNavMesh(const NavMeshBakeGeometry& geometry, const NavMeshBakeSettings& settings, NavMeshBakeResult& result,
                 std::string& error);

// One library tile in our tile format; empty when the data is not a library tile.
std::vector<uint8_t> ConvertLibraryTile(const uint8_t* data, size_t size);

// The library's own mesh over the bake's library tiles (tile slots in the set's order); null
// on failure. Free with dtFreeNavMesh.
dtNavMesh* MakeLibraryNavMesh(const NavMeshBakeResult& result);
} // namespace databuilder
