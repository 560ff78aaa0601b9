#pragma once
// OrmelEngine.Camera, as far as the race and the game's touch table need it: the main camera,
// the field of view, the conversions between world points and screen pixels and the ray through
// a screen point. Every member is a binding; a null or destroyed receiver raises
// System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Ray.h"

namespace OrmelEngine
{
struct Camera : Behaviour
{
    // Degrees.
    float get_fieldOfView();
    void set_fieldOfView(float value);
    // Pixels of the camera's screen rectangle, z the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 position) { return INTERNAL_CALL_WorldToScreenPoint(this, position); }
    // x and y in pixels, z the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 position) { return INTERNAL_CALL_ScreenToWorldPoint(this, position); }
    // From the camera through the pixel (x, y; z is not used).
    Ray ScreenPointToRay(Vector3 position) { return INTERNAL_CALL_ScreenPointToRay(this, position); }
    // The first enabled camera on the game objects tagged "MainCamera"; null when none.
    static Camera* get_main();

    // The bindings themselves.
    static Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position);
    static Ray INTERNAL_CALL_ScreenPointToRay(Camera* self, Vector3& position);
    BREVIX_CLASS(Camera)
};
} // namespace OrmelEngine
