// The crowd's update of 200 agents walking on the terrain demo's baked navigation mesh: with 4
// worker threads against 1 (goal: at least twice as fast), and with 1 worker against the same
// phases run as plain loops without the job scheduler (goal: at most 1.1 times as slow).
// Each measured iteration runs 20 updates of a crowd that was set up and warmed up untimed,
// so every benchmark measures the same agents on the same paths.
//
// What the first ratio can reach: 200 agents make 4 jobs of 50 with either worker count
// (active agents / 50 bounds the job count), and the updating thread runs untaken jobs while
// it waits, so with 1 worker each phase already runs on two threads (2 slices each) and with
// 4 workers at best 1 slice per thread. With S the calling thread's own work (grid, move
// requests, link triggers, collisions, link traversal) and p the cost of a slice, one worker
// takes S + 2p and four take S + p, so the ratio stays above 0.5 for any S > 0 even with
// perfectly even slices and no scheduling cost; uneven slices (the slowest sets each phase's
// end) lower the ceiling to about 1.8. The third ratio, four workers against one thread,
// shows what the jobs gain over a single processor; it has no goal. On a machine whose
// processors are busy with other work, the kernel may also place the woken workers on the
// processor of the thread that woke them, and the jobs then run one after another.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/NavMesh/Crowd.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"
#include "tools/databuilder/NavMeshBake.h"

namespace
{
constexpr int kAgents = 200;
constexpr int kWarmUpdates = 30;
constexpr int kMeasuredUpdates = 20;
constexpr float kStep = 1.0f / 30.0f;
const float kExtents[3] = {2.0f, 40.0f, 2.0f};

databuilder::NavMeshBakeResult s_Bake;
Ormel::dtNavMesh s_Mesh;
struct Endpoint
{
    dtPolyRef ref;
    Vector3f pos;
};
std::vector<Endpoint> s_Starts, s_Targets;

uint32_t s_Random = 424242;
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
    if (dtStatusFailed(s_Mesh.initFromSet(s_Bake.set.data(), s_Bake.set.size())))
        return false;
    Ormel::dtNavMeshQuery query;
    if (dtStatusFailed(query.init(&s_Mesh, 64)))
        return false;
    Ormel::dtQueryFilter filter;
    // Agents in a 40 m square in the middle of the terrain, each heading 20 to 40 m away.
    for (int tries = 0; (int)s_Targets.size() < kAgents && tries < 100000; ++tries)
    {
        const float a[3] = {108.0f + 40.0f * Unit(), 40.0f * Unit(), 108.0f + 40.0f * Unit()};
        const float b[3] = {a[0] + (Unit() - 0.5f) * 60.0f, a[1], a[2] + (Unit() - 0.5f) * 60.0f};
        Endpoint start{}, target{};
        float pa[3], pb[3];
        query.findNearestPoly(a, kExtents, &filter, &start.ref, pa);
        query.findNearestPoly(b, kExtents, &filter, &target.ref, pb);
        if (start.ref == 0 || target.ref == 0)
            continue;
        start.pos = Vector3f(pa[0], pa[1], pa[2]);
        target.pos = Vector3f(pb[0], pb[1], pb[2]);
        s_Starts.push_back(start);
        s_Targets.push_back(target);
    }
    return (int)s_Targets.size() == kAgents;
}

struct WarmCrowd
{
    Ormel::CrowdManager crowd;
    bool ok = false;
    WarmCrowd()
    {
        // A search budget without limit: the 8 path-queue slots deliver every path within the
        // warm-up, so that all agents walk while measured (waiting ones cost next to nothing
        // and would leave the first slices with all the work).
        ok = crowd.Init(kAgents, 4, 1 << 20) && crowd.AttachNavMesh(&s_Mesh, 1.0f);
        for (int i = 0; ok && i < kAgents; ++i)
        {
            Ormel::CrowdAgentParams params;
            params.radius = 0.4f;
            params.avoidanceQuality = (uint8_t)(1 + i % 4);
            int handle = -1;
            ok = crowd.AddAgent(s_Starts[(size_t)i].pos, params, handle) &&
                 crowd.RequestMoveTarget(handle, s_Targets[(size_t)i].ref, s_Targets[(size_t)i].pos);
        }
        for (int i = 0; ok && i < kWarmUpdates; ++i)
            crowd.Update(nullptr, kStep);
    }
};

// workers < 0: no job scheduler at all.
void RunCrowd(benchmark::State& state, int workers)
{
    if (workers >= 0)
        CreateJobScheduler(workers);
    int jobs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* warm = new WarmCrowd();
        if (!warm->ok)
        {
            state.SkipWithError("the crowd could not be set up");
            delete warm;
            break;
        }
        state.ResumeTiming();
        for (int i = 0; i < kMeasuredUpdates; ++i)
            warm->crowd.Update(nullptr, kStep);
        state.PauseTiming();
        jobs = warm->crowd.GetLastJobCount();
        delete warm;
        state.ResumeTiming();
    }
    state.counters["jobs"] = jobs;
    if (workers >= 0)
        DestroyJobScheduler();
}

void BM_CrowdFourWorkers(benchmark::State& state)
{
    RunCrowd(state, 4);
}
BENCHMARK(BM_CrowdFourWorkers)->Unit(benchmark::kMillisecond);

void BM_CrowdOneWorker(benchmark::State& state)
{
    RunCrowd(state, 1);
}
BENCHMARK(BM_CrowdOneWorker)->Unit(benchmark::kMillisecond);

void BM_CrowdPlainLoops(benchmark::State& state)
{
    RunCrowd(state, -1);
}
BENCHMARK(BM_CrowdPlainLoops)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::bench::StartEngineWithClasses();
    Ormel::InstallNavMeshAllocator();
    if (!Build())
        return 1;
    // The same crowd without the scheduler must walk: otherwise the ratios measure nothing.
    WarmCrowd check;
    int walking = 0;
    for (int i = 0; i < kAgents; ++i)
        if (const Ormel::CrowdAgent* agent = check.crowd.GetAgent(i))
            walking += agent->state == Ormel::CrowdAgentState::Walking && agent->desiredSpeed > 0.0f ? 1 : 0;
    std::printf("%d tiles, %d agents, %d walking after warming up, %d requests left\n", s_Mesh.getLoadedTileCount(),
                kAgents, walking, check.crowd.GetMoveRequestCount());
    if (!check.ok || walking < kAgents * 3 / 4)
        return 1;
    // Speed-up of at least 2 with four workers: a ratio of at most 0.5.
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"BM_CrowdFourWorkers", "BM_CrowdOneWorker", 0.5},
                                        {"BM_CrowdOneWorker", "BM_CrowdPlainLoops", 1.1},
                                        {"BM_CrowdFourWorkers", "BM_CrowdPlainLoops", 0.0}});
}
