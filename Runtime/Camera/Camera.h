#pragma once
// A camera, as far as drawing outside the render loops needs one: the view it gives, from
// its game object's position and rotation (scale left out), looking down its -z axis.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"

class Camera : public Behaviour
{
    ORMEL_DECLARE_OBJECT(Camera, Behaviour)
public:
    explicit Camera(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Behaviour(label, mode) {}

    // The world-to-camera matrix: the inverse of the transform's rotation and position, with
    // z negated (the camera looks down -z).
    Matrix4x4f GetWorldToCameraMatrix() const;
};
