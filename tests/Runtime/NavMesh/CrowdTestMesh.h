#pragma once
// Meshes for the crowd's tests: square tiles of unit cells (one polygon each) on y = height,
// placed at tile coordinates; tiles that are not side by side are not linked.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/NavMesh/NavMeshCore.h"
#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"

namespace crowdtest
{
struct TileAt
{
    int x = 0;
    int y = 0;
    int layer = 0;
    float height = 0.0f;
};

struct GridMesh
{
    Ormel::dtNavMesh mesh;

    GridMesh(int cells, std::vector<TileAt> tiles)
    {
        Ormel::dtNavMeshParams p{};
        p.tileWidth = p.tileHeight = (float)cells;
        p.maxTiles = 16;
        p.maxPolys = 1024;
        EXPECT_EQ(mesh.init(p, 16), DT_SUCCESS);
        for (const TileAt& t : tiles)
        {
            navmeshtest::TestTileShape shape;
            shape.x = t.x;
            shape.y = t.y;
            shape.layer = t.layer;
            shape.height = t.height;
            shape.cells = cells;
            const std::vector<uint8_t> data = navmeshtest::MakeTile(shape);
            unsigned char* copy = navmeshtest::OwnedCopy(data);
            dtTileRef ref = 0;
            EXPECT_EQ(mesh.addTile(copy, (int)data.size(), Ormel::kNavMeshTileFreeData, 0, &ref), DT_SUCCESS);
        }
    }
    explicit GridMesh(int cells) : GridMesh(cells, {TileAt{}}) {}
};
} // namespace crowdtest
