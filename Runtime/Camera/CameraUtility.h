#pragma once
// Small services that every drawing path of the cameras shares: rounding and flipping pixel
// rectangles into the device's convention, saving and restoring the device matrices around
// a draw, pixel and full-screen orthographic matrices, the camera's clip planes for shaders,
// an object's world matrix, a renderer's lightmap, whether a shader pass may run at the
// current quality level, and warming up all shaders.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector4.h"

class GfxDevice;
class LightmapSettings;

// The edges are rounded, not the size: x' = floor(x + 0.5), width' = truncate(x + width +
// 0.5) - x'. Values that no int32 holds (NaN, beyond the range) are taken as 0 or the
// nearest end of the range.
RectInt RoundRectToInt(const Rectf& rect);

// Pixel rectangles have their origin at the bottom left. A device that puts it at the top
// (Metal), or a bottom-left device while it inverts the projection, gets the rectangle
// mirrored within the back buffer's height (the screen's when the device does not know it);
// nothing changes while a render texture is the target, or when no height is known.
void FlipRectForDevice(GfxDevice& device, RectInt& rect);
// The rectangle rounded (x and y) and truncated (sizes), flipped, as the device's viewport.
void SetViewportFromRect(const Rectf& rect);

// Saves the device's world, view and projection matrices; restores projection, view and
// world on leaving, then the camera's clip planes.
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

// The six planes of a projection (left, right, bottom, top, near, far), normals inwards and
// of unit length, distance in w: a point p is inside when n·p + w >= 0.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Vector4f outPlanes[6]);
// The planes of the device's projection × view into "ormel_CameraWorldClipPlanes0" to "5".
void SetCameraWorldClipPlanes(GfxDevice& device);

// An orthographic projection over the rectangle (near -1, far 100); with setViewMatrix the
// view becomes identity.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool flip);
// The render manager's window as viewport and pixel matrix.
void LoadWindowPixelMatrix();
// An orthographic projection over [0, 1] x [0, 1] with identity view.
void LoadFullScreenOrthoMatrix(bool skipOffset, GfxDevice& device, float nearPlane, float farPlane);
// Loads an object's world matrix with its normalisation and back-face mode.
void DeviceSetWorldMatrixAndScaleMode(const Matrix4x4f& matrix, TransformType type);

// Binds the lightmap of a renderer: with an index of the settings' list whose first texture
// exists, "LIGHTMAP_ON" (and "DIRLIGHTMAP_ON" in the directional mode) with the entry's
// textures, its scale-offset vector and, with setMatrix, its matrix; true. Otherwise
// "LIGHTMAP_OFF" and "DIRLIGHTMAP_OFF"; false.
bool BindLightmapForRenderer(const LightmapSettings* settings, int lightmapIndex, const Vector4f& scaleOffset,
                             bool setMatrix);

// The current quality level's soft-vegetation flag; false without quality settings.
bool GetSoftVegetationSetting();
// Whether a pass with these requirement bits (the low 16 bits of its pass word) may run at
// the current quality level: bit 0 needs soft vegetation; any other bit never runs.
bool CanRunShaderPassAtQuality(uint32_t passRequirements);

// Draws a small triangle with every pass of every loaded shader so that drivers compile
// their programs before the first frame needs them; prints what it did.
void WarmupAllShaders();
