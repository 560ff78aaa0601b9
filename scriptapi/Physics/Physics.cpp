/*
 * Gives scripts the world's gravity and its ray casts, and lets a hit find its rigid body and
 * transform. The overloads taking a ray or no layer mask end in the same two bindings, one for a
 * single hit and one for all hits, so the casting itself is done natively. Vectors cross to the
 * native side by reference, and the wrappers pass their own copies for that. The descriptions at
 * the end register the overloads together with their default values.
 */
#include "scriptapi/Physics/Physics.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
namespace
{
// Takes only a method name and its parameter types, as the class is fixed to Physics. The #undef
// after the slots keeps the macro from clashing with others of the same name.
#define ORMEL_PHYSICS_CALL(name, args) "OrmelEngine.Physics::" name "(" args ")"

InternalCallSlot<void(Vector3&)> s_GetGravity(ORMEL_PHYSICS_CALL("INTERNAL_get_gravity", "OrmelEngine.Vector3&"));
// The argument order here, in the signature string and in INTERNAL_CALL_Internal_Raycast has to be
// the same. The hit is a by-reference parameter that the native side fills.
InternalCallSlot<bool(Vector3&, Vector3&, RaycastHit&, float, int32_t)> s_Raycast(
    ORMEL_PHYSICS_CALL("INTERNAL_CALL_Internal_Raycast", "OrmelEngine.Vector3&,OrmelEngine.Vector3&,"
                                                         "OrmelEngine.RaycastHit&,System.Single,System.Int32"));
InternalCallSlot<brevix::Array<RaycastHit>*(Vector3&, Vector3&, float, int32_t)> s_RaycastAll(ORMEL_PHYSICS_CALL(
    "INTERNAL_CALL_RaycastAll", "OrmelEngine.Vector3&,OrmelEngine.Vector3&,System.Single,System.Int32"));

#undef ORMEL_PHYSICS_CALL
} // namespace

// ---- RaycastHit -------------------------------------------------------------------------------------

Rigidbody* RaycastHit::get_rigidbody()
{
    // The collider is tested for being alive before it is asked for its body, so a miss, whose
    // collider is cleared, gives null instead of an exception.
    return Object::op_Inequality(m_Collider, nullptr) ? m_Collider->get_attachedRigidbody() : nullptr;
}

Transform* RaycastHit::get_transform()
{
    // get_rigidbody already answers null without a live collider, so this one test covers both a
    // missing collider and a collider without a body. A hit on a collider with no body goes on to
    // the collider's own transform, and a cleared hit falls through both tests to null.
    Rigidbody* body = get_rigidbody();
    if (Object::op_Inequality(body, nullptr))
        return body->get_transform();
    if (Object::op_Inequality(m_Collider, nullptr))
        return m_Collider->get_transform();
    return nullptr;
}

// ---- Physics ----------------------------------------------------------------------------------------

Vector3 Physics::get_gravity()
{
    // The binding returns its value through a reference, so it needs a local to write into.
    Vector3 gravity{};
    INTERNAL_get_gravity(gravity);
    return gravity;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance)
{
    // DefaultRaycastLayers is -5, which in two's complement has every bit set except bit 2: 1 << 2
    // is 4, and ~4 is -5. That leaves out layer 2 alone.
    return INTERNAL_CALL_Internal_Raycast(origin, direction, hitInfo, distance, DefaultRaycastLayers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask)
{
    // origin and direction are this function's own copies, so the references handed on can't reach
    // the caller's vectors. hitInfo is the caller's record and is written directly.
    return INTERNAL_CALL_Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float distance)
{
    // The fourth argument selects the overload with a mask, so this doesn't call itself.
    return Raycast(ray, hitInfo, distance, DefaultRaycastLayers);
}

bool Physics::Raycast(Ray ray, RaycastHit& hitInfo, float distance, int32_t layerMask)
{
    // The ray is split into named locals because the binding takes non-const references, which
    // can't bind to temporaries.
    Vector3 origin = ray.get_origin();
    Vector3 direction = ray.get_direction();
    return INTERNAL_CALL_Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
}

bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float distance, int32_t layerMask)
{
    return INTERNAL_CALL_Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
}

// Differs from the single cast in having no hit parameter: the hits come back as an array, whose
// order isn't sorted by distance. A caller that wants the nearest has to compare get_distance
// itself.
brevix::Array<RaycastHit>* Physics::RaycastAll(Ray ray, float distance, int32_t layerMask)
{
    Vector3 origin = ray.get_origin();
    Vector3 direction = ray.get_direction();
    return INTERNAL_CALL_RaycastAll(origin, direction, distance, layerMask);
}

brevix::Array<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float distance, int32_t layerMask)
{
    return INTERNAL_CALL_RaycastAll(origin, direction, distance, layerMask);
}

void Physics::INTERNAL_get_gravity(Vector3& value) { s_GetGravity.Get()(value); }

bool Physics::INTERNAL_CALL_Internal_Raycast(Vector3& origin, Vector3& direction, RaycastHit& hitInfo, float distance,
                                             int32_t layerMask)
{
    return s_Raycast.Get()(origin, direction, hitInfo, distance, layerMask);
}

brevix::Array<RaycastHit>* Physics::INTERNAL_CALL_RaycastAll(Vector3& origin, Vector3& direction, float distance,
                                                             int32_t layerMask)
{
    return s_RaycastAll.Get()(origin, direction, distance, layerMask);
}

// ---- Descriptions -----------------------------------------------------------------------------------

BREVIX_DEFINE_VALUETYPE(RaycastHit, kEngineImage, kEngineNamespace, "RaycastHit", kValueTypeFlags)
{
    using namespace brevix;
    using Self = RaycastHit;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The fields are registered in the order in which the struct declares them, with the collider
    // last. m_FaceID and m_UV get no accessor here.
    d.AddField("m_Point", &Self::m_Point, kFieldPrivate);
    d.AddField("m_Normal", &Self::m_Normal, kFieldPrivate);
    d.AddField("m_FaceID", &Self::m_FaceID, kFieldPrivate);
    d.AddField("m_Distance", &Self::m_Distance, kFieldPrivate);
    d.AddField("m_UV", &Self::m_UV, kFieldPrivate);
    d.AddField("m_Collider", &Self::m_Collider, kFieldPrivate);
    d.AddMethod<&Self::get_point>("get_point", kProperty);
    d.AddMethod<&Self::get_normal>("get_normal", kProperty);
    d.AddMethod<&Self::get_distance>("get_distance", kProperty);
    d.AddMethod<&Self::get_collider>("get_collider", kProperty);
    d.AddMethod<&Self::get_rigidbody>("get_rigidbody", kProperty);
    d.AddMethod<&Self::get_transform>("get_transform", kProperty);
}

// The aliases below name the exact overload types, because &Self::Raycast and &Self::RaycastAll
// are ambiguous without a cast.
BREVIX_DEFINE_CLASS(Physics, brevix::Object, kEngineImage, kEngineNamespace, "Physics", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Physics;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    // Publishes the mask under the same name that the default value texts below use.
    d.AddConstant("DefaultRaycastLayers", TypeOf<int32_t>(), DefaultRaycastLayers);
    d.AddMethod<&Self::get_gravity>("get_gravity", kStatic | kMethodSpecialName);
    AddBinding<&Self::INTERNAL_get_gravity>(d, "INTERNAL_get_gravity", kMethodPrivate, {"value"});

    // The full forms carry the defaults of their optional parameters; the shorter ones only
    // fill them in, and none of them supplies a distance.
    using RaycastVectorsMask = bool (*)(Vector3, Vector3, RaycastHit&, float, int32_t);
    using RaycastVectors = bool (*)(Vector3, Vector3, RaycastHit&, float);
    using RaycastRayMask = bool (*)(Ray, RaycastHit&, float, int32_t);
    using RaycastRay = bool (*)(Ray, RaycastHit&, float);
    Method& vectors = d.AddMethod<static_cast<RaycastVectorsMask>(&Self::Raycast)>(
        "Raycast", kStatic, {"origin", "direction", "hitInfo", "distance", "layerMask"});
    // Parameter indices count from 0: origin, direction and hitInfo are 0 to 2, so distance is 3
    // and layerMask 4.
    AddParameterDefaultValue(vectors, 3, "Mathf.Infinity");
    AddParameterDefaultValue(vectors, 4, "DefaultRaycastLayers");
    MarkExcludeFromDocs(d.AddMethod<static_cast<RaycastVectors>(&Self::Raycast)>(
        "Raycast", kStatic, {"origin", "direction", "hitInfo", "distance"}));
    Method& ray = d.AddMethod<static_cast<RaycastRayMask>(&Self::Raycast)>("Raycast", kStatic,
                                                                          {"ray", "hitInfo", "distance", "layerMask"});
    // One ray replaces two vectors, which moves each default down by one place compared with the
    // vector form.
    AddParameterDefaultValue(ray, 2, "Mathf.Infinity");
    AddParameterDefaultValue(ray, 3, "DefaultRaycastLayers");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<RaycastRay>(&Self::Raycast)>("Raycast", kStatic, {"ray", "hitInfo", "distance"}));
    d.AddMethod<&Self::Internal_Raycast>("Internal_Raycast", kMethodPrivate | kMethodStatic,
                                         {"origin", "direction", "hitInfo", "distance", "layerMask"});
    AddBinding<&Self::INTERNAL_CALL_Internal_Raycast>(d, "INTERNAL_CALL_Internal_Raycast", kMethodPrivate,
                                                      {"origin", "direction", "hitInfo", "distance", "layerMask"});

    using RaycastAllRay = Array<RaycastHit>* (*)(Ray, float, int32_t);
    using RaycastAllVectors = Array<RaycastHit>* (*)(Vector3, Vector3, float, int32_t);
    Method& allRay = d.AddMethod<static_cast<RaycastAllRay>(&Self::RaycastAll)>("RaycastAll", kStatic,
                                                                               {"ray", "distance", "layerMask"});
    // Without a hitInfo parameter the distance already stands at index 1. Adding or removing a
    // parameter means recounting these indices, since nothing here ties them to the names.
    AddParameterDefaultValue(allRay, 1, "Mathf.Infinity");
    AddParameterDefaultValue(allRay, 2, "DefaultRaycastLayers");
    Method& allVectors = d.AddMethod<static_cast<RaycastAllVectors>(&Self::RaycastAll)>(
        "RaycastAll", kStatic, {"origin", "direction", "distance", "layerMask"});
    // origin and direction take 0 and 1, so the defaults belong to 2 and 3.
    AddParameterDefaultValue(allVectors, 2, "Mathf.Infinity");
    AddParameterDefaultValue(allVectors, 3, "DefaultRaycastLayers");
    AddBinding<&Self::INTERNAL_CALL_RaycastAll>(d, "INTERNAL_CALL_RaycastAll", kMethodPrivate,
                                                {"origin", "direction", "distance", "layerMask"});
}
} // namespace OrmelEngine
