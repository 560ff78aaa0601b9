#pragma once
// How the 2D world's contacts become engine messages. The contact filter decides which
// fixture pairs may touch at all; the listener keeps one record per touching collider pair
// across the world's callbacks and, after each fixed step, turns the records into
// "OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D", "OnCollisionEnter2D",
// "OnCollisionStay2D" and "OnCollisionExit2D". Colliders and rigid bodies tell the listener
// when they lose their fixtures, so that no message names a component that is gone.

#include <cstdint>
#include <unordered_map>

#include <box2d/b2_collision.h>
#include <box2d/b2_world_callbacks.h>

class b2Fixture;

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

enum ContactState2D : int32_t
{
    kContactNone = 0,
    kContactEntered = 1,
    kContactExited = 2,
    kContactStaying = 3,
    // The fixtures were destroyed while the collider stays enabled (a rebuild): a pair that
    // touches again in the next step continues as staying.
    kContactRemoved = 4
};

// One touching collider pair, and the argument of the three collision messages.
struct ContactRecord2D
{
    // The attached rigid bodies when the pair began; null for colliders on the ground body.
    Rigidbody2D* rigidbodyA;
    Rigidbody2D* rigidbodyB;
    // In the fixture order of the library contact that began the pair.
    Collider2D* colliderA;
    Collider2D* colliderB;
    // Contact points of the last pre-solve (0 to 2).
    int32_t pointCount;
    // The library's contacts (fixture pairs) that touch for this collider pair.
    int32_t contactCount;
    // Normal from A's body towards B's and the world points, from the last pre-solve.
    b2WorldManifold worldManifold;
    // Velocity of B's point relative to A's at the first contact point.
    Vector2f relativeVelocity;
    int32_t state;
    // True while the message is delivered to side A.
    bool sideA;
    // Either fixture was a sensor when the pair began.
    bool isTrigger;
    // An enter or stay of this pair was queued for delivery.
    bool reported;
};

class ContactFilter2D : public b2ContactFilter
{
public:
    // Static and kinematic bodies touch only through a trigger; disabled colliders and layers
    // that ignore each other never touch. The library's own filter data is not used.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();
    ~CollisionListener2D() override;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // A fixture pair began or stopped touching, in the order of its library contact. The
    // world's contacts come through BeginContact and EndContact; the pairs the library never
    // makes (no dynamic body) come from the engine's own overlap tracking.
    void BeginFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB);
    void EndFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB);

    // After the step's write-back, with immediate destruction forbidden: queues the pairs
    // that entered, stay or left and delivers the messages.
    void ReportContacts();
    // The collider's pairs that are not gone get the state (kContactRemoved when it is
    // rebuilt while enabled, kContactNone otherwise); its queued reports are silenced.
    void MarkColliderContacts(Collider2D& collider, ContactState2D state);
    // The collider or rigid body goes: its pairs are erased and its queued reports silenced.
    void RemoveColliderContacts(Collider2D& collider);
    void RemoveRigidbodyContacts(Rigidbody2D& rigidbody);

    // Forgets every pair and queued report and frees their memory: the module stops.
    void Clear();

    // The number of collider pairs the listener keeps.
    size_t GetPairCount() const { return m_Pairs.size(); }
    // The pair's record, or null.
    const ContactRecord2D* FindPair(const Collider2D& a, const Collider2D& b) const;

private:
    struct PairKey
    {
        const Collider2D* first;
        const Collider2D* second;
        bool operator==(const PairKey& other) const { return first == other.first && second == other.second; }
    };
    struct PairKeyHash
    {
        size_t operator()(const PairKey& key) const;
    };
    typedef std::unordered_map<PairKey, ContactRecord2D, PairKeyHash> PairTable;

    static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
    // The entry of the fixtures' collider pair, or the end of the table.
    PairTable::iterator FindPair(b2Fixture* fixtureA, b2Fixture* fixtureB);
    void Deliver(ContactRecord2D& record);

    PairTable m_Pairs;
    dynamic_array<ContactRecord2D> m_Queue;
};
