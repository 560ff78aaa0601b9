#pragma once
// The 2D world's queries as the engine offers them: the hit record and the two callback
// objects that ray casts and point tests run on the world with. Every query filters by a
// layer mask (bit n admits game objects on layer n) and by a depth range (the z of the
// collider's game object's world position); triggers take part only while the settings'
// m_RaycastsHitTriggers is set. The queries themselves are members of Physics2DManager.

#include <cstdint>

#include <box2d/b2_world_callbacks.h>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector2.h"

class Collider2D;

// One hit. The script value type OrmelEngine.RaycastHit2D has the same fields in the same
// order, with the collider as its script object in place of the native address.
struct RaycastHit2DRecord
{
    // Equal to the point for every query here.
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    // From the origin to the point (see each query).
    float distance;
    // Along the cast: 0 at the origin, 1 at the end point (see each query).
    float fraction;
    Collider2D* collider;
};
static_assert(sizeof(RaycastHit2DRecord) == 40, "the hit record crosses to scripts as 40 bytes");

// The depths a query admits.
struct DepthRange2D
{
    float minimum;
    float maximum;

    // Infinities become the largest finite floats, then a range given upside down is turned
    // the right way.
    static DepthRange2D Normalized(float minimum, float maximum);
    bool Contains(float depth) const { return depth >= minimum && depth <= maximum; }
};

// Whether a fixture's collider passes a query's filters: it has a collider, the collider's
// game object is on a layer of the mask and its depth lies in the range, and it is no trigger
// unless triggers take part. Gives the collider, or null.
Collider2D* ColliderPassingQuery2D(b2Fixture* fixture, int32_t layerMask, const DepthRange2D& depths, bool hitTriggers);
// The z of the collider's game object's world position.
float ColliderDepth2D(const Collider2D& collider);

// Gathers one record per collider along a cast, each with its smallest fraction; the cast
// always goes on to its end point.
class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(int32_t layerMask, const DepthRange2D& depths, const Vector2f& origin, const Vector2f& end,
                   dynamic_array<RaycastHit2DRecord>& hits);
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

    int32_t layerMask;
    DepthRange2D depths;
    Vector2f origin;
    Vector2f end;
    dynamic_array<RaycastHit2DRecord>& hits;
    bool hitTriggers;
};

// Gathers every collider whose shape holds a point, each once.
class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Vector2f& point, int32_t layerMask, const DepthRange2D& depths,
                        dynamic_array<Collider2D*>& colliders);
    bool ReportFixture(b2Fixture* fixture) override;

    Vector2f point;
    int32_t layerMask;
    DepthRange2D depths;
    dynamic_array<Collider2D*>& colliders;
    bool hitTriggers;
};
