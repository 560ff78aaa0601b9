// The navigation-mesh fuzz target's corpus as an ordinary test: the seeds load and find what
// they should, and every corpus file, every prefix of it and every copy with one byte changed
// runs without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <string>

#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"
#include "tests/fuzz/NavMeshHarness.h"
#include "tests/fuzz/SeedFiles.h"
#include "tools/databuilder/NavMeshBake.h"

namespace navmeshcorpustests
{
std::vector<uint8_t> WithMode(uint8_t mode, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> bytes{mode};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

navmeshtest::TestTileShape WithConnection(int x)
{
    navmeshtest::TestTileShape shape;
    shape.x = x;
    navmeshtest::TestConnection con;
    con.start[0] = 2.0f * (float)x + 0.5f; con.start[1] = 0.0f; con.start[2] = 0.5f;
    con.end[0] = 2.0f * (float)x + 1.5f; con.end[1] = 0.0f; con.end[2] = 1.5f;
    shape.connections.push_back(con);
    return shape;
}

// A connection from the west tile whose end lies in the east one.
navmeshtest::TestTileShape WithEastwardConnection()
{
    navmeshtest::TestTileShape shape;
    navmeshtest::TestConnection con;
    con.start[0] = 1.5f; con.start[1] = 0.0f; con.start[2] = 0.5f;
    con.end[0] = 2.5f; con.end[1] = 0.0f; con.end[2] = 0.5f;
    con.side = 0;
    shape.connections.push_back(con);
    return shape;
}
} // namespace navmeshcorpustests

TEST(NavMeshSeeds, EverySeedLoadsAndFindsWhatItShould)
{
    using navmeshcorpustests::WithMode;
    const std::vector<uint8_t> twoTiles = navmeshtest::MakeSet(
        {{navmeshtest::SlotRef(0, 1, 3), navmeshtest::MakeTile(navmeshcorpustests::WithEastwardConnection())},
         {navmeshtest::SlotRef(1, 1, 3), navmeshtest::MakeTile(navmeshcorpustests::WithConnection(1))}},
        2, 6);
    databuilder::NavMeshBakeResult bake;
    std::string error;
    ASSERT_TRUE(databuilder::BakeNavMesh(databuilder::TerrainDemoNavMeshGeometry(), databuilder::NavMeshBakeSettings(),
                                         bake, error))
        << error;
    ASSERT_FALSE(bake.libraryTiles.empty());
    const std::vector<uint8_t> baked =
        databuilder::ConvertLibraryTile(bake.libraryTiles[0].data(), bake.libraryTiles[0].size());
    struct Seed
    {
        const char* name;
        std::vector<uint8_t> bytes;
        int tiles;
        int polygonsFound;
        bool connection;
        // The two-tile set's references have 3 polygon bits: no cut fits them.
        bool carved;
    } seeds[] = {
        // Straight paths with every crossing, a run-time connection both ways.
        {"set_two_tiles_with_connections", WithMode(6, twoTiles), 2, 2, true, false},
        {"tile_with_connection", WithMode(1, navmeshtest::MakeTile(navmeshcorpustests::WithConnection(0))), 2, 2, true,
         true},
        // The east copy keeps the tile's vertices: its nearest polygons lie west of its bounds,
        // where no connection can end.
        {"tile_baked_terrain", WithMode(3, baked), 2, 2, false, true},
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        const NavMeshFuzzReport report = RunNavMeshInput(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(report.loadStatus, DT_SUCCESS);
        EXPECT_EQ(report.tiles, seed.tiles);
        EXPECT_EQ(report.polygonsFound, seed.polygonsFound);
        EXPECT_GT(report.paths, 0);
        EXPECT_EQ(report.connectionAdded, seed.connection);
        EXPECT_EQ(report.tilesCarved > 0, seed.carved) << "a box is cut out of the middle of a tile";
        files.push_back({seed.name, seed.bytes});
    }
    WriteSeedFiles(files, "navmesh");
}

TEST(NavMeshCorpus, CutAndChangedInputsRunSafely)
{
    EXPECT_GT(ReplayCorpusFiles(ORMEL_NAVMESH_CORPUS, [](const uint8_t* data, size_t size) { RunNavMeshInput(data, size); }),
              0);
}
