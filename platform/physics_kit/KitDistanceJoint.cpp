// The distance joint: one row along the line between the two anchors for each end the flags
// enable, the maximum only pulling the anchors together and the minimum only pushing them
// apart. Without the spring an end is hard (the distance may reach it within the step and no
// further); with it, the spring and the damper act beyond the end.

#include "platform/physics_kit/KitJointRows.h"

namespace physkit
{
bool DistanceJointDesc::IsValid() const
{
    const uint32_t known = kDistanceMaxEnabled | kDistanceMinEnabled | kDistanceSpringEnabled;
    const bool bothEnds = (flags & kDistanceMaxEnabled) && (flags & kDistanceMinEnabled);
    return JointDesc::IsValid() && IsComputableLength(maxDistance) && IsComputableLength(minDistance) &&
           maxDistance >= 0.0f && minDistance >= 0.0f && !(bothEnds && minDistance > maxDistance) && spring.IsValid() &&
           (flags & ~known) == 0;
}

namespace
{
class DistanceConstraint final : public TypedJointConstraint<DistanceJointDesc>
{
public:
    using TypedJointConstraint::TypedJointConstraint;

    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows =
            ((m_Desc.flags & kDistanceMaxEnabled) ? 1 : 0) + ((m_Desc.flags & kDistanceMinEnabled) ? 1 : 0);
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const btVector3 anchorA = JointFrameOf(m_Desc.actor[0]) * ToBt(m_Desc.localAnchor[0]);
        const btVector3 anchorB = JointFrameOf(m_Desc.actor[1]) * ToBt(m_Desc.localAnchor[1]);
        const btVector3 armA = anchorA - m_rbA.getCenterOfMassPosition();
        const btVector3 armB = anchorB - m_rbB.getCenterOfMassPosition();
        const btVector3 apart = anchorA - anchorB;
        const float distance = apart.length();
        // Anchors on top of each other have no line between them: the last one stands in.
        if (distance > kMinimumLine)
            m_Direction = apart / distance;
        JointRows rows(*info, m_rbA, m_rbB);
        const bool spring = (m_Desc.flags & kDistanceSpringEnabled) != 0;
        auto end = [&](float bound, bool upper) {
            int row = rows.Linear(m_Direction, armA, armB);
            if (spring)
                rows.SpringLimit(row, distance, bound, m_Desc.spring.spring, m_Desc.spring.damper, upper);
            else
                rows.Limit(row, distance, bound, 0.0f, upper);
        };
        if (m_Desc.flags & kDistanceMaxEnabled)
            end(m_Desc.maxDistance, true);
        if (m_Desc.flags & kDistanceMinEnabled)
            end(m_Desc.minDistance, false);
    }

private:
    static constexpr float kMinimumLine = 1e-6f;
    btVector3 m_Direction{1.0f, 0.0f, 0.0f};
};
} // namespace

JointConstraint* MakeDistanceConstraint(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB)
{
    return new DistanceConstraint(joint, static_cast<const DistanceJointDesc&>(desc), bodyA, bodyB);
}
} // namespace physkit
