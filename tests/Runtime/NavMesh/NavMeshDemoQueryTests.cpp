// Our queries against the navigation library's own on the terrain demo's baked mesh: the same
// bake loaded into both meshes gives the same polygons, nearest polygons, polygon heights,
// straight paths over the same corridor, surface moves and ray casts. Our sliced search finds
// corridors that the straight path walks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/NavMesh/NavMeshQuery.h"
#include "tools/databuilder/NavMeshBake.h"

namespace navmeshdemoquerytests
{
struct Demo
{
    databuilder::NavMeshBakeResult bake;
    Ormel::dtNavMesh ours;
    Ormel::dtNavMeshQuery ourQuery;
    ::dtNavMesh* library = nullptr;
    ::dtNavMeshQuery* libraryQuery = nullptr;

    Demo()
    {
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
    static Demo* demo = new Demo();
    return *demo;
}

// A fixed sequence of points over the terrain.
struct Points
{
    uint32_t state = 12345;
    float Unit()
    {
        state = state * 1664525u + 1013904223u;
        return (float)(state >> 8) / (float)(1u << 24);
    }
    void Next(float* p)
    {
        p[0] = 4.0f + 248.0f * Unit();
        p[1] = 40.0f * Unit();
        p[2] = 4.0f + 248.0f * Unit();
    }
};

const float kExtents[3] = {2.0f, 40.0f, 2.0f};

void ExpectNear(const float* a, const float* b, const char* what, int i)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-4f) << what << " " << i << " axis " << k;
}

// Nearest polygons of both meshes for the same point.
bool Nearest(Demo& d, const float* p, dtPolyRef& ours, dtPolyRef& theirs, float* ourPt, float* theirPt)
{
    Ormel::dtQueryFilter filter;
    ::dtQueryFilter libraryFilter;
    d.ourQuery.findNearestPoly(p, kExtents, &filter, &ours, ourPt);
    d.libraryQuery->findNearestPoly(p, kExtents, &libraryFilter, &theirs, theirPt);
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
    ASSERT_GT(d.bake.libraryTiles.size(), 16u);
    ASSERT_EQ(d.ours.getLoadedTileCount(), (int)d.bake.libraryTiles.size());
    for (int i = 0; i < d.ours.getMaxTiles(); ++i)
    {
        const Ormel::dtMeshTile* ours = d.ours.getTile(i);
        const ::dtMeshTile* theirs = static_cast<const ::dtNavMesh*>(d.library)->getTile(i);
        ASSERT_EQ(ours->header->polyCount, theirs->header->polyCount) << "tile " << i;
        ASSERT_EQ(d.ours.getTileRef(ours), d.library->getTileRef(theirs)) << "tile " << i;
    }
    Points points;
    int found = 0;
    for (int i = 0; i < 300; ++i)
    {
        float p[3], a[3], b[3];
        points.Next(p);
        dtPolyRef ours = 0, theirs = 0;
        Nearest(d, p, ours, theirs, a, b);
        EXPECT_EQ(ours, theirs) << "point " << i;
        if (ours == 0 || ours != theirs)
            continue;
        ++found;
        ExpectNear(a, b, "nearest point", i);
        float ourHeight = 0, theirHeight = 0;
        const dtStatus ourStatus = d.ourQuery.getPolyHeight(ours, a, &ourHeight);
        const dtStatus theirStatus = d.libraryQuery->getPolyHeight(theirs, b, &theirHeight);
        EXPECT_EQ(dtStatusSucceed(ourStatus), dtStatusSucceed(theirStatus)) << "height " << i;
        if (dtStatusSucceed(ourStatus) && dtStatusSucceed(theirStatus))
        {
            EXPECT_NEAR(ourHeight, theirHeight, 1e-4f) << "height " << i;
        }
    }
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
        points.Next(p0);
        points.Next(p1);
        if (!Nearest(d, p0, s0, s1, a, b) || !Nearest(d, p1, e0, e1, a1, b1) || s0 != s1 || e0 != e1)
            continue;
        // Our search's corridor, walked by both straight paths.
        const dtStatus started = d.ourQuery.initSlicedFindPath(s0, e0, a, a1, &filter);
        ASSERT_TRUE(dtStatusSucceed(started) || dtStatusInProgress(started)) << i;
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
        const dtStatus theirStatus = d.libraryQuery->findStraightPath(a, a1, corridor, count, theirStraight, theirFlags,
                                                                      theirRefs, &theirCount, 256);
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
        d.ourQuery.findStraightPath(a, a1, libraryCorridor, libraryCount, ourStraight, ourFlags, ourRefs, &ourCount,
                                    256, Ormel::kStraightPathAllCrossings);
        d.libraryQuery->findStraightPath(a, a1, libraryCorridor, libraryCount, theirStraight, theirFlags, theirRefs,
                                         &theirCount, 256, DT_STRAIGHTPATH_ALL_CROSSINGS);
        ASSERT_EQ(ourCount, theirCount) << i;
        for (int k = 0; k < ourCount; ++k)
            ExpectNear(&ourStraight[k * 3], &theirStraight[k * 3], "crossing", i);
        ++compared;
    }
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
        float target[3] = {a[0] + 24.0f * (points.Unit() - 0.5f), a[1], a[2] + 24.0f * (points.Unit() - 0.5f)};
        float ourPos[3], theirPos[3];
        dtPolyRef ourVisited[64], theirVisited[64];
        int ourVisitedCount = 0, theirVisitedCount = 0;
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
        EXPECT_EQ(ourT, theirT) << i;
        ExpectNear(ourNormal, theirNormal, "hit normal", i);
        ASSERT_EQ(ourPathCount, theirPathCount) << i;
        for (int k = 0; k < ourPathCount; ++k)
            EXPECT_EQ(ourPath[k], theirPath[k]) << i;

        dtPolyRef ourNeighbours[32], theirNeighbours[32], ourParents[32], theirParents[32];
        int ourNeighbourCount = 0, theirNeighbourCount = 0;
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
        d.ourQuery.getPolyWallSegments(s0, &filter, ourSegments, ourSegmentRefs, &ourSegmentCount, 32);
        d.libraryQuery->getPolyWallSegments(s0, &libraryFilter, theirSegments, theirSegmentRefs, &theirSegmentCount, 32);
        ASSERT_EQ(ourSegmentCount, theirSegmentCount) << i;
        for (int k = 0; k < ourSegmentCount; ++k)
        {
            EXPECT_EQ(ourSegmentRefs[k], theirSegmentRefs[k]) << i;
            ExpectNear(&ourSegments[k * 6], &theirSegments[k * 6], "wall start", i);
            ExpectNear(&ourSegments[k * 6 + 3], &theirSegments[k * 6 + 3], "wall end", i);
        }
        ++compared;
    }
    EXPECT_GT(compared, 75);
}
