// The internal calls of 3D physics: the gravity and ray casts of OrmelEngine.Physics, the
// velocity, forces, centre of mass and moves of OrmelEngine.Rigidbody, the connected body of
// OrmelEngine.Joint, the members of OrmelEngine.Collider, BoxCollider, WheelCollider and
// TerrainCollider; and the conversion of the contact record that collision messages carry
// into the OrmelEngine.Collision a script method receives.
//
// Hit records cross to scripts in the layout of the engine's record, but each one is written
// field by field with the collider's script object: script memory never holds a native
// address, not even between a query and its conversion. Object arguments (the connected
// body, the terrain data) are taken by instance identifier and class-tested where the
// component resolves them.
#include <cmath>
#include <cstddef>

#include "Runtime/Brevix/BrevixBehaviourMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "platform/physics_kit/PhysicsKit.h"

namespace
{
// OrmelEngine.RaycastHit: the engine's record with the collider's script object.
struct ScriptRaycastHit
{
    // The members down to the collider hold plain numbers, so they can be copied as they are.
    // Their order has to follow the engine's RaycastHit by hand: the check below compares the
    // total size and the collider's offset, and two swapped vectors would change neither.
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f uv;
    // In the two single-ray calls null here means nothing was hit. It is cleared before the query
    // and set again only through WriteHit.
    ScriptingObject* collider;
};
static_assert(sizeof(ScriptRaycastHit) == sizeof(RaycastHit) &&
                  offsetof(ScriptRaycastHit, collider) == offsetof(RaycastHit, collider),
              "the script hit has the engine record's layout");

// OrmelEngine.WheelHit: the engine's record with the collider's script object.
struct ScriptWheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    // The ground query fills this last and only on a hit, from the native collider that its local
    // record names.
    ScriptingObject* collider;
};
static_assert(sizeof(ScriptWheelHit) == sizeof(WheelHit) && offsetof(ScriptWheelHit, collider) == offsetof(WheelHit, collider),
              "the script wheel hit has the engine record's layout");

// Directions this short are no direction: the ray casts answer nothing.
const float kMinimumDirectionLength = 0.00001f;

// The script object comes as its own argument because callers get it differently: the physics
// queries look it up from the hit's native collider, while the ray cast against one collider
// already holds it as self. The native pointer in hit.collider is deliberately left behind here.
void WriteHit(ScriptRaycastHit& out, const RaycastHit& hit, ScriptingObject* collider)
{
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = hit.uv;
    out.collider = collider;
}

// ---- OrmelEngine.Physics --------------------------------------------------------------------------

void Physics_INTERNAL_get_gravity(Vector3f& value)
{
    // Scripts may ask before a physics manager exists or after it has gone; they then read zero
    // gravity instead of an error.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    value = manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Casts one ray and reports the nearest hit. The direction may have any length above the minimum:
// it is divided by its length before the ray is built, so (0, 3, 4), of length 5, goes to the
// manager as (0, 0.6, 0.8). The distance and the layer mask pass unchanged.
bool Physics_INTERNAL_CALL_Internal_Raycast(Vector3f& origin, Vector3f& direction, ScriptRaycastHit& hit, float distance,
                                            int32_t layerMask)
{
    // Cleared ahead of every early return, so a caller that ignores the result does not find the
    // collider of an earlier cast. The other members keep their old values on a miss.
    hit.collider = nullptr;
    float length = Magnitude(direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Written as a negated "greater than" so that a NaN length is refused too, since every
    // comparison with NaN is false. It also has to stand before the division below, which a zero
    // length would turn into infinities or NaN.
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return false;
    RaycastHit found;
    if (!manager->RaycastClosest(Ray(origin, direction / length), found, distance, layerMask))
        return false;
    // Reached only with a hit, so found.collider has been filled in by the manager before it is
    // turned into a script object.
    WriteHit(hit, found, ScriptObjectFor(found.collider));
    return true;
}

// Casts one ray and returns its hits as a script array. The result is null only when the script
// class of the hit can't be had; a useless direction, an absent manager and a cast that meets
// nothing all give the shared empty array.
ScriptingArray* Physics_INTERNAL_CALL_RaycastAll(Vector3f& origin, Vector3f& direction, float distance, int32_t layerMask)
{
    const CommonScriptingClasses* common = CommonClasses();
    // The class is requested together with the native size, because the elements are later written
    // through ScriptRaycastHit pointers and a class of another size would put them at the wrong
    // addresses.
    ScriptingClassPtr klass = common != nullptr ? ValueClassOfSize(common->raycastHit, sizeof(ScriptRaycastHit)) : nullptr;
    if (klass == nullptr)
        return nullptr;
    // No hit answers one empty array, kept: scripts cast rays every frame and most meet nothing,
    // and an array of no elements cannot be written. (The engine's data is a root of the
    // collector, so the pointer keeps it.)
    static ScriptingArray* s_NoHits = nullptr;
    // Remembers which class the kept array was made for. If the class pointer changes, the old
    // array has the wrong element type, and the next miss makes a new one.
    static ScriptingClassPtr s_NoHitsClass = nullptr;
    // Used by both exits without a hit, and makes the array only when one of them is first taken.
    // The two statics need no capture; klass is captured by value, as it belongs to this call.
    auto noHits = [klass] {
        if (s_NoHits == nullptr || s_NoHitsClass != klass)
        {
            s_NoHits = ScriptArrayNew(klass, 0);
            s_NoHitsClass = klass;
        }
        return s_NoHits;
    };
    // The same test and division as in the single cast, so both calls accept the same directions.
    float length = Magnitude(direction);
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!(length > kMinimumDirectionLength) || manager == nullptr)
        return noHits();
    const std::vector<RaycastHit>& hits = manager->RaycastAll(Ray(origin, direction / length), distance, layerMask);
    if (hits.empty())
        return noHits();
    // Allocated after the cast, when the count is known: three hits give an array of exactly three
    // elements, in the order the manager returned them. With no hits this line is not reached.
    ScriptingArray* array = ScriptArrayNew(klass, (uint32_t)hits.size());
    // Each element's address is asked for by index and element size, and WriteHit fills it in
    // place, so no intermediate script record is needed.
    for (size_t i = 0; i < hits.size(); ++i)
        WriteHit(*static_cast<ScriptRaycastHit*>(ScriptArrayElementAddress(array, (int32_t)i, sizeof(ScriptRaycastHit))),
                 hits[i], ScriptObjectFor(hits[i].collider));
    return array;
}

// ---- OrmelEngine.Rigidbody ------------------------------------------------------------------------

// Read every frame by every kart's scripts: the body's own read, one call nearer the kit.
void Rigidbody_INTERNAL_get_velocity(ScriptingObject* self, Vector3f& value)
{
    // A body may have no actor in the kit; its velocity then reads as zero. With an actor, the
    // kit's vector is converted to the engine's type on the way out.
    physkit::Actor* actor = GetNativeObjectOrThrow<Rigidbody>(self)->GetActor();
    value = actor != nullptr ? FromKit(actor->GetLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Unlike the read above, the write goes through the Rigidbody and not straight to its actor, so
// whatever the component does around a velocity change still happens.
void Rigidbody_INTERNAL_set_velocity(ScriptingObject* self, Vector3f& value)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->SetVelocity(value);
}

void Rigidbody_set_useGravity(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->SetUseGravity(value);
}

void Rigidbody_set_isKinematic(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->SetIsKinematic(value);
}

void Rigidbody_set_freezeRotation(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->SetFreezeRotation(value);
}

// Force modes are the kit's own numbers and pass unchanged.
void Rigidbody_INTERNAL_CALL_AddForce(ScriptingObject* self, Vector3f& force, int32_t mode)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->AddForce(force, mode);
}

// The vector is handed over in the body's own axes; nothing is rotated here, and the difference
// from AddForce lies wholly in the Rigidbody method called. The two torque calls are paired in the
// same way.
void Rigidbody_INTERNAL_CALL_AddRelativeForce(ScriptingObject* self, Vector3f& force, int32_t mode)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->AddRelativeForce(force, mode);
}

void Rigidbody_INTERNAL_CALL_AddTorque(ScriptingObject* self, Vector3f& torque, int32_t mode)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->AddTorque(torque, mode);
}

void Rigidbody_INTERNAL_CALL_AddRelativeTorque(ScriptingObject* self, Vector3f& torque, int32_t mode)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->AddRelativeTorque(torque, mode);
}

// Here the force is a plain strength, and the position and radius describe the blast. The mode
// comes last and passes unchanged, as in the other force calls.
void Rigidbody_INTERNAL_CALL_AddExplosionForce(ScriptingObject* self, float force, Vector3f& position, float radius,
                                               float upwardsModifier, int32_t mode)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->AddExplosionForce(force, position, radius, upwardsModifier, mode);
}

// Vectors and rotations come back through a reference to the caller's variable, while numbers,
// flags and object references are returned directly. The script declarations have to match this
// split.
void Rigidbody_INTERNAL_get_centerOfMass(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeObjectOrThrow<Rigidbody>(self)->GetCenterOfMass();
}

void Rigidbody_INTERNAL_set_centerOfMass(ScriptingObject* self, Vector3f& value)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->SetCenterOfMass(value);
}

void Rigidbody_INTERNAL_get_rotation(ScriptingObject* self, Quaternionf& value)
{
    value = GetNativeObjectOrThrow<Rigidbody>(self)->GetRotation();
}

void Rigidbody_INTERNAL_CALL_MovePosition(ScriptingObject* self, Vector3f& position)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->MovePosition(position);
}

void Rigidbody_INTERNAL_CALL_MoveRotation(ScriptingObject* self, Quaternionf& rotation)
{
    GetNativeObjectOrThrow<Rigidbody>(self)->MoveRotation(rotation);
}

// ---- OrmelEngine.Joint ----------------------------------------------------------------------------

void Joint_set_connectedBody(ScriptingObject* self, ScriptingObject* body)
{
    Ormel::Joint* joint = GetNativeObjectOrThrow<Ormel::Joint>(self);
    // The joint itself is resolved to a native object at once, but the body crosses only as an
    // identifier, so no Rigidbody pointer is fetched or held here.
    joint->SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(ScriptObjectInstanceId(body)));
}

// ---- OrmelEngine.Collider and its kinds -----------------------------------------------------------

bool Collider_get_enabled(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Collider>(self)->GetEnabled();
}

void Collider_set_enabled(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Collider>(self)->SetEnabled(value);
}

// Maps in both directions: the script collider is resolved to its native object, and the native
// body found there is turned back into a script object for the result.
ScriptingObject* Collider_get_attachedRigidbody(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeObjectOrThrow<Collider>(self)->GetAttachedRigidbody());
}

void Collider_set_isTrigger(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Collider>(self)->SetIsTrigger(value);
}

// Tests the ray against this one collider only, so there is no layer mask. The ray is passed on
// exactly as the script gave it, without the length test and division that the Physics casts
// apply.
bool Collider_INTERNAL_CALL_Internal_Raycast(ScriptingObject* self, Ray& ray, ScriptRaycastHit& hit, float distance)
{
    // Done before self is resolved, so the script's record names no collider even when that
    // resolution throws.
    hit.collider = nullptr;
    Collider* collider = GetNativeObjectOrThrow<Collider>(self);
    RaycastHit found;
    if (!collider->ClosestRaycast(ray, distance, found))
        return false;
    // The collider asked is the collider hit, so self serves as the script object and no lookup
    // from found.collider is needed.
    WriteHit(hit, found, self);
    return true;
}

void BoxCollider_INTERNAL_get_center(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeObjectOrThrow<BoxCollider>(self)->GetCenter();
}

void BoxCollider_INTERNAL_set_center(ScriptingObject* self, Vector3f& value)
{
    GetNativeObjectOrThrow<BoxCollider>(self)->SetCenter(value);
}

void BoxCollider_INTERNAL_set_size(ScriptingObject* self, Vector3f& value)
{
    GetNativeObjectOrThrow<BoxCollider>(self)->SetSize(value);
}

float WheelCollider_get_radius(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<WheelCollider>(self)->GetRadius();
}

float WheelCollider_get_suspensionDistance(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<WheelCollider>(self)->GetSuspensionDistance();
}

float WheelCollider_get_brakeTorque(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<WheelCollider>(self)->GetBrakeTorque();
}

void WheelCollider_set_brakeTorque(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<WheelCollider>(self)->SetBrakeTorque(value);
}

bool WheelCollider_get_isGrounded(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<WheelCollider>(self)->IsGrounded();
}

// Copies the wheel's ground contact into the script's record member by member. On a false result
// the script's record is not touched at all, so its contents mean something only after true.
bool WheelCollider_GetGroundHit(ScriptingObject* self, ScriptWheelHit& hit)
{
    WheelCollider* wheel = GetNativeObjectOrThrow<WheelCollider>(self);
    // Zeroed first, so that a member the wheel does not fill reaches the script as zero and not as
    // leftover stack contents.
    WheelHit found{};
    if (!wheel->GetGroundHit(found))
        return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.forwardDir = found.forwardDir;
    hit.sidewaysDir = found.sidewaysDir;
    hit.force = found.force;
    hit.forwardSlip = found.forwardSlip;
    hit.sidewaysSlip = found.sidewaysSlip;
    hit.collider = ScriptObjectFor(found.collider);
    return true;
}

float WheelCollider_get_rpm(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<WheelCollider>(self)->GetRpm();
}

void TerrainCollider_set_terrainData(ScriptingObject* self, ScriptingObject* terrainData)
{
    // As with a joint's connected body, only the identifier is passed on, so this call needs no
    // knowledge of the terrain data's native type.
    GetNativeObjectOrThrow<TerrainCollider>(self)->SetTerrainData(ScriptObjectInstanceId(terrainData));
}

// Each row pairs a script class and member with the function above whose name joins the two by an
// underscore: Physics and INTERNAL_get_gravity stand for Physics_INTERNAL_get_gravity. A new call
// needs both the function and a row, and renaming either side breaks the pairing.
const InternalCallRegistration kPhysicsInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Physics, INTERNAL_get_gravity),
    ORMEL_INTERNAL_CALL(Physics, INTERNAL_CALL_Internal_Raycast),
    ORMEL_INTERNAL_CALL(Physics, INTERNAL_CALL_RaycastAll),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_get_velocity),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_set_velocity),
    ORMEL_INTERNAL_CALL(Rigidbody, set_useGravity),
    ORMEL_INTERNAL_CALL(Rigidbody, set_isKinematic),
    ORMEL_INTERNAL_CALL(Rigidbody, set_freezeRotation),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_AddForce),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_AddRelativeForce),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_AddTorque),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_AddRelativeTorque),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_AddExplosionForce),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_get_centerOfMass),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_set_centerOfMass),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_get_rotation),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_MovePosition),
    ORMEL_INTERNAL_CALL(Rigidbody, INTERNAL_CALL_MoveRotation),
    ORMEL_INTERNAL_CALL(Joint, set_connectedBody),
    ORMEL_INTERNAL_CALL(Collider, get_enabled),
    ORMEL_INTERNAL_CALL(Collider, set_enabled),
    ORMEL_INTERNAL_CALL(Collider, get_attachedRigidbody),
    ORMEL_INTERNAL_CALL(Collider, set_isTrigger),
    ORMEL_INTERNAL_CALL(Collider, INTERNAL_CALL_Internal_Raycast),
    ORMEL_INTERNAL_CALL(BoxCollider, INTERNAL_get_center),
    ORMEL_INTERNAL_CALL(BoxCollider, INTERNAL_set_center),
    ORMEL_INTERNAL_CALL(BoxCollider, INTERNAL_set_size),
    ORMEL_INTERNAL_CALL(WheelCollider, get_radius),
    ORMEL_INTERNAL_CALL(WheelCollider, get_suspensionDistance),
    ORMEL_INTERNAL_CALL(WheelCollider, get_brakeTorque),
    ORMEL_INTERNAL_CALL(WheelCollider, set_brakeTorque),
    ORMEL_INTERNAL_CALL(WheelCollider, get_isGrounded),
    ORMEL_INTERNAL_CALL(WheelCollider, GetGroundHit),
    ORMEL_INTERNAL_CALL(WheelCollider, get_rpm),
    ORMEL_INTERNAL_CALL(TerrainCollider, set_terrainData),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kPhysicsInternalCalls);

// ---- Collision messages ----------------------------------------------------------------------------

// OrmelEngine.ContactPoint.
struct ScriptContactPoint
{
    // The member order matters twice: the converter below fills the record by position, and
    // scripts read the same bytes. The size is checked when a collision is converted, through
    // ValueClassOfSize.
    Vector3f point;
    Vector3f normal;
    ScriptingObject* thisCollider;
    ScriptingObject* otherCollider;
};

// The native form of the collision being converted, kept from message to message so that its
// contacts reuse their memory; made on first use, freed when the converter goes.
Collision* s_NativeCollision = nullptr;

// Turns one native contact record into a new script Collision. The physics module first fills the
// kept native form, its contacts then become a script array, and last the object is made and its
// fields are set. Null is returned when the record, the module or either script class is absent.
ScriptingObject* CreateCollisionObject(void* argument)
{
    IPhysics* physics = GetPhysicsModule();
    const CommonScriptingClasses* common = CommonClasses();
    ScriptingClassPtr collisionClass = common != nullptr ? common->collision : nullptr;
    ScriptingClassPtr pointClass =
        common != nullptr ? ValueClassOfSize(common->contactPoint, sizeof(ScriptContactPoint)) : nullptr;
    // All requirements are tested together before anything is allocated, so a refused message
    // leaves neither a half-filled object nor a native record behind.
    if (argument == nullptr || physics == nullptr || collisionClass == nullptr || pointClass == nullptr)
        return nullptr;
    if (s_NativeCollision == nullptr)
    {
        s_NativeCollision = new Collision();
        // The label is set once, straight after creation and before any contact is stored, so that
        // the contacts' memory is counted under physics from the first message on.
        s_NativeCollision->contacts.set_memory_label(kMemPhysics);
    }
    // Nothing below calls script code, so the one record is never converted into twice at once.
    Collision& seen = *s_NativeCollision;
    // The argument arrives untyped. The cast relies on this function being registered for the
    // collision parameter kind alone, whose messages carry a ContactRecord.
    physics->CollisionToScript(*static_cast<const ContactRecord*>(argument), seen);

    // Script references are written one element at a time: script memory never holds a
    // native address.
    ScriptingArray* contacts = ScriptArrayNew(pointClass, (uint32_t)seen.contacts.size());
    // A collision without contacts skips the loop and still gets an array, of length zero, so
    // scripts can loop over the contacts without a null test.
    for (size_t i = 0; i < seen.contacts.size(); ++i)
    {
        const CollisionContact& contact = seen.contacts[i];
        *static_cast<ScriptContactPoint*>(ScriptArrayElementAddress(contacts, (int)i, sizeof(ScriptContactPoint))) =
            ScriptContactPoint{contact.point, contact.normal, ScriptObjectFor(contact.thisCollider),
                               ScriptObjectFor(contact.otherCollider)};
    }
    // From here the fields are found by name, so the strings must match the script class's private
    // fields exactly; renaming one in the script class needs the same change here.
    ScriptingObject* collision = ScriptNewObject(collisionClass);
    SetField(collision, collisionClass, "m_RelativeVelocity", seen.relativeVelocity);
    SetField(collision, collisionClass, "m_Rigidbody", ScriptObjectFor(seen.rigidbody));
    SetField(collision, collisionClass, "m_Collider", ScriptObjectFor(seen.collider));
    // The array is passed as a plain object reference, the same argument type as the two
    // references set above.
    SetField(collision, collisionClass, "m_Contacts", static_cast<ScriptingObject*>(contacts));
    return collision;
}

// Registers the converter only; the native record is left to be made by the first collision
// message.
void InstallCollisionConverter()
{
    SetScriptCollisionConverter(kMessageParameterCollision, &CreateCollisionObject);
}

void RemoveCollisionConverter()
{
    // The converter is withdrawn before its record is deleted, so no message can be converted into
    // freed memory. Clearing the pointer afterwards lets a later install start again with a fresh
    // record.
    SetScriptCollisionConverter(kMessageParameterCollision, nullptr);
    delete s_NativeCollision;
    s_NativeCollision = nullptr;
}

// The comma expression runs the registration while static objects are initialised and then yields
// true, which gives the constant its value. The install function must come first and the remove
// function second.
const bool s_CollisionConverterAdded = (AddStartupCallback(InstallCollisionConverter, RemoveCollisionConverter, 0), true);
} // namespace
