#pragma once
// The components of 3D physics as scripts see them: OrmelEngine.Rigidbody (velocity, forces,
// centre of mass, moves), OrmelEngine.Joint (its connected body) and HingeJoint,
// OrmelEngine.Collider (enabled, trigger, its rigid body, a ray cast against it alone),
// OrmelEngine.BoxCollider (centre and size), OrmelEngine.WheelCollider (its sizes, brake, rpm
// and the ground under it) and OrmelEngine.TerrainCollider (its terrain data); the value types
// WheelHit and ForceMode.
//
// The components hold no fields of their own: every member but the default-filling overloads
// is a binding, and a null or destroyed receiver raises System.NullReferenceException natively.
// Vectors and quaternions cross by address through the INTERNAL_ forms.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/MathCommon.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Ray.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct RaycastHit;

// How a force acts; the numbers are the kit's own and reach it unchanged.
enum class ForceMode : int32_t
{
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    Acceleration = 5
};

struct Rigidbody : Component
{
    // Read every frame by every kart: inline, straight through the binding's slot.
    Vector3 get_velocity()
    {
        Vector3 velocity{};
        s_GetVelocity.Get()(this, velocity);
        return velocity;
    }
    void set_velocity(Vector3 value);
    void set_useGravity(bool value);
    void set_isKinematic(bool value);
    void set_freezeRotation(bool value);
    // In world space; forces on a kinematic body do nothing.
    void AddForce(Vector3 force, ForceMode mode);
    void AddForce(Vector3 force);
    // In the body's own space.
    void AddRelativeForce(Vector3 force, ForceMode mode);
    void AddTorque(Vector3 torque);
    void AddRelativeTorque(Vector3 torque);
    // Falls off with the distance within the radius; lifts nothing extra.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius);
    // In the body's own space.
    Vector3 get_centerOfMass();
    void set_centerOfMass(Vector3 value);
    // In world space.
    Quaternion get_rotation();
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rot);

    // The bindings themselves.
    void INTERNAL_get_velocity(Vector3& value);
    void INTERNAL_set_velocity(Vector3& value);
    void INTERNAL_get_centerOfMass(Vector3& value);
    void INTERNAL_set_centerOfMass(Vector3& value);
    void INTERNAL_get_rotation(Quaternion& value);
    static void INTERNAL_CALL_AddForce(Rigidbody* self, Vector3& force, ForceMode mode);
    static void INTERNAL_CALL_AddRelativeForce(Rigidbody* self, Vector3& force, ForceMode mode);
    static void INTERNAL_CALL_AddTorque(Rigidbody* self, Vector3& torque, ForceMode mode);
    static void INTERNAL_CALL_AddRelativeTorque(Rigidbody* self, Vector3& torque, ForceMode mode);
    static void INTERNAL_CALL_AddExplosionForce(Rigidbody* self, float explosionForce, Vector3& explosionPosition,
                                                float explosionRadius, float upwardsModifier, ForceMode mode);
    static void INTERNAL_CALL_MovePosition(Rigidbody* self, Vector3& position);
    static void INTERNAL_CALL_MoveRotation(Rigidbody* self, Quaternion& rot);
    BREVIX_CLASS(Rigidbody)

private:
    inline static InternalCallSlot<void(Rigidbody*, Vector3&)> s_GetVelocity{
        "OrmelEngine.Rigidbody::INTERNAL_get_velocity(OrmelEngine.Vector3&)"};
};

struct Joint : Component
{
    // Null attaches the joint to the world.
    void set_connectedBody(Rigidbody* value);
    BREVIX_CLASS(Joint)
};

struct HingeJoint : Joint
{
    BREVIX_CLASS(HingeJoint)
};

struct Collider : Component
{
    bool get_enabled();
    void set_enabled(bool value);
    // The body whose kit actor carries the collider's shape; null for a static collider.
    Rigidbody* get_attachedRigidbody();
    void set_isTrigger(bool value);
    // The ray against this collider alone; a hit names this collider. False for a disabled
    // collider.
    bool Raycast(Ray ray, RaycastHit& hitInfo, float distance);

    static bool Internal_Raycast(Collider* col, Ray ray, RaycastHit& hitInfo, float distance);
    static bool INTERNAL_CALL_Internal_Raycast(Collider* col, Ray& ray, RaycastHit& hitInfo, float distance);
    BREVIX_CLASS(Collider)
};

struct BoxCollider : Collider
{
    Vector3 get_center();
    void set_center(Vector3 value);
    void set_size(Vector3 value);

    void INTERNAL_get_center(Vector3& value);
    void INTERNAL_set_center(Vector3& value);
    void INTERNAL_set_size(Vector3& value);
    BREVIX_CLASS(BoxCollider)
};

// The ground under a wheel, in the layout of the engine's record.
struct WheelHit
{
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_ForwardDir;
    Vector3 m_SidewaysDir;
    float m_Force;
    float m_ForwardSlip;
    float m_SidewaysSlip;
    Collider* m_Collider;

    Collider* get_collider() { return m_Collider; }
    Vector3 get_point() { return m_Point; }
    float get_sidewaysSlip() { return m_SidewaysSlip; }
    BREVIX_VALUETYPE(WheelHit)
};

struct WheelCollider : Collider
{
    float get_radius();
    float get_suspensionDistance();
    // 0, and setting it does nothing, while the wheel has no shape.
    float get_brakeTorque();
    void set_brakeTorque(float value);
    bool get_isGrounded();
    // False in the air, with the hit left as it was.
    bool GetGroundHit(WheelHit& hit);
    float get_rpm();
    BREVIX_CLASS(WheelCollider)
};

struct TerrainData;

struct TerrainCollider : Collider
{
    void set_terrainData(TerrainData* value);
    BREVIX_CLASS(TerrainCollider)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::ForceMode)
