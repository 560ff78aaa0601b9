/*
 * Turns float rectangles into the device's pixel rectangles, loads viewports and pixel matrices,
 * switches a renderer's lightmap state and answers questions about the quality level. A rectangle
 * is rounded into int32 edges first, then mirrored if the device needs it, then handed over as the
 * viewport; the rounding never lets a value leave int32's range. The lightmap code writes to the
 * global shader keywords and the device's built-in parameters, so what it sets stays in force
 * until the next call. Names are looked up once and kept as indices in function-local statics.
 */
#include "Runtime/Camera/CameraUtility.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
// The built-in lightmap parameters of the device, found by name once.
struct LightmapParams
{
    int lightmap = -1, lightmapInd = -1, lightmapThird = -1, scaleOffset = -1, matrix = -1;
    LightmapParams()
    {
        FindBuiltinTexture("ormel_Lightmap", lightmap);
        FindBuiltinTexture("ormel_LightmapInd", lightmapInd);
        FindBuiltinTexture("ormel_LightmapThird", lightmapThird);
        FindBuiltinVector("ormel_LightmapST", scaleOffset);
        FindBuiltinMatrix("ormel_LightmapMatrix", matrix);
    }
};

const LightmapParams& GetLightmapParams()
{
    // Built on the first call, which the lightmap binding makes only once it has a device; later
    // calls cost no lookup by name.
    static const LightmapParams params;
    return params;
}

// Device kinds that answer their drawable's height themselves (the others leave it to the
// screen).
bool AnswersBackBufferHeight(GfxRendererKind kind)
{
    return kind == 1 || kind == 2 || kind == kGfxRendererMetal;
}

bool UsesTopLeftOrigin(GfxRendererKind kind)
{
    return kind == kGfxRendererMetal;
}

// A float as an int32 the way a conversion would give it, without its undefined cases.
int32_t SaturateToInt(double value)
{
    // NaN is the one value unequal to itself. It has to go first: it would fail both range tests
    // below and reach the cast, which is undefined for it.
    if (!(value == value))
        return 0;
    if (value <= (double)INT32_MIN)
        return INT32_MIN;
    if (value >= (double)INT32_MAX)
        return INT32_MAX;
    return (int32_t)value;
}

// SaturateToInt(std::floor(value)) without the library call: in range the truncation, one
// less where it went up.
int32_t SaturateFloorToInt(double value)
{
    const int32_t truncated = SaturateToInt(value);
    // Truncation goes towards zero, so only negative fractions need the step down: -2.5 truncates
    // to -2, which is above -2.5, and gives -3; 2.5 stays 2. The INT32_MIN test keeps the
    // subtraction from overflowing for values clamped to the low end.
    return truncated > INT32_MIN && (double)truncated > value ? truncated - 1 : truncated;
}

// The difference of two int32 edges, kept within int32.
int32_t SaturatedDifference(int32_t a, int32_t b)
{
    // A double holds the difference of any two int32 values exactly, so only the final clamp can
    // change it.
    return SaturateToInt((double)a - (double)b);
}

// The lightmap keywords, looked up once.
struct LightmapKeywords
{
    int lightmapOff = GetShaderKeywordIndex("LIGHTMAP_OFF");
    int lightmapOn = GetShaderKeywordIndex("LIGHTMAP_ON");
    int dirLightmapOff = GetShaderKeywordIndex("DIRLIGHTMAP_OFF");
    int dirLightmapOn = GetShaderKeywordIndex("DIRLIGHTMAP_ON");
};

const LightmapKeywords& GetLightmapKeywords()
{
    static const LightmapKeywords keywords;
    return keywords;
}

void BindBuiltinTexture(GfxDevice& device, int index, const Texture2D* texture)
{
    SetBuiltinTextureProperty(device.GetBuiltinParamValues().GetWritableTextureParam(index), texture, nullptr, -1);
}
} // namespace

RectInt RoundRectToInt(const Rectf& rect)
{
    // Within a quarter of int32's range (every rectangle a light or a camera gives) no edge or
    // size can leave it: the plain conversions, the same values as the checked forms below.
    const float plain = 536870912.0f;
    // With all four below 2^29, an edge sum stays below 2^30 and the size below 1.5 * 2^30, so no
    // cast or subtraction overflows. NaN fails its comparison and so takes the checked path.
    if (std::fabs(rect.x) < plain && std::fabs(rect.y) < plain && std::fabs(rect.width) < plain &&
        std::fabs(rect.height) < plain)
    {
        // Added in double because a float sum can round up by itself: 8388609 + 0.5 becomes
        // 8388610 in float.
        const double left = (double)rect.x + 0.5;
        const double bottom = (double)rect.y + 0.5;
        int32_t x = (int32_t)left;
        int32_t y = (int32_t)bottom;
        // Makes a floor of the truncation: x = -1.25 gives left = -0.75, which casts to 0 and is
        // lowered to -1.
        x -= (double)x > left ? 1 : 0;
        y -= (double)y > bottom ? 1 : 0;
        // The far edge is rounded and the size taken from it, so that neighbours meet: x = 10.6
        // with width 20.3 gives 11 to 31, and a rectangle starting at 30.9 starts at 31 too. This
        // edge is truncated, not floored, which differs only below zero.
        const int32_t right = (int32_t)((double)rect.x + (double)rect.width + 0.5);
        const int32_t top = (int32_t)((double)rect.y + (double)rect.height + 0.5);
        return RectInt(x, y, right - x, top - y);
    }
    const int32_t x = SaturateFloorToInt((double)rect.x + 0.5);
    const int32_t y = SaturateFloorToInt((double)rect.y + 0.5);
    const int32_t right = SaturateToInt((double)rect.x + (double)rect.width + 0.5);
    const int32_t top = SaturateToInt((double)rect.y + (double)rect.height + 0.5);
    return RectInt(x, y, SaturatedDifference(right, x), SaturatedDifference(top, y));
}

void FlipRectForDevice(GfxDevice& device, RectInt& rect)
{
    // Tested before anything else, so a rectangle for a render texture keeps its bottom-left
    // origin on every device.
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    const GfxRendererKind kind = device.GetRenderer();
    if (!UsesTopLeftOrigin(kind) && !device.GetInvertProjection())
        return;
    // A device that does not know its drawable's height (the recording device) answers 0:
    // the screen's height stands for it. Without any height (headless, no surface) there is
    // nothing to mirror within.
    int32_t height = AnswersBackBufferHeight(kind) ? device.GetCurrentTargetHeight() : 0;
    if (height == 0)
        if (ScreenManager* screen = GetScreenManagerPtr())
            height = screen->GetHeight();
    if (height <= 0)
        return;
    // In 64 bits: edges near the ends of the range must not wrap.
    const int64_t fromTop = (int64_t)height - rect.y;
    const int64_t fromTopLessHeight = fromTop - rect.height;
    const int64_t y = std::max<int64_t>(0, std::min(fromTopLessHeight, fromTop));
    rect.y = SaturateToInt((double)y);
    rect.height = SaturateToInt((double)(std::max(fromTopLessHeight, fromTop) - y));
}

void SetViewportFromRect(const Rectf& rect)
{
    GfxDevice& device = GetGfxDevice();
    // Sizes are rounded on their own here, unlike in RoundRectToInt: x = 0.5 with width 10.5 gives
    // a width of 11, where the edge rule gives 10.
    RectInt viewport(SaturateFloorToInt((double)rect.x + 0.5), SaturateFloorToInt((double)rect.y + 0.5),
                     SaturateToInt((double)rect.width + 0.5), SaturateToInt((double)rect.height + 0.5));
    FlipRectForDevice(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

// ---- Matrices -------------------------------------------------------------------------------

// No device of this platform offsets by half a texel, so the flip changes nothing here.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewMatrix, bool)
{
    Matrix4x4f projection;
    // One unit is one pixel as long as the viewport has the rectangle's size. Without
    // setViewMatrix the device's current view still applies on top.
    Matrix4x4SetOrtho(projection, rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    if (setViewMatrix)
        device.SetViewMatrix(Matrix4x4Identity());
}

void LoadWindowPixelMatrix()
{
    GfxDevice& device = GetGfxDevice();
    const Rectf window = GetRenderManager().GetWindowRect();
    RectInt viewport = RoundRectToInt(window);
    FlipRectForDevice(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // The matrix takes the window unrounded and unflipped, so drawing code keeps bottom-left
    // coordinates; only the viewport follows the device's convention.
    LoadPixelMatrix(window, device, true, false);
}

// ---- Lightmaps ------------------------------------------------------------------------------

bool BindLightmapForRenderer(const LightmapSettings* settings, int lightmapIndex, const Vector4f& scaleOffset,
                             bool setMatrix)
{
    const LightmapKeywords& keywords = GetLightmapKeywords();
    ShaderKeywordSet& global = GetGlobalShaderKeywords();
    const LightmapData* entry = nullptr;
    // A null settings pointer, a negative index and one past the list all leave entry null and end
    // in the unlit branch below. Past that branch both settings and entry are known to be
    // non-null.
    if (settings != nullptr && lightmapIndex >= 0 && (size_t)lightmapIndex < settings->GetLightmaps().size())
        entry = &settings->GetLightmaps()[(size_t)lightmapIndex];
    Texture2D* lightmap = entry != nullptr ? entry->m_Lightmap.Resolve() : nullptr;
    if (lightmap == nullptr)
    {
        // Both keywords of each pair are written on every path, since the set is global and would
        // otherwise keep the previous renderer's choice.
        global.Enable(keywords.lightmapOff);
        global.Enable(keywords.dirLightmapOff);
        global.Disable(keywords.lightmapOn);
        global.Disable(keywords.dirLightmapOn);
        return false;
    }

    global.Disable(keywords.lightmapOff);
    global.Enable(keywords.lightmapOn);
    if (settings->GetLightmapsMode() == LightmapSettings::kDirectionalLightmapsMode)
    {
        global.Enable(keywords.dirLightmapOn);
        global.Disable(keywords.dirLightmapOff);
    }
    else
    {
        global.Enable(keywords.dirLightmapOff);
        global.Disable(keywords.dirLightmapOn);
    }

    GfxDevice* device = PeekGfxDevice();
    // The keywords are already switched at this point, so the answer is true even though no
    // texture or vector could be bound.
    if (device == nullptr)
        return true;
    const LightmapParams& params = GetLightmapParams();
    BindBuiltinTexture(*device, params.lightmap, lightmap);
    // Only the first texture decides whether the renderer counts as lightmapped; these two are
    // passed on without a check.
    BindBuiltinTexture(*device, params.lightmapInd, entry->m_IndirectLightmap.Resolve());
    BindBuiltinTexture(*device, params.lightmapThird, entry->m_ThirdLightmap.Resolve());
    BuiltinParamValues& values = device->GetBuiltinParamValues();
    values.SetVectorParam(params.scaleOffset, scaleOffset);
    if (setMatrix)
    {
        // Carries the same scale and offset as the vector: x and y scale, z and w shift. With x =
        // 0.5 and z = 0.25, a coordinate of 1 becomes 0.75.
        Matrix4x4f matrix = Matrix4x4Identity();
        matrix.Get(0, 0) = scaleOffset.x;
        matrix.Get(1, 1) = scaleOffset.y;
        matrix.Get(0, 3) = scaleOffset.z;
        matrix.Get(1, 3) = scaleOffset.w;
        values.SetMatrixParam(params.matrix, matrix);
    }
    return true;
}

// ---- Shader passes --------------------------------------------------------------------------

bool GetSoftVegetationSetting()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    // The level list is tested before GetCurrent, so an empty list also answers false.
    return quality != nullptr && !quality->GetLevels().empty() && quality->GetCurrent().softVegetation;
}

int GetQualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && !quality->GetLevels().empty() ? quality->GetCurrent().antiAliasing : 0;
}

bool IsMultisamplingActive()
{
    // A setting of 0 or 1 both mean a single sample.
    return gGraphicsCaps.hasMultiSample && GetQualityAntiAliasing() > 1;
}

bool CanRunShaderPassAtQuality(uint32_t passRequirements)
{
    const uint32_t available = GetSoftVegetationSetting() ? 1u : 0u;
    // What remains after masking are unmet requirements. Bits 0x1 pass only with soft vegetation;
    // 0x3 leaves 0x2 and fails either way; 0x10000 lies outside the mask and passes.
    return (passRequirements & 0xFFFFu & ~available) == 0;
}

bool IsRenderTextureFormatSupported(int format)
{
    // The range tests come first because format indexes the table directly.
    return format >= 0 && format < kRenderTextureFormatCount && gGraphicsCaps.supportsRenderTextureFormat[format];
}
