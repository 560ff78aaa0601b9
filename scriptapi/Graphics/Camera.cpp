/*
 * Connects the managed Camera type to the engine's native camera functions. Each slot pairs a C++
 * function type with a textual signature, and the methods fetch the function from its slot and
 * call it, with the camera as first argument where one is needed. Scalars, enums and object
 * pointers pass straight through, while colours, rectangles and points go by reference through
 * INTERNAL_ methods. The last part registers the methods and the two enums for reflection, keeping
 * native bindings apart from ordinary methods.
 */
#include "scriptapi/Graphics/Camera.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Adjacent string literals are joined at compile time, so name and args must be literals.
// ORMEL_CAMERA_CALL("set_depth", "System.Single") yields
// "OrmelEngine.Camera::set_depth(System.Single)".
#define ORMEL_CAMERA_CALL(name, args) "OrmelEngine.Camera::" name "(" args ")"
// Fixes the argument list shared by the point conversions. The camera is spelled out in it because
// these natives take it as an explicit parameter.
#define ORMEL_CAMERA_POINT_CALL(name) ORMEL_CAMERA_CALL(name, "OrmelEngine.Camera,OrmelEngine.Vector3&")

// The function type and the string are kept in step by hand, as the compiler cannot compare them.
// For instance members the leading Camera* is the object itself and does not appear in the
// string's argument list.
InternalCallSlot<float(Camera*)> s_GetFieldOfView(ORMEL_CAMERA_CALL("get_fieldOfView", ""));
InternalCallSlot<void(Camera*, float)> s_SetFieldOfView(ORMEL_CAMERA_CALL("set_fieldOfView", "System.Single"));
InternalCallSlot<float(Camera*)> s_GetNearClipPlane(ORMEL_CAMERA_CALL("get_nearClipPlane", ""));
InternalCallSlot<void(Camera*, float)> s_SetNearClipPlane(ORMEL_CAMERA_CALL("set_nearClipPlane", "System.Single"));
InternalCallSlot<float(Camera*)> s_GetFarClipPlane(ORMEL_CAMERA_CALL("get_farClipPlane", ""));
InternalCallSlot<void(Camera*, float)> s_SetFarClipPlane(ORMEL_CAMERA_CALL("set_farClipPlane", "System.Single"));
InternalCallSlot<float(Camera*)> s_GetOrthographicSize(ORMEL_CAMERA_CALL("get_orthographicSize", ""));
InternalCallSlot<void(Camera*, float)> s_SetOrthographicSize(
    ORMEL_CAMERA_CALL("set_orthographicSize", "System.Single"));
// Shared by orthographic and isOrthoGraphic.
InternalCallSlot<bool(Camera*)> s_GetOrthographic(ORMEL_CAMERA_CALL("get_orthographic", ""));
InternalCallSlot<void(Camera*, bool)> s_SetOrthographic(ORMEL_CAMERA_CALL("set_orthographic", "System.Boolean"));
// Return types are not part of the signature text, so a getter has empty parentheses even when it
// returns an enum.
InternalCallSlot<TransparencySortMode(Camera*)> s_GetTransparencySortMode(
    ORMEL_CAMERA_CALL("get_transparencySortMode", ""));
InternalCallSlot<void(Camera*, TransparencySortMode)> s_SetTransparencySortMode(
    ORMEL_CAMERA_CALL("set_transparencySortMode", "OrmelEngine.TransparencySortMode"));
InternalCallSlot<float(Camera*)> s_GetDepth(ORMEL_CAMERA_CALL("get_depth", ""));
InternalCallSlot<void(Camera*, float)> s_SetDepth(ORMEL_CAMERA_CALL("set_depth", "System.Single"));
InternalCallSlot<float(Camera*)> s_GetAspect(ORMEL_CAMERA_CALL("get_aspect", ""));
InternalCallSlot<void(Camera*, float)> s_SetAspect(ORMEL_CAMERA_CALL("set_aspect", "System.Single"));
// Masks travel as signed 32-bit integers, so a mask with every bit set reads as -1.
InternalCallSlot<int32_t(Camera*)> s_GetCullingMask(ORMEL_CAMERA_CALL("get_cullingMask", ""));
InternalCallSlot<void(Camera*, int32_t)> s_SetCullingMask(ORMEL_CAMERA_CALL("set_cullingMask", "System.Int32"));
InternalCallSlot<int32_t(Camera*)> s_GetEventMask(ORMEL_CAMERA_CALL("get_eventMask", ""));
InternalCallSlot<void(Camera*, int32_t)> s_SetEventMask(ORMEL_CAMERA_CALL("set_eventMask", "System.Int32"));
// A struct argument is a reference in C++ and carries an ampersand in the text; the two have to
// agree.
InternalCallSlot<void(Camera*, Color&)> s_SetBackgroundColor(
    ORMEL_CAMERA_CALL("INTERNAL_set_backgroundColor", "OrmelEngine.Color&"));
// The rectangle getters return void and write their result through the reference, unlike the
// scalar getters above.
InternalCallSlot<void(Camera*, Rect&)> s_GetRect(ORMEL_CAMERA_CALL("INTERNAL_get_rect", "OrmelEngine.Rect&"));
InternalCallSlot<void(Camera*, Rect&)> s_SetRect(ORMEL_CAMERA_CALL("INTERNAL_set_rect", "OrmelEngine.Rect&"));
InternalCallSlot<void(Camera*, Rect&)> s_GetPixelRect(ORMEL_CAMERA_CALL("INTERNAL_get_pixelRect", "OrmelEngine.Rect&"));
InternalCallSlot<RenderTexture*(Camera*)> s_GetTargetTexture(ORMEL_CAMERA_CALL("get_targetTexture", ""));
InternalCallSlot<CameraClearFlags(Camera*)> s_GetClearFlags(ORMEL_CAMERA_CALL("get_clearFlags", ""));
InternalCallSlot<void(Camera*, CameraClearFlags)> s_SetClearFlags(
    ORMEL_CAMERA_CALL("set_clearFlags", "OrmelEngine.CameraClearFlags"));
// Here the point goes in by reference, but the converted point comes back as the return value.
InternalCallSlot<Vector3(Camera*, Vector3&)> s_WorldToScreenPoint(
    ORMEL_CAMERA_POINT_CALL("INTERNAL_CALL_WorldToScreenPoint"));
InternalCallSlot<Vector3(Camera*, Vector3&)> s_WorldToViewportPoint(
    ORMEL_CAMERA_POINT_CALL("INTERNAL_CALL_WorldToViewportPoint"));
InternalCallSlot<Vector3(Camera*, Vector3&)> s_ViewportToWorldPoint(
    ORMEL_CAMERA_POINT_CALL("INTERNAL_CALL_ViewportToWorldPoint"));
InternalCallSlot<Vector3(Camera*, Vector3&)> s_ScreenToWorldPoint(
    ORMEL_CAMERA_POINT_CALL("INTERNAL_CALL_ScreenToWorldPoint"));
InternalCallSlot<Vector3(Camera*, Vector3&)> s_ScreenToViewportPoint(
    ORMEL_CAMERA_POINT_CALL("INTERNAL_CALL_ScreenToViewportPoint"));
// Takes the same arguments as the conversions above but returns a Ray, so only the slot's function
// type tells them apart.
InternalCallSlot<Ray(Camera*, Vector3&)> s_ScreenPointToRay(ORMEL_CAMERA_POINT_CALL("INTERNAL_CALL_ScreenPointToRay"));
// The static members from here on have no Camera* in their function type, since no instance is
// involved.
InternalCallSlot<Camera*()> s_GetMain(ORMEL_CAMERA_CALL("get_main", ""));
InternalCallSlot<brevix::Array<Camera*>*()> s_GetAllCameras(ORMEL_CAMERA_CALL("get_allCameras", ""));
InternalCallSlot<int32_t()> s_GetAllCamerasCount(ORMEL_CAMERA_CALL("get_allCamerasCount", ""));
// The slot's name differs from the engine's name for the call, GetAllCameras, which keeps it
// distinct from s_GetAllCameras. This one takes the caller's array, the other returns one.
InternalCallSlot<int32_t(brevix::Array<Camera*>*)> s_FillAllCameras(
    ORMEL_CAMERA_CALL("GetAllCameras", "OrmelEngine.Camera[]"));

#undef ORMEL_CAMERA_POINT_CALL
#undef ORMEL_CAMERA_CALL
} // namespace

// The accessors that follow are plain forwarders: values are neither checked nor clamped here, so
// whatever limits apply are those of the engine. Nothing is cached either, so each read is a fresh
// native call.
float Camera::get_fieldOfView() { return s_GetFieldOfView.Get()(this); }
void Camera::set_fieldOfView(float value) { s_SetFieldOfView.Get()(this, value); }
float Camera::get_nearClipPlane() { return s_GetNearClipPlane.Get()(this); }
void Camera::set_nearClipPlane(float value) { s_SetNearClipPlane.Get()(this, value); }
float Camera::get_farClipPlane() { return s_GetFarClipPlane.Get()(this); }
void Camera::set_farClipPlane(float value) { s_SetFarClipPlane.Get()(this, value); }
float Camera::get_orthographicSize() { return s_GetOrthographicSize.Get()(this); }
void Camera::set_orthographicSize(float value) { s_SetOrthographicSize.Get()(this, value); }
bool Camera::get_orthographic() { return s_GetOrthographic.Get()(this); }
void Camera::set_orthographic(bool value) { s_SetOrthographic.Get()(this, value); }
// Reads the same slot as get_orthographic, so the two properties always ask the same native
// function.
bool Camera::get_isOrthoGraphic() { return s_GetOrthographic.Get()(this); }
TransparencySortMode Camera::get_transparencySortMode() { return s_GetTransparencySortMode.Get()(this); }
void Camera::set_transparencySortMode(TransparencySortMode value) { s_SetTransparencySortMode.Get()(this, value); }
float Camera::get_depth() { return s_GetDepth.Get()(this); }
void Camera::set_depth(float value) { s_SetDepth.Get()(this, value); }
float Camera::get_aspect() { return s_GetAspect.Get()(this); }
void Camera::set_aspect(float value) { s_SetAspect.Get()(this, value); }
int32_t Camera::get_cullingMask() { return s_GetCullingMask.Get()(this); }
void Camera::set_cullingMask(int32_t value) { s_SetCullingMask.Get()(this, value); }
int32_t Camera::get_eventMask() { return s_GetEventMask.Get()(this); }
void Camera::set_eventMask(int32_t value) { s_SetEventMask.Get()(this, value); }
RenderTexture* Camera::get_targetTexture() { return s_GetTargetTexture.Get()(this); }
CameraClearFlags Camera::get_clearFlags() { return s_GetClearFlags.Get()(this); }
void Camera::set_clearFlags(CameraClearFlags value) { s_SetClearFlags.Get()(this, value); }

// The by-value parameter is a local copy, which gives the by-reference call something to point at
// and keeps the caller's colour out of its reach.
void Camera::set_backgroundColor(Color value) { INTERNAL_set_backgroundColor(value); }

Rect Camera::get_rect()
{
    // Zero-initialised before the native call fills it in, so the returned value is defined even
    // for a field the call does not write.
    Rect value{};
    INTERNAL_get_rect(value);
    return value;
}

// As with the background colour, the engine gets a reference to this method's own copy, valid only
// for the duration of the call.
void Camera::set_rect(Rect value) { INTERNAL_set_rect(value); }

Rect Camera::get_pixelRect()
{
    // Follows the same fill-in pattern as get_rect but through its own slot.
    Rect value{};
    INTERNAL_get_pixelRect(value);
    return value;
}

// These by-reference steps are methods of their own, instead of slot calls inside the public
// accessors, because each is registered below as a binding under its INTERNAL_ name.
void Camera::INTERNAL_set_backgroundColor(Color& value) { s_SetBackgroundColor.Get()(this, value); }
void Camera::INTERNAL_get_rect(Rect& value) { s_GetRect.Get()(this, value); }
void Camera::INTERNAL_set_rect(Rect& value) { s_SetRect.Get()(this, value); }
void Camera::INTERNAL_get_pixelRect(Rect& value) { s_GetPixelRect.Get()(this, value); }

// The explicit self parameter stands in for this and matches the leading OrmelEngine.Camera in the
// signature. Neither it nor the point is checked before the call.
Vector3 Camera::INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position)
{
    return s_WorldToScreenPoint.Get()(self, position);
}

Vector3 Camera::INTERNAL_CALL_WorldToViewportPoint(Camera* self, Vector3& position)
{
    return s_WorldToViewportPoint.Get()(self, position);
}

// The position is a mutable reference all the way to the engine, so callers that must keep their
// value unchanged need to pass a copy.
Vector3 Camera::INTERNAL_CALL_ViewportToWorldPoint(Camera* self, Vector3& position)
{
    return s_ViewportToWorldPoint.Get()(self, position);
}

Vector3 Camera::INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position)
{
    return s_ScreenToWorldPoint.Get()(self, position);
}

Vector3 Camera::INTERNAL_CALL_ScreenToViewportPoint(Camera* self, Vector3& position)
{
    return s_ScreenToViewportPoint.Get()(self, position);
}

// The only one of these wrappers whose result is not a point: the ray is returned by value, as the
// engine hands it over.
Ray Camera::INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position)
{
    return s_ScreenPointToRay.Get()(self, position);
}

// The pointer is returned exactly as the engine gives it, with no test for null.
Camera* Camera::get_main() { return s_GetMain.Get()(); }
brevix::Array<Camera*>* Camera::get_allCameras() { return s_GetAllCameras.Get()(); }
int32_t Camera::get_allCamerasCount() { return s_GetAllCamerasCount.Get()(); }
// The caller owns the choice of array, and no length or null check is made here. The returned
// integer comes straight from the engine.
int32_t Camera::GetAllCameras(brevix::Array<Camera*>* cameras) { return s_FillAllCameras.Get()(cameras); }

// AddBinding is used for methods that stand for a native call of the same name, AddMethod for
// those with a body of their own. A new native accessor therefore needs a slot, a forwarder and an
// AddBinding line, with the same name in the signature text and the registration.
BREVIX_DEFINE_CLASS(Camera, Behaviour, kEngineImage, kEngineNamespace, "Camera", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Camera;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // Builds on kProperty, so static accessors keep the public and special-name flags.
    constexpr uint32_t kStaticProperty = kProperty | kMethodStatic;
    AddBinding<&Self::get_fieldOfView>(d, "get_fieldOfView", kProperty);
    AddBinding<&Self::set_fieldOfView>(d, "set_fieldOfView", kProperty, {"value"});
    AddBinding<&Self::get_nearClipPlane>(d, "get_nearClipPlane", kProperty);
    AddBinding<&Self::set_nearClipPlane>(d, "set_nearClipPlane", kProperty, {"value"});
    AddBinding<&Self::get_farClipPlane>(d, "get_farClipPlane", kProperty);
    AddBinding<&Self::set_farClipPlane>(d, "set_farClipPlane", kProperty, {"value"});
    AddBinding<&Self::get_orthographicSize>(d, "get_orthographicSize", kProperty);
    AddBinding<&Self::set_orthographicSize>(d, "set_orthographicSize", kProperty, {"value"});
    AddBinding<&Self::get_orthographic>(d, "get_orthographic", kProperty);
    AddBinding<&Self::set_orthographic>(d, "set_orthographic", kProperty, {"value"});
    // An ordinary method although it only forwards, because the native call it uses belongs to
    // get_orthographic and there is none under its own name.
    d.AddMethod<&Self::get_isOrthoGraphic>("get_isOrthoGraphic", kProperty);
    AddBinding<&Self::get_transparencySortMode>(d, "get_transparencySortMode", kProperty);
    AddBinding<&Self::set_transparencySortMode>(d, "set_transparencySortMode", kProperty, {"value"});
    AddBinding<&Self::get_depth>(d, "get_depth", kProperty);
    AddBinding<&Self::set_depth>(d, "set_depth", kProperty, {"value"});
    AddBinding<&Self::get_aspect>(d, "get_aspect", kProperty);
    AddBinding<&Self::set_aspect>(d, "set_aspect", kProperty, {"value"});
    AddBinding<&Self::get_cullingMask>(d, "get_cullingMask", kProperty);
    AddBinding<&Self::set_cullingMask>(d, "set_cullingMask", kProperty, {"value"});
    AddBinding<&Self::get_eventMask>(d, "get_eventMask", kProperty);
    AddBinding<&Self::set_eventMask>(d, "set_eventMask", kProperty, {"value"});
    // The public setter and its INTERNAL_ partner are registered separately: the first is visible
    // as a property accessor, the second is private and carries the native binding.
    d.AddMethod<&Self::set_backgroundColor>("set_backgroundColor", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_set_backgroundColor>(d, "INTERNAL_set_backgroundColor", kMethodPrivate, {"value"});
    d.AddMethod<&Self::get_rect>("get_rect", kProperty);
    d.AddMethod<&Self::set_rect>("set_rect", kProperty, {"value"});
    AddBinding<&Self::INTERNAL_get_rect>(d, "INTERNAL_get_rect", kMethodPrivate, {"value"});
    AddBinding<&Self::INTERNAL_set_rect>(d, "INTERNAL_set_rect", kMethodPrivate, {"value"});
    d.AddMethod<&Self::get_pixelRect>("get_pixelRect", kProperty);
    AddBinding<&Self::INTERNAL_get_pixelRect>(d, "INTERNAL_get_pixelRect", kMethodPrivate, {"value"});
    AddBinding<&Self::get_targetTexture>(d, "get_targetTexture", kProperty);
    AddBinding<&Self::get_clearFlags>(d, "get_clearFlags", kProperty);
    AddBinding<&Self::set_clearFlags>(d, "set_clearFlags", kProperty, {"value"});
    // The public conversions take only the position; the matching INTERNAL_CALL_ entries below add
    // the camera as an explicit first parameter.
    d.AddMethod<&Self::WorldToScreenPoint>("WorldToScreenPoint", kMethodPublic, {"position"});
    d.AddMethod<&Self::WorldToViewportPoint>("WorldToViewportPoint", kMethodPublic, {"position"});
    d.AddMethod<&Self::ViewportToWorldPoint>("ViewportToWorldPoint", kMethodPublic, {"position"});
    d.AddMethod<&Self::ScreenToWorldPoint>("ScreenToWorldPoint", kMethodPublic, {"position"});
    d.AddMethod<&Self::ScreenToViewportPoint>("ScreenToViewportPoint", kMethodPublic, {"position"});
    d.AddMethod<&Self::ScreenPointToRay>("ScreenPointToRay", kMethodPublic, {"position"});
    AddBinding<&Self::INTERNAL_CALL_WorldToScreenPoint>(d, "INTERNAL_CALL_WorldToScreenPoint", kMethodPrivate,
                                                         {"self", "position"});
    AddBinding<&Self::INTERNAL_CALL_WorldToViewportPoint>(d, "INTERNAL_CALL_WorldToViewportPoint", kMethodPrivate,
                                                           {"self", "position"});
    AddBinding<&Self::INTERNAL_CALL_ViewportToWorldPoint>(d, "INTERNAL_CALL_ViewportToWorldPoint", kMethodPrivate,
                                                           {"self", "position"});
    AddBinding<&Self::INTERNAL_CALL_ScreenToWorldPoint>(d, "INTERNAL_CALL_ScreenToWorldPoint", kMethodPrivate,
                                                         {"self", "position"});
    AddBinding<&Self::INTERNAL_CALL_ScreenToViewportPoint>(d, "INTERNAL_CALL_ScreenToViewportPoint", kMethodPrivate,
                                                            {"self", "position"});
    AddBinding<&Self::INTERNAL_CALL_ScreenPointToRay>(d, "INTERNAL_CALL_ScreenPointToRay", kMethodPrivate,
                                                       {"self", "position"});
    AddBinding<&Self::get_main>(d, "get_main", kStaticProperty);
    AddBinding<&Self::get_allCameras>(d, "get_allCameras", kStaticProperty);
    AddBinding<&Self::get_allCamerasCount>(d, "get_allCamerasCount", kStaticProperty);
    // Static like the three entries above, but a normal method and not an accessor, so it lacks
    // the special-name flag.
    AddBinding<&Self::GetAllCameras>(d, "GetAllCameras", kMethodPublic | kMethodStatic, {"cameras"});
}
} // namespace OrmelEngine

// The enum registrations stand outside the namespace, hence the fully qualified names. Color and
// SolidColor are both registered, so either name can be looked up.
BREVIX_DEFINE_ENUM(OrmelEngine::CameraClearFlags, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "CameraClearFlags")
{
    BREVIX_ENUM_VALUE(OrmelEngine::CameraClearFlags, Skybox);
    BREVIX_ENUM_VALUE(OrmelEngine::CameraClearFlags, Color);
    BREVIX_ENUM_VALUE(OrmelEngine::CameraClearFlags, SolidColor);
    BREVIX_ENUM_VALUE(OrmelEngine::CameraClearFlags, Depth);
    BREVIX_ENUM_VALUE(OrmelEngine::CameraClearFlags, Nothing);
}

// The signature text of set_transparencySortMode spells out this type's name, so a rename here has
// to be matched in that string.
BREVIX_DEFINE_ENUM(OrmelEngine::TransparencySortMode, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TransparencySortMode")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TransparencySortMode, Default);
    BREVIX_ENUM_VALUE(OrmelEngine::TransparencySortMode, Perspective);
    BREVIX_ENUM_VALUE(OrmelEngine::TransparencySortMode, Orthographic);
}
