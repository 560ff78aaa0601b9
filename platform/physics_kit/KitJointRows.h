#pragma once
// The rows the kit's joint constraints hand the dynamics engine's solver. A row constrains one
// velocity of actor 0's body relative to actor 1's: the velocity of a point of each along a
// direction, or the spin about an axis. Its quantity (a distance, an angle) grows at that
// rate. A row holds its quantity, keeps it on one side of a limit, or applies an impulse of
// its own (springs, drives); the solver decides the impulses of the first two.
//
// Springs are applied as the impulse of the spring and the damper over the step, softened
// where the bodies are too light for the step to follow them: a spring stiffer than the step
// can sample (16 samples a period), or a damper that would turn the motion round within one
// step, is taken at what the step can follow. A spring of any stiffness then settles instead
// of exploding.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
class JointRows
{
public:
    JointRows(btTypedConstraint::btConstraintInfo2& info, const btRigidBody& bodyA, const btRigidBody& bodyB)
        : m_Info(info), m_A(bodyA), m_B(bodyB)
    {
    }

    // The next row: the velocity of A's point (at armA from its centre of mass) relative to
    // B's point (at armB) along the direction.
    int Linear(const btVector3& direction, const btVector3& armA, const btVector3& armB)
    {
        int row = m_Next++;
        Set(m_Info.m_J1linearAxis, row, direction);
        Set(m_Info.m_J1angularAxis, row, armA.cross(direction));
        Set(m_Info.m_J2linearAxis, row, -direction);
        Set(m_Info.m_J2angularAxis, row, -armB.cross(direction));
        return row;
    }
    // The next row: A's spin relative to B's about the axis (of any length: an angle whose
    // rate is the spin along it).
    int Angular(const btVector3& axis)
    {
        int row = m_Next++;
        Set(m_Info.m_J1angularAxis, row, axis);
        Set(m_Info.m_J2angularAxis, row, -axis);
        return row;
    }
    // Rows taken so far; the rest of those reserved stay empty and do nothing. A row taken
    // must be given its target (Hold, Limit, Impulse and the rest): left as it is, it would
    // hold its rate at 0.
    int Count() const { return m_Next; }

    // The row's rate now.
    float Rate(int row) const
    {
        return Dot(m_Info.m_J1linearAxis, row, m_A.getLinearVelocity()) + Dot(m_Info.m_J1angularAxis, row, m_A.getAngularVelocity()) +
               Dot(m_Info.m_J2linearAxis, row, m_B.getLinearVelocity()) + Dot(m_Info.m_J2angularAxis, row, m_B.getAngularVelocity());
    }
    // How easily an impulse moves the row: the inverse of the mass it sees.
    float Ease(int row) const
    {
        return EaseOf(m_A, Get(m_Info.m_J1linearAxis, row), Get(m_Info.m_J1angularAxis, row)) +
               EaseOf(m_B, Get(m_Info.m_J2linearAxis, row), Get(m_Info.m_J2angularAxis, row));
    }
    float Step() const { return 1.0f / m_Info.fps; }

    // The solver drives the row's rate to the target, within the impulse bounds.
    void Target(int row, float target, float lower = -SIMD_INFINITY, float upper = SIMD_INFINITY)
    {
        int at = row * m_Info.rowskip;
        m_Info.m_constraintError[at] = target;
        m_Info.m_lowerLimit[at] = lower;
        m_Info.m_upperLimit[at] = upper;
    }
    // Holds the quantity; the error (how much it must grow to be right) is corrected with the
    // step's error reduction.
    void Hold(int row, float error) { Target(row, Correction() * error); }
    // The quantity stays at or above the bound (or, upper, at or below it): past the bound the
    // error is corrected like any other, short of it the quantity may reach it within the step
    // and no further; a hit with restitution turns the rate round.
    void Limit(int row, float quantity, float bound, float restitution, bool upper)
    {
        const float side = upper ? -1.0f : 1.0f;
        // In the lower limit's terms: room above the bound, and the rate away from it.
        const float room = side * (quantity - bound);
        const float rate = side * Rate(row);
        float target = room < 0.0f ? -Correction() * room : -room * m_Info.fps;
        if (restitution > 0.0f && rate < 0.0f && room + rate * Step() <= 0.0f)
            target = std::max(target, -restitution * rate);
        Target(row, side * target, upper ? -SIMD_INFINITY : 0.0f, upper ? 0.0f : SIMD_INFINITY);
    }
    // A limit that gives when it has a spring: beyond the bound the spring and the damping push
    // back, never further out; a hard limit otherwise.
    void SoftLimit(int row, float quantity, float bound, const JointLimitSoftDesc& limit, bool upper)
    {
        if (limit.spring > 0.0f)
            SpringLimit(row, quantity, bound, limit.spring, limit.damping, upper);
        else
            Limit(row, quantity, bound, limit.restitution, upper);
    }
    // Beyond the bound the spring and the damper push the quantity back, never further out;
    // short of it the row does nothing.
    void SpringLimit(int row, float quantity, float bound, float spring, float damper, bool upper)
    {
        const float beyond = quantity - bound;
        if (upper ? beyond <= 0.0f : beyond >= 0.0f)
        {
            Impulse(row, 0.0f);
            return;
        }
        float impulse = SpringImpulse(row, spring, damper, beyond, Rate(row));
        Impulse(row, upper ? std::min(impulse, 0.0f) : std::max(impulse, 0.0f));
    }
    // The row applies this impulse, whatever the others do.
    void Impulse(int row, float impulse) { Target(row, 0.0f, impulse, impulse); }
    // The impulse of a spring and a damper over the step on the quantity's displacement from
    // its rest and its rate, softened to what the step can follow.
    float SpringImpulse(int row, float spring, float damper, float displacement, float rate) const
    {
        const float ease = Ease(row);
        if (!(ease > 0.0f))
            return 0.0f;
        const float step = Step();
        spring = std::min(spring, 1.0f / (16.0f * ease * step * step));
        damper = std::min(damper, 1.0f / (ease * step));
        return -(spring * displacement + damper * rate) * step;
    }
    // A drive: the spring towards the target position (with the position bit), the damping
    // towards the target rate (with the velocity bit; towards rest otherwise), within the
    // force limit. The position difference is given, so that angles can be wrapped.
    void Drive(int row, const JointDriveDesc& drive, float positionError, float targetRate)
    {
        if (drive.driveType == 0)
        {
            Impulse(row, 0.0f);
            return;
        }
        const float spring = (drive.driveType & kD6DrivePosition) ? drive.spring : 0.0f;
        const float rate = Rate(row) - ((drive.driveType & kD6DriveVelocity) ? targetRate : 0.0f);
        const float most = std::min(drive.forceLimit, FLT_MAX) * Step();
        Impulse(row, std::clamp(SpringImpulse(row, spring, drive.damping, positionError, rate), -most, most));
    }

private:
    float Correction() const { return m_Info.fps * m_Info.erp; }
    void Set(btScalar* rows, int row, const btVector3& value)
    {
        btScalar* at = rows + row * m_Info.rowskip;
        at[0] = value.x();
        at[1] = value.y();
        at[2] = value.z();
    }
    btVector3 Get(const btScalar* rows, int row) const
    {
        const btScalar* at = rows + row * m_Info.rowskip;
        return btVector3(at[0], at[1], at[2]);
    }
    float Dot(const btScalar* rows, int row, const btVector3& value) const { return Get(rows, row).dot(value); }
    static float EaseOf(const btRigidBody& body, const btVector3& linear, const btVector3& angular)
    {
        return body.getInvMass() * (linear * body.getLinearFactor()).dot(linear) +
               angular.dot(body.getInvInertiaTensorWorld() * (angular * body.getAngularFactor()));
    }

    btTypedConstraint::btConstraintInfo2& m_Info;
    const btRigidBody& m_A;
    const btRigidBody& m_B;
    int m_Next = 0;
};

// The frame of an actor in the world as the dynamics engine holds it; the world's for none.
inline btTransform JointFrameOf(const Actor* actor)
{
    if (actor == nullptr)
        return btTransform::getIdentity();
    return static_cast<const ActorImpl*>(actor)->ActorTransform();
}

// Angles are measured within half a turn; a limit stays a little inside it, so that the angle
// it holds can never wrap round to the other side.
constexpr float kJointHalfTurnLimit = SIMD_PI - 0.001f;

// An angle brought within half a turn either way.
inline float WrapJointAngle(float angle)
{
    angle = std::fmod(angle, 2.0f * SIMD_PI);
    if (angle > SIMD_PI)
        angle -= 2.0f * SIMD_PI;
    else if (angle < -SIMD_PI)
        angle += 2.0f * SIMD_PI;
    return angle;
}
} // namespace physkit
