#pragma once
// OrmelEngine.Physics2D, the 2D world's queries for scripts (the canvas UI's ray casters, the
// engine's mouse events, the UI kit's event camera), and OrmelEngine.RaycastHit2D, the hit
// they answer with. Overloads with fewer arguments fill in the defaults: an infinite
// distance, the default ray-cast layers and every depth.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Ray.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Physics2D/Collider2D.h"

namespace OrmelEngine
{
// The layout of the engine's hit record, with the collider's script object in its last
// field.
struct RaycastHit2D
{
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    Collider2D* m_Collider;

    Vector2 get_point() { return m_Point; }
    Vector2 get_normal() { return m_Normal; }
    float get_fraction() { return m_Fraction; }
    Collider2D* get_collider() { return m_Collider; }
    // Null for a hit without a live collider; else the collider's attached rigid body.
    Rigidbody2D* get_rigidbody();
    // The rigid body's transform, else the collider's; null for a hit without either.
    Transform* get_transform();
    BREVIX_VALUETYPE(RaycastHit2D)
};

struct Physics2D : brevix::Object
{
    // Every layer but "Ignore Raycast" (2).
    static constexpr int32_t DefaultRaycastLayers = -5;

    // The nearest hit along the ray; a zeroed hit with a null collider when there is none.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth);
    // Every hit, nearest first; an empty array when there is none.
    static brevix::Array<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction);
    static brevix::Array<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction, float distance);
    static brevix::Array<RaycastHit2D>* RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask);
    // The colliders a 3D ray meets at their depths, nearest first, written into the array
    // as far as it has room; the number written.
    static int32_t GetRayIntersectionNonAlloc(Ray ray, brevix::Array<RaycastHit2D>* results);
    static int32_t GetRayIntersectionNonAlloc(Ray ray, brevix::Array<RaycastHit2D>* results, float distance);
    static int32_t GetRayIntersectionNonAlloc(Ray ray, brevix::Array<RaycastHit2D>* results, float distance,
                                              int32_t layerMask);
    // The collider at the lowest depth that holds the point, or null; every depth counts.
    static Collider2D* OverlapPoint(Vector2 point);
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask);
    // Every collider that holds the point, lowest depth first.
    static brevix::Array<Collider2D*>* OverlapPointAll(Vector2 point);
    static brevix::Array<Collider2D*>* OverlapPointAll(Vector2 point, int32_t layerMask);

    // The bindings themselves.
    static void Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit);
    static void INTERNAL_CALL_Internal_Raycast(Vector2& origin, Vector2& direction, float distance, int32_t layerMask,
                                               float minDepth, float maxDepth, RaycastHit2D& raycastHit);
    static brevix::Array<RaycastHit2D>* INTERNAL_CALL_RaycastAll(Vector2& origin, Vector2& direction, float distance,
                                                                 int32_t layerMask, float minDepth, float maxDepth);
    static int32_t INTERNAL_CALL_GetRayIntersectionNonAlloc(Ray& ray, brevix::Array<RaycastHit2D>* results,
                                                            float distance, int32_t layerMask);
    static Collider2D* INTERNAL_CALL_OverlapPoint(Vector2& point, int32_t layerMask, float minDepth, float maxDepth);
    static brevix::Array<Collider2D*>* INTERNAL_CALL_OverlapPointAll(Vector2& point, int32_t layerMask, float minDepth,
                                                                     float maxDepth);
    BREVIX_CLASS(Physics2D)
};
} // namespace OrmelEngine
