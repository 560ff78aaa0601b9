// Joints: the revolute joint as a constraint of the dynamics engine of our own, its
// descriptors, the scene's list of joints, and breaking.
//
// The constraint solves, per step, three rows that keep the two anchors together and two that
// keep the axes aligned; with limits two more, one per end, each only pushing away from its
// end and never letting the next step carry the angle past it (a hit with restitution turns the
// velocity round); with the motor one row towards the target velocity within the force; with
// the spring one row whose impulse is the spring's and the damper's for the step, softened
// where the bodies are too light for the step to follow it. Breaking is decided from the
// impulses the solver applied: the rows that hold the anchors give the force, the others the
// torque.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
// Angles are measured within half a turn; a limit stays a little inside it, so that the
// angle it holds can never wrap round to the other side.
constexpr float kHalfTurnLimit = SIMD_PI - 0.001f;
// Motors never ask for more than this many radians per second.
constexpr float kMaxMotorVelocity = 1.0e6f;
// The user constraint type that marks the kit's constraints.
constexpr int kKitJointConstraint = 0x4b4a4f49;
constexpr float kUnitTolerance = 1e-3f;

bool IsFiniteValue(float value)
{
    return std::isfinite(value);
}

bool IsUnitVector(const Vec3& v)
{
    return IsFinite(v) && std::fabs(v.x * v.x + v.y * v.y + v.z * v.z - 1.0f) < kUnitTolerance;
}

bool IsComputablePoint(const Vec3& v)
{
    return IsComputableLength(v.x) && IsComputableLength(v.y) && IsComputableLength(v.z);
}

bool IsValidLimit(const JointLimitDesc& limit)
{
    return IsFiniteValue(limit.value) && limit.restitution >= 0.0f && limit.restitution <= 1.0f &&
           limit.hardness >= 0.0f && limit.hardness <= 1.0f;
}

float WrapAngle(float angle)
{
    angle = std::fmod(angle, 2.0f * SIMD_PI);
    if (angle > SIMD_PI)
        angle -= 2.0f * SIMD_PI;
    else if (angle < -SIMD_PI)
        angle += 2.0f * SIMD_PI;
    return angle;
}

btTransform FrameOf(const Actor* actor)
{
    if (actor == nullptr)
        return btTransform::getIdentity();
    return static_cast<const ActorImpl*>(actor)->ActorTransform();
}

void SetRow(btScalar* row, const btVector3& value)
{
    row[0] = value.x();
    row[1] = value.y();
    row[2] = value.z();
}
} // namespace

// ---- Descriptors -------------------------------------------------------------------------------
bool JointDesc::IsValid() const
{
    if (actor[0] == actor[1])
        return false;
    for (int i = 0; i < 2; ++i)
    {
        if (!IsComputablePoint(localAnchor[i]) || !IsUnitVector(localAxis[i]) || !IsUnitVector(localNormal[i]))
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
           IsFiniteValue(projectionDistance) && IsFiniteValue(projectionAngle) &&
           (projectionMode == kJointProjectNone || projectionMode == kJointProjectPointMinDistance) &&
           (flags & ~(uint32_t)(kRevoluteLimitEnabled | kRevoluteMotorEnabled | kRevoluteSpringEnabled)) == 0;
}

// ---- The constraint ----------------------------------------------------------------------------
class RevoluteConstraint final : public btTypedConstraint
{
public:
    RevoluteConstraint(const JointImpl& joint, btRigidBody& bodyA, btRigidBody& bodyB)
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, bodyA, bodyB), m_Joint(joint)
    {
        setUserConstraintType(kKitJointConstraint);
        setUserConstraintPtr(const_cast<JointImpl*>(&joint));
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        const RevoluteJointDesc& desc = m_Joint.GetDesc();
        info->m_numConstraintRows = 5 + ((desc.flags & kRevoluteLimitEnabled) ? 2 : 0) +
                                    ((desc.flags & kRevoluteMotorEnabled) ? 1 : 0) +
                                    ((desc.flags & kRevoluteSpringEnabled) ? 1 : 0);
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const RevoluteJointDesc& desc = m_Joint.GetDesc();
        const btTransform frameA = FrameOf(desc.actor[0]);
        const btTransform frameB = FrameOf(desc.actor[1]);
        const btVector3 anchorA = frameA * ToBt(desc.localAnchor[0]);
        const btVector3 anchorB = frameB * ToBt(desc.localAnchor[1]);
        const btVector3 axisA = frameA.getBasis() * ToBt(desc.localAxis[0]);
        const btVector3 axisB = frameB.getBasis() * ToBt(desc.localAxis[1]);
        const btVector3 normalA = frameA.getBasis() * ToBt(desc.localNormal[0]);
        const btVector3 normalB = frameB.getBasis() * ToBt(desc.localNormal[1]);
        const int skip = info->rowskip;
        const btScalar k = info->fps * info->erp;

        // The anchors stay together.
        const btVector3 armA = anchorA - m_rbA.getCenterOfMassPosition();
        const btVector3 armB = anchorB - m_rbB.getCenterOfMassPosition();
        for (int i = 0; i < 3; ++i)
        {
            btVector3 e(0, 0, 0);
            e[i] = 1;
            SetRow(info->m_J1linearAxis + i * skip, e);
            SetRow(info->m_J1angularAxis + i * skip, armA.cross(e));
            SetRow(info->m_J2linearAxis + i * skip, -e);
            SetRow(info->m_J2angularAxis + i * skip, -armB.cross(e));
            info->m_constraintError[i * skip] = k * (anchorB[i] - anchorA[i]);
        }
        // The axes stay aligned: no turn about the two directions across them.
        const btVector3 misalignment = axisA.cross(axisB);
        const btVector3 across[2] = {normalA, axisA.cross(normalA)};
        for (int i = 0; i < 2; ++i)
        {
            int row = (3 + i) * skip;
            SetRow(info->m_J1angularAxis + row, across[i]);
            SetRow(info->m_J2angularAxis + row, -across[i]);
            info->m_constraintError[row] = k * misalignment.dot(across[i]);
        }

        // Actor 0's turn relative to actor 1 about the axis, and its rate.
        const float angle = btAtan2(normalB.cross(normalA).dot(axisA), normalB.dot(normalA));
        const float rate = (m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity()).dot(axisA);
        const float step = 1.0f / info->fps;
        int row = 5;
        auto angularRow = [&](int index) {
            SetRow(info->m_J1angularAxis + index * skip, axisA);
            SetRow(info->m_J2angularAxis + index * skip, -axisA);
            return index * skip;
        };

        if (desc.flags & kRevoluteLimitEnabled)
        {
            const float low = std::clamp(desc.limit.low.value, -kHalfTurnLimit, kHalfTurnLimit);
            const float high = std::clamp(desc.limit.high.value, -kHalfTurnLimit, kHalfTurnLimit);
            // Past an end the error is corrected like any other; short of it the angle may
            // reach the end within the step and no further.
            int lowRow = angularRow(row++);
            float lowTarget = angle < low ? k * (low - angle) : (low - angle) * info->fps;
            float lowBounce = desc.limit.low.restitution;
            if (lowBounce > 0.0f && rate < 0.0f && angle + rate * step <= low)
                lowTarget = std::max(lowTarget, -lowBounce * rate);
            info->m_constraintError[lowRow] = lowTarget;
            info->m_lowerLimit[lowRow] = 0;
            info->m_upperLimit[lowRow] = SIMD_INFINITY;

            int highRow = angularRow(row++);
            float highTarget = angle > high ? k * (high - angle) : (high - angle) * info->fps;
            float highBounce = desc.limit.high.restitution;
            if (highBounce > 0.0f && rate > 0.0f && angle + rate * step >= high)
                highTarget = std::min(highTarget, -highBounce * rate);
            info->m_constraintError[highRow] = highTarget;
            info->m_lowerLimit[highRow] = -SIMD_INFINITY;
            info->m_upperLimit[highRow] = 0;
        }

        if (desc.flags & kRevoluteMotorEnabled)
        {
            int motorRow = angularRow(row++);
            float target = std::clamp(desc.motor.velTarget, -kMaxMotorVelocity, kMaxMotorVelocity);
            float impulse = std::min(desc.motor.maxForce, FLT_MAX) * step;
            info->m_constraintError[motorRow] = target;
            // Free spin: the motor only pushes towards its target's direction.
            info->m_lowerLimit[motorRow] = desc.motor.freeSpin != 0 && target >= 0.0f ? 0.0f : -impulse;
            info->m_upperLimit[motorRow] = desc.motor.freeSpin != 0 && target < 0.0f ? 0.0f : impulse;
        }

        if (desc.flags & kRevoluteSpringEnabled)
        {
            int springRow = angularRow(row++);
            // How easily the two bodies turn about the axis.
            const float ease = axisA.dot(m_rbA.getInvInertiaTensorWorld() * (axisA * m_rbA.getAngularFactor())) +
                               axisA.dot(m_rbB.getInvInertiaTensorWorld() * (axisA * m_rbB.getAngularFactor()));
            float impulse = 0.0f;
            if (ease > 0.0f)
            {
                // A spring the step cannot sample, or a damper that would turn the motion
                // round within one step, is taken at what the step can follow.
                float spring = std::min(desc.spring.spring, 1.0f / (16.0f * ease * step * step));
                float damper = std::min(desc.spring.damper, 1.0f / (ease * step));
                impulse = -(spring * WrapAngle(angle - desc.spring.targetValue) + damper * rate) * step;
            }
            // The impulse is the spring's, whatever the row asks for.
            info->m_constraintError[springRow] = 0;
            info->m_lowerLimit[springRow] = impulse;
            info->m_upperLimit[springRow] = impulse;
        }
    }

    // The constraint takes its parameters from the descriptor alone.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    const JointImpl& m_Joint;
};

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
        if (constraint == nullptr || constraint->getUserConstraintType() != kKitJointConstraint || !constraint->isEnabled() ||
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
JointImpl::JointImpl(SceneImpl& scene, const RevoluteJointDesc& desc)
    : m_Scene(scene), m_Desc(desc), m_Constraint(nullptr), m_State(kJointSimulating), m_BreakForce(0.0f)
{
    userData = desc.userData;
    Attach();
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
    return slot == 0 || slot == 1 ? m_Desc.actor[slot] : nullptr;
}

void JointImpl::Attach()
{
    auto bodyOf = [](Actor* actor) -> btRigidBody& {
        return actor != nullptr ? *static_cast<ActorImpl*>(actor)->GetBody() : btTypedConstraint::getFixedBody();
    };
    m_Constraint = new RevoluteConstraint(*this, bodyOf(m_Desc.actor[0]), bodyOf(m_Desc.actor[1]));
    m_Constraint->setEnabled(m_State != kJointBroken);
    // Only two actors can be kept from colliding; the world's fixed body is shared and keeps
    // no references.
    bool keepApart = m_Desc.actor[0] != nullptr && m_Desc.actor[1] != nullptr &&
                     (m_Desc.jointFlags & kJointCollisionEnabled) == 0;
    m_Scene.GetWorld().addConstraint(m_Constraint, keepApart);
    if (keepApart)
        m_Scene.ForgetContactsBetween(*static_cast<ActorImpl*>(m_Desc.actor[0]), *static_cast<ActorImpl*>(m_Desc.actor[1]));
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
    for (Actor* actor : m_Desc.actor)
        if (actor != nullptr && actor->IsDynamic() && !static_cast<ActorImpl*>(actor)->IsKinematic())
            actor->WakeUp(kDefaultWakeUpCounter);
}

bool JointImpl::LoadFromDesc(const JointDesc& desc)
{
    if (desc.GetType() != kJointRevolute)
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::LoadFromDesc: the descriptor is of another joint type");
        return false;
    }
    const auto& revolute = static_cast<const RevoluteJointDesc&>(desc);
    if (!revolute.IsValid() || !m_Scene.Owns(revolute.actor[0]) || !m_Scene.Owns(revolute.actor[1]) ||
        !((revolute.actor[0] != nullptr && revolute.actor[0]->IsDynamic()) ||
          (revolute.actor[1] != nullptr && revolute.actor[1]->IsDynamic())))
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::LoadFromDesc: invalid revolute joint descriptor");
        return false;
    }
    // The constraint's bodies and its collision setting are fixed while it is in the world:
    // it is made again for the new ones.
    Detach();
    m_Desc = revolute;
    userData = revolute.userData;
    Attach();
    return true;
}

bool JointImpl::SaveToDesc(JointDesc& desc) const
{
    if (desc.GetType() != kJointRevolute)
    {
        KIT_ERROR(kErrorInvalidParameter, "Joint::SaveToDesc: the descriptor is of another joint type");
        return false;
    }
    static_cast<RevoluteJointDesc&>(desc) = m_Desc;
    desc.userData = userData;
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

// ---- The scene's joints ------------------------------------------------------------------------
bool SceneImpl::Owns(const Actor* actor) const
{
    return actor == nullptr || std::find(m_Actors.begin(), m_Actors.end(), actor) != m_Actors.end();
}

Joint* SceneImpl::CreateJoint(const JointDesc& desc)
{
    if (desc.GetType() != kJointRevolute || !desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateJoint: invalid joint descriptor");
        return nullptr;
    }
    if (!Owns(desc.actor[0]) || !Owns(desc.actor[1]))
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateJoint: an actor of the joint is not this scene's");
        return nullptr;
    }
    if (!((desc.actor[0] != nullptr && desc.actor[0]->IsDynamic()) || (desc.actor[1] != nullptr && desc.actor[1]->IsDynamic())))
    {
        KIT_ERROR(kErrorInvalidParameter, "CreateJoint: a joint needs an actor with a body");
        return nullptr;
    }
    auto* joint = new JointImpl(*this, static_cast<const RevoluteJointDesc&>(desc));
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
