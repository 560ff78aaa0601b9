// The crowd on grid meshes: placement, move requests and their paths, the job split, path
// invalidation by a new walkable mask, the per-update search budgets, and the update phases
// (braking, separation and collisions by priority, links one agent at a time, avoidance
// quality 0), and the same result for any number of worker threads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/NavMesh/Crowd.h"
#include "tests/Runtime/NavMesh/CrowdTestMesh.h"

using Ormel::CrowdAgent;
using Ormel::CrowdAgentParams;
using Ormel::CrowdAgentState;
using Ormel::CrowdManager;

namespace crowdtests
{
constexpr float kStep = 0.1f;

// Ends the scheduler when the scope is left, also when a failed ASSERT returns early. Declare it
// before the Crowd, so that the crowd is destroyed while the scheduler still exists.
struct ScopedJobScheduler
{
    explicit ScopedJobScheduler(int workers) { CreateJobScheduler(workers); }
    ~ScopedJobScheduler() { DestroyJobScheduler(); }
};

// The grid comes before the crowd because the crowd is attached to its mesh: built first,
// destroyed last.
struct Crowd
{
    crowdtest::GridMesh grid;
    CrowdManager crowd;

    // The iterations are the path search budget of one update, shared by all agents. A small value
    // stretches a search over many updates, so that a test can step in while it runs.
    explicit Crowd(int cells, std::vector<crowdtest::TileAt> tiles = {crowdtest::TileAt{}}, int iterations = 100)
        : grid(cells, tiles)
    {
        EXPECT_TRUE(crowd.Init(4, 4, iterations));
        EXPECT_TRUE(crowd.AttachNavMesh(&grid.mesh, 1.0f));
    }
    int Add(float x, float z, CrowdAgentParams params = CrowdAgentParams())
    {
        int handle = -1;
        EXPECT_TRUE(crowd.AddAgent(Vector3f(x, 0.0f, z), params, handle)) << x << ", " << z;
        return handle;
    }
    // Uses a default filter, so an agent's own mask and area costs have no influence on the
    // polygon found. The box reaches half a unit up and down, so y has to be near the wanted
    // surface. Answers 0 when nothing is there.
    dtPolyRef PolyAt(float x, float z, float y = 0.0f)
    {
        const float p[3] = {x, y, z};
        const float extents[3] = {0.5f, 0.5f, 0.5f};
        Ormel::dtQueryFilter filter;
        dtPolyRef ref = 0;
        float nearest[3];
        crowd.GetMainQuery()->findNearestPoly(p, extents, &filter, &ref, nearest);
        return ref;
    }
    bool Request(int agent, float x, float z, float y = 0.0f)
    {
        return crowd.RequestMoveTarget(agent, PolyAt(x, z, y), Vector3f(x, y, z));
    }
    // Only for handles of agents that exist: GetAgent answers null for a removed one, and the
    // pointer is dereferenced here.
    const CrowdAgent& Agent(int handle) { return *crowd.GetAgent(handle); }
    void Update(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            crowd.Update(nullptr, kStep);
    }
};

// Quality 0 also takes away the avoidance flag, so the agent ignores its neighbours altogether.
// The flags for links and braking are set in either case. A higher priority number means a more
// important agent.
CrowdAgentParams Params(int priority = 49, uint8_t quality = 4)
{
    CrowdAgentParams p;
    p.radius = 0.5f;
    p.priority = priority;
    p.avoidanceQuality = quality;
    p.flags = (uint8_t)((quality != 0 ? Ormel::kCrowdAvoidance : 0) | Ormel::kCrowdAutoTraverseLinks |
                        Ormel::kCrowdAutoBraking);
    return p;
}

// Measured on the ground plane; a difference in height does not count.
float Distance2D(const Vector3f& a, const Vector3f& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}
} // namespace crowdtests
using crowdtests::Crowd;
using crowdtests::Distance2D;
using crowdtests::Params;
using crowdtests::ScopedJobScheduler;

TEST(Crowd, PlacementFindsAPolygonOrAnswersFalseAndMinusOne)
{
    Crowd c(8);
    // Starts at 7 so that the -1 must come from the failed call.
    int handle = 7;
    EXPECT_FALSE(c.crowd.AddAgent(Vector3f(30.0f, 0.0f, 30.0f), CrowdAgentParams(), handle));
    EXPECT_EQ(handle, -1);
    handle = 7;
    EXPECT_FALSE(c.crowd.AddAgent(Vector3f(NAN, 0.0f, 1.0f), CrowdAgentParams(), handle));
    EXPECT_EQ(handle, -1);
    // Slots grow past the first four and are reused after removal.
    std::vector<int> handles;
    for (int i = 0; i < 6; ++i)
        handles.push_back(c.Add(0.5f + (float)i, 0.5f));
    // The sixth agent does not fit into the four initial slots, and the capacity has grown to
    // eight.
    EXPECT_EQ(c.crowd.GetAgentCapacity(), 8);
    EXPECT_EQ(handles[5], 5);
    const CrowdAgent& placed = c.Agent(handles[2]);
    EXPECT_EQ(placed.state, CrowdAgentState::Idle);
    EXPECT_EQ(placed.remainingDistance, -1.0f);
    EXPECT_FLOAT_EQ(placed.position.x, 2.5f);
    // RemoveAgent overwrites the variable it is given with -1. The copy keeps the old handle in
    // the list for the checks below.
    int removed = handles[2];
    c.crowd.RemoveAgent(removed);
    EXPECT_EQ(removed, -1);
    EXPECT_EQ(c.crowd.GetAgent(handles[2]), nullptr);
    // The freed slot 2 is taken again before the unused slots 6 and 7, so an old handle can come
    // to mean another agent.
    EXPECT_EQ(c.Add(3.5f, 3.5f), handles[2]);

    // Not finite: refused, and nothing moves.
    EXPECT_FALSE(c.crowd.RequestMoveTarget(handles[0], c.PolyAt(1.5f, 1.5f), Vector3f(1.5f, INFINITY, 1.5f)));
    // The refused request left no entry behind that a later update would work on.
    EXPECT_EQ(c.crowd.GetMoveRequestCount(), 0);
    c.crowd.MoveAgent(handles[0], Vector3f(NAN, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(c.Agent(handles[0]).position.x, 0.5f);
}

TEST(Crowd, JobsAreSlicesOfFiftyAgentsAtLeast)
{
    // The first number is the workers, the second the agents. Without workers there is one job.
    // Otherwise there is one for each full fifty, and at least one: 200 agents give 4. Upper
    // limits apply too: 1000 agents would make 20 slices but one worker gets 8, and 2000 would
    // make 40 but the answer is 16.
    EXPECT_EQ(CrowdManager::ComputeJobCount(0, 400), 1);
    EXPECT_EQ(CrowdManager::ComputeJobCount(1, 49), 1);
    EXPECT_EQ(CrowdManager::ComputeJobCount(1, 50), 1);
    EXPECT_EQ(CrowdManager::ComputeJobCount(2, 200), 4);
    EXPECT_EQ(CrowdManager::ComputeJobCount(1, 1000), 8);
    EXPECT_EQ(CrowdManager::ComputeJobCount(8, 2000), 16);
    int counts[16];
    CrowdManager::ComputeSlices(103, 2, counts);
    // 103 does not divide by two: the first slice gets 51 and the last takes the odd agent, so
    // none is left out.
    EXPECT_EQ(counts[0], 51);
    EXPECT_EQ(counts[1], 52);

    ScopedJobScheduler scheduler(1);
    Crowd c(10);
    // Five rows of ten agents, two units apart, which is exactly the smallest number that fills
    // one slice.
    for (int i = 0; i < 50; ++i)
        c.Add(0.5f + (float)(i % 10), 0.5f + (float)(i / 10) * 2.0f, Params());
    c.Update();
    EXPECT_EQ(c.crowd.GetLastJobCount(), 1);
    EXPECT_EQ(c.crowd.GetLastSliceSize(0), 50);
}

TEST(Crowd, ASecondRequestReplacesThePendingTarget)
{
    Crowd c(8);
    const int a = c.Add(0.5f, 0.5f);
    ASSERT_TRUE(c.Request(a, 6.5f, 0.5f));
    ASSERT_TRUE(c.Request(a, 0.5f, 6.5f));
    // The second request took over the entry of the first. Two entries for one agent would let the
    // older target arrive later and win.
    ASSERT_EQ(c.crowd.GetMoveRequestCount(), 1);
    EXPECT_FLOAT_EQ(c.crowd.GetMoveRequest(0)->targetPosition.z, 6.5f);
    // The agent counts as walking from the request on, before any path exists; requestPending
    // tells the two situations apart.
    EXPECT_EQ(c.Agent(a).state, CrowdAgentState::Walking);
    EXPECT_EQ(c.Agent(a).requestPending, 1);
    c.Update();
    EXPECT_EQ(c.crowd.GetMoveRequestCount(), 0);
    EXPECT_EQ(c.Agent(a).requestPending, 0);
    EXPECT_FLOAT_EQ(c.Agent(a).corridor.GetTarget().z, 6.5f);
    EXPECT_EQ(c.Agent(a).corridor.GetLastPoly(), c.PolyAt(0.5f, 6.5f));
}

TEST(Crowd, AdjustingMovesTheTargetOfAPathOrOfARequestInFlight)
{
    Crowd c(8);
    const int walker = c.Add(0.5f, 0.5f);
    ASSERT_TRUE(c.Request(walker, 6.5f, 0.5f));
    c.Update();
    // The request is finished by now, so this starts from an agent that already has a path. After
    // the next update its corridor ends at the new point, in the polygon that contains it.
    ASSERT_TRUE(c.crowd.AdjustMoveTarget(walker, c.PolyAt(6.5f, 2.5f), Vector3f(6.5f, 0.0f, 2.5f)));
    c.Update();
    EXPECT_EQ(c.crowd.GetMoveRequestCount(), 0);
    EXPECT_FLOAT_EQ(c.Agent(walker).corridor.GetTarget().z, 2.5f);
    EXPECT_EQ(c.Agent(walker).corridor.GetLastPoly(), c.PolyAt(6.5f, 2.5f));

    // Adjusted before the search ran: the search heads for the moved target.
    const int other = c.Add(0.5f, 7.5f);
    ASSERT_TRUE(c.Request(other, 4.5f, 7.5f));
    // No update lies between the two calls, so the search has not begun and only the moved target
    // may show up in the path.
    ASSERT_TRUE(c.crowd.AdjustMoveTarget(other, c.PolyAt(5.5f, 6.5f), Vector3f(5.5f, 0.0f, 6.5f)));
    c.Update();
    EXPECT_FLOAT_EQ(c.Agent(other).corridor.GetTarget().x, 5.5f);
    EXPECT_FLOAT_EQ(c.Agent(other).corridor.GetTarget().z, 6.5f);
    EXPECT_EQ(c.Agent(other).corridor.GetLastPoly(), c.PolyAt(5.5f, 6.5f));
}

TEST(Crowd, APathThatCannotReachItsPolygonEndsAtTheClosestPointOfItsLastPolygon)
{
    // Two tiles with a gap between them.
    Crowd c(4, {crowdtest::TileAt{0, 0}, crowdtest::TileAt{2, 0}});
    const int a = c.Add(0.5f, 1.5f);
    // Tiles are 4 wide, so the ground covers x from 0 to 4 and from 8 to 12. The target lies on
    // the far piece, which no path reaches.
    ASSERT_TRUE(c.Request(a, 10.5f, 2.5f));
    c.Update();
    const Ormel::PathCorridor& corridor = c.Agent(a).corridor;
    ASSERT_TRUE(corridor.IsValid());
    EXPECT_TRUE(corridor.IsPartial());
    // The search ends in the reachable cell nearest to the target. The target is then pulled onto
    // that cell: x = 10.5 becomes its edge at 4, while z = 2.5 already lies within it and stays.
    EXPECT_EQ(corridor.GetLastPoly(), c.PolyAt(3.5f, 2.5f));
    EXPECT_FLOAT_EQ(corridor.GetTarget().x, 4.0f);
    EXPECT_FLOAT_EQ(corridor.GetTarget().z, 2.5f);
}

TEST(Crowd, ANewWalkableMaskMakesAPathThatCountsStale)
{
    // With one iteration per update the third agent's search lasts long enough for the mask to
    // change in the middle of it.
    Crowd c(8, {crowdtest::TileAt{}}, 1);
    const int walking = c.Add(0.5f, 0.5f);
    const int standing = c.Add(6.5f, 6.5f);
    const int searching = c.Add(0.5f, 6.5f);
    ASSERT_TRUE(c.Request(walking, 5.5f, 0.5f));
    // A request takes many updates at this budget. The limit keeps the test finite, and the ASSERT
    // after the loop notices a path that did not arrive.
    for (int i = 0; i < 40 && c.Agent(walking).requestPending; ++i)
        c.Update();
    ASSERT_GT(c.Agent(walking).corridor.GetPathCount(), 1);
    ASSERT_TRUE(c.Request(searching, 7.5f, 0.5f));
    c.Update();
    // The search must be under way and not just queued up as a request, because the last check is
    // about a path that was begun under the old mask.
    ASSERT_EQ(c.crowd.GetMoveRequest(0)->state, Ormel::MoveRequestState::WaitingForPath);
    EXPECT_FALSE(c.Agent(walking).corridor.IsStale());

    CrowdAgentParams other = CrowdAgentParams();
    other.walkableMask = 0x3;
    for (int agent : {walking, standing, searching})
        c.crowd.UpdateAgentParams(agent, other);
    EXPECT_EQ(c.crowd.GetFilter(walking)->getIncludeFlags(), 0x3u);
    EXPECT_TRUE(c.Agent(walking).corridor.IsStale());
    // A corridor of a single polygon leads through nothing that the new mask could forbid, so
    // there is no reason to search again.
    EXPECT_FALSE(c.Agent(standing).corridor.IsStale()) << "one polygon, no corners, not partial";
    for (int i = 0; i < 400 && c.Agent(searching).requestPending; ++i)
        c.Update();
    // The running search is not thrown away: it still delivers a path of several polygons, and
    // only its stamp tells that it was made under the old mask.
    ASSERT_EQ(c.Agent(searching).requestPending, 0);
    EXPECT_GT(c.Agent(searching).corridor.GetPathCount(), 1);
    EXPECT_TRUE(c.Agent(searching).corridor.IsStale()) << "the search in progress delivers stamp 0";
}

TEST(Crowd, OneTopologyOptimisationAndAtMostAHundredSearchIterationsPerUpdate)
{
    Crowd c(16);
    std::vector<int> agents;
    for (int i = 0; i < 10; ++i)
        agents.push_back(c.Add(0.5f + (float)i * 1.5f, 0.5f, Params()));
    for (int agent : agents)
        ASSERT_TRUE(c.Request(agent, 15.5f - (float)(agent % 3), 15.5f));
    int searched = 0;
    // True while at least one agent still waits for its path.
    auto pending = [&] {
        for (int agent : agents)
            if (c.Agent(agent).requestPending)
                return true;
        return false;
    };
    for (int i = 0; i < 60 && pending(); ++i)
    {
        c.Update();
        // The limit holds for all ten searches together, not for each of them.
        EXPECT_LE(c.crowd.GetPathQueue().GetLastIterations(), 100);
        searched += c.crowd.GetPathQueue().GetLastIterations();
    }
    // More than one update's worth of iterations was needed, so the limit was really put to the
    // test.
    EXPECT_GT(searched, 100);
    for (int agent : agents)
        ASSERT_EQ(c.Agent(agent).requestPending, 0);
    // Timers run from now on for every walking agent with more than two polygons.
    for (int step = 0; step < 8; ++step)
    {
        std::vector<float> before;
        for (int agent : agents)
            before.push_back(c.Agent(agent).topologyTimer);
        c.Update();
        int reset = 0;
        // A timer normally grows by the step. One that is lower than before was set back, which
        // marks the agent whose path was optimised in this update.
        for (size_t k = 0; k < agents.size(); ++k)
            if (c.Agent(agents[k]).topologyTimer < before[k])
                ++reset;
        EXPECT_LE(reset, 1) << "update " << step;
        // Five updates of 0.1 s have passed by then, so some timer is due in every further update.
        // Exactly one agent gets its turn and the others wait.
        if (step >= 5)
        {
            EXPECT_EQ(reset, 1) << "update " << step;
        }
    }
}

TEST(Crowd, ReplacingAnAgentAfterTheMeshChangedKeepsOneCornerOrResetsIt)
{
    // The tiles at 0 and 1 join into ground from x = 0 to 8. Nothing lies at 2, so the tile at 3,
    // from x = 12 to 16, stands alone.
    Crowd c(4, {crowdtest::TileAt{0, 0}, crowdtest::TileAt{1, 0}, crowdtest::TileAt{3, 0}});
    const int walker = c.Add(0.5f, 0.5f);
    const int stranded = c.Add(13.5f, 1.5f);
    ASSERT_TRUE(c.Request(walker, 7.5f, 3.5f));
    c.Update();
    ASSERT_GT(c.Agent(walker).cornerCount, 0);
    // The straight line from (0.5, 0.5) to (7.5, 3.5) is about 7.6 long, and a single step has
    // taken little off it.
    EXPECT_GT(c.crowd.GetRemainingDistance(walker), 7.0f);
    EXPECT_TRUE(std::isfinite(c.crowd.GetRemainingDistance(walker)));

    // The agent is set onto the mesh again and keeps a makeshift way: one corner flagged as the
    // end. Stale and partial together say that this is no complete path.
    ASSERT_TRUE(c.crowd.ReplaceAgent(walker));
    const CrowdAgent& a = c.Agent(walker);
    EXPECT_TRUE(a.corridor.IsStale());
    EXPECT_TRUE(a.corridor.IsPartial());
    ASSERT_EQ(a.cornerCount, 1);
    EXPECT_EQ(a.cornerFlags[0], Ormel::kStraightPathEnd);

    const Ormel::dtMeshTile* tile = c.grid.mesh.getTileAt(3, 0, 0);
    ASSERT_NE(tile, nullptr);
    // Removes the only ground near the stranded agent. Replacing it then finds no polygon, so it
    // answers false, goes idle and loses its corridor.
    ASSERT_EQ(c.grid.mesh.removeTile(c.grid.mesh.getTileRef(tile), nullptr, nullptr), DT_SUCCESS);
    EXPECT_FALSE(c.crowd.ReplaceAgent(stranded));
    EXPECT_EQ(c.Agent(stranded).state, CrowdAgentState::Idle);
    EXPECT_FALSE(c.Agent(stranded).corridor.IsValid());
}

TEST(CrowdPhases, BrakingSnapsOntoTheTargetWithinOneStep)
{
    Crowd c(8);
    CrowdAgentParams p = Params();
    // Allows a change of 100 units per second within one step of 0.1 s, so full speed is reached
    // in the first update and acceleration plays no part.
    p.maxAcceleration = 1000.0f;
    const int a = c.Add(3.5f, 3.5f, p);
    ASSERT_TRUE(c.Request(a, 3.8f, 3.5f));
    c.Update();
    EXPECT_FLOAT_EQ(c.Agent(a).velocity.x, p.maxSpeed);
    EXPECT_EQ(c.Agent(a).braking, 0);
    c.Update();
    const CrowdAgent& agent = c.Agent(a);
    EXPECT_EQ(agent.braking, 1);
    // Compared exactly: the agent is put onto the target itself and its velocity is cleared. Mere
    // slowing down would leave it a little short or carry it past.
    EXPECT_EQ(agent.position.x, 3.8f);
    EXPECT_EQ(agent.position.z, 3.5f);
    EXPECT_EQ(agent.velocity.x, 0.0f);
    EXPECT_EQ(agent.velocity.z, 0.0f);
    EXPECT_EQ(agent.remainingDistance, 0.0f);
}

TEST(CrowdPhases, TwoAgentsOnOneSpotArePushedApartAcrossTheirWay)
{
    Crowd c(8);
    // Both stand on the same point, so there is no direction from one to the other in which to
    // push. It has to be taken from their way instead.
    const int low = c.Add(2.5f, 3.5f, Params());
    const int high = c.Add(2.5f, 3.5f, Params());
    ASSERT_TRUE(c.Request(low, 7.5f, 3.5f));
    ASSERT_TRUE(c.Request(high, 7.5f, 3.5f));
    c.Update();
    const Vector3f& l = c.Agent(low).position;
    const Vector3f& h = c.Agent(high).position;
    EXPECT_GT(c.Agent(high).desiredVelocity.x, 0.0f);
    // The higher slot goes along (-desired z, 0, desired x), here +z.
    EXPECT_GT(h.z, 3.5f);
    EXPECT_LT(l.z, 3.5f);
    // Equal priorities share the push, so both have moved equally far to opposite sides.
    EXPECT_NEAR(h.z - 3.5f, 3.5f - l.z, 1e-4f);
}

TEST(CrowdPhases, OnlyTheLowerPriorityGivesWayAndEqualsShareIt)
{
    struct Case
    {
        int first, second;
    };
    // Carried from the first case to the second, so the equal pair has to come first in the list.
    float equalMove = 0.0f;
    for (const Case& k : {Case{49, 49}, Case{60, 40}})
    {
        Crowd c(8);
        // The agents stand 0.6 apart with radii of 0.5 each, so they overlap by 0.4. Neither has a
        // target: whatever moves them is the push.
        const int a = c.Add(3.5f, 3.5f, Params(k.first));
        const int b = c.Add(4.1f, 3.5f, Params(k.second));
        c.Update();
        // Both distances are counted away from the other agent, so being pushed apart is positive
        // for each.
        const float moveA = 3.5f - c.Agent(a).position.x;
        const float moveB = c.Agent(b).position.x - 4.1f;
        EXPECT_GT(moveB, 0.0f);
        if (k.first == k.second)
        {
            EXPECT_EQ(c.Agent(a).neighbourCount, 1);
            EXPECT_NEAR(moveA, moveB, 1e-5f);
            equalMove = moveB;
        }
        else
        {
            EXPECT_EQ(c.Agent(a).neighbourCount, 0) << "a less important agent is no neighbour";
            EXPECT_EQ(c.Agent(b).neighbourCount, 1);
            EXPECT_EQ(moveA, 0.0f);
            // Facing the more important agent, b takes the whole push and not just its share, so
            // it moves farther than in the equal case.
            EXPECT_GT(moveB, equalMove);
        }
    }
}

TEST(CrowdPhases, AnAgentOfQualityZeroIsAvoidedButAvoidsNothing)
{
    Crowd c(8);
    const int blind = c.Add(3.5f, 3.5f, Params(49, 0));
    const int seeing = c.Add(4.1f, 3.5f, Params(49, 4));
    c.Update();
    EXPECT_EQ(c.Agent(blind).neighbourCount, 0);
    // Exactly the starting position: the overlap with the other agent must not move it at all.
    EXPECT_EQ(c.Agent(blind).position.x, 3.5f);
    EXPECT_EQ(c.Agent(blind).displacement.x, 0.0f);
    // The other direction still works: an agent that avoids nothing is still seen by those that
    // do.
    EXPECT_EQ(c.Agent(seeing).neighbourCount, 1);
    EXPECT_GT(c.Agent(seeing).position.x, 4.1f);
}

TEST(CrowdPhases, AnAgentTeleportedFarAwayEntersNoCellForThatUpdate)
{
    Crowd c(8);
    const int far = c.Add(3.5f, 3.5f, Params());
    const int near = c.Add(4.1f, 3.5f, Params());
    ASSERT_TRUE(c.Request(far, 6.5f, 3.5f));
    c.Update();
    // They are neighbours before the teleport, so the 0 further down is its effect.
    ASSERT_EQ(c.Agent(near).neighbourCount, 1);
    // Walking, so the corridor catches up only at the end of the update.
    c.crowd.MoveAgent(far, Vector3f(1e30f, 0.0f, 3.5f));
    c.Update();
    EXPECT_EQ(c.Agent(far).neighbourCount, 0);
    EXPECT_EQ(c.Agent(near).neighbourCount, 0);
    // The mesh ends at x = 8. The corridor still knows the last place on the ground and brings the
    // agent back to it.
    EXPECT_LE(c.Agent(far).position.x, 8.0f) << "back on the mesh";
    EXPECT_TRUE(std::isfinite(c.Agent(far).position.x));
}

TEST(CrowdPhases, AgentsGiveWayFullyToObstacles)
{
    Crowd c(8);
    std::vector<int> obstacles;
    // The first four obstacles stay at z = 7.5, out of reach. They are there so that the one that
    // matters has index 4.
    for (int i = 0; i < 5; ++i)
    {
        int handle = -1;
        ASSERT_TRUE(c.crowd.AddObstacle(handle));
        obstacles.push_back(handle);
        c.crowd.SetObstaclePosition(handle, Vector3f(0.5f + (float)i, 0.0f, 7.5f));
        c.crowd.SetObstacleSize(handle, 0.3f, 2.0f);
    }
    c.crowd.SetObstaclePosition(obstacles[4], Vector3f(4.0f, 0.0f, 3.5f));
    c.crowd.SetObstacleSize(obstacles[4], 0.5f, 2.0f);
    const int a = c.Add(3.4f, 3.5f, Params());
    c.Update();
    ASSERT_EQ(c.Agent(a).neighbourCount, 1);
    // Neighbour indices count the active agents first and the obstacles after them: one agent and
    // obstacle 4 give 5.
    EXPECT_EQ(c.Agent(a).neighbours[0].index, c.crowd.GetActiveAgentCount() + 4);
    // The distance is 0.6 and the radii add up to 1, an overlap of 0.4. Sharing it would move the
    // agent by 0.2 at most, so more than that shows it gives way alone.
    EXPECT_LT(c.Agent(a).position.x, 3.4f - 0.2f) << "weight 1 against an obstacle";
    int removed = obstacles[4];
    c.crowd.RemoveObstacle(removed);
    EXPECT_EQ(removed, -1);
    c.Update();
    EXPECT_EQ(c.Agent(a).neighbourCount, 0);
}

// A tile with a connection whose area costs a tenth of the ground for the agents, so their
// paths take it.
struct LinkCrowd : Crowd
{
    dtPolyRef link = 0;
    LinkCrowd(const float* start, const float* end) : Crowd(8)
    {
        // The mesh is already attached here, since the base is built first. The last argument is
        // the area, which picks the fourth entry of the costs in AddCheap.
        link = grid.mesh.addRuntimeConnection(start, end, 1, true, 3);
        EXPECT_NE(link, 0u);
    }
    // Costs belong to the single agent. They have to be set before its request, because the search
    // weighs the link with them: 5 units over the link cost 0.5 instead of 5.
    int AddCheap(float x, float z, CrowdAgentParams p)
    {
        const int agent = Add(x, z, p);
        float costs[4] = {1.0f, 1.0f, 1.0f, 0.1f};
        crowd.SetAreaCosts(agent, costs, 4);
        return agent;
    }
};

TEST(CrowdPhases, ASecondAgentWaitsAtABusyLinkUntilTheFirstIsAcross)
{
    const float start[3] = {1.5f, 0.0f, 4.0f}, end[3] = {6.5f, 0.0f, 4.0f};
    LinkCrowd c(start, end);
    CrowdAgentParams p = Params();
    p.radius = 0.3f;
    // This agent starts 0.6 from the link's start and the other about 1.8, so it is clear which
    // one arrives first.
    const int first = c.AddCheap(0.9f, 4.0f, p);
    const int second = c.AddCheap(0.5f, 2.5f, p);
    ASSERT_TRUE(c.Request(first, 7.5f, 4.0f));
    ASSERT_TRUE(c.Request(second, 7.5f, 5.0f));
    bool waited = false, crossedAfter = false;
    for (int i = 0; i < 80 && !crossedAfter; ++i)
    {
        c.Update();
        const CrowdAgent& a = c.Agent(first);
        const CrowdAgent& b = c.Agent(second);
        EXPECT_FALSE(a.state == CrowdAgentState::OnLink && b.state == CrowdAgentState::OnLink) << i;
        // The waiting agent is held at the link's start with a desired speed of 0, within 2.25 x
        // 0.3 = 0.675 of it, until the link is free.
        if (a.state == CrowdAgentState::OnLink && b.state == CrowdAgentState::AtLink)
        {
            waited = true;
            EXPECT_EQ(b.desiredSpeed, 0.0f);
            EXPECT_LT(Distance2D(b.position, Vector3f(1.5f, 0.0f, 4.0f)), 2.25f * p.radius);
        }
        // Counts only after waiting was seen. The link ends at x = 6.5, so beyond 6 the first
        // agent has left it at the far side.
        if (waited && b.state == CrowdAgentState::OnLink)
        {
            crossedAfter = true;
            EXPECT_GT(a.position.x, 6.0f) << "the first is across";
        }
    }
    EXPECT_TRUE(waited);
    EXPECT_TRUE(crossedAfter);
}

TEST(CrowdPhases, ATraversalShorterThanOneStepCompletesInItsFirstUpdate)
{
    // 2 x speed x step = 0.7 is beyond the link's length: the traversal ends where it begins.
    const float start[3] = {2.5f, 0.0f, 2.5f}, end[3] = {2.5f, 0.0f, 3.1f};
    LinkCrowd c(start, end);
    // Starts 0.3 before the link, close enough to trigger it without walking first. The link is
    // 0.6 long, less than the 0.7 of one step.
    const int a = c.AddCheap(2.5f, 2.2f, Params());
    ASSERT_TRUE(c.Request(a, 2.5f, 6.5f));
    // The path arrives, the link triggers and completes in the same update: standing still
    // before, the agent can only be at the link end by crossing it.
    c.Update();
    // A connection of 0 means that no traversal is running: it was begun and closed again within
    // the update.
    EXPECT_EQ(c.crowd.GetLinkTraversal(a)->connection, 0u);
    EXPECT_EQ(c.Agent(a).state, CrowdAgentState::Walking);
    EXPECT_FLOAT_EQ(c.Agent(a).position.x, 2.5f);
    EXPECT_FLOAT_EQ(c.Agent(a).position.z, 3.1f);
    // The corridor has been cut to begin where the link lands, so the agent walks on from there.
    EXPECT_EQ(c.Agent(a).corridor.GetFirstPoly(), c.PolyAt(2.5f, 3.1f));
}

TEST(CrowdThreads, TwoHundredAgentsEndTheSameForAnyNumberOfWorkers)
{
    std::vector<float> reference;
    // The run without workers comes first and sets the reference for the others.
    for (int workers : {0, 1, 2, 4})
    {
        ScopedJobScheduler scheduler(workers);
        Crowd c(24);
        // The levels the navigation manager sets: divisions, rings and depth.
        const uint8_t levels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        // Starts at 1 because quality 0 means no avoidance and needs no settings.
        for (int level = 1; level <= 4; ++level)
        {
            Ormel::ObstacleAvoidanceParams params;
            params.adaptiveDivisions = levels[level - 1][0];
            params.adaptiveRings = levels[level - 1][1];
            params.adaptiveDepth = levels[level - 1][2];
            c.crowd.SetAvoidanceParams(level, params);
        }
        std::vector<int> agents;
        for (int i = 0; i < 200; ++i)
        {
            // Priorities from 40 to 59 and all five qualities are mixed, so giving way, sharing
            // and ignoring all take place in one crowd.
            CrowdAgentParams p = Params(40 + i % 20, (uint8_t)(i % 5));
            p.radius = 0.3f;
            agents.push_back(c.Add(0.5f + (float)(i % 20) * 1.1f, 0.5f + (float)(i / 20) * 1.1f, p));
        }
        for (size_t i = 0; i < agents.size(); ++i)
            ASSERT_TRUE(c.Request(agents[i], 23.5f - (float)(i % 20) * 1.1f, 23.5f - (float)(i / 20) * 1.1f));
        c.Update(300);
        // 200 agents are one job without workers and four with two. The slices differ between the
        // runs, so a result that depended on them would show up below.
        EXPECT_EQ(c.crowd.GetLastJobCount(), CrowdManager::ComputeJobCount(workers, 200));
        std::vector<float> state;
        for (int agent : agents)
        {
            const CrowdAgent& a = c.Agent(agent);
            for (const Vector3f* v : {&a.position, &a.velocity})
                state.insert(state.end(), {v->x, v->y, v->z});
        }
        if (reference.empty())
            reference = state;
        else
            EXPECT_EQ(std::memcmp(state.data(), reference.data(), state.size() * sizeof(float)), 0)
                << workers << " workers";
    }
}
