// The internal calls of OrmelEngine.Renderer (enabled, and whether a camera saw it in the last
// frame) and OrmelEngine.TrailRenderer (its lifetime and widths).

#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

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
    ORMEL_INTERNAL_CALL(TrailRenderer, get_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_time),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_startWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, get_endWidth),
    ORMEL_INTERNAL_CALL(TrailRenderer, set_endWidth),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kRendererInternalCalls);
