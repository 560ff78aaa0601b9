/*
 * Connects the script classes for rigid bodies, joints and colliders to the native physics calls.
 * A public method either calls its slot directly or, when a vector, quaternion or ray is involved,
 * goes through an INTERNAL_ method that takes the value by reference. Getters of such values share
 * ReadValue, which supplies the local that the binding fills. No physics state is kept here; each
 * read and write goes to the native side. The descriptions that follow register the classes, their
 * inheritance and the methods under their script names.
 */
#include "scriptapi/Physics/PhysicsComponents.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics/Terrain.h"

namespace OrmelEngine
{
namespace
{
// Unlike a macro with a fixed class, this one takes the class name too: ("Joint",
// "set_connectedBody", "OrmelEngine.Rigidbody") gives
// "OrmelEngine.Joint::set_connectedBody(OrmelEngine.Rigidbody)".
#define ORMEL_PHYSICS_CALL(klass, name, args) "OrmelEngine." klass "::" name "(" args ")"

// An instance binding: the receiver is the first C++ argument but doesn't appear in the signature
// string.
InternalCallSlot<void(Rigidbody*, Vector3&)> s_SetVelocity(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_set_velocity", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Rigidbody*, bool)> s_SetUseGravity(ORMEL_PHYSICS_CALL("Rigidbody", "set_useGravity", "System.Boolean"));
InternalCallSlot<void(Rigidbody*, bool)> s_SetIsKinematic(
    ORMEL_PHYSICS_CALL("Rigidbody", "set_isKinematic", "System.Boolean"));
InternalCallSlot<void(Rigidbody*, bool)> s_SetFreezeRotation(
    ORMEL_PHYSICS_CALL("Rigidbody", "set_freezeRotation", "System.Boolean"));
// The INTERNAL_CALL_ bindings of Rigidbody are static, so here the receiver's type does lead the
// parameter list in the string. Mixing up the two styles would make the string name a different
// method.
InternalCallSlot<void(Rigidbody*, Vector3&, ForceMode)> s_AddForce(ORMEL_PHYSICS_CALL(
    "Rigidbody", "INTERNAL_CALL_AddForce", "OrmelEngine.Rigidbody,OrmelEngine.Vector3&,OrmelEngine.ForceMode"));
InternalCallSlot<void(Rigidbody*, Vector3&, ForceMode)> s_AddRelativeForce(ORMEL_PHYSICS_CALL(
    "Rigidbody", "INTERNAL_CALL_AddRelativeForce", "OrmelEngine.Rigidbody,OrmelEngine.Vector3&,OrmelEngine.ForceMode"));
InternalCallSlot<void(Rigidbody*, Vector3&, ForceMode)> s_AddTorque(ORMEL_PHYSICS_CALL(
    "Rigidbody", "INTERNAL_CALL_AddTorque", "OrmelEngine.Rigidbody,OrmelEngine.Vector3&,OrmelEngine.ForceMode"));
InternalCallSlot<void(Rigidbody*, Vector3&, ForceMode)> s_AddRelativeTorque(ORMEL_PHYSICS_CALL(
    "Rigidbody", "INTERNAL_CALL_AddRelativeTorque", "OrmelEngine.Rigidbody,OrmelEngine.Vector3&,OrmelEngine.ForceMode"));
// The string has to list the six parameters in the order of the slot's type. The last two floats
// are the radius and the upwards modifier.
InternalCallSlot<void(Rigidbody*, float, Vector3&, float, float, ForceMode)> s_AddExplosionForce(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_CALL_AddExplosionForce",
                       "OrmelEngine.Rigidbody,System.Single,OrmelEngine.Vector3&,System.Single,System.Single,"
                       "OrmelEngine.ForceMode"));
InternalCallSlot<void(Rigidbody*, Vector3&)> s_GetCenterOfMass(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_get_centerOfMass", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Rigidbody*, Vector3&)> s_SetCenterOfMass(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_set_centerOfMass", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Rigidbody*, Quaternion&)> s_GetRotation(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_get_rotation", "OrmelEngine.Quaternion&"));
InternalCallSlot<void(Rigidbody*, Vector3&)> s_MovePosition(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_CALL_MovePosition", "OrmelEngine.Rigidbody,OrmelEngine.Vector3&"));
InternalCallSlot<void(Rigidbody*, Quaternion&)> s_MoveRotation(
    ORMEL_PHYSICS_CALL("Rigidbody", "INTERNAL_CALL_MoveRotation", "OrmelEngine.Rigidbody,OrmelEngine.Quaternion&"));

// Declared on Joint, so a HingeJoint uses this same slot through its base class.
InternalCallSlot<void(Joint*, Rigidbody*)> s_SetConnectedBody(
    ORMEL_PHYSICS_CALL("Joint", "set_connectedBody", "OrmelEngine.Rigidbody"));

// These slots take a Collider*, so the box, wheel and terrain colliders share them and only add
// slots for what is their own.
InternalCallSlot<bool(Collider*)> s_GetEnabled(ORMEL_PHYSICS_CALL("Collider", "get_enabled", ""));
InternalCallSlot<void(Collider*, bool)> s_SetEnabled(ORMEL_PHYSICS_CALL("Collider", "set_enabled", "System.Boolean"));
InternalCallSlot<Rigidbody*(Collider*)> s_GetAttachedRigidbody(ORMEL_PHYSICS_CALL("Collider", "get_attachedRigidbody", ""));
InternalCallSlot<void(Collider*, bool)> s_SetIsTrigger(ORMEL_PHYSICS_CALL("Collider", "set_isTrigger", "System.Boolean"));
// Casts against the one collider passed as first argument. There is no layer mask parameter, in
// contrast to the casts of Physics.
InternalCallSlot<bool(Collider*, Ray&, RaycastHit&, float)> s_ColliderRaycast(
    ORMEL_PHYSICS_CALL("Collider", "INTERNAL_CALL_Internal_Raycast",
                       "OrmelEngine.Collider,OrmelEngine.Ray&,OrmelEngine.RaycastHit&,System.Single"));

InternalCallSlot<void(BoxCollider*, Vector3&)> s_GetCenter(
    ORMEL_PHYSICS_CALL("BoxCollider", "INTERNAL_get_center", "OrmelEngine.Vector3&"));
InternalCallSlot<void(BoxCollider*, Vector3&)> s_SetCenter(
    ORMEL_PHYSICS_CALL("BoxCollider", "INTERNAL_set_center", "OrmelEngine.Vector3&"));
InternalCallSlot<void(BoxCollider*, Vector3&)> s_SetSize(
    ORMEL_PHYSICS_CALL("BoxCollider", "INTERNAL_set_size", "OrmelEngine.Vector3&"));

InternalCallSlot<float(WheelCollider*)> s_GetRadius(ORMEL_PHYSICS_CALL("WheelCollider", "get_radius", ""));
InternalCallSlot<float(WheelCollider*)> s_GetSuspensionDistance(
    ORMEL_PHYSICS_CALL("WheelCollider", "get_suspensionDistance", ""));
InternalCallSlot<float(WheelCollider*)> s_GetBrakeTorque(ORMEL_PHYSICS_CALL("WheelCollider", "get_brakeTorque", ""));
InternalCallSlot<void(WheelCollider*, float)> s_SetBrakeTorque(
    ORMEL_PHYSICS_CALL("WheelCollider", "set_brakeTorque", "System.Single"));
InternalCallSlot<bool(WheelCollider*)> s_GetIsGrounded(ORMEL_PHYSICS_CALL("WheelCollider", "get_isGrounded", ""));
// GetGroundHit is an instance binding with a by-reference result, so one call gives both a bool
// and a filled WheelHit.
InternalCallSlot<bool(WheelCollider*, WheelHit&)> s_GetGroundHit(
    ORMEL_PHYSICS_CALL("WheelCollider", "GetGroundHit", "OrmelEngine.WheelHit&"));
InternalCallSlot<float(WheelCollider*)> s_GetRpm(ORMEL_PHYSICS_CALL("WheelCollider", "get_rpm", ""));

InternalCallSlot<void(TerrainCollider*, TerrainData*)> s_SetTerrainData(
    ORMEL_PHYSICS_CALL("TerrainCollider", "set_terrainData", "OrmelEngine.TerrainData"));


#undef ORMEL_PHYSICS_CALL

// A value read through its binding into a local that starts zeroed.
template <class T, class Self, void (Self::*Read)(T&)>
T ReadValue(Self* self)
{
    // Zeroing first means that the result is defined even where the binding writes nothing. The
    // member pointer is a template argument, so the reader to call is fixed at compile time and
    // has to belong to Self.
    T value{};
    (self->*Read)(value);
    return value;
}
} // namespace

// ---- Rigidbody ------------------------------------------------------------------------------------

void Rigidbody::set_velocity(Vector3 value) { INTERNAL_set_velocity(value); }

// bool and float properties travel by value and so call their slot directly, without an INTERNAL_
// method in between.
void Rigidbody::set_useGravity(bool value) { s_SetUseGravity.Get()(this, value); }

void Rigidbody::set_isKinematic(bool value) { s_SetIsKinematic.Get()(this, value); }

void Rigidbody::set_freezeRotation(bool value) { s_SetFreezeRotation.Get()(this, value); }

// force is a copy made for this call, and the binding gets a reference to that copy, so the
// caller's vector can't change.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) { INTERNAL_CALL_AddForce(this, force, mode); }

// Fills in ForceMode::Force, the same value that the two-parameter form has registered as its
// default in the description below.
void Rigidbody::AddForce(Vector3 force) { INTERNAL_CALL_AddForce(this, force, ForceMode::Force); }

// The only relative force form here, so C++ callers always state the mode.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { INTERNAL_CALL_AddRelativeForce(this, force, mode); }

// The mode can't be chosen through this method; another mode needs the binding itself, which takes
// one.
void Rigidbody::AddTorque(Vector3 torque) { INTERNAL_CALL_AddTorque(this, torque, ForceMode::Force); }

void Rigidbody::AddRelativeTorque(Vector3 torque) { INTERNAL_CALL_AddRelativeTorque(this, torque, ForceMode::Force); }

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius)
{
    // The two values a caller can't give are fixed here: no upwards modifier and ForceMode::Force.
    // AddExplosionForce(500, p, 10) therefore reaches the binding as 500, p, 10, 0, Force.
    INTERNAL_CALL_AddExplosionForce(this, explosionForce, explosionPosition, explosionRadius, 0.0f, ForceMode::Force);
}

Vector3 Rigidbody::get_centerOfMass()
{
    // Self is named explicitly because the type of the member pointer that follows depends on it.
    return ReadValue<Vector3, Rigidbody, &Rigidbody::INTERNAL_get_centerOfMass>(this);
}

// value is already a local copy, so it can be handed to the by-reference binding as it is.
void Rigidbody::set_centerOfMass(Vector3 value) { INTERNAL_set_centerOfMass(value); }

// Same path as the centre of mass, with a Quaternion as the value type.
Quaternion Rigidbody::get_rotation() { return ReadValue<Quaternion, Rigidbody, &Rigidbody::INTERNAL_get_rotation>(this); }

// Wraps the static binding so that scripts call it on the body; this becomes the explicit self
// argument.
void Rigidbody::MovePosition(Vector3 position) { INTERNAL_CALL_MovePosition(this, position); }

void Rigidbody::MoveRotation(Quaternion rot) { INTERNAL_CALL_MoveRotation(this, rot); }

void Rigidbody::INTERNAL_get_velocity(Vector3& value) { s_GetVelocity.Get()(this, value); }

void Rigidbody::INTERNAL_set_velocity(Vector3& value) { s_SetVelocity.Get()(this, value); }

void Rigidbody::INTERNAL_get_centerOfMass(Vector3& value) { s_GetCenterOfMass.Get()(this, value); }

void Rigidbody::INTERNAL_set_centerOfMass(Vector3& value) { s_SetCenterOfMass.Get()(this, value); }

void Rigidbody::INTERNAL_get_rotation(Quaternion& value) { s_GetRotation.Get()(this, value); }

// self is passed on unchecked at this point, since a null or destroyed receiver is a matter for
// the native call.
void Rigidbody::INTERNAL_CALL_AddForce(Rigidbody* self, Vector3& force, ForceMode mode)
{
    s_AddForce.Get()(self, force, mode);
}

void Rigidbody::INTERNAL_CALL_AddRelativeForce(Rigidbody* self, Vector3& force, ForceMode mode)
{
    s_AddRelativeForce.Get()(self, force, mode);
}

void Rigidbody::INTERNAL_CALL_AddTorque(Rigidbody* self, Vector3& torque, ForceMode mode)
{
    s_AddTorque.Get()(self, torque, mode);
}

void Rigidbody::INTERNAL_CALL_AddRelativeTorque(Rigidbody* self, Vector3& torque, ForceMode mode)
{
    s_AddRelativeTorque.Get()(self, torque, mode);
}

// explosionRadius and upwardsModifier are neighbours of the same type, so swapping them would
// compile without complaint. The order has to follow the slot and its signature string.
void Rigidbody::INTERNAL_CALL_AddExplosionForce(Rigidbody* self, float explosionForce, Vector3& explosionPosition,
                                                float explosionRadius, float upwardsModifier, ForceMode mode)
{
    s_AddExplosionForce.Get()(self, explosionForce, explosionPosition, explosionRadius, upwardsModifier, mode);
}

void Rigidbody::INTERNAL_CALL_MovePosition(Rigidbody* self, Vector3& position) { s_MovePosition.Get()(self, position); }

void Rigidbody::INTERNAL_CALL_MoveRotation(Rigidbody* self, Quaternion& rot) { s_MoveRotation.Get()(self, rot); }

// ---- Joint, Collider and its kinds ----------------------------------------------------------------

void Joint::set_connectedBody(Rigidbody* value) { s_SetConnectedBody.Get()(this, value); }

bool Collider::get_enabled() { return s_GetEnabled.Get()(this); }

void Collider::set_enabled(bool value) { s_SetEnabled.Get()(this, value); }

// RaycastHit::get_rigidbody gets its answer from here, after it has made sure that the collider is
// alive.
Rigidbody* Collider::get_attachedRigidbody() { return s_GetAttachedRigidbody.Get()(this); }

void Collider::set_isTrigger(bool value) { s_SetIsTrigger.Get()(this, value); }

bool Collider::Raycast(Ray ray, RaycastHit& hitInfo, float distance)
{
    // The ray is this call's copy, while hitInfo is the caller's record, passed through by
    // reference to be filled natively.
    return INTERNAL_CALL_Internal_Raycast(this, ray, hitInfo, distance);
}

// The static form with an explicit collider. Raycast doesn't go through it but calls the binding
// directly, so a change made here alone wouldn't reach Raycast.
bool Collider::Internal_Raycast(Collider* col, Ray ray, RaycastHit& hitInfo, float distance)
{
    return INTERNAL_CALL_Internal_Raycast(col, ray, hitInfo, distance);
}

bool Collider::INTERNAL_CALL_Internal_Raycast(Collider* col, Ray& ray, RaycastHit& hitInfo, float distance)
{
    return s_ColliderRaycast.Get()(col, ray, hitInfo, distance);
}

// Reads the centre into a zeroed local through ReadValue, as the rigid body's getters do.
Vector3 BoxCollider::get_center() { return ReadValue<Vector3, BoxCollider, &BoxCollider::INTERNAL_get_center>(this); }

void BoxCollider::set_center(Vector3 value) { INTERNAL_set_center(value); }

// The size can only be set through this class; a getter would need a slot, an INTERNAL_ method and
// a description entry as well.
void BoxCollider::set_size(Vector3 value) { INTERNAL_set_size(value); }

void BoxCollider::INTERNAL_get_center(Vector3& value) { s_GetCenter.Get()(this, value); }

void BoxCollider::INTERNAL_set_center(Vector3& value) { s_SetCenter.Get()(this, value); }

void BoxCollider::INTERNAL_set_size(Vector3& value) { s_SetSize.Get()(this, value); }

float WheelCollider::get_radius() { return s_GetRadius.Get()(this); }

float WheelCollider::get_suspensionDistance() { return s_GetSuspensionDistance.Get()(this); }

float WheelCollider::get_brakeTorque() { return s_GetBrakeTorque.Get()(this); }

void WheelCollider::set_brakeTorque(float value) { s_SetBrakeTorque.Get()(this, value); }

bool WheelCollider::get_isGrounded() { return s_GetIsGrounded.Get()(this); }

// hit belongs to the caller and is passed straight to the native side, which makes the bool the
// thing to check before reading it.
bool WheelCollider::GetGroundHit(WheelHit& hit) { return s_GetGroundHit.Get()(this, hit); }

float WheelCollider::get_rpm() { return s_GetRpm.Get()(this); }

// The terrain data goes over as an object pointer, so no by-reference step is needed.
void TerrainCollider::set_terrainData(TerrainData* value) { s_SetTerrainData.Get()(this, value); }

// ---- Descriptions ---------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(Rigidbody, Component, kEngineImage, kEngineNamespace, "Rigidbody", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Rigidbody;
    // The special name flag marks property accessors, the get_ and set_ methods; ordinary methods
    // such as AddForce are registered with kMethodPublic alone.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_velocity>("get_velocity", kProperty);
    d.AddMethod<&Self::set_velocity>("set_velocity", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_get_velocity>(d, "INTERNAL_get_velocity", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_velocity>(d, "INTERNAL_set_velocity", kMethodPrivate, {"value"});
    // Registered with AddBinding although it is public, because the property is itself the native
    // call. A property that wraps an INTERNAL_ method uses AddMethod, and the binding gets a
    // private entry of its own.
    AddBinding<&Self::set_useGravity>(d, "set_useGravity", kProperty, {"value"});
    AddBinding<&Self::set_isKinematic>(d, "set_isKinematic", kProperty, {"value"});
    AddBinding<&Self::set_freezeRotation>(d, "set_freezeRotation", kProperty, {"value"});

    using ForceFull = void (Self::*)(Vector3, ForceMode);
    using ForceShort = void (Self::*)(Vector3);
    // AddForce has two overloads, so the cast through ForceFull selects the one with a mode. Index
    // 1 is mode, and the default is given as text.
    AddParameterDefaultValue(d.AddMethod<static_cast<ForceFull>(&Self::AddForce)>("AddForce", kMethodPublic, {"force", "mode"}),
                             1, "ForceMode.Force");
    MarkExcludeFromDocs(d.AddMethod<static_cast<ForceShort>(&Self::AddForce)>("AddForce", kMethodPublic, {"force"}));
    // Needs no cast, because &Self::AddRelativeForce names a single method.
    AddParameterDefaultValue(d.AddMethod<&Self::AddRelativeForce>("AddRelativeForce", kMethodPublic, {"force", "mode"}), 1,
                             "ForceMode.Force");
    // Registered like the short AddForce: marked as excluded from the docs and without default
    // values, since the mode is filled in by the C++ body.
    MarkExcludeFromDocs(d.AddMethod<&Self::AddTorque>("AddTorque", kMethodPublic, {"torque"}));
    MarkExcludeFromDocs(d.AddMethod<&Self::AddRelativeTorque>("AddRelativeTorque", kMethodPublic, {"torque"}));
    MarkExcludeFromDocs(d.AddMethod<&Self::AddExplosionForce>(
        "AddExplosionForce", kMethodPublic, {"explosionForce", "explosionPosition", "explosionRadius"}));
    // kMethodStatic goes together with the explicit "self" in the parameter names; the instance
    // bindings have neither.
    AddBinding<&Self::INTERNAL_CALL_AddForce>(d, "INTERNAL_CALL_AddForce", kMethodPrivate | kMethodStatic,
                                              {"self", "force", "mode"});
    AddBinding<&Self::INTERNAL_CALL_AddRelativeForce>(d, "INTERNAL_CALL_AddRelativeForce", kMethodPrivate | kMethodStatic,
                                                      {"self", "force", "mode"});
    AddBinding<&Self::INTERNAL_CALL_AddTorque>(d, "INTERNAL_CALL_AddTorque", kMethodPrivate | kMethodStatic,
                                               {"self", "torque", "mode"});
    AddBinding<&Self::INTERNAL_CALL_AddRelativeTorque>(d, "INTERNAL_CALL_AddRelativeTorque",
                                                       kMethodPrivate | kMethodStatic, {"self", "torque", "mode"});
    // The names follow the binding's full parameter list, so upwardsModifier and mode appear here
    // although the public method doesn't offer them.
    AddBinding<&Self::INTERNAL_CALL_AddExplosionForce>(
        d, "INTERNAL_CALL_AddExplosionForce", kMethodPrivate | kMethodStatic,
        {"self", "explosionForce", "explosionPosition", "explosionRadius", "upwardsModifier", "mode"});

    d.AddMethod<&Self::get_centerOfMass>("get_centerOfMass", kProperty);
    d.AddMethod<&Self::set_centerOfMass>("set_centerOfMass", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_get_centerOfMass>(d, "INTERNAL_get_centerOfMass", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_centerOfMass>(d, "INTERNAL_set_centerOfMass", kMethodPrivate, {"value"});
    // Only the getter of the rotation is registered. Scripts that want to turn the body use
    // MoveRotation, registered below.
    d.AddMethod<&Self::get_rotation>("get_rotation", kProperty);
    AddBinding<&Self::INTERNAL_get_rotation>(d, "INTERNAL_get_rotation", kMethodPrivate, {"value"});
    d.AddMethod<&Self::MovePosition>("MovePosition", kMethodPublic, {"position"});
    AddBinding<&Self::INTERNAL_CALL_MovePosition>(d, "INTERNAL_CALL_MovePosition", kMethodPrivate | kMethodStatic,
                                                  {"self", "position"});
    d.AddMethod<&Self::MoveRotation>("MoveRotation", kMethodPublic, {"rot"});
    AddBinding<&Self::INTERNAL_CALL_MoveRotation>(d, "INTERNAL_CALL_MoveRotation", kMethodPrivate | kMethodStatic,
                                                  {"self", "rot"});
}

// Public but not sealed, because HingeJoint derives from it.
BREVIX_DEFINE_CLASS(Joint, Component, kEngineImage, kEngineNamespace, "Joint", brevix::kTypePublic)
{
    using namespace brevix;
    AddBinding<&Joint::set_connectedBody>(d, "set_connectedBody", kMethodPublic | kMethodSpecialName, {"value"});
}

// The empty body is enough: a hinge takes set_connectedBody from Joint and registers nothing of
// its own.
BREVIX_DEFINE_CLASS(HingeJoint, Joint, kEngineImage, kEngineNamespace, "HingeJoint", kSealedClassFlags) {}

// The base of the box, wheel and terrain colliders, and therefore registered without the sealed
// flags those three carry. Members added here reach all of them.
BREVIX_DEFINE_CLASS(Collider, Component, kEngineImage, kEngineNamespace, "Collider", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Collider;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_enabled>(d, "get_enabled", kProperty);
    AddBinding<&Self::set_enabled>(d, "set_enabled", kProperty, {"value"});
    AddBinding<&Self::get_attachedRigidbody>(d, "get_attachedRigidbody", kProperty);
    AddBinding<&Self::set_isTrigger>(d, "set_isTrigger", kProperty, {"value"});
    // No defaults are attached, so the distance has to come from the caller, unlike the full forms
    // of Physics.Raycast.
    d.AddMethod<&Self::Raycast>("Raycast", kMethodPublic, {"ray", "hitInfo", "distance"});
    d.AddMethod<&Self::Internal_Raycast>("Internal_Raycast", kMethodPrivate | kMethodStatic,
                                         {"col", "ray", "hitInfo", "distance"});
    // The collider counts as an ordinary parameter named "col", which is why the entry is static.
    AddBinding<&Self::INTERNAL_CALL_Internal_Raycast>(d, "INTERNAL_CALL_Internal_Raycast", kMethodPrivate | kMethodStatic,
                                                      {"col", "ray", "hitInfo", "distance"});
}

BREVIX_DEFINE_CLASS(BoxCollider, Collider, kEngineImage, kEngineNamespace, "BoxCollider", kSealedClassFlags)
{
    using namespace brevix;
    using Self = BoxCollider;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The public accessors are wrappers and the private INTERNAL_ entries below them are the
    // actual bindings; each pair has to stay complete for the property to work.
    d.AddMethod<&Self::get_center>("get_center", kProperty);
    d.AddMethod<&Self::set_center>("set_center", kProperty, {"value"});
    d.AddMethod<&Self::set_size>("set_size", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_get_center>(d, "INTERNAL_get_center", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_center>(d, "INTERNAL_set_center", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_size>(d, "INTERNAL_set_size", kMethodPrivate, {"value"});
}

// A value type that GetGroundHit fills through a reference. Its members are registered in one
// block of private fields, followed by the getters that scripts may use.
BREVIX_DEFINE_VALUETYPE(WheelHit, kEngineImage, kEngineNamespace, "WheelHit", kValueTypeFlags)
{
    using namespace brevix;
    using Self = WheelHit;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // As the record is filled by native code, the fields here and in the struct should change only
    // together with the native side.
    d.AddField("m_Point", &Self::m_Point, kFieldPrivate);
    d.AddField("m_Normal", &Self::m_Normal, kFieldPrivate);
    d.AddField("m_ForwardDir", &Self::m_ForwardDir, kFieldPrivate);
    d.AddField("m_SidewaysDir", &Self::m_SidewaysDir, kFieldPrivate);
    d.AddField("m_Force", &Self::m_Force, kFieldPrivate);
    d.AddField("m_ForwardSlip", &Self::m_ForwardSlip, kFieldPrivate);
    d.AddField("m_SidewaysSlip", &Self::m_SidewaysSlip, kFieldPrivate);
    d.AddField("m_Collider", &Self::m_Collider, kFieldPrivate);
    // Of the eight fields just three have getters: the collider, the point and the sideways slip.
    // The others are described but not readable through a method here.
    d.AddMethod<&Self::get_collider>("get_collider", kProperty);
    d.AddMethod<&Self::get_point>("get_point", kProperty);
    d.AddMethod<&Self::get_sidewaysSlip>("get_sidewaysSlip", kProperty);
}

// Each wheel member is bound directly, because none passes a vector by value; the by-reference
// WheelHit is already what the native call expects.
BREVIX_DEFINE_CLASS(WheelCollider, Collider, kEngineImage, kEngineNamespace, "WheelCollider", kSealedClassFlags)
{
    using namespace brevix;
    using Self = WheelCollider;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_radius>(d, "get_radius", kProperty);
    AddBinding<&Self::get_suspensionDistance>(d, "get_suspensionDistance", kProperty);
    AddBinding<&Self::get_brakeTorque>(d, "get_brakeTorque", kProperty);
    // The brake torque is the only wheel value with a setter here; radius, suspension distance and
    // rpm can only be read.
    AddBinding<&Self::set_brakeTorque>(d, "set_brakeTorque", kProperty, {"value"});
    AddBinding<&Self::get_isGrounded>(d, "get_isGrounded", kProperty);
    // Registered without the special name flag, as it is a method with an out-style parameter and
    // not a property.
    AddBinding<&Self::GetGroundHit>(d, "GetGroundHit", kMethodPublic, {"hit"});
    AddBinding<&Self::get_rpm>(d, "get_rpm", kProperty);
}

BREVIX_DEFINE_CLASS(TerrainCollider, Collider, kEngineImage, kEngineNamespace, "TerrainCollider", kSealedClassFlags)
{
    using namespace brevix;
    // Adds the one terrain setter; the trigger flag, the enabled state and ray casts come from
    // Collider.
    AddBinding<&TerrainCollider::set_terrainData>(d, "set_terrainData", kMethodPublic | kMethodSpecialName, {"value"});
}
} // namespace OrmelEngine

// Stands outside the namespace, so each name is written in full.
BREVIX_DEFINE_ENUM(OrmelEngine::ForceMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "ForceMode")
{
    // The name registered here is the one that the default text "ForceMode.Force" refers to, so
    // renaming it means changing those texts as well.
    BREVIX_ENUM_VALUE(OrmelEngine::ForceMode, Force);
    BREVIX_ENUM_VALUE(OrmelEngine::ForceMode, Impulse);
    BREVIX_ENUM_VALUE(OrmelEngine::ForceMode, VelocityChange);
    BREVIX_ENUM_VALUE(OrmelEngine::ForceMode, Acceleration);
}
