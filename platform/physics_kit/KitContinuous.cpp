// Continuous collision: a body fast enough to pass through something within one step has the
// cores of its shapes' skeletons (the largest spheres about the shapes' origins inside them)
// swept along its motion, and moves no farther than the first surface they meet. The contact
// there is then solved in the next step, as for any other touch. Groups that do not collide
// and trigger shapes never stop a sweep; dynamic bodies stop it only for a shape with the
// dynamic-dynamic flag.
//
// The dynamics engine's own swept spheres work for convex bodies only, and every actor here
// is a compound of its shapes: the kit sweeps them itself, per shape.

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
class SkeletonSweep final : public FacingConvexCast
{
public:
    SkeletonSweep(const ActorImpl& self, const ShapeImpl& shape, const SceneImpl& scene, const btVector3& from,
                  const btVector3& to)
        : FacingConvexCast(from, to), m_Self(self), m_Scene(scene), m_Group(1u << shape.GetGroup()),
          m_Dynamic(shape.GetFlag(kShapeFlagDynamicDynamicContinuous))
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* actor = static_cast<const ActorImpl*>(object->getUserPointer());
        if (actor == nullptr || actor == &m_Self || !actor->HasSolidShapes())
            return false;
        if (actor->IsDynamic() && !actor->IsKinematic() && !m_Dynamic)
            return false;
        return m_Scene.GroupMasksCollide(m_Group, actor->GetGroupMask());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        auto* actor = static_cast<const ActorImpl*>(result.m_hitCollisionObject->getUserPointer());
        // A convex child comes as part -1 with its index; a mesh child as the triangle met.
        const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
        const ShapeImpl* shape = actor != nullptr && info != nullptr
                                     ? actor->ShapeAtContact(info->m_shapePart, info->m_triangleIndex, result.m_hitPointLocal)
                                     : nullptr;
        if (shape == nullptr || !shape->IsSolid() || !m_Scene.GroupMasksCollide(m_Group, 1u << shape->GetGroup()))
            return 1.0f;
        return FacingConvexCast::addSingleResult(result, normalInWorldSpace);
    }

private:
    const ActorImpl& m_Self;
    const SceneImpl& m_Scene;
    uint32_t m_Group;
    bool m_Dynamic;
};
} // namespace

void KitWorld::SweepSkeletons(btScalar timeStep)
{
    m_Clamps.clear();
    if (GetSdkParameter(kParamContinuousCollision) == 0.0f)
        return;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isActive() || body->isStaticOrKinematicObject())
            continue;
        auto* actor = static_cast<ActorImpl*>(body->getUserPointer());
        if (actor == nullptr || !actor->HasSweptShapes())
            continue;
        btTransform predicted;
        body->predictIntegratedTransform(timeStep, predicted);
        float fraction = 1.0f;
        for (int c = 0; c < actor->GetShapeCount(); ++c)
        {
            const ShapeImpl* shape = actor->ShapeAtChild(c);
            const CCDSkeletonImpl* skeleton = shape->GetSkeletonImpl();
            if (skeleton == nullptr || !shape->IsSolid() || !(skeleton->GetCoreRadius() > 0.0f))
                continue;
            float radius = skeleton->GetCoreRadius();
            btVector3 from = actor->ChildWorldTransform(*shape, body->getWorldTransform()).getOrigin();
            btVector3 to = actor->ChildWorldTransform(*shape, predicted).getOrigin();
            // A move shorter than the core's radius cannot take the shape through anything.
            if ((to - from).length2() <= radius * radius)
                continue;
            btSphereShape core(radius);
            SkeletonSweep sweep(*actor, *shape, m_Scene, from, to);
            convexSweepTest(&core, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), sweep, 0.0f);
            if (sweep.hasHit())
                fraction = std::min(fraction, (float)sweep.m_closestHitFraction);
        }
        if (fraction < 1.0f)
            m_Clamps.push_back(Clamp{body, body->getWorldTransform().getOrigin(), predicted.getOrigin(), fraction});
    }
}

void KitWorld::ApplyClamps()
{
    for (const Clamp& clamp : m_Clamps)
    {
        btTransform transform = clamp.body->getWorldTransform();
        transform.setOrigin(clamp.from.lerp(clamp.to, clamp.fraction));
        clamp.body->proceedToTransform(transform);
    }
    m_Clamps.clear();
}
} // namespace physkit
