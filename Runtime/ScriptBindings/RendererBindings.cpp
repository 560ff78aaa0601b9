// The internal calls of OrmelEngine.Renderer (enabled, whether a camera saw it in the last
// frame, and its own material), OrmelEngine.TrailRenderer (its lifetime and widths) and the
// colours of OrmelEngine.Material.

#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"

namespace
{
bool Renderer_get_enabled(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Renderer>(self)->IsEnabled();
}

void Renderer_set_enabled(ScriptingObject* self, bool value)
{
    GetNativeObjectOrThrow<Renderer>(self)->SetEnabled(value);
}

bool Renderer_get_isVisible(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Renderer>(self)->IsVisibleInScene();
}

// The first material, copied for this renderer the first time a script asks for it: changing
// it then changes no other renderer that shares the original.
ScriptingObject* Renderer_get_material(ScriptingObject* self)
{
    Renderer* renderer = GetNativeObjectOrThrow<Renderer>(self);
    auto* material = dynamic_pptr_cast<Material>(PPtrToObject(renderer->GetMaterialAt(0)));
    if (material == nullptr)
        return nullptr;
    if (material->GetInstanceOwner() != renderer->GetInstanceID())
    {
        material = material->CreateInstanceFor(renderer->GetInstanceID());
        if (material == nullptr)
            return nullptr;
        renderer->SetMaterialAt(material->GetInstanceID(), 0);
    }
    return ScriptObjectFor(material);
}

ColorRGBAf Material_GetColor(ScriptingObject* self, ScriptingString* propertyName)
{
    return GetNativeObjectOrThrow<Material>(self)->GetColor(ScriptStringToUtf8(propertyName).c_str());
}

void Material_INTERNAL_CALL_SetColor(ScriptingObject* self, ScriptingString* propertyName, ColorRGBAf& color)
{
    GetNativeObjectOrThrow<Material>(self)->SetColor(ScriptStringToUtf8(propertyName).c_str(), color);
}

float TrailRenderer_get_time(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TrailRenderer>(self)->GetTime();
}

void TrailRenderer_set_time(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TrailRenderer>(self)->SetTime(value);
}

float TrailRenderer_get_startWidth(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TrailRenderer>(self)->GetStartWidth();
}

void TrailRenderer_set_startWidth(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TrailRenderer>(self)->SetStartWidth(value);
}

float TrailRenderer_get_endWidth(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<TrailRenderer>(self)->GetEndWidth();
}

void TrailRenderer_set_endWidth(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<TrailRenderer>(self)->SetEndWidth(value);
}

const InternalCallRegistration kRendererInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Renderer, get_enabled),
    ORMEL_INTERNAL_CALL(Renderer, set_enabled),
    ORMEL_INTERNAL_CALL(Renderer, get_isVisible),
    ORMEL_INTERNAL_CALL(Renderer, get_material),
    ORMEL_INTERNAL_CALL(Material, GetColor),
    ORMEL_INTERNAL_CALL(Material, INTERNAL_CALL_SetColor),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_endWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_endWidth),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kRendererInternalCalls);
