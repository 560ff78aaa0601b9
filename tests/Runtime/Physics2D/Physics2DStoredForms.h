/*
 * Turns plain values into the byte layout the engine reads for the 2D settings, material, rigid
 * body, collider and joint classes. Fields go one after another into a StoredFormBuilder, and the
 * order of those calls is the format: moving one, or dropping an Align after single bytes, shifts
 * what follows. The two functions that return a builder write the leading fields colliders or
 * joints share, and the concrete forms append to it. Values go in as given, without range checks,
 * so a NaN or a negative size reaches the reader unchanged.
 */
#pragma once
// The stored forms of the 2D physics classes, built field by field with any values, as a
// damaged or hostile file could hold them. The tests load them to check the load checks; the
// serialized-file fuzz seeds carry them.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "tests/common/StoredFormBuilder.h"

// The defaults are also the baseline of the test fixture: Physics2DTest::SetUp loads a
// default-constructed one, so changing a value here changes the world its tests start in.
struct StoredSettings2D
{
    Vector2f gravity{0.0f, -9.81f};
    int32_t velocityIterations = 8;
    int32_t positionIterations = 3;
    // Velocity threshold, linear and angular correction, translation and rotation speed.
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f;
    float maxTranslationSpeed = 100.0f;
    float maxRotationSpeed = 360.0f;
    float minPenetrationForPenalty = 0.01f;
    float baumgarteScale = 0.2f;
    float baumgarteTimeOfImpactScale = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f;
    // The flags are bytes rather than bools, so a value such as 2 can be stored too.
    uint8_t raycastsHitTriggers = 1;
    uint8_t raycastsStartInColliders = 1;
    uint8_t changeStopsCallbacks = 0;
    // A vector rather than a fixed array, so a form with too few, too many or no entries can be
    // built.
    std::vector<uint32_t> layerCollisionMatrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);
};

inline dynamic_array<uint8_t> StoredPhysics2DSettings(const StoredSettings2D& s)
{
    StoredFormBuilder form;
    // The reference between gravity and the iteration counts has no field in the struct; it is
    // written with the builder's default.
    form.Float(s.gravity.x).Float(s.gravity.y).Reference().Int(s.velocityIterations).Int(s.positionIterations);
    form.Floats({s.velocityThreshold, s.maxLinearCorrection, s.maxAngularCorrection, s.maxTranslationSpeed,
                 s.maxRotationSpeed, s.minPenetrationForPenalty, s.baumgarteScale, s.baumgarteTimeOfImpactScale,
                 s.timeToSleep, s.linearSleepTolerance, s.angularSleepTolerance});
    // Three single bytes leave the position off a four-byte boundary, so the padding must come
    // before the matrix count.
    form.Byte(s.raycastsHitTriggers).Byte(s.raycastsStartInColliders).Byte(s.changeStopsCallbacks).Align();
    // The count is taken from the vector, so count and entries agree; an empty matrix writes a 0
    // and nothing after it.
    form.Int((int32_t)s.layerCollisionMatrix.size());
    for (uint32_t entry : s.layerCollisionMatrix)
        form.UInt(entry);
    return form.Bytes();
}

// The name is stored as a byte count and its bytes, without a terminator.
inline dynamic_array<uint8_t> StoredPhysicsMaterial2D(const std::string& name, float friction, float bounciness)
{
    StoredFormBuilder form;
    form.Int((int32_t)name.size());
    for (char c : name)
        form.Byte((uint8_t)c);
    // With a three-letter name the text ends at byte 7 (four for the count, three letters), so the
    // floats need the padding first.
    form.Align().Float(friction).Float(bounciness);
    return form.Bytes();
}

struct StoredRigidbody2DValues
{
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    uint8_t fixedAngle = 0;
    uint8_t isKinematic = 0;
    uint8_t interpolate = 0;
    uint8_t sleepingMode = 1;
    uint8_t collisionDetection = 0;
};

// gameObject: the instance identifier in memory, 0 for none.
inline dynamic_array<uint8_t> StoredRigidbody2D(int32_t gameObject, const StoredRigidbody2DValues& v)
{
    StoredFormBuilder form;
    form.Reference(gameObject).Floats({v.mass, v.linearDrag, v.angularDrag, v.gravityScale});
    // The five flags are packed side by side and share one Align at the end, unlike the collider
    // and joint flags, which are each padded on their own.
    form.Byte(v.fixedAngle).Byte(v.isKinematic).Byte(v.interpolate).Byte(v.sleepingMode).Byte(v.collisionDetection);
    return form.Align().Bytes();
}

// The collider part: the behaviour's game object and enabled flag, no material, the trigger flag.
inline StoredFormBuilder StoredCollider2DPart(int32_t gameObject, bool isTrigger)
{
    StoredFormBuilder form;
    // The enabled byte is fixed at 1, so the collider forms built on this part describe enabled
    // colliders. The last Align lets the caller's first shape value start on a boundary.
    form.Reference(gameObject).Byte(1).Align().Reference().Byte(isTrigger ? 1 : 0).Align();
    return form;
}

inline dynamic_array<uint8_t> StoredBoxCollider2D(int32_t gameObject, Vector2f size, Vector2f center, bool isTrigger = false)
{
    // Size comes before centre, and negative or zero sizes are written as they are.
    return StoredCollider2DPart(gameObject, isTrigger).Floats({size.x, size.y, center.x, center.y}).Bytes();
}

inline dynamic_array<uint8_t> StoredCircleCollider2D(int32_t gameObject, float radius, Vector2f center, bool isTrigger = false)
{
    return StoredCollider2DPart(gameObject, isTrigger).Floats({radius, center.x, center.y}).Bytes();
}

// The trigger flag is fixed at false. Too few points for an edge, even none, still give a form
// with a matching count.
inline dynamic_array<uint8_t> StoredEdgeCollider2D(int32_t gameObject, const std::vector<Vector2f>& points)
{
    StoredFormBuilder form = StoredCollider2DPart(gameObject, false);
    form.Int((int32_t)points.size());
    for (const Vector2f& point : points)
        form.Float(point.x).Float(point.y);
    return form.Bytes();
}

// Paths nest: the number of paths, then for each path its own point count and its points. One
// triangle is 1, 3 and six floats; an empty path is a single 0.
inline dynamic_array<uint8_t> StoredPolygonCollider2D(int32_t gameObject, const std::vector<std::vector<Vector2f>>& paths)
{
    StoredFormBuilder form = StoredCollider2DPart(gameObject, false);
    form.Int((int32_t)paths.size());
    for (const std::vector<Vector2f>& path : paths)
    {
        form.Int((int32_t)path.size());
        for (const Vector2f& point : path)
            form.Float(point.x).Float(point.y);
    }
    return form.Bytes();
}

// The anchored joint part: the behaviour, collide connected, the connected rigid body (0 for
// none) and the two anchors.
inline StoredFormBuilder StoredAnchoredJoint2DPart(int32_t gameObject, int32_t connected, Vector2f anchor,
                                                   Vector2f connectedAnchor)
{
    StoredFormBuilder form;
    // The first byte is the enabled flag, the second is collide connected; each has its own
    // padding, so they must not be merged into one run.
    form.Reference(gameObject).Byte(1).Align().Byte(0).Align().Reference(connected);
    form.Floats({anchor.x, anchor.y, connectedAnchor.x, connectedAnchor.y});
    return form;
}

inline dynamic_array<uint8_t> StoredSpringJoint2D(int32_t gameObject, float distance, float dampingRatio, float frequency,
                                                  Vector2f anchor = Vector2f(0.0f, 0.0f))
{
    // The joint is tied to no other body: the connected reference is 0 and the connected anchor is
    // the origin.
    return StoredAnchoredJoint2DPart(gameObject, 0, anchor, Vector2f(0.0f, 0.0f)).Floats({distance, dampingRatio, frequency}).Bytes();
}

inline dynamic_array<uint8_t> StoredDistanceJoint2D(int32_t gameObject, float distance, bool maxDistanceOnly,
                                                    Vector2f anchor = Vector2f(0.0f, 0.0f))
{
    StoredFormBuilder form = StoredAnchoredJoint2DPart(gameObject, 0, anchor, Vector2f(0.0f, 0.0f));
    return form.Float(distance).Byte(maxDistanceOnly ? 1 : 0).Align().Bytes();
}
