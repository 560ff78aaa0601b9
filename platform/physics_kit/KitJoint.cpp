// Joints: what every joint shares (its descriptor's frames and break limits, its constraint in
// the dynamics world, loading and saving, breaking, the scene's list of joints) and the
// revolute joint's constraint.
//
// The revolute constraint solves, per step, three rows that keep the two anchors together and
// two that keep the axes aligned; with limits two more, one per end, each only pushing away
// from its end and never letting the next step carry the angle past it (a hit with restitution
// turns the velocity round); with the motor one row towards the target velocity within the
// force; with the spring one row whose impulse is the spring's and the damper's for the step.
// Breaking is decided from the impulses the solver applied to a joint's rows: the rows that
// move the anchors give the force, the others the torque.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitJointRows.h"

namespace physkit
{
namespace
{
// Motors never ask for more than this many radians per second.
constexpr float kMaxMotorVelocity = 1.0e6f;
// The user constraint type that marks the kit's constraints.
constexpr int kKitJointConstraint = 0x4b4a4f49;
constexpr float kUnitTolerance = 1e-3f;

bool IsUnitVector(const Vec3& v)
{
    return IsFinite(v) && std::fabs(v.x * v.x + v.y * v.y + v.z * v.z - 1.0f) < kUnitTolerance;
}

bool IsValidLimit(const JointLimitDesc& limit)
{
    return std::isfinite(limit.value) && limit.restitution >= 0.0f && limit.restitution <= 1.0f &&
           limit.hardness >= 0.0f && limit.hardness <= 1.0f;
}
} // namespace

// ---- Descriptors -------------------------------------------------------------------------------
bool JointDesc::IsValid() const
{
    if (actor[0] == actor[1])
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!IsComputable(localAnchor[i]) || !IsUnitVector(localAxis[i]) || !IsUnitVector(localNormal[i]))
            return false;
        const Vec3& a = localAxis[i];
        const Vec3& n = localNormal[i];
        if (std::fabs(a.x * n.x + a.y * n.y + a.z * n.z) > kUnitTolerance)
            return false;
    }
    return maxForce > 0.0f && maxTorque > 0.0f;
}

bool RevoluteJointDesc::IsValid() const
{
    return JointDesc::IsValid() && IsValidLimit(limit.low) && IsValidLimit(limit.high) &&
           limit.low.value <= limit.high.value && !std::isnan(motor.velTarget) && motor.maxForce >= 0.0f &&
           !std::isnan(motor.maxForce) && spring.IsValid() && projectionDistance >= 0.0f && projectionAngle >= 0.0f &&
           std::isfinite(projectionDistance) && std::isfinite(projectionAngle) &&
           (projectionMode == kJointProjectNone || projectionMode == kJointProjectPointMinDistance) &&
           (flags & ~(uint32_t)(kRevoluteLimitEnabled | kRevoluteMotorEnabled | kRevoluteSpringEnabled)) == 0;
}

// ---- Constraints -------------------------------------------------------------------------------
JointConstraint::JointConstraint(JointImpl& joint, btRigidBody& bodyA, btRigidBody& bodyB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, bodyA, bodyB), m_Joint(joint)
{
    setUserConstraintType(kKitJointConstraint);
    setUserConstraintPtr(&joint);
}

bool JointConstraint::IsKitJoint(const btTypedConstraint& constraint)
{
    return constraint.getUserConstraintType() == kKitJointConstraint;
}

JointConstraint* JointConstraint::Make(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB)
{
    switch (desc.GetType())
    {
    case kJointRevolute:
        return MakeRevoluteConstraint(joint, desc, bodyA, bodyB);
    case kJointDistance:
        return MakeDistanceConstraint(joint, desc, bodyA, bodyB);
    case kJointD6:
        return MakeD6Constraint(joint, desc, bodyA, bodyB);
    }
    return nullptr;
}

namespace
{
class RevoluteConstraint final : public TypedJointConstraint<RevoluteJointDesc>
{
public:
    using TypedJointConstraint::TypedJointConstraint;

    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows = 5 + ((m_Desc.flags & kRevoluteLimitEnabled) ? 2 : 0) +
                                    ((m_Desc.flags & kRevoluteMotorEnabled) ? 1 : 0) +
                                    ((m_Desc.flags & kRevoluteSpringEnabled) ? 1 : 0);
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const RevoluteJointDesc& desc = m_Desc;
        const btTransform frameA = JointFrameOf(desc.actor[0]);
        const btTransform frameB = JointFrameOf(desc.actor[1]);
        const btVector3 anchorA = frameA * ToBt(desc.localAnchor[0]);
        const btVector3 anchorB = frameB * ToBt(desc.localAnchor[1]);
        const btVector3 axisA = frameA.getBasis() * ToBt(desc.localAxis[0]);
        const btVector3 axisB = frameB.getBasis() * ToBt(desc.localAxis[1]);
        const btVector3 normalA = frameA.getBasis() * ToBt(desc.localNormal[0]);
        const btVector3 normalB = frameB.getBasis() * ToBt(desc.localNormal[1]);
        JointRows rows(*info, m_rbA, m_rbB);

        // The anchors stay together.
        const btVector3 armA = anchorA - m_rbA.getCenterOfMassPosition();
        const btVector3 armB = anchorB - m_rbB.getCenterOfMassPosition();
        for (int i = 0; i < 3; ++i)
        {
            btVector3 e(0, 0, 0);
            e[i] = 1;
            rows.Hold(rows.Linear(e, armA, armB), anchorB[i] - anchorA[i]);
        }
        // The axes stay aligned: no turn about the two directions across them.
        const btVector3 misalignment = axisA.cross(axisB);
        for (const btVector3& across : {normalA, axisA.cross(normalA)})
            rows.Hold(rows.Angular(across), misalignment.dot(across));

        // Actor 0's turn relative to actor 1 about the axis.
        const float angle = btAtan2(normalB.cross(normalA).dot(axisA), normalB.dot(normalA));
        if (desc.flags & kRevoluteLimitEnabled)
        {
            const float low = std::clamp(desc.limit.low.value, -kJointHalfTurnLimit, kJointHalfTurnLimit);
            const float high = std::clamp(desc.limit.high.value, -kJointHalfTurnLimit, kJointHalfTurnLimit);
            rows.Limit(rows.Angular(axisA), angle, low, desc.limit.low.restitution, false);
            rows.Limit(rows.Angular(axisA), angle, high, desc.limit.high.restitution, true);
        }
        if (desc.flags & kRevoluteMotorEnabled)
        {
            float target = std::clamp(desc.motor.velTarget, -kMaxMotorVelocity, kMaxMotorVelocity);
            float impulse = std::min(desc.motor.maxForce, FLT_MAX) * rows.Step();
            // Free spin: the motor only pushes towards its target's direction.
            rows.Target(rows.Angular(axisA), target, desc.motor.freeSpin != 0 && target >= 0.0f ? 0.0f : -impulse,
                        desc.motor.freeSpin != 0 && target < 0.0f ? 0.0f : impulse);
        }
        if (desc.flags & kRevoluteSpringEnabled)
        {
            int row = rows.Angular(axisA);
            rows.Impulse(row, rows.SpringImpulse(row, desc.spring.spring, desc.spring.damper,
                                                 WrapJointAngle(angle - desc.spring.targetValue), rows.Rate(row)));
        }
    }
};
} // namespace

JointConstraint* MakeRevoluteConstraint(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB)
{
    return new RevoluteConstraint(joint, static_cast<const RevoluteJointDesc&>(desc), bodyA, bodyB);
}

btScalar KitSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int bodyCount,
                                                  const btContactSolverInfo& info)
{
    // The rows of one constraint lie together in the pool.
    const float step = info.m_timeStep;
    int count = m_tmpSolverNonContactConstraintPool.size();
    for (int first = 0; first < count;)
    {
        auto* constraint = static_cast<btTypedConstraint*>(m_tmpSolverNonContactConstraintPool[first].m_originalContactPoint);
        btVector3 force(0, 0, 0);
        btVector3 torque(0, 0, 0);
        int end = first;
        for (; end < count && m_tmpSolverNonContactConstraintPool[end].m_originalContactPoint == constraint; ++end)
        {
            const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[end];
            float impulse = (float)row.m_appliedImpulse;
            if (!row.m_contactNormal1.fuzzyZero())
                force += row.m_contactNormal1 * impulse;
            else
                torque += row.m_relpos1CrossNormal * impulse;
        }
        first = end;
        if (constraint == nullptr || !JointConstraint::IsKitJoint(*constraint) || !constraint->isEnabled() ||
            step <= 0.0f)
            continue;
        auto* joint = static_cast<JointImpl*>(constraint->getUserConstraintPtr());
        float forceSize = force.length() / step;
        float torqueSize = torque.length() / step;
        if (forceSize > joint->GetDesc().maxForce)
            joint->Break(forceSize);
        else if (torqueSize > joint->GetDesc().maxTorque)
            joint->Break(torqueSize);
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, bodyCount, info);
}

// ---- The joint ---------------------------------------------------------------------------------
JointImpl::JointImpl(SceneImpl& scene, const JointDesc& desc)
    : m_Scene(scene), m_Type(desc.GetType()), m_Constraint(nullptr), m_State(kJointSimulating), m_BreakForce(0.0f)
{
    userData = desc.userData;
    Attach(desc);
}

JointImpl::~JointImpl()
{
    Detach();
}

Scene& JointImpl::GetScene()
{
    return m_Scene;
}

Actor* JointImpl::GetActor(int slot) const
{
    return slot == 0 || slot == 1 ? GetDesc().actor[slot] : nullptr;
}

void JointImpl::Attach(const JointDesc& desc)
{
    auto bodyOf = [](Actor* actor) -> btRigidBody& {
        return actor != nullptr ? *static_cast<ActorImpl*>(actor)->GetBody() : btTypedConstraint::getFixedBody();
    };
    m_Constraint = JointConstraint::Make(*this, desc, bodyOf(desc.actor[0]), bodyOf(desc.actor[1]));
    m_Constraint->setEnabled(m_State != kJointBroken);
    // Only two actors can be kept from colliding; the world's fixed body is shared and keeps
    // no references.
    bool keepApart = desc.actor[0] != nullptr && desc.actor[1] != nullptr && (desc.jointFlags & kJointCollisionEnabled) == 0;
    m_Scene.GetWorld().addConstraint(m_Constraint, keepApart);
    if (keepApart)
        m_Scene.ForgetContactsBetween(*static_cast<ActorImpl*>(desc.actor[0]), *static_cast<ActorImpl*>(desc.actor[1]));
    WakeActors();
}

void JointImpl::Detach()
{
    if (m_Constraint == nullptr)
        return;
    m_Scene.GetWorld().removeConstraint(m_Constraint);
    delete m_Constraint;
    m_Constraint = nullptr;
}

void JointImpl::WakeActors()
{
    for (Actor* actor : GetDesc().actor)
        if (actor != nullptr && actor->IsDynamic() && !static_cast<ActorImpl*>(actor)->IsKinematic())
            actor->WakeUp(kDefaultWakeUpCounter);
}

bool JointImpl::LoadFromDesc(const JointDesc& desc)
{
    if (desc.GetType() != m_Type)
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::LoadFromDesc: the descriptor is of another joint type");
        return false;
    }
    if (!m_Scene.CanJoin(desc))
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::LoadFromDesc: invalid joint descriptor");
        return false;
    }
    // The constraint's bodies and its collision setting are fixed while it is in the world:
    // it is made again for the new ones.
    Detach();
    userData = desc.userData;
    Attach(desc);
    return true;
}

bool JointImpl::SaveToDesc(JointDesc& desc) const
{
    if (desc.GetType() != m_Type)
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::SaveToDesc: the descriptor is of another joint type");
        return false;
    }
    m_Constraint->SaveTo(desc);
    desc.userData = userData;
    return true;
}

bool JointImpl::SetDriveOrientation(const Quat& orientation)
{
    if (m_Type != kJointD6 || !IsUnit(orientation))
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::SetDriveOrientation: not a six-degree joint or not a rotation");
        return false;
    }
    m_Constraint->SetDriveOrientation(orientation);
    WakeActors();
    return true;
}

void JointImpl::Break(float force)
{
    if (m_State == kJointBroken)
        return;
    m_State = kJointBroken;
    m_BreakForce = force;
    m_Constraint->setEnabled(false);
    m_Scene.JointBroke(*this);
}

void JointImpl::Project()
{
    if (m_State == kJointSimulating)
        m_Constraint->Project();
}

// ---- The scene's joints ------------------------------------------------------------------------
bool SceneImpl::Owns(const Actor* actor) const
{
    return actor == nullptr || std::find(m_Actors.begin(), m_Actors.end(), actor) != m_Actors.end();
}

bool SceneImpl::CanJoin(const JointDesc& desc) const
{
    // A joint needs an actor with a body, and actors of this scene.
    return desc.IsValid() && Owns(desc.actor[0]) && Owns(desc.actor[1]) &&
           ((desc.actor[0] != nullptr && desc.actor[0]->IsDynamic()) || (desc.actor[1] != nullptr && desc.actor[1]->IsDynamic()));
}

Joint* SceneImpl::CreateJoint(const JointDesc& desc)
{
    if (desc.GetType() != kJointRevolute && desc.GetType() != kJointDistance && desc.GetType() != kJointD6)
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateJoint: unknown joint type %d", (int)desc.GetType());
        return nullptr;
    }
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateJoint: invalid joint descriptor");
        return nullptr;
    }
    if (!CanJoin(desc))
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateJoint: the joint needs an actor with a body, and actors of this scene");
        return nullptr;
    }
    auto* joint = new JointImpl(*this, desc);
    m_Joints.push_back(joint);
    return joint;
}

void SceneImpl::ReleaseJoint(Joint& joint)
{
    auto it = std::find(m_Joints.begin(), m_Joints.end(), &joint);
    if (it == m_Joints.end())
    {
        KIT_ERROR(kErrorInvalidOperation, "ReleaseJoint: the joint is not this scene's");
        return;
    }
    m_Joints.erase(it);
    m_BrokenJoints.erase(std::remove(m_BrokenJoints.begin(), m_BrokenJoints.end(), &joint), m_BrokenJoints.end());
    delete static_cast<JointImpl*>(&joint);
}

Joint* SceneImpl::GetJoint(int index)
{
    return index >= 0 && index < (int)m_Joints.size() ? m_Joints[(size_t)index] : nullptr;
}

void SceneImpl::ReleaseJointsOf(const ActorImpl& actor)
{
    for (size_t i = m_Joints.size(); i-- > 0;)
        if (i < m_Joints.size() && m_Joints[i]->Uses(actor))
            ReleaseJoint(*m_Joints[i]);
}

void SceneImpl::ProjectJoints()
{
    for (JointImpl* joint : m_Joints)
        joint->Project();
}

void SceneImpl::DeliverJointBreaks()
{
    // The notification may release joints (this one or others): take the list first.
    std::vector<JointImpl*> broken;
    broken.swap(m_BrokenJoints);
    for (JointImpl* joint : broken)
    {
        auto live = [this, joint] { return std::find(m_Joints.begin(), m_Joints.end(), joint) != m_Joints.end(); };
        if (!live())
            continue;
        if (m_UserNotify != nullptr && m_UserNotify->OnJointBreak(joint->GetBreakForce(), *joint) && live())
            ReleaseJoint(*joint);
    }
}
} // namespace physkit
