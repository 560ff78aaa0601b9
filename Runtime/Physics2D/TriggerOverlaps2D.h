#pragma once
// The trigger overlaps that the 2D library never reports. The library makes contacts only
// for pairs with a dynamic body, so a static or kinematic trigger would never meet a
// kinematic body. After each world step this tracker finds those pairs itself: every
// fixture of a kinematic body is looked up in the world's broad-phase, pairs of two bodies
// that are not dynamic with a trigger on either side pass the contact filter, and their
// shapes are tested for overlap as the library tests a sensor contact. Pairs that begin or
// end overlapping reach the contact listener exactly as the library's contacts do, so the
// messages of these pairs follow the same rules.

#include <cstdint>
#include <unordered_map>

#include "Runtime/Core/Containers/DynamicArray.h"

class b2Body;
class b2ContactFilter;
class b2Fixture;
class b2World;
class CollisionListener2D;

class TriggerOverlaps2D
{
public:
    TriggerOverlaps2D();

    // Rigid bodies tell the tracker which bodies are kinematic: only they start look-ups.
    // Adding a body twice or removing one that is not there changes nothing.
    void AddKinematicBody(b2Body* body);
    void RemoveKinematicBody(b2Body* body);

    // After a world step: pairs that overlap now and did not begin, pairs that no longer
    // overlap (or no longer qualify) end.
    void Update(b2World& world, b2ContactFilter& filter, CollisionListener2D& listener);
    // The fixture is about to be destroyed: its pairs end now, as the library ends the
    // contacts of a fixture it destroys.
    void RemoveFixture(b2Fixture* fixture, CollisionListener2D& listener);
    // Forgets every body and pair and frees the memory: the world goes.
    void Clear();

    size_t GetPairCount() const { return m_Pairs.size(); }
    size_t GetKinematicBodyCount() const { return m_KinematicBodies.size(); }

private:
    // One overlapping pair of fixture children, in the order the look-up found it: the
    // kinematic body's fixture first.
    struct PairKey
    {
        b2Fixture* fixtureA;
        b2Fixture* fixtureB;
        int32_t childA;
        int32_t childB;
        bool operator==(const PairKey& other) const
        {
            return fixtureA == other.fixtureA && fixtureB == other.fixtureB && childA == other.childA &&
                   childB == other.childB;
        }
    };
    struct PairKeyHash
    {
        size_t operator()(const PairKey& key) const;
    };
    // The step in which the pair was last seen overlapping.
    typedef std::unordered_map<PairKey, uint32_t, PairKeyHash> PairTable;

    struct BroadPhaseQuery;

    void Touch(const PairKey& key, CollisionListener2D& listener);

    dynamic_array<b2Body*> m_KinematicBodies;
    PairTable m_Pairs;
    uint32_t m_Stamp;
};
