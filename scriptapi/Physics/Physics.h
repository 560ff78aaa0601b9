#pragma once
// OrmelEngine.Physics, the 3D world's gravity and ray casts for scripts (ground followers and
// blob shadows cast single rays, the UI kit's event camera and the canvas event system's ray
// caster cast through everything), and OrmelEngine.RaycastHit, the hit they fill. Overloads
// with fewer arguments fill in the default layer mask, every layer but "Ignore Raycast" (2);
// the distance always comes from the caller.
#include <cstdint>

#include "scriptapi/Math/Ray.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace OrmelEngine
{
// The layout of the engine's hit record, with the collider's script object in its last field.
struct RaycastHit
{
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_FaceID;
    float m_Distance;
    Vector2 m_UV;
    Collider* m_Collider;

    Vector3 get_point() { return m_Point; }
    Vector3 get_normal() { return m_Normal; }
    float get_distance() { return m_Distance; }
    Collider* get_collider() { return m_Collider; }
    // Null for a hit without a live collider; else the collider's attached rigid body.
    Rigidbody* get_rigidbody();
    // The rigid body's transform, else the collider's; null for a hit without either.
    Transform* get_transform();
    BREVIX_VALUETYPE(RaycastHit)
};

struct Physics : brevix::Object
{
    static constexpr int32_t DefaultRaycastLayers = -5;

    static Vector3 get_gravity();
    // The nearest hit within the distance; false, with only the hit's collider cleared, when
    // there is none or the direction has no length.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float distance);
    static bool Raycast(Ray ray, RaycastHit& hitInfo, float distance, int32_t layerMask);
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance,
                                 int32_t layerMask);
    // Every shape the ray meets, in the order the physics kit finds them (not by distance);
    // an empty array for a direction without length.
    static brevix::Array<RaycastHit>* RaycastAll(Ray ray, float distance, int32_t layerMask);
    static brevix::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float distance, int32_t layerMask);

    // The bindings themselves.
    static void INTERNAL_get_gravity(Vector3& value);
    static bool INTERNAL_CALL_Internal_Raycast(Vector3& origin, Vector3& direction, RaycastHit& hitInfo, float distance,
                                               int32_t layerMask);
    static brevix::Array<RaycastHit>* INTERNAL_CALL_RaycastAll(Vector3& origin, Vector3& direction, float distance,
                                                               int32_t layerMask);
    BREVIX_CLASS(Physics)
};
} // namespace OrmelEngine
