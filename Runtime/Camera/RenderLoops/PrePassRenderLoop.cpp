// The pre-pass loop in its least form until deferred lighting arrives: it draws nothing and
// leaves every object to the forward loop, without depth or lighting textures.

#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"

void DoPrePassRenderLoop(RenderLoop& /*loop*/, dynamic_array<RenderObjectData>& objects,
                         dynamic_array<RenderObjectData>& leftover, RenderTexture*& depthTexture,
                         RenderTexture*& depthNormalsTexture, RenderTexture*& mainShadowTexture,
                         ActiveLights& /*activeLights*/, bool /*linearLighting*/, bool& depthTextureIsSeparate)
{
    leftover.assign(objects.begin(), objects.end());
    depthTexture = nullptr;
    depthNormalsTexture = nullptr;
    mainShadowTexture = nullptr;
    depthTextureIsSeparate = false;
}
