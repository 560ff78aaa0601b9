/*
 * Picks a velocity that steers an agent past moving circles and wall segments, and provides a
 * hashed grid for finding items near a rectangle. The obstacles are added first;
 * SampleVelocityAdaptive then has Prepare derive what depends on the agent, lays a pattern of
 * candidates around a centre, and lets ScoreCandidate rate them, closing in on the best one round
 * by round. The geometry uses x and z. The grid works apart from this: Init allocates it, Clear
 * starts a new fill and sets the cell size, AddItem inserts and QueryItems reads.
 */
#include "Runtime/NavMesh/ObstacleAvoidance.h"

#include <cmath>
#include <cstring>

#include "Runtime/NavMesh/NavMeshCore.h"

namespace Ormel
{
namespace
{
constexpr float kPi = 3.14159265f;

float Length2DSq(const Vector3f& a)
{
    return a.x * a.x + a.z * a.z;
}

// Projects p onto the line and clamps t to the segment. With a = (0, 0), b = (10, 0) and p = (13,
// 4), t is 1.3, clamped to 1, and the result is 9 + 16 = 25. A segment of zero length skips the
// division and keeps t at 0, which gives the distance to a.
float DistancePointSegmentSq2D(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float d = dx * dx + dz * dz;
    float t = dx * (p.x - a.x) + dz * (p.z - a.z);
    if (d > 0.0f)
        t /= d;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
    return ex * ex + ez * ez;
}

} // namespace

// Circles beyond kMaxCircles are dropped silently, so the most important ones should be added
// first. The direction and side normal stay zero until Prepare fills them in.
void ObstacleAvoidanceQuery::AddCircle(const Vector3f& position, const Vector3f& velocity,
                                       const Vector3f& desiredVelocity, float radius, float weight)
{
    if (m_CircleCount >= kMaxCircles)
        return;
    Circle& c = m_Circles[m_CircleCount++];
    c.position = position;
    c.velocity = velocity;
    c.desiredVelocity = desiredVelocity;
    c.radius = radius;
    c.weight = weight;
    c.direction = Vector3f(0.0f, 0.0f, 0.0f);
    c.sideNormal = Vector3f(0.0f, 0.0f, 0.0f);
}

// The order of the end points matters: ScoreCandidate takes from it which side of a touched wall
// counts as away.
void ObstacleAvoidanceQuery::AddSegment(const Vector3f& start, const Vector3f& end)
{
    if (m_SegmentCount >= kMaxSegments)
        return;
    Segment& s = m_Segments[m_SegmentCount++];
    s.start = start;
    s.end = end;
    s.touching = 0;
}

// Must run after the obstacles are added and before ScoreCandidate, which reads the directions,
// touching flags and inverses set here. The horizon time must be greater than zero because it is
// divided by.
void ObstacleAvoidanceQuery::Prepare(const Vector3f& position, const Vector3f& desiredVelocity, float maxSpeed,
                                     const ObstacleAvoidanceParams& params)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& c = m_Circles[i];
        Vector3f dir = c.position - position;
        dir.y = 0.0f;
        // Centres that coincide on the ground have no direction; one near +x is made up so that
        // the division by length stays valid.
        if (Length2DSq(dir) < 0.00001f)
            dir.x = 1.0f;
        const float length = std::sqrt(Length2DSq(dir));
        c.direction = Vector3f(dir.x / length, 0.0f, dir.z / length);
        const Vector3f dv = c.desiredVelocity - desiredVelocity;
        // The sign tells to which side the other circle drifts relative to this agent, and the
        // normal points there so that this side is penalized. Head on, a is 0 and the first normal
        // is taken: an agent facing +x is penalized toward +z, one facing -x toward -z, so the two
        // pass on opposite sides.
        const float a = dv.x * c.direction.z - c.direction.x * dv.z;
        c.sideNormal = a < 0.01f ? Vector3f(-c.direction.z, 0.0f, c.direction.x)
                                 : Vector3f(c.direction.z, 0.0f, -c.direction.x);
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        Segment& s = m_Segments[i];
        s.touching = DistancePointSegmentSq2D(position, s.start, s.end) < 0.0001f ? 1 : 0;
    }
    m_Params = params;
    m_InverseHorizonTime = 1.0f / params.horizonTime;
    m_InverseMaxSpeed = maxSpeed > 0.0f ? 1.0f / maxSpeed : 0.0f;
}

// Scalar arithmetic on x and z: this runs for every candidate of every agent.
ObstacleAvoidanceQuery::Score ObstacleAvoidanceQuery::ScoreCandidate(const Vector3f& v, const Vector3f& position,
                                                                     float radius, const Vector3f& velocity,
                                                                     const Vector3f& desiredVelocity) const
{
    const float vx = v.x, vz = v.z, ux = velocity.x, uz = velocity.z;
    float side = 0.0f;
    float circleMin = m_Params.horizonTime;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& c = m_Circles[i];
        // The weight blends the two current velocities before subtracting. At 1 this is the plain
        // relative velocity; at 0.5 the agent takes half of the avoidance. With v and u at 1 and
        // the other at -1, abx is 2 at weight 1 and 1 at weight 0.5.
        const float abx = vx - (ux + (c.velocity.x - ux) * c.weight);
        const float abz = vz - (uz + (c.velocity.z - uz) * c.weight);
        // High when the candidate heads toward the circle and also to its penalized side; the
        // smaller part decides. A direction of (1, 0), a normal of (0, 1) and a relative velocity
        // of (1, 0.25) give min(1, 0.5) = 0.5.
        const float term = std::fmin((c.direction.x * abx + c.direction.z * abz) * 0.5f + 0.5f,
                                     (c.sideNormal.x * abx + c.sideNormal.z * abz) * 2.0f);
        side += term < 0.0f ? 0.0f : (term > 1.0f ? 1.0f : term);
        const float a = abx * abx + abz * abz;
        // Almost no relative motion means no impact to time, and a is the divisor below. The side
        // term has already been counted.
        if (a < 0.0001f)
            continue;
        // Sweep: when does the circle moving by vab from here meet the other one?
        const float sx = c.position.x - position.x, sz = c.position.z - position.z;
        const float r = c.radius + radius;
        const float b = abx * sx + abz * sz;
        // Discriminant for the time at which the centres are r apart; below zero the paths miss.
        // With the other centre 5 ahead, r = 1 and a relative speed of 2, a = 4, b = 10 and disc =
        // 4, so contact lasts from t0 = 2 to t1 = 3.
        const float disc = b * b - a * (sx * sx + sz * sz - r * r);
        if (disc < 0.0f)
            continue;
        const float root = std::sqrt(disc);
        float t0 = (b - root) / a;
        const float t1 = (b + root) / a;
        // Already overlapping: steer out quickly, harder the deeper.
        if (t0 < 0.0f && t1 > 0.0f)
            t0 = -t0 * 0.5f;
        // For an overlap, moving out gives the later time and so the lower penalty: centres 1
        // apart with r = 2 and a relative speed of 2 give 0.75 outward and 0.25 inward. A circle
        // already passed has two negative times and is left out.
        if (t0 >= 0.0f && t0 < circleMin)
            circleMin = t0;
    }
    if (m_CircleCount > 0)
        side /= (float)m_CircleCount;

    float segmentMin = m_Params.horizonTime;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& s = m_Segments[i];
        const float dx = s.end.x - s.start.x, dz = s.end.z - s.start.z;
        if (s.touching != 0)
        {
            // Moving away from a wall the agent touches costs nothing; into it, everything.
            if (dz * vx - dx * vz > 0.0f)
                continue;
            // No time can be lower, so the remaining segments need no test. Moving exactly along
            // the wall also ends up here, since the test above is strict.
            segmentMin = 0.0f;
            break;
        }
        const float o = dx * vz - dz * vx;
        // Parallel to the wall, or standing still: there is no crossing, and o is the divisor
        // below.
        if (std::fabs(o) < 0.000001f)
            continue;
        const float wx = position.x - s.start.x, wz = position.z - s.start.z;
        // Solves position + t * v = start + u * (end - start), with the agent as a point. From the
        // origin at velocity (2, 0), a wall from (4, -2) to (4, 2) gives o = -8, t = 2 and u =
        // 0.5, a hit at its middle.
        const float t = (dz * wx - dx * wz) / o;
        const float u = (wx * vz - wz * vx) / o;
        if (t >= 0.0f && u >= 0.0f && u <= 1.0f && t < segmentMin)
            segmentMin = t;
    }
    // Doubling makes walls less urgent than circles: a wall 1 away in time counts like a circle at
    // 2. With no hit at all the result is the horizon time.
    const float toi = std::fmin(2.0f * segmentMin, circleMin);
    const float ddx = vx - desiredVelocity.x, ddz = vz - desiredVelocity.z;
    const float dux = vx - ux, duz = vz - uz;
    Score score;
    score.timeOfImpact = toi;
    score.side = side;
    // The 0.1 keeps the last term finite: it is 10 times its weight at an immediate impact and
    // about 0.91 times at the horizon.
    score.penalty = m_Params.desiredVelocityWeight * std::sqrt(ddx * ddx + ddz * ddz) * m_InverseMaxSpeed +
                    m_Params.currentVelocityWeight * std::sqrt(dux * dux + duz * duz) * m_InverseMaxSpeed +
                    m_Params.sideWeight * side + m_Params.timeOfImpactWeight / (toi * m_InverseHorizonTime + 0.1f);
    return score;
}

// Writes x, z pairs of a unit pattern, the centre first. The clamps limit it to 1 + 32 * 4 = 129
// points, and the caller's buffer must have room for them.
int ObstacleAvoidanceQuery::BuildPattern(int divisions, int rings, const Vector3f& desiredVelocity, float* points)
{
    const int n = divisions < 1 ? 1 : (divisions > 32 ? 32 : divisions);
    const int m = rings < 1 ? 1 : (rings > 4 ? 4 : rings);
    int count = 0;
    points[count * 2] = 0.0f;
    points[count * 2 + 1] = 0.0f;
    ++count;
    const float step = 2.0f * kPi / (float)n;
    const float base = std::atan2(desiredVelocity.z, desiredVelocity.x);
    for (int j = 0; j < m; ++j)
    {
        // The outermost ring comes first: three rings have radii 1, 2/3 and 1/3. Odd rings are
        // turned by half a step so that their points fall between those of their neighbours.
        const float r = (float)(m - j) / (float)m;
        const float offset = (j & 1) != 0 ? step * 0.5f : 0.0f;
        for (int k = 0; k < n; ++k)
        {
            const float a = base + offset + (float)k * step;
            points[count * 2] = std::cos(a) * r;
            points[count * 2 + 1] = std::sin(a) * r;
            ++count;
        }
    }
    return count;
}

// Returns how many candidates were scored. That is 0 without obstacles, where the desired velocity
// passes through unchanged, including its y and any excess over maxSpeed.
int ObstacleAvoidanceQuery::SampleVelocityAdaptive(const Vector3f& position, float radius, float maxSpeed,
                                                   const Vector3f& velocity, const Vector3f& desiredVelocity,
                                                   Vector3f& newVelocity, const ObstacleAvoidanceParams& params)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        newVelocity = desiredVelocity;
        return 0;
    }
    newVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    // Not finite or too slow to sample: stand.
    if (!(maxSpeed >= 0.00001f) || !std::isfinite(maxSpeed))
        return 0;
    Prepare(position, desiredVelocity, maxSpeed, params);

    float pattern[kMaxPatternPoints * 2];
    const int points = BuildPattern(params.adaptiveDivisions, params.adaptiveRings, desiredVelocity, pattern);
    // The bias moves the centre toward the desired velocity and shrinks the search to match. With
    // a bias of 0.5, a maxSpeed of 4 and a desired velocity of (4, 0), the centre is (2, 0) and
    // the spread 2, so the first round reaches from 0 to 4 along x.
    Vector3f res(desiredVelocity.x * params.velocityBias, 0.0f, desiredVelocity.z * params.velocityBias);
    float spread = maxSpeed * (1.0f - params.velocityBias);
    // The small margin keeps a candidate at exactly full speed from being rejected through
    // rounding.
    const float limitSq = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    for (int round = 0; round < params.adaptiveDepth; ++round)
    {
        float best = 0.0f;
        bool found = false;
        Vector3f winner(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < points; ++i)
        {
            const Vector3f candidate(res.x + pattern[i * 2] * spread, 0.0f, res.z + pattern[i * 2 + 1] * spread);
            if (Length2DSq(candidate) > limitSq)
                continue;
            const float penalty = ScoreCandidate(candidate, position, radius, velocity, desiredVelocity).penalty;
            ++scored;
            // The strict comparison lets the earlier candidate win a tie, and the pattern starts
            // with the current centre.
            if (!found || penalty < best)
            {
                best = penalty;
                winner = candidate;
                found = true;
            }
        }
        // If every candidate was over the speed limit, winner is still zero and the next round
        // searches around standing still.
        res = winner;
        spread *= 0.5f;
    }
    newVelocity = Vector3f(res.x, 0.0f, res.z);
    return scored;
}

// ---- Proximity grid ------------------------------------------------------------------------

ProximityGrid::~ProximityGrid()
{
    Free();
}

void ProximityGrid::Free()
{
    NavMeshFree(m_Pool);
    NavMeshFree(m_Buckets);
    m_Pool = nullptr;
    m_Buckets = nullptr;
    m_PoolSize = 0;
    m_BucketCount = 0;
    m_PoolHead = 0;
}

// Both blocks are allocated before the old ones are freed, so a failure leaves the grid as it was.
// The bucket count is rounded up to a power of two, which the mask in BucketOf needs: 100 items
// get 128 buckets.
bool ProximityGrid::Init(int maxItems)
{
    const int poolSize = maxItems < 1 ? 1 : (maxItems > kMaxItems ? kMaxItems : maxItems);
    int buckets = 1;
    while (buckets < poolSize)
        buckets *= 2;
    auto* pool = static_cast<Item*>(NavMeshAllocate(sizeof(Item) * (size_t)poolSize));
    auto* table = static_cast<uint16_t*>(NavMeshAllocate(sizeof(uint16_t) * (size_t)buckets));
    if (pool == nullptr || table == nullptr)
    {
        NavMeshFree(pool);
        NavMeshFree(table);
        return false;
    }
    Free();
    m_Pool = pool;
    m_Buckets = table;
    m_PoolSize = poolSize;
    m_BucketCount = buckets;
    Clear(1.0f, 1.0f);
    return true;
}

// Forgets the items but keeps the memory. Both cell sizes must be nonzero, and queries must follow
// the sizes used for filling.
void ProximityGrid::Clear(float cellWidth, float cellDepth)
{
    // Sets each 16-bit chain head to 0xFFFF, which has to match kEmpty for the chains to end.
    if (m_Buckets != nullptr)
        std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * (size_t)m_BucketCount);
    m_PoolHead = 0;
    // The bounds start inverted, so the first item replaces all four and a query on an empty grid
    // finds min above max and returns 0.
    m_Bounds[0] = 0xFFFF;
    m_Bounds[1] = 0xFFFF;
    m_Bounds[2] = -0xFFFF;
    m_Bounds[3] = -0xFFFF;
    m_InverseCellWidth = 1.0f / cellWidth;
    m_InverseCellDepth = 1.0f / cellDepth;
}

bool ProximityGrid::CellsOf(float minX, float minZ, float maxX, float maxZ, CellRange& range) const
{
    // A position a script put far away, or a broken velocity, must not reach the integer
    // conversion: such a rectangle covers no cell.
    const float cells[4] = {std::floor(minX * m_InverseCellWidth), std::floor(minZ * m_InverseCellDepth),
                            std::floor(maxX * m_InverseCellWidth), std::floor(maxZ * m_InverseCellDepth)};
    // The negated test also rejects NaN. The limits are those of int16_t, the type in which
    // AddItem stores cell coordinates.
    for (float c : cells)
        if (!(c >= -32768.0f && c <= 32767.0f))
            return false;
    range = CellRange{(int)cells[0], (int)cells[1], (int)cells[2], (int)cells[3]};
    return true;
}

int ProximityGrid::BucketOf(int x, int y) const
{
    // The unsigned casts let negative cells wrap in a defined way. Different cells can share a
    // bucket, so readers must compare the item's x and y as well.
    const uint32_t h = ((uint32_t)x * 73856093u) ^ ((uint32_t)y * 19349663u);
    return (int)(h & (uint32_t)(m_BucketCount - 1));
}

// Stores one pool entry per covered cell, so a rectangle over 3 by 2 cells uses six. When the pool
// runs out the remaining cells are skipped, and the item can then be found just through the cells
// already stored.
void ProximityGrid::AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    CellRange r;
    if (m_Pool == nullptr || !CellsOf(minX, minZ, maxX, maxZ, r))
        return;
    m_Bounds[0] = r.minX < m_Bounds[0] ? r.minX : m_Bounds[0];
    m_Bounds[1] = r.minY < m_Bounds[1] ? r.minY : m_Bounds[1];
    m_Bounds[2] = r.maxX > m_Bounds[2] ? r.maxX : m_Bounds[2];
    m_Bounds[3] = r.maxY > m_Bounds[3] ? r.maxY : m_Bounds[3];
    for (int y = r.minY; y <= r.maxY; ++y)
        for (int x = r.minX; x <= r.maxX; ++x)
        {
            if (m_PoolHead >= m_PoolSize)
                return;
            const int index = m_PoolHead++;
            Item& item = m_Pool[index];
            item.id = id;
            item.x = (int16_t)x;
            item.y = (int16_t)y;
            const int bucket = BucketOf(x, y);
            item.next = m_Buckets[bucket];
            m_Buckets[bucket] = (uint16_t)index;
        }
}

// Matches by cell, not by exact rectangle, so an id may belong to an item slightly outside the
// given area; callers must do any finer test.
int ProximityGrid::QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds,
                              unsigned directionBits) const
{
    CellRange r;
    if (m_Pool == nullptr || maxIds <= 0 || !CellsOf(minX, minZ, maxX, maxZ, r))
        return 0;
    // Clamping to the cells in use keeps a very large rectangle from walking empty cells.
    r.minX = r.minX > m_Bounds[0] ? r.minX : m_Bounds[0];
    r.minY = r.minY > m_Bounds[1] ? r.minY : m_Bounds[1];
    r.maxX = r.maxX < m_Bounds[2] ? r.maxX : m_Bounds[2];
    r.maxY = r.maxY < m_Bounds[3] ? r.maxY : m_Bounds[3];
    if (r.minX > r.maxX || r.minY > r.maxY)
        return 0;
    int n = 0;
    if (r.minX == r.maxX && r.minY == r.maxY)
    {
        // One cell holds an item once, so there is nothing to de-duplicate.
        for (uint16_t i = m_Buckets[BucketOf(r.minX, r.minY)]; i != kEmpty && n < maxIds; i = m_Pool[i].next)
        {
            const Item& item = m_Pool[i];
            if (item.x == r.minX && item.y == r.minY)
                ids[n++] = item.id;
        }
        return n;
    }
    // The bits choose the corner where the walk starts, which decides who is kept once maxIds is
    // reached. A value of 3 starts at the highest x and z.
    const bool xDown = (directionBits & 1u) != 0;
    const bool zDown = (directionBits & 2u) != 0;
    const int width = r.maxX - r.minX, depth = r.maxY - r.minY;
    for (int yi = 0; yi <= depth; ++yi)
    {
        const int y = zDown ? r.maxY - yi : r.minY + yi;
        for (int xi = 0; xi <= width; ++xi)
        {
            const int x = xDown ? r.maxX - xi : r.minX + xi;
            for (uint16_t i = m_Buckets[BucketOf(x, y)]; i != kEmpty; i = m_Pool[i].next)
            {
                const Item& item = m_Pool[i];
                if (item.x != x || item.y != y)
                    continue;
                // An item spanning several cells turns up once in each, so the ids found so far
                // are searched; the cost grows with maxIds.
                bool seen = false;
                for (int k = 0; k < n && !seen; ++k)
                    seen = ids[k] == item.id;
                if (seen)
                    continue;
                ids[n++] = item.id;
                if (n >= maxIds)
                    return n;
            }
        }
    }
    return n;
}
} // namespace Ormel
