#include "scriptapi/Graphics/Renderer.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_RENDERER_CALL(klass, name, args) "OrmelEngine." klass "::" name "(" args ")"

InternalCallSlot<bool(Renderer*)> s_GetEnabled(ORMEL_RENDERER_CALL("Renderer", "get_enabled", ""));
InternalCallSlot<void(Renderer*, bool)> s_SetEnabled(ORMEL_RENDERER_CALL("Renderer", "set_enabled", "System.Boolean"));
InternalCallSlot<bool(Renderer*)> s_GetIsVisible(ORMEL_RENDERER_CALL("Renderer", "get_isVisible", ""));
InternalCallSlot<Material*(Renderer*)> s_GetMaterial(ORMEL_RENDERER_CALL("Renderer", "get_material", ""));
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

bool Renderer::get_enabled() { return s_GetEnabled.Get()(this); }
void Renderer::set_enabled(bool value) { s_SetEnabled.Get()(this, value); }
bool Renderer::get_isVisible() { return s_GetIsVisible.Get()(this); }
Material* Renderer::get_material() { return s_GetMaterial.Get()(this); }
float TrailRenderer::get_time() { return s_GetTime.Get()(this); }
void TrailRenderer::set_time(float value) { s_SetTime.Get()(this, value); }
float TrailRenderer::get_startWidth() { return s_GetStartWidth.Get()(this); }
void TrailRenderer::set_startWidth(float value) { s_SetStartWidth.Get()(this, value); }
float TrailRenderer::get_endWidth() { return s_GetEndWidth.Get()(this); }
void TrailRenderer::set_endWidth(float value) { s_SetEndWidth.Get()(this, value); }

BREVIX_DEFINE_CLASS(Renderer, Component, kEngineImage, kEngineNamespace, "Renderer", brevix::kTypePublic)
{
    constexpr uint32_t kProperty = brevix::kMethodPublic | brevix::kMethodSpecialName;
    AddBinding<&Renderer::get_enabled>(d, "get_enabled", kProperty);
    AddBinding<&Renderer::set_enabled>(d, "set_enabled", kProperty, {"value"});
    AddBinding<&Renderer::get_isVisible>(d, "get_isVisible", kProperty);
    AddBinding<&Renderer::get_material>(d, "get_material", kProperty);
}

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
