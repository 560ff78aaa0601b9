// Reports: after every step (of any time, zero included) the scene finds which trigger shapes
// overlap which other shapes (two triggers make one pair) and which actor pairs touch, compares both with the last step and
// keeps what changed as reports for the fetch to deliver. The dynamics engine tells neither
// the start nor the end of a touch, and its trigger children never make contacts at all
// (KitScene.cpp keeps them from pushing), so the kit keeps the pairs of the last step itself.

#include <algorithm>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
// Points of one patch share their normal within this (the cosine of about 0.8 degrees).
const float kPatchNormalCosine = 0.9999f;

// Whether the narrow phase finds the two shapes, at their world poses, touching or overlapping.
class OverlapResult final : public btCollisionWorld::ContactResultCallback
{
public:
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        overlaps = overlaps || point.getDistance() <= 0.0f;
        return 0.0f;
    }
    bool overlaps = false;
};

bool ShapesOverlap(btCollisionWorld& world, ShapeImpl& a, ShapeImpl& b)
{
    btCollisionObject objectA;
    objectA.setCollisionShape(a.GetBtShape());
    objectA.setWorldTransform(ToBt(a.GetGlobalPose()));
    btCollisionObject objectB;
    objectB.setCollisionShape(b.GetBtShape());
    objectB.setWorldTransform(ToBt(b.GetGlobalPose()));
    OverlapResult result;
    world.contactPairTest(&objectA, &objectB, result);
    return result.overlaps;
}
} // namespace

// ---- Triggers -------------------------------------------------------------------------------
void SceneImpl::FindTriggerPairs()
{
    // The pairs of this step in the order found, and sorted for the look-ups.
    std::vector<ShapePair>& found = m_FoundTriggerPairs;
    std::vector<ShapePair>& foundSorted = m_FoundTriggerPairsSorted;
    found.clear();
    foundSorted.clear();
    auto isFound = [&](const ShapePair& pair) { return std::binary_search(foundSorted.begin(), foundSorted.end(), pair); };
    auto wasFound = [&](const ShapePair& pair) {
        return std::binary_search(m_TriggerPairsSorted.begin(), m_TriggerPairsSorted.end(), pair);
    };
    for (ActorImpl* actor : m_Actors)
        for (ShapeImpl* trigger : actor->GetShapeImpls())
        {
            if (!trigger->IsTrigger() || trigger->IsWheel())
                continue;
            Bounds bounds = trigger->GetWorldBounds();
            uint32_t triggerGroup = 1u << trigger->GetGroup();
            ForEachActorInBox(ToBt(bounds.min), ToBt(bounds.max), [&](ActorImpl& other) {
                // Two static actors never meet, a trigger never meets its own actor.
                if (&other == actor || (!actor->IsDynamic() && !other.IsDynamic()))
                    return;
                for (ShapeImpl* shape : other.GetShapeImpls())
                {
                    if (shape->IsWheel() || !GroupMasksCollide(triggerGroup, 1u << shape->GetGroup()) ||
                        !BoxesOverlap(bounds, shape->GetWorldBounds()))
                        continue;
                    ShapePair pair{trigger, shape};
                    if (shape->IsTrigger())
                    {
                        // Two triggers make one pair, named as the last step named it.
                        ShapePair turned{shape, trigger};
                        if (isFound(turned) || isFound(pair))
                            continue;
                        if (wasFound(turned))
                            pair = turned;
                    }
                    if (!ShapesOverlap(*m_World, *trigger, *shape))
                        continue;
                    auto at = std::lower_bound(foundSorted.begin(), foundSorted.end(), pair);
                    if (at != foundSorted.end() && *at == pair)
                        continue;
                    foundSorted.insert(at, pair);
                    found.push_back(pair);
                }
            });
        }

    for (const ShapePair& pair : found)
    {
        bool staying = wasFound(pair);
        uint32_t status = staying ? kShapeFlagTriggerOnStay : kShapeFlagTriggerOnEnter;
        if (pair.trigger->GetFlag(status))
            m_PendingTriggers.push_back(PendingTrigger{pair.trigger, pair.other, status});
    }
    for (const ShapePair& pair : m_TriggerPairs)
        if (!isFound(pair) && pair.trigger->GetFlag(kShapeFlagTriggerOnLeave))
            m_PendingTriggers.push_back(PendingTrigger{pair.trigger, pair.other, kShapeFlagTriggerOnLeave});
    // The last step's lists become this step's working lists, their memory kept.
    m_TriggerPairs.swap(found);
    m_TriggerPairsSorted.swap(foundSorted);
}

// ---- Contacts -------------------------------------------------------------------------------
void SceneImpl::FindContactPairs(float elapsed)
{
    // The actor pairs that touch in this step, in the order the last step knew them, then
    // the new ones in the order the dynamics engine lists their contacts.
    std::vector<KeyedIndex>& previous = m_PreviousTouching;
    previous.clear();
    for (size_t i = 0; i < m_TouchingPairs.size(); ++i)
        previous.push_back(KeyedIndex{KeyOf(m_TouchingPairs[i].actors[0], m_TouchingPairs[i].actors[1]), i});
    std::sort(previous.begin(), previous.end());
    auto findIn = [](const std::vector<KeyedIndex>& list, const ActorPairKey& key) -> const KeyedIndex* {
        auto at = std::lower_bound(list.begin(), list.end(), KeyedIndex{key, 0});
        return at != list.end() && at->key == key ? &*at : nullptr;
    };

    std::vector<StepPair>& touching = m_StepPairs;
    std::vector<KeyedIndex>& touchingIndex = m_TouchingIndex;
    touching.clear();
    touchingIndex.clear();
    m_ManifoldsOfPairs.clear();
    btDispatcher& dispatcher = *m_World->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        ActorImpl* actor0 = ActorOfObject(manifold->getBody0());
        ActorImpl* actor1 = ActorOfObject(manifold->getBody1());
        if (actor0 == nullptr || actor1 == nullptr || actor0 == actor1)
            continue;
        ActorPairKey key = KeyOf(actor0, actor1);
        auto entry = std::lower_bound(touchingIndex.begin(), touchingIndex.end(), KeyedIndex{key, 0});
        if (entry == touchingIndex.end() || !(entry->key == key))
        {
            StepPair pair{{actor0, actor1}, 0, 0};
            if (const KeyedIndex* known = findIn(previous, key))
            {
                pair.actors[0] = m_TouchingPairs[known->index].actors[0];
                pair.actors[1] = m_TouchingPairs[known->index].actors[1];
            }
            entry = touchingIndex.insert(entry, KeyedIndex{key, touching.size()});
            touching.push_back(pair);
        }
        ++touching[entry->index].manifoldCount;
        m_ManifoldsOfPairs.emplace_back(entry->index, manifold);
    }
    // Each pair's manifolds as one run, in the dynamics engine's order within the pair.
    uint32_t next = 0;
    for (StepPair& pair : touching)
    {
        pair.firstManifold = next;
        next += pair.manifoldCount;
        pair.manifoldCount = 0;
    }
    m_StepManifolds.resize(next);
    for (const auto& [index, manifold] : m_ManifoldsOfPairs)
    {
        StepPair& pair = touching[index];
        m_StepManifolds[pair.firstManifold + pair.manifoldCount++] = manifold;
    }

    float toForce = elapsed > 0.0f ? 1.0f / elapsed : 0.0f;
    std::vector<TouchingPair>& nowTouching = m_NowTouching;
    nowTouching.clear();
    for (const StepPair& pair : touching)
    {
        nowTouching.push_back(TouchingPair{{pair.actors[0], pair.actors[1]}});
        bool started = findIn(previous, KeyOf(pair.actors[0], pair.actors[1])) == nullptr;
        uint32_t flags = GetActorGroupPairFlags(pair.actors[0]->GetGroup(), pair.actors[1]->GetGroup());
        // A pair at rest, both asleep (or one static), does not keep telling that it touches.
        bool awake = pair.actors[0]->IsAwake() || pair.actors[1]->IsAwake();
        uint32_t events = ((started && (flags & kNotifyOnStartTouch)) ? kNotifyOnStartTouch : 0u) |
                          ((awake && (flags & kNotifyOnTouch)) ? kNotifyOnTouch : 0u);
        if (events == 0)
            continue;

        PendingContact contact{{pair.actors[0], pair.actors[1]}, events, Vec3(), Vec3(),
                               (uint32_t)m_StreamPairs.size(), 0};
        btVector3 normalForce(0, 0, 0), frictionForce(0, 0, 0);
        for (uint32_t m = 0; m < pair.manifoldCount; ++m)
        {
            btPersistentManifold* manifold = m_StepManifolds[pair.firstManifold + m];
            // The dynamics engine's normal points from its body 1 towards its body 0 and its
            // impulses act on body 0: turned round where the pair has the actors the other way.
            bool swapped = ActorOfObject(manifold->getBody0()) != pair.actors[0];
            float sign = swapped ? -1.0f : 1.0f;
            const btManifoldPoint& first = manifold->getContactPoint(0);
            const ShapeImpl* shape0 =
                ActorOfObject(manifold->getBody0())->ShapeAtContact(first.m_partId0, first.m_index0, first.getPositionWorldOnA());
            const ShapeImpl* shape1 =
                ActorOfObject(manifold->getBody1())->ShapeAtContact(first.m_partId1, first.m_index1, first.getPositionWorldOnB());
            if (swapped)
                std::swap(shape0, shape1);
            ContactStreamPair streamPair;
            streamPair.shapes[0] = const_cast<ShapeImpl*>(shape0);
            streamPair.shapes[1] = const_cast<ShapeImpl*>(shape1);
            streamPair.firstPatch = (uint32_t)m_StreamPatches.size();
            for (int p = 0; p < manifold->getNumContacts(); ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                btVector3 normal = point.m_normalWorldOnB * sign;
                bool newPatch = streamPair.patchCount == 0 ||
                                ToBt(m_StreamPatches.back().normal).dot(normal) < kPatchNormalCosine;
                if (newPatch)
                {
                    ContactStreamPatch patch;
                    patch.normal = FromBt(normal);
                    patch.firstPoint = (uint32_t)m_StreamPoints.size();
                    m_StreamPatches.push_back(patch);
                    ++streamPair.patchCount;
                }
                ContactStreamPoint streamPoint;
                streamPoint.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
                streamPoint.separation = point.getDistance();
                streamPoint.normalForce = point.getAppliedImpulse() * toForce;
                m_StreamPoints.push_back(streamPoint);
                ++m_StreamPatches.back().pointCount;

                normalForce += normal * (point.getAppliedImpulse() * toForce);
                frictionForce += (point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                  point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2) *
                                 (sign * toForce);
            }
            m_StreamPairs.push_back(streamPair);
            ++contact.streamPairCount;
        }
        contact.sumNormalForce = FromBt(normalForce);
        contact.sumFrictionForce = FromBt(frictionForce);
        m_PendingContacts.push_back(contact);
    }

    for (const TouchingPair& pair : m_TouchingPairs)
    {
        if (findIn(touchingIndex, KeyOf(pair.actors[0], pair.actors[1])) != nullptr)
            continue;
        uint32_t flags = GetActorGroupPairFlags(pair.actors[0]->GetGroup(), pair.actors[1]->GetGroup());
        if (flags & kNotifyOnEndTouch)
            m_PendingContacts.push_back(PendingContact{{pair.actors[0], pair.actors[1]}, kNotifyOnEndTouch, Vec3(),
                                                       Vec3(), (uint32_t)m_StreamPairs.size(), 0});
    }
    m_TouchingPairs.swap(nowTouching);
}

// ---- Delivery -------------------------------------------------------------------------------
void SceneImpl::DeliverReports()
{
    if (m_TriggerReport != nullptr)
        for (const PendingTrigger& trigger : m_PendingTriggers)
            m_TriggerReport->OnTrigger(*trigger.trigger, *trigger.other, trigger.status);
    if (m_ContactReport != nullptr)
        for (const PendingContact& pending : m_PendingContacts)
        {
            ContactPair pair;
            pair.actors[0] = pending.actors[0];
            pair.actors[1] = pending.actors[1];
            pair.sumNormalForce = pending.sumNormalForce;
            pair.sumFrictionForce = pending.sumFrictionForce;
            if (pending.streamPairCount > 0)
            {
                pair.stream.pairs = &m_StreamPairs[pending.firstStreamPair];
                pair.stream.pairCount = pending.streamPairCount;
                pair.stream.patches = m_StreamPatches.data();
                pair.stream.points = m_StreamPoints.data();
            }
            m_ContactReport->OnContactNotify(pair, pending.events);
        }
    m_PendingTriggers.clear();
    m_PendingContacts.clear();
    m_StreamPairs.clear();
    m_StreamPatches.clear();
    m_StreamPoints.clear();
    DeliverJointBreaks();
}

// ---- Released shapes and actors -------------------------------------------------------------
void SceneImpl::ForgetShape(ShapeImpl& shape)
{
    // A released shape ends its overlaps without a report: there is nothing left to name.
    auto names = [&shape](const auto& pair) { return pair.trigger == &shape || pair.other == &shape; };
    m_TriggerPairs.erase(std::remove_if(m_TriggerPairs.begin(), m_TriggerPairs.end(), names), m_TriggerPairs.end());
    m_TriggerPairsSorted.erase(std::remove_if(m_TriggerPairsSorted.begin(), m_TriggerPairsSorted.end(), names),
                               m_TriggerPairsSorted.end());
    m_PendingTriggers.erase(std::remove_if(m_PendingTriggers.begin(), m_PendingTriggers.end(), names),
                            m_PendingTriggers.end());
    // Released between the step and the fetch: the stream says so instead of naming it.
    for (ContactStreamPair& pair : m_StreamPairs)
        for (int i = 0; i < 2; ++i)
            if (pair.shapes[i] == &shape)
            {
                pair.shapes[i] = nullptr;
                pair.flags |= i == 0 ? kContactStreamShape0Deleted : kContactStreamShape1Deleted;
            }
    // Wheels standing on it are in the air until the next step.
    if (shape.IsWheel())
        m_Wheels.erase(std::remove(m_Wheels.begin(), m_Wheels.end(), &shape), m_Wheels.end());
    for (ShapeImpl* wheel : m_Wheels)
        if (wheel->GetWheel()->contactShape == &shape)
            wheel->GetWheel()->contactShape = nullptr;
    ForgetClothAttachments(shape);
}

void SceneImpl::ForgetActor(ActorImpl& actor)
{
    // Its pairs go without an end: no report names an actor that is gone.
    auto names = [&actor](const auto& pair) { return pair.actors[0] == &actor || pair.actors[1] == &actor; };
    m_TouchingPairs.erase(std::remove_if(m_TouchingPairs.begin(), m_TouchingPairs.end(), names), m_TouchingPairs.end());
    m_PendingContacts.erase(std::remove_if(m_PendingContacts.begin(), m_PendingContacts.end(), names),
                            m_PendingContacts.end());
}
} // namespace physkit
