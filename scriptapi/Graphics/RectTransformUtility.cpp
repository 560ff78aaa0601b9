/*
 * Screen-point and layout helpers for rect transforms, split between native calls and arithmetic
 * done here. The hit tests and the pixel snapping go through internal call slots to the engine.
 * The point conversions form a chain: a screen point becomes a ray, the ray meets the rectangle's
 * plane, and that world point is taken into the rectangle's own space. The two flips rewrite
 * pivot, anchors, position and size through the transform's accessors, going down through child
 * rect transforms first when asked to. The class definition at the end registers the methods for
 * scripts.
 */
#include "scriptapi/Graphics/RectTransformUtility.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Canvas.h"
#include "scriptapi/Graphics/CanvasRenderer.h"
#include "scriptapi/Math/Plane.h"

namespace OrmelEngine
{
namespace
{
// The text spells the script signature and the template argument spells the same parameters in C++
// types, so a change to one needs the same change to the other. The point goes by reference on
// both sides.
InternalCallSlot<bool(RectTransform*, Vector2&, Camera*)> s_UtilityContains(
    "OrmelEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(OrmelEngine.RectTransform,"
    "OrmelEngine.Vector2&,OrmelEngine.Camera)");
InternalCallSlot<void(Vector2&, Transform*, Canvas*, Vector2&)> s_UtilityPixelAdjustPoint(
    "OrmelEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(OrmelEngine.Vector2&,OrmelEngine.Transform,"
    "OrmelEngine.Canvas,OrmelEngine.Vector2&)");
InternalCallSlot<int32_t(brevix::Array<CanvasRenderer*>*, brevix::Array<RectTransform*>*, int32_t, Vector2&, Camera*,
                         brevix::Array<int32_t>*)>
    s_UtilityRectanglesUnder("OrmelEngine.RectTransformUtility::INTERNAL_CALL_RectanglesUnderScreenPoint("
                             "OrmelEngine.CanvasRenderer[],OrmelEngine.RectTransform[],System.Int32,"
                             "OrmelEngine.Vector2&,OrmelEngine.Camera,System.Int32[])");
// This one returns its Rect by value and has no INTERNAL_CALL_ twin, so the public method calls
// the slot directly.
InternalCallSlot<Rect(RectTransform*, Canvas*)> s_UtilityPixelAdjustRect(
    "OrmelEngine.RectTransformUtility::PixelAdjustRect(OrmelEngine.RectTransform,OrmelEngine.Canvas)");

// Swaps the two components: (160, 30) becomes (30, 160). Applying it twice gives the input back.
Vector2 Transposed(Vector2 input)
{
    return Vector2{input.y, input.x};
}

// The children first, each flipped with its positions.
template <class Flip>
void FlipChildren(RectTransform* rect, Flip flip)
{
    // Visits direct children only; deeper levels are reached because flip itself recurses.
    for (int32_t i = 0; i < rect->get_childCount(); ++i)
    {
        Transform* child = rect->GetChild(i);
        // The type test is what makes the cast below valid. A child that is a plain Transform is
        // skipped, and everything beneath it with it, since nothing recurses through it.
        if (child != nullptr && brevix::IsInstanceOf(child, RectTransform::StaticClass()))
            flip(static_cast<RectTransform*>(child));
    }
}
} // namespace

bool RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2& screenPoint,
                                                                      Camera* cam)
{
    return s_UtilityContains.Get()(rect, screenPoint, cam);
}

int32_t RectTransformUtility::INTERNAL_CALL_RectanglesUnderScreenPoint(brevix::Array<CanvasRenderer*>* renderers,
                                                                       brevix::Array<RectTransform*>* rects,
                                                                       int32_t count, Vector2& screenPoint, Camera* cam,
                                                                       brevix::Array<int32_t>* results)
{
    return s_UtilityRectanglesUnder.Get()(renderers, rects, count, screenPoint, cam, results);
}

void RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(Vector2& point, Transform* elementTransform, Canvas* canvas,
                                                          Vector2& output)
{
    s_UtilityPixelAdjustPoint.Get()(point, elementTransform, canvas, output);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam)
{
    // screenPoint is this method's own copy, so the reference handed on never points into the
    // caller's vector.
    return INTERNAL_CALL_RectangleContainsScreenPoint(rect, screenPoint, cam);
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
{
    // Given a value before the call, because the native side receives it by reference.
    Vector2 output{0.0f, 0.0f};
    PixelAdjustPoint(point, elementTransform, canvas, output);
    return output;
}

void RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas,
                                            Vector2& output)
{
    INTERNAL_CALL_PixelAdjustPoint(point, elementTransform, canvas, output);
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    return s_UtilityPixelAdjustRect.Get()(rectTransform, canvas);
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos)
{
    // op_Implicit is the engine's liveness test, so a destroyed camera takes the fallback below
    // just as null does.
    if (OrmelEngine::Object::op_Implicit(cam))
        return cam->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0.0f});
    Ray ray;
    // The direction has length 1, so distances along this ray are plain z units: screen point
    // (200, 50) starts at (200, 50, -100) and reaches the plane z = 0 at distance 100, at (200,
    // 50, 0).
    ray.ctor(Vector3{screenPos.x, screenPos.y, -100.0f}, Vector3{0.0f, 0.0f, 1.0f});
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint)
{
    // Cleared first, so a miss leaves the zero vector in the output rather than the caller's old
    // value.
    worldPoint = Vector3{0.0f, 0.0f, 0.0f};
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    Plane plane;
    // The plane passes through the rect's position and faces along its rotated negative z axis, so
    // a tilted rectangle is met on its own plane. The rect must be live here: unlike in the flips,
    // it is used without a test.
    plane.ctor(rect->get_rotation() * Vector3{0.0f, 0.0f, -1.0f}, rect->get_position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter))
        return false;
    // enter is the distance along the ray to the plane, which GetPoint turns into the point
    // itself.
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint)
{
    localPoint = Vector2{0.0f, 0.0f};
    // Needs no initial value: the call below writes it before its first return.
    Vector3 worldPoint;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, worldPoint))
        return false;
    const Vector3 local = rect->InverseTransformPoint(worldPoint);
    // z is dropped because the point lies in the plane through the rect's origin that its local x
    // and y axes span. The result is therefore measured from the rect's position, not from a
    // corner.
    localPoint = Vector2{local.x, local.y};
    return true;
}

// Mirrors the layout along one axis by replacing each normalised coordinate p with 1 - p and
// negating the anchored position. With keepPositioning only the pivot changes. The other axis
// keeps its values throughout.
void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (!OrmelEngine::Object::op_Implicit(rect))
        return;
    // keepPositioning is not passed down: children get false, so their positions and anchors are
    // mirrored even when the root keeps its own. They get true for recursive, which carries the
    // flip through the whole subtree.
    if (recursive)
        FlipChildren(rect, [axis](RectTransform* child) { FlipLayoutOnAxis(child, axis, false, true); });
    Vector2 pivot = rect->get_pivot();
    // A pivot of 0.25 becomes 0.75, and a centred 0.5 stays as it is.
    pivot.set_Item(axis, 1.0f - pivot.get_Item(axis));
    rect->set_pivot(pivot);
    if (keepPositioning)
        return;
    Vector2 position = rect->get_anchoredPosition();
    position.set_Item(axis, -position.get_Item(axis));
    rect->set_anchoredPosition(position);
    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    // Both anchors are read before either is changed, since each new value comes from the opposite
    // one.
    const float a = anchorMin.get_Item(axis);
    const float b = anchorMax.get_Item(axis);
    // Mirroring reverses order, so the old maximum supplies the new minimum. Anchors 0.1 and 0.4
    // become 0.6 and 0.9; without the exchange they would come out as 0.9 and 0.6, minimum above
    // maximum.
    anchorMin.set_Item(axis, 1.0f - b);
    anchorMax.set_Item(axis, 1.0f - a);
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

// Exchanges horizontal and vertical by swapping x and y of each layout vector. Pivot and size are
// swapped in either case; keepPositioning spares only the anchored position and the anchors.
void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (!OrmelEngine::Object::op_Implicit(rect))
        return;
    // As in FlipLayoutOnAxis, descendants are flipped with their positions whatever the root was
    // told.
    if (recursive)
        FlipChildren(rect, [](RectTransform* child) { FlipLayoutAxes(child, false, true); });
    rect->set_pivot(Transposed(rect->get_pivot()));
    rect->set_sizeDelta(Transposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    rect->set_anchoredPosition(Transposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(Transposed(rect->get_anchorMin()));
    rect->set_anchorMax(Transposed(rect->get_anchorMax()));
}

BREVIX_DEFINE_CLASS(RectTransformUtility, brevix::Object, kEngineImage, kEngineNamespace, "RectTransformUtility",
                    kSealedClassFlags)
{
    using namespace brevix;
    using Self = RectTransformUtility;
    constexpr uint32_t kStatic = kMethodPublic | kMethodStatic;
    d.AddMethod<&Self::RectangleContainsScreenPoint>("RectangleContainsScreenPoint", kStatic,
                                                     {"rect", "screenPoint", "cam"});
    // PixelAdjustPoint is overloaded, so the cast picks which function is registered. Both go
    // under the same script name and differ by the output parameter.
    d.AddMethod<static_cast<Vector2 (*)(Vector2, Transform*, Canvas*)>(&Self::PixelAdjustPoint)>(
        "PixelAdjustPoint", kStatic, {"point", "elementTransform", "canvas"});
    d.AddMethod<static_cast<void (*)(Vector2, Transform*, Canvas*, Vector2&)>(&Self::PixelAdjustPoint)>(
        "PixelAdjustPoint", kStatic, {"point", "elementTransform", "canvas", "output"});
    // AddBinding is used for methods that only pass their arguments to a slot, AddMethod for those
    // with code of their own here.
    AddBinding<&Self::PixelAdjustRect>(d, "PixelAdjustRect", kStatic, {"rectTransform", "canvas"});
    d.AddMethod<&Self::ScreenPointToRay>("ScreenPointToRay", kStatic, {"cam", "screenPos"});
    d.AddMethod<&Self::ScreenPointToWorldPointInRectangle>("ScreenPointToWorldPointInRectangle", kStatic,
                                                           {"rect", "screenPoint", "cam", "worldPoint"});
    d.AddMethod<&Self::ScreenPointToLocalPointInRectangle>("ScreenPointToLocalPointInRectangle", kStatic,
                                                           {"rect", "screenPoint", "cam", "localPoint"});
    d.AddMethod<&Self::FlipLayoutOnAxis>("FlipLayoutOnAxis", kStatic, {"rect", "axis", "keepPositioning", "recursive"});
    d.AddMethod<&Self::FlipLayoutAxes>("FlipLayoutAxes", kStatic, {"rect", "keepPositioning", "recursive"});
    // Private for scripts, although C++ code can call these three through the struct.
    AddBinding<&Self::INTERNAL_CALL_RectangleContainsScreenPoint>(d, "INTERNAL_CALL_RectangleContainsScreenPoint",
                                                                  kMethodPrivate | kMethodStatic,
                                                                  {"rect", "screenPoint", "cam"});
    AddBinding<&Self::INTERNAL_CALL_RectanglesUnderScreenPoint>(
        d, "INTERNAL_CALL_RectanglesUnderScreenPoint", kMethodPrivate | kMethodStatic,
        {"renderers", "rects", "count", "screenPoint", "cam", "results"});
    AddBinding<&Self::INTERNAL_CALL_PixelAdjustPoint>(d, "INTERNAL_CALL_PixelAdjustPoint",
                                                      kMethodPrivate | kMethodStatic,
                                                      {"point", "elementTransform", "canvas", "output"});
}
} // namespace OrmelEngine
