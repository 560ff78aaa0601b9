// 100 paths on the terrain demo's baked navigation mesh: our sliced search run to its end,
// then the straight path, against the navigation library's findPath and findStraightPath on
// the library's tiles of the same bake, both with 4096 search nodes; and the nearest polygons
// of 100 points in both meshes. Goal: ours in at most 1.3 times the library's time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "Runtime/NavMesh/NavMeshQuery.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"
#include "tools/databuilder/NavMeshBake.h"

namespace
{
// Loads one bake into two navigation meshes and times the same path and nearest-polygon queries on
// both. Build draws random points, keeps those on which the meshes agree and pairs them into path
// endpoints; the query functions then read these shared lists and each return a single total. That
// total keeps the timed work from being optimized away and lets main check the results before it
// starts the benchmarks. The two query objects are reused by every call, so they have to be
// initialized by Build first.
constexpr int kPaths = 100;
constexpr int kNodes = 4096;
// Half sizes of the search box. Points are drawn at heights from 0 up to 40, so reaching 40 both
// up and down lets each box cover all ground heights in that range.
const float kExtents[3] = {2.0f, 40.0f, 2.0f};

struct Endpoint
{
    dtPolyRef ref;
    float pos[3];
};

databuilder::NavMeshBakeResult s_Bake;
Ormel::dtNavMesh s_Ours;
Ormel::dtNavMeshQuery s_OurQuery;
::dtNavMesh* s_Library = nullptr;
::dtNavMeshQuery* s_LibraryQuery = nullptr;
std::vector<float> s_Points;
std::vector<Endpoint> s_Starts, s_Ends;

uint32_t s_Random = 98765;
// Steps a linear congruential generator that wraps modulo 2^32, then drops its weaker low 8 bits.
// The 24 bits left fit a float exactly, so the result runs from 0 to 16777215/16777216 and never
// reaches 1. The fixed starting state gives the same sequence in every run.
float Unit()
{
    s_Random = s_Random * 1664525u + 1013904223u;
    return (float)(s_Random >> 8) / (float)(1u << 24);
}

bool Build()
{
    std::string error;
    if (!databuilder::BakeNavMesh(databuilder::TerrainDemoNavMeshGeometry(), databuilder::NavMeshBakeSettings(), s_Bake,
                                  error))
        return std::fprintf(stderr, "%s\n", error.c_str()), false;
    if (dtStatusFailed(s_Ours.initFromSet(s_Bake.set.data(), s_Bake.set.size())) ||
        dtStatusFailed(s_OurQuery.init(&s_Ours, kNodes)))
        return false;
    s_Library = databuilder::MakeLibraryNavMesh(s_Bake);
    s_LibraryQuery = dtAllocNavMeshQuery();
    if (s_Library == nullptr || dtStatusFailed(s_LibraryQuery->init(s_Library, kNodes)))
        return false;
    Ormel::dtQueryFilter filter;
    ::dtQueryFilter libraryFilter;
    // Points on the mesh that both meshes put on the same polygon; paths between pairs of them.
    std::vector<Endpoint> found;
    while ((int)found.size() < 2 * kPaths)
    {
        const float p[3] = {4.0f + 248.0f * Unit(), 40.0f * Unit(), 4.0f + 248.0f * Unit()};
        Endpoint ours{}, theirs{};
        s_OurQuery.findNearestPoly(p, kExtents, &filter, &ours.ref, ours.pos);
        s_LibraryQuery->findNearestPoly(p, kExtents, &libraryFilter, &theirs.ref, theirs.pos);
        // Samples are recorded here even when the test below rejects them. At least 200 are drawn
        // before the loop ends, so the later resize to 300 floats only cuts the list, leaving the
        // first 100 samples for the nearest-polygon benchmarks.
        s_Points.insert(s_Points.end(), p, p + 3);
        // A ref of 0 means that no polygon was found. The endpoint stored is ours, so both path
        // searches later start from identical refs and positions, not from two slightly different
        // projections.
        if (ours.ref != 0 && ours.ref == theirs.ref)
            found.push_back(ours);
    }
    s_Points.resize(3 * kPaths);
    for (int i = 0; i < kPaths; ++i)
    {
        // Accepted points pair up in the order they were found: path 0 runs from point 0 to point
        // 1, path 99 from point 198 to point 199.
        s_Starts.push_back(found[(size_t)(2 * i)]);
        s_Ends.push_back(found[(size_t)(2 * i + 1)]);
    }
    return true;
}

size_t OurPaths()
{
    Ormel::dtQueryFilter filter;
    size_t corners = 0;
    dtPolyRef path[512];
    float straight[3 * 256];
    uint8_t flags[256];
    dtPolyRef refs[256];
    for (int i = 0; i < kPaths; ++i)
    {
        const Endpoint& a = s_Starts[(size_t)i];
        const Endpoint& b = s_Ends[(size_t)i];
        // Reset for each path, so that a call that leaves its count untouched adds no corners from
        // the path before.
        int count = 0, straightCount = 0;
        s_OurQuery.initSlicedFindPath(a.ref, b.ref, a.pos, b.pos, &filter);
        // The budget of 1,048,576 steps is meant to let one call finish the search, since
        // finalizing follows at once without asking whether it is done.
        s_OurQuery.updateSlicedFindPath(1 << 20, nullptr);
        s_OurQuery.finalizeSlicedFindPath(path, &count, 512);
        s_OurQuery.findStraightPath(a.pos, b.pos, path, count, straight, flags, refs, &straightCount, 256);
        corners += (size_t)straightCount;
    }
    return corners;
}

size_t LibraryPaths()
{
    ::dtQueryFilter filter;
    size_t corners = 0;
    dtPolyRef path[512];
    float straight[3 * 256];
    unsigned char flags[256];
    dtPolyRef refs[256];
    for (int i = 0; i < kPaths; ++i)
    {
        const Endpoint& a = s_Starts[(size_t)i];
        const Endpoint& b = s_Ends[(size_t)i];
        int count = 0, straightCount = 0;
        s_LibraryQuery->findPath(a.ref, b.ref, a.pos, b.pos, &filter, path, &count, 512);
        s_LibraryQuery->findStraightPath(a.pos, b.pos, path, count, straight, flags, refs, &straightCount, 256);
        corners += (size_t)straightCount;
    }
    return corners;
}

size_t OurNearest()
{
    Ormel::dtQueryFilter filter;
    size_t sum = 0;
    for (int i = 0; i < kPaths; ++i)
    {
        dtPolyRef ref = 0;
        float pt[3];
        s_OurQuery.findNearestPoly(&s_Points[(size_t)(3 * i)], kExtents, &filter, &ref, pt);
        // The ref was set to 0 above, so a point without a polygon in reach adds nothing, provided
        // the query leaves the ref alone on a miss.
        sum += ref;
    }
    return sum;
}

size_t LibraryNearest()
{
    ::dtQueryFilter filter;
    size_t sum = 0;
    for (int i = 0; i < kPaths; ++i)
    {
        dtPolyRef ref = 0;
        float pt[3];
        s_LibraryQuery->findNearestPoly(&s_Points[(size_t)(3 * i)], kExtents, &filter, &ref, pt);
        sum += ref;
    }
    return sum;
}

// The nodes each search expands, summed over the paths.
void CountIterations(int& ours, int& theirs)
{
    Ormel::dtQueryFilter filter;
    ::dtQueryFilter libraryFilter;
    ours = theirs = 0;
    for (int i = 0; i < kPaths; ++i)
    {
        const Endpoint& a = s_Starts[(size_t)i];
        const Endpoint& b = s_Ends[(size_t)i];
        int done = 0;
        s_OurQuery.initSlicedFindPath(a.ref, b.ref, a.pos, b.pos, &filter);
        s_OurQuery.updateSlicedFindPath(1 << 20, &done);
        ours += done;
        // The timed library search is findPath, which reports no count of expanded nodes, so its
        // sliced search is run here instead. Neither search is finalized, because only the count
        // is wanted.
        s_LibraryQuery->initSlicedFindPath(a.ref, b.ref, a.pos, b.pos, &libraryFilter);
        s_LibraryQuery->updateSlicedFindPath(1 << 20, &done);
        theirs += done;
    }
}

void BM_OurPaths(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OurPaths());
}
BENCHMARK(BM_OurPaths)->Unit(benchmark::kMicrosecond);

void BM_LibraryPaths(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LibraryPaths());
}
BENCHMARK(BM_LibraryPaths)->Unit(benchmark::kMicrosecond);

void BM_OurNearest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OurNearest());
}
BENCHMARK(BM_OurNearest)->Unit(benchmark::kMicrosecond);

void BM_LibraryNearest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LibraryNearest());
}
BENCHMARK(BM_LibraryNearest)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    Ormel::InstallNavMeshAllocator();
    if (!Build())
        return 1;
    // Both answer the same nearest polygons, and both find paths, or the comparison means nothing.
    const size_t ours = OurPaths(), theirs = LibraryPaths();
    std::printf("%d tiles, %d paths: corners ours %zu, library %zu; nearest sums %s\n", s_Ours.getLoadedTileCount(),
                kPaths, ours, theirs, OurNearest() == LibraryNearest() ? "equal" : "differ");
    int ourNodes = 0, theirNodes = 0;
    CountIterations(ourNodes, theirNodes);
    std::printf("nodes expanded: ours %d, library %d\n", ourNodes, theirNodes);
    // Checked after the figures are printed, so a refused run still shows what differed.
    if (OurNearest() != LibraryNearest() || ours == 0 || theirs == 0)
        return 1;
    // With a limit of 1.3, a library time of 1000 microseconds allows ours up to 1300.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_OurPaths", "BM_LibraryPaths", 1.3}, {"BM_OurNearest", "BM_LibraryNearest", 1.3}});
}
