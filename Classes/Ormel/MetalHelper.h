#pragma once
// The Metal side of the display surfaces: the layer's settings, the off-screen and multisampled
// colour targets, depth and stencil, the engine's surfaces over them, the drawable of each frame
// and its present, the frame numbers and their completion. Main thread only, but the command
// buffer's completion handler, which only hands the frame number to the device.

#include <vector>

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

// A rectangle of pixels, x and y from the top left.
struct MetalPixelRect
{
    int x = 0, y = 0, width = 0, height = 0;
};
// Copies the parts of a BGRA picture (rows from the top, width x height, its top left at the
// origin of the destination's pixels) that the rectangles name into the destination texture,
// through a staging texture of the picture's size and one blit encoded on the command buffer.
// The rectangles are in the destination's pixels; those not inside both textures are left
// out. False when nothing was encoded (no device, texture or buffer, or an encoder open).
bool BlitPixelsToTextureMTL(OrmelDisplaySurfaceMTL* surface, mtl::CommandBuffer* buffer, mtl::Texture* destination,
                            const uint8_t* bgra, int width, int height, int originX, int originY,
                            const std::vector<MetalPixelRect>& rects);
// Black over a drawable of the layer's, then the RGBA picture (rows from the bottom)
// stretched smoothly into the rectangle (x, y from the bottom left, in the system surface's
// pixels), presented on a command buffer of the surface's own queue, outside any frame. False
// when the layer gave no drawable.
bool DrawPictureOverDrawableMTL(OrmelDisplaySurfaceMTL* surface, const uint8_t* rgba, int width, int height, int x,
                                int y, int drawWidth, int drawHeight);
// The RGBA picture (rows from the bottom) stretched into the rectangle (x, y from the top left)
// of a BGRA canvas (rows from the top), sampled between texels as a linear filter samples.
void StretchPictureIntoBGRA(const uint8_t* rgba, int width, int height, uint8_t* canvas, int canvasWidth,
                            int canvasHeight, int x, int y, int drawWidth, int drawHeight);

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
