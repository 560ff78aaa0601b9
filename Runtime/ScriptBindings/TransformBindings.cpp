// The internal calls of OrmelEngine.Transform: world and local position, rotation and
// scale, the matrices, parenting, children, point and direction conversions, look-at and
// rotation about an axis. Values cross by address in the INTERNAL_get_, INTERNAL_set_ and
// INTERNAL_CALL_ forms; every receiver converts with the throwing form.
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
// Directions no longer than this have no way to look along.
const float kLookAtEpsilon = 1e-5f;

// The caller owns the storage behind value. The receiver is converted first, so when the
// conversion raises, value keeps what it held; the other INTERNAL_get_ calls work the same way.
void Transform_INTERNAL_get_position(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeTransformOrThrow(self)->GetWorldPosition();
}

// The reference is only how the argument crosses from the script side: nothing is assigned to it
// here, and no result comes back through it.
void Transform_INTERNAL_set_position(ScriptingObject* self, Vector3f& value)
{
    GetNativeTransformOrThrow(self)->SetWorldPosition(value);
}

void Transform_INTERNAL_get_localPosition(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeTransformOrThrow(self)->GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(ScriptingObject* self, Vector3f& value)
{
    GetNativeTransformOrThrow(self)->SetLocalPosition(value);
}

void Transform_INTERNAL_get_localEulerAngles(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeTransformOrThrow(self)->GetLocalEulerAngles();
}

// The three angles go through as given, with no change of unit, order or range at this level; the
// getter is equally plain.
void Transform_INTERNAL_set_localEulerAngles(ScriptingObject* self, Vector3f& value)
{
    GetNativeTransformOrThrow(self)->SetLocalEulerAngles(value);
}

void Transform_INTERNAL_get_rotation(ScriptingObject* self, Quaternionf& value)
{
    value = GetNativeTransformOrThrow(self)->GetWorldRotation();
}

void Transform_INTERNAL_set_rotation(ScriptingObject* self, Quaternionf& value)
{
    GetNativeTransformOrThrow(self)->SetWorldRotation(value);
}

void Transform_INTERNAL_get_localRotation(ScriptingObject* self, Quaternionf& value)
{
    value = GetNativeTransformOrThrow(self)->GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(ScriptingObject* self, Quaternionf& value)
{
    GetNativeTransformOrThrow(self)->SetLocalRotation(value);
}

void Transform_INTERNAL_get_localScale(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeTransformOrThrow(self)->GetLocalScale();
}

void Transform_INTERNAL_set_localScale(ScriptingObject* self, Vector3f& value)
{
    GetNativeTransformOrThrow(self)->SetLocalScale(value);
}

// Read-only for scripts, which change size through localScale. A rotated child of an unevenly
// scaled parent can be sheared, and three factors cannot express that.
void Transform_INTERNAL_get_lossyScale(ScriptingObject* self, Vector3f& value)
{
    value = GetNativeTransformOrThrow(self)->GetWorldScale();
}

void Transform_INTERNAL_get_worldToLocalMatrix(ScriptingObject* self, Matrix4x4f& value)
{
    value = GetNativeTransformOrThrow(self)->GetWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(ScriptingObject* self, Matrix4x4f& value)
{
    value = GetNativeTransformOrThrow(self)->GetLocalToWorldMatrix();
}

// Nothing tests for null between GetParent and ScriptObjectFor, so the answer for a root is
// whatever ScriptObjectFor gives for no object.
ScriptingObject* Transform_get_parentInternal(ScriptingObject* self)
{
    return ScriptObjectFor(GetNativeTransformOrThrow(self)->GetParent());
}

// A null or destroyed parent makes the transform a root.
void Transform_set_parentInternal(ScriptingObject* self, ScriptingObject* value)
{
    // Only the receiver uses the throwing conversion. The new parent goes through plain
    // GetNativeObject, because a missing one is a valid request here and not an error.
    Transform* transform = GetNativeTransformOrThrow(self);
    transform->SetParent(GetNativeObject<Transform>(value), kWorldPositionStays);
}

// The general form of set_parentInternal, which acts like this call with the flag true. With false
// the local values are kept, so the transform moves along with its new parent: a local position of
// (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0) ends at (11, 0, 0) in the world.
void Transform_SetParent(ScriptingObject* self, ScriptingObject* parent, bool worldPositionStays)
{
    Transform* transform = GetNativeTransformOrThrow(self);
    transform->SetParent(GetNativeObject<Transform>(parent), worldPositionStays ? kWorldPositionStays : kLocalPositionStays);
}

// Axis and angle are handed on unconverted, so the script side must already use the unit and the
// space that Transform::RotateAround expects.
void Transform_INTERNAL_CALL_RotateAroundInternal(ScriptingObject* self, Vector3f& axis, float angle)
{
    GetNativeTransformOrThrow(self)->RotateAround(axis, angle);
}

// Turns the transform so that its forward axis points at a world position. The rotation is worked
// out in a local variable and stored once at the end, so the early return leaves the transform
// untouched.
void Transform_INTERNAL_CALL_LookAt(ScriptingObject* self, Vector3f& worldPosition, Vector3f& worldUp)
{
    Transform* transform = GetNativeTransformOrThrow(self);
    // Runs from the transform to the target and is not normalised. From the origin to (0, 5, 0)
    // with up (0, 1, 0) it is (0, 5, 0), parallel to up: the fallback then has length 5 and
    // direction (0, 1, 0), and gives a quarter turn about the x axis.
    Vector3f direction = worldPosition - transform->GetWorldPosition();
    Quaternionf rotation = Quaternionf::identity();
    if (!LookRotation(direction, worldUp, rotation))
    {
        // Looking along the up vector: the shortest turn of the forward axis onto the
        // direction. A direction of no length (or not a number) leaves the transform be.
        float length = Magnitude(direction);
        // The negated test is deliberate in effect: a comparison with not-a-number is false, so
        // such a length returns here, while length <= kLookAtEpsilon would let it through to the
        // division below.
        if (!(length > kLookAtEpsilon))
            return;
        Matrix3x3f turn;
        // The division needs the length test above and yields a unit vector. worldUp plays no part
        // in this branch, so the roll is whatever the shortest turn leaves.
        FromToRotationMatrix(Vector3f::zAxis, direction / length, turn);
        MatrixToQuaternion(turn, rotation);
    }
    // Both branches built the rotation from world positions, so it has to be stored as a world
    // rotation, not a local one.
    transform->SetWorldRotation(rotation);
}

Vector3f Transform_INTERNAL_CALL_TransformDirection(ScriptingObject* self, Vector3f& direction)
{
    return GetNativeTransformOrThrow(self)->TransformDirection(direction);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformDirection(ScriptingObject* self, Vector3f& direction)
{
    return GetNativeTransformOrThrow(self)->InverseTransformDirection(direction);
}

Vector3f Transform_INTERNAL_CALL_TransformPoint(ScriptingObject* self, Vector3f& position)
{
    return GetNativeTransformOrThrow(self)->TransformPoint(position);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformPoint(ScriptingObject* self, Vector3f& position)
{
    return GetNativeTransformOrThrow(self)->InverseTransformPoint(position);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformPointDifference(ScriptingObject* self, Vector3f& a, Vector3f& b)
{
    return GetNativeTransformOrThrow(self)->InverseTransformPointDifference(a, b);
}

ScriptingObject* Transform_get_root(ScriptingObject* self)
{
    return ScriptObjectFor(&GetNativeTransformOrThrow(self)->GetRoot());
}

// The exclusive upper limit for the index of GetChild, and the length an array needs for
// Internal_GetChildren.
int32_t Transform_get_childCount(ScriptingObject* self)
{
    return GetNativeTransformOrThrow(self)->GetChildCount();
}

// Reordering shifts sibling indices: moving C to the front of A, B, C gives C, A, B, so an index
// kept for GetChild may then name another child.
void Transform_SetAsFirstSibling(ScriptingObject* self)
{
    GetNativeTransformOrThrow(self)->SetAsFirstSibling();
}

ScriptingObject* Transform_Find(ScriptingObject* self, ScriptingString* name)
{
    Transform* transform = GetNativeTransformOrThrow(self);
    // The temporary UTF-8 string lives until the end of this full expression, which covers the
    // search. Storing the c_str() pointer in a variable first would leave it dangling.
    return ScriptObjectFor(transform->FindByPath(ScriptStringToUtf8(name).c_str()));
}

bool Transform_get_hasChanged(ScriptingObject* self)
{
    return GetNativeTransformOrThrow(self)->GetHasChanged();
}

void Transform_set_hasChanged(ScriptingObject* self, bool value)
{
    GetNativeTransformOrThrow(self)->SetHasChanged(value);
}

ScriptingObject* Transform_GetChild(ScriptingObject* self, int32_t index)
{
    Transform* transform = GetNativeTransformOrThrow(self);
    // With three children, 0 to 2 pass while -1 and 3 raise; without children every index raises.
    // TransformGetChild is thus reached only with an index in range.
    if (index < 0 || index >= transform->GetChildCount())
        RaiseOrmelException("Transform child out of bounds");
    return ScriptObjectFor(TransformGetChild(*transform, index));
}

// Every child's twin in sibling order when the array holds them all (nothing written
// otherwise: the caller grows it and asks again); the child count either way.
int32_t Transform_Internal_GetChildren(ScriptingObject* self, ScriptingArray* buffer)
{
    // Converted before the buffer is looked at, so a destroyed receiver raises even when the
    // buffer is null.
    Transform* transform = GetNativeTransformOrThrow(self);
    const int32_t count = transform->GetChildCount();
    // The null test must come first, as the length is read from the array. With five children, an
    // array of three returns 5 unfilled; an array of eight gets slots 0 to 4, and slots 5 to 7
    // keep their old contents.
    if (buffer == nullptr || ScriptArrayLength(buffer) < (uint32_t)count)
        return count;
    // The count was read once, before the loop, so the children must not change while it runs.
    for (int32_t i = 0; i < count; ++i)
        ScriptArraySetPointer(buffer, i, ScriptObjectFor(TransformGetChild(*transform, i)));
    return count;
}

// Each entry pairs the class with a method name, and the function is named by joining the two:
// Transform and GetChild stand for Transform_GetChild. The functions are local to this namespace,
// so a new one also needs its entry here.
const InternalCallRegistration kTransformInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_position),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_set_position),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_localPosition),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_set_localPosition),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_localEulerAngles),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_set_localEulerAngles),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_rotation),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_set_rotation),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_localRotation),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_set_localRotation),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_localScale),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_set_localScale),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_lossyScale),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_worldToLocalMatrix),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_get_localToWorldMatrix),
    ORMEL_INTERNAL_CALL(Transform, get_parentInternal),
    ORMEL_INTERNAL_CALL(Transform, set_parentInternal),
    ORMEL_INTERNAL_CALL(Transform, SetParent),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_RotateAroundInternal),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_LookAt),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_TransformDirection),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_InverseTransformDirection),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_TransformPoint),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_InverseTransformPoint),
    ORMEL_INTERNAL_CALL(Transform, INTERNAL_CALL_InverseTransformPointDifference),
    ORMEL_INTERNAL_CALL(Transform, get_root),
    ORMEL_INTERNAL_CALL(Transform, get_childCount),
    ORMEL_INTERNAL_CALL(Transform, SetAsFirstSibling),
    ORMEL_INTERNAL_CALL(Transform, Find),
    ORMEL_INTERNAL_CALL(Transform, get_hasChanged),
    ORMEL_INTERNAL_CALL(Transform, set_hasChanged),
    ORMEL_INTERNAL_CALL(Transform, GetChild),
    ORMEL_INTERNAL_CALL(Transform, Internal_GetChildren),
};
ORMEL_HAND_IN_INTERNAL_CALLS(kTransformInternalCalls);
}
