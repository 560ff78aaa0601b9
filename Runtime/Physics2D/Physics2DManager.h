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
#include "Runtime/Physics2D/IPhysics2D.h"

class b2World;
class b2Body;
class Rigidbody2D;
class CollisionListener2D;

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

    const dynamic_array<Rigidbody2DDepthEntry>& GetDepthList(int depth) const { return m_DepthLists[depth]; }
    const List<Rigidbody2DMotionRecord>& GetInterpolationList() const { return m_InterpolationList; }

private:
    void CapturePreviousPoses();
    void WriteBackPoses();
    // The simulated pose of an awake body to its transform.
    void WriteBack(Rigidbody2D& rigidbody);
    void RemoveFromDepthList(Rigidbody2D& rigidbody);

    // Arrays rather than linked lists: the write-back walks every rigid body each step, and
    // most of them sleep, so the walk must cost little more than one flag test a body.
    // Members keep the order in which they joined.
    dynamic_array<Rigidbody2DDepthEntry> m_DepthLists[kDepthListCount];
    List<Rigidbody2DMotionRecord> m_InterpolationList;
    dynamic_array<ClassID> m_ColliderClassIDs;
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
