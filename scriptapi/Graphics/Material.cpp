#include "scriptapi/Graphics/Material.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_MATERIAL_CALL(name, args) "OrmelEngine.Material::" name "(" args ")"

InternalCallSlot<Color(Material*, brevix::String*)> s_GetColor(ORMEL_MATERIAL_CALL("GetColor", "System.String"));
InternalCallSlot<void(Material*, brevix::String*, Color&)> s_SetColor(
    ORMEL_MATERIAL_CALL("INTERNAL_CALL_SetColor", "OrmelEngine.Material,System.String,OrmelEngine.Color&"));
InternalCallSlot<float(Material*, brevix::String*)> s_GetFloat(ORMEL_MATERIAL_CALL("GetFloat", "System.String"));
InternalCallSlot<void(Material*, brevix::String*, float)> s_SetFloat(
    ORMEL_MATERIAL_CALL("SetFloat", "System.String,System.Single"));
InternalCallSlot<Texture*(Material*, brevix::String*)> s_GetTexture(ORMEL_MATERIAL_CALL("GetTexture", "System.String"));
InternalCallSlot<void(Material*, brevix::String*, Texture*)> s_SetTexture(
    ORMEL_MATERIAL_CALL("SetTexture", "System.String,OrmelEngine.Texture"));

#undef ORMEL_MATERIAL_CALL

// The main colour's property name, as a script's literal would pass it.
brevix::String* MainColorName()
{
    return brevix::NewString(u"_Color");
}

brevix::String* MainTextureName()
{
    return brevix::NewString(u"_MainTex");
}
} // namespace

Color Material::GetColor(brevix::String* propertyName) { return s_GetColor.Get()(this, propertyName); }
Color Material::get_color() { return GetColor(MainColorName()); }
void Material::set_color(Color value) { SetColor(MainColorName(), value); }

float Material::GetFloat(brevix::String* propertyName) { return s_GetFloat.Get()(this, propertyName); }
void Material::SetFloat(brevix::String* propertyName, float value) { s_SetFloat.Get()(this, propertyName, value); }
Texture* Material::GetTexture(brevix::String* propertyName) { return s_GetTexture.Get()(this, propertyName); }
void Material::SetTexture(brevix::String* propertyName, Texture* texture)
{
    s_SetTexture.Get()(this, propertyName, texture);
}
Texture* Material::get_mainTexture() { return GetTexture(MainTextureName()); }
void Material::set_mainTexture(Texture* value) { SetTexture(MainTextureName(), value); }

void Material::INTERNAL_CALL_SetColor(Material* self, brevix::String* propertyName, Color& color)
{
    s_SetColor.Get()(self, propertyName, color);
}

BREVIX_DEFINE_CLASS(Material, Object, kEngineImage, kEngineNamespace, "Material", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = Material;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::GetColor>(d, "GetColor", kMethodPublic, {"propertyName"});
    d.AddMethod<&Self::SetColor>("SetColor", kMethodPublic, {"propertyName", "color"});
    d.AddMethod<&Self::get_color>("get_color", kProperty);
    d.AddMethod<&Self::set_color>("set_color", kProperty, {"value"});
    AddBinding<&Self::GetFloat>(d, "GetFloat", kMethodPublic, {"propertyName"});
    AddBinding<&Self::SetFloat>(d, "SetFloat", kMethodPublic, {"propertyName", "value"});
    AddBinding<&Self::GetTexture>(d, "GetTexture", kMethodPublic, {"propertyName"});
    AddBinding<&Self::SetTexture>(d, "SetTexture", kMethodPublic, {"propertyName", "texture"});
    d.AddMethod<&Self::get_mainTexture>("get_mainTexture", kProperty);
    d.AddMethod<&Self::set_mainTexture>("set_mainTexture", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_CALL_SetColor>(d, "INTERNAL_CALL_SetColor", kMethodPrivate,
                                              {"self", "propertyName", "color"});
}
} // namespace OrmelEngine
