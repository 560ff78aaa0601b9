/*
 * Softens a collected shadow texture by drawing it through a blur material as one quad into a
 * temporary texture. The entry function publishes the fade parameters, picks one of two lazily
 * created materials, has the tap offsets computed for the current viewport, and draws. The choice
 * of material also sets the disc's radius, so both hang on the same flag. Source goes back to the
 * pool only after the quad is drawn; each earlier exit returns source itself, unreleased.
 */
#include "Runtime/Camera/RenderLoops/ScreenSpaceShadowBlur.h"

#include <algorithm>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The Poisson disc, in units of the blur radius.
const float kPoissonDisc[8][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f},   {0.940856f, 0.726248f}, {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},   {0.9541f, -0.130284f},  {-0.455428f, 0.317178f},
};

// Internal materials live for the process (the engine's hide flags).
Ormel::Material* MakeBlurMaterial(const char* shaderName)
{
    // Null when there is no mapper or the shader isn't found; callers treat that as the material
    // being unavailable.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    return shader != nullptr ? Ormel::Material::CreateFromShader(shader, Ormel::Material::kEngineHideFlags) : nullptr;
}

// The plain shader is looked for once; the rotated one on every call until it is found.
Ormel::Material* s_PlainMaterial = nullptr;
// Tells "not searched yet" from "searched and missing", since the pointer is null in both cases.
bool s_PlainLookedFor = false;
Ormel::Material* s_RotatedMaterial = nullptr;

} // namespace

// Worked example: 800 × 600 gives a scale of 1.25 × 1.25 = 1.5625. A rotated disc with softness 4
// then has a radius of 3.2 × 1.5625 = 5 texels, and with a texel width of 0.00125 tap 0 gets x =
// -0.957152 × 0.00625, about -0.00598.
void CalculateShadowBlurOffsets(float width, float height, float softness, bool rotated, float texelWidth,
                                float texelHeight, float offsets[8][2])
{
    // The rectangle's area against 640 × 480.
    const float scale = std::clamp(width * 0.0015625f * height * 0.0020833334f, 1.0f, 2.0f);
    const float radius = (rotated ? softness * 0.8f : softness) * scale;
    for (int i = 0; i < 8; ++i)
    {
        // Each axis uses its own texel size, so the disc stays round in texels even when the
        // texture isn't square.
        offsets[i][0] = radius * texelWidth * kPoissonDisc[i][0];
        offsets[i][1] = radius * texelHeight * kPoissonDisc[i][1];
    }
}

// Callers must go on with the returned texture, not with source: after a successful blur source is
// back in the pool and may be handed out again.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* source, float cameraFar, float softness, float softnessFade)
{
    static const char* const kOffsetNames[8] = {"_BlurOffsets0", "_BlurOffsets1", "_BlurOffsets2", "_BlurOffsets3",
                                                "_BlurOffsets4", "_BlurOffsets5", "_BlurOffsets6", "_BlurOffsets7"};
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (source == nullptr || pool == nullptr)
        return source;
    // Both values shrink as the far distance grows: far 100 and fade 1 give 0.002 and 0.04.
    // cameraFar is a divisor, so it must not be zero. These globals stay set even when no blur
    // follows.
    Glintmark::GetGlobalProperties().SetVector(FastPropertyName("ormel_ShadowBlurParams"),
                                               Vector4f(0.2f / cameraFar, 4.0f / cameraFar * softnessFade, 0.0f, 0.0f));
    // With nearest filtering each tap reads one stored texel instead of a blend of neighbours.
    source->SetFilterMode(kTexFilterNearest);
    source->ApplySettings();

    if (!s_PlainLookedFor)
    {
        s_PlainLookedFor = true;
        s_PlainMaterial = MakeBlurMaterial("Hidden/Shadow-ScreenBlur");
    }
    if (s_RotatedMaterial == nullptr)
        s_RotatedMaterial = MakeBlurMaterial("Hidden/Shadow-ScreenBlurRotated");
    // Needs a supported shader, not just a material; otherwise the plain material and the full
    // radius are used together.
    const bool rotated = s_RotatedMaterial != nullptr && s_RotatedMaterial->GetShader() != nullptr &&
                         s_RotatedMaterial->GetShader()->IsSupported();
    Ormel::Material* material = rotated ? s_RotatedMaterial : s_PlainMaterial;
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr)
        return source;

    // Linear, so the shadow values are stored without sRGB conversion.
    RenderTexture* target = pool->GetTempBuffer(-1, -1, 0, kRTFormatARGB32, 0,
                                                TemporaryRenderTexturePool::kReadWriteLinear, 1);
    // Source has not been released at this point, so it is still valid to hand back.
    if (target == nullptr)
        return source;
    RenderTexture::SetActive(target, 0, -1, 0);
    GfxDevice& device = GetGfxDevice();
    WireframeOffScope wireframe(device);
    const RectInt& view = GetRenderManager().GetCurrentViewPort();
    {
        // The inner block ends the guard's life once the quad is drawn, before source is released.
        DeviceMatricesGuard matrices;
        device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0);
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);

        float offsets[8][2];
        CalculateShadowBlurOffsets((float)view.width, (float)view.height, softness, rotated, source->GetTexelSizeX(),
                                   source->GetTexelSizeY(), offsets);
        // Offsets and texture are written to the material before SetPass, which must in turn
        // precede the quad.
        Glintmark::PropertySheet& properties = material->GetProperties();
        for (int i = 0; i < 8; ++i)
            properties.SetVector(FastPropertyName(kOffsetNames[i]), Vector4f(offsets[i][0], offsets[i][1], 0.0f, 0.0f));
        material->SetTexture(FastPropertyName("_MainTex"), source);
        material->SetPass(0, shader->GetActiveSubShaderIndex());

        device.ImmediateBegin(kPrimitiveQuads);
        // The unit square serves as both position and texture coordinate, so the whole source maps
        // onto the whole target.
        const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (const auto& corner : corners)
        {
            device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        }
        device.ImmediateEnd();
    }
    // Must follow the draw, which still reads source.
    pool->ReleaseTempBuffer(source);
    return target;
}
