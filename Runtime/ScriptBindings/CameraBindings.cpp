// The internal calls of OrmelEngine.Camera that the race's cameras use: the field of view and
// the conversions between world points and screen pixels.

#include "Runtime/Camera/Camera.h"
#include "Runtime/ScriptBindings/BindingConventions.h"

namespace
{
float Camera_get_fieldOfView(ScriptingObject* self)
{
    return GetNativeObjectOrThrow<Camera>(self)->GetFov();
}

void Camera_set_fieldOfView(ScriptingObject* self, float value)
{
    GetNativeObjectOrThrow<Camera>(self)->SetFov(value);
}

Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(ScriptingObject* self, Vector3f& position)
{
    return GetNativeObjectOrThrow<Camera>(self)->WorldToScreenPoint(position);
}

Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(ScriptingObject* self, Vector3f& position)
{
    return GetNativeObjectOrThrow<Camera>(self)->ScreenToWorldPoint(position);
}

const InternalCallRegistration kCameraInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Camera, get_fieldOfView),
    ORMEL_INTERNAL_CALL(Camera, set_fieldOfView),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_WorldToScreenPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ScreenToWorldPoint),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kCameraInternalCalls);
