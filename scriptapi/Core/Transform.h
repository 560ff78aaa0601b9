#pragma once
// OrmelEngine.Transform: the script handle of an engine transform. Position, rotation and
// scale in local and world space, the parent and children and the conversions between the
// spaces are bindings, with values passed by address; the direction vectors, Translate,
// the Rotate family, RotateAround, looking at another transform and the walk over the
// children are computed here from those bindings and the script math types.
//
// Angles given in degrees become radians through the single-precision degree factor.
#include <cstdint>

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Enumerator.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Rect.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
enum class Space : int32_t
{
    World = 0,
    Self = 1
};

struct Transform : Component
{
    // ---- Bound values ---------------------------------------------------------------------
    Vector3 get_position();
    void set_position(Vector3 value);
    Vector3 get_localPosition();
    void set_localPosition(Vector3 value);
    Quaternion get_rotation();
    void set_rotation(Quaternion value);
    Quaternion get_localRotation();
    void set_localRotation(Quaternion value);
    // Degrees, computed natively from the local rotation.
    Vector3 get_localEulerAngles();
    void set_localEulerAngles(Vector3 value);
    Vector3 get_localScale();
    void set_localScale(Vector3 value);
    // The world scale as far as a scale can say it: the diagonal of the world rotation's
    // inverse times the world rotation and scale.
    Vector3 get_lossyScale();
    Matrix4x4 get_worldToLocalMatrix();
    Matrix4x4 get_localToWorldMatrix();

    // ---- Computed here ---------------------------------------------------------------------
    Vector3 get_eulerAngles();
    void set_eulerAngles(Vector3 value);
    Vector3 get_right();
    Vector3 get_up();
    Vector3 get_forward();

    // ---- Hierarchy -------------------------------------------------------------------------
    Transform* get_parent();
    // A rectangle transform logs a warning first; either way the world pose is kept.
    void set_parent(Transform* value);
    void SetParent(Transform* parent);
    void SetParent(Transform* parent, bool worldPositionStays);
    Transform* get_root();
    int32_t get_childCount();
    // Raises OrmelEngine.OrmelException "Transform child out of bounds" outside
    // 0 ... childCount - 1.
    Transform* GetChild(int32_t index);
    // Every child in sibling order, from one binding call: what a walk over all children reads
    // instead of the count and each child. The list keeps its capacity between calls.
    void GetChildren(brevix::List<Transform*>* into);
    void SetAsFirstSibling();
    // The descendant at the "/"-separated path, or null.
    Transform* Find(brevix::String* name);
    Transform* FindChild(brevix::String* name);
    bool get_hasChanged();
    void set_hasChanged(bool value);
    brevix::IEnumerator* GetEnumerator();

    // ---- Conversions and motion ------------------------------------------------------------
    Vector3 TransformDirection(Vector3 direction);
    Vector3 InverseTransformDirection(Vector3 direction);
    Vector3 TransformPoint(Vector3 position);
    Vector3 TransformPoint(float x, float y, float z);
    Vector3 InverseTransformPoint(Vector3 position);
    // InverseTransformPoint(a) - InverseTransformPoint(b) in one native call, the parents
    // walked once: the same values as the two calls.
    Vector3 InverseTransformPointDifference(Vector3 a, Vector3 b);
    void Translate(Vector3 translation, Space relativeTo);
    void Translate(Vector3 translation);
    void Rotate(Vector3 eulerAngles, Space relativeTo);
    void Rotate(Vector3 eulerAngles);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo);
    void Rotate(float xAngle, float yAngle, float zAngle);
    // The angle in degrees about the axis, through the transform's own position.
    void Rotate(Vector3 axis, float angle, Space relativeTo);
    void Rotate(Vector3 axis, float angle);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp);
    void LookAt(Vector3 worldPosition);
    // A null or destroyed target does nothing.
    void LookAt(Transform* target, Vector3 worldUp);
    void LookAt(Transform* target);

    // ---- The bindings themselves -----------------------------------------------------------
    void INTERNAL_get_position(Vector3& value);
    void INTERNAL_set_position(Vector3& value);
    void INTERNAL_get_localPosition(Vector3& value);
    void INTERNAL_set_localPosition(Vector3& value);
    void INTERNAL_get_rotation(Quaternion& value);
    void INTERNAL_set_rotation(Quaternion& value);
    void INTERNAL_get_localRotation(Quaternion& value);
    void INTERNAL_set_localRotation(Quaternion& value);
    void INTERNAL_get_localEulerAngles(Vector3& value);
    void INTERNAL_set_localEulerAngles(Vector3& value);
    void INTERNAL_get_localScale(Vector3& value);
    void INTERNAL_set_localScale(Vector3& value);
    void INTERNAL_get_lossyScale(Vector3& value);
    void INTERNAL_get_worldToLocalMatrix(Matrix4x4& value);
    void INTERNAL_get_localToWorldMatrix(Matrix4x4& value);
    Transform* get_parentInternal();
    void set_parentInternal(Transform* value);
    static Vector3 INTERNAL_CALL_TransformDirection(Transform* self, Vector3& direction);
    static Vector3 INTERNAL_CALL_InverseTransformDirection(Transform* self, Vector3& direction);
    static Vector3 INTERNAL_CALL_TransformPoint(Transform* self, Vector3& position);
    static Vector3 INTERNAL_CALL_InverseTransformPoint(Transform* self, Vector3& position);
    // Radians about a world axis.
    void RotateAroundInternal(Vector3 axis, float angle);
    static void INTERNAL_CALL_RotateAroundInternal(Transform* self, Vector3& axis, float angle);
    static void INTERNAL_CALL_LookAt(Transform* self, Vector3& worldPosition, Vector3& worldUp);

    // Walks the children in sibling order, reading the count afresh at every step.
    struct Enumerator : brevix::Object
    {
        Transform* outer;
        int32_t currentIndex;

        void ctor(Transform* inOuter);
        bool MoveNext();
        // outer.GetChild(currentIndex): before the first MoveNext, the child error.
        brevix::Object* get_Current();
        void Reset();
        BREVIX_CLASS(Enumerator)
    };

    BREVIX_CLASS(Transform)
};

// The canvas UI's transform (RectTransform.cpp). The transform's parent setter tests for it.
struct RectTransform : Transform
{
    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1
    };
    struct ReapplyDrivenProperties : brevix::DelegateOf<void(RectTransform*)>
    {
        BREVIX_CLASS(ReapplyDrivenProperties)
    };
    static ReapplyDrivenProperties* reapplyDrivenProperties;

    // ---- Bound values: the native rect transform's; a write within the layout's tolerance
    // changes nothing. --------------------------------------------------------------------
    Rect get_rect();
    Vector2 get_anchorMin();
    void set_anchorMin(Vector2 value);
    Vector2 get_anchorMax();
    void set_anchorMax(Vector2 value);
    Vector2 get_anchoredPosition();
    void set_anchoredPosition(Vector2 value);
    Vector2 get_sizeDelta();
    void set_sizeDelta(Vector2 value);
    Vector2 get_pivot();
    void set_pivot(Vector2 value);
    Vector3 get_anchoredPosition3D();
    void set_anchoredPosition3D(Vector3 value);

    // ---- Computed here ---------------------------------------------------------------------
    // Lower left, upper left, upper right, lower right of rect, z 0; an array that is null or
    // shorter than 4 is logged and left as it is.
    void GetLocalCorners(brevix::Array<Vector3>* fourCornersArray);
    void GetWorldCorners(brevix::Array<Vector3>* fourCornersArray);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // The parent's rect size when the parent is a rect transform, else (0, 0).
    Vector2 GetParentSize();

    // The native rect transform's call after a load: the event's subscribers, in order.
    static void SendReapplyDrivenProperties(RectTransform* driven);
    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);

    // The bindings themselves.
    void INTERNAL_get_rect(Rect& value);
    void INTERNAL_get_anchorMin(Vector2& value);
    void INTERNAL_set_anchorMin(Vector2& value);
    void INTERNAL_get_anchorMax(Vector2& value);
    void INTERNAL_set_anchorMax(Vector2& value);
    void INTERNAL_get_anchoredPosition(Vector2& value);
    void INTERNAL_set_anchoredPosition(Vector2& value);
    void INTERNAL_get_sizeDelta(Vector2& value);
    void INTERNAL_set_sizeDelta(Vector2& value);
    void INTERNAL_get_pivot(Vector2& value);
    void INTERNAL_set_pivot(Vector2& value);
    BREVIX_CLASS(RectTransform)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::Space)
BREVIX_ENUM_DECL(OrmelEngine::RectTransform::Edge)
BREVIX_ENUM_DECL(OrmelEngine::RectTransform::Axis)
