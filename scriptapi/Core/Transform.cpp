/*
 * Implements the script-side Transform: position, rotation and scale, the parent and child
 * hierarchy, and the motion helpers built on them. Public members either make an internal call
 * directly or go through private INTERNAL_ members, which pass vectors, quaternions and matrices
 * by reference. Euler angles, axes, Translate and most of Rotate are computed here from those
 * values and written back through the ordinary setters. Nothing is cached, so every read asks the
 * native side again. The Enumerator walks the children by index, and the descriptions at the end
 * publish it all to scripts.
 */
#include "scriptapi/Core/Transform.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Math/Mathf.h"

namespace OrmelEngine
{
namespace
{
// Adjacent literals are joined at compile time, so both arguments must be string literals:
// ("GetChild", "System.Int32") gives "OrmelEngine.Transform::GetChild(System.Int32)". The macro
// serves only this table and is undefined after it.
#define ORMEL_TRANSFORM_CALL(name, args) "OrmelEngine.Transform::" name "(" args ")"

// In the bound values that follow, the native side reads or writes through the reference, which
// the & in the name reflects. The compiler does not compare the name with the slot's type, so the
// two must be changed together.
InternalCallSlot<void(Transform*, Vector3&)> s_GetPosition(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_position", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_SetPosition(
    ORMEL_TRANSFORM_CALL("INTERNAL_set_position", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_GetLocalPosition(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_localPosition", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_SetLocalPosition(
    ORMEL_TRANSFORM_CALL("INTERNAL_set_localPosition", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Quaternion&)> s_TransformGetRotation(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_rotation", "OrmelEngine.Quaternion&"));
InternalCallSlot<void(Transform*, Quaternion&)> s_SetRotation(
    ORMEL_TRANSFORM_CALL("INTERNAL_set_rotation", "OrmelEngine.Quaternion&"));
InternalCallSlot<void(Transform*, Quaternion&)> s_GetLocalRotation(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_localRotation", "OrmelEngine.Quaternion&"));
InternalCallSlot<void(Transform*, Quaternion&)> s_SetLocalRotation(
    ORMEL_TRANSFORM_CALL("INTERNAL_set_localRotation", "OrmelEngine.Quaternion&"));
InternalCallSlot<void(Transform*, Vector3&)> s_GetLocalEulerAngles(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_localEulerAngles", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_SetLocalEulerAngles(
    ORMEL_TRANSFORM_CALL("INTERNAL_set_localEulerAngles", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_GetLocalScale(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_localScale", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_SetLocalScale(
    ORMEL_TRANSFORM_CALL("INTERNAL_set_localScale", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Vector3&)> s_GetLossyScale(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_lossyScale", "OrmelEngine.Vector3&"));
InternalCallSlot<void(Transform*, Matrix4x4&)> s_GetWorldToLocalMatrix(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_worldToLocalMatrix", "OrmelEngine.Matrix4x4&"));
InternalCallSlot<void(Transform*, Matrix4x4&)> s_GetLocalToWorldMatrix(
    ORMEL_TRANSFORM_CALL("INTERNAL_get_localToWorldMatrix", "OrmelEngine.Matrix4x4&"));
// An empty argument text still yields the parentheses, as in "get_parentInternal()".
InternalCallSlot<Transform*(Transform*)> s_GetParentInternal(ORMEL_TRANSFORM_CALL("get_parentInternal", ""));
InternalCallSlot<void(Transform*, Transform*)> s_SetParentInternal(
    ORMEL_TRANSFORM_CALL("set_parentInternal", "OrmelEngine.Transform"));
InternalCallSlot<void(Transform*, Transform*, bool)> s_SetParent(
    ORMEL_TRANSFORM_CALL("SetParent", "OrmelEngine.Transform,System.Boolean"));
// The INTERNAL_CALL entries name OrmelEngine.Transform as their first parameter because they are
// static members taking self. Instance calls such as GetChild leave the instance out of the name.
// The C++ slot type looks alike in both cases.
InternalCallSlot<Vector3(Transform*, Vector3&)> s_TransformDirection(
    ORMEL_TRANSFORM_CALL("INTERNAL_CALL_TransformDirection", "OrmelEngine.Transform,OrmelEngine.Vector3&"));
InternalCallSlot<Vector3(Transform*, Vector3&)> s_InverseTransformDirection(
    ORMEL_TRANSFORM_CALL("INTERNAL_CALL_InverseTransformDirection", "OrmelEngine.Transform,OrmelEngine.Vector3&"));
InternalCallSlot<Vector3(Transform*, Vector3&)> s_TransformPoint(
    ORMEL_TRANSFORM_CALL("INTERNAL_CALL_TransformPoint", "OrmelEngine.Transform,OrmelEngine.Vector3&"));
InternalCallSlot<Vector3(Transform*, Vector3&)> s_InverseTransformPoint(
    ORMEL_TRANSFORM_CALL("INTERNAL_CALL_InverseTransformPoint", "OrmelEngine.Transform,OrmelEngine.Vector3&"));
InternalCallSlot<Vector3(Transform*, Vector3&, Vector3&)> s_InverseTransformPointDifference(ORMEL_TRANSFORM_CALL(
    "INTERNAL_CALL_InverseTransformPointDifference", "OrmelEngine.Transform,OrmelEngine.Vector3&,OrmelEngine.Vector3&"));
// The angle is passed by value and in radians; the public callers convert from degrees.
InternalCallSlot<void(Transform*, Vector3&, float)> s_RotateAroundInternal(ORMEL_TRANSFORM_CALL(
    "INTERNAL_CALL_RotateAroundInternal", "OrmelEngine.Transform,OrmelEngine.Vector3&,System.Single"));
InternalCallSlot<void(Transform*, Vector3&, Vector3&)> s_LookAt(ORMEL_TRANSFORM_CALL(
    "INTERNAL_CALL_LookAt", "OrmelEngine.Transform,OrmelEngine.Vector3&,OrmelEngine.Vector3&"));
InternalCallSlot<Transform*(Transform*)> s_GetRoot(ORMEL_TRANSFORM_CALL("get_root", ""));
InternalCallSlot<int32_t(Transform*)> s_GetChildCount(ORMEL_TRANSFORM_CALL("get_childCount", ""));
InternalCallSlot<Transform*(Transform*, int32_t)> s_GetChild(ORMEL_TRANSFORM_CALL("GetChild", "System.Int32"));
// Writes the children into the array when it holds them all; the child count either way.
InternalCallSlot<int32_t(Transform*, brevix::Array<Transform*>*)> s_GetChildren(
    ORMEL_TRANSFORM_CALL("Internal_GetChildren", "OrmelEngine.Transform[]"));
InternalCallSlot<void(Transform*)> s_SetAsFirstSibling(ORMEL_TRANSFORM_CALL("SetAsFirstSibling", ""));
InternalCallSlot<Transform*(Transform*, brevix::String*)> s_TransformFind(ORMEL_TRANSFORM_CALL("Find", "System.String"));
InternalCallSlot<bool(Transform*)> s_GetHasChanged(ORMEL_TRANSFORM_CALL("get_hasChanged", ""));
InternalCallSlot<void(Transform*, bool)> s_SetHasChanged(ORMEL_TRANSFORM_CALL("set_hasChanged", "System.Boolean"));

#undef ORMEL_TRANSFORM_CALL

// Reads a value that a binding writes through its argument.
template <class T, void (Transform::*Read)(T&)>
T ReadValue(Transform* transform)
{
    // The binding fills this local through the reference, and whatever it wrote is the result. The
    // member to call is a template argument, so one helper serves vectors, quaternions and
    // matrices.
    T value;
    (transform->*Read)(value);
    return value;
}

// A nested private class, by the type attributes' visibility bits.
constexpr uint32_t kNestedPrivateClassFlags = 0x3 | brevix::kTypeSealed;

// Logged by set_parent alone; SetParent, which the text recommends, does not use it.
const char* const kRectTransformParentWarning =
    "Parent of RectTransform is being set with parent property. Consider using the SetParent method instead, with "
    "the worldPositionStays argument set to false. This will retain local orientation and scale rather than world "
    "orientation and scale, which can prevent common UI scaling issues.";
}

// ---- Bound values ------------------------------------------------------------------------------

Vector3 Transform::get_position() { return ReadValue<Vector3, &Transform::INTERNAL_get_position>(this); }

// The parameter is taken by value, so it is a named copy that can bind to the binding's non-const
// reference. The caller's vector cannot be changed through it.
void Transform::set_position(Vector3 value) { INTERNAL_set_position(value); }

Vector3 Transform::get_localPosition() { return ReadValue<Vector3, &Transform::INTERNAL_get_localPosition>(this); }

void Transform::set_localPosition(Vector3 value) { INTERNAL_set_localPosition(value); }

// The world rotation; the axes, the Euler angles and the world branch of Rotate all start from
// this value.
Quaternion Transform::get_rotation() { return ReadValue<Quaternion, &Transform::INTERNAL_get_rotation>(this); }

void Transform::set_rotation(Quaternion value) { INTERNAL_set_rotation(value); }

Quaternion Transform::get_localRotation() { return ReadValue<Quaternion, &Transform::INTERNAL_get_localRotation>(this); }

void Transform::set_localRotation(Quaternion value) { INTERNAL_set_localRotation(value); }

// Local Euler angles have a native call of their own, whereas the world ones are worked out here
// from the rotation.
Vector3 Transform::get_localEulerAngles() { return ReadValue<Vector3, &Transform::INTERNAL_get_localEulerAngles>(this); }

void Transform::set_localEulerAngles(Vector3 value) { INTERNAL_set_localEulerAngles(value); }

Vector3 Transform::get_localScale() { return ReadValue<Vector3, &Transform::INTERNAL_get_localScale>(this); }

void Transform::set_localScale(Vector3 value) { INTERNAL_set_localScale(value); }

// Read only: this class has no setter for the lossy scale, so changes go through the local scale.
Vector3 Transform::get_lossyScale() { return ReadValue<Vector3, &Transform::INTERNAL_get_lossyScale>(this); }

Matrix4x4 Transform::get_worldToLocalMatrix() { return ReadValue<Matrix4x4, &Transform::INTERNAL_get_worldToLocalMatrix>(this); }

Matrix4x4 Transform::get_localToWorldMatrix() { return ReadValue<Matrix4x4, &Transform::INTERNAL_get_localToWorldMatrix>(this); }

// ---- Computed here -------------------------------------------------------------------------------

Vector3 Transform::get_eulerAngles() { return get_rotation().get_eulerAngles(); }

// Only the resulting rotation is stored, not the three angles. Reading them back may therefore
// give other numbers for the same orientation: a turn of 370 degrees may come back as 10.
void Transform::set_eulerAngles(Vector3 value) { set_rotation(Quaternion::Euler(value)); }

// Each of the three axes is the matching unit vector turned by the world rotation, so scale has no
// part in it. Every call reads the rotation again.
Vector3 Transform::get_right() { return get_rotation() * Vector3::get_right(); }

Vector3 Transform::get_up() { return get_rotation() * Vector3::get_up(); }

Vector3 Transform::get_forward() { return get_rotation() * Vector3::get_forward(); }

// ---- Hierarchy -----------------------------------------------------------------------------------

Transform* Transform::get_parent() { return get_parentInternal(); }

// Reached by scripts through the parent property. It sets the same relation as SetParent but takes
// no worldPositionStays choice.
void Transform::set_parent(Transform* value)
{
    // The test is on this transform, not on the new parent. The message only advises: the parent
    // is set in either case, and this is passed along as the object the warning concerns.
    if (brevix::IsInstanceOf(this, RectTransform::StaticClass()))
        Debug::LogWarning(brevix::NewStringUtf8(kRectTransformParentWarning), this);
    set_parentInternal(value);
}

// Without the flag the world position is kept, as though true had been passed.
void Transform::SetParent(Transform* parent) { SetParent(parent, true); }

// Calls the native side directly rather than through set_parent, so a RectTransform gets no
// warning on this path.
void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    s_SetParent.Get()(this, parent, worldPositionStays);
}

Transform* Transform::get_root() { return s_GetRoot.Get()(this); }

int32_t Transform::get_childCount() { return s_GetChildCount.Get()(this); }

// The index goes to the native call as given; the range 0 to childCount - 1 is not tested here.
Transform* Transform::GetChild(int32_t index) { return s_GetChild.Get()(this, index); }

// Refills the caller's list by letting the native side write straight into its backing array,
// which avoids one call per child. With capacity 4 and 6 children, the first call writes nothing
// and returns 6, the capacity grows to 6, and the second call stores them. With room for all, one
// call is enough.
void Transform::GetChildren(brevix::List<Transform*>* into)
{
    // Stands first because every step below reaches through this pointer.
    brevix::NotNull(into);
    // Kept aside because growing the list resets its size, while the clearing loop needs to know
    // how far the old contents reached.
    const int32_t previous = into->_size;
    int32_t count = s_GetChildren.Get()(this, into->_items);
    // Nothing runs between the two calls that could add children, but a count read afresh is
    // what decides.
    while (count > into->get_Capacity())
    {
        // With size 0 the list counts no elements while its array is replaced, so old children are
        // not carried over only to be overwritten.
        into->_size = 0;
        into->set_Capacity(count);
        // The array must be read from the list again here: changing the capacity replaces it, and
        // the earlier pointer would lead to the old one.
        count = s_GetChildren.Get()(this, into->_items);
    }
    // Children no longer there are not kept alive by the list.
    for (int32_t i = count; i < previous && i < into->get_Capacity(); ++i)
        (*into->_items)[(size_t)i] = nullptr;
    // The native call filled the array without the list's knowledge, so size and version are
    // updated by hand. If the list held 5 and there are now 3 children, slots 3 and 4 have been
    // cleared and the size becomes 3. The version step lets an enumerator begun before the refill
    // notice the change.
    into->_size = count;
    ++into->_version;
}

void Transform::SetAsFirstSibling() { s_SetAsFirstSibling.Get()(this); }

Transform* Transform::Find(brevix::String* name) { return s_TransformFind.Get()(this, name); }

// Another name for Find, with the same result for the same argument.
Transform* Transform::FindChild(brevix::String* name) { return Find(name); }

bool Transform::get_hasChanged() { return s_GetHasChanged.Get()(this); }

void Transform::set_hasChanged(bool value) { s_SetHasChanged.Get()(this, value); }

// Lets a script walk the children with foreach. Every call makes a fresh enumerator with its own
// index, so nested walks over one transform do not disturb each other.
brevix::IEnumerator* Transform::GetEnumerator()
{
    Enumerator* enumerator = brevix::New<Enumerator>();
    // The index must be set to -1 and the transform stored before the enumerator is handed out;
    // ctor does both.
    enumerator->ctor(this);
    // The pointer is passed on unchanged under the interface type. The class description below is
    // what declares that Enumerator implements IEnumerator.
    return reinterpret_cast<brevix::IEnumerator*>(enumerator);
}

// ---- Conversions and motion ------------------------------------------------------------------

Vector3 Transform::TransformDirection(Vector3 direction) { return INTERNAL_CALL_TransformDirection(this, direction); }

// The opposite of TransformDirection: takes a world direction and gives it in this transform's own
// frame.
Vector3 Transform::InverseTransformDirection(Vector3 direction)
{
    return INTERNAL_CALL_InverseTransformDirection(this, direction);
}

Vector3 Transform::TransformPoint(Vector3 position) { return INTERNAL_CALL_TransformPoint(this, position); }

// Packs the three numbers into a vector, so both overloads share one path.
Vector3 Transform::TransformPoint(float x, float y, float z) { return TransformPoint(Vector3{x, y, z}); }

Vector3 Transform::InverseTransformPoint(Vector3 position)
{
    return INTERNAL_CALL_InverseTransformPoint(this, position);
}

// Moves by an offset given in world axes or in the transform's own. From (5,0,0) with an offset of
// (0,0,1), World gives (5,0,1); if TransformDirection turns the offset into (1,0,0), Self gives
// (6,0,0).
void Transform::Translate(Vector3 translation, Space relativeTo)
{
    Vector3 position = get_position();
    // Anything but World is taken as Self. The position read and written is the world one in both
    // branches; only the offset is converted.
    if (relativeTo == Space::World)
        set_position(position + translation);
    else
        set_position(position + TransformDirection(translation));
}

// Own axes are the default, matching the "Space.Self" in the description.
void Transform::Translate(Vector3 translation) { Translate(translation, Space::Self); }

// Turns by Euler angles in degrees, either about the transform's own axes or about the world's.
void Transform::Rotate(Vector3 eulerAngles, Space relativeTo)
{
    Quaternion q = Quaternion::Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
    // Here the test is for Self, so any other value counts as World, the reverse of Translate.
    // Multiplying the local rotation on the right turns about the transform's own axes, and the
    // parent's rotation is not needed.
    if (relativeTo == Space::Self)
        set_localRotation(get_localRotation() * q);
    else
    {
        // The world turn expressed in the transform's own frame, applied on its right; each
        // use reads the rotation afresh.
        Quaternion inverse = Quaternion::Inverse(get_rotation());
        // The factors cancel: rotation * (inverse * q * rotation) equals q * rotation, which is
        // the world turn applied on the left. A transform turned 90 degrees about y and given 30
        // more about world y ends at 120.
        Quaternion rotation = get_rotation();
        // The order of the factors matters, since quaternion products do not commute; swapping q
        // and the rotation would turn about the wrong axes.
        Quaternion turned = rotation * (inverse * q * get_rotation());
        set_rotation(turned);
    }
}

void Transform::Rotate(Vector3 eulerAngles) { Rotate(eulerAngles, Space::Self); }

// The three angles become one vector, so this overload behaves exactly like the Euler one,
// including its choice of space.
void Transform::Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, relativeTo);
}

void Transform::Rotate(float xAngle, float yAngle, float zAngle)
{
    Rotate(Vector3{xAngle, yAngle, zAngle}, Space::Self);
}

// Turns about a single axis. The angle arrives in degrees and is converted for
// RotateAroundInternal, so 180 becomes about 3.1416.
void Transform::Rotate(Vector3 axis, float angle, Space relativeTo)
{
    // RotateAroundInternal gets a world axis in both branches. For Self the axis is therefore
    // first taken from the transform's own frame to the world's; otherwise it is used as it
    // stands.
    if (relativeTo == Space::Self)
        RotateAroundInternal(get_transform()->TransformDirection(axis), angle * Mathf::kDeg2Rad);
    else
        RotateAroundInternal(axis, angle * Mathf::kDeg2Rad);
}

void Transform::Rotate(Vector3 axis, float angle) { Rotate(axis, angle, Space::Self); }

// Swings the transform around a world point and turns it by the same angle, so it keeps the same
// side towards the point. With the point at the origin, the position (1,0,0), the axis (0,1,0) and
// an angle of 180, it ends at (-1,0,0), turned by half a circle.
void Transform::RotateAround(Vector3 point, Vector3 axis, float angle)
{
    Vector3 worldPos = get_position();
    // AngleAxis takes the angle in degrees, while RotateAroundInternal below takes radians; the
    // conversion belongs to that call only.
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // The offset from the pivot is what turns. Rotating worldPos itself would swing the transform
    // around the world origin.
    Vector3 dif = q * (worldPos - point);
    set_position(point + dif);
    // Setting the position moved the transform without turning it, so the orientation needs this
    // separate step.
    RotateAroundInternal(axis, angle * Mathf::kDeg2Rad);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) { INTERNAL_CALL_LookAt(this, worldPosition, worldUp); }

void Transform::LookAt(Vector3 worldPosition)
{
    // The binding takes a non-const reference, which cannot bind to the temporary that get_up
    // returns, hence the named local.
    Vector3 up = Vector3::get_up();
    INTERNAL_CALL_LookAt(this, worldPosition, up);
}

void Transform::LookAt(Transform* target, Vector3 worldUp)
{
    // A target that tests false leaves the rotation as it is, and the test has to come before
    // get_position is called on it. The target's position is read once, so the transform does not
    // follow it afterwards.
    if (Object::op_Implicit(target))
        LookAt(target->get_position(), worldUp);
}

void Transform::LookAt(Transform* target) { LookAt(target, Vector3::get_up()); }

// ---- The bindings themselves ---------------------------------------------------------------------

void Transform::INTERNAL_get_position(Vector3& value) { s_GetPosition.Get()(this, value); }

// Setters take a non-const reference too, because the slot's signature is shared with the getters.
// The public setter passes its own copy.
void Transform::INTERNAL_set_position(Vector3& value) { s_SetPosition.Get()(this, value); }

void Transform::INTERNAL_get_localPosition(Vector3& value) { s_GetLocalPosition.Get()(this, value); }

void Transform::INTERNAL_set_localPosition(Vector3& value) { s_SetLocalPosition.Get()(this, value); }

void Transform::INTERNAL_get_rotation(Quaternion& value) { s_TransformGetRotation.Get()(this, value); }

void Transform::INTERNAL_set_rotation(Quaternion& value) { s_SetRotation.Get()(this, value); }

void Transform::INTERNAL_get_localRotation(Quaternion& value) { s_GetLocalRotation.Get()(this, value); }

void Transform::INTERNAL_set_localRotation(Quaternion& value) { s_SetLocalRotation.Get()(this, value); }

void Transform::INTERNAL_get_localEulerAngles(Vector3& value) { s_GetLocalEulerAngles.Get()(this, value); }

void Transform::INTERNAL_set_localEulerAngles(Vector3& value) { s_SetLocalEulerAngles.Get()(this, value); }

void Transform::INTERNAL_get_localScale(Vector3& value) { s_GetLocalScale.Get()(this, value); }

void Transform::INTERNAL_set_localScale(Vector3& value) { s_SetLocalScale.Get()(this, value); }

void Transform::INTERNAL_get_lossyScale(Vector3& value) { s_GetLossyScale.Get()(this, value); }

void Transform::INTERNAL_get_worldToLocalMatrix(Matrix4x4& value) { s_GetWorldToLocalMatrix.Get()(this, value); }

void Transform::INTERNAL_get_localToWorldMatrix(Matrix4x4& value) { s_GetLocalToWorldMatrix.Get()(this, value); }

// Both parent bindings are private to scripts, which use the parent property; the setter's public
// side adds the RectTransform warning.
Transform* Transform::get_parentInternal() { return s_GetParentInternal.Get()(this); }

void Transform::set_parentInternal(Transform* value) { s_SetParentInternal.Get()(this, value); }

// A static member that takes the transform as an ordinary argument, in line with the call name,
// which lists it. The other INTERNAL_CALL members follow the same pattern.
Vector3 Transform::INTERNAL_CALL_TransformDirection(Transform* self, Vector3& direction)
{
    return s_TransformDirection.Get()(self, direction);
}

Vector3 Transform::INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& direction)
{
    return s_InverseTransformDirection.Get()(self, direction);
}

Vector3 Transform::INTERNAL_CALL_TransformPoint(Transform* self, Vector3& position)
{
    return s_TransformPoint.Get()(self, position);
}

Vector3 Transform::INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& position)
{
    return s_InverseTransformPoint.Get()(self, position);
}

// Sends both points in a single native call. It uses its slot directly, without an INTERNAL_CALL
// member in between, and the by-value parameters supply the references.
Vector3 Transform::InverseTransformPointDifference(Vector3 a, Vector3 b)
{
    return s_InverseTransformPointDifference.Get()(this, a, b);
}

// Takes the axis by value so that callers may pass a temporary, then hands its own copy on by
// reference. The angle is in radians.
void Transform::RotateAroundInternal(Vector3 axis, float angle)
{
    INTERNAL_CALL_RotateAroundInternal(this, axis, angle);
}

void Transform::INTERNAL_CALL_RotateAroundInternal(Transform* self, Vector3& axis, float angle)
{
    s_RotateAroundInternal.Get()(self, axis, angle);
}

void Transform::INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp)
{
    s_LookAt.Get()(self, worldPosition, worldUp);
}

// ---- Enumerator ----------------------------------------------------------------------------------

void Transform::Enumerator::ctor(Transform* inOuter)
{
    // The walk starts before the first child, so MoveNext has to be called once before get_Current
    // has a child to give.
    currentIndex = -1;
    outer = inOuter;
}

bool Transform::Enumerator::MoveNext()
{
    // The count is read at every step rather than fixed at the start, so children added or removed
    // during a walk change where it ends.
    int32_t childCount = outer->get_childCount();
    // Script integers wrap; a walk of 2^31 steps is not one that ends well either way.
    currentIndex = static_cast<int32_t>(static_cast<uint32_t>(currentIndex) + 1u);
    // With two children the index goes 0, 1, 2 and the answers are true, true, false. The index is
    // not held at the end: further calls keep raising it.
    return currentIndex < childCount;
}

// Fetches the child on each read instead of remembering it, so after a change in the order the
// same index may give another child.
brevix::Object* Transform::Enumerator::get_Current() { return outer->GetChild(currentIndex); }

// The same starting value as in ctor; the transform being walked stays the same.
void Transform::Enumerator::Reset() { currentIndex = -1; }

// ---- Descriptions --------------------------------------------------------------------------------

BREVIX_DEFINE_CLASS(Transform, Component, kEngineImage, kEngineNamespace, "Transform", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Transform;
    // Property accessors carry the special-name flag beside their visibility; the private variant
    // serves the parent bindings.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kPrivateProperty = kMethodPrivate | kMethodSpecialName;
    // Declares the class enumerable, which together with GetEnumerator is what foreach relies on.
    d.AddInterface(IEnumerable::StaticClass());

    // AddMethod describes members whose C++ body does something or forwards to another member;
    // AddBinding describes those that are just an internal call. A member that moves from one kind
    // to the other needs its line changed as well.
    d.AddMethod<&Self::get_position>("get_position", kProperty);
    d.AddMethod<&Self::set_position>("set_position", kProperty, {"value"});
    d.AddMethod<&Self::get_localPosition>("get_localPosition", kProperty);
    d.AddMethod<&Self::set_localPosition>("set_localPosition", kProperty, {"value"});
    d.AddMethod<&Self::get_eulerAngles>("get_eulerAngles", kProperty);
    d.AddMethod<&Self::set_eulerAngles>("set_eulerAngles", kProperty, {"value"});
    d.AddMethod<&Self::get_localEulerAngles>("get_localEulerAngles", kProperty);
    d.AddMethod<&Self::set_localEulerAngles>("set_localEulerAngles", kProperty, {"value"});
    d.AddMethod<&Self::get_right>("get_right", kProperty);
    d.AddMethod<&Self::get_up>("get_up", kProperty);
    d.AddMethod<&Self::get_forward>("get_forward", kProperty);
    d.AddMethod<&Self::get_rotation>("get_rotation", kProperty);
    d.AddMethod<&Self::set_rotation>("set_rotation", kProperty, {"value"});
    d.AddMethod<&Self::get_localRotation>("get_localRotation", kProperty);
    d.AddMethod<&Self::set_localRotation>("set_localRotation", kProperty, {"value"});
    d.AddMethod<&Self::get_localScale>("get_localScale", kProperty);
    d.AddMethod<&Self::set_localScale>("set_localScale", kProperty, {"value"});
    d.AddMethod<&Self::get_parent>("get_parent", kProperty);
    d.AddMethod<&Self::set_parent>("set_parent", kProperty, {"value"});
    d.AddMethod<&Self::get_worldToLocalMatrix>("get_worldToLocalMatrix", kProperty);
    d.AddMethod<&Self::get_localToWorldMatrix>("get_localToWorldMatrix", kProperty);
    d.AddMethod<&Self::get_lossyScale>("get_lossyScale", kProperty);

    // These names match the ones in the slot table at the top, without the class prefix and the
    // parameter list.
    AddBinding<&Self::INTERNAL_get_position>(d, "INTERNAL_get_position", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_position>(d, "INTERNAL_set_position", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_localPosition>(d, "INTERNAL_get_localPosition", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_localPosition>(d, "INTERNAL_set_localPosition", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_localEulerAngles>(d, "INTERNAL_get_localEulerAngles", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_localEulerAngles>(d, "INTERNAL_set_localEulerAngles", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_rotation>(d, "INTERNAL_get_rotation", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_rotation>(d, "INTERNAL_set_rotation", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_localRotation>(d, "INTERNAL_get_localRotation", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_localRotation>(d, "INTERNAL_set_localRotation", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_localScale>(d, "INTERNAL_get_localScale", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_localScale>(d, "INTERNAL_set_localScale", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_lossyScale>(d, "INTERNAL_get_lossyScale", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_worldToLocalMatrix>(d, "INTERNAL_get_worldToLocalMatrix", kMethodPrivate,
                                                       {"value"});
    AddBinding<&Self::INTERNAL_get_localToWorldMatrix>(d, "INTERNAL_get_localToWorldMatrix", kMethodPrivate,
                                                       {"value"});
    AddBinding<&Self::get_parentInternal>(d, "get_parentInternal", kPrivateProperty);
    AddBinding<&Self::set_parentInternal>(d, "set_parentInternal", kPrivateProperty, {"value"});

    // The two SetParent overloads differ in kind: the short one forwards to the long one, and the
    // long one is the binding.
    d.AddMethod<static_cast<void (Self::*)(Transform*)>(&Self::SetParent)>("SetParent", kMethodPublic, {"parent"});
    AddBinding<static_cast<void (Self::*)(Transform*, bool)>(&Self::SetParent)>(d, "SetParent", kMethodPublic,
                                                                               {"parent", "worldPositionStays"});

    using TranslateFull = void (Self::*)(Vector3, Space);
    using TranslateShort = void (Self::*)(Vector3);
    // The default belongs to parameter 1, counted from zero, which is relativeTo. The short
    // overload must go on passing Space::Self for the two to mean the same.
    AddParameterDefaultValue(d.AddMethod<static_cast<TranslateFull>(&Self::Translate)>(
                                 "Translate", kMethodPublic, {"translation", "relativeTo"}),
                             1, "Space.Self");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<TranslateShort>(&Self::Translate)>("Translate", kMethodPublic, {"translation"}));

    using RotateEuler = void (Self::*)(Vector3, Space);
    using RotateEulerShort = void (Self::*)(Vector3);
    using RotateAngles = void (Self::*)(float, float, float, Space);
    using RotateAnglesShort = void (Self::*)(float, float, float);
    using RotateAxis = void (Self::*)(Vector3, float, Space);
    using RotateAxisShort = void (Self::*)(Vector3, float);
    AddParameterDefaultValue(d.AddMethod<static_cast<RotateEuler>(&Self::Rotate)>(
                                 "Rotate", kMethodPublic, {"eulerAngles", "relativeTo"}),
                             1, "Space.Self");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<RotateEulerShort>(&Self::Rotate)>("Rotate", kMethodPublic, {"eulerAngles"}));
    // relativeTo is the fourth parameter here, so the position is 3; in the axis overload below it
    // is 2.
    AddParameterDefaultValue(d.AddMethod<static_cast<RotateAngles>(&Self::Rotate)>(
                                 "Rotate", kMethodPublic, {"xAngle", "yAngle", "zAngle", "relativeTo"}),
                             3, "Space.Self");
    MarkExcludeFromDocs(d.AddMethod<static_cast<RotateAnglesShort>(&Self::Rotate)>("Rotate", kMethodPublic,
                                                                                   {"xAngle", "yAngle", "zAngle"}));
    AddParameterDefaultValue(d.AddMethod<static_cast<RotateAxis>(&Self::Rotate)>("Rotate", kMethodPublic,
                                                                                 {"axis", "angle", "relativeTo"}),
                             2, "Space.Self");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<RotateAxisShort>(&Self::Rotate)>("Rotate", kMethodPublic, {"axis", "angle"}));
    d.AddMethod<&Self::RotateAround>("RotateAround", kMethodPublic, {"point", "axis", "angle"});
    // A plain method, because it only forwards to the static binding described next.
    d.AddMethod<&Self::RotateAroundInternal>("RotateAroundInternal", kMethodPrivate, {"axis", "angle"});
    AddBinding<&Self::INTERNAL_CALL_RotateAroundInternal>(d, "INTERNAL_CALL_RotateAroundInternal", kMethodPrivate,
                                                          {"self", "axis", "angle"});

    using LookAtTarget = void (Self::*)(Transform*, Vector3);
    using LookAtTargetShort = void (Self::*)(Transform*);
    using LookAtPosition = void (Self::*)(Vector3, Vector3);
    using LookAtPositionShort = void (Self::*)(Vector3);
    // The default is kept as text for scripts. The C++ overload without an up vector passes
    // Vector3::get_up() to the same effect.
    AddParameterDefaultValue(
        d.AddMethod<static_cast<LookAtTarget>(&Self::LookAt)>("LookAt", kMethodPublic, {"target", "worldUp"}), 1,
        "Vector3.up");
    MarkExcludeFromDocs(d.AddMethod<static_cast<LookAtTargetShort>(&Self::LookAt)>("LookAt", kMethodPublic, {"target"}));
    AddParameterDefaultValue(d.AddMethod<static_cast<LookAtPosition>(&Self::LookAt)>(
                                 "LookAt", kMethodPublic, {"worldPosition", "worldUp"}),
                             1, "Vector3.up");
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<LookAtPositionShort>(&Self::LookAt)>("LookAt", kMethodPublic, {"worldPosition"}));
    AddBinding<&Self::INTERNAL_CALL_LookAt>(d, "INTERNAL_CALL_LookAt", kMethodPrivate,
                                            {"self", "worldPosition", "worldUp"});

    d.AddMethod<&Self::TransformDirection>("TransformDirection", kMethodPublic, {"direction"});
    AddBinding<&Self::INTERNAL_CALL_TransformDirection>(d, "INTERNAL_CALL_TransformDirection", kMethodPrivate,
                                                        {"self", "direction"});
    d.AddMethod<&Self::InverseTransformDirection>("InverseTransformDirection", kMethodPublic, {"direction"});
    AddBinding<&Self::INTERNAL_CALL_InverseTransformDirection>(d, "INTERNAL_CALL_InverseTransformDirection",
                                                               kMethodPrivate, {"self", "direction"});
    // The casts tell the vector overload from the one with three floats; only the vector one
    // reaches the binding.
    d.AddMethod<static_cast<Vector3 (Self::*)(Vector3)>(&Self::TransformPoint)>("TransformPoint", kMethodPublic,
                                                                              {"position"});
    d.AddMethod<static_cast<Vector3 (Self::*)(float, float, float)>(&Self::TransformPoint)>(
        "TransformPoint", kMethodPublic, {"x", "y", "z"});
    AddBinding<&Self::INTERNAL_CALL_TransformPoint>(d, "INTERNAL_CALL_TransformPoint", kMethodPrivate,
                                                    {"self", "position"});
    d.AddMethod<&Self::InverseTransformPoint>("InverseTransformPoint", kMethodPublic, {"position"});
    AddBinding<&Self::INTERNAL_CALL_InverseTransformPoint>(d, "INTERNAL_CALL_InverseTransformPoint", kMethodPrivate,
                                                           {"self", "position"});

    AddBinding<&Self::get_root>(d, "get_root", kProperty);
    AddBinding<&Self::get_childCount>(d, "get_childCount", kProperty);
    AddBinding<&Self::SetAsFirstSibling>(d, "SetAsFirstSibling", kMethodPublic);
    AddBinding<&Self::Find>(d, "Find", kMethodPublic, {"name"});
    d.AddMethod<&Self::FindChild>("FindChild", kMethodPublic, {"name"});
    AddBinding<&Self::get_hasChanged>(d, "get_hasChanged", kProperty);
    AddBinding<&Self::set_hasChanged>(d, "set_hasChanged", kProperty, {"value"});
    // Virtual and final together mark a method that implements an interface but cannot be
    // overridden by a derived class.
    d.AddMethod<&Self::GetEnumerator>("GetEnumerator", kMethodPublic | kMethodVirtual | kMethodFinal);
    AddBinding<&Self::GetChild>(d, "GetChild", kMethodPublic, {"index"});
    // Visible only inside the script assembly, since it writes into the internals of the list it
    // is given.
    d.AddMethod<&Self::GetChildren>("GetChildren", kMethodAssembly, {"into"});
}

// The plus sign is the runtime's way of writing a nested type's name, here Enumerator inside
// Transform.
BREVIX_DEFINE_CLASS(Transform::Enumerator, brevix::Object, kEngineImage, kEngineNamespace, "Transform+Enumerator",
                    kNestedPrivateClassFlags)
{
    using namespace brevix;
    using Self = Transform::Enumerator;
    d.AddInterface(IEnumerator::StaticClass());
    d.AddField("outer", &Self::outer, kFieldPrivate);
    d.AddField("currentIndex", &Self::currentIndex, kFieldPrivate);
    // Scripts see the parameter as outer; in C++ it is inOuter, which keeps it apart from the
    // field of that name.
    d.AddCtor<&Self::ctor>(kMethodPublic, {"outer"});
    d.AddMethod<&Self::get_Current>("get_Current", kMethodPublic | kMethodSpecialName | kMethodVirtual | kMethodFinal);
    d.AddMethod<&Self::MoveNext>("MoveNext", kMethodPublic | kMethodVirtual | kMethodFinal);
    d.AddMethod<&Self::Reset>("Reset", kMethodPublic | kMethodVirtual | kMethodFinal);
}

} // namespace OrmelEngine

// Describes the two frames that Translate and Rotate choose between.
BREVIX_DEFINE_ENUM(OrmelEngine::Space, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "Space")
{
    BREVIX_ENUM_VALUE(OrmelEngine::Space, World);
    BREVIX_ENUM_VALUE(OrmelEngine::Space, Self);
}
