// Ray casts, line casts, the intersection of a 3D ray with the colliders at their depths, and
// point tests, all run on the 2D world through its ray cast and box query.
#include "Runtime/Physics2D/Physics2DQueries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DUtility.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// An infinite cast distance stands for this many units.
const float kInfiniteCastDistance = 100000.0f;
// Casts no longer than this (2^-46 squared length) only report the colliders they start in.
const float kMinimumCastSquaredLength = 1.4210855e-14f;
// A 3D ray that moves less than this in depth, or runs closer than this to parallel with a
// collider's plane, meets nothing.
const float kDepthEpsilon = 1e-6f;

bool RaycastsHitTriggers()
{
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->GetRaycastsHitTriggers();
}

bool RaycastsStartInColliders()
{
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->GetRaycastsStartInColliders();
}

float SquaredDistance(const Vector2f& a, const Vector2f& b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// A cast distance of +infinity casts the library's practical infinity.
float CastLength(float distance)
{
    return distance == INFINITY ? kInfiniteCastDistance : distance;
}

void SortByFraction(dynamic_array<RaycastHit2DRecord>& hits)
{
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2DRecord& a, const RaycastHit2DRecord& b) { return a.fraction < b.fraction; });
}

// The depths of the colliders, read once each.
struct DepthOrder
{
    float depth;
    size_t index;
};
}

DepthRange2D DepthRange2D::Normalized(float minimum, float maximum)
{
    if (minimum == -INFINITY)
        minimum = -FLT_MAX;
    if (maximum == INFINITY)
        maximum = FLT_MAX;
    if (!(minimum < maximum))
        std::swap(minimum, maximum);
    return DepthRange2D{minimum, maximum};
}

float ColliderDepth2D(const Collider2D& collider)
{
    Ormel::GameObject* gameObject = collider.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldPosition().z : 0.0f;
}

Collider2D* ColliderPassingQuery2D(b2Fixture* fixture, int32_t layerMask, const DepthRange2D& depths, bool hitTriggers)
{
    if (fixture->IsSensor() && !hitTriggers)
        return nullptr;
    Collider2D* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    if (collider == nullptr)
        return nullptr;
    Ormel::GameObject* gameObject = collider->GetGameObject();
    if (gameObject == nullptr || ((uint32_t)layerMask & (1u << (gameObject->GetLayer() & 31))) == 0)
        return nullptr;
    return depths.Contains(ColliderDepth2D(*collider)) ? collider : nullptr;
}

// ---- Callbacks ----------------------------------------------------------------------------------

Raycast2DQuery::Raycast2DQuery(int32_t inLayerMask, const DepthRange2D& inDepths, const Vector2f& inOrigin,
                               const Vector2f& inEnd, dynamic_array<RaycastHit2DRecord>& inHits)
    : layerMask(inLayerMask), depths(inDepths), origin(inOrigin), end(inEnd), hits(inHits),
      hitTriggers(RaycastsHitTriggers())
{
}

float Raycast2DQuery::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction)
{
    Collider2D* collider = ColliderPassingQuery2D(fixture, layerMask, depths, hitTriggers);
    if (collider == nullptr)
        return -1.0f;
    Vector2f hitPoint(point.x, point.y);
    float distance = fraction > 0.0f ? std::sqrt(SquaredDistance(origin, hitPoint)) : 0.0f;
    // One record per collider, with its nearest hit; the cast goes on to its end so that every
    // collider along it is reported.
    RaycastHit2DRecord record{hitPoint, hitPoint, Vector2f(normal.x, normal.y), distance, fraction, collider};
    for (RaycastHit2DRecord& hit : hits)
        if (hit.collider == collider)
        {
            if (fraction < hit.fraction)
                hit = record;
            return 1.0f;
        }
    hits.push_back(record);
    return 1.0f;
}

OverlapPointQuery2D::OverlapPointQuery2D(const Vector2f& inPoint, int32_t inLayerMask, const DepthRange2D& inDepths,
                                         dynamic_array<Collider2D*>& inColliders)
    : point(inPoint), layerMask(inLayerMask), depths(inDepths), colliders(inColliders),
      hitTriggers(RaycastsHitTriggers())
{
}

bool OverlapPointQuery2D::ReportFixture(b2Fixture* fixture)
{
    Collider2D* collider = ColliderPassingQuery2D(fixture, layerMask, depths, hitTriggers);
    if (collider == nullptr || std::find(colliders.begin(), colliders.end(), collider) != colliders.end())
        return true;
    if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(point.x, point.y)))
        colliders.push_back(collider);
    return true;
}

// ---- The manager's queries ----------------------------------------------------------------------

int Physics2DManager::RaycastInternal(const Vector2f& origin, const Vector2f& end, int32_t layerMask,
                                      const DepthRange2D& depths, dynamic_array<RaycastHit2DRecord>& hits)
{
    hits.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return 0;
    float squaredLength = SquaredDistance(origin, end);
    bool casts = squaredLength > kMinimumCastSquaredLength;

    if (RaycastsStartInColliders())
    {
        // The colliders the cast starts in come first, met at once and facing the cast.
        Vector2f normal(0.0f, 0.0f);
        if (casts)
        {
            float length = std::sqrt(squaredLength);
            normal = Vector2f((origin.x - end.x) / length, (origin.y - end.y) / length);
        }
        QueryPoint(origin, layerMask, depths, m_QueryColliders);
        for (Collider2D* collider : m_QueryColliders)
            hits.push_back(RaycastHit2DRecord{origin, origin, normal, 0.0f, 0.0f, collider});
    }

    // The library's ray cast needs a direction; a cast of no length keeps only the colliders
    // it starts in, in the order found.
    if (casts)
    {
        Raycast2DQuery query(layerMask, depths, origin, end, hits);
        world->RayCast(&query, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
        SortByFraction(hits);
    }
    return (int)hits.size();
}

int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, int32_t layerMask,
                               dynamic_array<RaycastHit2DRecord>& hits, float minimumDepth, float maximumDepth)
{
    return RaycastInternal(start, end, layerMask, DepthRange2D::Normalized(minimumDepth, maximumDepth), hits);
}

int Physics2DManager::RaycastAlong(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                   float distance, float minimumDepth, float maximumDepth,
                                   dynamic_array<RaycastHit2DRecord>& hits)
{
    Vector2f unit = direction;
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length > 0.0f)
        unit = Vector2f(direction.x / length, direction.y / length);
    float castLength = CastLength(distance);
    Vector2f end(origin.x + castLength * unit.x, origin.y + castLength * unit.y);
    if (!std::isfinite(SquaredDistance(origin, end)))
        end = Vector2f(origin.x + kInfiniteCastDistance * unit.x, origin.y + kInfiniteCastDistance * unit.y);
    int count = RaycastInternal(origin, end, layerMask, DepthRange2D::Normalized(minimumDepth, maximumDepth), hits);
    // Cast to infinity, the fraction is the distance along the ray.
    if (distance == INFINITY)
        for (RaycastHit2DRecord& hit : hits)
            hit.fraction *= kInfiniteCastDistance;
    return count;
}

int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                              RaycastHit2DRecord* hits, int capacity, float distance, float minimumDepth,
                              float maximumDepth)
{
    if (capacity <= 0)
        return 0;
    int found = RaycastAlong(origin, direction, layerMask, distance, minimumDepth, maximumDepth, m_QueryHits);
    int count = std::min(capacity, found);
    std::copy(m_QueryHits.begin(), m_QueryHits.begin() + count, hits);
    return count;
}

int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                                 dynamic_array<RaycastHit2DRecord>& hits, float distance, float minimumDepth,
                                 float maximumDepth)
{
    return RaycastAlong(origin, direction, layerMask, distance, minimumDepth, maximumDepth, hits);
}

int Physics2DManager::GetRayIntersection(const Ray& ray, int32_t layerMask, dynamic_array<RaycastHit2DRecord>& hits,
                                         float distance)
{
    hits.clear();
    Vector3f origin = ray.m_Origin;
    Vector3f direction = ray.m_Direction;
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f)
        direction = Vector3f(direction.x / length, direction.y / length, direction.z / length);
    float castLength = CastLength(distance);
    float scale = distance == INFINITY ? 1.0f : 1.0f / distance;

    // A ray that does not travel in depth meets no collider, nor does one that runs
    // parallel to the colliders' planes.
    float endDepth = origin.z + castLength * direction.z;
    if (!(std::fabs(origin.z - endDepth) >= kDepthEpsilon) || !(std::fabs(direction.z) >= kDepthEpsilon))
        return 0;

    // The candidates: what the ray's shadow on the plane crosses between the two depths.
    Vector2f start(origin.x, origin.y);
    Vector2f end(origin.x + castLength * direction.x, origin.y + castLength * direction.y);
    RaycastInternal(start, end, layerMask, DepthRange2D::Normalized(origin.z, endDepth), m_QueryLineHits);

    // Nearest along the ray first.
    dynamic_array<DepthOrder> order(kMemTempAlloc);
    order.reserve(m_QueryLineHits.size());
    for (size_t i = 0; i < m_QueryLineHits.size(); ++i)
        order.push_back(DepthOrder{ColliderDepth2D(*m_QueryLineHits[i].collider), i});
    bool towardsPositive = endDepth > origin.z;
    std::sort(order.begin(), order.end(), [towardsPositive](const DepthOrder& a, const DepthOrder& b) {
        return towardsPositive ? a.depth < b.depth : a.depth > b.depth;
    });

    // Each candidate is met where the ray crosses its plane, when its shapes hold that point.
    for (const DepthOrder& candidate : order)
    {
        float along = (candidate.depth - origin.z) / direction.z;
        if (!(along > 0.0f))
            continue;
        Vector2f point(origin.x + along * direction.x, origin.y + along * direction.y);
        const RaycastHit2DRecord& cast = m_QueryLineHits[candidate.index];
        if (!cast.collider->OverlapPoint(point))
            continue;
        float distance = scale * along;
        hits.push_back(RaycastHit2DRecord{cast.centroid, point, cast.normal, distance, distance, cast.collider});
    }
    return (int)hits.size();
}

int Physics2DManager::GetRayIntersectionNonAlloc(const Ray& ray, int32_t layerMask, RaycastHit2DRecord* hits,
                                                 int capacity, float distance)
{
    if (capacity <= 0)
        return 0;
    int found = GetRayIntersection(ray, layerMask, m_QueryHits, distance);
    int count = std::min(capacity, found);
    std::copy(m_QueryHits.begin(), m_QueryHits.begin() + count, hits);
    return count;
}

int Physics2DManager::QueryPoint(const Vector2f& point, int32_t layerMask, const DepthRange2D& depths,
                                 dynamic_array<Collider2D*>& colliders)
{
    colliders.clear();
    b2World* world = GetPhysics2DWorld();
    // The library's box and point tests take a point that is not a number as inside
    // everything.
    if (world == nullptr || !IsFinite2D(point.x, point.y))
        return 0;
    OverlapPointQuery2D query(point, layerMask, depths, colliders);
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(point.x, point.y);
    world->QueryAABB(&query, box);
    // Lowest depth first; one collider needs no order.
    if (colliders.size() > 1)
        std::sort(colliders.begin(), colliders.end(),
                  [](const Collider2D* a, const Collider2D* b) { return ColliderDepth2D(*a) < ColliderDepth2D(*b); });
    return (int)colliders.size();
}

int Physics2DManager::OverlapPointAll(const Vector2f& point, int32_t layerMask, dynamic_array<Collider2D*>& colliders,
                                      float minimumDepth, float maximumDepth)
{
    return QueryPoint(point, layerMask, DepthRange2D::Normalized(minimumDepth, maximumDepth), colliders);
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, int32_t layerMask, float minimumDepth,
                                           float maximumDepth)
{
    QueryPoint(point, layerMask, DepthRange2D::Normalized(minimumDepth, maximumDepth), m_QueryColliders);
    return m_QueryColliders.empty() ? nullptr : m_QueryColliders[0];
}
