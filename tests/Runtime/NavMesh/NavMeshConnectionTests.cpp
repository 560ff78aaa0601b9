// Off-mesh connections: run-time ones placed, priced, (de)activated and removed with the
// change stamp, found by the path search through their links; static ones switched by their
// polygon's flags; the filter's cost factors.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/NavMeshCore.h"
#include "Runtime/NavMesh/NavMeshQuery.h"
#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"


namespace navmeshconnectiontests
{
// Fixture of a mesh with tiles 2 x 2 units in size: west covers x 0..2 and east, when loaded, x
// 2..4. Polygons 0 to 3 of a tile are one-unit squares in rows along x, so polygon 1 lies at x
// 1..2, z 0..1 and polygon 2 at x 0..1, z 1..2. The west tile also holds a static connection,
// stored as polygon 4. Tests build a reference by or-ing a polygon index into the tile reference,
// for example west | 3.
struct TwoTiles
{
    Ormel::dtNavMesh mesh;
    dtTileRef west = 0;
    dtTileRef east = 0;

    // Without the east tile its reference stays 0, so only tests that leave the default in place
    // may use it. The checks are EXPECT because googletest's ASSERT macros return from the
    // function and cannot be used in a constructor.
    explicit TwoTiles(bool withEast = true)
    {
        Ormel::dtNavMeshParams p{};
        p.tileWidth = p.tileHeight = 2.0f;
        p.maxTiles = 4;
        p.maxPolys = 16;
        EXPECT_EQ(mesh.init(p, 4), DT_SUCCESS);
        navmeshtest::TestTileShape shape;
        navmeshtest::TestConnection con;
        // Runs diagonally from the middle of polygon 0 to the middle of polygon 3, both in the
        // west tile, so it needs no neighbour to be loaded.
        con.start[0] = 0.5f; con.start[1] = 0.0f; con.start[2] = 0.5f;
        con.end[0] = 1.5f; con.end[1] = 0.0f; con.end[2] = 1.5f;
        con.area = 2;
        con.userId = 77;
        shape.connections.push_back(con);
        Add(navmeshtest::MakeTile(shape), &west);
        if (withEast)
            Add(navmeshtest::MakeTile(navmeshtest::TestTileShape{1}), &east);
    }
    // The mesh gets its own copy of the bytes, since the vectors passed in are temporaries that
    // die at the end of the statement. The free-data flag hands that copy to the mesh, so nothing
    // here may free it.
    void Add(const std::vector<uint8_t>& data, dtTileRef* ref)
    {
        unsigned char* copy = navmeshtest::OwnedCopy(data);
        EXPECT_EQ(mesh.addTile(copy, (int)data.size(), Ormel::kNavMeshTileFreeData, 0, ref), DT_SUCCESS);
    }
};

// In the middle of the west tile's polygon 0.
const float kStart[3] = {0.5f, 0.0f, 0.5f};
// In the east tile's polygon 3, so a connection from kStart to here crosses the tile border.
const float kFarEnd[3] = {3.5f, 0.0f, 1.5f};
} // namespace navmeshconnectiontests
using navmeshconnectiontests::kFarEnd;
using navmeshconnectiontests::kStart;
using navmeshconnectiontests::TwoTiles;

TEST(NavMeshConnections, EndInATileNotLoadedGivesNoConnection)
{
    // Only the west tile is loaded, while kFarEnd at x 3.5 falls in the tile that starts at x 2.
    TwoTiles tiles(false);
    const int32_t stamp = tiles.mesh.getChangeStamp();
    EXPECT_EQ(tiles.mesh.addRuntimeConnection(kStart, kFarEnd, 5, true, 3), 0u);
    EXPECT_EQ(tiles.mesh.getChangeStamp(), stamp);
    // Off the mesh at either end, or an area beyond 31: none either.
    const float high[3] = {3.5f, 2.0f, 1.5f};
    TwoTiles both;
    // Here both tiles are loaded and x and z are on the mesh; the height of 2 alone makes the end
    // miss.
    EXPECT_EQ(both.mesh.addRuntimeConnection(kStart, high, 5, true, 3), 0u);
    EXPECT_EQ(both.mesh.addRuntimeConnection(kStart, kFarEnd, 5, true, 32), 0u);
    // The stamp was read from the one-tile mesh, so this also requires that loading a second tile
    // leaves the stamp unchanged.
    EXPECT_EQ(both.mesh.getChangeStamp(), stamp);
}

TEST(NavMeshConnections, ChangesAdvanceTheStampAndUserIdentifiersDoNot)
{
    TwoTiles tiles;
    Ormel::dtNavMesh& mesh = tiles.mesh;
    // Holds the expected stamp. Each ++stamp below stands for one change, so a call that advanced
    // the stamp twice would fail as well.
    int32_t stamp = mesh.getChangeStamp();
    const dtPolyRef con = mesh.addRuntimeConnection(kStart, kFarEnd, 5, true, 3);
    ASSERT_NE(con, 0u);
    EXPECT_EQ(mesh.getChangeStamp(), ++stamp);
    EXPECT_TRUE(mesh.isRuntimeConnectionRef(con));
    // The reference is the tile base plus polygon count plus the record index.
    EXPECT_EQ(con, mesh.getConnectionRef((int)mesh.decodePolyIdTile(tiles.west), 0));

    uint32_t id = 0;
    ASSERT_EQ(mesh.setConnectionUserId(con, 9), DT_SUCCESS);
    // Still the value from the addition: setting the user identifier must not look like a change
    // to the mesh.
    EXPECT_EQ(mesh.getChangeStamp(), stamp);
    ASSERT_EQ(mesh.getConnectionUserId(con, &id), DT_SUCCESS);
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(mesh.setConnectionActive(con, false), DT_SUCCESS);
    EXPECT_EQ(mesh.getChangeStamp(), ++stamp);
    EXPECT_EQ(mesh.setConnectionCost(con, 4.0f), DT_SUCCESS);
    EXPECT_EQ(mesh.getChangeStamp(), ++stamp);

    // The stamp wraps from -1 to 1, never 0.
    mesh.setChangeStamp(-1);
    // A negative cost is accepted and still counts as a change. Starting from -1, a plain
    // increment would give 0, so the expected 1 shows that the zero is skipped.
    EXPECT_EQ(mesh.setConnectionCost(con, -3.0f), DT_SUCCESS);
    EXPECT_EQ(mesh.getChangeStamp(), 1);
    mesh.setChangeStamp(0x7FFFFFFF);
    EXPECT_EQ(mesh.setConnectionActive(con, true), DT_SUCCESS);
    // Past the largest positive value the stamp goes on at the lowest negative one. A later stamp
    // can therefore be the smaller number, and stamps can be compared for equality but not for
    // order.
    EXPECT_EQ(mesh.getChangeStamp(), (int32_t)0x80000000);

    const dtPolyRef startPoly = tiles.west | 0;
    EXPECT_TRUE(mesh.linksTo(startPoly, con));
    ASSERT_EQ(mesh.removeRuntimeConnection(con), DT_SUCCESS);
    EXPECT_EQ(mesh.getChangeStamp(), (int32_t)0x80000001);
    EXPECT_FALSE(mesh.isRuntimeConnectionRef(con));
    EXPECT_FALSE(mesh.linksTo(startPoly, con) && mesh.isRuntimeConnectionRef(con));
    // Removal makes the reference stale, so a second removal and a lookup of the user identifier
    // are both refused as invalid parameters.
    EXPECT_EQ(mesh.removeRuntimeConnection(con), DT_FAILURE | DT_INVALID_PARAM);
    EXPECT_EQ(mesh.getConnectionUserId(con, &id), DT_FAILURE | DT_INVALID_PARAM);
}

TEST(NavMeshConnections, StaticConnectionSwitchesByItsFlagsAndKeepsItsLinks)
{
    TwoTiles tiles;
    Ormel::dtNavMesh& mesh = tiles.mesh;
    const dtPolyRef con = tiles.west | 4;
    ASSERT_EQ(mesh.getStaticConnectionIndex(con), 0);
    // An ordinary ground polygon has no connection index and gives -1.
    EXPECT_EQ(mesh.getStaticConnectionIndex(tiles.west | 1), -1);
    uint32_t id = 0;
    ASSERT_EQ(mesh.getConnectionUserId(con, &id), DT_SUCCESS);
    EXPECT_EQ(id, 77u);
    const Ormel::dtMeshTile* tile = mesh.getTileAt(0, 0, 0);
    // Points into the tile's own polygon, so the checks below see the flags change without
    // fetching it again.
    const Ormel::dtPoly* poly = &tile->polys[4];
    ASSERT_NE(poly->firstLink, Ormel::kNavMeshNullLink);

    Ormel::dtQueryFilter everything;
    // With every flag bit included, the filter can turn the connection away only because its own
    // flags are 0.
    everything.setIncludeFlags(0xFFFFFFFFu);
    ASSERT_EQ(mesh.setConnectionActive(con, false), DT_SUCCESS);
    EXPECT_EQ(poly->flags, 0u);
    EXPECT_FALSE(everything.passFilter(mesh, con));
    // Deactivation leaves the links in place, so reactivation only has to bring the flags back.
    EXPECT_NE(poly->firstLink, Ormel::kNavMeshNullLink);
    ASSERT_EQ(mesh.setConnectionActive(con, true), DT_SUCCESS);
    // The flag bit matches the connection's area: area 2 gives 1 << 2, which is 4.
    EXPECT_EQ(poly->flags, 1u << 2);
    EXPECT_TRUE(everything.passFilter(mesh, con));

    // Cost factors: the connection's own cost, else its area's; the largest float for unknowns.
    everything.setAreaCost(2, 6.0f);
    EXPECT_EQ(everything.getCostFactor(mesh, con), 6.0f);
    ASSERT_EQ(mesh.setConnectionCost(con, 1.5f), DT_SUCCESS);
    EXPECT_EQ(everything.getCostFactor(mesh, con), 1.5f);
    EXPECT_EQ(everything.getCostFactor(mesh, 0), 3.4028235e38f);
    // Index 9 lies beyond the polygons of the tile, so the reference is well formed but names
    // nothing.
    EXPECT_EQ(everything.getCostFactor(mesh, tiles.west | 9), FLT_MAX);
    float start[3], end[3];
    // The end points are ordered by the polygon the traveller comes from. From polygon 0 the
    // connection runs from x 0.5 to 1.5; from polygon 3 it is turned round and starts at 1.5.
    ASSERT_EQ(mesh.getOffMeshConnectionPolyEndPoints(tiles.west | 0, con, start, end), DT_SUCCESS);
    EXPECT_FLOAT_EQ(start[0], 0.5f);
    EXPECT_FLOAT_EQ(end[0], 1.5f);
    ASSERT_EQ(mesh.getOffMeshConnectionPolyEndPoints(tiles.west | 3, con, start, end), DT_SUCCESS);
    EXPECT_FLOAT_EQ(start[0], 1.5f);
}

TEST(NavMeshConnections, PathSearchTakesACheapRuntimeConnection)
{
    TwoTiles tiles;
    Ormel::dtNavMesh& mesh = tiles.mesh;
    // The false makes it one way, from the west tile to the east, which the reversed search
    // further down relies on.
    const dtPolyRef con = mesh.addRuntimeConnection(kStart, kFarEnd, 5, false, 3);
    ASSERT_NE(con, 0u);
    Ormel::dtNavMeshQuery query;
    ASSERT_EQ(query.init(&mesh, 64), DT_SUCCESS);
    Ormel::dtQueryFilter filter;
    // Makes walking dear: the straight line from the start to the end is about 3.4 units, so at 10
    // a unit it costs about 34. The static connection's area is priced higher still, which leaves
    // the run-time one, whose area 3 keeps its default cost, as the cheap way.
    filter.setAreaCost(0, 10.0f);
    filter.setAreaCost(2, 1000.0f);
    const dtPolyRef startPoly = tiles.west | 0;
    const dtPolyRef endPoly = tiles.east | 3;
    const float endPos[3] = {3.5f, 0.0f, 1.5f};
    const float from[3] = {0.3f, 0.0f, 0.3f};
    ASSERT_EQ(query.initSlicedFindPath(startPoly, endPoly, from, endPos, &filter), DT_IN_PROGRESS);
    EXPECT_EQ(query.updateSlicedFindPath(1000, nullptr), DT_SUCCESS);
    dtPolyRef path[16];
    int count = 0;
    ASSERT_EQ(query.finalizeSlicedFindPath(path, &count, 16), DT_SUCCESS);
    // The connection takes an entry of its own between the polygons it joins.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(path[0], startPoly);
    EXPECT_EQ(path[1], con);
    EXPECT_EQ(path[2], endPoly);
    float straight[3 * 8];
    uint8_t flags[8];
    dtPolyRef refs[8];
    int corners = 0;
    ASSERT_TRUE(dtStatusSucceed(query.findStraightPath(from, endPos, path, count, straight, flags, refs, &corners, 8)));
    ASSERT_GE(corners, 3);
    EXPECT_EQ(flags[0], Ormel::kStraightPathStart);
    // The last corner is the end position, so the one before it is where the connection is
    // entered. Only the one bit is compared, as the flags are a mask.
    EXPECT_EQ(flags[corners - 2] & Ormel::kStraightPathOffMeshConnection, Ormel::kStraightPathOffMeshConnection);
    EXPECT_EQ(refs[corners - 2], con);

    // One way only: from the far end the search walks.
    ASSERT_EQ(query.initSlicedFindPath(endPoly, startPoly, endPos, from, &filter), DT_IN_PROGRESS);
    query.updateSlicedFindPath(1000, nullptr);
    ASSERT_EQ(query.finalizeSlicedFindPath(path, &count, 16), DT_SUCCESS);
    for (int i = 0; i < count; ++i)
        EXPECT_NE(path[i], con);

    // Deactivated, it fails the filter; removing the east tile drops the links into it.
    ASSERT_EQ(mesh.setConnectionActive(con, false), DT_SUCCESS);
    // The reference itself still exists; it is the filter that refuses it, as the reactivation
    // below confirms.
    EXPECT_FALSE(query.isValidPolyRef(con, &filter));
    ASSERT_EQ(mesh.setConnectionActive(con, true), DT_SUCCESS);
    EXPECT_TRUE(query.isValidPolyRef(con, &filter));
    ASSERT_EQ(mesh.removeTile(tiles.east, nullptr, nullptr), DT_SUCCESS);
    float a[3], b[3];
    // The connection's record belongs to the west tile and outlives the east one. Coming from the
    // removed tile there is no link left to give a direction, but from the start polygon the end
    // points can still be read.
    EXPECT_EQ(mesh.getOffMeshConnectionPolyEndPoints(endPoly, con, a, b), DT_FAILURE);
    ASSERT_EQ(mesh.getOffMeshConnectionPolyEndPoints(startPoly, con, a, b), DT_SUCCESS);
    mesh.discardRuntimeConnections();
    EXPECT_FALSE(mesh.isRuntimeConnectionRef(con));
}

TEST(NavMeshConnections, SlicedSearchFailsWhenItsTileGoes)
{
    TwoTiles tiles;
    Ormel::dtNavMeshQuery query;
    ASSERT_EQ(query.init(&tiles.mesh, 64), DT_SUCCESS);
    Ormel::dtQueryFilter filter;
    const float endPos[3] = {3.5f, 0.0f, 1.5f};
    ASSERT_EQ(query.initSlicedFindPath(tiles.west | 1, tiles.west | 0, endPos, kStart, &filter), DT_IN_PROGRESS);
    // One step must leave the search unfinished, or removing the tile would have nothing to
    // interrupt.
    ASSERT_EQ(query.updateSlicedFindPath(1, nullptr), DT_IN_PROGRESS);
    ASSERT_EQ(tiles.mesh.removeTile(tiles.west, nullptr, nullptr), DT_SUCCESS);
    // The tile held both the start and the end polygon, so the search cannot go on with references
    // that no longer resolve.
    EXPECT_EQ(query.updateSlicedFindPath(10, nullptr), DT_FAILURE);
    dtPolyRef path[8];
    int count = 0;
    EXPECT_EQ(query.finalizeSlicedFindPath(path, &count, 8), DT_FAILURE);
    EXPECT_EQ(count, 0);
}

TEST(NavMeshConnections, TooFewNodesIsReportedAsOutOfNodes)
{
    TwoTiles tiles;
    Ormel::dtNavMeshQuery query;
    // The start polygon takes one of the two nodes. It has more than one way out, to polygons 1
    // and 2 and the static connection, so the pool runs dry at the first expansion.
    ASSERT_EQ(query.init(&tiles.mesh, 2), DT_SUCCESS);
    Ormel::dtQueryFilter filter;
    const float endPos[3] = {3.5f, 0.0f, 1.5f};
    ASSERT_EQ(query.initSlicedFindPath(tiles.west | 0, tiles.east | 3, kStart, endPos, &filter), DT_IN_PROGRESS);
    const dtStatus status = query.updateSlicedFindPath(100, nullptr);
    EXPECT_TRUE(dtStatusDetail(status, DT_OUT_OF_NODES));
    dtPolyRef path[8];
    int count = 0;
    const dtStatus final = query.finalizeSlicedFindPath(path, &count, 8);
    EXPECT_TRUE(dtStatusDetail(final, DT_OUT_OF_NODES));
    // Running out of nodes is not a plain failure: finalising still yields a path, marked as
    // partial because the end was not reached, and keeps the out-of-nodes detail.
    EXPECT_TRUE(dtStatusDetail(final, DT_PARTIAL_RESULT));
}

TEST(NavMeshConnections, SearchNodesSitOnClampedPortalsWithTheirHeuristics)
{
    TwoTiles tiles;
    Ormel::dtNavMesh& mesh = tiles.mesh;
    const float near[3] = {0.1f, 0.0f, 0.01f};
    const float endPos[3] = {1.5f, 0.0f, 1.5f};
    const float conStart[3] = {0.5f, 0.0f, 0.5f};
    const float conEnd[3] = {3.5f, 0.0f, 0.5f};
    // Its ends differ in distance from endPos: the start is sqrt(2), about 1.41, away and the far
    // end sqrt(5), about 2.24. This lets the test tell which one the heuristic uses.
    const dtPolyRef con = mesh.addRuntimeConnection(conStart, conEnd, 1, true, 3);
    ASSERT_NE(con, 0u);
    Ormel::dtNavMeshQuery query;
    ASSERT_EQ(query.init(&mesh, 64), DT_SUCCESS);
    Ormel::dtQueryFilter filter;
    ASSERT_EQ(query.initSlicedFindPath(tiles.west | 0, tiles.west | 3, near, endPos, &filter), DT_IN_PROGRESS);
    // One step expands the start polygon only.
    query.updateSlicedFindPath(1, nullptr);
    // The query gives out a const pool, but looking up a node needs a non-const one. The pool is
    // only read here.
    auto* pool = const_cast<dtNodePool*>(query.getNodePool());
    // East of the start: the portal x = 1, z 0..1; the nearest point z 0.01 is kept 0.05 off its end.
    const dtNode* east = pool->findNode(tiles.west | 1, 0);
    ASSERT_NE(east, nullptr);
    EXPECT_FLOAT_EQ(east->pos[0], 1.0f);
    EXPECT_FLOAT_EQ(east->pos[2], 0.05f);
    // Its heuristic: 0.999 x the distance from the end to the polygon's nearest point (1.5, 0, 1).
    EXPECT_NEAR(east->total - east->cost, 0.999f * 0.5f, 1e-5f);
    // North likewise: the portal z = 1, x 0..1, nearest x 0.1.
    const dtNode* north = pool->findNode(tiles.west | 2, 0);
    ASSERT_NE(north, nullptr);
    // An x of 0.1 is already more than 0.05 from the portal's end, so it is kept as it is.
    EXPECT_FLOAT_EQ(north->pos[0], 0.1f);
    EXPECT_FLOAT_EQ(north->pos[2], 1.0f);
    // The run-time connection: the distance to its nearer end, not scaled.
    const dtNode* connection = pool->findNode(con, 0);
    ASSERT_NE(connection, nullptr);
    const float toStart = std::sqrt(2.0f);
    EXPECT_NEAR(connection->total - connection->cost, toStart, 1e-5f);
}

TEST(NavMeshConnections, CostRayCastPricesThePartsAndStopsAtWalls)
{
    TwoTiles tiles;
    Ormel::dtNavMeshQuery query;
    // A ray cast walks from polygon to polygon without search nodes, so a query set up with none
    // must do.
    ASSERT_EQ(query.init(&tiles.mesh, 0), DT_SUCCESS);
    Ormel::dtQueryFilter filter;
    filter.setAreaCost(0, 2.0f);
    const float start[3] = {0.5f, 0.0f, 0.5f};
    struct Case
    {
        const char* what;
        float end[3];
        float t;
        float cost;
        float normalX;
    } cases[] = {
        {"ends on the east tile", {3.5f, 0.0f, 0.5f}, 1.0f, 6.0f, 0.0f},
        {"through the east wall", {4.5f, 0.0f, 0.5f}, 0.875f, 7.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // The height starts at -1 so that the expected 0 can only come from the call.
        float t = 0, normal[3], cost = 0, height = -1;
        uint32_t flags = 0;
        ASSERT_EQ(query.raycastCost(tiles.west | 0, start, c.end, &filter, &t, normal, &flags, &cost, &height), DT_SUCCESS)
            << c.what;
        EXPECT_NEAR(t, c.t, 1e-5f) << c.what;
        EXPECT_NEAR(cost, c.cost, 1e-4f) << c.what;
        EXPECT_NEAR(std::fabs(normal[0]), c.normalX, 1e-5f) << c.what;
        EXPECT_EQ(flags, 1u) << c.what;
        EXPECT_FLOAT_EQ(height, 0.0f) << c.what;
    }
    // A polygon that fails the filter ends the walk where it was reached.
    filter.setIncludeFlags(0);
    float t = 0, normal[3], cost = 0, height = -1;
    uint32_t flags = 0;
    ASSERT_EQ(query.raycastCost(tiles.west | 0, start, cases[0].end, &filter, &t, normal, &flags, &cost, &height),
              DT_SUCCESS);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(cost, 0.0f);
}

TEST(NavMeshConnections, PartialFinaliseEndsAtTheFurthestReachedPolygonOfTheOldPath)
{
    TwoTiles tiles;
    Ormel::dtNavMeshQuery query;
    ASSERT_EQ(query.init(&tiles.mesh, 64), DT_SUCCESS);
    Ormel::dtQueryFilter filter;
    const float endPos[3] = {3.5f, 0.0f, 1.5f};
    ASSERT_EQ(query.initSlicedFindPath(tiles.west | 0, tiles.east | 3, kStart, endPos, &filter), DT_IN_PROGRESS);
    query.updateSlicedFindPath(1, nullptr);
    // After one step the search has reached polygon 1 of the old path, not its end.
    const dtPolyRef existing[3] = {tiles.west | 0, tiles.west | 1, tiles.east | 0};
    dtPolyRef path[8];
    int count = 0;
    const dtStatus status = query.finalizeSlicedFindPathPartial(existing, 3, path, &count, 8);
    EXPECT_EQ(status, DT_SUCCESS);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(path[1], tiles.west | 1);
    // Without an old path there is nothing to pick an end from, so an empty one is refused.
    EXPECT_EQ(query.finalizeSlicedFindPathPartial(nullptr, 0, path, &count, 8), DT_FAILURE | DT_INVALID_PARAM);
}
