#pragma once
// How renderers that build their geometry facing the viewer (lines, trails, particles) reach the camera
// that is rendering, which lives with the cameras above them: the render manager installs
// itself here for its lifetime. Without one nothing is rendering.

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

// What particle renderers read of the rendering camera to limit and stretch their quads.
struct RenderingCameraView
{
    bool orthographic = false;
    float nearClip = 0.3f;
    // World units per second: the camera's move between its last two renders.
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // The world distance between the near-plane points under the left and the right edge of
    // the camera's render rectangle.
    float nearPlaneWidth = 0.0f;
};

class IRenderingCamera
{
public:
    virtual ~IRenderingCamera() = default;
    // The rendering camera's world-to-camera and camera-to-world matrices; false while no camera
    // renders.
    virtual bool GetRenderingCameraMatrices(Matrix4x4f& worldToCamera, Matrix4x4f& cameraToWorld) const = 0;
    // The rendering camera's projection kind, near plane, velocity and near-plane width; false
    // while no camera renders.
    virtual bool GetRenderingCameraView(RenderingCameraView&) const { return false; }
};

// Null while nothing is installed.
IRenderingCamera* GetIRenderingCamera();
void SetIRenderingCamera(IRenderingCamera* camera);
