// The six-degree joint. Its rows, in the order the constraint takes them:
// - linear: a row holding each locked motion at 0 along actor 1's axis; one row keeping the
//   anchor within the linear limit in the directions of the limited motions; a row per drive of
//   a motion that is not locked;
// - twist (actor 0's turn about its axis, from the twist part of the relative rotation): a
//   row holding it at 0 when locked, one per end when limited;
// - swing: when both swings are limited, one row keeping the axis inside the elliptical cone,
//   about the axis the swing turns it; otherwise per swing a row keeping the axis out of the
//   direction that swing would take it (locked, or limited at 0) or one per end of its angle
//   (limited);
// - drives of the rotation: twist and swing, or the slerp drive about actor 1's three axes,
//   each only on a motion that moves.
// The constraint reserves rows for what the descriptor enables; a row it does not need in a
// step (a cone with the axis at its centre, an angle measured across its pole) stays empty.

#include <cmath>

#include "platform/physics_kit/KitJointRows.h"

namespace physkit
{
namespace
{
// A limit angle this small holds its swing still.
constexpr float kHeldSwing = 1e-4f;
// Angles of the descriptor may be a rounding beyond half a turn.
constexpr float kAngleTolerance = 1e-4f;
constexpr float kTiny = 1e-6f;

bool IsMotion(D6Motion motion)
{
    return motion == kD6MotionLocked || motion == kD6MotionLimited || motion == kD6MotionFree;
}

bool IsAngleWithin(float value, float low, float high)
{
    return value >= low - kAngleTolerance && value <= high + kAngleTolerance;
}

btMatrix3x3 Columns(const btVector3& x, const btVector3& y, const btVector3& z)
{
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// The twist angle (about x) of a relative rotation: its part about x once the swing is taken
// off.
float TwistOf(const btQuaternion& q)
{
    return WrapJointAngle(2.0f * btAtan2(q.x(), q.w()));
}

// The swing of the axis, as a turn about y and about z of the angle the axis swung, from where
// the axis points in actor 1's frame.
void SwingOf(const btVector3& axis, float& aboutY, float& aboutZ)
{
    const float across = btSqrt(axis.y() * axis.y() + axis.z() * axis.z());
    if (across <= kTiny)
    {
        aboutY = aboutZ = 0.0f;
        return;
    }
    const float angle = btAtan2(across, axis.x());
    aboutY = -angle * axis.z() / across;
    aboutZ = angle * axis.y() / across;
}
} // namespace

bool JointLimitSoftDesc::IsValid() const
{
    return std::isfinite(value) && restitution >= 0.0f && restitution <= 1.0f && std::isfinite(spring) &&
           spring >= 0.0f && std::isfinite(damping) && damping >= 0.0f;
}

bool JointDriveDesc::IsValid() const
{
    return (driveType & ~(uint32_t)(kD6DrivePosition | kD6DriveVelocity)) == 0 && std::isfinite(spring) &&
           spring >= 0.0f && std::isfinite(damping) && damping >= 0.0f && forceLimit >= 0.0f;
}

bool D6JointDesc::IsValid() const
{
    for (D6Motion motion : {xMotion, yMotion, zMotion, swing1Motion, swing2Motion, twistMotion})
        if (!IsMotion(motion))
            return false;
    for (const JointLimitSoftDesc* limit : {&linearLimit, &swing1Limit, &swing2Limit, &twistLimit.low, &twistLimit.high})
        if (!limit->IsValid())
            return false;
    for (const JointDriveDesc* drive : {&xDrive, &yDrive, &zDrive, &swingDrive, &twistDrive, &slerpDrive})
        if (!drive->IsValid())
            return false;
    return JointDesc::IsValid() && IsComputableLength(linearLimit.value) && linearLimit.value >= 0.0f &&
           IsAngleWithin(swing1Limit.value, 0.0f, SIMD_PI) && IsAngleWithin(swing2Limit.value, 0.0f, SIMD_PI) &&
           IsAngleWithin(twistLimit.low.value, -SIMD_PI, SIMD_PI) && IsAngleWithin(twistLimit.high.value, -SIMD_PI, SIMD_PI) &&
           twistLimit.low.value <= twistLimit.high.value && IsComputable(drivePosition) && IsUnit(driveOrientation) &&
           IsComputable(driveLinearVelocity) && IsComputable(driveAngularVelocity) &&
           (projectionMode == kJointProjectNone || projectionMode == kJointProjectPointMinDistance) &&
           std::isfinite(projectionDistance) && projectionDistance >= 0.0f && std::isfinite(projectionAngle) &&
           projectionAngle >= 0.0f && std::isfinite(gearRatio) && (flags & ~(uint32_t)kD6SlerpDrive) == 0;
}

namespace
{
class D6Constraint final : public TypedJointConstraint<D6JointDesc>
{
public:
    using TypedJointConstraint::TypedJointConstraint;

    void getInfo1(btConstraintInfo1* info) override
    {
        const D6JointDesc& d = m_Desc;
        int rows = 0;
        bool anyLimited = false;
        for (int i = 0; i < 3; ++i)
        {
            rows += LinearMotion(i) == kD6MotionLocked ? 1 : 0;
            rows += LinearMotion(i) != kD6MotionLocked && LinearDrive(i).driveType != 0 ? 1 : 0;
            anyLimited = anyLimited || LinearMotion(i) == kD6MotionLimited;
        }
        rows += anyLimited ? 1 : 0;
        rows += d.twistMotion == kD6MotionLocked ? 1 : d.twistMotion == kD6MotionLimited ? 2 : 0;
        if (SwingCone())
            rows += 1;
        else
            for (int k = 0; k < 2; ++k)
                rows += SwingHeld(k) ? 1 : SwingMotion(k) == kD6MotionLimited ? 2 : 0;
        if (SlerpFlag())
        {
            if (d.slerpDrive.driveType != 0)
                rows += (d.twistMotion != kD6MotionLocked ? 1 : 0) + (SwingHeld(0) ? 0 : 1) + (SwingHeld(1) ? 0 : 1);
        }
        else
        {
            rows += d.twistDrive.driveType != 0 && d.twistMotion != kD6MotionLocked ? 1 : 0;
            if (d.swingDrive.driveType != 0)
                rows += (SwingHeld(0) ? 0 : 1) + (SwingHeld(1) ? 0 : 1);
        }
        info->m_numConstraintRows = rows;
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const D6JointDesc& d = m_Desc;
        const Frame a = FrameOfSlot(0);
        const Frame b = FrameOfSlot(1);
        const btVector3 armA = a.anchor - m_rbA.getCenterOfMassPosition();
        const btVector3 armB = b.anchor - m_rbB.getCenterOfMassPosition();
        const btVector3 axesB[3] = {b.x, b.y, b.z};
        const btVector3 apart = a.anchor - b.anchor;
        JointRows rows(*info, m_rbA, m_rbB);

        // ---- Linear ----
        btVector3 limited(0, 0, 0);
        int firstLimited = -1;
        for (int i = 0; i < 3; ++i)
        {
            const float along = apart.dot(axesB[i]);
            if (LinearMotion(i) == kD6MotionLocked)
                rows.Hold(rows.Linear(axesB[i], armA, armB), -along);
            else if (LinearMotion(i) == kD6MotionLimited)
            {
                limited += axesB[i] * along;
                firstLimited = firstLimited < 0 ? i : firstLimited;
            }
        }
        if (firstLimited >= 0)
        {
            const float reach = limited.length();
            const btVector3 out = reach > kTiny ? limited / reach : axesB[firstLimited];
            rows.SoftLimit(rows.Linear(out, armA, armB), reach, d.linearLimit.value, d.linearLimit, true);
        }
        const float targetPosition[3] = {d.drivePosition.x, d.drivePosition.y, d.drivePosition.z};
        const float targetVelocity[3] = {d.driveLinearVelocity.x, d.driveLinearVelocity.y, d.driveLinearVelocity.z};
        for (int i = 0; i < 3; ++i)
            if (LinearMotion(i) != kD6MotionLocked && LinearDrive(i).driveType != 0)
                rows.Drive(rows.Linear(axesB[i], armA, armB), LinearDrive(i), apart.dot(axesB[i]) - targetPosition[i],
                           targetVelocity[i]);

        // ---- Rotation: actor 0's frame in actor 1's ----
        const btMatrix3x3 toB = b.basis.transpose();
        btQuaternion relative;
        (toB * a.basis).getRotation(relative);
        const btVector3 axis = toB * a.x;
        const float twist = TwistOf(relative);
        if (d.twistMotion == kD6MotionLocked)
            rows.Hold(rows.Angular(a.x), -twist);
        else if (d.twistMotion == kD6MotionLimited)
        {
            const float low = std::clamp(d.twistLimit.low.value, -kJointHalfTurnLimit, kJointHalfTurnLimit);
            const float high = std::clamp(d.twistLimit.high.value, -kJointHalfTurnLimit, kJointHalfTurnLimit);
            rows.SoftLimit(rows.Angular(a.x), twist, low, d.twistLimit.low, false);
            rows.SoftLimit(rows.Angular(a.x), twist, high, d.twistLimit.high, true);
        }

        if (SwingCone())
            ConeRow(rows, b, axis);
        else
            for (int k = 0; k < 2; ++k)
                SwingRows(rows, k, a.x, b, axis);

        // ---- Drives of the rotation ----
        const btVector3 spin = ToBt(d.driveAngularVelocity);
        const btQuaternion target = ToBt(d.driveOrientation);
        if (SlerpFlag())
        {
            if (d.slerpDrive.driveType == 0)
                return;
            // The turn still to go, taken the short way round, about actor 1's axes.
            btQuaternion toGo = target * relative.inverse();
            if (toGo.w() < 0.0f)
                toGo = -toGo;
            const btVector3 turn = toGo.getAngle() > kTiny ? toGo.getAxis() * WrapJointAngle(toGo.getAngle()) : btVector3(0, 0, 0);
            const bool moves[3] = {d.twistMotion != kD6MotionLocked, !SwingHeld(0), !SwingHeld(1)};
            for (int k = 0; k < 3; ++k)
                if (moves[k])
                    rows.Drive(rows.Angular(axesB[k]), d.slerpDrive, -turn[k], spin[k]);
        }
        else
        {
            if (d.twistDrive.driveType != 0 && d.twistMotion != kD6MotionLocked)
                rows.Drive(rows.Angular(a.x), d.twistDrive, WrapJointAngle(twist - TwistOf(target)), spin.x());
            if (d.swingDrive.driveType != 0)
            {
                float swing[2], goal[2];
                SwingOf(axis, swing[0], swing[1]);
                SwingOf(quatRotate(target, btVector3(1, 0, 0)), goal[0], goal[1]);
                for (int k = 0; k < 2; ++k)
                    if (!SwingHeld(k))
                        rows.Drive(rows.Angular(axesB[k + 1]), d.swingDrive, swing[k] - goal[k], spin[k + 1]);
            }
        }
    }

    void Project() override
    {
        const D6JointDesc& d = m_Desc;
        if (d.projectionMode != kJointProjectPointMinDistance || d.xMotion != kD6MotionLocked ||
            d.yMotion != kD6MotionLocked || d.zMotion != kD6MotionLocked)
            return;
        // Actor 0 is put back against actor 1; against the world, or a body that does not
        // move, the other way round.
        int moved = Movable(0) ? 0 : Movable(1) ? 1 : -1;
        if (moved < 0)
            return;
        const Frame frames[2] = {FrameOfSlot(0), FrameOfSlot(1)};
        const Frame& self = frames[moved];
        const Frame& other = frames[1 - moved];
        btTransform correction = btTransform::getIdentity();
        bool corrected = false;
        const btVector3 apart = other.anchor - self.anchor;
        if (apart.length() > d.projectionDistance)
        {
            correction.setOrigin(apart);
            corrected = true;
        }
        if (d.twistMotion == kD6MotionLocked && d.swing1Motion == kD6MotionLocked && d.swing2Motion == kD6MotionLocked)
        {
            // The turn that lays the frame onto the other's, about the anchor it is moved to.
            btQuaternion turn;
            (other.basis * self.basis.transpose()).getRotation(turn);
            if (std::fabs(WrapJointAngle(turn.getAngle())) > d.projectionAngle)
            {
                const btVector3 pivot = self.anchor + correction.getOrigin();
                correction = btTransform(turn, pivot - quatRotate(turn, pivot)) * correction;
                corrected = true;
            }
        }
        if (!corrected)
            return;
        btRigidBody* body = static_cast<ActorImpl*>(d.actor[moved])->GetBody();
        body->proceedToTransform(correction * body->getWorldTransform());
    }

    void SetDriveOrientation(const Quat& orientation) override { m_Desc.driveOrientation = orientation; }

private:
    struct Frame
    {
        btVector3 anchor;
        btVector3 x, y, z;
        btMatrix3x3 basis;
    };

    Frame FrameOfSlot(int slot) const
    {
        const btTransform pose = JointFrameOf(m_Desc.actor[slot]);
        Frame frame;
        frame.anchor = pose * ToBt(m_Desc.localAnchor[slot]);
        frame.x = pose.getBasis() * ToBt(m_Desc.localAxis[slot]);
        frame.y = pose.getBasis() * ToBt(m_Desc.localNormal[slot]);
        frame.z = frame.x.cross(frame.y);
        frame.basis = Columns(frame.x, frame.y, frame.z);
        return frame;
    }

    D6Motion LinearMotion(int i) const { return i == 0 ? m_Desc.xMotion : i == 1 ? m_Desc.yMotion : m_Desc.zMotion; }
    const JointDriveDesc& LinearDrive(int i) const { return i == 0 ? m_Desc.xDrive : i == 1 ? m_Desc.yDrive : m_Desc.zDrive; }
    D6Motion SwingMotion(int k) const { return k == 0 ? m_Desc.swing1Motion : m_Desc.swing2Motion; }
    const JointLimitSoftDesc& SwingLimit(int k) const { return k == 0 ? m_Desc.swing1Limit : m_Desc.swing2Limit; }
    // Locked, or limited to no swing at all.
    bool SwingHeld(int k) const
    {
        return SwingMotion(k) == kD6MotionLocked || (SwingMotion(k) == kD6MotionLimited && SwingLimit(k).value <= kHeldSwing);
    }
    bool SwingCone() const
    {
        return SwingMotion(0) == kD6MotionLimited && SwingMotion(1) == kD6MotionLimited && !SwingHeld(0) && !SwingHeld(1);
    }
    // The slerp drive in place of the twist and swing drives.
    bool SlerpFlag() const { return (m_Desc.flags & kD6SlerpDrive) != 0; }
    bool Movable(int slot) const
    {
        auto* actor = static_cast<ActorImpl*>(m_Desc.actor[slot]);
        return actor != nullptr && actor->IsDynamic() && !actor->IsKinematic();
    }

    // The axis (in actor 1's frame) kept inside the cone whose half-angles are the swing 1
    // limit about y and the swing 2 limit about z: the row turns it back about the axis its
    // swing turns it about, the limit's softness weighed between the two by that direction.
    void ConeRow(JointRows& rows, const Frame& b, const btVector3& axis) const
    {
        const float across = btSqrt(axis.y() * axis.y() + axis.z() * axis.z());
        if (across <= kTiny)
            return;
        const float angle = btAtan2(across, axis.x());
        const float aboutY = -axis.z() / across;
        const float aboutZ = axis.y() / across;
        const JointLimitSoftDesc& one = m_Desc.swing1Limit;
        const JointLimitSoftDesc& two = m_Desc.swing2Limit;
        const float reach = 1.0f / btSqrt((aboutY / one.value) * (aboutY / one.value) + (aboutZ / two.value) * (aboutZ / two.value));
        const float wY = aboutY * aboutY, wZ = aboutZ * aboutZ;
        JointLimitSoftDesc limit;
        limit.restitution = wY * one.restitution + wZ * two.restitution;
        limit.spring = wY * one.spring + wZ * two.spring;
        limit.damping = wY * one.damping + wZ * two.damping;
        const btVector3 turnAxis = b.basis * btVector3(0.0f, aboutY, aboutZ);
        rows.SoftLimit(rows.Angular(turnAxis), angle, std::min(reach, kJointHalfTurnLimit), limit, true);
    }

    // Swing 1 (k 0) turns the axis about y towards -z; swing 2 (k 1) about z towards y.
    void SwingRows(JointRows& rows, int k, const btVector3& axisA, const Frame& b, const btVector3& axis) const
    {
        const btVector3& out = k == 0 ? b.z : b.y;
        if (SwingHeld(k))
        {
            // The axis stays out of the direction the swing would take it.
            rows.Hold(rows.Angular(axisA.cross(out)), -axisA.dot(out));
            return;
        }
        if (SwingMotion(k) != kD6MotionLimited)
            return;
        // The swing's angle in its own plane and how it changes with the spin (in actor 1's
        // frame): across its pole it is not measured.
        const float vx = axis.x(), vy = axis.y(), vz = axis.z();
        const float plane = k == 0 ? vx * vx + vz * vz : vx * vx + vy * vy;
        if (plane <= kTiny)
            return;
        const float angle = k == 0 ? btAtan2(-vz, vx) : btAtan2(vy, vx);
        const btVector3 rate = k == 0 ? btVector3(-vx * vy, plane, -vy * vz) / plane : btVector3(-vx * vz, -vy * vz, plane) / plane;
        const btVector3 turnAxis = b.basis * rate;
        const JointLimitSoftDesc& limit = SwingLimit(k);
        const float reach = std::min(limit.value, kJointHalfTurnLimit);
        rows.SoftLimit(rows.Angular(turnAxis), angle, -reach, limit, false);
        rows.SoftLimit(rows.Angular(turnAxis), angle, reach, limit, true);
    }
};
} // namespace

JointConstraint* MakeD6Constraint(JointImpl& joint, const JointDesc& desc, btRigidBody& bodyA, btRigidBody& bodyB)
{
    return new D6Constraint(joint, static_cast<const D6JointDesc&>(desc), bodyA, bodyB);
}
} // namespace physkit
