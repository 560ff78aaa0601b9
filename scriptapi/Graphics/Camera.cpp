#include "scriptapi/Graphics/Camera.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
#define ORMEL_CAMERA_CALL(name, args) "OrmelEngine.Camera::" name "(" args ")"

InternalCallSlot<float(Camera*)> s_GetFieldOfView(ORMEL_CAMERA_CALL("get_fieldOfView", ""));
InternalCallSlot<void(Camera*, float)> s_SetFieldOfView(ORMEL_CAMERA_CALL("set_fieldOfView", "System.Single"));
InternalCallSlot<Vector3(Camera*, Vector3&)> s_WorldToScreenPoint(
    ORMEL_CAMERA_CALL("INTERNAL_CALL_WorldToScreenPoint", "OrmelEngine.Camera,OrmelEngine.Vector3&"));
InternalCallSlot<Vector3(Camera*, Vector3&)> s_ScreenToWorldPoint(
    ORMEL_CAMERA_CALL("INTERNAL_CALL_ScreenToWorldPoint", "OrmelEngine.Camera,OrmelEngine.Vector3&"));
InternalCallSlot<Ray(Camera*, Vector3&)> s_ScreenPointToRay(
    ORMEL_CAMERA_CALL("INTERNAL_CALL_ScreenPointToRay", "OrmelEngine.Camera,OrmelEngine.Vector3&"));
InternalCallSlot<Camera*()> s_GetMain(ORMEL_CAMERA_CALL("get_main", ""));

#undef ORMEL_CAMERA_CALL
} // namespace

float Camera::get_fieldOfView() { return s_GetFieldOfView.Get()(this); }
void Camera::set_fieldOfView(float value) { s_SetFieldOfView.Get()(this, value); }

Vector3 Camera::INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position)
{
    return s_WorldToScreenPoint.Get()(self, position);
}

Vector3 Camera::INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position)
{
    return s_ScreenToWorldPoint.Get()(self, position);
}

Ray Camera::INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position)
{
    return s_ScreenPointToRay.Get()(self, position);
}

Camera* Camera::get_main() { return s_GetMain.Get()(); }

BREVIX_DEFINE_CLASS(Camera, Behaviour, kEngineImage, kEngineNamespace, "Camera", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Camera;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&Self::get_fieldOfView>(d, "get_fieldOfView", kProperty);
    AddBinding<&Self::set_fieldOfView>(d, "set_fieldOfView", kProperty, {"value"});
    d.AddMethod<&Self::WorldToScreenPoint>("WorldToScreenPoint", kMethodPublic, {"position"});
    d.AddMethod<&Self::ScreenToWorldPoint>("ScreenToWorldPoint", kMethodPublic, {"position"});
    AddBinding<&Self::INTERNAL_CALL_WorldToScreenPoint>(d, "INTERNAL_CALL_WorldToScreenPoint", kMethodPrivate,
                                                         {"self", "position"});
    AddBinding<&Self::INTERNAL_CALL_ScreenToWorldPoint>(d, "INTERNAL_CALL_ScreenToWorldPoint", kMethodPrivate,
                                                         {"self", "position"});
    d.AddMethod<&Self::ScreenPointToRay>("ScreenPointToRay", kMethodPublic, {"position"});
    AddBinding<&Self::INTERNAL_CALL_ScreenPointToRay>(d, "INTERNAL_CALL_ScreenPointToRay", kMethodPrivate,
                                                       {"self", "position"});
    AddBinding<&Self::get_main>(d, "get_main", kProperty);
}
} // namespace OrmelEngine
