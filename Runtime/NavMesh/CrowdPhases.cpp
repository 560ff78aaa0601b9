// The per-agent phases of the crowd's update, in the order Update runs them.

#include <cfloat>
#include <cmath>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/NavMesh/Crowd.h"

namespace Ormel
{
namespace
{
// Size of the id buffer on the stack in NeighboursAndBoundaries. It caps the candidates looked at
// for one agent, before the best kCrowdMaxNeighbours of them are kept.
constexpr int kMaxGridItems = 64;
constexpr float kReachedDistanceSq = 0.01f * 0.01f;
// In agent radii, not in world units: with a radius of 0.5 a link triggers within 1.125 of its
// start.
constexpr float kLinkTriggerRadius = 2.25f;
constexpr float kSeparationRange = 2.5f;
constexpr float kSeparationWeight = 0.7f;
// Later rounds work on positions the earlier ones have already shifted, so what remains of an
// overlap shrinks from round to round.
constexpr int kCollisionRounds = 4;
// Outranks every agent whose priority is below 255, so GiveWay leaves such an agent the whole
// correction against an obstacle.
constexpr int kObstaclePriority = 255;

// Height is ignored, so two points straight above each other are at distance 0.
float Distance2DSq(const Vector3f& a, const Vector3f& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return dx * dx + dz * dz;
}

Vector3f Horizontal(const Vector3f& v)
{
    return Vector3f(v.x, 0.0f, v.z);
}

// A vector without horizontal length gives zero instead of a division by zero, so an agent
// standing on its corner gets no direction rather than NaN.
Vector3f Unit2D(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, 0.0f, v.z / length) : Vector3f(0.0f, 0.0f, 0.0f);
}

// v moved towards target by at most maxDelta.
Vector3f MoveTowards(const Vector3f& v, const Vector3f& target, float maxDelta)
{
    Vector3f dv = target - v;
    const float length = Magnitude(dv);
    // With an acceleration of 8 and a step of 0.02 the limit is 0.16, so a difference of length
    // 3.5 is scaled down to 0.16. A difference within the limit is taken whole and lands exactly
    // on target.
    if (length > maxDelta && length > 0.0f)
        dv *= maxDelta / length;
    return v + dv;
}

// 0.5 at equal priority, 1 when the other is more important, 0 when it is less.
float GiveWay(int own, int other)
{
    // Seen from both sides, the two shares of a pair add up to 1: either both take half or the
    // less important one takes it all.
    return other == own ? 0.5f : (other > own ? 1.0f : 0.0f);
}
} // namespace

// Resolves an index of the combined list, active agents first and active obstacles after them. The
// caller must keep the index below the sum of both counts. Radius, height and priority come from
// the live agent, which is fine while the phases leave the parameters alone.
void CrowdManager::NeighbourState(int index, Vector3f& position, Vector3f& velocity, float& radius, float& height,
                                  int& priority) const
{
    if (index < m_ActiveAgentCount)
    {
        const CrowdAgent& other = m_Agents[m_ActiveAgents[index]];
        // The snapshot is indexed by place in the active list, not by slot. It is read here
        // because the job that owns the other agent may be rewriting its position and velocity
        // right now.
        position = m_Snapshot[index].position;
        velocity = m_Snapshot[index].velocity;
        radius = other.params.radius;
        height = other.params.height;
        priority = other.params.priority;
        return;
    }
    // With 10 active agents, index 12 is the third active obstacle, m_ActiveObstacles[2].
    const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[index - m_ActiveAgentCount]];
    position = obstacle.position;
    velocity = obstacle.velocity;
    radius = obstacle.radius;
    height = obstacle.height;
    priority = kObstaclePriority;
}

// Rebuilds each agent's list of neighbours that could be met soon, then refreshes the walls around
// it if it has moved far enough. Steering, avoidance and collisions all work from this list, so an
// agent left out here is ignored for the rest of the update.
void CrowdManager::NeighboursAndBoundaries(const Slice& slice)
{
    for (int i = slice.first; i < slice.first + slice.count; ++i)
    {
        const int slot = m_ActiveAgents[i];
        CrowdAgent& agent = m_Agents[slot];
        agent.neighbourCount = 0;
        if (agent.state == CrowdAgentState::OnLink || (agent.params.flags & kCrowdAvoidance) == 0)
            continue;

        const Vector3f& p = agent.position;
        const Vector3f& v = agent.velocity;
        const float r = agent.params.radius;
        // The searched box spans the way covered in two seconds at the current velocity, grown by
        // the radius. At x = 10 with velocity -3 and radius 0.5 it runs from 3.5 to 10.5.
        const float x1 = p.x + 2.0f * v.x, z1 = p.z + 2.0f * v.z;
        uint16_t ids[kMaxGridItems];
        // Bit 0 is set when moving towards negative x, bit 1 when moving towards negative z: a
        // velocity of (-3, 0, 2) gives 1.
        const unsigned direction = (v.x < 0.0f ? 1u : 0u) | (v.z < 0.0f ? 2u : 0u);
        const int found = m_Grid->QueryItems(dtMin(p.x, x1) - r, dtMin(p.z, z1) - r, dtMax(p.x, x1) + r,
                                             dtMax(p.z, z1) + r, ids, kMaxGridItems, direction);
        for (int k = 0; k < found; ++k)
        {
            const int index = ids[k];
            // Grid ids share the index space of the active list, so i is the agent itself. The
            // upper bound keeps NeighbourState inside the active arrays.
            if (index == i || index >= m_ActiveAgentCount + m_ActiveObstacleCount)
                continue;
            Vector3f op, ov;
            float oradius, oheight;
            int opriority;
            NeighbourState(index, op, ov, oradius, oheight, opriority);
            // Less important agents are dropped here, so GiveWay yields 0.5 or 1 for the
            // neighbours that stay. Obstacles are exempt from the test whatever the agent's
            // priority.
            if (index < m_ActiveAgentCount && opriority < agent.params.priority)
                continue;
            // No overlap in height, such as an agent on the floor above. Exact contact still
            // counts.
            if (op.y > p.y + agent.params.height || op.y + oheight < p.y)
                continue;
            const float d = std::sqrt(Distance2DSq(p, op));
            const float combined = r + oradius;
            // Overlapping or touching neighbours keep key 0 and sort first, even when the two are
            // moving apart.
            float key = 0.0f;
            if (d - combined > 0.00001f)
            {
                const Vector3f relativeVelocity = v - ov;
                const Vector3f relativePosition = op - p;
                // The divisor is the closing speed times d, so the key is the gap divided by the
                // closing speed, in seconds. At d = 5, combined radii 1 and closing speed 4 it is
                // 5 * 4 / 20 = 1. Moving apart makes it negative and equal velocities make it
                // infinite; both are refused below.
                key = d * (d - combined) /
                      (relativeVelocity.x * relativePosition.x + relativeVelocity.z * relativePosition.z);
                // Only what is met within two seconds counts; NaN fails too.
                if (!(key >= 0.0f && key <= 2.0f))
                    continue;
            }
            // Keep the closest, in ascending order; equal keys keep their arrival order.
            int at = agent.neighbourCount;
            while (at > 0 && agent.neighbours[at - 1].key > key)
                --at;
            // The list is full and the newcomer comes after everything in it.
            if (at >= kCrowdMaxNeighbours)
                continue;
            // In a full list the shift starts at the final entry, which is overwritten, so the
            // neighbour with the largest key falls out.
            const int last = agent.neighbourCount < kCrowdMaxNeighbours ? agent.neighbourCount : kCrowdMaxNeighbours - 1;
            for (int m = last; m > at; --m)
                agent.neighbours[m] = agent.neighbours[m - 1];
            agent.neighbours[at] = CrowdNeighbour{index, key};
            if (agent.neighbourCount < kCrowdMaxNeighbours)
                ++agent.neighbourCount;
        }

        const PathCorridor& corridor = agent.corridor;
        // Walls are not tracked once the agent is in the last polygon of its path, or when its
        // next corner is the end of the path or the start of a link.
        if (corridor.GetPathCount() == 0 || corridor.GetFirstPoly() == corridor.GetLastPoly() ||
            (agent.cornerCount > 0 && (agent.cornerFlags[0] & (kStraightPathEnd | kStraightPathOffMeshConnection)) != 0))
        {
            agent.boundary.Reset();
            continue;
        }
        // At radius 0.5 and speed 3.5 walls are gathered within 7.5 and kept until the agent is
        // 1.875 from where they were gathered. Both distances shrink as the agent slows.
        const float range = r + 2.0f * Magnitude(v);
        const float moved = range * 0.25f;
        const Vector3f& centre = agent.boundary.GetCenter();
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        // A reset boundary's centre lies at the largest float: any position is far from it.
        if (!(dx * dx + dz * dz < moved * moved))
            agent.boundary.Update(corridor.GetFirstPoly(), p, range, slice.query, &m_Filters[slot]);
    }
}

// Straightens the corridor of walking agents, then checks in any state that the path ahead still
// exists. A broken path is only marked invalid here; no new one is searched.
void CrowdManager::CornersAndValidity(const Slice& slice)
{
    for (int i = slice.first; i < slice.first + slice.count; ++i)
    {
        const int slot = m_ActiveAgents[i];
        CrowdAgent& agent = m_Agents[slot];
        PathCorridor& corridor = agent.corridor;
        const dtQueryFilter& filter = m_Filters[slot];
        if (agent.state == CrowdAgentState::Walking)
        {
            // Three corners are enough here, since only the first two are examined. FinalPhase
            // later asks for the full kCrowdMaxCorners.
            const dtStatus status = corridor.FindCorners(agent.cornerPositions, agent.cornerFlags, agent.cornerRefs,
                                                         &agent.cornerCount, 3, slice.query);
            if (agent.cornerCount == 1)
            {
                // A lone corner from a partial result does not show a way on, so the corridor is
                // given up. The distance test below skips shortening towards a corner the agent
                // already stands on.
                if ((status & DT_PARTIAL_RESULT) != 0)
                    corridor.SetValid(false);
                else if (Distance2DSq(agent.position, agent.cornerPositions[0]) > kReachedDistanceSq)
                    corridor.OptimizePathVisibility(agent.cornerPositions[0], slice.query, &filter);
            }
            else if (agent.cornerCount >= 2 &&
                     Distance2DSq(agent.position, agent.cornerPositions[1]) > kReachedDistanceSq)
            {
                // Cut the first corner when the direct way to the second costs less.
                float t = 0.0f, normal[3], direct = 0.0f, height = 0.0f;
                uint32_t hitFlags = 0;
                // Passing the address of x hands over three consecutive floats, so this relies on
                // Vector3f storing x, y and z next to each other.
                slice.query->raycastCost(corridor.GetFirstPoly(), &agent.position.x, &agent.cornerPositions[1].x,
                                         &filter, &t, normal, &hitFlags, &direct, &height);
                // The costs are compared only if the ray reached the second corner.
                if (t == 1.0f)
                {
                    float first = 0.0f, second = 0.0f;
                    slice.query->raycastCost(corridor.GetFirstPoly(), &agent.position.x, &agent.cornerPositions[0].x,
                                             &filter, &t, normal, &hitFlags, &first, &height);
                    // The second leg starts in the polygon of the first corner. Of both legs only
                    // the cost is used. With a direct cost of 10 against 6 + 5 the corner is cut;
                    // at equal cost the path stays.
                    slice.query->raycastCost(agent.cornerRefs[0], &agent.cornerPositions[0].x,
                                             &agent.cornerPositions[1].x, &filter, &t, normal, &hitFlags, &second,
                                             &height);
                    if (direct < first + second)
                        corridor.OptimizePathVisibility(agent.cornerPositions[1], slice.query, &filter);
                }
            }
        }

        if (!corridor.IsValid() || corridor.GetPathCount() == 0)
            continue;
        const dtPolyRef* path = corridor.GetPath();
        // The check reaches as far as the polygon of the next corner. Without a corner it reaches
        // the second polygon of the path, or the only one.
        const dtPolyRef goal = agent.cornerCount > 0 && agent.cornerRefs[0] != 0
                                   ? agent.cornerRefs[0]
                                   : path[corridor.GetPathCount() > 1 ? 1 : 0];
        if (goal == 0)
            continue;
        for (int k = 0; k < corridor.GetPathCount(); ++k)
        {
            // Fails when the polygon no longer exists and also when the agent's filter excludes
            // it, so a changed walkable mask can invalidate a path too.
            if (!slice.query->isValidPolyRef(path[k], &filter))
            {
                corridor.SetValid(false);
                break;
            }
            if (path[k] == goal)
            {
                // Two valid polygons may have lost their connection, so the step into the goal is
                // tested as well. A goal at k = 0 has no such step, and polygons beyond the goal
                // wait for a later update.
                if (k >= 1)
                    corridor.SetValid(m_Mesh->linksTo(path[k - 1], goal));
                break;
            }
        }
    }
}

// Puts agents that are close enough to a link's start onto it. They are taken in active order and
// share m_LinksInUse, so when two reach a free link in the same update the earlier one gets it.
void CrowdManager::TriggerLinks()
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const int slot = m_ActiveAgents[i];
        CrowdAgent& agent = m_Agents[slot];
        if (agent.state == CrowdAgentState::OnLink)
            continue;
        const int last = agent.cornerCount - 1;
        const float trigger = kLinkTriggerRadius * agent.params.radius;
        if (last >= 0 && (agent.cornerFlags[last] & kStraightPathOffMeshConnection) != 0 &&
            Distance2DSq(agent.position, agent.cornerPositions[last]) < trigger * trigger)
        {
            // Set before the link is known to be free: in this state Steering holds the agent at
            // speed 0. It goes back to Walking once this condition no longer holds.
            agent.state = CrowdAgentState::AtLink;
            const dtPolyRef connection = agent.cornerRefs[last];
            // One agent on a link at a time: the others wait at its start.
            if (LinkInUse(connection))
                continue;
            Vector3f start, end;
            if (!agent.corridor.MoveOverOffMeshConnection(connection, m_MainQuery, start, end))
            {
                agent.corridor.SetValid(false);
                continue;
            }
            // Claimed only after the corridor has moved past the link, so a failed attempt does
            // not block it for others.
            m_LinksInUse[m_LinksInUseCount++] = connection;
            OffMeshLinkTraversal& traversal = m_Traversals[slot];
            traversal.initialPosition = agent.position;
            traversal.start = start;
            traversal.end = end;
            traversal.connection = connection;
            traversal.distance = 0.0f;
            // Horizontal length only, so the height difference of a jump or drop does not lengthen
            // the traversal.
            traversal.total = std::sqrt(Distance2DSq(start, end));
            agent.state = CrowdAgentState::OnLink;
            // These corners lie before the link and are stale now. Neither list is filled again
            // while the agent is on the link.
            agent.cornerCount = 0;
            agent.neighbourCount = 0;
        }
        else if (agent.state == CrowdAgentState::AtLink)
            agent.state = CrowdAgentState::Walking;
    }
}

// Chooses the velocity each agent would like: towards its next corner, slowed near the end of the
// path and pushed away from close neighbours. The result is an input to avoidance, not yet the
// agent's motion.
void CrowdManager::Steering(const Slice& slice)
{
    const float dt = m_TimeStep;
    for (int i = slice.first; i < slice.first + slice.count; ++i)
    {
        CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        // Cleared before the early exit, since integration treats a set flag as this step's
        // decision.
        agent.braking = 0;
        if (agent.state == CrowdAgentState::Idle || agent.state == CrowdAgentState::OnLink)
        {
            agent.desiredSpeed = 0.0f;
            agent.desiredVelocity = Vector3f(0.0f, 0.0f, 0.0f);
            continue;
        }
        // Stays zero for an agent waiting at a link, whose speed is zero as well.
        Vector3f direction(0.0f, 0.0f, 0.0f);
        if (agent.state == CrowdAgentState::Walking)
        {
            if (agent.cornerCount > 0)
                direction = Unit2D(agent.cornerPositions[0] - agent.position);
            else if (agent.corridor.GetPathCount() > 0)
                direction = Unit2D(agent.corridor.GetTarget() - agent.position);
        }
        float speed = agent.stopping != 0 || agent.state == CrowdAgentState::AtLink ? 0.0f : agent.params.maxSpeed;

        if ((agent.params.flags & kCrowdAutoBraking) != 0)
        {
            const float reach = 2.0f * agent.params.radius;
            const float v = Magnitude(agent.velocity);
            const float step = v * dt;
            // Stays infinite while the last known corner is not the end of the path, so the agent
            // does not slow down for intermediate corners or links.
            float toEnd = INFINITY;
            if (agent.cornerCount == 0)
                toEnd = std::sqrt(Distance2DSq(agent.position, agent.corridor.GetTarget()));
            else if ((agent.cornerFlags[agent.cornerCount - 1] & kStraightPathEnd) != 0)
                toEnd = std::sqrt(Distance2DSq(agent.position, agent.cornerPositions[agent.cornerCount - 1]));
            const float capped = dtMin(toEnd, reach);
            // At radius 0.5 the reach is 1. With speed 3.5 and a step of 0.02 the agent arrives
            // once less than 0.0701 remains. The second half covers steps longer than the reach:
            // at a step of 0.5 it would travel 1.75, so 1.5 left also counts as arrived.
            if ((capped < step + 0.0001f && capped < reach) || (reach < step && dtMin(toEnd, step) < step))
            {
                // Arrived within this step: stand on the target.
                speed = 0.0f;
                // The position is read back from the corridor, so the snap has to come first. The
                // zero velocity keeps this step's integration from carrying the agent off the
                // target again.
                agent.corridor.SnapToTarget();
                agent.position = agent.corridor.GetPosition();
                agent.velocity = Vector3f(0.0f, 0.0f, 0.0f);
                agent.boundary.Reset();
                agent.braking = 1;
            }
            else if (capped < reach && capped * agent.params.maxSpeed < reach * v)
            {
                // Constant deceleration that would stop exactly at the end: speed 3 with 0.5 left
                // and a step of 0.02 gives 3 - 9 * 0.02 / 1 = 2.82. The arrival test above keeps
                // capped above zero and at least one step long, so at most half the speed is taken
                // off and the result cannot be negative.
                speed = v - v * v * dt / (2.0f * capped);
                agent.boundary.Reset();
                agent.braking = 1;
            }
        }
        agent.desiredSpeed = speed;
        Vector3f desired = direction * speed;

        const float range = kSeparationRange * agent.params.radius;
        Vector3f push(0.0f, 0.0f, 0.0f);
        int pushes = 0;
        for (int k = 0; k < agent.neighbourCount; ++k)
        {
            const int index = agent.neighbours[k].index;
            // Only agents push here; obstacles are left to avoidance and collisions.
            if (index >= m_ActiveAgentCount)
                continue;
            const Vector3f diff = Horizontal(agent.position - m_Snapshot[index].position);
            const float dSq = diff.x * diff.x + diff.z * diff.z;
            // Nearly coincident agents give no usable direction and would blow up the division by
            // d.
            if (dSq < 0.00001f || dSq > range * range)
                continue;
            const float d = std::sqrt(dSq);
            // Fades to zero at the edge of the range. Dividing by d normalises diff, and the
            // factor 2 makes equal priorities count as 1. At half the range the push is 0.75 * 0.7
            // = 0.525, or 1.05 from a more important neighbour.
            const float weight = (1.0f - (d / range) * (d / range)) * kSeparationWeight *
                                 2.0f * GiveWay(agent.params.priority, m_Agents[m_ActiveAgents[index]].params.priority) / d;
            push += diff * weight;
            ++pushes;
        }
        if (pushes > 0)
        {
            desired += push / (float)pushes;
            // At speed 0 any push is scaled to nothing, so separation does not move an agent that
            // is stopping or waiting at a link.
            const float lengthSq = SqrMagnitude(desired);
            if (lengthSq > speed * speed)
                desired *= speed * speed / lengthSq;
        }
        agent.desiredVelocity = desired;
    }
}

// Works in two passes: first every agent of the slice picks a new velocity, then all of them move
// and accelerate towards it.
void CrowdManager::AvoidanceAndIntegration(const Slice& slice)
{
    const float dt = m_TimeStep;
    ObstacleAvoidanceQuery query;
    for (int i = slice.first; i < slice.first + slice.count; ++i)
    {
        CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        if (agent.state == CrowdAgentState::OnLink)
            continue;
        // Only the sampling is skipped. The second pass still moves this agent, with the desired
        // velocity as its goal.
        if ((agent.params.flags & kCrowdAvoidance) == 0)
        {
            agent.newVelocity = agent.desiredVelocity;
            continue;
        }
        query.Clear();
        for (int k = 0; k < agent.neighbourCount; ++k)
        {
            const int index = agent.neighbours[k].index;
            if (index < m_ActiveAgentCount)
            {
                const CrowdAgent& other = m_Agents[m_ActiveAgents[index]];
                query.AddCircle(m_Snapshot[index].position, m_Snapshot[index].velocity, m_Snapshot[index].desiredVelocity,
                                other.params.radius, GiveWay(agent.params.priority, other.params.priority));
            }
            else
            {
                const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[index - m_ActiveAgentCount]];
                // An obstacle does not give way: it gets the full share 1, and its current
                // velocity also stands for the desired one.
                query.AddCircle(obstacle.position, obstacle.velocity, obstacle.velocity, obstacle.radius, 1.0f);
            }
        }
        const Vector3f& p = agent.position;
        for (int k = 0; k < agent.boundary.GetSegmentCount(); ++k)
        {
            const LocalBoundary::Segment& s = agent.boundary.GetSegment(k);
            // Only walls the agent faces from their front side.
            if ((s.start.z - p.z) * (s.end.x - p.x) - (s.start.x - p.x) * (s.end.z - p.z) >= 0.0f)
                query.AddSegment(s.start, s.end);
        }
        // Qualities above the top level use the top one, so 9 reads entry 4 and the index stays
        // inside the array.
        const int level = agent.params.avoidanceQuality < kCrowdAvoidanceLevels ? agent.params.avoidanceQuality
                                                                                 : kCrowdAvoidanceLevels - 1;
        query.SampleVelocityAdaptive(p, agent.params.radius, agent.desiredSpeed, agent.velocity, agent.desiredVelocity,
                                     agent.newVelocity, m_AvoidanceParams[level]);
    }
    // Every agent of the slice has chosen before any moves; other slices read the snapshot.
    for (int i = slice.first; i < slice.first + slice.count; ++i)
    {
        CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        if (agent.state == CrowdAgentState::OnLink)
            continue;
        // Moves with the velocity of the previous step; the one chosen now takes effect in the
        // next update. An agent snapped to its target has velocity zero here and stays put.
        agent.position += agent.velocity * dt;
        const float maxDelta = agent.params.maxAcceleration * dt;
        if (agent.braking != 0)
        {
            // A braking agent bypasses the sampled velocity. Slowing down is not limited by the
            // acceleration, so the stopping distance worked out in Steering holds; only speeding
            // up is limited.
            Vector3f v = agent.desiredVelocity;
            if (SqrMagnitude(agent.desiredVelocity) > SqrMagnitude(agent.velocity))
                v = MoveTowards(agent.velocity, agent.desiredVelocity, maxDelta);
            agent.velocity = agent.newVelocity = agent.desiredVelocity = v;
        }
        else
            agent.velocity = MoveTowards(agent.velocity, agent.newVelocity, maxDelta);
    }
}

// Pushes overlapping agents apart after integration. Each round first works out all displacements
// and then applies them, so the order of the agents within a round does not matter.
void CrowdManager::ResolveCollisions()
{
    for (int round = 0; round < kCollisionRounds; ++round)
    {
        for (int i = 0; i < m_ActiveAgentCount; ++i)
        {
            const int slot = m_ActiveAgents[i];
            CrowdAgent& agent = m_Agents[slot];
            agent.displacement = Vector3f(0.0f, 0.0f, 0.0f);
            if (agent.state == CrowdAgentState::OnLink)
                continue;
            float touching = 0.0f;
            for (int k = 0; k < agent.neighbourCount; ++k)
            {
                const int index = agent.neighbours[k].index;
                Vector3f op, ov;
                float oradius, oheight;
                int opriority;
                NeighbourState(index, op, ov, oradius, oheight, opriority);
                // The snapshot predates integration and the earlier rounds, so the live position
                // replaces it. That is possible because no job runs during this phase.
                if (index < m_ActiveAgentCount)
                    op = m_Agents[m_ActiveAgents[index]].position;
                const Vector3f diff = Horizontal(agent.position - op);
                const float combined = agent.params.radius + oradius;
                const float dSq = diff.x * diff.x + diff.z * diff.z;
                if (dSq > combined * combined)
                    continue;
                touching += 1.0f;
                const float d = std::sqrt(dSq);
                const Vector3f& dv = agent.desiredVelocity;
                if (d < 0.0001f)
                {
                    // On the same spot: the two go opposite ways across the desired direction.
                    const int otherSlot = index < m_ActiveAgentCount ? m_ActiveAgents[index] : m_ActiveAgentCount;
                    // Two agents that both want (3, 0, 0) in slots 2 and 5 move 0.03 along z, slot
                    // 5 towards positive and slot 2 towards negative. Without this they would have
                    // no direction to part in.
                    const Vector3f side = otherSlot < slot ? Vector3f(-dv.z, 0.0f, dv.x) : Vector3f(dv.z, 0.0f, -dv.x);
                    agent.displacement += side * 0.01f;
                }
                else
                {
                    const float w = GiveWay(agent.params.priority, opriority);
                    // Two equal agents of radius 0.5 at distance 0.8 overlap by 0.2 and each moves
                    // 0.2 * 0.5 * 0.7 = 0.07, which leaves 0.06 for the next round.
                    agent.displacement += diff * ((combined - d) * w * kSeparationWeight / d);
                }
            }
            // Averaging keeps an agent in a dense group from being thrown by the sum of all its
            // contacts.
            if (touching > 0.0001f)
                agent.displacement /= touching;
        }
        for (int i = 0; i < m_ActiveAgentCount; ++i)
        {
            CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
            if (agent.state != CrowdAgentState::OnLink)
                agent.position += agent.displacement;
        }
    }
}

void CrowdManager::TraverseLinks()
{
    const float dt = m_TimeStep;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const int slot = m_ActiveAgents[i];
        CrowdAgent& agent = m_Agents[slot];
        OffMeshLinkTraversal& traversal = m_Traversals[slot];
        // A stopping agent pauses where it is on the link. Without automatic traversal, progress
        // on the link is not made here.
        if (agent.stopping != 0 || traversal.connection == 0 || (agent.params.flags & kCrowdAutoTraverseLinks) == 0)
            continue;
        // Progress runs at twice the maximum speed: 0.14 per step of 0.02 at speed 3.5.
        traversal.distance += 2.0f * agent.params.maxSpeed * dt;
        if (traversal.distance > traversal.total)
        {
            CompleteTraversal(slot);
            continue;
        }
        // The first part of the distance is spent getting from where the link triggered to its
        // start. At radius 0.5 and a total of 4 that is min(1.125, 0.6) = 0.6, so a distance of
        // 0.3 is halfway to the start and 2.3 is halfway across.
        const float approach = dtMin(kLinkTriggerRadius * agent.params.radius, 0.15f * traversal.total);
        Vector3f from, to;
        float f;
        if (traversal.distance < approach)
        {
            from = traversal.initialPosition;
            to = traversal.start;
            f = traversal.distance / approach;
        }
        else
        {
            from = traversal.start;
            to = traversal.end;
            const float rest = traversal.total - approach;
            // A link without horizontal length and a time step of zero would otherwise divide zero
            // by zero.
            f = rest > 0.0f ? (traversal.distance - approach) / rest : 1.0f;
        }
        agent.position = from + (to - from) * f;
        // Integration skips agents on a link, so this does not move the agent; neighbours see it
        // through the snapshot.
        agent.velocity = Unit2D(to - from) * agent.params.maxSpeed;
    }
}

// Brings the corridor in line with where integration and collisions left the agent, then refreshes
// the corners and the remaining distance from there.
void CrowdManager::FinalPhase(const Slice& slice)
{
    for (int i = slice.first; i < slice.first + slice.count; ++i)
    {
        const int slot = m_ActiveAgents[i];
        CrowdAgent& agent = m_Agents[slot];
        if (agent.state == CrowdAgentState::OnLink)
        {
            // The path length across a link is not worked out, so it is reported as unknown.
            agent.remainingDistance = INFINITY;
            continue;
        }
        // The pushes so far took no account of the mesh. The corridor moves towards the wanted
        // position, and the agent takes whatever position it reached.
        agent.corridor.MovePosition(agent.position, slice.query, &m_Filters[slot]);
        agent.position = agent.corridor.GetPosition();
        // Has to follow the move, because the corners and the distance below are measured from the
        // new position.
        agent.corridor.FindCorners(agent.cornerPositions, agent.cornerFlags, agent.cornerRefs, &agent.cornerCount,
                                   kCrowdMaxCorners, slice.query);
        agent.remainingDistance = ComputeRemainingDistance(agent.position, agent.cornerPositions, agent.cornerFlags,
                                                           agent.cornerCount, agent.corridor);
    }
}
} // namespace Ormel
