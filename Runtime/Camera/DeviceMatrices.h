#pragma once
// The device's world, view and projection matrices as the cameras and drawing helpers set
// them: kept and put back around extra drawing, a full-screen orthographic view, the
// world matrix with its transform type, and the camera's clip planes that shaders read
// (ExtractProjectionPlanes of Runtime/Math/FrustumGeometry.h).

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// The identity, as a matrix to load or to start from.
inline Matrix4x4f Matrix4x4Identity()
{
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    return identity;
}

// Keeps the current device's world, view and projection matrices; on leaving puts back the
// projection, the view and then the world (loading a view resets the world), then the
// camera's clip planes.
class DeviceMatricesGuard
{
public:
    DeviceMatricesGuard();
    ~DeviceMatricesGuard();
    DeviceMatricesGuard(const DeviceMatricesGuard&) = delete;
    DeviceMatricesGuard& operator=(const DeviceMatricesGuard&) = delete;

private:
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The same for view and projection.
class DeviceViewProjMatricesGuard
{
public:
    DeviceViewProjMatricesGuard();
    ~DeviceViewProjMatricesGuard();
    DeviceViewProjMatricesGuard(const DeviceViewProjMatricesGuard&) = delete;
    DeviceViewProjMatricesGuard& operator=(const DeviceViewProjMatricesGuard&) = delete;

private:
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// An orthographic projection over [0, 1] x [0, 1] between the near and far planes, and an
// identity view. No device of this platform offsets by half a texel, so skipOffset changes
// nothing.
void LoadFullScreenOrthoMatrix(bool skipOffset, GfxDevice& device, float zNear, float zFar);

// Loads an object's world matrix with its normalisation and back-face mode.
void DeviceSetWorldMatrixAndScaleMode(const Matrix4x4f& matrix, TransformType type);

// The planes of the device's projection × view into "ormel_CameraWorldClipPlanes0" to "5".
void SetCameraWorldClipPlanes(GfxDevice& device);
