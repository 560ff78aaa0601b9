#pragma once
// The Metal side of the display surfaces: the layer's settings, the off-screen and multisampled
// colour targets, depth and stencil, the engine's surfaces over them, the drawable of each frame
// and its present, the frame numbers and their completion. Main thread only, but the command
// buffer's completion handler, which only hands the frame number to the device.

#include "Classes/Ormel/DisplaySurface.h"

// Multisampling is offered on Metal (set when the graphics start).
void EnableMetalMultisampling(bool available);
bool IsMetalMultisamplingAvailable();

void BuildSystemSurfaceMTL(OrmelDisplaySurfaceMTL* surface);
void ReleaseSystemSurfaceMTL(OrmelDisplaySurfaceMTL* surface);
void BuildTargetSurfaceMTL(OrmelDisplaySurfaceMTL* surface);
void ReleaseTargetSurfaceMTL(OrmelDisplaySurfaceMTL* surface);
void BuildDepthBufferMTL(OrmelDisplaySurfaceMTL* surface);
void ReleaseDepthBufferMTL(OrmelDisplaySurfaceMTL* surface);
void BindEngineSurfacesMTL(OrmelDisplaySurfaceMTL* surface);
void ReleaseEngineSurfacesMTL(OrmelDisplaySurfaceMTL* surface);
// Each display's frame start and end.
void AcquireDrawableMTL(OrmelDisplaySurfaceMTL* surface);
void ReleaseDrawableMTL(OrmelDisplaySurfaceMTL* surface);
// The frame's start (numbered, the main display's surfaces to the device) and teardown (the
// frame's command buffer committed with a handler that reports the frame completed).
void BeginFrameMTL(OrmelDisplaySurfaceMTL* mainDisplay);
void EndFrameMTL();
uint32_t GetMetalFrameCounter();
void PreparePresentMTL(OrmelDisplaySurfaceMTL* surface);
// The drawable, when there is one, presented on the device's current command buffer.
void PresentSurfaceMTL(OrmelDisplaySurfaceMTL* surface);
// Stretches the texture over the current target through the engine's blit, texel size
// (1 / render width, -1 / render height), then ends the device's render pass.
void UpscaleToSystemSurfaceMTL(mtl::Texture* texture, int renderWidth, int renderHeight, int systemWidth,
                               int systemHeight);
// The device lets go of the native texture the screen manager's blit texture named; the blit
// texture itself stays. Called when the graphics are released.
void ReleaseUpscaleTextureMTL();

// The engine's surface records over Metal textures. A description is the size, the sample
// count and the back-buffer flag (always set here). An existing record is reset and reused.
struct MetalSurfaceDescription
{
    int width = 0;
    int height = 0;
    int samples = 1;
};
RenderSurfaceBase* WrapMetalColorTexture(RenderSurfaceBase* surface, mtl::Texture* texture, mtl::Texture* resolve,
                                         const MetalSurfaceDescription& description);
RenderSurfaceBase* WrapMetalDepthTexture(RenderSurfaceBase* surface, mtl::Texture* depth, mtl::Texture* stencil,
                                         const MetalSurfaceDescription& description);
// A record of the size without a texture.
RenderSurfaceBase* CreatePlaceholderSurface(RenderSurfaceBase* surface, bool color,
                                            const MetalSurfaceDescription& description);
void DestroyMetalSurface(RenderSurfaceBase*& surface);
