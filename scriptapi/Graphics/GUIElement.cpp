/*
 * Connects the legacy GUI classes to the engine: each member hands its receiver and arguments to
 * an internal call slot, and the class descriptions below make the members visible to scripts. The
 * guiText and guiTexture shortcuts of GameObject and Component are defined here too, because
 * narrowing a Component to GUIText or GUITexture needs the complete types. Colours and the
 * hit-test position cross by reference, behind public methods that take or return them by value.
 */
#include "scriptapi/Graphics/GUIElement.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// A null camera is a valid argument and selects the whole window, so it is passed on unchanged.
InternalCallSlot<Rect(GUIElement*, Camera*)> s_GetScreenRect(
    "OrmelEngine.GUIElement::GetScreenRect(OrmelEngine.Camera)");
// These four slots are typed to return Component*, the common base, and the getters that use them
// narrow the result to the concrete GUI class.
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetGUIText("OrmelEngine.GameObject::get_guiText()");
InternalCallSlot<Component*(GameObject*)> s_GameObjectGetGUITexture("OrmelEngine.GameObject::get_guiTexture()");
InternalCallSlot<Component*(Component*)> s_ComponentGetGUIText("OrmelEngine.Component::get_guiText()");
InternalCallSlot<Component*(Component*)> s_ComponentGetGUITexture("OrmelEngine.Component::get_guiTexture()");
InternalCallSlot<brevix::String*(GUIText*)> s_GUITextGetText("OrmelEngine.GUIText::get_text()");
InternalCallSlot<void(GUIText*, brevix::String*)> s_GUITextSetText("OrmelEngine.GUIText::set_text(System.String)");
InternalCallSlot<Material*(GUIText*)> s_GUITextGetMaterial("OrmelEngine.GUIText::get_material()");
InternalCallSlot<void(GUIText*, Material*)> s_GUITextSetMaterial(
    "OrmelEngine.GUIText::set_material(OrmelEngine.Material)");
InternalCallSlot<Texture*(GUITexture*)> s_GUITextureGetTexture("OrmelEngine.GUITexture::get_texture()");
InternalCallSlot<void(GUITexture*, Texture*)> s_GUITextureSetTexture(
    "OrmelEngine.GUITexture::set_texture(OrmelEngine.Texture)");
// The getter and the setter have the same C++ type; only the signature text tells them apart, so
// swapping the texts would still compile.
InternalCallSlot<void(GUITexture*, Color&)> s_GUITextureGetColor(
    "OrmelEngine.GUITexture::INTERNAL_get_color(OrmelEngine.Color&)");
InternalCallSlot<void(GUITexture*, Color&)> s_GUITextureSetColor(
    "OrmelEngine.GUITexture::INTERNAL_set_color(OrmelEngine.Color&)");
InternalCallSlot<GUIElement*(GUILayer*, Vector3&)> s_HitTest(
    "OrmelEngine.GUILayer::INTERNAL_CALL_HitTest(OrmelEngine.GUILayer,OrmelEngine.Vector3&)");
} // namespace

Rect GUIElement::GetScreenRect(Camera* camera) { return s_GetScreenRect.Get()(this, camera); }

GUIText* GameObject::get_guiText()
{
    // The call answers only a GUIText (or a class derived from it) or null.
    return static_cast<GUIText*>(s_GameObjectGetGUIText.Get()(this));
}

GUITexture* GameObject::get_guiTexture()
{
    // The slot's result is a plain Component*, so it is narrowed here before it leaves as a
    // GUITexture.
    return SoftCast<GUITexture>(s_GameObjectGetGUITexture.Get()(this));
}

GUIText* Component::get_guiText()
{
    // Same lookup as GameObject::get_guiText, but through a slot of its own that takes the
    // component as receiver.
    return SoftCast<GUIText>(s_ComponentGetGUIText.Get()(this));
}

GUITexture* Component::get_guiTexture()
{
    return SoftCast<GUITexture>(s_ComponentGetGUITexture.Get()(this));
}

brevix::String* GUIText::get_text() { return s_GUITextGetText.Get()(this); }
void GUIText::set_text(brevix::String* value) { s_GUITextSetText.Get()(this, value); }
Material* GUIText::get_material() { return s_GUITextGetMaterial.Get()(this); }
void GUIText::set_material(Material* value) { s_GUITextSetMaterial.Get()(this, value); }

Texture* GUITexture::get_texture() { return s_GUITextureGetTexture.Get()(this); }
void GUITexture::set_texture(Texture* value) { s_GUITextureSetTexture.Get()(this, value); }
Color GUITexture::get_color()
{
    // The slot returns nothing and writes through the reference, so the local is value-initialised
    // first and then returned by value.
    Color value{};
    INTERNAL_get_color(value);
    return value;
}
// value is a copy owned by this call, which gives the by-reference binding an lvalue to bind to
// and keeps the caller's colour out of its reach.
void GUITexture::set_color(Color value) { INTERNAL_set_color(value); }
void GUITexture::INTERNAL_get_color(Color& value) { s_GUITextureGetColor.Get()(this, value); }
void GUITexture::INTERNAL_set_color(Color& value) { s_GUITextureSetColor.Get()(this, value); }

// Static, with the layer as an explicit first parameter, matching a signature text that lists
// OrmelEngine.GUILayer as its first argument. HitTest supplies this and the address of its own
// copy of the position.
GUIElement* GUILayer::INTERNAL_CALL_HitTest(GUILayer* self, Vector3& screenPosition)
{
    return s_HitTest.Get()(self, screenPosition);
}

// Abstract and not sealed, because GUIText and GUITexture derive from it; the three classes
// described after it use the sealed flags.
BREVIX_DEFINE_CLASS(GUIElement, Behaviour, kEngineImage, kEngineNamespace, "GUIElement",
                    brevix::kTypePublic | brevix::kTypeAbstract)
{
    using namespace brevix;
    // The cast picks the overload that takes a camera. Index 0 is camera, and its default "null"
    // gives the same result as the overload without parameters, which passes nullptr.
    AddParameterDefaultValue(AddBinding<static_cast<Rect (GUIElement::*)(Camera*)>(&GUIElement::GetScreenRect)>(
                                 d, "GetScreenRect", kMethodPublic, {"camera"}),
                             0, "null");
    // The parameterless overload does the same as omitting camera, so it is marked to stay out of
    // the documentation.
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<Rect (GUIElement::*)()>(&GUIElement::GetScreenRect)>("GetScreenRect", kMethodPublic));
}

BREVIX_DEFINE_CLASS(GUIText, GUIElement, kEngineImage, kEngineNamespace, "GUIText", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&GUIText::get_text>(d, "get_text", kProperty);
    AddBinding<&GUIText::set_text>(d, "set_text", kProperty, {"value"});
    AddBinding<&GUIText::get_material>(d, "get_material", kProperty);
    AddBinding<&GUIText::set_material>(d, "set_material", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(GUITexture, GUIElement, kEngineImage, kEngineNamespace, "GUITexture", kSealedClassFlags)
{
    using namespace brevix;
    using Self = GUITexture;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_texture>(d, "get_texture", kProperty);
    AddBinding<&Self::set_texture>(d, "set_texture", kProperty, {"value"});
    // The public colour accessors are ordinary methods; the private INTERNAL_ pair below holds the
    // actual bindings, so a script's read of color passes through both layers.
    d.AddMethod<&Self::get_color>("get_color", kProperty);
    d.AddMethod<&Self::set_color>("set_color", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_get_color>(d, "INTERNAL_get_color", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_color>(d, "INTERNAL_set_color", kMethodPrivate, {"value"});
}

BREVIX_DEFINE_CLASS(GUILayer, Behaviour, kEngineImage, kEngineNamespace, "GUILayer", kSealedClassFlags)
{
    using namespace brevix;
    using Self = GUILayer;
    // Registers the inline wrapper from the header, which takes the position by value; the binding
    // follows as a private static.
    d.AddMethod<&Self::HitTest>("HitTest", kMethodPublic, {"screenPosition"});
    AddBinding<&Self::INTERNAL_CALL_HitTest>(d, "INTERNAL_CALL_HitTest", kMethodPrivate,
                                              {"self", "screenPosition"});
}
} // namespace OrmelEngine
