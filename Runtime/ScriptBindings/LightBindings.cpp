// The internal calls of OrmelEngine.Light: its colour, read as stored and written through the
// light, which computes its final colour and halo at once.

#include "Runtime/Camera/Light.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
void Light_INTERNAL_get_color(ScriptingObject* self, ColorRGBAf& value)
{
    value = GetNativeObjectOrThrow<Light>(self)->GetColor();
}

void Light_INTERNAL_set_color(ScriptingObject* self, ColorRGBAf& value)
{
    GetNativeObjectOrThrow<Light>(self)->SetColor(value);
}

const InternalCallRegistration kLightInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Light, INTERNAL_get_color),
    ORMEL_INTERNAL_CALL(Light, INTERNAL_set_color),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kLightInternalCalls);
