#pragma once
// The device's world, view and projection matrices as the cameras and drawing helpers set
// them: kept and put back around extra drawing, a full-screen orthographic view, and the
// world matrix with its transform type.

#include "Runtime/GfxDevice/GfxDevice.h"

// Keeps the current device's world, view and projection matrices and puts them back when it ends.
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

// An orthographic projection from 0 to 1 in x and y between the near and far planes, and
// an identity view.
void LoadFullScreenOrtho(GfxDevice& device, float zNear, float zFar);

void DeviceSetWorldMatrixAndScaleMode(const Matrix4x4f& matrix, TransformType type);
