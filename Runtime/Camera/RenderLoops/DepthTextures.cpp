/*
 * Draws a list of objects into a camera's depth and depth-normals textures with replacement
 * shaders looked up by name. Each texture takes the same path: find the shader, make the texture
 * active, draw the objects, then prepare the camera again because the active target has changed.
 * When no usable shader is found, that texture is skipped and the target stays as it was.
 */
#include "Runtime/Camera/RenderLoops/DepthTextures.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

Shader* FindCameraDepthShader(bool normals)
{
    const ScriptMapper* mapper = GetScriptMapper();
    if (mapper == nullptr)
        return nullptr;
    Shader* shader = mapper->FindShader(normals ? "Hidden/Camera-DepthNormalTexture" : "Hidden/Camera-DepthTexture");
    // An unsupported shader counts as not found, so callers need only test for null.
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

namespace
{
// The texture's colour with the depth the camera drew its scene with, so that replacement
// passes test against the scene.
void ActivateWithCameraDepth(Camera& camera, RenderTexture& texture)
{
    RenderTexture* current = camera.GetCurrentTargetTexture();
    RenderSurfaceBase* color = texture.GetColorSurface();
    // A camera drawing into a texture lends that texture's depth; otherwise its target depth
    // buffer serves.
    RenderSurfaceBase* depth = current != nullptr ? current->GetDepthSurface() : camera.GetTargetDepthBuffer();
    RenderTexture::SetActiveSurfaces(1, &color, depth, &texture, 0, -1, 0);
}
} // namespace

void AddDepthTexturesByReplacement(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                   const dynamic_array<RenderObjectData>& objects, bool depthTextureIsSeparate,
                                   bool opaqueHalf, bool resetFlagsChoice)
{
    // Without a depth texture the depth-normals pass is left out too.
    if (depthTexture == nullptr || objects.empty())
        return;
    const int prepareFlags = resetFlagsChoice ? Camera::kRenderFlagSetRenderTarget
                                              : Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagSetRenderTargetFinal;
    const int mode = camera.GetDepthTextureMode();
    // Bit 1 of the mode asks for depth and bit 2 for depth-normals. Mode 3 in the opaque half
    // therefore runs just the second pass.
    if (!opaqueHalf && gGraphicsCaps.hasNativeDepthTexture && (mode & 1) != 0)
    {
        if (Shader* shader = FindCameraDepthShader(false))
        {
            if (depthTextureIsSeparate)
                RenderTexture::SetActive(depthTexture, 0, -1, 0);
            else
                ActivateWithCameraDepth(camera, *depthTexture);
            RenderObjectsWithReplacement(objects.data(), objects.size(), *shader, "RenderType");
            camera.PrepareRender(prepareFlags);
        }
    }
    if (depthNormalsTexture != nullptr && (mode & 2) != 0)
    {
        if (Shader* shader = FindCameraDepthShader(true))
        {
            ActivateWithCameraDepth(camera, *depthNormalsTexture);
            RenderObjectsWithReplacement(objects.data(), objects.size(), *shader, "RenderType");
            camera.PrepareRender(prepareFlags);
        }
    }
}
