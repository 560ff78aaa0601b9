#pragma once
// OrmelEngine.Camera, as far as the race needs its matrices: the field of view and the
// conversions between world points and screen pixels. Every member is a binding; a null or
// destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"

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

    // The bindings themselves.
    static Vector3 INTERNAL_CALL_WorldToScreenPoint(Camera* self, Vector3& position);
    static Vector3 INTERNAL_CALL_ScreenToWorldPoint(Camera* self, Vector3& position);
    BREVIX_CLASS(Camera)
};
} // namespace OrmelEngine
