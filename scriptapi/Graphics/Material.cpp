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

#undef ORMEL_MATERIAL_CALL

// The main colour's property name, as a script's literal would pass it.
brevix::String* MainColorName()
{
    return brevix::NewString(u"_Color");
}
} // namespace

Color Material::GetColor(brevix::String* propertyName) { return s_GetColor.Get()(this, propertyName); }
Color Material::get_color() { return GetColor(MainColorName()); }
void Material::set_color(Color value) { SetColor(MainColorName(), value); }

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
    AddBinding<&Self::INTERNAL_CALL_SetColor>(d, "INTERNAL_CALL_SetColor", kMethodPrivate,
                                              {"self", "propertyName", "color"});
}
} // namespace OrmelEngine
