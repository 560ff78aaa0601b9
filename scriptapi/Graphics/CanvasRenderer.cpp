/*
 * Feeds canvas elements to the native renderer and answers raycast questions for canvas groups.
 * Colour, material and vertices pass through internal call slots; vertices are first checked
 * against the count limit, and too many become none. UIVertex keeps a ready-made start vertex in
 * static fields that its class initializer fills, so readers go through SimpleVert, which runs
 * that initializer first. Raycast filters are called by interface method name, and CanvasGroup
 * implements that interface with its own flag. The definition blocks at the end make these types
 * known to the script runtime.
 */
#include "scriptapi/Graphics/CanvasRenderer.h"

#include "platform/script_runtime/Call.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Texture.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_RENDERER_CALL(name, args) "OrmelEngine.CanvasRenderer::" name "(" args ")"

// A static call that takes the renderer as an explicit argument, so its type appears in the text,
// and the colour travels by reference.
InternalCallSlot<void(CanvasRenderer*, Color&)> s_CanvasRendererSetColor(
    ORMEL_RENDERER_CALL("INTERNAL_CALL_SetColor", "OrmelEngine.CanvasRenderer,OrmelEngine.Color&"));
InternalCallSlot<Color(CanvasRenderer*)> s_CanvasRendererGetColor(ORMEL_RENDERER_CALL("GetColor", ""));
InternalCallSlot<void(CanvasRenderer*, bool)> s_CanvasRendererSetIsMask(ORMEL_RENDERER_CALL("set_isMask", "System.Boolean"));
InternalCallSlot<void(CanvasRenderer*, Material*, Texture*)> s_CanvasRendererSetMaterial(
    ORMEL_RENDERER_CALL("SetMaterial", "OrmelEngine.Material,OrmelEngine.Texture"));
// The list is passed as a plain object; its element type is stated only in the text, where `1 is
// the .NET mark for one generic parameter.
InternalCallSlot<void(CanvasRenderer*, brevix::Object*)> s_CanvasRendererSetVerticesList(
    ORMEL_RENDERER_CALL("SetVerticesInternal", "System.Collections.Generic.List`1<OrmelEngine.UIVertex>"));
// The count travels beside the array, so a caller can keep a larger array and submit only its
// first part.
InternalCallSlot<void(CanvasRenderer*, brevix::Array<UIVertex>*, int32_t)> s_CanvasRendererSetVerticesArray(
    ORMEL_RENDERER_CALL("SetVerticesInternalArray", "OrmelEngine.UIVertex[],System.Int32"));
InternalCallSlot<void(CanvasRenderer*)> s_CanvasRendererClear(ORMEL_RENDERER_CALL("Clear", ""));
InternalCallSlot<int32_t(CanvasRenderer*)> s_CanvasRendererAbsoluteDepth(ORMEL_RENDERER_CALL("get_absoluteDepth", ""));

#undef ORMEL_RENDERER_CALL

InternalCallSlot<float(CanvasGroup*)> s_CanvasGroupAlpha("OrmelEngine.CanvasGroup::get_alpha()");
InternalCallSlot<void(CanvasGroup*, float)> s_CanvasGroupSetAlpha("OrmelEngine.CanvasGroup::set_alpha(System.Single)");
InternalCallSlot<bool(CanvasGroup*)> s_CanvasGroupInteractable("OrmelEngine.CanvasGroup::get_interactable()");
InternalCallSlot<bool(CanvasGroup*)> s_CanvasGroupBlocksRaycasts("OrmelEngine.CanvasGroup::get_blocksRaycasts()");
InternalCallSlot<bool(CanvasGroup*)> s_CanvasGroupIgnoreParentGroups("OrmelEngine.CanvasGroup::get_ignoreParentGroups()");

// The limit is written out in the text, so a change to kMaxVertices needs a change here as well.
const char kTooManyVertices[] = "Number of vertices set exceeds 65535, rendering of this element will be skipped";
} // namespace

// ---- UIVertex --------------------------------------------------------------------------------------

Color32 UIVertex::s_DefaultColor;
// These statics get their values in cctor, not at their definitions; code that reads them earlier
// doesn't see the defaults.
Vector4 UIVertex::s_DefaultTangent;
UIVertex UIVertex::simpleVert;

// The order matters: simpleVert copies the two defaults, so both must be assigned before it is
// built.
void UIVertex::cctor()
{
    s_DefaultColor = Color32{255, 255, 255, 255};
    s_DefaultTangent = Vector4{1.0f, 0.0f, 0.0f, -1.0f};
    // The values follow the field order of the struct: position, normal, colour, uv0, uv1,
    // tangent. Swapping two fields of the same type in the header would still compile but put
    // values in the wrong place.
    simpleVert = UIVertex{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, -1.0f}, s_DefaultColor,
                          Vector2{0.0f, 0.0f},       Vector2{0.0f, 0.0f},        s_DefaultTangent};
}

// Returns a copy, which the caller may change without touching the shared vertex.
UIVertex UIVertex::GetSimpleVert()
{
    return SimpleVert();
}

const UIVertex& UIVertex::SimpleVert()
{
    // Makes sure cctor has run before the reference is given out. The reference is to the shared
    // static itself, so a caller that wants to alter the vertex must copy it.
    brevix::RunClassInit(UIVertex::StaticClass());
    return simpleVert;
}

// ---- CanvasRenderer --------------------------------------------------------------------------------

void CanvasRenderer::INTERNAL_CALL_SetColor(CanvasRenderer* self, Color& color) { s_CanvasRendererSetColor.Get()(self, color); }
// The parameter is this method's own copy, which gives the by-reference call something to point
// at; the caller's colour can't be changed through it.
void CanvasRenderer::SetColor(Color color) { INTERNAL_CALL_SetColor(this, color); }
Color CanvasRenderer::GetColor() { return s_CanvasRendererGetColor.Get()(this); }
void CanvasRenderer::set_isMask(bool value) { s_CanvasRendererSetIsMask.Get()(this, value); }
void CanvasRenderer::SetMaterial(Material* material, Texture* texture)
{
    s_CanvasRendererSetMaterial.Get()(this, material, texture);
}
void CanvasRenderer::SetVerticesInternal(brevix::Object* vertices) { s_CanvasRendererSetVerticesList.Get()(this, vertices); }
void CanvasRenderer::SetVerticesInternalArray(brevix::Array<UIVertex>* vertices, int32_t size)
{
    s_CanvasRendererSetVerticesArray.Get()(this, vertices, size);
}
void CanvasRenderer::Clear() { s_CanvasRendererClear.Get()(this); }
int32_t CanvasRenderer::get_absoluteDepth() { return s_CanvasRendererAbsoluteDepth.Get()(this); }

// Checks the count before the native call. A list of 65535 passes untouched; one of 65536 brings
// the warning, loses its contents and is submitted with 0 vertices. The emptied list is the
// caller's own object, so the vertices are gone for the caller too. A null list skips the check
// and is handed on as null.
void CanvasRenderer::SetVertices(brevix::List<UIVertex>* vertices)
{
    if (vertices != nullptr && vertices->get_Count() > kMaxVertices)
    {
        Debug::LogWarning(brevix::NewStringUtf8(kTooManyVertices), this);
        vertices->Clear();
    }
    SetVerticesInternal(vertices);
}

// Only the count is changed here, never the array: a size of 65535 is passed on, while 65536 is
// passed on as 0 and the caller's vertices stay in place.
void CanvasRenderer::SetVertices(brevix::Array<UIVertex>* vertices, int32_t size)
{
    if (size > kMaxVertices)
    {
        Debug::LogWarning(brevix::NewStringUtf8(kTooManyVertices), this);
        size = 0;
    }
    SetVerticesInternalArray(vertices, size);
}

// ---- The raycast filter ---------------------------------------------------------------------------

bool ICanvasRaycastFilter::CallIsRaycastLocationValid(brevix::Object* filter, Vector2 sp, Camera* eventCamera)
{
    // The method is looked up by name and parameter count, here 2, and dispatched on the filter's
    // actual type. The null check comes first because the dispatch needs an object.
    return brevix::CallVirtual<bool>(brevix::NotNull(filter),
                                     BREVIX_METHOD(ICanvasRaycastFilter, "IsRaycastLocationValid", 2), sp, eventCamera);
}

BREVIX_DEFINE_INTERFACE(ICanvasRaycastFilter, kEngineImage, kEngineNamespace, "ICanvasRaycastFilter")
{
    // The name and the two parameters must stay in step with the lookup in
    // CallIsRaycastLocationValid.
    d.AddAbstractMethod<bool(Vector2, Camera*)>("IsRaycastLocationValid", {"sp", "eventCamera"});
}

// ---- CanvasGroup and the tracker -------------------------------------------------------------------

float CanvasGroup::get_alpha() { return s_CanvasGroupAlpha.Get()(this); }
void CanvasGroup::set_alpha(float value) { s_CanvasGroupSetAlpha.Get()(this, value); }
bool CanvasGroup::get_interactable() { return s_CanvasGroupInteractable.Get()(this); }
bool CanvasGroup::get_blocksRaycasts() { return s_CanvasGroupBlocksRaycasts.Get()(this); }
bool CanvasGroup::get_ignoreParentGroups() { return s_CanvasGroupIgnoreParentGroups.Get()(this); }
// Asks the native side afresh on each call, so a changed flag counts at once. The parameters are
// unnamed because the answer doesn't depend on them, and ignoreParentGroups isn't consulted here.
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) { return get_blocksRaycasts(); }

// Keeps none of its arguments, and the struct has no fields, so Clear has nothing to undo.
void DrivenRectTransformTracker::Add(Object*, RectTransform*, int32_t) {}
void DrivenRectTransformTracker::Clear() {}

BREVIX_DEFINE_VALUETYPE(UIVertex, kEngineImage, kEngineNamespace, "UIVertex", kValueTypeFlags)
{
    using namespace brevix;
    using Self = UIVertex;
    // The fields lie one after another: position at 0, normal at 12, color at 24, uv0 at 28, uv1
    // at 36 and tangent at 44, which ends the record at 60 bytes. Native code copies it raw, so
    // order and sizes are part of the contract.
    d.AddField("position", &Self::position);
    d.AddField("normal", &Self::normal);
    d.AddField("color", &Self::color);
    d.AddField("uv0", &Self::uv0);
    d.AddField("uv1", &Self::uv1);
    d.AddField("tangent", &Self::tangent);
    d.AddStaticField("s_DefaultColor", &Self::s_DefaultColor, kFieldPrivate);
    d.AddStaticField("s_DefaultTangent", &Self::s_DefaultTangent, kFieldPrivate);
    d.AddStaticField("simpleVert", &Self::simpleVert, kFieldPublic);
    // This registration is what lets RunClassInit in SimpleVert find and run the initializer.
    d.AddStaticCtor<&Self::cctor>();
    // Tells the runtime that a vertex holds no object references. It holds while the fields are
    // plain numbers; a field pointing at a managed object would make it false.
    d.klass()->hasReferences = false;
}

BREVIX_DEFINE_CLASS(CanvasRenderer, Component, kEngineImage, kEngineNamespace, "CanvasRenderer", kSealedClassFlags)
{
    using namespace brevix;
    using Self = CanvasRenderer;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::SetColor>("SetColor", kMethodPublic, {"color"});
    AddBinding<&Self::GetColor>(d, "GetColor", kMethodPublic);
    AddBinding<&Self::set_isMask>(d, "set_isMask", kProperty, {"value"});
    AddBinding<&Self::SetMaterial>(d, "SetMaterial", kMethodPublic, {"material", "texture"});
    // SetVertices has two overloads, so the cast is needed to say which one's address is meant.
    d.AddMethod<static_cast<void (Self::*)(brevix::List<UIVertex>*)>(&Self::SetVertices)>("SetVertices",
                                                                                          kMethodPublic, {"vertices"});
    d.AddMethod<static_cast<void (Self::*)(brevix::Array<UIVertex>*, int32_t)>(&Self::SetVertices)>(
        "SetVertices", kMethodPublic, {"vertices", "size"});
    AddBinding<&Self::Clear>(d, "Clear", kMethodPublic);
    AddBinding<&Self::get_absoluteDepth>(d, "get_absoluteDepth", kProperty);
    AddBinding<&Self::INTERNAL_CALL_SetColor>(d, "INTERNAL_CALL_SetColor", kMethodPrivate | kMethodStatic,
                                              {"self", "color"});
    AddBinding<&Self::SetVerticesInternal>(d, "SetVerticesInternal", kMethodPrivate, {"vertices"});
    AddBinding<&Self::SetVerticesInternalArray>(d, "SetVerticesInternalArray", kMethodPrivate, {"vertices", "size"});
}

BREVIX_DEFINE_CLASS(CanvasGroup, Component, kEngineImage, kEngineNamespace, "CanvasGroup", kSealedClassFlags)
{
    using namespace brevix;
    using Self = CanvasGroup;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Declares the interface, so that a group can be found and called as a raycast filter.
    d.AddInterface(ICanvasRaycastFilter::StaticClass());
    AddBinding<&Self::get_alpha>(d, "get_alpha", kProperty);
    AddBinding<&Self::set_alpha>(d, "set_alpha", kProperty, {"value"});
    AddBinding<&Self::get_interactable>(d, "get_interactable", kProperty);
    AddBinding<&Self::get_blocksRaycasts>(d, "get_blocksRaycasts", kProperty);
    AddBinding<&Self::get_ignoreParentGroups>(d, "get_ignoreParentGroups", kProperty);
    // Virtual because an interface method is reached by virtual dispatch, and final so that it
    // can't be overridden.
    d.AddMethod<&Self::IsRaycastLocationValid>("IsRaycastLocationValid", kMethodPublic | kMethodVirtual | kMethodFinal,
                                               {"sp", "eventCamera"});
}

BREVIX_DEFINE_VALUETYPE(DrivenRectTransformTracker, kEngineImage, kEngineNamespace, "DrivenRectTransformTracker",
                        kValueTypeFlags)
{
    using namespace brevix;
    using Self = DrivenRectTransformTracker;
    d.AddMethod<&Self::Add>("Add", kMethodPublic, {"driver", "rectTransform", "drivenProperties"});
    d.AddMethod<&Self::Clear>("Clear", kMethodPublic);
}
} // namespace OrmelEngine
