/*
 * Moves a light's colour across the native boundary by reference: the public accessors own a
 * Color, the INTERNAL_ pair passes its address on with the receiver, and the class definition
 * registers both layers, the accessors as methods and the pair as bindings.
 */
#include "scriptapi/Graphics/Light.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<void(Light*, Color&)> s_LightGetColor("OrmelEngine.Light::INTERNAL_get_color(OrmelEngine.Color&)");
InternalCallSlot<void(Light*, Color&)> s_LightSetColor("OrmelEngine.Light::INTERNAL_set_color(OrmelEngine.Color&)");
} // namespace

Color Light::get_color()
{
    // Zeroed first, so that the colour has a defined value before the native call writes through
    // the reference.
    Color value{};
    INTERNAL_get_color(value);
    return value;
}

void Light::set_color(Color value) { INTERNAL_set_color(value); }

void Light::INTERNAL_get_color(Color& value) { s_LightGetColor.Get()(this, value); }

void Light::INTERNAL_set_color(Color& value) { s_LightSetColor.Get()(this, value); }

BREVIX_DEFINE_CLASS(Light, Behaviour, kEngineImage, kEngineNamespace, "Light", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Light;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&Self::get_color>("get_color", kProperty);
    d.AddMethod<&Self::set_color>("set_color", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_get_color>(d, "INTERNAL_get_color", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_color>(d, "INTERNAL_set_color", kMethodPrivate, {"value"});
}
} // namespace OrmelEngine
