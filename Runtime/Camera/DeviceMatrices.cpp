/*
 * Reads and loads the device's matrices through GetGfxDevice, or through a device passed in. The
 * guards copy matrices out when built and load them back when destroyed, then call
 * SetCameraWorldClipPlanes, since the planes that shaders read derive from projection and view and
 * would otherwise still describe the inner drawing.
 */
#include "Runtime/Camera/DeviceMatrices.h"

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Math/FrustumGeometry.h"

namespace
{
// The device's built-in vectors "ormel_CameraWorldClipPlanes0" to "5", found by name once.
struct ClipPlaneParams
{
    int indices[6] = {-1, -1, -1, -1, -1, -1};
    ClipPlaneParams()
    {
        char name[] = "ormel_CameraWorldClipPlanes0";
        for (int i = 0; i < 6; ++i)
        {
            // sizeof counts the closing zero, so size minus 2 is the final digit; i = 3 turns the
            // name into one ending in "Planes3".
            name[sizeof(name) - 2] = (char)('0' + i);
            FindBuiltinVector(name, indices[i]);
        }
    }
};

Matrix4x4f FromFloats(const float* values)
{
    // Copies the whole matrix out of the device's storage, so later Set calls can't change what a
    // guard has kept.
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, values, sizeof(matrix.m_Data));
    return matrix;
}
} // namespace

DeviceMatricesGuard::DeviceMatricesGuard()
{
    GfxDevice& device = GetGfxDevice();
    m_World = FromFloats(device.GetWorldMatrix());
    m_View = FromFloats(device.GetViewMatrix());
    m_Projection = FromFloats(device.GetProjectionMatrix());
}

DeviceMatricesGuard::~DeviceMatricesGuard()
{
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(m_Projection);
    device.SetViewMatrix(m_View);
    device.SetWorldMatrix(m_World);
    SetCameraWorldClipPlanes(device);
}

DeviceViewProjMatricesGuard::DeviceViewProjMatricesGuard()
{
    GfxDevice& device = GetGfxDevice();
    m_View = FromFloats(device.GetViewMatrix());
    m_Projection = FromFloats(device.GetProjectionMatrix());
}

DeviceViewProjMatricesGuard::~DeviceViewProjMatricesGuard()
{
    // The world matrix is not kept here, and loading the view resets it, so code after this scope
    // must set its own world matrix before drawing.
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(m_Projection);
    device.SetViewMatrix(m_View);
    SetCameraWorldClipPlanes(device);
}

void LoadFullScreenOrthoMatrix(bool, GfxDevice& device, float zNear, float zFar)
{
    // Leaves the clip planes alone; a guard around the call refreshes them on leaving.
    Matrix4x4f projection;
    Matrix4x4SetOrtho(projection, 0.0f, 1.0f, 0.0f, 1.0f, zNear, zFar);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4Identity());
}

void DeviceSetWorldMatrixAndScaleMode(const Matrix4x4f& matrix, TransformType type)
{
    GetGfxDevice().SetWorldMatrixWithKind(matrix, type);
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    Matrix4x4f viewProjection = FromFloats(device.GetDeviceProjectionMatrix());
    Matrix4x4MultiplyInPlace(viewProjection, FromFloats(device.GetViewMatrix()));
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    // The name lookup runs on the first call only; later calls reuse the indices.
    static const ClipPlaneParams params;
    BuiltinParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
    {
        const Plane& plane = planes[i];
        values.SetVectorParam(params.indices[i],
                              Vector4f(plane.m_Normal.x, plane.m_Normal.y, plane.m_Normal.z, plane.m_Distance));
    }
}
