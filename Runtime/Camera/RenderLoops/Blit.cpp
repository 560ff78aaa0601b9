// Full-screen blits: image filters, the render loops, the script API and the shell draw one
// texture into a render target through a material's passes.

#include <cstddef>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Engine-internal objects: hidden, not saved, not unloaded with unused assets.
const int kBlitMaterialHideFlags = 13;
// Blits draw in front of the orthographic projection's near plane.
const float kBlitQuadDepth = 0.1f;
const float kBlitNear = -1.0f;
const float kBlitFar = 100.0f;

FastPropertyName s_MainTex;
FastPropertyName s_BlurOffsets;
InstanceID s_BlitCopyMaterial = 0;

// The material lives as long as the process. Freed at its end before the object tables go:
// a later order key puts it at the end of the start-up table, whose clean-ups run backwards.
void ReleaseBlitCopyMaterial()
{
    if (Object* material = FindObjectByInstanceID(s_BlitCopyMaterial))
        DeleteObject(material);
    s_BlitCopyMaterial = 0;
}
const bool s_BlitCallbacks = (AddStartupCallback(nullptr, ReleaseBlitCopyMaterial, 1), true);

FastPropertyName& MainTexName()
{
    if (s_MainTex.index < 0)
        s_MainTex.Init("_MainTex");
    return s_MainTex;
}

// A multisampled active target is resolved when the blit's target replaces it.
bool ActiveTargetIsMultisampled()
{
    RenderTexture* active = RenderTexture::GetActive();
    return active != nullptr && active->GetAntiAliasing() > 1;
}

int BlitTargetFlags()
{
    return ActiveTargetIsMultisampled() ? RenderTexture::kActivateForceResolve : 0;
}

// The source on "_MainTex" when the material samples it; whether its picture is upside down.
bool BindSource(Texture* source, Ormel::Material& material)
{
    if (source == nullptr)
        return false;
    if (material.HasProperty(MainTexName()))
        material.SetTexture(MainTexName(), source);
    return source->GetTexelSizeY() < 0.0f;
}

int ActiveSubShaderIndex(const Ormel::Material& material)
{
    Shader* shader = material.GetShader();
    return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
}

// Texture unit j at tap j's offset from the corner's coordinate, in texels of the source; the
// offsets' y turns with a flipped picture.
void SetMultiTapTexCoords(GfxDevice& device, const Vector2f* offsets, int offsetCount, float u, float v,
                          float texelWidth, float texelHeight, bool flipped)
{
    const float ySign = flipped ? -1.0f : 1.0f;
    for (int tap = 0; tap < offsetCount; ++tap)
        device.ImmediateTexCoord(tap, offsets[tap].x * texelWidth + u, ySign * offsets[tap].y * texelHeight + v, 0.0f);
}

// Fraction of a device texture side the picture fills; whole when the device side is unknown.
float Fraction(int dataSide, int deviceSide)
{
    return deviceSide > 0 ? (float)dataSide / (float)deviceSide : 1.0f;
}
} // namespace

void GetBlitSurfaces(RenderTexture* target, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    color = nullptr;
    depth = nullptr;
    if (target == nullptr)
    {
        if (GfxDevice* device = PeekGfxDevice())
        {
            color = device->GetBackBufferColorSurface();
            depth = device->GetBackBufferDepthSurface();
        }
        return;
    }
    if (target->GetColorSurface() == nullptr && target->GetDepthSurface() == nullptr)
        target->Create();
    color = target->GetColorSurface();
    depth = target->GetDepthSurface();
    // A filter writing the stage's final destination keeps testing against the scene's depth.
    const ImageFilterChainState& chain = GetImageFilterChainState();
    RenderTexture* source = chain.source;
    if (chain.insideFilter && target == chain.destination && source != nullptr &&
        source->GetWidth() == target->GetWidth() && source->GetHeight() == target->GetHeight())
    {
        if (!source->IsCreated())
            source->Create();
        depth = source->GetDepthSurface();
    }
}

void SetRenderTargetForBlit(RenderTexture* target, int flags)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    GetBlitSurfaces(target, color, depth);
    RenderTexture::SetActiveSurfaces(1, &color, depth, target, 0, -1, (uint32_t)flags);
    RenderTexture::ApplySRGBWrite(target);
}

void DrawBlitQuad(bool flipped, float uScale, float vScale)
{
    GfxDevice& device = GetGfxDevice();
    const float vBottom = flipped ? vScale : 0.0f;
    const float vTop = flipped ? 0.0f : vScale;
    const float corners[4][4] = {
        {0.0f, 0.0f, 0.0f, vBottom}, {0.0f, 1.0f, 0.0f, vTop}, {1.0f, 1.0f, uScale, vTop}, {1.0f, 0.0f, uScale, vBottom}};
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const float* corner : corners)
    {
        device.ImmediateTexCoordAll(corner[2], corner[3], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], kBlitQuadDepth);
    }
    device.ImmediateEnd();
}

void BlitWithMaterial(Texture* source, RenderTexture* destination, Ormel::Material* material, int pass,
                      bool setTarget)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || material == nullptr)
        return;
    GfxDeviceFrameScope frame(*device);
    if (setTarget || ActiveTargetIsMultisampled())
        SetRenderTargetForBlit(destination, BlitTargetFlags());

    float uScale = 1.0f;
    float vScale = 1.0f;
    const bool flipped = BindSource(source, *material);
    // Such a texture's picture fills only part of its device texture.
    if (source != nullptr && source->GetLightmapFormat() == 6)
    {
        uScale = Fraction(source->GetDataWidth(), source->GetGLWidth());
        vScale = Fraction(source->GetDataHeight(), source->GetGLHeight());
    }

    DeviceMatricesGuard matrices;
    LoadFullScreenOrthoMatrix(false, *device, kBlitNear, kBlitFar);
    const int passCount = material->GetPassCount();
    const int subShader = ActiveSubShaderIndex(*material);
    if (pass == -1)
    {
        for (int index = 0; index < passCount; ++index)
        {
            material->SetPass(index, subShader);
            DrawBlitQuad(flipped, uScale, vScale);
        }
    }
    else if (pass >= 0 && pass < passCount)
    {
        material->SetPass(pass, subShader);
        DrawBlitQuad(flipped, uScale, vScale);
    }
    else
        ErrorString("Invalid pass number for Graphics.Blit");
}

void BlitTexture(Texture* source, RenderTexture* destination)
{
    auto* material = dynamic_pptr_cast<Ormel::Material>(FindObjectByInstanceID(s_BlitCopyMaterial));
    if (material == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
        // Without the shader the copy draws nothing; the material is made on a later use.
        if (shader == nullptr)
            return;
        material = Ormel::Material::CreateFromShader(shader, kBlitMaterialHideFlags);
        s_BlitCopyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    }
    BlitWithMaterial(source, destination, material, -1, true);
}

void BlitMultiTap(Texture* source, RenderTexture* destination, Ormel::Material* material, const Vector2f* offsets,
                  int offsetCount)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || material == nullptr)
        return;
    GfxDeviceFrameScope frame(*device);
    SetRenderTargetForBlit(destination, BlitTargetFlags());

    const bool flipped = BindSource(source, *material);
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    if (source != nullptr)
    {
        texelWidth = Fraction(1, source->GetGLWidth());
        texelHeight = Fraction(1, source->GetGLHeight());
    }
    if (offsets == nullptr)
        offsetCount = 0;

    DeviceMatricesGuard matrices;
    LoadFullScreenOrthoMatrix(false, *device, kBlitNear, kBlitFar);
    if (s_BlurOffsets.index < 0)
        s_BlurOffsets.Init("_BlurOffsets");
    const float vBottom = flipped ? 1.0f : 0.0f;
    const float vTop = flipped ? 0.0f : 1.0f;
    const float corners[4][4] = {
        {0.0f, 0.0f, 0.0f, vBottom}, {0.0f, 1.0f, 0.0f, vTop}, {1.0f, 1.0f, 1.0f, vTop}, {1.0f, 0.0f, 1.0f, vBottom}};
    const int passCount = material->GetPassCount();
    const int subShader = ActiveSubShaderIndex(*material);
    for (int pass = 0; pass < passCount; ++pass)
    {
        const Vector2f first = offsetCount > 0 ? offsets[0] : Vector2f(0.0f, 0.0f);
        material->SetColor(s_BlurOffsets, ColorRGBAf(first.x, first.y, 0.0f, flipped ? 1.0f : 0.0f));
        material->SetPass(pass, subShader);
        device->ImmediateBegin(kPrimitiveQuads);
        for (const float* corner : corners)
        {
            SetMultiTapTexCoords(*device, offsets, offsetCount, corner[2], corner[3], texelWidth, texelHeight, flipped);
            device->ImmediateVertex(corner[0], corner[1], kBlitQuadDepth);
        }
        device->ImmediateEnd();
    }
}
