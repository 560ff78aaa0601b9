#include "Runtime/Camera/DeviceMatrices.h"

#include <cstring>

namespace
{
void CopyMatrix(Matrix4x4f& destination, const float* source)
{
    std::memcpy(destination.m_Data, source, sizeof(destination.m_Data));
}
} // namespace

DeviceMatricesGuard::DeviceMatricesGuard()
{
    GfxDevice& device = GetGfxDevice();
    CopyMatrix(m_World, device.GetWorldMatrix());
    CopyMatrix(m_View, device.GetViewMatrix());
    CopyMatrix(m_Projection, device.GetProjectionMatrix());
}

DeviceMatricesGuard::~DeviceMatricesGuard()
{
    GfxDevice& device = GetGfxDevice();
    device.SetWorldMatrix(m_World);
    device.SetViewMatrix(m_View);
    device.SetProjectionMatrix(m_Projection);
}

void LoadFullScreenOrtho(GfxDevice& device, float zNear, float zFar)
{
    Matrix4x4f projection;
    Matrix4x4SetOrtho(projection, 0.0f, 1.0f, 0.0f, 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    device.SetViewMatrix(identity);
}

void DeviceSetWorldMatrixAndScaleMode(const Matrix4x4f& matrix, TransformType type)
{
    GetGfxDevice().SetWorldMatrixWithKind(matrix, type);
}
