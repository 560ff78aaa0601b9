#include "Runtime/Physics2D/TriggerOverlaps2D.h"

#include <algorithm>
#include <functional>

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"

size_t TriggerOverlaps2D::PairKeyHash::operator()(const PairKey& key) const
{
    size_t hash = std::hash<const void*>()(key.fixtureA);
    auto mix = [&hash](size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
    mix(std::hash<const void*>()(key.fixtureB));
    mix((size_t)(uint32_t)key.childA);
    mix((size_t)(uint32_t)key.childB);
    return hash;
}

// The broad-phase look-up of one child of a kinematic body's fixture: every other proxy
// whose box meets the child's box is a candidate.
struct TriggerOverlaps2D::BroadPhaseQuery
{
    TriggerOverlaps2D& tracker;
    const b2BroadPhase& broadPhase;
    b2ContactFilter& filter;
    CollisionListener2D& listener;
    b2Fixture* fixture;
    int32_t child;

    bool QueryCallback(int32_t proxyId)
    {
        const b2FixtureProxy* proxy = static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        b2Body* body = fixture->GetBody();
        b2Body* otherBody = other->GetBody();
        // Pairs with a dynamic body are the library's own; a pair of two kinematic bodies is
        // taken once, from the body at the lower address.
        if (otherBody == body || otherBody->GetType() == b2_dynamicBody ||
            (otherBody->GetType() == b2_kinematicBody && otherBody < body))
            return true;
        if (!fixture->IsSensor() && !other->IsSensor())
            return true;
        // A joint between the bodies that keeps them from colliding keeps their triggers
        // apart too, as the library's own pairs.
        if (!filter.ShouldCollide(fixture, other) || Joint2D::JointKeepsApart(body, otherBody))
            return true;
        if (b2TestOverlap(fixture->GetShape(), child, other->GetShape(), proxy->childIndex, body->GetTransform(),
                          otherBody->GetTransform()))
            tracker.Touch(PairKey{fixture, other, child, proxy->childIndex}, listener);
        return true;
    }
};

TriggerOverlaps2D::TriggerOverlaps2D() : m_KinematicBodies(kMemDynamicArray), m_Stamp(0)
{
}

void TriggerOverlaps2D::AddKinematicBody(b2Body* body)
{
    if (std::find(m_KinematicBodies.begin(), m_KinematicBodies.end(), body) == m_KinematicBodies.end())
        m_KinematicBodies.push_back(body);
}

void TriggerOverlaps2D::RemoveKinematicBody(b2Body* body)
{
    b2Body** found = std::find(m_KinematicBodies.begin(), m_KinematicBodies.end(), body);
    if (found != m_KinematicBodies.end())
        m_KinematicBodies.erase(found);
}

void TriggerOverlaps2D::Touch(const PairKey& key, CollisionListener2D& listener)
{
    auto [entry, added] = m_Pairs.try_emplace(key, m_Stamp);
    entry->second = m_Stamp;
    if (added)
        listener.BeginFixturePair(key.fixtureA, key.fixtureB);
}

void TriggerOverlaps2D::Update(b2World& world, b2ContactFilter& filter, CollisionListener2D& listener)
{
    if (m_KinematicBodies.empty() && m_Pairs.empty())
        return;
    ++m_Stamp;
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    for (b2Body* body : m_KinematicBodies)
    {
        // A body taken out of the simulation has no proxies; its pairs end below.
        if (!body->IsEnabled() || body->GetType() != b2_kinematicBody)
            continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            int32_t childCount = fixture->GetShape()->GetChildCount();
            for (int32_t child = 0; child < childCount; ++child)
            {
                BroadPhaseQuery query{*this, broadPhase, filter, listener, fixture, child};
                broadPhase.Query(&query, fixture->GetAABB(child));
            }
        }
    }
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end();)
    {
        if (entry->second == m_Stamp)
        {
            ++entry;
            continue;
        }
        PairKey key = entry->first;
        entry = m_Pairs.erase(entry);
        listener.EndFixturePair(key.fixtureA, key.fixtureB);
    }
}

void TriggerOverlaps2D::RemoveFixture(b2Fixture* fixture, CollisionListener2D& listener)
{
    if (m_Pairs.empty())
        return;
    for (PairTable::iterator entry = m_Pairs.begin(); entry != m_Pairs.end();)
    {
        if (entry->first.fixtureA != fixture && entry->first.fixtureB != fixture)
        {
            ++entry;
            continue;
        }
        PairKey key = entry->first;
        entry = m_Pairs.erase(entry);
        listener.EndFixturePair(key.fixtureA, key.fixtureB);
    }
}

void TriggerOverlaps2D::Clear()
{
    m_KinematicBodies.clear_dealloc();
    PairTable().swap(m_Pairs);
}
