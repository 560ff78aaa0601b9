/*
 * Gives scripts the members of the native canvas and holds the event raised before canvases draw.
 * Settings take the short path: a method fetches the function behind its slot and passes the
 * receiver and arguments straight on, so no canvas setting is stored here. The event is the one
 * piece of shared state, a static delegate that the add and remove methods replace and that
 * SendWillRenderCanvases invokes. The definition blocks at the end describe the class, its
 * delegate and its enum to the script runtime by name.
 */
#include "scriptapi/Graphics/Canvas.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"

namespace OrmelEngine
{
namespace
{
// The pieces are string literals that the compiler joins, so both arguments must be literals too:
// ("set_scaleFactor", "System.Single") becomes
// "OrmelEngine.Canvas::set_scaleFactor(System.Single)".
#define ORMEL_CANVAS_CALL(name, args) "OrmelEngine.Canvas::" name "(" args ")"

// The template signature and the text describe the same call twice, and the compiler can't compare
// them; change both together. An instance call takes its receiver as the first C++ parameter but
// leaves it out of the text.
InternalCallSlot<int32_t(Canvas*)> s_CanvasRenderMode(ORMEL_CANVAS_CALL("get_renderMode", ""));
InternalCallSlot<bool(Canvas*)> s_CanvasIsRoot(ORMEL_CANVAS_CALL("get_isRootCanvas", ""));
InternalCallSlot<Camera*(Canvas*)> s_CanvasWorldCamera(ORMEL_CANVAS_CALL("get_worldCamera", ""));
InternalCallSlot<float(Canvas*)> s_CanvasScaleFactor(ORMEL_CANVAS_CALL("get_scaleFactor", ""));
InternalCallSlot<void(Canvas*, float)> s_CanvasSetScaleFactor(ORMEL_CANVAS_CALL("set_scaleFactor", "System.Single"));
InternalCallSlot<float(Canvas*)> s_CanvasPixelsPerUnit(ORMEL_CANVAS_CALL("get_referencePixelsPerUnit", ""));
InternalCallSlot<void(Canvas*, float)> s_CanvasSetPixelsPerUnit(
    ORMEL_CANVAS_CALL("set_referencePixelsPerUnit", "System.Single"));
InternalCallSlot<bool(Canvas*)> s_CanvasPixelPerfect(ORMEL_CANVAS_CALL("get_pixelPerfect", ""));
// Here the canvas is an ordinary argument, so unlike the instance calls above its type is spelled
// out in the text; the two results come back through references, marked by &.
InternalCallSlot<void(Canvas*, bool&, float&)> s_CanvasPixelSettings(
    ORMEL_CANVAS_CALL("Internal_GetPixelSettings", "OrmelEngine.Canvas,System.Boolean&,System.Single&"));
InternalCallSlot<int32_t(Canvas*)> s_CanvasRenderOrder(ORMEL_CANVAS_CALL("get_renderOrder", ""));
InternalCallSlot<int32_t(Canvas*)> s_CanvasSortingOrder(ORMEL_CANVAS_CALL("get_sortingOrder", ""));
InternalCallSlot<void(Canvas*, int32_t)> s_CanvasSetSortingOrder(ORMEL_CANVAS_CALL("set_sortingOrder", "System.Int32"));
InternalCallSlot<int32_t(Canvas*)> s_CanvasSortingLayerID(ORMEL_CANVAS_CALL("get_sortingLayerID", ""));
InternalCallSlot<Material*()> s_CanvasDefaultMaterial(ORMEL_CANVAS_CALL("GetDefaultCanvasMaterial", ""));
InternalCallSlot<Material*()> s_CanvasDefaultTextMaterial(ORMEL_CANVAS_CALL("GetDefaultCanvasTextMaterial", ""));

#undef ORMEL_CANVAS_CALL
} // namespace

// Null while nobody is subscribed, so it has to be tested before it is invoked.
Canvas::WillRenderCanvases* Canvas::willRenderCanvases;

// The native side answers with a plain integer and the cast doesn't check it: 2 becomes
// WorldSpace, and a number without an enumerator would pass through unchanged.
RenderMode Canvas::get_renderMode() { return (RenderMode)s_CanvasRenderMode.Get()(this); }
bool Canvas::get_isRootCanvas() { return s_CanvasIsRoot.Get()(this); }
Camera* Canvas::get_worldCamera() { return s_CanvasWorldCamera.Get()(this); }
float Canvas::get_scaleFactor() { return s_CanvasScaleFactor.Get()(this); }
void Canvas::set_scaleFactor(float value) { s_CanvasSetScaleFactor.Get()(this, value); }
float Canvas::get_referencePixelsPerUnit() { return s_CanvasPixelsPerUnit.Get()(this); }
void Canvas::set_referencePixelsPerUnit(float value) { s_CanvasSetPixelsPerUnit.Get()(this, value); }
bool Canvas::get_pixelPerfect() { return s_CanvasPixelPerfect.Get()(this); }
void Canvas::Internal_GetPixelSettings(Canvas* canvas, bool& pixelPerfect, float& referencePixelsPerUnit)
{
    s_CanvasPixelSettings.Get()(canvas, pixelPerfect, referencePixelsPerUnit);
}
int32_t Canvas::get_renderOrder() { return s_CanvasRenderOrder.Get()(this); }
int32_t Canvas::get_sortingOrder() { return s_CanvasSortingOrder.Get()(this); }
void Canvas::set_sortingOrder(int32_t value) { s_CanvasSetSortingOrder.Get()(this, value); }
int32_t Canvas::get_sortingLayerID() { return s_CanvasSortingLayerID.Get()(this); }
Material* Canvas::GetDefaultCanvasMaterial() { return s_CanvasDefaultMaterial.Get()(); }
Material* Canvas::GetDefaultCanvasTextMaterial() { return s_CanvasDefaultTextMaterial.Get()(); }

// Invokes the delegate on the calling thread and returns when the subscribers have run. Having no
// subscribers is a normal state and does nothing.
void Canvas::SendWillRenderCanvases()
{
    if (willRenderCanvases != nullptr)
        willRenderCanvases->Invoke();
}

// Raises the same event as the regular frame update, so subscribers can't tell the two apart and
// may run more than once in a frame.
void Canvas::ForceUpdateCanvases()
{
    SendWillRenderCanvases();
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    // Combine returns the joined delegate, so the result must be stored back or the new subscriber
    // is lost. The cast restores the exact type that Combine's return value doesn't carry.
    willRenderCanvases = static_cast<WillRenderCanvases*>(brevix::Delegate::Combine(willRenderCanvases, value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    // When the last subscriber leaves, the stored result is null again, the case
    // SendWillRenderCanvases tests for.
    willRenderCanvases = static_cast<WillRenderCanvases*>(brevix::Delegate::Remove(willRenderCanvases, value));
}

BREVIX_DEFINE_CLASS(Canvas, Behaviour, kEngineImage, kEngineNamespace, "Canvas", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Canvas;
    // The special-name flag marks accessors, so that get_, set_, add_ and remove_ methods are seen
    // as parts of a property or event and not as ordinary methods.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kStaticProperty = kProperty | kMethodStatic;
    // Private to scripts, which reach the event through its add and remove accessors, although the
    // C++ struct leaves the field open.
    d.AddStaticField("willRenderCanvases", &Self::willRenderCanvases, kFieldPrivate);
    // AddBinding is used for members that only forward to an internal call; those with a body of
    // their own, such as the event methods below, go through AddMethod.
    AddBinding<&Self::get_renderMode>(d, "get_renderMode", kProperty);
    AddBinding<&Self::get_isRootCanvas>(d, "get_isRootCanvas", kProperty);
    AddBinding<&Self::get_worldCamera>(d, "get_worldCamera", kProperty);
    AddBinding<&Self::get_scaleFactor>(d, "get_scaleFactor", kProperty);
    AddBinding<&Self::set_scaleFactor>(d, "set_scaleFactor", kProperty, {"value"});
    AddBinding<&Self::get_referencePixelsPerUnit>(d, "get_referencePixelsPerUnit", kProperty);
    AddBinding<&Self::set_referencePixelsPerUnit>(d, "set_referencePixelsPerUnit", kProperty, {"value"});
    AddBinding<&Self::get_pixelPerfect>(d, "get_pixelPerfect", kProperty);
    AddBinding<&Self::get_renderOrder>(d, "get_renderOrder", kProperty);
    AddBinding<&Self::get_sortingOrder>(d, "get_sortingOrder", kProperty);
    AddBinding<&Self::set_sortingOrder>(d, "set_sortingOrder", kProperty, {"value"});
    AddBinding<&Self::get_sortingLayerID>(d, "get_sortingLayerID", kProperty);
    AddBinding<&Self::GetDefaultCanvasMaterial>(d, "GetDefaultCanvasMaterial", kMethodPublic | kMethodStatic);
    AddBinding<&Self::GetDefaultCanvasTextMaterial>(d, "GetDefaultCanvasTextMaterial", kMethodPublic | kMethodStatic);
    d.AddMethod<&Self::SendWillRenderCanvases>("SendWillRenderCanvases", kMethodPrivate | kMethodStatic);
    d.AddMethod<&Self::ForceUpdateCanvases>("ForceUpdateCanvases", kMethodPublic | kMethodStatic);
    d.AddMethod<&Self::add_willRenderCanvases>("add_willRenderCanvases", kStaticProperty, {"value"});
    d.AddMethod<&Self::remove_willRenderCanvases>("remove_willRenderCanvases", kStaticProperty, {"value"});
}

// The plus sign separates the outer type from the nested one, as in .NET type names.
BREVIX_DEFINE_DELEGATE(Canvas::WillRenderCanvases, kEngineImage, kEngineNamespace, "Canvas+WillRenderCanvases")
} // namespace OrmelEngine

// Stands outside the namespace, hence the full qualification of each name. An enumerator added to
// the header needs its own line here to be known by name.
BREVIX_DEFINE_ENUM(OrmelEngine::RenderMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace, "RenderMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::RenderMode, ScreenSpaceOverlay);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderMode, ScreenSpaceCamera);
    BREVIX_ENUM_VALUE(OrmelEngine::RenderMode, WorldSpace);
}
