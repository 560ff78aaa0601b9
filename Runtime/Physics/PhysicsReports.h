#pragma once
// The reports of the main scene: inside the blocking fetch the kit calls three receivers that
// copy what it tells into the physics manager's records; after the fetch
// PhysicsManager::ProcessReports turns the records into "OnTriggerEnter", "OnTriggerStay",
// "OnTriggerExit", "OnCollisionEnter", "OnCollisionStay", "OnCollisionExit" and
// "OnJointBreak", and destroys the joints that broke.
//
// Records name components by instance identifier: a script's handler may do anything to the
// scene (immediate destruction aside, which the dispatch refuses), so every receiver and
// every argument is looked up again before each message, and one that is gone is skipped.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector3.h"

class Collider;
class PhysicsManager;
class Rigidbody;

// A trigger shape and a solid shape: status 1 enter, 2 leave, 4 stay, as the kit reports it.
struct TriggerRecord
{
    int32_t status;
    InstanceID trigger;
    InstanceID other;
    // The rigid body of each collider's shape, or the collider itself when it has none: the
    // bodies as they were when the kit reported.
    InstanceID triggerBody;
    InstanceID otherBody;
};

// One point of a contact: the colliders of the two shapes that touch there (0 when the kit
// released that shape), the point and the normal of its patch, from shape 1 towards shape 0.
struct ContactPointRecord
{
    InstanceID collider0;
    InstanceID collider1;
    Vector3f point;
    Vector3f normal;
};

// An actor pair's report, and the argument of the three collision messages.
struct ContactRecord
{
    // The kit's event bits: 2 start touch, 4 end touch, 8 touch.
    uint32_t events;
    // While the dispatch tells side 0 or side 1.
    uint8_t side;
    // The actors' rigid bodies (0 for a static actor) and the colliders of their first shapes.
    InstanceID body[2];
    InstanceID collider[2];
    Vector3f normalForceSum;
    Vector3f frictionForceSum;
    // Actor 0's velocity minus actor 1's (0 for an actor without a body).
    Vector3f relativeVelocity;
    // Into the manager's point list, in the kit's stream order.
    uint32_t firstPoint;
    uint32_t pointCount;
    // Set for the dispatch, once the points are all in: the record's own points.
    const ContactPointRecord* points;
};

struct JointBreakRecord
{
    float breakForce;
    // 0 when the kit joint had no component.
    InstanceID joint;
};

// A collision seen by the side a record is being told to: the other side's rigid body and
// collider, the velocity relative to the other side, and per point this side's collider, the
// other's and the normal pointing at this side. What script's Collision objects are made of.
struct CollisionContact
{
    Vector3f point;
    Vector3f normal;
    Collider* thisCollider;
    Collider* otherCollider;
};
struct Collision
{
    Vector3f relativeVelocity;
    Rigidbody* rigidbody;
    Collider* collider;
    dynamic_array<CollisionContact> contacts;

    Collision() : relativeVelocity(0.0f, 0.0f, 0.0f), rigidbody(nullptr), collider(nullptr), contacts(kMemTempAlloc) {}
};

// The receivers on the main scene, writing into the manager's records; the old ones go first.
void InstallReportReceivers(PhysicsManager& manager);
// Takes the receivers from the main scene and deletes them; with an owner, only when they
// fill that manager's records.
void RemoveReportReceivers(const PhysicsManager* owner = nullptr);
// The record as its current side sees it; components that are gone read as null.
void CollisionToScript(const ContactRecord& record, Collision& collision);
