// OrmelEngine.RectTransform: the rectangle and the five values it is laid out from are bindings
// passed by address; corners, insets from a parent edge and sizing with the current anchors are
// computed here from them.

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"

namespace OrmelEngine
{
namespace
{
// Adjacent string literals join at compile time, so name and args must be literals.
// "INTERNAL_get_rect" with "OrmelEngine.Rect&" becomes
// "OrmelEngine.RectTransform::INTERNAL_get_rect(OrmelEngine.Rect&)".
#define ORMEL_RECT_TRANSFORM_CALL(name, args) "OrmelEngine.RectTransform::" name "(" args ")"

// The first C++ parameter is the instance the call works on. The signature string lists only the
// parameters after it, so the two lists differ in length by one.
InternalCallSlot<void(RectTransform*, Rect&)> s_RectGetRect(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_get_rect", "OrmelEngine.Rect&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectGetAnchorMin(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_get_anchorMin", "OrmelEngine.Vector2&"));
// Setters take their vector by non-const reference just as getters do; only the name in the string
// tells the direction.
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectSetAnchorMin(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_set_anchorMin", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectGetAnchorMax(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_get_anchorMax", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectSetAnchorMax(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_set_anchorMax", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectGetAnchoredPosition(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_get_anchoredPosition", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectSetAnchoredPosition(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_set_anchoredPosition", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectGetSizeDelta(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_get_sizeDelta", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectSetSizeDelta(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_set_sizeDelta", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectGetPivot(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_get_pivot", "OrmelEngine.Vector2&"));
InternalCallSlot<void(RectTransform*, Vector2&)> s_RectSetPivot(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_set_pivot", "OrmelEngine.Vector2&"));
// Anchors on the edge, the size and the inset along the edge's axis; each value written only
// when it differs exactly from the stored one (the engine's setter would store nothing for it).
// True when anything was written.
InternalCallSlot<bool(RectTransform*, int32_t, float, float)> s_RectSetInsetAndSizeFromParentEdge(
    ORMEL_RECT_TRANSFORM_CALL("INTERNAL_CALL_SetInsetAndSizeFromParentEdge",
                              "OrmelEngine.RectTransform+Edge,System.Single,System.Single"));

#undef ORMEL_RECT_TRANSFORM_CALL

// Turns a getter that writes through a reference into one that returns its value. The member
// function is a template argument, so each property names its own reader and no pointer is passed
// at run time.
template <class T, void (RectTransform::*Read)(T&)>
T ReadRectValue(RectTransform* rect)
{
    T value;
    (rect->*Read)(value);
    return value;
}

// Tests for null before asking for the count, then accepts four or more elements; the callers
// write indexes 0 to 3 and leave later elements alone. On failure it logs the caller's message and
// returns false without raising, and the caller must return before it touches the array.
bool HasFourElements(brevix::Array<Vector3>* corners, const char* error)
{
    if (corners != nullptr && corners->Count() >= 4)
        return true;
    Debug::LogError(brevix::NewStringUtf8(error));
    return false;
}
} // namespace

// One handler list for the whole class, not one for each instance. It starts out null and is
// replaced as a whole by the add and remove functions below.
RectTransform::ReapplyDrivenProperties* RectTransform::reapplyDrivenProperties;

// These INTERNAL_ functions add the instance to the call and pass the caller's reference on. The
// public properties below are built on them, and both sets are registered with the script runtime.
void RectTransform::INTERNAL_get_rect(Rect& value) { s_RectGetRect.Get()(this, value); }
void RectTransform::INTERNAL_get_anchorMin(Vector2& value) { s_RectGetAnchorMin.Get()(this, value); }
void RectTransform::INTERNAL_set_anchorMin(Vector2& value) { s_RectSetAnchorMin.Get()(this, value); }
void RectTransform::INTERNAL_get_anchorMax(Vector2& value) { s_RectGetAnchorMax.Get()(this, value); }
void RectTransform::INTERNAL_set_anchorMax(Vector2& value) { s_RectSetAnchorMax.Get()(this, value); }
void RectTransform::INTERNAL_get_anchoredPosition(Vector2& value) { s_RectGetAnchoredPosition.Get()(this, value); }
void RectTransform::INTERNAL_set_anchoredPosition(Vector2& value) { s_RectSetAnchoredPosition.Get()(this, value); }
void RectTransform::INTERNAL_get_sizeDelta(Vector2& value) { s_RectGetSizeDelta.Get()(this, value); }
void RectTransform::INTERNAL_set_sizeDelta(Vector2& value) { s_RectSetSizeDelta.Get()(this, value); }
void RectTransform::INTERNAL_get_pivot(Vector2& value) { s_RectGetPivot.Get()(this, value); }
void RectTransform::INTERNAL_set_pivot(Vector2& value) { s_RectSetPivot.Get()(this, value); }

Rect RectTransform::get_rect() { return ReadRectValue<Rect, &RectTransform::INTERNAL_get_rect>(this); }
Vector2 RectTransform::get_anchorMin() { return ReadRectValue<Vector2, &RectTransform::INTERNAL_get_anchorMin>(this); }
// The parameter is a copy, which gives the binding a named variable to refer to. Callers can
// therefore pass a temporary, and their own vector is out of the binding's reach.
void RectTransform::set_anchorMin(Vector2 value) { INTERNAL_set_anchorMin(value); }
Vector2 RectTransform::get_anchorMax() { return ReadRectValue<Vector2, &RectTransform::INTERNAL_get_anchorMax>(this); }
void RectTransform::set_anchorMax(Vector2 value) { INTERNAL_set_anchorMax(value); }
Vector2 RectTransform::get_anchoredPosition()
{
    return ReadRectValue<Vector2, &RectTransform::INTERNAL_get_anchoredPosition>(this);
}
void RectTransform::set_anchoredPosition(Vector2 value) { INTERNAL_set_anchoredPosition(value); }
Vector2 RectTransform::get_sizeDelta() { return ReadRectValue<Vector2, &RectTransform::INTERNAL_get_sizeDelta>(this); }
void RectTransform::set_sizeDelta(Vector2 value) { INTERNAL_set_sizeDelta(value); }
Vector2 RectTransform::get_pivot() { return ReadRectValue<Vector2, &RectTransform::INTERNAL_get_pivot>(this); }
void RectTransform::set_pivot(Vector2 value) { INTERNAL_set_pivot(value); }

// Joins two sources: x and y are the anchored position, z is the local position's depth. An
// anchored position of (10, 20) with a local position of (110, 220, 5) gives (10, 20, 5).
Vector3 RectTransform::get_anchoredPosition3D()
{
    const Vector2 position = get_anchoredPosition();
    return Vector3{position.x, position.y, get_localPosition().z};
}

void RectTransform::set_anchoredPosition3D(Vector3 value)
{
    set_anchoredPosition(Vector2{value.x, value.y});
    // Read after the first write: it moved the local position.
    const Vector3 local = get_localPosition();
    // Puts x and y back as just read, so this write changes only the depth. With a local position
    // read before the anchored write, the old x and y would be restored here and the move lost.
    set_localPosition(Vector3{local.x, local.y, value.z});
}

// Fills the first four elements in the rectangle's own space with z at 0, going from the minimum
// corner up the y axis and then around. A rect with minimum (-50, -25), width 100 and height 50
// gives (-50, -25), (-50, 25), (50, 25), (50, -25). The order is fixed, so callers can pick a
// corner by index.
void RectTransform::GetLocalCorners(brevix::Array<Vector3>* fourCornersArray)
{
    if (!HasFourElements(fourCornersArray, "Calling GetLocalCorners with an array that is null or has less than 4 elements."))
        return;
    const Rect r = get_rect();
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    (*fourCornersArray)[0] = Vector3{x0, y0, 0.0f};
    (*fourCornersArray)[1] = Vector3{x0, y1, 0.0f};
    (*fourCornersArray)[2] = Vector3{x1, y1, 0.0f};
    (*fourCornersArray)[3] = Vector3{x1, y0, 0.0f};
}

void RectTransform::GetWorldCorners(brevix::Array<Vector3>* fourCornersArray)
{
    // GetLocalCorners makes the same test, but it returns nothing to tell that it failed. Testing
    // here first keeps the loop below off a null or short array and puts this function's name in
    // the logged message.
    if (!HasFourElements(fourCornersArray, "Calling GetWorldCorners with an array that is null or has less than 4 elements."))
        return;
    GetLocalCorners(fourCornersArray);
    // The caller's array serves as the working space: each local corner is replaced by its
    // transformed point. No corner depends on another, so converting in place is enough, and the
    // order of the local corners is kept.
    for (int i = 0; i < 4; ++i)
        (*fourCornersArray)[(size_t)i] = TransformPoint((*fourCornersArray)[(size_t)i]);
}

// The edge crosses to the engine as an integer, though the slot's signature names the enum. The
// slot's answer, whether anything was written, is dropped here.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    // One binding call: layouts place every child this way on every rebuild, and the four values
    // and the pivot are read and written natively, in the order of the setters.
    s_RectSetInsetAndSizeFromParentEdge.Get()(this, (int32_t)edge, inset, size);
}

// The size along an axis is sizeDelta plus the parent's size times the distance between the
// anchors, so this solves for sizeDelta and leaves the anchors as they are. With a parent 200
// wide, anchors at 0.25 and 0.75 and a wanted size of 150, it stores 150 - 200 * 0.5 = 50. When
// the anchors coincide, sizeDelta is the wanted size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    // The axis value is used directly as the component index, so the numbers of Axis must agree
    // with what get_Item and set_Item take for x and y.
    const int index = (int)axis;
    const Vector2 parentSize = GetParentSize();
    // Starts from the stored vector because the setter writes both components; the one for the
    // other axis goes back unchanged.
    Vector2 sizeDelta = get_sizeDelta();
    sizeDelta.set_Item(index, size - parentSize.get_Item(index) *
                                         (get_anchorMax().get_Item(index) - get_anchorMin().get_Item(index)));
    set_sizeDelta(sizeDelta);
}

// Gives zero when there is no parent or the parent is a plain Transform. In
// SetSizeWithCurrentAnchors the anchor term then vanishes, and sizeDelta becomes the wanted size
// whatever the anchors are.
Vector2 RectTransform::GetParentSize()
{
    Transform* parent = get_parent();
    // The null test comes first so that the type test gets a real object, and the type test is
    // what makes the static_cast below valid.
    if (parent == nullptr || !brevix::IsInstanceOf(parent, RectTransform::StaticClass()))
        return Vector2{0.0f, 0.0f};
    const Rect r = static_cast<RectTransform*>(parent)->get_rect();
    return Vector2{r.m_Width, r.m_Height};
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // The field is null while nobody has subscribed, and the call then does nothing.
    if (reapplyDrivenProperties != nullptr)
        reapplyDrivenProperties->Invoke(driven);
}

// Combine returns the joined delegate, so its result has to be stored back in the field. It is
// typed as a general delegate, hence the cast.
void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        static_cast<ReapplyDrivenProperties*>(brevix::Delegate::Combine(reapplyDrivenProperties, value));
}

// The result of Remove replaces the field in the same way; without the assignment the handler
// would stay subscribed.
void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        static_cast<ReapplyDrivenProperties*>(brevix::Delegate::Remove(reapplyDrivenProperties, value));
}

BREVIX_DEFINE_CLASS(RectTransform, Transform, kEngineImage, kEngineNamespace, "RectTransform", kSealedClassFlags)
{
    using namespace brevix;
    using Self = RectTransform;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kStaticProperty = kProperty | kMethodStatic;
    // Registered by address, so the script runtime and the C++ code above work on the same field.
    d.AddStaticField("reapplyDrivenProperties", &Self::reapplyDrivenProperties, kFieldPrivate);
    d.AddMethod<&Self::get_rect>("get_rect", kProperty);
    d.AddMethod<&Self::get_anchorMin>("get_anchorMin", kProperty);
    d.AddMethod<&Self::set_anchorMin>("set_anchorMin", kProperty, {"value"});
    d.AddMethod<&Self::get_anchorMax>("get_anchorMax", kProperty);
    d.AddMethod<&Self::set_anchorMax>("set_anchorMax", kProperty, {"value"});
    d.AddMethod<&Self::get_anchoredPosition>("get_anchoredPosition", kProperty);
    d.AddMethod<&Self::set_anchoredPosition>("set_anchoredPosition", kProperty, {"value"});
    d.AddMethod<&Self::get_sizeDelta>("get_sizeDelta", kProperty);
    d.AddMethod<&Self::set_sizeDelta>("set_sizeDelta", kProperty, {"value"});
    d.AddMethod<&Self::get_pivot>("get_pivot", kProperty);
    d.AddMethod<&Self::set_pivot>("set_pivot", kProperty, {"value"});
    d.AddMethod<&Self::get_anchoredPosition3D>("get_anchoredPosition3D", kProperty);
    d.AddMethod<&Self::set_anchoredPosition3D>("set_anchoredPosition3D", kProperty, {"value"});
    d.AddMethod<&Self::GetLocalCorners>("GetLocalCorners", kMethodPublic, {"fourCornersArray"});
    d.AddMethod<&Self::GetWorldCorners>("GetWorldCorners", kMethodPublic, {"fourCornersArray"});
    // An ordinary method and not a binding: the slot it calls goes by another name,
    // INTERNAL_CALL_SetInsetAndSizeFromParentEdge.
    d.AddMethod<&Self::SetInsetAndSizeFromParentEdge>("SetInsetAndSizeFromParentEdge", kMethodPublic,
                                                       {"edge", "inset", "size"});
    d.AddMethod<&Self::SetSizeWithCurrentAnchors>("SetSizeWithCurrentAnchors", kMethodPublic, {"axis", "size"});
    d.AddMethod<&Self::GetParentSize>("GetParentSize", kMethodPrivate);
    d.AddMethod<&Self::SendReapplyDrivenProperties>("SendReapplyDrivenProperties", kMethodAssembly | kMethodStatic,
                                                    {"driven"});
    d.AddMethod<&Self::add_reapplyDrivenProperties>("add_reapplyDrivenProperties", kStaticProperty, {"value"});
    d.AddMethod<&Self::remove_reapplyDrivenProperties>("remove_reapplyDrivenProperties", kStaticProperty, {"value"});
    // The names registered here are the ones in the slots' signature strings, so renaming an
    // accessor means changing both places. They are private; scripts use the properties above.
    AddBinding<&Self::INTERNAL_get_rect>(d, "INTERNAL_get_rect", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_anchorMin>(d, "INTERNAL_get_anchorMin", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_anchorMin>(d, "INTERNAL_set_anchorMin", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_anchorMax>(d, "INTERNAL_get_anchorMax", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_anchorMax>(d, "INTERNAL_set_anchorMax", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_anchoredPosition>(d, "INTERNAL_get_anchoredPosition", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_anchoredPosition>(d, "INTERNAL_set_anchoredPosition", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_sizeDelta>(d, "INTERNAL_get_sizeDelta", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_sizeDelta>(d, "INTERNAL_set_sizeDelta", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_get_pivot>(d, "INTERNAL_get_pivot", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_pivot>(d, "INTERNAL_set_pivot", kMethodPrivate, {"value"});
}

// The plus sign joins a nested type to the type that holds it, as in .NET type names.
BREVIX_DEFINE_DELEGATE(RectTransform::ReapplyDrivenProperties, kEngineImage, kEngineNamespace,
                       "RectTransform+ReapplyDrivenProperties")
} // namespace OrmelEngine

// The name "RectTransform+Edge" also appears in the signature string of the inset slot and must
// stay the same in both.
BREVIX_DEFINE_ENUM(OrmelEngine::RectTransform::Edge, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "RectTransform+Edge")
{
    BREVIX_ENUM_VALUE(OrmelEngine::RectTransform::Edge, Left);
    BREVIX_ENUM_VALUE(OrmelEngine::RectTransform::Edge, Right);
    BREVIX_ENUM_VALUE(OrmelEngine::RectTransform::Edge, Top);
    BREVIX_ENUM_VALUE(OrmelEngine::RectTransform::Edge, Bottom);
}

BREVIX_DEFINE_ENUM(OrmelEngine::RectTransform::Axis, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "RectTransform+Axis")
{
    BREVIX_ENUM_VALUE(OrmelEngine::RectTransform::Axis, Horizontal);
    BREVIX_ENUM_VALUE(OrmelEngine::RectTransform::Axis, Vertical);
}
