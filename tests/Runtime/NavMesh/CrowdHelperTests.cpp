// The crowd's helpers on small grid meshes: the path queue's handles, slots, keep-alive and
// budget; the corridor's merges, corners and off-mesh connections; the local boundary's
// ordered segments; the avoidance query's pattern and scoring; the proximity grid.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/NavMesh/ObstacleAvoidance.h"
#include "Runtime/NavMesh/PathCorridor.h"
#include "tests/Runtime/NavMesh/CrowdTestMesh.h"

using Ormel::LocalBoundary;
using Ormel::ObstacleAvoidanceParams;
using Ormel::ObstacleAvoidanceQuery;
using Ormel::PathCorridor;
using Ormel::PathQueue;
using Ormel::ProximityGrid;

namespace crowdhelpertests
{
const float kExtents[3] = {0.5f, 2.0f, 0.5f};

// Answers 0 when no polygon lies in the search box, since ref starts at 0. Callers pass cell
// centres: the point then lies inside its own cell, so that cell beats the neighbours which the
// half-cell box also touches.
dtPolyRef PolyAt(const Ormel::dtNavMeshQuery& query, float x, float z)
{
    const float p[3] = {x, 0.0f, z};
    dtPolyRef ref = 0;
    float nearest[3];
    Ormel::dtQueryFilter filter;
    query.findNearestPoly(p, kExtents, &filter, &ref, nearest);
    return ref;
}

// The mesh is declared before the query because the query works on it: members are built in this
// order and destroyed in reverse, so the mesh outlives its reader.
struct Grid
{
    crowdtest::GridMesh grid;
    Ormel::dtNavMeshQuery query;
    Ormel::dtQueryFilter filter;
    explicit Grid(int cells) : grid(cells) { EXPECT_EQ(query.init(&grid.mesh, 256), DT_SUCCESS); }
};
} // namespace crowdhelpertests
using crowdhelpertests::Grid;
using crowdhelpertests::PolyAt;

TEST(CrowdPathQueue, HandlesWrapPastZeroAndAFullQueueAnswersZero)
{
    Grid g(4);
    PathQueue queue;
    ASSERT_TRUE(queue.Init(256, 256, &g.grid.mesh));
    const dtPolyRef a = PolyAt(g.query, 0.5f, 0.5f), b = PolyAt(g.query, 3.5f, 3.5f);
    const Vector3f pa(0.5f, 0.0f, 0.5f), pb(3.5f, 0.0f, 3.5f);
    // The next handle is the largest 32-bit value. Counting on from it would give 0, which is the
    // answer for a full queue, so the handle after it has to be 1.
    queue.SetNextHandle(UINT32_MAX);
    EXPECT_EQ(queue.Request(a, b, pa, pb, g.filter), UINT32_MAX);
    EXPECT_EQ(queue.Request(a, b, pa, pb, g.filter), 1u);
    // Starts at 2 because two slots are already taken. None of these requests is updated or
    // fetched, so every slot stays busy for the refusal below.
    for (int i = 2; i < PathQueue::kSlotCount; ++i)
        EXPECT_NE(queue.Request(a, b, pa, pb, g.filter), 0u);
    EXPECT_EQ(queue.Request(a, b, pa, pb, g.filter), 0u) << "all eight slots are busy";
    // A handle that was not given out reports failure and not 0, because 0 is the status of a
    // request that waits for its search to begin.
    EXPECT_TRUE(dtStatusFailed(queue.GetRequestStatus(12345)));
}

TEST(CrowdPathQueue, AFinishedPathWaitsTwoUpdatesAndTheBudgetHolderIsServedFirst)
{
    Grid g(8);
    PathQueue queue;
    ASSERT_TRUE(queue.Init(256, 256, &g.grid.mesh));
    const dtPolyRef a = PolyAt(g.query, 0.5f, 0.5f), b = PolyAt(g.query, 7.5f, 7.5f);
    const Vector3f pa(0.5f, 0.0f, 0.5f), pb(7.5f, 0.0f, 7.5f);

    // Unclaimed: fetchable after the update that finished it and the next two, gone in the third.
    const uint32_t kept = queue.Request(a, b, pa, pb, g.filter);
    // A budget of 1000 iterations is ample for the 64 cells, so the search starts and finishes
    // within this one update.
    queue.Update(1000);
    ASSERT_TRUE(dtStatusSucceed(queue.GetRequestStatus(kept)));
    queue.Update(1000);
    queue.Update(1000);
    EXPECT_TRUE(dtStatusSucceed(queue.GetRequestStatus(kept)));
    queue.Update(1000);
    EXPECT_TRUE(dtStatusFailed(queue.GetRequestStatus(kept)));

    // A long search uses up a small budget; the second request does not start until it is done.
    const uint32_t first = queue.Request(a, b, pa, pb, g.filter);
    // Runs the opposite way with its own slot. Its status has to stay 0 for as long as the first
    // search is unfinished.
    const uint32_t second = queue.Request(b, a, pb, pa, g.filter);
    int updates = 0;
    // Two statuses mean "not finished": 0 before the search has begun and in progress afterwards.
    // Testing for in progress alone would end the loop before its first update.
    while (dtStatusInProgress(queue.GetRequestStatus(first)) || queue.GetRequestStatus(first) == 0)
    {
        // The limit turns a search that makes no progress into a failed test instead of an endless
        // loop.
        ASSERT_LT(++updates, 200);
        queue.Update(3);
        EXPECT_LE(queue.GetLastIterations(), 3);
        // In the update that finishes the first search, the rest of the budget may already go to
        // the second one, so the second is checked only while the first is unfinished.
        if (!dtStatusSucceed(queue.GetRequestStatus(first)))
        {
            EXPECT_EQ(queue.GetRequestStatus(second), 0u) << "update " << updates;
        }
    }
    // Two updates allow at most 2 x 3 = 6 iterations. Needing more shows that the search really
    // was spread over updates; otherwise the checks in the loop would prove little.
    EXPECT_GT(updates, 2);
    dtPolyRef path[256];
    int count = 0;
    int32_t stamp = 0;
    // Fetching hands over the path and gives up the handle, so asking again with the same handle,
    // as at the end of this test, fails.
    ASSERT_TRUE(dtStatusSucceed(queue.GetPathResult(first, path, &count, 256, &stamp)));
    EXPECT_EQ(path[0], a);
    EXPECT_EQ(path[count - 1], b);
    EXPECT_EQ(stamp, g.grid.mesh.getChangeStamp());
    EXPECT_TRUE(dtStatusFailed(queue.GetPathResult(first, path, &count, 256, &stamp))) << "fetched once";
}

TEST(CrowdPathQueue, AStaleMarkedSearchDeliversStampZero)
{
    Grid g(8);
    PathQueue queue;
    ASSERT_TRUE(queue.Init(256, 256, &g.grid.mesh));
    const dtPolyRef a = PolyAt(g.query, 0.5f, 0.5f), b = PolyAt(g.query, 7.5f, 7.5f);
    const uint32_t handle = queue.Request(a, b, Vector3f(0.5f, 0.0f, 0.5f), Vector3f(7.5f, 0.0f, 7.5f), g.filter);
    // One iteration begins the search but cannot reach the opposite corner of the grid. The mark
    // has to arrive while the search is in progress, which the next line makes sure of.
    queue.Update(1);
    ASSERT_TRUE(dtStatusInProgress(queue.GetRequestStatus(handle)));
    queue.MarkSearchStale(handle);
    queue.Update(1000);
    dtPolyRef path[256];
    int count = 0;
    // Starts at -1 so that the 0 expected below must have been written by the queue.
    int32_t stamp = -1;
    ASSERT_TRUE(dtStatusSucceed(queue.GetPathResult(handle, path, &count, 256, &stamp)));
    EXPECT_EQ(stamp, 0);
    PathCorridor corridor;
    ASSERT_TRUE(corridor.Init(&g.grid.mesh, 256));
    // Reset leaves the corridor up to date with the mesh. Storing the delivered 0 is the one
    // change between the two IsStale checks, so the stamp alone carries the staleness from the
    // queue to the corridor.
    corridor.Reset(a, Vector3f(0.5f, 0.0f, 0.5f));
    EXPECT_FALSE(corridor.IsStale());
    corridor.SetChangeStamp(stamp);
    EXPECT_TRUE(corridor.IsStale());
}

TEST(CrowdPathCorridor, MergesPatchThePathAndAShortcutFromTheFirstVisitedDoesNothing)
{
    struct Case
    {
        const char* what;
        int (*merge)(dtPolyRef*, int, int, const dtPolyRef*, int);
        std::vector<dtPolyRef> path, visited, expected;
    };
    // A merge looks for a polygon that the path and the visited list share and joins them there.
    // For "start moved aside" that is 1: the agent now stands on 8, so the visited part goes in
    // front in reverse, 8, 9, 1, followed by the untouched 2, 3. For "end moved back" it is 2: the
    // 3 behind it is dropped and 8 is appended.
    const Case cases[] = {
        {"start moved along", Ormel::MergeCorridorStartMoved, {1, 2, 3, 4}, {1, 2, 9, 3}, {3, 4}},
        {"start moved aside", Ormel::MergeCorridorStartMoved, {1, 2, 3}, {1, 9, 8}, {8, 9, 1, 2, 3}},
        {"start moved, nothing common", Ormel::MergeCorridorStartMoved, {1, 2, 3}, {7, 8}, {1, 2, 3}},
        {"end moved", Ormel::MergeCorridorEndMoved, {1, 2, 3}, {3, 5, 6}, {1, 2, 3, 5, 6}},
        {"end moved back", Ormel::MergeCorridorEndMoved, {1, 2, 3}, {3, 2, 8}, {1, 2, 8}},
        {"shortcut", Ormel::MergeCorridorStartShortcut, {1, 2, 3, 4, 5}, {1, 9, 4}, {1, 9, 4, 5}},
        {"shortcut meeting the path only at its start", Ormel::MergeCorridorStartShortcut, {1, 2, 3}, {1, 9},
         {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        // Eight entries leave the merges room to grow; the longest expected path has five.
        dtPolyRef path[8] = {};
        for (size_t i = 0; i < c.path.size(); ++i)
            path[i] = c.path[i];
        const int n = c.merge(path, (int)c.path.size(), 8, c.visited.data(), (int)c.visited.size());
        EXPECT_EQ(std::vector<dtPolyRef>(path, path + n), c.expected) << c.what;
    }
    // Cut to the capacity.
    dtPolyRef path[4] = {1, 2, 3, 4};
    const dtPolyRef visited[] = {1, 5, 6, 7};
    // Only the first entry counts as path, since the length passed is 1. Joining at 1 would give
    // 1, 5, 6, 7, but the capacity of 3 cuts off the 7.
    EXPECT_EQ(Ormel::MergeCorridorEndMoved(path, 1, 3, visited, 4), 3);
    EXPECT_EQ(path[2], 6u);
}

TEST(CrowdPathCorridor, CornersWithinOneCentimetreAreDroppedUnlessTheyAreALink)
{
    crowdtest::GridMesh grid(2);
    const float conStart[3] = {0.5f, 0.0f, 0.5f}, conEnd[3] = {1.5f, 0.0f, 1.5f};
    const dtPolyRef con = grid.mesh.addRuntimeConnection(conStart, conEnd, 1, true, 3);
    ASSERT_NE(con, 0u);
    Ormel::dtNavMeshQuery query;
    ASSERT_EQ(query.init(&grid.mesh, 64), DT_SUCCESS);
    const dtPolyRef c00 = PolyAt(query, 0.5f, 0.5f), c10 = PolyAt(query, 1.5f, 0.5f), c11 = PolyAt(query, 1.5f, 1.5f);
    PathCorridor corridor;
    ASSERT_TRUE(corridor.Init(&grid.mesh, 16));
    // This route goes round the inner corner: it enters c10 across x = 1 and c11 across z = 1, so
    // the shortest line from c00 to c11 bends at (1, 1).
    const dtPolyRef around[] = {c00, c10, c11};
    Vector3f corners[4];
    uint8_t flags[4];
    dtPolyRef refs[4];
    int count = 0;

    // About 14 cm from (1, 1), well beyond the centimetre, so the corner is kept.
    corridor.Reset(c00, Vector3f(0.9f, 0.0f, 0.9f));
    corridor.SetCorridor(Vector3f(1.2f, 0.0f, 1.8f), &query, around, 3, false);
    ASSERT_TRUE(dtStatusSucceed(corridor.FindCorners(corners, flags, refs, &count, 4, &query)));
    ASSERT_EQ(count, 2) << "the corner at (1, 1) and the end";
    EXPECT_FLOAT_EQ(corners[0].x, 1.0f);
    EXPECT_FLOAT_EQ(corners[0].z, 1.0f);

    // Now 5 mm off on each axis, about 7 mm from the corner. It is dropped, and the end of the
    // path moves up to the first place.
    corridor.Reset(c00, Vector3f(0.995f, 0.0f, 0.995f));
    corridor.SetCorridor(Vector3f(1.2f, 0.0f, 1.8f), &query, around, 3, false);
    ASSERT_TRUE(dtStatusSucceed(corridor.FindCorners(corners, flags, refs, &count, 4, &query)));
    ASSERT_EQ(count, 1) << "standing on the corner";
    EXPECT_NE(flags[0] & Ormel::kStraightPathEnd, 0);

    // Within a centimetre of a connection's start: that corner stays, and the list ends with it.
    const dtPolyRef viaLink[] = {c00, con, c11};
    // 5 mm from the connection's start, a distance at which an ordinary corner is dropped. This
    // one has to stay, or the agent would not learn that a connection begins here.
    corridor.Reset(c00, Vector3f(0.495f, 0.0f, 0.5f));
    corridor.SetCorridor(Vector3f(1.5f, 0.0f, 1.5f), &query, viaLink, 3, false);
    ASSERT_TRUE(dtStatusSucceed(corridor.FindCorners(corners, flags, refs, &count, 4, &query)));
    ASSERT_EQ(count, 1);
    EXPECT_NE(flags[0] & Ormel::kStraightPathOffMeshConnection, 0);
    EXPECT_EQ(refs[0], con);

    Vector3f start, end;
    // Crossing moves the position to the connection's far end and cuts the path up to and
    // including the connection: c00, con, c11 becomes c11 alone.
    EXPECT_TRUE(corridor.MoveOverOffMeshConnection(con, &query, start, end));
    EXPECT_FLOAT_EQ(end.x, 1.5f);
    EXPECT_FLOAT_EQ(corridor.GetPosition().z, 1.5f);
    ASSERT_EQ(corridor.GetPathCount(), 1);
    EXPECT_EQ(corridor.GetFirstPoly(), c11);

    // A connection in the last place has nothing behind it to land on.
    const dtPolyRef endsOnLink[] = {c00, con};
    corridor.Reset(c00, Vector3f(0.5f, 0.0f, 0.5f));
    corridor.SetCorridor(Vector3f(0.5f, 0.0f, 0.5f), &query, endsOnLink, 2, false);
    EXPECT_FALSE(corridor.MoveOverOffMeshConnection(con, &query, start, end));
    const dtPolyRef noLink[] = {c00, c10};
    // The connection is not on this path at all, which is refused in the same way.
    corridor.SetCorridor(Vector3f(1.5f, 0.0f, 0.5f), &query, noLink, 2, false);
    EXPECT_FALSE(corridor.MoveOverOffMeshConnection(con, &query, start, end));
}

TEST(CrowdPathCorridor, SurfaceMovesPatchTheEndsAndAFailedMoveInvalidates)
{
    Grid g(4);
    PathCorridor corridor;
    ASSERT_TRUE(corridor.Init(&g.grid.mesh, 16));
    const dtPolyRef a = PolyAt(g.query, 0.5f, 0.5f), b = PolyAt(g.query, 1.5f, 0.5f), c = PolyAt(g.query, 2.5f, 0.5f);
    const dtPolyRef path[] = {a, b, c};
    corridor.Reset(a, Vector3f(0.5f, 0.0f, 0.5f));
    corridor.SetCorridor(Vector3f(2.5f, 0.0f, 0.5f), &g.query, path, 3, false);
    // The move from x = 0.5 to 1.6 crosses from a into b. Merging the visited polygons removes a
    // from the front, so a, b, c becomes b, c.
    corridor.MovePosition(Vector3f(1.6f, 0.0f, 0.5f), &g.query, &g.filter);
    EXPECT_EQ(corridor.GetPathCount(), 2);
    EXPECT_EQ(corridor.GetFirstPoly(), b);
    EXPECT_FLOAT_EQ(corridor.GetPosition().x, 1.6f);
    // The same at the other end: the target leaves c for a cell in the next row, and the path is
    // extended until its last polygon contains the target again.
    corridor.MoveTargetPosition(Vector3f(3.5f, 0.0f, 1.5f), &g.query, &g.filter);
    EXPECT_EQ(corridor.GetLastPoly(), PolyAt(g.query, 3.5f, 1.5f));
    EXPECT_TRUE(corridor.IsValid());

    PathCorridor broken;
    ASSERT_TRUE(broken.Init(&g.grid.mesh, 16));
    // This reference names no polygon of the mesh, so the surface move has nothing to start from
    // and fails.
    broken.Reset(0x7FFFFFFF, Vector3f(0.5f, 0.0f, 0.5f));
    broken.MovePosition(Vector3f(1.0f, 0.0f, 1.0f), &g.query, &g.filter);
    EXPECT_FALSE(broken.IsValid());
    EXPECT_FLOAT_EQ(broken.GetPosition().x, 0.5f) << "a failed move keeps the position";
}

TEST(CrowdLocalBoundary, KeepsTheEightNearestSegmentsInOrder)
{
    LocalBoundary boundary;
    const Vector3f a(0.0f, 0.0f, 0.0f), b(1.0f, 0.0f, 0.0f);
    // The distances come in shuffled, so the order checked below has to be made by the insertion
    // itself.
    for (float d : {5.0f, 1.0f, 3.0f, 8.0f, 2.0f, 7.0f, 4.0f, 6.0f})
        boundary.AddSegment(d, a, Vector3f(d, 0.0f, 0.0f));
    ASSERT_EQ(boundary.GetSegmentCount(), 8);
    boundary.AddSegment(9.0f, a, b);
    EXPECT_EQ(boundary.GetSegmentCount(), 8);
    EXPECT_FLOAT_EQ(boundary.GetSegment(7).distanceSq, 8.0f) << "a farther segment is ignored";
    // Goes in between 2 and 3. The entries from 3 to 7 move back one place and the 8, the
    // farthest, falls off the end.
    boundary.AddSegment(2.5f, a, b);
    ASSERT_EQ(boundary.GetSegmentCount(), 8);
    const float expected[8] = {1.0f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(boundary.GetSegment(i).distanceSq, expected[i]) << i;
    boundary.Reset();
    EXPECT_EQ(boundary.GetSegmentCount(), 0);
    // An emptied boundary has its centre at the largest float and not at zero, because (0, 0, 0)
    // is a real place on a mesh.
    EXPECT_EQ(boundary.GetCenter().x, std::numeric_limits<float>::max());
}

TEST(CrowdLocalBoundary, CollectsTheWallsWithinRangeAndSkipsPassableEdges)
{
    Grid g(4);
    LocalBoundary boundary;
    // In a corner cell: the two outer walls of that corner are nearest.
    boundary.Update(PolyAt(g.query, 0.5f, 0.5f), Vector3f(0.4f, 0.0f, 0.3f), 0.6f, &g.query, &g.filter);
    // The wall z = 0 is 0.3 away (squared 0.09) and the wall x = 0 is 0.4 away (squared 0.16),
    // nearest first. The edge x = 1 is 0.6 away, but another cell lies behind it, so it is no
    // wall.
    ASSERT_EQ(boundary.GetSegmentCount(), 2);
    EXPECT_NEAR(boundary.GetSegment(0).distanceSq, 0.09f, 1e-5f);
    EXPECT_NEAR(boundary.GetSegment(1).distanceSq, 0.16f, 1e-5f);
    // In the middle nothing is within range.
    boundary.Update(PolyAt(g.query, 1.5f, 1.5f), Vector3f(1.5f, 0.0f, 1.5f), 0.6f, &g.query, &g.filter);
    // The outer walls are at least 1.5 away, and the cell's own four edges all lead to neighbours.
    EXPECT_EQ(boundary.GetSegmentCount(), 0);
}

TEST(CrowdAvoidance, AloneKeepsTheDesiredVelocityAndStandsWithNoSpeed)
{
    ObstacleAvoidanceQuery query;
    const ObstacleAvoidanceParams params;
    const Vector3f desired(0.3f, 0.0f, -1.7f);
    // Filled with 9 so that the checks below fail if the query leaves the result untouched.
    Vector3f result(9.0f, 9.0f, 9.0f);
    // With nothing to avoid no candidate is scored, hence the 0, and the desired velocity is
    // handed back unchanged. That is why the components are compared exactly.
    EXPECT_EQ(query.SampleVelocityAdaptive(Vector3f(0, 0, 0), 0.5f, 2.0f, Vector3f(1, 0, 0), desired, result, params), 0);
    EXPECT_EQ(result.x, desired.x);
    EXPECT_EQ(result.y, desired.y);
    EXPECT_EQ(result.z, desired.z);

    // Stays in the query for the rest of the test. The two radii of 0.5 add up to the distance of
    // 1, so the circles just touch.
    query.AddCircle(Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f, 0.5f);
    // A top speed of 0 leaves no velocity to choose from: nothing is scored in spite of the
    // neighbour, and the result is zero.
    EXPECT_EQ(query.SampleVelocityAdaptive(Vector3f(0, 0, 0), 0.5f, 0.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 0), result,
                                           params),
              0);
    EXPECT_EQ(result.x, 0.0f);
    EXPECT_EQ(result.z, 0.0f);

    // With a neighbour ahead the agent slows down, within its speed.
    const int scored = query.SampleVelocityAdaptive(Vector3f(0, 0, 0), 0.5f, 2.0f, Vector3f(2, 0, 0),
                                                    Vector3f(2, 0, 0), result, params);
    EXPECT_GT(scored, 0);
    // Each level of depth tries at most the pattern's centre and divisions x rings points around
    // it.
    EXPECT_LE(scored, params.adaptiveDepth * (1 + params.adaptiveDivisions * params.adaptiveRings));
    EXPECT_LT(result.x, 1.5f);
    EXPECT_LE(std::sqrt(result.x * result.x + result.z * result.z), 2.001f);
}

TEST(CrowdAvoidance, ZeroDivisionsAndRingsGiveTheCentreAndOnePointAhead)
{
    float points[ObstacleAvoidanceQuery::kMaxPatternPoints * 2];
    // Points are stored as x, z pairs. The direction (0, 0, 2) gives the second point (0, 1): its
    // length does not matter, only where it points.
    EXPECT_EQ(ObstacleAvoidanceQuery::BuildPattern(0, 0, Vector3f(0.0f, 0.0f, 2.0f), points), 2);
    EXPECT_EQ(points[0], 0.0f);
    EXPECT_EQ(points[1], 0.0f);
    EXPECT_NEAR(points[2], 0.0f, 1e-6f);
    EXPECT_NEAR(points[3], 1.0f, 1e-6f);
    // Unclamped, this would be 1 + 200 x 9 = 1801 points, far more than the 1 + 32 x 4 = 129 that
    // are written. The clamp bounds what goes into the caller's buffer.
    EXPECT_EQ(ObstacleAvoidanceQuery::BuildPattern(200, 9, Vector3f(1, 0, 0), points), 1 + 32 * 4) << "clamped";
    // Odd rings are turned by half a step.
    EXPECT_EQ(ObstacleAvoidanceQuery::BuildPattern(4, 2, Vector3f(1, 0, 0), points), 9);
    // Point 0 is the centre, 1 to 4 the outer ring and 5 to 8 the inner one with radius 0.5. Four
    // divisions are 90 degrees apart, so half a step is 45 degrees and x is about 0.354.
    EXPECT_NEAR(points[2 * 5], 0.5f * std::cos(3.14159265f / 4.0f), 1e-6f);
}

TEST(CrowdAvoidance, AWallTheAgentTouchesStopsOnlyTheWayIntoIt)
{
    ObstacleAvoidanceQuery query;
    const ObstacleAvoidanceParams params;
    query.AddSegment(Vector3f(-1, 0, 0), Vector3f(1, 0, 0));
    const Vector3f position(0, 0, 0), desired(0, 0, 1);
    // Has to run before scoring: it works out from the position which segments the agent touches,
    // and ScoreCandidate relies on that.
    query.Prepare(position, desired, 1.0f, params);
    ASSERT_EQ(query.GetSegment(0).touching, 1);
    // The wall runs through the agent's position. Moving on along the desired side counts as an
    // impact at once, while moving back ignores the wall, so an agent can leave a wall that it
    // touches.
    const auto into = query.ScoreCandidate(Vector3f(0, 0, 1), position, 0.5f, Vector3f(0, 0, 0), desired);
    const auto away = query.ScoreCandidate(Vector3f(0, 0, -1), position, 0.5f, Vector3f(0, 0, 0), desired);
    EXPECT_EQ(into.timeOfImpact, 0.0f);
    EXPECT_EQ(away.timeOfImpact, params.horizonTime) << "nothing ahead within the horizon";

    // A wall ahead that is not touched is met when the ray reaches it.
    ObstacleAvoidanceQuery ahead;
    ahead.AddSegment(Vector3f(-1, 0, 1), Vector3f(1, 0, 1));
    ahead.Prepare(position, desired, 1.0f, params);
    const auto toward = ahead.ScoreCandidate(Vector3f(0, 0, 1), position, 0.5f, Vector3f(0, 0, 0), desired);
    // The wall is 1 away and is reached at speed 1 after one second. Impacts with walls count
    // double, which gives 2, but no more than the horizon.
    EXPECT_NEAR(toward.timeOfImpact, 2.0f * 1.0f < params.horizonTime ? 2.0f : params.horizonTime, 1e-6f);
}

TEST(CrowdProximityGrid, OneCellKeepsRepeatsSeveralCellsReturnEachOnceInTheAskedOrder)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(64));
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(7, 0.2f, 0.2f, 0.4f, 0.4f);
    grid.AddItem(7, 0.5f, 0.5f, 0.6f, 0.6f);
    grid.AddItem(3, 1.2f, 0.2f, 1.4f, 0.4f);
    grid.AddItem(5, 0.1f, 1.1f, 1.9f, 1.9f); // two cells
    uint16_t ids[16];
    // A query within one cell returns what the cell holds without looking for repeats, so item 7
    // appears once for each time it was added.
    ASSERT_EQ(grid.QueryItems(0.1f, 0.1f, 0.9f, 0.9f, ids, 16, 0), 2);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], 7);
    // The four cells hold 7, 7, 3, 5 and 5. Across several cells repeats are removed, which leaves
    // three ids in the order in which the cells are visited.
    ASSERT_EQ(grid.QueryItems(0.1f, 0.1f, 1.9f, 1.9f, ids, 16, 0), 3);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(ids[2], 5);
    // With 3 as the last argument both axes run backwards: the cells of the upper row give 5, then
    // x = 1 of the lower row gives 3 and x = 0 gives 7.
    ASSERT_EQ(grid.QueryItems(0.1f, 0.1f, 1.9f, 1.9f, ids, 16, 3), 3);
    EXPECT_EQ(ids[0], 5) << "z and x from high to low";
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(ids[2], 7);
    EXPECT_EQ(grid.QueryItems(0.1f, 0.1f, 1.9f, 1.9f, ids, 2, 0), 2) << "up to the maximum";
    EXPECT_EQ(grid.QueryItems(5.0f, 5.0f, 6.0f, 6.0f, ids, 16, 0), 0) << "outside the used cells";
}

TEST(CrowdProximityGrid, ItemsBeyondAFullPoolAreMissingUntilTheNextClear)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(4));
    grid.Clear(1.0f, 1.0f);
    // An item takes one pool entry for each cell it covers. This one uses three of the four, item
    // 2 gets the last for its first cell, and item 3 gets none.
    grid.AddItem(1, 0.5f, 0.5f, 2.5f, 0.5f); // three cells
    grid.AddItem(2, 0.5f, 1.5f, 1.5f, 1.5f); // two cells, room for one
    grid.AddItem(3, 0.5f, 2.5f, 0.5f, 2.5f);
    uint16_t ids[8];
    EXPECT_EQ(grid.QueryItems(1.5f, 1.5f, 1.5f, 1.5f, ids, 8, 0), 0) << "item 2's second cell";
    ASSERT_EQ(grid.QueryItems(0.5f, 1.5f, 0.5f, 1.5f, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(grid.QueryItems(0.5f, 2.5f, 0.5f, 2.5f, ids, 8, 0), 0) << "item 3";
    // Clear gives all entries back, so item 3, which found no room before, now fits.
    grid.Clear(1.0f, 1.0f);
    grid.AddItem(3, 0.5f, 2.5f, 0.5f, 2.5f);
    ASSERT_EQ(grid.QueryItems(0.5f, 2.5f, 0.5f, 2.5f, ids, 8, 0), 1);
    EXPECT_EQ(ids[0], 3);
}

TEST(CrowdProximityGrid, NonFiniteOrHugeRectanglesEnterNoCellAndFindNothing)
{
    ProximityGrid grid;
    ASSERT_TRUE(grid.Init(16));
    grid.Clear(0.5f, 0.5f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    grid.AddItem(1, nan, 0.0f, 1.0f, 1.0f);
    grid.AddItem(2, 0.0f, 0.0f, inf, 1.0f);
    grid.AddItem(3, -1e30f, 0.0f, 1.0f, 1.0f);
    // Finite, but at a cell size of 0.5 it would span two million cells in a row, so it is refused
    // like the others.
    grid.AddItem(4, 0.0f, 0.0f, 1e6f, 1.0f);
    // Nothing was used, so such rectangles are refused as a whole and not cut down to a part that
    // would fit.
    EXPECT_EQ(grid.GetItemsUsed(), 0);
    // An ordinary item that the last two queries would find if their bad bounds were treated as
    // very wide ones.
    grid.AddItem(5, 0.1f, 0.1f, 0.2f, 0.2f);
    uint16_t ids[8];
    EXPECT_EQ(grid.QueryItems(0.0f, 0.0f, 0.3f, 0.3f, ids, 8, 0), 1);
    EXPECT_EQ(grid.QueryItems(-inf, 0.0f, 0.3f, 0.3f, ids, 8, 0), 0);
    EXPECT_EQ(grid.QueryItems(0.0f, nan, 0.3f, 0.3f, ids, 8, 0), 0);
}
