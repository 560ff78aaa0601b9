// The internal calls of 2D physics: the queries of OrmelEngine.Physics2D, the attached rigid
// body and trigger switch of OrmelEngine.Collider2D, the centre and size of
// OrmelEngine.BoxCollider2D; and the conversion of the 2D collision record that collision
// messages carry into the OrmelEngine.Collision2D a script method receives.
//
// Hit records cross to scripts in the layout of the engine's record, but each one is written
// element by element with the collider's script object: script memory never holds a native
// address, not even for the moment between a query and its conversion.
#include <algorithm>
#include <cstddef>

#include "Runtime/Brevix/BrevixBehaviourMessages.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// OrmelEngine.RaycastHit2D: the engine's record with the collider's script object.
struct ScriptRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObject* collider;
};
static_assert(sizeof(ScriptRaycastHit2D) == sizeof(RaycastHit2DRecord) &&
                  offsetof(ScriptRaycastHit2D, collider) == offsetof(RaycastHit2DRecord, collider),
              "the script hit has the engine record's layout");

// OrmelEngine.ContactPoint2D.
struct ScriptContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    ScriptingObject* collider;
    ScriptingObject* otherCollider;
};

ScriptRaycastHit2D ToScript(const RaycastHit2DRecord& hit)
{
    return ScriptRaycastHit2D{hit.centroid, hit.point, hit.normal, hit.distance, hit.fraction, ScriptObjectFor(hit.collider)};
}

ScriptingClassPtr HitClass()
{
    const CommonScriptingClasses* common = CommonClasses();
    return common != nullptr ? ValueClassOfSize(common->raycastHit2D, sizeof(ScriptRaycastHit2D)) : nullptr;
}

// A new RaycastHit2D[] with the hits; null when the script API lacks the type.
ScriptingArray* NewHitArray(const dynamic_array<RaycastHit2DRecord>& hits)
{
    ScriptingClassPtr klass = HitClass();
    if (klass == nullptr)
        return nullptr;
    ScriptingArray* array = ScriptArrayNew(klass, (uint32_t)hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        *static_cast<ScriptRaycastHit2D*>(ScriptArrayElementAddress(array, (int32_t)i, sizeof(ScriptRaycastHit2D))) =
            ToScript(hits[i]);
    return array;
}

// ---- OrmelEngine.Physics2D --------------------------------------------------------------------------

void Physics2D_INTERNAL_CALL_Internal_Raycast(Vector2f& origin, Vector2f& direction, float distance, int32_t layerMask,
                                              float minDepth, float maxDepth, ScriptRaycastHit2D& hit)
{
    Physics2DManager* manager = GetPhysics2DManagerPtr();
    RaycastHit2DRecord found;
    // Without a hit the caller's record stays as it was.
    if (manager != nullptr && manager->Raycast(origin, direction, layerMask, &found, 1, distance, minDepth, maxDepth) == 1)
        hit = ToScript(found);
}

ScriptingArray* Physics2D_INTERNAL_CALL_RaycastAll(Vector2f& origin, Vector2f& direction, float distance,
                                                   int32_t layerMask, float minDepth, float maxDepth)
{
    dynamic_array<RaycastHit2DRecord> hits(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManagerPtr())
        manager->RaycastAll(origin, direction, layerMask, hits, distance, minDepth, maxDepth);
    return NewHitArray(hits);
}

int32_t Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(Ray& ray, ScriptingArray* results, float distance,
                                                           int32_t layerMask)
{
    ScriptingClassPtr klass = HitClass();
    // Only an array of hits has room for hits.
    uint32_t capacity = klass != nullptr && results != nullptr && ScriptObjectClass(results) == ScriptArrayClassOf(klass, 1)
                            ? ScriptArrayLength(results)
                            : 0;
    Physics2DManager* manager = GetPhysics2DManagerPtr();
    if (capacity == 0 || manager == nullptr)
        return 0;
    dynamic_array<RaycastHit2DRecord> hits(kMemTempAlloc);
    manager->GetRayIntersection(ray, layerMask, hits, distance);
    size_t count = std::min<size_t>(capacity, hits.size());
    for (size_t i = 0; i < count; ++i)
        *static_cast<ScriptRaycastHit2D*>(ScriptArrayElementAddress(results, (int32_t)i, sizeof(ScriptRaycastHit2D))) =
            ToScript(hits[i]);
    return (int32_t)count;
}

ScriptingObject* Physics2D_INTERNAL_CALL_OverlapPoint(Vector2f& point, int32_t layerMask, float minDepth, float maxDepth)
{
    Physics2DManager* manager = GetPhysics2DManagerPtr();
    return manager != nullptr ? ScriptObjectFor(manager->OverlapPoint(point, layerMask, minDepth, maxDepth)) : nullptr;
}

ScriptingArray* Physics2D_INTERNAL_CALL_OverlapPointAll(Vector2f& point, int32_t layerMask, float minDepth,
                                                        float maxDepth)
{
    ScriptingManager* scripting = GetScriptingManagerPtr();
    ScriptingClassPtr klass = scripting != nullptr ? scripting->ClassForNativeClassId(kClassCollider2D) : nullptr;
    if (klass == nullptr)
        return nullptr;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    if (Physics2DManager* manager = GetPhysics2DManagerPtr())
        manager->OverlapPointAll(point, layerMask, colliders, minDepth, maxDepth);
    ScriptingArray* array = ScriptArrayNew(klass, (uint32_t)colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
        ScriptArraySetPointer(array, (int32_t)i, ScriptObjectFor(colliders[i]));
    return array;
}

// ---- OrmelEngine.Collider2D and BoxCollider2D ----------------------------------------------------------

void Collider2D_set_isTrigger(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Collider2D>(self)->SetIsTrigger(value);
}

ScriptingObject* Collider2D_get_attachedRigidbody(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeObjectOrThrow<Collider2D>(self)->GetAttachedRigidbody());
}

void BoxCollider2D_INTERNAL_set_center(ScriptingObject* self, Vector2f& value)
{
    GetNativeObjectOrThrow<BoxCollider2D>(self)->SetCenter(value);
}

void BoxCollider2D_INTERNAL_set_size(ScriptingObject* self, Vector2f& value)
{
    GetNativeObjectOrThrow<BoxCollider2D>(self)->SetSize(value);
}

const InternalCallRegistration kPhysics2DInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Physics2D, INTERNAL_CALL_Internal_Raycast),
    ORMEL_INTERNAL_CALL(Physics2D, INTERNAL_CALL_RaycastAll),
    ORMEL_INTERNAL_CALL(Physics2D, INTERNAL_CALL_GetRayIntersectionNonAlloc),
    ORMEL_INTERNAL_CALL(Physics2D, INTERNAL_CALL_OverlapPoint),
    ORMEL_INTERNAL_CALL(Physics2D, INTERNAL_CALL_OverlapPointAll),
    ORMEL_INTERNAL_CALL(Collider2D, set_isTrigger),
    ORMEL_INTERNAL_CALL(Collider2D, get_attachedRigidbody),
    ORMEL_INTERNAL_CALL(BoxCollider2D, INTERNAL_set_center),
    ORMEL_INTERNAL_CALL(BoxCollider2D, INTERNAL_set_size),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kPhysics2DInternalCalls);

// ---- Collision messages ----------------------------------------------------------------------------

// The record of a collision message as its receiver sees it: the other side's rigid body
// and collider, the receiver's velocity relative to the other side's, and the contact points
// with normals that point towards the receiver. The record keeps velocity and normal from
// side A towards side B, so side A's view turns them round.
ScriptingObject* CreateCollision2DObject(void* argument)
{
    const CommonScriptingClasses* common = CommonClasses();
    ScriptingClassPtr collisionClass = common != nullptr ? common->collision2D : nullptr;
    ScriptingClassPtr pointClass =
        common != nullptr ? ValueClassOfSize(common->contactPoint2D, sizeof(ScriptContactPoint2D)) : nullptr;
    if (argument == nullptr || collisionClass == nullptr || pointClass == nullptr)
        return nullptr;
    const ContactRecord2D& record = *static_cast<const ContactRecord2D*>(argument);
    bool sideA = record.sideA;
    float sign = sideA ? -1.0f : 1.0f;
    ScriptingObject* rigidbody = ScriptObjectFor(sideA ? record.rigidbodyB : record.rigidbodyA);
    ScriptingObject* collider = ScriptObjectFor(sideA ? record.colliderB : record.colliderA);
    ScriptingObject* otherCollider = ScriptObjectFor(sideA ? record.colliderA : record.colliderB);

    int32_t pointCount = std::clamp(record.pointCount, 0, 2);
    ScriptingArray* contacts = ScriptArrayNew(pointClass, (uint32_t)pointCount);
    const b2WorldManifold& manifold = record.worldManifold;
    for (int32_t i = 0; i < pointCount; ++i)
        *static_cast<ScriptContactPoint2D*>(ScriptArrayElementAddress(contacts, i, sizeof(ScriptContactPoint2D))) =
            ScriptContactPoint2D{Vector2f(manifold.points[i].x, manifold.points[i].y),
                                 Vector2f(sign * manifold.normal.x, sign * manifold.normal.y), collider, otherCollider};

    ScriptingObject* collision = ScriptNewObject(collisionClass);
    SetField(collision, collisionClass, "m_Rigidbody", rigidbody);
    SetField(collision, collisionClass, "m_Collider", collider);
    SetField(collision, collisionClass, "m_Contacts", static_cast<ScriptingObject*>(contacts));
    SetField(collision, collisionClass, "m_RelativeVelocity",
             Vector2f(sign * record.relativeVelocity.x, sign * record.relativeVelocity.y));
    return collision;
}

void InstallCollision2DConverter()
{
    SetScriptCollisionConverter(kMessageParameterCollision2D, &CreateCollision2DObject);
}

void RemoveCollision2DConverter()
{
    SetScriptCollisionConverter(kMessageParameterCollision2D, nullptr);
}

const bool s_Collision2DConverterAdded = (AddStartupCallback(InstallCollision2DConverter, RemoveCollision2DConverter, 0), true);
} // namespace
