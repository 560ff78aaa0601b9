/*
 * Answers scripts' 2D ray casts, ray intersections and point overlaps by handing them to engine
 * functions, and registers the types with the script runtime. A shorter overload fills in defaults
 * and calls a fuller one; the fullest public form of a query then reaches a by-reference binding,
 * which fetches the engine function from its slot and calls it. The accessors of a hit work out
 * the rigid body and transform from its collider when asked. The descriptions at the end repeat
 * names, parameter order and defaults in text, so a change to a signature has to be made in the
 * slot, the method and the description together.
 */
#include "scriptapi/Physics2D/Physics2D.h"

#include <limits>

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
namespace
{
// Joins string literals into the full signature by which a slot names its engine function; both
// arguments must therefore be literals. OverlapPoint, for example, gives
// "OrmelEngine.Physics2D::INTERNAL_CALL_OverlapPoint(OrmelEngine.Vector2&,System.Int32,System.Single,System.Single)".
#define ORMEL_PHYSICS2D_CALL(name, args) "OrmelEngine.Physics2D::" name "(" args ")"

// The parameters are stated twice, as a C++ function type and as text, and the compiler does not
// compare the two. The hit travels back through the last reference, so the function itself returns
// nothing.
InternalCallSlot<void(Vector2&, Vector2&, float, int32_t, float, float, RaycastHit2D&)> s_Raycast(ORMEL_PHYSICS2D_CALL(
    "INTERNAL_CALL_Internal_Raycast", "OrmelEngine.Vector2&,OrmelEngine.Vector2&,System.Single,System.Int32,System.Single,"
                                      "System.Single,OrmelEngine.RaycastHit2D&"));
// Same inputs as the single cast, but the hits come back as a managed array instead of through a
// reference.
InternalCallSlot<brevix::Array<RaycastHit2D>*(Vector2&, Vector2&, float, int32_t, float, float)> s_RaycastAll(
    ORMEL_PHYSICS2D_CALL("INTERNAL_CALL_RaycastAll", "OrmelEngine.Vector2&,OrmelEngine.Vector2&,System.Single,"
                                                     "System.Int32,System.Single,System.Single"));
// Takes no depth range, unlike the other slots here. The array is passed as an object and so has
// no "&" in the text, while the ray is passed by address and has one.
InternalCallSlot<int32_t(Ray&, brevix::Array<RaycastHit2D>*, float, int32_t)> s_GetRayIntersectionNonAlloc(
    ORMEL_PHYSICS2D_CALL("INTERNAL_CALL_GetRayIntersectionNonAlloc",
                         "OrmelEngine.Ray&,OrmelEngine.RaycastHit2D[],System.Single,System.Int32"));
// The text names no return type, so this slot and the next differ in it by method name alone; the
// C++ type is what tells one collider from an array of them.
InternalCallSlot<Collider2D*(Vector2&, int32_t, float, float)> s_OverlapPoint(
    ORMEL_PHYSICS2D_CALL("INTERNAL_CALL_OverlapPoint", "OrmelEngine.Vector2&,System.Int32,System.Single,System.Single"));
InternalCallSlot<brevix::Array<Collider2D*>*(Vector2&, int32_t, float, float)> s_OverlapPointAll(ORMEL_PHYSICS2D_CALL(
    "INTERNAL_CALL_OverlapPointAll", "OrmelEngine.Vector2&,System.Int32,System.Single,System.Single"));

#undef ORMEL_PHYSICS2D_CALL

// Serves as an unlimited distance, and with its negative as a depth range that shuts out no depth.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Every public member makes sure the class is initialised before its first use, as the
// script compiler's code does for a class with static state.
void EnsureInitialized()
{
    // A short overload calls this and then a fuller overload that calls it again, so one query can
    // pass here more than once.
    brevix::RunClassInit(Physics2D::StaticClass());
}
} // namespace

// ---- RaycastHit2D ---------------------------------------------------------------------------------

Rigidbody2D* RaycastHit2D::get_rigidbody()
{
    // The engine's own inequality replaces a plain pointer test so that a destroyed collider
    // counts as none; asking such a collider for its body would raise
    // System.NullReferenceException.
    return Object::op_Inequality(m_Collider, nullptr) ? m_Collider->get_attachedRigidbody() : nullptr;
}

// Prefers the body's transform because a collider may sit on a different object from the rigid
// body that carries it.
Transform* RaycastHit2D::get_transform()
{
    // Null here has two causes, no live collider or a collider without a body; the second test
    // below tells them apart.
    Rigidbody2D* body = get_rigidbody();
    if (Object::op_Inequality(body, nullptr))
        return body->get_transform();
    // Reached for a live collider without a rigid body, such as one on the world's ground body.
    if (Object::op_Inequality(m_Collider, nullptr))
        return m_Collider->get_transform();
    // A cast that met nothing ends here, since its zeroed hit has a null collider.
    return nullptr;
}

// ---- Physics2D ------------------------------------------------------------------------------------

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction)
{
    // Runs before any other work of the query, as in the other public queries.
    EnsureInitialized();
    // The default mask is -5, in two's complement all bits set but bit 2 (...11111011), so layer 2
    // alone is skipped.
    return Raycast(origin, direction, kInfinity, DefaultRaycastLayers, -kInfinity, kInfinity);
}

// Limits the length only; layers and depths keep their defaults.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance)
{
    EnsureInitialized();
    return Raycast(origin, direction, distance, DefaultRaycastLayers, -kInfinity, kInfinity);
}

// The mask replaces the default one entirely, so layer 2 is hit again if its bit is set in it.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    EnsureInitialized();
    return Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

// The three shorter forms all end here, which makes this the single place where a ray cast's
// result is created and returned.
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth)
{
    EnsureInitialized();
    // Zeroed first, so a call that writes nothing still returns a hit with a null collider, which
    // is how callers recognise a miss.
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}

// Goes straight to the four-argument form with both defaults, not through the three-argument one.
brevix::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction)
{
    EnsureInitialized();
    return RaycastAll(origin, direction, kInfinity, DefaultRaycastLayers);
}

brevix::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance)
{
    EnsureInitialized();
    return RaycastAll(origin, direction, distance, DefaultRaycastLayers);
}

// The fullest form of this query: scripts cannot narrow the depth range here as they can with
// Raycast.
brevix::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask)
{
    EnsureInitialized();
    // The binding takes non-const references, which bind to this method's own by-value parameters.
    // The caller's vectors stay as they were, whatever happens to the copies.
    return INTERNAL_CALL_RaycastAll(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

// An unlimited distance and the default layers are filled in; the caller's array is passed on as
// it is.
int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, brevix::Array<RaycastHit2D>* results)
{
    EnsureInitialized();
    return GetRayIntersectionNonAlloc(ray, results, kInfinity, DefaultRaycastLayers);
}

int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, brevix::Array<RaycastHit2D>* results, float distance)
{
    EnsureInitialized();
    return GetRayIntersectionNonAlloc(ray, results, distance, DefaultRaycastLayers);
}

// The caller supplies the array and can use it again for later queries, which spares an allocation
// per call. The returned count, not the array's length, tells how many elements belong to this
// query.
int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, brevix::Array<RaycastHit2D>* results, float distance,
                                              int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_GetRayIntersectionNonAlloc(ray, results, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point)
{
    EnsureInitialized();
    return OverlapPoint(point, DefaultRaycastLayers);
}

// Gives the mask a choice but fixes the depth range to everything, so overlapping colliders are
// separated by depth order alone.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_OverlapPoint(point, layerMask, -kInfinity, kInfinity);
}

brevix::Array<Collider2D*>* Physics2D::OverlapPointAll(Vector2 point)
{
    EnsureInitialized();
    return OverlapPointAll(point, DefaultRaycastLayers);
}

// Passes the same arguments as OverlapPoint, so a point that yields null there should be read here
// as an array without elements.
brevix::Array<Collider2D*>* Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask)
{
    EnsureInitialized();
    return INTERNAL_CALL_OverlapPointAll(point, layerMask, -kInfinity, kInfinity);
}

// Takes the vectors by value so that they can be lent to the binding by address; the hit reference
// passes through untouched and still names the local variable of Raycast.
void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D& raycastHit)
{
    INTERNAL_CALL_Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, raycastHit);
}

void Physics2D::INTERNAL_CALL_Internal_Raycast(Vector2& origin, Vector2& direction, float distance, int32_t layerMask,
                                               float minDepth, float maxDepth, RaycastHit2D& raycastHit)
{
    // The slot supplies the engine function and the call follows at once. The argument order must
    // be that of the slot's function type.
    s_Raycast.Get()(origin, direction, distance, layerMask, minDepth, maxDepth, raycastHit);
}

brevix::Array<RaycastHit2D>* Physics2D::INTERNAL_CALL_RaycastAll(Vector2& origin, Vector2& direction, float distance,
                                                                 int32_t layerMask, float minDepth, float maxDepth)
{
    // The array is returned as the engine made it, without a copy or a check.
    return s_RaycastAll.Get()(origin, direction, distance, layerMask, minDepth, maxDepth);
}

int32_t Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc(Ray& ray, brevix::Array<RaycastHit2D>* results,
                                                            float distance, int32_t layerMask)
{
    // The count comes back unchanged; the hits themselves are in the caller's array.
    return s_GetRayIntersectionNonAlloc.Get()(ray, results, distance, layerMask);
}

Collider2D* Physics2D::INTERNAL_CALL_OverlapPoint(Vector2& point, int32_t layerMask, float minDepth, float maxDepth)
{
    // Depth bounds follow the mask here, with no distance between them as the ray casts have.
    return s_OverlapPoint.Get()(point, layerMask, minDepth, maxDepth);
}

brevix::Array<Collider2D*>* Physics2D::INTERNAL_CALL_OverlapPointAll(Vector2& point, int32_t layerMask, float minDepth,
                                                                     float maxDepth)
{
    return s_OverlapPointAll.Get()(point, layerMask, minDepth, maxDepth);
}

// ---- Descriptions ---------------------------------------------------------------------------------

BREVIX_DEFINE_VALUETYPE(RaycastHit2D, kEngineImage, kEngineNamespace, "RaycastHit2D", kValueTypeFlags)
{
    using namespace brevix;
    using Self = RaycastHit2D;
    // The special-name flag marks the methods as property accessors, so that scripts see get_point
    // as the property "point".
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Fields are added in the order in which the struct declares them, ending with the collider
    // reference. They are private to scripts; the centroid and the distance have no accessor among
    // the methods below.
    d.AddField("m_Centroid", &Self::m_Centroid, kFieldPrivate);
    d.AddField("m_Point", &Self::m_Point, kFieldPrivate);
    d.AddField("m_Normal", &Self::m_Normal, kFieldPrivate);
    d.AddField("m_Distance", &Self::m_Distance, kFieldPrivate);
    d.AddField("m_Fraction", &Self::m_Fraction, kFieldPrivate);
    d.AddField("m_Collider", &Self::m_Collider, kFieldPrivate);
    d.AddMethod<&Self::get_point>("get_point", kProperty);
    d.AddMethod<&Self::get_normal>("get_normal", kProperty);
    d.AddMethod<&Self::get_fraction>("get_fraction", kProperty);
    d.AddMethod<&Self::get_collider>("get_collider", kProperty);
    // This accessor and the next compute their answer at each call instead of reading a stored
    // field.
    d.AddMethod<&Self::get_rigidbody>("get_rigidbody", kProperty);
    d.AddMethod<&Self::get_transform>("get_transform", kProperty);
}

// Describes the class query by query: the full form with its default values, the shorter
// overloads, then the engine binding. Parameter names are given by position and have to follow the
// C++ signature.
BREVIX_DEFINE_CLASS(Physics2D, brevix::Object, kEngineImage, kEngineNamespace, "Physics2D", kStaticClassFlags)
{
    using namespace brevix;
    using Self = Physics2D;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    // Published under the same name that the default-value texts below use for the mask.
    d.AddConstant("DefaultRaycastLayers", TypeOf<int32_t>(), DefaultRaycastLayers);

    // The full forms carry the defaults of their optional parameters; the shorter ones only
    // fill them in.
    auto defaults = [](Method& method, int32_t first, std::initializer_list<const char*> values) -> Method& {
        // Counts from the zero-based position of the first optional parameter. With first = 2 and
        // four values, parameters 2 to 5 are filled: distance, layerMask, minDepth and maxDepth.
        int32_t index = first;
        for (const char* value : values)
            AddParameterDefaultValue(method, index++, value);
        return method;
    };
    using RaycastFull = RaycastHit2D (*)(Vector2, Vector2, float, int32_t, float, float);
    using RaycastMask = RaycastHit2D (*)(Vector2, Vector2, float, int32_t);
    using RaycastDistance = RaycastHit2D (*)(Vector2, Vector2, float);
    using RaycastShort = RaycastHit2D (*)(Vector2, Vector2);
    // The cast picks one of the four overloads, since the bare name would be ambiguous. The texts
    // state the values that the shorter overloads pass in code, so the two must change together.
    defaults(d.AddMethod<static_cast<RaycastFull>(&Self::Raycast)>(
                 "Raycast", kStatic, {"origin", "direction", "distance", "layerMask", "minDepth", "maxDepth"}),
             2, {"Mathf.Infinity", "DefaultRaycastLayers", "-Mathf.Infinity", "Mathf.Infinity"});
    MarkExcludeFromDocs(d.AddMethod<static_cast<RaycastMask>(&Self::Raycast)>(
        "Raycast", kStatic, {"origin", "direction", "distance", "layerMask"}));
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<RaycastDistance>(&Self::Raycast)>("Raycast", kStatic, {"origin", "direction", "distance"}));
    MarkExcludeFromDocs(d.AddMethod<static_cast<RaycastShort>(&Self::Raycast)>("Raycast", kStatic, {"origin", "direction"}));
    d.AddMethod<&Self::Internal_Raycast>("Internal_Raycast", kMethodPrivate | kMethodStatic,
                                         {"origin", "direction", "distance", "layerMask", "minDepth", "maxDepth",
                                          "raycastHit"});
    AddBinding<&Self::INTERNAL_CALL_Internal_Raycast>(
        d, "INTERNAL_CALL_Internal_Raycast", kMethodPrivate,
        {"origin", "direction", "distance", "layerMask", "minDepth", "maxDepth", "raycastHit"});

    using RaycastAllMask = Array<RaycastHit2D>* (*)(Vector2, Vector2, float, int32_t);
    using RaycastAllDistance = Array<RaycastHit2D>* (*)(Vector2, Vector2, float);
    using RaycastAllShort = Array<RaycastHit2D>* (*)(Vector2, Vector2);
    // Two values from position 2 cover distance and layerMask; this form has no depth parameters
    // to follow them.
    defaults(d.AddMethod<static_cast<RaycastAllMask>(&Self::RaycastAll)>(
                 "RaycastAll", kStatic, {"origin", "direction", "distance", "layerMask"}),
             2, {"Mathf.Infinity", "DefaultRaycastLayers"});
    MarkExcludeFromDocs(d.AddMethod<static_cast<RaycastAllDistance>(&Self::RaycastAll)>(
        "RaycastAll", kStatic, {"origin", "direction", "distance"}));
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<RaycastAllShort>(&Self::RaycastAll)>("RaycastAll", kStatic, {"origin", "direction"}));
    AddBinding<&Self::INTERNAL_CALL_RaycastAll>(d, "INTERNAL_CALL_RaycastAll", kMethodPrivate,
                                                {"origin", "direction", "distance", "layerMask", "minDepth", "maxDepth"});

    using IntersectionMask = int32_t (*)(Ray, Array<RaycastHit2D>*, float, int32_t);
    using IntersectionDistance = int32_t (*)(Ray, Array<RaycastHit2D>*, float);
    using IntersectionShort = int32_t (*)(Ray, Array<RaycastHit2D>*);
    // The ray and the result array stay required, so the defaults start at position 2.
    defaults(d.AddMethod<static_cast<IntersectionMask>(&Self::GetRayIntersectionNonAlloc)>(
                 "GetRayIntersectionNonAlloc", kStatic, {"ray", "results", "distance", "layerMask"}),
             2, {"Mathf.Infinity", "DefaultRaycastLayers"});
    MarkExcludeFromDocs(d.AddMethod<static_cast<IntersectionDistance>(&Self::GetRayIntersectionNonAlloc)>(
        "GetRayIntersectionNonAlloc", kStatic, {"ray", "results", "distance"}));
    MarkExcludeFromDocs(d.AddMethod<static_cast<IntersectionShort>(&Self::GetRayIntersectionNonAlloc)>(
        "GetRayIntersectionNonAlloc", kStatic, {"ray", "results"}));
    AddBinding<&Self::INTERNAL_CALL_GetRayIntersectionNonAlloc>(d, "INTERNAL_CALL_GetRayIntersectionNonAlloc",
                                                                kMethodPrivate, {"ray", "results", "distance", "layerMask"});

    using OverlapPointMask = Collider2D* (*)(Vector2, int32_t);
    using OverlapPointShort = Collider2D* (*)(Vector2);
    // Here the mask directly follows the point, so its default belongs to position 1.
    defaults(d.AddMethod<static_cast<OverlapPointMask>(&Self::OverlapPoint)>("OverlapPoint", kStatic, {"point", "layerMask"}),
             1, {"DefaultRaycastLayers"});
    MarkExcludeFromDocs(d.AddMethod<static_cast<OverlapPointShort>(&Self::OverlapPoint)>("OverlapPoint", kStatic, {"point"}));
    AddBinding<&Self::INTERNAL_CALL_OverlapPoint>(d, "INTERNAL_CALL_OverlapPoint", kMethodPrivate,
                                                  {"point", "layerMask", "minDepth", "maxDepth"});

    using OverlapPointAllMask = Array<Collider2D*>* (*)(Vector2, int32_t);
    using OverlapPointAllShort = Array<Collider2D*>* (*)(Vector2);
    defaults(d.AddMethod<static_cast<OverlapPointAllMask>(&Self::OverlapPointAll)>("OverlapPointAll", kStatic,
                                                                                   {"point", "layerMask"}),
             1, {"DefaultRaycastLayers"});
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<OverlapPointAllShort>(&Self::OverlapPointAll)>("OverlapPointAll", kStatic, {"point"}));
    // The depth bounds appear on the binding only; the public forms always pass the unlimited
    // range.
    AddBinding<&Self::INTERNAL_CALL_OverlapPointAll>(d, "INTERNAL_CALL_OverlapPointAll", kMethodPrivate,
                                                     {"point", "layerMask", "minDepth", "maxDepth"});
}
} // namespace OrmelEngine
