// The internal calls of OrmelEngine.Camera that the race's cameras and the game's touch table
// use: the main camera, the field of view, the conversions between world points and screen
// pixels and the ray through a screen point.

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

Ray Camera_INTERNAL_CALL_ScreenPointToRay(ScriptingObject* self, Vector3f& position)
{
    return GetNativeObjectOrThrow<Camera>(self)->ScreenPointToRay(position.x, position.y);
}

ScriptingObject* Camera_get_main()
{
    Camera* camera = FindMainCameraComponent();
    return camera != nullptr ? ScriptObjectFor(camera) : nullptr;
}

const InternalCallRegistration kCameraInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Camera, get_fieldOfView),
    ORMEL_INTERNAL_CALL(Camera, set_fieldOfView),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_WorldToScreenPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ScreenToWorldPoint),
    ORMEL_INTERNAL_CALL(Camera, INTERNAL_CALL_ScreenPointToRay),
    ORMEL_INTERNAL_CALL(Camera, get_main),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kCameraInternalCalls);
