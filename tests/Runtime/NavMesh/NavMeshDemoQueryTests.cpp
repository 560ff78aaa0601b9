// Our queries against the navigation library's own on the terrain demo's baked mesh: the same
// bake loaded into both meshes gives the same polygons, nearest polygons, polygon heights,
// straight paths over the same corridor, surface moves and ray casts. Our sliced search finds
// corridors that the straight path walks, mostly the library's own and otherwise paths within a
// few percent of its length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/NavMesh/CarvingPolyMesh.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "Runtime/NavMesh/NavMeshQuery.h"
#include "tools/databuilder/NavMeshBake.h"

namespace navmeshdemoquerytests
{
// One bake loaded twice: ours from the serialized set, the library's from the same result through
// MakeLibraryNavMesh. Because the source is shared, a difference between the two answers comes
// from loading or querying and not from the bake.
struct Demo
{
    // Stays alive with the meshes: the tests read libraryTiles from it, and the carving test loads
    // bake.set again into a mesh of its own.
    databuilder::NavMeshBakeResult bake;
    Ormel::dtNavMesh ours;
    Ormel::dtNavMeshQuery ourQuery;
    ::dtNavMesh* library = nullptr;
    ::dtNavMeshQuery* libraryQuery = nullptr;

    Demo()
    {
        // The checks here are EXPECT, not ASSERT: a fatal gtest assertion returns from its
        // function and does not compile in a constructor.
        std::string error;
        databuilder::NavMeshBakeSettings settings;
        EXPECT_TRUE(databuilder::BakeNavMesh(databuilder::TerrainDemoNavMeshGeometry(), settings, bake, error)) << error;
        EXPECT_EQ(ours.initFromSet(bake.set.data(), bake.set.size()), DT_SUCCESS);
        EXPECT_EQ(ourQuery.init(&ours, 4096), DT_SUCCESS);
        library = databuilder::MakeLibraryNavMesh(bake);
        libraryQuery = dtAllocNavMeshQuery();
        EXPECT_NE(library, nullptr);
        EXPECT_EQ(libraryQuery->init(library, 4096), DT_SUCCESS);
    }
    ~Demo()
    {
        dtFreeNavMeshQuery(libraryQuery);
        dtFreeNavMesh(library);
    }
};

Demo& TheDemo()
{
    // Built on the first call and kept for the rest of the process, so the bake runs once however
    // many tests ask for it. The meshes and queries are therefore shared, and a test that changes
    // a mesh must load its own.
    static Demo* demo = new Demo();
    return *demo;
}

// A fixed sequence of points over the terrain.
struct Points
{
    // Each Points starts from this same state, so every test that makes one walks the same points
    // on each run. Tests that want another sequence set the state before the first draw.
    uint32_t state = 12345;
    float Unit()
    {
        // A linear congruential step; the unsigned product wraps modulo 2^32, which is defined
        // behaviour and part of the sequence. From 12345 the next state is 87628868.
        state = state * 1664525u + 1013904223u;
        // The low 8 bits are dropped, and the 24 that remain fit a float exactly, so the result is
        // at least 0 and stays below 1. State 87628868 gives 342300 / 16777216, about 0.0204.
        return (float)(state >> 8) / (float)(1u << 24);
    }
    // Takes three draws in the order x, y, z: x and z fall in 4 to 252, y in 0 to 40. The first
    // draw of 0.0204 puts x at about 9.06.
    void Next(float* p)
    {
        p[0] = 4.0f + 248.0f * Unit();
        p[1] = 40.0f * Unit();
        p[2] = 4.0f + 248.0f * Unit();
    }
};

// Half extents of the search box. With y drawn from 0 to 40, a reach of 40 up and down covers that
// whole range of heights, while 2 in x and z lets points over gaps find nothing.
const float kExtents[3] = {2.0f, 40.0f, 2.0f};

// Compares per axis without stopping the test, so a failure reports every axis that differs along
// with the label and the index of the sample.
void ExpectNear(const float* a, const float* b, const char* what, int i)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-4f) << what << " " << i << " axis " << k;
}

// Nearest polygons of both meshes for the same point.
bool Nearest(Demo& d, const float* p, dtPolyRef& ours, dtPolyRef& theirs, float* ourPt, float* theirPt)
{
    // Both filters are left at their defaults, so the two searches accept polygons under each
    // side's default rules.
    Ormel::dtQueryFilter filter;
    ::dtQueryFilter libraryFilter;
    d.ourQuery.findNearestPoly(p, kExtents, &filter, &ours, ourPt);
    d.libraryQuery->findNearestPoly(p, kExtents, &libraryFilter, &theirs, theirPt);
    // True says only that both found something, not that they found the same polygon. Callers who
    // need agreement compare the two references themselves.
    return ours != 0 && theirs != 0;
}
} // namespace navmeshdemoquerytests
using navmeshdemoquerytests::ExpectNear;
using navmeshdemoquerytests::kExtents;
using navmeshdemoquerytests::Nearest;
using navmeshdemoquerytests::Points;
using navmeshdemoquerytests::TheDemo;

TEST(NavMeshDemo, TilesAndNearestPolygonsAgreeWithTheLibrary)
{
    auto& d = TheDemo();
    // Guards the comparisons below: a bake that collapsed to a few tiles would agree trivially.
    ASSERT_GT(d.bake.libraryTiles.size(), 16u);
    ASSERT_EQ(d.ours.getLoadedTileCount(), (int)d.bake.libraryTiles.size());
    for (int i = 0; i < d.ours.getMaxTiles(); ++i)
    {
        const Ormel::dtMeshTile* ours = d.ours.getTile(i);
        // The cast picks the const overload of getTile; the library keeps the non-const one
        // private, so a call on the plain pointer would not compile.
        const ::dtMeshTile* theirs = static_cast<const ::dtNavMesh*>(d.library)->getTile(i);
        ASSERT_EQ(ours->header->polyCount, theirs->header->polyCount) << "tile " << i;
        // Equal tile references matter beyond this test: the later ones hand polygon references
        // from one query straight to the other, which works only while both meshes number their
        // tiles alike.
        ASSERT_EQ(d.ours.getTileRef(ours), d.library->getTileRef(theirs)) << "tile " << i;
    }
    Points points;
    int found = 0;
    for (int i = 0; i < 300; ++i)
    {
        float p[3], a[3], b[3];
        points.Next(p);
        dtPolyRef ours = 0, theirs = 0;
        // The result is ignored on purpose: a polygon found by one side alone has to fail the
        // comparison below. Two zeros agree and are then skipped.
        Nearest(d, p, ours, theirs, a, b);
        EXPECT_EQ(ours, theirs) << "point " << i;
        if (ours == 0 || ours != theirs)
            continue;
        ++found;
        ExpectNear(a, b, "nearest point", i);
        float ourHeight = 0, theirHeight = 0;
        // Each side is asked for the height at its own nearest point, already compared above
        // within 1e-4.
        const dtStatus ourStatus = d.ourQuery.getPolyHeight(ours, a, &ourHeight);
        const dtStatus theirStatus = d.libraryQuery->getPolyHeight(theirs, b, &theirHeight);
        // Only success or failure has to match here, not the whole status word.
        EXPECT_EQ(dtStatusSucceed(ourStatus), dtStatusSucceed(theirStatus)) << "height " << i;
        if (dtStatusSucceed(ourStatus) && dtStatusSucceed(theirStatus))
        {
            EXPECT_NEAR(ourHeight, theirHeight, 1e-4f) << "height " << i;
        }
    }
    // More than half of the 300 points must hit a polygon; otherwise the loop could pass by
    // skipping nearly everything.
    EXPECT_GT(found, 150);
}

TEST(NavMeshDemo, StraightPathsOverTheSameCorridorAgree)
{
    auto& d = TheDemo();
    Points points;
    ::dtQueryFilter libraryFilter;
    Ormel::dtQueryFilter filter;
    int compared = 0;
    for (int i = 0; i < 60; ++i)
    {
        float p0[3], p1[3], a[3], b[3], a1[3], b1[3];
        dtPolyRef s0 = 0, s1 = 0, e0 = 0, e1 = 0;
        // Both points are drawn before anything can skip the pair, so a skipped pair does not
        // shift the points of the later ones.
        points.Next(p0);
        points.Next(p1);
        if (!Nearest(d, p0, s0, s1, a, b) || !Nearest(d, p1, e0, e1, a1, b1) || s0 != s1 || e0 != e1)
            continue;
        // Our search's corridor, walked by both straight paths.
        const dtStatus started = d.ourQuery.initSlicedFindPath(s0, e0, a, a1, &filter);
        // A start may finish at once or leave the search in progress; both are good starts. The
        // three sliced calls must follow each other on this query, which holds the search between
        // them.
        ASSERT_TRUE(dtStatusSucceed(started) || dtStatusInProgress(started)) << i;
        // One call with a large iteration allowance is meant to run the search to its end. A
        // search still in progress does not count as success and fails the next check.
        const dtStatus searched = d.ourQuery.updateSlicedFindPath(100000, nullptr);
        ASSERT_TRUE(dtStatusSucceed(searched)) << i;
        dtPolyRef corridor[512];
        int count = 0;
        ASSERT_TRUE(dtStatusSucceed(d.ourQuery.finalizeSlicedFindPath(corridor, &count, 512)));
        ASSERT_GT(count, 0);
        EXPECT_EQ(corridor[0], s0);
        float ourStraight[3 * 256], theirStraight[3 * 256];
        uint8_t ourFlags[256], theirFlags[256];
        dtPolyRef ourRefs[256], theirRefs[256];
        int ourCount = 0, theirCount = 0;
        const dtStatus ourStatus =
            d.ourQuery.findStraightPath(a, a1, corridor, count, ourStraight, ourFlags, ourRefs, &ourCount, 256);
        // The library walks our corridor from our points a and a1, not from its own b and b1, so
        // both walks get identical input.
        const dtStatus theirStatus = d.libraryQuery->findStraightPath(a, a1, corridor, count, theirStraight, theirFlags,
                                                                      theirRefs, &theirCount, 256);
        // The whole status is compared, so detail bits set beside success have to agree too.
        ASSERT_EQ(ourStatus, theirStatus) << i;
        ASSERT_EQ(ourCount, theirCount) << i;
        for (int k = 0; k < ourCount; ++k)
        {
            EXPECT_EQ(ourFlags[k], theirFlags[k]) << i;
            EXPECT_EQ(ourRefs[k], theirRefs[k]) << i;
            ExpectNear(&ourStraight[k * 3], &theirStraight[k * 3], "corner", i);
        }
        // The library's corridor too, with area crossings.
        dtPolyRef libraryCorridor[512];
        int libraryCount = 0;
        d.libraryQuery->findPath(s0, e0, a, a1, &libraryFilter, libraryCorridor, &libraryCount, 512);
        // With all crossings asked for, a point is added at each polygon edge the path passes, not
        // just where it turns. This compares the walk through the portals, which plain corners
        // would hide.
        d.ourQuery.findStraightPath(a, a1, libraryCorridor, libraryCount, ourStraight, ourFlags, ourRefs, &ourCount,
                                    256, Ormel::kStraightPathAllCrossings);
        d.libraryQuery->findStraightPath(a, a1, libraryCorridor, libraryCount, theirStraight, theirFlags, theirRefs,
                                         &theirCount, 256, DT_STRAIGHTPATH_ALL_CROSSINGS);
        ASSERT_EQ(ourCount, theirCount) << i;
        for (int k = 0; k < ourCount; ++k)
            ExpectNear(&ourStraight[k * 3], &theirStraight[k * 3], "crossing", i);
        ++compared;
    }
    // Counts only pairs that got through both walks, so at least 21 of the 60 must have been
    // compared in full.
    EXPECT_GT(compared, 20);
}

TEST(NavMeshDemo, SurfaceMovesRayCastsNeighbourhoodsAndWallsAgree)
{
    auto& d = TheDemo();
    Points points;
    ::dtQueryFilter libraryFilter;
    Ormel::dtQueryFilter filter;
    int compared = 0;
    for (int i = 0; i < 150; ++i)
    {
        float p0[3], a[3], b[3];
        dtPolyRef s0 = 0, s1 = 0;
        points.Next(p0);
        if (!Nearest(d, p0, s0, s1, a, b) || s0 != s1)
            continue;
        // Moves the target by up to 12 units either way in x and z. The braces fix the order of
        // the draws, x first. A skipped point takes no such draws, so a change in which points are
        // skipped changes all later samples.
        float target[3] = {a[0] + 24.0f * (points.Unit() - 0.5f), a[1], a[2] + 24.0f * (points.Unit() - 0.5f)};
        float ourPos[3], theirPos[3];
        dtPolyRef ourVisited[64], theirVisited[64];
        int ourVisitedCount = 0, theirVisitedCount = 0;
        // Both sides start from our point a on the same reference. The visited polygons are
        // compared in order below, so the walk itself has to match and not just its end.
        EXPECT_EQ(d.ourQuery.moveAlongSurface(s0, a, target, &filter, ourPos, ourVisited, &ourVisitedCount, 64),
                  d.libraryQuery->moveAlongSurface(s0, a, target, &libraryFilter, theirPos, theirVisited,
                                                   &theirVisitedCount, 64));
        ASSERT_EQ(ourVisitedCount, theirVisitedCount) << i;
        for (int k = 0; k < ourVisitedCount; ++k)
            EXPECT_EQ(ourVisited[k], theirVisited[k]) << i;
        ExpectNear(ourPos, theirPos, "moved to", i);

        float ourT = 0, theirT = 0, ourNormal[3], theirNormal[3];
        dtPolyRef ourPath[128], theirPath[128];
        int ourPathCount = 0, theirPathCount = 0;
        EXPECT_EQ(d.ourQuery.raycast(s0, a, target, &filter, &ourT, ourNormal, ourPath, &ourPathCount, 128),
                  d.libraryQuery->raycast(s0, a, target, &libraryFilter, &theirT, theirNormal, theirPath,
                                          &theirPathCount, 128));
        // Compared exactly: the library reports a ray that reaches its target without a hit as
        // FLT_MAX, and a real hit should come out of the same arithmetic.
        EXPECT_EQ(ourT, theirT) << i;
        ExpectNear(ourNormal, theirNormal, "hit normal", i);
        ASSERT_EQ(ourPathCount, theirPathCount) << i;
        for (int k = 0; k < ourPathCount; ++k)
            EXPECT_EQ(ourPath[k], theirPath[k]) << i;

        dtPolyRef ourNeighbours[32], theirNeighbours[32], ourParents[32], theirParents[32];
        int ourNeighbourCount = 0, theirNeighbourCount = 0;
        // The parents are compared as well as the neighbours, so both searches must spread over
        // the polygons in the same order and from the same ones.
        d.ourQuery.findLocalNeighbourhood(s0, a, 6.0f, &filter, ourNeighbours, ourParents, &ourNeighbourCount, 32);
        d.libraryQuery->findLocalNeighbourhood(s0, a, 6.0f, &libraryFilter, theirNeighbours, theirParents,
                                               &theirNeighbourCount, 32);
        ASSERT_EQ(ourNeighbourCount, theirNeighbourCount) << i;
        for (int k = 0; k < ourNeighbourCount; ++k)
        {
            EXPECT_EQ(ourNeighbours[k], theirNeighbours[k]) << i;
            EXPECT_EQ(ourParents[k], theirParents[k]) << i;
        }
        float ourSegments[6 * 32], theirSegments[6 * 32];
        dtPolyRef ourSegmentRefs[32], theirSegmentRefs[32];
        int ourSegmentCount = 0, theirSegmentCount = 0;
        // Passing an array for the references makes the library return the edges shared with
        // neighbours too, with a reference of zero marking a wall.
        d.ourQuery.getPolyWallSegments(s0, &filter, ourSegments, ourSegmentRefs, &ourSegmentCount, 32);
        d.libraryQuery->getPolyWallSegments(s0, &libraryFilter, theirSegments, theirSegmentRefs, &theirSegmentCount, 32);
        ASSERT_EQ(ourSegmentCount, theirSegmentCount) << i;
        for (int k = 0; k < ourSegmentCount; ++k)
        {
            EXPECT_EQ(ourSegmentRefs[k], theirSegmentRefs[k]) << i;
            // Each segment takes six floats, the start and then the end: segment 1 starts at index
            // 6 and ends at index 9.
            ExpectNear(&ourSegments[k * 6], &theirSegments[k * 6], "wall start", i);
            ExpectNear(&ourSegments[k * 6 + 3], &theirSegments[k * 6 + 3], "wall end", i);
        }
        ++compared;
    }
    EXPECT_GT(compared, 75);
}

namespace navmeshdemoquerytests
{
// Our sliced search and the library's findPath between two points on the mesh, each corridor
// walked by its own straight path.
struct SearchComparison
{
    // Set when both meshes agree on the polygon at each end. The fields below keep their defaults
    // unless this is true and both corridors hold at least one polygon.
    bool found = false;
    bool complete = false;
    bool identical = false;
    float ourLength = 0;
    float theirLength = 0;
};

// Sums the distances between neighbouring corners in three dimensions, height included. The first
// step joins the corners at offsets 0 and 3; with fewer than two corners the result is 0.
float StraightLength(const float* corners, int count)
{
    float length = 0;
    for (int k = 1; k < count; ++k)
        length += dtVdist(&corners[3 * k - 3], &corners[3 * k]);
    return length;
}

// Uses EXPECT throughout because it returns a value, which a fatal assertion cannot do. A failure
// is recorded against the calling test while the comparison goes on.
SearchComparison CompareSearches(Demo& d, const float* from, const float* to)
{
    SearchComparison result;
    float a[3], b[3], a1[3], b1[3];
    dtPolyRef s0 = 0, s1 = 0, e0 = 0, e1 = 0;
    if (!Nearest(d, from, s0, s1, a, b) || !Nearest(d, to, e0, e1, a1, b1) || s0 != s1 || e0 != e1)
        return result;
    result.found = true;
    Ormel::dtQueryFilter filter;
    ::dtQueryFilter libraryFilter;
    dtPolyRef ours[512], theirs[512];
    int ourCount = 0, theirCount = 0;
    const dtStatus started = d.ourQuery.initSlicedFindPath(s0, e0, a, a1, &filter);
    EXPECT_TRUE(dtStatusSucceed(started) || dtStatusInProgress(started));
    EXPECT_TRUE(dtStatusSucceed(d.ourQuery.updateSlicedFindPath(100000, nullptr)));
    EXPECT_TRUE(dtStatusSucceed(d.ourQuery.finalizeSlicedFindPath(ours, &ourCount, 512)));
    EXPECT_TRUE(dtStatusSucceed(d.libraryQuery->findPath(s0, e0, a, a1, &libraryFilter, theirs, &theirCount, 512)));
    if (ourCount == 0 || theirCount == 0)
        return result;
    EXPECT_EQ(ours[0], s0);
    EXPECT_EQ(theirs[0], s0);
    // Both reach the end polygon or neither does: the same mesh has the same islands.
    EXPECT_EQ(ours[ourCount - 1] == e0, theirs[theirCount - 1] == e0);
    // Complete needs both corridors to end at the end polygon, so the callers' length checks never
    // weigh a partial path against a full one.
    result.complete = ours[ourCount - 1] == e0 && theirs[theirCount - 1] == e0;
    // The counts are compared first: std::equal reads ourCount entries of the other array and must
    // not run past the entries it holds.
    result.identical = ourCount == theirCount && std::equal(ours, ours + ourCount, theirs);
    float corners[3 * 256];
    int cornerCount = 0;
    EXPECT_TRUE(dtStatusSucceed(
        d.ourQuery.findStraightPath(a, a1, ours, ourCount, corners, nullptr, nullptr, &cornerCount, 256)));
    // Measured before the second walk, which writes its corners into the same array.
    result.ourLength = StraightLength(corners, cornerCount);
    EXPECT_TRUE(dtStatusSucceed(
        d.libraryQuery->findStraightPath(a, a1, theirs, theirCount, corners, nullptr, nullptr, &cornerCount, 256)));
    result.theirLength = StraightLength(corners, cornerCount);
    return result;
}

// How much longer our path may be than the library's: the searches weigh a step differently
// (docs/NAVMESH.md), so on a corridor of their own the straight paths differ by a few percent
// either way; the worst seen on this mesh is 5.2% longer.
const float kLengthTolerance = 1.06f;
} // namespace navmeshdemoquerytests

TEST(NavMeshDemo, PathSearchesFindTheLibrarysCorridorsOrPathsWithinTolerance)
{
    using navmeshdemoquerytests::CompareSearches;
    using navmeshdemoquerytests::kLengthTolerance;
    auto& d = TheDemo();
    // Start and end points with complete paths across the mesh: short and long, those whose
    // corridors match the library's and those that do not (the largest differences among them,
    // ours the longer by 5.2% and 4.2%, the shorter by 15%).
    struct Row
    {
        float from[3];
        float to[3];
    };
    const Row table[] = {
        {{157.1f, 7.2f, 31.9f}, {147.5f, 6.0f, 26.8f}},   {{206.2f, 7.0f, 48.8f}, {192.3f, 7.5f, 55.9f}},
        {{131.7f, 7.7f, 52.1f}, {64.8f, 7.6f, 59.3f}},    {{204.0f, 5.8f, 70.0f}, {231.3f, 6.5f, 20.0f}},
        {{129.7f, 4.1f, 12.2f}, {69.0f, 5.5f, 7.6f}},     {{33.5f, 8.9f, 47.0f}, {228.1f, 7.9f, 58.0f}},
        {{214.8f, 2.6f, 82.0f}, {63.7f, 3.0f, 92.0f}},    {{24.1f, 5.6f, 122.0f}, {178.7f, 2.0f, 93.5f}},
        {{141.6f, 7.8f, 69.0f}, {189.2f, 8.6f, 20.4f}},   {{212.3f, 7.2f, 41.5f}, {94.6f, 4.6f, 24.7f}},
        {{56.2f, 9.1f, 39.2f}, {77.5f, 6.3f, 46.1f}},     {{124.3f, 7.8f, 47.7f}, {95.9f, 8.0f, 67.1f}},
        {{172.5f, 9.6f, 33.4f}, {28.1f, 8.3f, 35.4f}},    {{243.3f, 5.4f, 19.1f}, {145.3f, 7.3f, 53.8f}},
        {{64.3f, 7.8f, 45.1f}, {223.9f, 7.4f, 24.7f}},    {{161.3f, 7.9f, 34.0f}, {60.4f, 6.0f, 13.3f}},
    };
    for (size_t i = 0; i < sizeof(table) / sizeof(table[0]); ++i)
    {
        const navmeshdemoquerytests::SearchComparison c = CompareSearches(d, table[i].from, table[i].to);
        ASSERT_TRUE(c.found && c.complete) << "row " << i;
        // One-sided: a shorter path of ours passes at any difference. Against a library path of
        // 100 units ours may measure up to 106.
        EXPECT_LE(c.ourLength, c.theirLength * kLengthTolerance) << "row " << i;
        if (c.identical)
        {
            // The same corridor must give the same length. The bound is wider than that for single
            // points because small differences add up along the path.
            EXPECT_NEAR(c.ourLength, c.theirLength, 1e-3f) << "row " << i;
        }
    }

    // Over many pairs of points: most complete corridors are the library's, none is longer past
    // the tolerance (215 complete paths, 162 identical when this was written).
    Points points;
    int complete = 0, same = 0;
    for (int i = 0; i < 2000; ++i)
    {
        float from[3], to[3];
        points.Next(from);
        points.Next(to);
        const navmeshdemoquerytests::SearchComparison c = CompareSearches(d, from, to);
        if (!c.complete)
            continue;
        ++complete;
        same += c.identical ? 1 : 0;
        EXPECT_LE(c.ourLength, c.theirLength * kLengthTolerance) << "pair " << i;
    }
    EXPECT_GT(complete, 150);
    // The share of 70% in whole numbers, without division: for the counts noted above, 162 * 10 =
    // 1620 against 215 * 7 = 1505.
    EXPECT_GE(same * 10, complete * 7) << same << " of " << complete;
}

// Random boxes, turned and scaled any way (also flat or huge), widened by the agent size and
// cut out of the demo's tiles: every tile the cut builds passes the core's checks and takes
// the old tile's place.
TEST(NavMeshDemo, RandomHullsCutThroughTheTilesAlwaysGiveTilesTheCoreAccepts)
{
    auto& d = TheDemo();
    // A mesh of this test's own, because the rounds below replace tiles. Cutting the shared mesh
    // would make the comparisons with the library depend on the order of the tests.
    Ormel::dtNavMesh mesh;
    ASSERT_EQ(mesh.initFromSet(d.bake.set.data(), d.bake.set.size()), DT_SUCCESS);
    Points random;
    random.state = 777;
    // Each round ends in exactly one of these three, so they add up to 150 when the test runs
    // through.
    int built = 0, refused = 0, untouched = 0;
    for (int round = 0; round < 150; ++round)
    {
        const Ormel::dtMeshTile* tile = nullptr;
        // Draws slots until one holds a tile. A tile replaced in an earlier round can be drawn
        // again, so cuts also pile up on tiles that are already carved.
        while (tile == nullptr || tile->header == nullptr)
            tile = mesh.getTile((int)(random.Unit() * (float)mesh.getMaxTiles()) % mesh.getMaxTiles());
        const Ormel::dtMeshHeader& h = *tile->header;
        // The carving works relative to the middle of the tile's bounds. The same centre has to go
        // to the hulls and to the tile builder, or the cut would land elsewhere.
        float centre[3];
        for (int k = 0; k < 3; ++k)
            centre[k] = 0.5f * (h.bmin[k] + h.bmax[k]);
        Ormel::CarvingPolyMesh carving((h.bmax[0] - h.bmin[0]) / 16384.0f);
        for (int i = 0; i < h.vertCount; ++i)
            carving.AddVertex(Vector3f(tile->verts[3 * i] - centre[0], tile->verts[3 * i + 1] - centre[1],
                                       tile->verts[3 * i + 2] - centre[2]));
        // Stops at offMeshBase: the polygons from there on are off-mesh connections, not ground.
        // The vertices were added first and in tile order because polys[i].verts indexes them.
        for (int i = 0; i < h.offMeshBase; ++i)
            carving.AddPolygon(tile->polys[i].verts, i, tile->polys[i].vertCount);
        Ormel::CarvingHull hulls[3];
        int hullCount = 0;
        // One to three hulls by round, which is what the array holds. The count goes up at the end
        // of the body.
        for (int n = 1 + round % 3; hullCount < n;)
        {
            // Near a vertex of the tile (the hills' tiles are tall), sometimes far over its border.
            const float* v = &tile->verts[3 * ((int)(random.Unit() * (float)h.vertCount) % h.vertCount)];
            // Every fifth round places the box up to 6 units from the vertex in x and z, the
            // others up to 1.5.
            const float spread = round % 5 == 0 ? 12.0f : 3.0f;
            const Vector3f at(v[0] + spread * (random.Unit() - 0.5f), v[1] + random.Unit() - 0.5f,
                              v[2] + spread * (random.Unit() - 0.5f));
            float q[4] = {random.Unit() - 0.5f, random.Unit() - 0.5f, random.Unit() - 0.5f, random.Unit() - 0.5f};
            // The small addend keeps the division below defined even if all four components were
            // drawn as zero.
            const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]) + 1e-6f;
            // Every seventh round squashes the box to a height between 0.0001 and 0.0031, nearly a
            // plane.
            const float flat = round % 7 == 0 ? 0.001f : 1.0f;
            const Vector3f scale(0.1f + 4.0f * random.Unit(), flat * (0.1f + 3.0f * random.Unit()),
                                 0.1f + 6.0f * random.Unit());
            Matrix4x4f matrix;
            Matrix4x4SetTRS(matrix, at, Quaternionf(q[0] / length, q[1] / length, q[2] / length, q[3] / length), scale);
            const Vector3f half(0.5f, 0.5f, 0.5f);
            // Starts inside out, so the first corner sets both ends of the bounds.
            Vector3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
            for (int corner = 0; corner < 8; ++corner)
            {
                // The bits of the counter pick the sides: corner 5 is binary 101, giving (0.5,
                // -0.5, 0.5).
                const Vector3f local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                     (corner & 4) ? 0.5f : -0.5f);
                Vector3f world;
                for (int r = 0; r < 3; ++r)
                    (&world.x)[r] = matrix.Get(r, 0) * local.x + matrix.Get(r, 1) * local.y +
                                    matrix.Get(r, 2) * local.z + matrix.Get(r, 3);
                lo = Vector3f(std::min(lo.x, world.x), std::min(lo.y, world.y), std::min(lo.z, world.z));
                hi = Vector3f(std::max(hi.x, world.x), std::max(hi.y, world.y), std::max(hi.z, world.z));
            }
            ASSERT_TRUE(Ormel::BuildCarvingHull(matrix, half, lo, hi, h.walkableRadius, h.walkableHeight, centre,
                                                hulls[hullCount]));
            ++hullCount;
        }
        if (!carving.SubtractHulls(hulls, hullCount))
        {
            ++untouched;
            continue;
        }
        ASSERT_FALSE(carving.HasOverflowed());
        // Runs after the last cut and before the tile is built and the polygons are counted and
        // read.
        carving.Finalize();
        unsigned char* data = nullptr;
        int size = 0;
        const Ormel::CarvedTileResult result = Ormel::BuildCarvedTileData(*tile, carving, centre, &data, &size);
        // A cut the mesh's polygon references cannot name is refused before any tile is built.
        if (carving.GetPolygonCount() > Ormel::CarvingPolygonLimit(mesh, h))
        {
            ++refused;
            // The mesh has not taken this buffer, so the round has to free it itself.
            Ormel::NavMeshFree(data);
            continue;
        }
        ASSERT_EQ(result, Ormel::CarvedTileResult::kBuilt) << round;
        ASSERT_TRUE(Ormel::ValidateNavMeshTileData(data, size)) << round;
        for (int i = 0; i < carving.GetPolygonCount(); ++i)
        {
            const Ormel::CarvingPolygon& p = carving.GetPolygon(i);
            ASSERT_GE(p.vertexCount, 3) << round;
            // Looks for edges of no length, including the closing one: in a polygon of four
            // vertices the last is compared with the first.
            for (int k = 0; k < p.vertexCount; ++k)
                ASSERT_NE(p.vertices[k], p.vertices[(k + 1) % p.vertexCount]) << round << " polygon " << i;
        }
        // Read before the removal, while the tile is still there to name. Handing the old
        // reference to addTile asks for the same place again, so the tile keeps its reference.
        const dtTileRef ref = mesh.getTileRef(tile);
        ASSERT_EQ(mesh.removeTile(ref, nullptr, nullptr), DT_SUCCESS);
        // The free-data flag passes the buffer to the mesh, which is why nothing frees it on this
        // path.
        ASSERT_EQ(mesh.addTile(data, size, Ormel::kNavMeshTileFreeData, ref, nullptr), DT_SUCCESS) << round;
        ++built;
    }
    // The bake leaves the references room for carved tiles: none is refused.
    EXPECT_GT(built, 120);
    EXPECT_EQ(refused, 0);
}
