#pragma once
// How renderers that build their geometry facing the viewer (lines, trails) reach the camera
// that is rendering, which lives with the cameras above them: the render manager installs
// itself here for its lifetime. Without one nothing is rendering.

#include "Runtime/Math/Matrix4x4.h"

class IRenderingCamera
{
public:
    virtual ~IRenderingCamera() = default;
    // The rendering camera's world-to-camera and camera-to-world matrices; false while no camera
    // renders.
    virtual bool GetRenderingCameraMatrices(Matrix4x4f& worldToCamera, Matrix4x4f& cameraToWorld) const = 0;
};

// Null while nothing is installed.
IRenderingCamera* GetIRenderingCamera();
void SetIRenderingCamera(IRenderingCamera* camera);
