#pragma once
// Small services that every drawing path of the cameras shares: rounding and flipping pixel
// rectangles into the device's convention, pixel matrices, a renderer's lightmap and whether a
// shader pass may run at the current quality level. The device's matrices around a draw are
// DeviceMatrices.h's; warming up the shaders is RenderLoops/ShaderWarmup.h's.

#include <cstdint>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Math/Rect.h"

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

// An orthographic projection over the rectangle (near -1, far 100); with setViewMatrix the
// view becomes identity.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool flip);
// The render manager's window as viewport and pixel matrix.
void LoadWindowPixelMatrix();

// Binds the lightmap of a renderer: with an index of the settings' list whose first texture
// exists, "LIGHTMAP_ON" (and "DIRLIGHTMAP_ON" in the directional mode) with the entry's
// textures, its scale-offset vector and, with setMatrix, its matrix; true. Otherwise
// "LIGHTMAP_OFF" and "DIRLIGHTMAP_OFF"; false.
bool BindLightmapForRenderer(const LightmapSettings* settings, int lightmapIndex, const Vector4f& scaleOffset,
                             bool setMatrix);

// Whether the device can render into textures of the format (the capabilities' table).
bool IsRenderTextureFormatSupported(int format);

// The current quality level's soft-vegetation flag; false without quality settings.
bool GetSoftVegetationSetting();
// The current quality level's anti-aliasing; 0 without quality settings.
int GetQualityAntiAliasing();
// The device renders into multisampled render textures and the quality level asks for two
// samples or more.
bool IsMultisamplingActive();
// Whether a pass with these requirement bits (the low 16 bits of its pass word) may run at
// the current quality level: bit 0 needs soft vegetation; any other bit never runs.
bool CanRunShaderPassAtQuality(uint32_t passRequirements);
