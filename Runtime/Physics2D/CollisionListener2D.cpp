/*
 * Gathers fixture contacts into one record per collider pair while the world steps, then turns the
 * records into enter, stay and exit messages in a single pass. BeginFixturePair, EndFixturePair
 * and PreSolve only update m_Pairs; ReportContacts advances each state, copies what has to be told
 * into m_Queue and passes the copies to Deliver. Because delivery works on copies, a handler that
 * rebuilds or disables a collider cannot disturb the walk over the table. The Mark and Remove
 * methods therefore have to touch both containers.
 */
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <functional>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
Collider2D* ColliderOf(b2Fixture* fixture)
{
    // The user data is a plain integer, so the cast holds only for a value stored from a
    // Collider2D pointer. A fixture without one yields null, which the callers test for.
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool IsEnabledOnActiveGameObject(Collider2D& collider)
{
    Ormel::GameObject* gameObject = collider.GetGameObject();
    return collider.GetEnabled() && gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

// The body that moves a collider's fixtures: its rigid body's, else the ground body.
b2Body* MovingBodyOf(Collider2D* collider)
{
    Rigidbody2D* rigidbody = collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
    if (rigidbody != nullptr && rigidbody->GetBody() != nullptr)
        return rigidbody->GetBody();
    // Also reached when the rigid body exists but has no body at the moment.
    return GetPhysics2DGroundBody();
}

// Linear velocity plus the part due to spin around the centre of mass. With a spin of 2 and a
// point 3 to the right of the centre, the spin adds (0, 6). A null body counts as standing still.
b2Vec2 PointVelocity(const b2Body* body, const b2Vec2& point)
{
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2& velocity = body->GetLinearVelocity();
    float spin = body->GetAngularVelocity();
    const b2Vec2& centre = body->GetWorldCenter();
    return b2Vec2(velocity.x - spin * (point.y - centre.y), velocity.y + spin * (point.x - centre.x));
}

// A rigid body without a body counts as awake, so its stay messages go on.
bool IsSleeping(const Rigidbody2D* rigidbody)
{
    return rigidbody->GetBody() != nullptr && !rigidbody->GetBody()->IsAwake();
}

bool HoldsCollider(const ContactRecord2D& record, const Collider2D* collider)
{
    return record.colliderA == collider || record.colliderB == collider;
}

bool HoldsRigidbody(const ContactRecord2D& record, const Rigidbody2D* rigidbody)
{
    return record.rigidbodyA == rigidbody || record.rigidbodyB == rigidbody;
}
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* colliderA = ColliderOf(fixtureA);
    Collider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    // Without settings, or when either collider has no game object, the layer test is skipped and
    // the pair may touch.
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    Ormel::GameObject* gameObjectA = colliderA->GetGameObject();
    Ormel::GameObject* gameObjectB = colliderB->GetGameObject();
    if (settings != nullptr && gameObjectA != nullptr && gameObjectB != nullptr &&
        settings->GetIgnoreLayerCollision((int)gameObjectA->GetLayer(), (int)gameObjectB->GetLayer()))
        return false;
    return true;
}

// The mix depends on the order of the two pointers: (a, b) and (b, a) hash differently. Lookups
// work because KeyOf fixes the order first.
size_t CollisionListener2D::PairKeyHash::operator()(const PairKey& key) const
{
    size_t first = std::hash<const void*>()(key.first);
    return first ^ (std::hash<const void*>()(key.second) + 0x9E3779B97F4A7C15ull + (first << 6) + (first >> 2));
}

CollisionListener2D::CollisionListener2D() : m_Queue(kMemDynamicArray)
{
}

CollisionListener2D::~CollisionListener2D() = default;

void CollisionListener2D::Clear()
{
    // Swapping with a temporary releases the bucket array too, which clearing the map may keep.
    PairTable().swap(m_Pairs);
    m_Queue.clear_dealloc();
}

// Orders the pair by instance ID, so both fixture orders reach the same entry: IDs 40 and 12 give
// (12, 40) either way. The record keeps the contact's own order, so its colliderA need not be the
// key's first.
CollisionListener2D::PairKey CollisionListener2D::KeyOf(const Collider2D* a, const Collider2D* b)
{
    if (b->GetInstanceID() < a->GetInstanceID())
        return PairKey{b, a};
    return PairKey{a, b};
}

const ContactRecord2D* CollisionListener2D::FindPair(const Collider2D& a, const Collider2D& b) const
{
    PairTable::const_iterator found = m_Pairs.find(KeyOf(&a, &b));
    return found != m_Pairs.end() ? &found->second : nullptr;
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    BeginFixturePair(contact->GetFixtureA(), contact->GetFixtureB());
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    EndFixturePair(contact->GetFixtureA(), contact->GetFixtureB());
}

void CollisionListener2D::BeginFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* colliderA = ColliderOf(fixtureA);
    Collider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return;
    // A missing entry is inserted with all fields zeroed, so a null colliderA marks a new pair.
    ContactRecord2D& record = m_Pairs[KeyOf(colliderA, colliderB)];
    bool isNew = record.colliderA == nullptr;
    if (!isNew && (record.state == kContactEntered || record.state == kContactStaying))
    {
        // Further fixture pairs of the same two colliders are only counted: two pieces of one
        // collider resting on a floor give 2, and still one enter message.
        ++record.contactCount;
        return;
    }
    // A rebuilt pair that touches again goes on as staying and keeps its reported flag, so the
    // handlers hear neither an exit nor a second enter.
    if (!isNew && record.state == kContactRemoved)
        record.state = kContactStaying;
    else
    {
        record.state = kContactEntered;
        record.reported = false;
    }
    record.rigidbodyA = colliderA->GetAttachedRigidbody();
    record.rigidbodyB = colliderB->GetAttachedRigidbody();
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    // Set to 1 rather than incremented, because a count left from earlier contacts no longer
    // applies.
    record.contactCount = 1;
    record.pointCount = 0;
    record.relativeVelocity = Vector2f(0.0f, 0.0f);
    record.sideA = false;
    record.isTrigger = fixtureA->IsSensor() || fixtureB->IsSensor();
}

CollisionListener2D::PairTable::iterator CollisionListener2D::FindPair(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    Collider2D* colliderA = ColliderOf(fixtureA);
    Collider2D* colliderB = ColliderOf(fixtureB);
    if (colliderA == nullptr || colliderB == nullptr)
        return m_Pairs.end();
    return m_Pairs.find(KeyOf(colliderA, colliderB));
}

void CollisionListener2D::EndFixturePair(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    PairTable::iterator found = FindPair(fixtureA, fixtureB);
    if (found == m_Pairs.end())
        return;
    ContactRecord2D& record = found->second;
    // Going from 2 to 1 leaves the colliders touching; only the last fixture pair to part ends the
    // contact.
    if (--record.contactCount > 0)
        return;
    if (IsEnabledOnActiveGameObject(*record.colliderA) && IsEnabledOnActiveGameObject(*record.colliderB))
    {
        // A removed pair waits here for either a new begin, which makes it staying, or
        // ReportContacts, which makes it an exit.
        if (record.state == kContactNone || record.state == kContactRemoved)
            return;
        // An exit is told only if the pair was reported before. One that begins and ends between
        // two reports disappears without a message.
        if (record.reported)
            record.state = kContactExited;
        else
            m_Pairs.erase(found);
    }
    else
        record.state = kContactNone;
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    PairTable::iterator found = FindPair(contact->GetFixtureA(), contact->GetFixtureB());
    if (found == m_Pairs.end())
        return;
    ContactRecord2D& record = found->second;
    if (record.state != kContactEntered && record.state != kContactStaying && record.state != kContactRemoved)
        return;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Manifold* manifold = contact->GetManifold();
    // With several touching fixture pairs each call overwrites the last, so the record describes
    // one of them and not their sum.
    record.pointCount = manifold->pointCount;
    // The library's manifold is in local coordinates. It is converted now, with the transforms the
    // contact was computed from, so the record can be read after the bodies have moved.
    record.worldManifold.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                                    fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    const b2Vec2& point = record.worldManifold.points[0];
    b2Vec2 relative = PointVelocity(MovingBodyOf(ColliderOf(fixtureB)), point) - PointVelocity(MovingBodyOf(ColliderOf(fixtureA)), point);
    record.relativeVelocity = Vector2f(relative.x, relative.y);
}

void CollisionListener2D::MarkColliderContacts(Collider2D& collider, ContactState2D state)
{
    // Pairs already at kContactNone are left alone, so a rebuild cannot revive a pair that was
    // dropped.
    for (auto& [key, record] : m_Pairs)
        if (record.state != kContactNone && HoldsCollider(record, &collider))
            record.state = state;
    for (ContactRecord2D& record : m_Queue)
        if (HoldsCollider(record, &collider))
            record.state = kContactNone;
}

void CollisionListener2D::RemoveColliderContacts(Collider2D& collider)
{
    // The pairs are erased rather than marked because later passes dereference the stored
    // pointers. Queued records are only marked, since Deliver may be running over the queue by
    // index.
    std::erase_if(m_Pairs, [&](const auto& entry) { return HoldsCollider(entry.second, &collider); });
    for (ContactRecord2D& record : m_Queue)
        if (HoldsCollider(record, &collider))
            record.state = kContactNone;
}

void CollisionListener2D::RemoveRigidbodyContacts(Rigidbody2D& rigidbody)
{
    std::erase_if(m_Pairs, [&](const auto& entry) { return HoldsRigidbody(entry.second, &rigidbody); });
    for (ContactRecord2D& record : m_Queue)
        if (HoldsRigidbody(record, &rigidbody))
            record.state = kContactNone;
}

void CollisionListener2D::ReportContacts()
{
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end();)
    {
        ContactRecord2D& record = entry->second;
        switch (record.state)
        {
        case kContactEntered:
        case kContactStaying:
            record.reported = true;
            // A staying pair whose two rigid bodies both sleep is kept but not queued, so it
            // resumes when one wakes. A pair with a collider on the ground body has a null rigid
            // body and is queued every time.
            if (!(record.state == kContactStaying && record.rigidbodyA != nullptr && record.rigidbodyB != nullptr &&
                  IsSleeping(record.rigidbodyA) && IsSleeping(record.rigidbodyB)))
                m_Queue.push_back(record);
            // Must follow the push: the queued copy still says entered, while the table's record
            // is staying for the next step.
            record.state = kContactStaying;
            ++entry;
            continue;
        case kContactRemoved:
            // The rebuilt collider did not touch its partner again, so the pair ends. The state
            // changes before the copy because Deliver picks the message from it.
            record.state = kContactExited;
            m_Queue.push_back(record);
            break;
        case kContactExited:
            m_Queue.push_back(record);
            break;
        default:
            break;
        }
        entry = m_Pairs.erase(entry);
    }
    // Handlers may mark queued records but never add to the queue: the indices stay valid.
    for (size_t i = 0; i < m_Queue.size(); ++i)
        Deliver(m_Queue[i]);
    m_Queue.clear();
}

void CollisionListener2D::Deliver(ContactRecord2D& record)
{
    const MessageIdentifier* message;
    int32_t state = record.state;
    // An earlier handler in the same pass may have silenced this record.
    if (state == kContactNone)
        return;
    if (record.isTrigger)
        message = state == kContactEntered ? &kTriggerEnter2D : state == kContactExited ? &kTriggerExit2D : &kTriggerStay2D;
    else
        message = state == kContactEntered ? &kCollisionEnter2D
                  : state == kContactExited ? &kCollisionExit2D
                                            : &kCollisionStay2D;

    // Rigid body A, collider A, rigid body B, collider B; a collider on its rigid body's own
    // game object hears the message once, through the rigid body.
    Ormel::Component* targets[4] = {record.rigidbodyA, record.colliderA, record.rigidbodyB, record.colliderB};
    if (record.rigidbodyA != nullptr && record.rigidbodyA->GetGameObject() == record.colliderA->GetGameObject())
        targets[1] = nullptr;
    if (record.rigidbodyB != nullptr && record.rigidbodyB->GetGameObject() == record.colliderB->GetGameObject())
        targets[3] = nullptr;

    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    bool changeStops = settings != nullptr && settings->GetChangeStopsCallbacks();
    Collider2D* colliderA = record.colliderA;
    Collider2D* colliderB = record.colliderB;
    for (int target = 0; target < 4; ++target)
    {
        // With the setting on, a handler that silences the record also keeps the message from the
        // remaining targets; with it off, all of them still hear it.
        if (target > 0 && changeStops && record.state == kContactNone)
            return;
        if (targets[target] == nullptr)
            continue;
        bool sideA = target < 2;
        MessageData data;
        if (record.isTrigger)
            data.SetData(sideA ? colliderB : colliderA, kClassCollider2D);
        else
        {
            // Both sides receive the same record, so the side is set again before each send.
            record.sideA = sideA;
            data.SetData(&record, kMessageParameterCollision2D);
        }
        targets[target]->SendMessageAny(*message, data);
    }
}
