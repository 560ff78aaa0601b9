/*
 * Connects the script classes Renderer and TrailRenderer to the engine's native calls. A call
 * passes from a method through its slot, which pairs a C++ function type with the textual
 * signature of a native call, and the receiver goes along as the first argument. The class
 * descriptions at the end register the same methods under their script names. A binding therefore
 * exists in three places here, the slot, the forwarding method and the AddBinding line, and these
 * must change together. No renderer state is kept on this side.
 */
#include "scriptapi/Graphics/Renderer.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
// Both accessors run a component lookup on each read and keep nothing, so code that needs the
// renderer repeatedly does better to hold on to the result.
Renderer* Component::get_renderer() { return GetComponent<Renderer>(); }
Renderer* GameObject::get_renderer() { return GetComponent<Renderer>(); }

namespace
{
// Builds a signature by joining adjacent string literals, so klass, name and args must be literals
// too. With "Renderer", "set_enabled" and "System.Boolean" it gives
// "OrmelEngine.Renderer::set_enabled(System.Boolean)"; an empty args leaves "()".
#define ORMEL_RENDERER_CALL(klass, name, args) "OrmelEngine." klass "::" name "(" args ")"

// The function type and the text describe the same call in two ways, and the compiler cannot
// compare them. The receiver appears only in the function type, the text listing just the script
// parameters, by their script type names: bool is System.Boolean, int32_t is System.Int32 and
// float is System.Single.
InternalCallSlot<bool(Renderer*)> s_GetEnabled(ORMEL_RENDERER_CALL("Renderer", "get_enabled", ""));
InternalCallSlot<void(Renderer*, bool)> s_SetEnabled(ORMEL_RENDERER_CALL("Renderer", "set_enabled", "System.Boolean"));
InternalCallSlot<bool(Renderer*)> s_GetIsVisible(ORMEL_RENDERER_CALL("Renderer", "get_isVisible", ""));
InternalCallSlot<Material*(Renderer*)> s_RendererGetMaterial(ORMEL_RENDERER_CALL("Renderer", "get_material", ""));
InternalCallSlot<void(Renderer*, Material*)> s_RendererSetMaterial(
    ORMEL_RENDERER_CALL("Renderer", "set_material", "OrmelEngine.Material"));
InternalCallSlot<Material*(Renderer*)> s_GetSharedMaterial(ORMEL_RENDERER_CALL("Renderer", "get_sharedMaterial", ""));
InternalCallSlot<void(Renderer*, Material*)> s_SetSharedMaterial(
    ORMEL_RENDERER_CALL("Renderer", "set_sharedMaterial", "OrmelEngine.Material"));
InternalCallSlot<brevix::Array<Material*>*(Renderer*)> s_GetSharedMaterials(
    ORMEL_RENDERER_CALL("Renderer", "get_sharedMaterials", ""));
// An array parameter is written with the element's full name and brackets in the text, while the
// C++ side takes a pointer to a brevix::Array of material pointers.
InternalCallSlot<void(Renderer*, brevix::Array<Material*>*)> s_SetSharedMaterials(
    ORMEL_RENDERER_CALL("Renderer", "set_sharedMaterials", "OrmelEngine.Material[]"));
InternalCallSlot<brevix::Array<Material*>*(Renderer*)> s_GetMaterials(ORMEL_RENDERER_CALL("Renderer", "get_materials", ""));
InternalCallSlot<Bounds(Renderer*)> s_GetBounds(ORMEL_RENDERER_CALL("Renderer", "get_bounds", ""));
InternalCallSlot<int32_t(Renderer*)> s_GetSortingLayerID(ORMEL_RENDERER_CALL("Renderer", "get_sortingLayerID", ""));
InternalCallSlot<int32_t(Renderer*)> s_GetSortingOrder(ORMEL_RENDERER_CALL("Renderer", "get_sortingOrder", ""));
InternalCallSlot<void(Renderer*, int32_t)> s_SetSortingOrder(
    ORMEL_RENDERER_CALL("Renderer", "set_sortingOrder", "System.Int32"));
// The trail's own calls carry the TrailRenderer name and receiver type. What it inherits, such as
// get_enabled, still goes through the Renderer slots above.
InternalCallSlot<float(TrailRenderer*)> s_GetTime(ORMEL_RENDERER_CALL("TrailRenderer", "get_time", ""));
InternalCallSlot<void(TrailRenderer*, float)> s_SetTime(ORMEL_RENDERER_CALL("TrailRenderer", "set_time", "System.Single"));
InternalCallSlot<float(TrailRenderer*)> s_GetStartWidth(ORMEL_RENDERER_CALL("TrailRenderer", "get_startWidth", ""));
InternalCallSlot<void(TrailRenderer*, float)> s_SetStartWidth(
    ORMEL_RENDERER_CALL("TrailRenderer", "set_startWidth", "System.Single"));
InternalCallSlot<float(TrailRenderer*)> s_GetEndWidth(ORMEL_RENDERER_CALL("TrailRenderer", "get_endWidth", ""));
InternalCallSlot<void(TrailRenderer*, float)> s_SetEndWidth(
    ORMEL_RENDERER_CALL("TrailRenderer", "set_endWidth", "System.Single"));

#undef ORMEL_RENDERER_CALL
} // namespace

// These bodies add no check, caching or conversion: the result and any raised exception come from
// the native call.
bool Renderer::get_enabled() { return s_GetEnabled.Get()(this); }
void Renderer::set_enabled(bool value) { s_SetEnabled.Get()(this, value); }
bool Renderer::get_isVisible() { return s_GetIsVisible.Get()(this); }
Material* Renderer::get_material() { return s_RendererGetMaterial.Get()(this); }
void Renderer::set_material(Material* value) { s_RendererSetMaterial.Get()(this, value); }
Material* Renderer::get_sharedMaterial() { return s_GetSharedMaterial.Get()(this); }
void Renderer::set_sharedMaterial(Material* value) { s_SetSharedMaterial.Get()(this, value); }
brevix::Array<Material*>* Renderer::get_sharedMaterials() { return s_GetSharedMaterials.Get()(this); }
void Renderer::set_sharedMaterials(brevix::Array<Material*>* value) { s_SetSharedMaterials.Get()(this, value); }
brevix::Array<Material*>* Renderer::get_materials() { return s_GetMaterials.Get()(this); }
Bounds Renderer::get_bounds() { return s_GetBounds.Get()(this); }
int32_t Renderer::get_sortingLayerID() { return s_GetSortingLayerID.Get()(this); }
int32_t Renderer::get_sortingOrder() { return s_GetSortingOrder.Get()(this); }
// Passes the full 32-bit value on; the cut to 16 bits is made by the engine, so the getter can
// return another number than was set. Setting 40000, for example, reads back as 40000 - 65536 =
// -25536.
void Renderer::set_sortingOrder(int32_t value) { s_SetSortingOrder.Get()(this, value); }
float TrailRenderer::get_time() { return s_GetTime.Get()(this); }
// The value is handed over as given, with no range check on this side; the same holds for both
// widths below.
void TrailRenderer::set_time(float value) { s_SetTime.Get()(this, value); }
float TrailRenderer::get_startWidth() { return s_GetStartWidth.Get()(this); }
void TrailRenderer::set_startWidth(float value) { s_SetStartWidth.Get()(this, value); }
float TrailRenderer::get_endWidth() { return s_GetEndWidth.Get()(this); }
void TrailRenderer::set_endWidth(float value) { s_SetEndWidth.Get()(this, value); }

// Public but not sealed, since TrailRenderer below names this class as its base. The base given
// here, Component, matches the C++ base of the struct.
BREVIX_DEFINE_CLASS(Renderer, Component, kEngineImage, kEngineNamespace, "Renderer", brevix::kTypePublic)
{
    // Property accessors are ordinary methods with the special-name flag added, and their get_ and
    // set_ names tie them to the property.
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&Renderer::get_enabled>(d, "get_enabled", kProperty);
    // The braces name the script parameters in order. The receiver is not among them, so a getter
    // has no list and a setter has one name.
    AddBinding<&Renderer::set_enabled>(d, "set_enabled", kProperty, {"value"});
    AddBinding<&Renderer::get_isVisible>(d, "get_isVisible", kProperty);
    AddBinding<&Renderer::get_material>(d, "get_material", kProperty);
    AddBinding<&Renderer::set_material>(d, "set_material", kProperty, {"value"});
    AddBinding<&Renderer::get_sharedMaterial>(d, "get_sharedMaterial", kProperty);
    AddBinding<&Renderer::set_sharedMaterial>(d, "set_sharedMaterial", kProperty, {"value"});
    AddBinding<&Renderer::get_sharedMaterials>(d, "get_sharedMaterials", kProperty);
    AddBinding<&Renderer::set_sharedMaterials>(d, "set_sharedMaterials", kProperty, {"value"});
    AddBinding<&Renderer::get_materials>(d, "get_materials", kProperty);
    AddBinding<&Renderer::get_bounds>(d, "get_bounds", kProperty);
    AddBinding<&Renderer::get_sortingLayerID>(d, "get_sortingLayerID", kProperty);
    AddBinding<&Renderer::get_sortingOrder>(d, "get_sortingOrder", kProperty);
    AddBinding<&Renderer::set_sortingOrder>(d, "set_sortingOrder", kProperty, {"value"});
}

// Lists only what the trail adds; the Renderer members come through the base class and are not
// registered again.
BREVIX_DEFINE_CLASS(TrailRenderer, Renderer, kEngineImage, kEngineNamespace, "TrailRenderer", kSealedClassFlags)
{
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&TrailRenderer::get_time>(d, "get_time", kProperty);
    AddBinding<&TrailRenderer::set_time>(d, "set_time", kProperty, {"value"});
    AddBinding<&TrailRenderer::get_startWidth>(d, "get_startWidth", kProperty);
    AddBinding<&TrailRenderer::set_startWidth>(d, "set_startWidth", kProperty, {"value"});
    AddBinding<&TrailRenderer::get_endWidth>(d, "get_endWidth", kProperty);
    AddBinding<&TrailRenderer::set_endWidth>(d, "set_endWidth", kProperty, {"value"});
}
} // namespace OrmelEngine
