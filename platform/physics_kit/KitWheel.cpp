// Wheels: a ray from the wheel's top down its travel finds the ground; a spring and a damper
// between the wheel and its body push the body up, and two tires push it along and across the
// ground by their slip curves. Every step, before the solver, for the wheels of each awake
// body.
//
// Tire forces are the curve's value at the slip, but never more than what would end the slip
// within the step: a stiff curve (the default is a million times steeper than the slip) would
// otherwise throw the wheel and the body past each other step after step. The body's share
// of that limit is split between its grounded wheels, which all push the same body.

#include <algorithm>
#include <cmath>

#include "platform/physics_kit/KitInternal.h"

namespace physkit
{
namespace
{
bool IsFiniteValue(float value)
{
    return std::isfinite(value);
}

float Clamp(float value, float limit)
{
    return std::max(-limit, std::min(limit, value));
}

// The spin after a brake that can take off at most the given speed; it never turns it round.
float Brake(float spin, float braking)
{
    return std::fabs(spin) <= braking ? 0.0f : spin - std::copysign(braking, spin);
}

// The grip of a tire along its rolling direction within one step: the impulse the ground
// gives (forward positive) so that the wheel's rim and the ground move together at the end of
// the step, never more than the slip curve allows, with the brake holding the axle.
struct Grip
{
    float radius;
    float inverseInertia;
    // The body's inverse mass at the contact along the rolling direction.
    float inverseMass;
    // The largest impulse the tire takes.
    float limit;

    // The spin at the end of the step, from the spin and the ground speed at its start; the
    // brake takes up to brakeImpulse of angular impulse.
    float Resolve(float spin, float groundSpeed, float brakeImpulse, float& impulse) const
    {
        float both = radius * radius * inverseInertia + inverseMass;
        // Rolling free: the rim meets the ground speed.
        impulse = Clamp((spin * radius - groundSpeed) / both, limit);
        float rolling = spin - impulse * radius * inverseInertia;
        if (!(brakeImpulse > 0.0f))
            return rolling;
        // Held still: the tire stops the body as far as it grips, if the brake can take what
        // that asks of the axle.
        if (inverseMass > 0.0f)
        {
            float held = Clamp(-groundSpeed / inverseMass, limit);
            float asked = spin / inverseInertia - held * radius;
            if (std::fabs(asked) <= brakeImpulse)
            {
                impulse = held;
                return 0.0f;
            }
        }
        // Slipping under the brake: the brake takes all it can against the turning wheel.
        float braked = spin - std::copysign(brakeImpulse, rolling != 0.0f ? rolling : spin) * inverseInertia;
        impulse = Clamp((braked * radius - groundSpeed) / both, limit);
        return braked - impulse * radius * inverseInertia;
    }
};

// The inverse of the body's mass as felt at the point along the direction.
float InverseMassAt(const btRigidBody& body, const btVector3& point, const btVector3& direction)
{
    return body.computeImpulseDenominator(point, direction);
}
} // namespace

// ---- Descriptors ----------------------------------------------------------------------------
bool SpringDesc::IsValid() const
{
    return IsFiniteValue(spring) && IsFiniteValue(damper) && IsFiniteValue(targetValue) && spring >= 0.0f &&
           damper >= 0.0f;
}

bool TireFunctionDesc::IsValid() const
{
    return IsFiniteValue(extremumSlip) && IsFiniteValue(extremumValue) && IsFiniteValue(asymptoteSlip) &&
           IsFiniteValue(asymptoteValue) && IsFiniteValue(stiffnessFactor) && extremumSlip > 0.0f &&
           extremumSlip < asymptoteSlip && extremumValue > 0.0f && asymptoteValue > 0.0f && stiffnessFactor >= 0.0f;
}

float TireFunctionDesc::Evaluate(float slip) const
{
    float s = std::fabs(slip);
    float value;
    if (s < extremumSlip)
    {
        // Steepest at no slip, flat at the extremum.
        float t = s / extremumSlip;
        value = extremumValue * t * (2.0f - t);
    }
    else if (s < asymptoteSlip)
    {
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        float smooth = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * smooth;
    }
    else
        value = asymptoteValue;
    return value * stiffnessFactor;
}

bool WheelShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && IsFiniteValue(radius) && radius > 0.0f && IsComputableLength(radius) &&
           IsFiniteValue(suspensionTravel) && suspensionTravel >= 0.0f && IsComputableLength(suspensionTravel) &&
           IsFiniteValue(inverseWheelMass) && inverseWheelMass > 0.0f && IsFiniteValue(brakeTorque) &&
           brakeTorque >= 0.0f && IsFiniteValue(motorTorque) && IsFiniteValue(steerAngle) && suspension.IsValid() &&
           longitudinalTireForceFunction.IsValid() && lateralTireForceFunction.IsValid();
}

// ---- Settings -------------------------------------------------------------------------------
bool ShapeImpl::CheckWheel(const char* operation) const
{
    if (m_Wheel != nullptr)
        return true;
    KIT_ERROR(kErrorInvalidOperation, "Shape::%s: refused for a %s shape", operation,
              m_Type == kShapeBox ? "box" : (m_Type == kShapeSphere ? "sphere" : "capsule"));
    return false;
}

#define KIT_WHEEL_SETTER(Name, Type, field, valid)                                                                   \
    void ShapeImpl::Set##Name(Type value)                                                                             \
    {                                                                                                                 \
        if (!CheckWheel("Set" #Name))                                                                                 \
            return;                                                                                                   \
        if (!(valid))                                                                                                 \
        {                                                                                                             \
            KIT_ERROR(kErrorInvalidParameter, "Shape::Set" #Name ": the value is refused");                           \
            return;                                                                                                   \
        }                                                                                                             \
        m_Wheel->field = value;                                                                                       \
    }

KIT_WHEEL_SETTER(SuspensionTravel, float, suspensionTravel, IsFiniteValue(value) && value >= 0.0f && IsComputableLength(value))
KIT_WHEEL_SETTER(Suspension, const SpringDesc&, suspension, value.IsValid())
KIT_WHEEL_SETTER(LongitudinalTireForceFunction, const TireFunctionDesc&, longitudinal, value.IsValid())
KIT_WHEEL_SETTER(LateralTireForceFunction, const TireFunctionDesc&, lateral, value.IsValid())
KIT_WHEEL_SETTER(InverseWheelMass, float, inverseWheelMass, IsFiniteValue(value) && value > 0.0f)
KIT_WHEEL_SETTER(WheelFlags, uint32_t, flags, true)
KIT_WHEEL_SETTER(MotorTorque, float, motorTorque, IsFiniteValue(value))
KIT_WHEEL_SETTER(BrakeTorque, float, brakeTorque, IsFiniteValue(value) && value >= 0.0f)
KIT_WHEEL_SETTER(SteerAngle, float, steerAngle, IsFiniteValue(value))
KIT_WHEEL_SETTER(AxleSpeed, float, axleSpeed, IsFiniteValue(value))
#undef KIT_WHEEL_SETTER

float ShapeImpl::GetSuspensionTravel() const { return m_Wheel != nullptr ? m_Wheel->suspensionTravel : 0.0f; }
SpringDesc ShapeImpl::GetSuspension() const { return m_Wheel != nullptr ? m_Wheel->suspension : SpringDesc(); }
TireFunctionDesc ShapeImpl::GetLongitudinalTireForceFunction() const
{
    return m_Wheel != nullptr ? m_Wheel->longitudinal : TireFunctionDesc();
}
TireFunctionDesc ShapeImpl::GetLateralTireForceFunction() const
{
    return m_Wheel != nullptr ? m_Wheel->lateral : TireFunctionDesc();
}
float ShapeImpl::GetInverseWheelMass() const { return m_Wheel != nullptr ? m_Wheel->inverseWheelMass : 0.0f; }
uint32_t ShapeImpl::GetWheelFlags() const { return m_Wheel != nullptr ? m_Wheel->flags : 0u; }
float ShapeImpl::GetMotorTorque() const { return m_Wheel != nullptr ? m_Wheel->motorTorque : 0.0f; }
float ShapeImpl::GetBrakeTorque() const { return m_Wheel != nullptr ? m_Wheel->brakeTorque : 0.0f; }
float ShapeImpl::GetSteerAngle() const { return m_Wheel != nullptr ? m_Wheel->steerAngle : 0.0f; }
float ShapeImpl::GetAxleSpeed() const { return m_Wheel != nullptr ? m_Wheel->axleSpeed : 0.0f; }

Shape* ShapeImpl::GetContact(WheelContactData& contact) const
{
    if (m_Wheel == nullptr || m_Wheel->contactShape == nullptr)
        return nullptr;
    contact = m_Wheel->contact;
    return m_Wheel->contactShape;
}

// ---- Simulation -----------------------------------------------------------------------------
void SceneImpl::UpdateWheels(float elapsed)
{
    if (!(elapsed > 0.0f))
        return;
    std::vector<GroundedWheel>& grounded = m_GroundedWheels;
    // The bodies that carry wheels, each once, in the order of their first wheel.
    std::vector<ActorImpl*>& carriers = m_WheelCarriers;
    carriers.clear();
    for (ShapeImpl* wheel : m_Wheels)
        if (std::find(carriers.begin(), carriers.end(), &wheel->GetActorImpl()) == carriers.end())
            carriers.push_back(&wheel->GetActorImpl());
    for (ActorImpl* actor : carriers)
    {
        if (!actor->IsDynamic() || !actor->IsAwake())
            continue;
        btRigidBody& body = *actor->GetBody();
        grounded.clear();
        for (ShapeImpl* wheel : actor->GetShapeImpls())
        {
            if (!wheel->IsWheel())
                continue;
            ShapeImpl::WheelState& state = *wheel->GetWheel();
            btTransform pose = actor->ChildWorldTransform(*wheel, body.getWorldTransform());
            btVector3 up = pose.getBasis().getColumn(1);
            RaycastHit hit;
            const ShapeImpl* ground = FindGround(*actor, 1u << wheel->GetGroup(), pose.getOrigin(), -up,
                                                 state.suspensionTravel + wheel->GetRadius(), hit);
            state.contactShape = const_cast<ShapeImpl*>(ground);
            if (ground != nullptr)
                grounded.push_back(GroundedWheel{wheel, ground, hit, up});
            else
            {
                // In the air the wheel spins up under its motor and down under its brake.
                float inverseInertia = 2.0f * state.inverseWheelMass / (wheel->GetRadius() * wheel->GetRadius());
                state.axleSpeed = Brake(state.axleSpeed + state.motorTorque * inverseInertia * elapsed,
                                        state.brakeTorque * inverseInertia * elapsed);
                if (!std::isfinite(state.axleSpeed))
                    state.axleSpeed = 0.0f;
            }
        }
        float share = (float)grounded.size();
        for (const GroundedWheel& g : grounded)
        {
            ShapeImpl& wheel = *g.wheel;
            ShapeImpl::WheelState& state = *wheel.GetWheel();
            float radius = wheel.GetRadius();
            float travel = state.suspensionTravel;
            btVector3 point = ToBt(g.hit.worldImpact);
            btVector3 normal = ToBt(g.hit.worldNormal);
            ActorImpl& groundActor = g.ground->GetActorImpl();
            btVector3 relative = actor->VelocityAt(point) - groundActor.VelocityAt(point);

            // Suspension: compressed by how much higher the ground stands than the fully hung
            // wheel; it pushes towards its rest position and never pulls.
            float hanging = std::min(std::max(g.hit.distance - radius, 0.0f), travel);
            float compression = travel - hanging;
            float compressionSpeed = -relative.dot(g.up);
            float inverseMassUp = InverseMassAt(body, point, g.up);
            float springForce = state.suspension.spring * (compression - state.suspension.targetValue * travel);
            float damperForce = state.suspension.damper * compressionSpeed;
            // The damper stops the compression within the step at the most.
            if (inverseMassUp > 0.0f)
                damperForce = Clamp(damperForce, std::fabs(compressionSpeed) / (elapsed * share * inverseMassUp));
            float load = std::max(springForce + damperForce, 0.0f);
            // However stiff the spring, it lifts the wheel out of the compression within the
            // step at the most: a stiffer one would only throw the body.
            if (inverseMassUp > 0.0f)
                load = std::min(load, (compression / elapsed + std::max(compressionSpeed, 0.0f)) /
                                          (elapsed * share * inverseMassUp));

            // The tire's axes on the ground.
            btTransform pose = actor->ChildWorldTransform(wheel, body.getWorldTransform());
            btVector3 forward = pose.getBasis() * btVector3(std::sin(state.steerAngle), 0.0f, std::cos(state.steerAngle));
            btVector3 along = forward - normal * forward.dot(normal);
            if (along.length2() < 1e-12f)
                along = forward;
            along.normalize();
            btVector3 across = normal.cross(along).normalized();

            // The axle: the motor, then the brake and the ground's grip together.
            float inverseInertia = 2.0f * state.inverseWheelMass / (radius * radius);
            float spin = state.axleSpeed + state.motorTorque * inverseInertia * elapsed;
            float speed = relative.dot(along);
            float longitudinalSlip = spin * radius - speed;
            float lateralSlip = relative.dot(across);
            float longitudinalForce = 0.0f, lateralForce = 0.0f;
            if (load > 0.0f)
            {
                float inverseAlong = InverseMassAt(body, point, along) * share;
                Grip grip{radius, inverseInertia, inverseAlong, state.longitudinal.Evaluate(longitudinalSlip) * elapsed};
                float impulse = 0.0f;
                spin = grip.Resolve(spin, speed, state.brakeTorque * elapsed, impulse);
                longitudinalForce = impulse / elapsed;
                float inverseAcross = InverseMassAt(body, point, across) * share;
                if (inverseAcross > 0.0f)
                    lateralForce = Clamp(-lateralSlip / (elapsed * inverseAcross), state.lateral.Evaluate(lateralSlip));
            }
            else
                spin = Brake(spin, state.brakeTorque * inverseInertia * elapsed);
            // Torques past what a float holds end in a wheel that stands still and pushes nothing.
            state.axleSpeed = std::isfinite(spin) ? spin : 0.0f;
            btVector3 force = g.up * load + along * longitudinalForce + across * lateralForce;
            if (!IsFinite(FromBt(force)))
                force.setZero();
            // A kinematic body is not pushed, and pushes nothing through its wheels.
            if (!actor->IsKinematic())
                body.applyForce(force, point - body.getCenterOfMassPosition());
            if (!actor->IsKinematic() && groundActor.IsDynamic() && !groundActor.IsKinematic())
            {
                btRigidBody& other = *groundActor.GetBody();
                other.applyForce(-force, point - other.getCenterOfMassPosition());
                other.activate();
            }

            WheelContactData& contact = state.contact;
            contact.contactPoint = FromBt(point);
            contact.contactNormal = FromBt(normal);
            contact.longitudinalDirection = FromBt(along);
            contact.lateralDirection = FromBt(across);
            contact.contactForce = load;
            contact.longitudinalSlip = longitudinalSlip;
            contact.lateralSlip = lateralSlip;
            contact.longitudinalImpulse = longitudinalForce * elapsed;
            contact.lateralImpulse = lateralForce * elapsed;
            contact.otherShapeMaterialIndex = g.ground->GetMaterial();
            contact.contactPosition = hanging;
        }
    }
}
} // namespace physkit
