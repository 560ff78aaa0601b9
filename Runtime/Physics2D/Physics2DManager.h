#pragma once
// The 2D physics module: one Box2D world for the whole process, its static ground body, and
// the manager that keeps the engine's bookkeeping of 2D bodies. Once per fixed step the
// manager steps the world, writes the simulated poses back to the transforms (parents
// before children) and lets the contact listener report; once per frame it writes
// interpolated or extrapolated poses for the bodies that ask for them.

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"

class b2World;
class b2Body;
class Rigidbody2D;
class CollisionListener2D;
class Collider2D;
class TriggerOverlaps2D;

// The poses the manager keeps of one rigid body, embedded in it.
struct Rigidbody2DMotionRecord
{
    explicit Rigidbody2DMotionRecord(Rigidbody2D* rigidbody);

    // Membership in the interpolation list.
    ListNode<Rigidbody2DMotionRecord> link;
    Rigidbody2D* owner;
    // After the step before the last: where interpolation starts.
    Vector3f previousPosition;
    Quaternionf previousRotation;
    // Last written to or read from the transform.
    Vector3f writtenPosition;
    Quaternionf writtenRotation;
    // After the last fixed step: where interpolation ends and extrapolation starts.
    Vector3f stepPosition;
    Quaternionf stepRotation;
    // Radians per second, saved while an animator turn overrides the body's own.
    float savedAngularVelocity;
    // The engine itself writes this rigid body's transform.
    bool writingTransform;
    bool hasPreviousPose;
    // An animator turn replaced the angular velocity and damping until the next fixed step.
    bool angularOverride;
};

// A member of a depth list: the rigid body and its body, side by side so that the walk
// over sleeping bodies reads the body's flags without going through the rigid body.
struct Rigidbody2DDepthEntry
{
    Rigidbody2D* rigidbody;
    b2Body* body;
};

class Physics2DManager : public IPhysics2D
{
public:
    // Depths of 63 and more share the last list.
    static constexpr int kDepthListCount = 64;

    // Collects the class identifiers of every concrete collider class.
    Physics2DManager();
    ~Physics2DManager() override;
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    void FixedUpdate() override;
    void Interpolate() override;

    // Moves the rigid body into the list of its transform's depth; a rigid body joins when
    // its body is made and stays while it has it.
    void UpdateRigidbodyDepth(Rigidbody2D& rigidbody);
    // Unlinks the rigid body from its depth list and its record from the interpolation list.
    void RemoveRigidbody(Rigidbody2D& rigidbody);
    // Lets the colliders hear "OnTransformChanged" or not; off while the manager writes poses.
    void SetColliderTransformMessagesEnabled(bool enabled);
    // A rigid body's animator turn began (+1) or ended (-1). While none is pending and the
    // lists are unchanged, the write-back passes sleeping bodies by their flags alone.
    void CountAnimatorTurn(int change) { m_PendingAnimatorTurns += change; }
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }

    // ---- Queries (Physics2DQueries.cpp) ------------------------------------------------------
    // Each returns the number of records or colliders found. Depth ranges are normalised
    // first; a distance of +infinity casts 100000 units.

    // Every collider between the two points, each with its nearest hit, by fraction.
    int Linecast(const Vector2f& start, const Vector2f& end, int32_t layerMask, dynamic_array<RaycastHit2DRecord>& hits,
                 float minimumDepth, float maximumDepth);
    // The nearest hits, up to the buffer's capacity.
    int Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, RaycastHit2DRecord* hits,
                int capacity, float distance, float minimumDepth, float maximumDepth);
    // Every hit, nearest first.
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                   dynamic_array<RaycastHit2DRecord>& hits, float distance, float minimumDepth, float maximumDepth);
    // The colliders a 3D ray meets at their depths, nearest along the ray first.
    int GetRayIntersection(const Ray& ray, int32_t layerMask, dynamic_array<RaycastHit2DRecord>& hits, float distance);
    int GetRayIntersectionNonAlloc(const Ray& ray, int32_t layerMask, RaycastHit2DRecord* hits, int capacity,
                                   float distance);
    // The first collider holding the point (the lowest depth), or null.
    Collider2D* OverlapPoint(const Vector2f& point, int32_t layerMask, float minimumDepth, float maximumDepth);
    // Every collider holding the point, lowest depth first.
    int OverlapPointAll(const Vector2f& point, int32_t layerMask, dynamic_array<Collider2D*>& colliders,
                        float minimumDepth, float maximumDepth);

    const dynamic_array<Rigidbody2DDepthEntry>& GetDepthList(int depth) const { return m_DepthLists[depth]; }
    const List<Rigidbody2DMotionRecord>& GetInterpolationList() const { return m_InterpolationList; }

private:
    void CapturePreviousPoses();
    void WriteBackPoses();
    // The simulated pose of an awake body to its transform.
    void WriteBack(Rigidbody2D& rigidbody);
    void RemoveFromDepthList(Rigidbody2D& rigidbody);

    // The collider-pair records of a cast from origin to end; the start-in-collider records
    // first when the settings ask for them.
    int RaycastInternal(const Vector2f& origin, const Vector2f& end, int32_t layerMask, const DepthRange2D& depths,
                        dynamic_array<RaycastHit2DRecord>& hits);
    int QueryPoint(const Vector2f& point, int32_t layerMask, const DepthRange2D& depths,
                   dynamic_array<Collider2D*>& colliders);
    // Raycast and RaycastAll: the end point of a cast along the direction, and the hits.
    int RaycastAlong(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, float distance,
                     float minimumDepth, float maximumDepth, dynamic_array<RaycastHit2DRecord>& hits);

    // Arrays rather than linked lists: the write-back walks every rigid body each step, and
    // most of them sleep, so the walk must cost little more than one flag test a body.
    // Members keep the order in which they joined.
    dynamic_array<Rigidbody2DDepthEntry> m_DepthLists[kDepthListCount];
    List<Rigidbody2DMotionRecord> m_InterpolationList;
    dynamic_array<ClassID> m_ColliderClassIDs;
    // Working arrays of the queries that hand out only part of what they gather, kept so
    // that a query allocates nothing once they have grown. Queries never run inside one
    // another's callbacks, so each array has one user at a time.
    dynamic_array<RaycastHit2DRecord> m_QueryHits;
    dynamic_array<RaycastHit2DRecord> m_QueryLineHits;
    dynamic_array<Collider2D*> m_QueryColliders;
    int m_PendingAnimatorTurns;
    bool m_ColliderTransformMessagesEnabled;
    bool m_ListsChanged;
};

// The module's start: the manager, the world with gravity (0, -9.81), the contact filter
// and listener, the ground body, and the manager as the module registry's 2D interface,
// through which the player loop's 2D hooks reach it. Runs in the classes' second
// initialisation pass (Physics2DSettings' hook).
void InitializePhysics2D();
// Destroys the world with everything in it, then the manager.
void CleanupPhysics2D();

// Null before the module starts and after it stops.
Physics2DManager* GetPhysics2DManagerPtr();
inline Physics2DManager& GetPhysics2DManager()
{
    return *GetPhysics2DManagerPtr();
}
b2World* GetPhysics2DWorld();
// The static body that carries the colliders without a rigid body.
b2Body* GetPhysics2DGroundBody();
CollisionListener2D& GetCollisionListener2D();
// The tracking of trigger overlaps between bodies that are not dynamic.
TriggerOverlaps2D& GetTriggerOverlaps2D();
