// Placeholders for the image filter stages and blits while they are built beside camera
// rendering: no intermediate textures, no stages, no blits. Camera rendering calls these
// entry points already; the real ones replace this file.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

void ImageFilters::Prepare(bool, bool, int) {}
RenderTexture* ImageFilters::GetTargetAfterOpaque(bool, bool) const
{
    return nullptr;
}
void ImageFilters::Render(RenderTexture*, bool, bool, bool, bool) {}
void GetBlitSurfaces(RenderTexture*, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    color = nullptr;
    depth = nullptr;
}
void SetRenderTargetForBlit(RenderTexture*, int) {}
void BlitWithMaterial(Texture*, RenderTexture*, Ormel::Material*, int, bool) {}
void BlitTexture(Texture*, RenderTexture*) {}
void BlitMultiTap(Texture*, RenderTexture*, Ormel::Material*, const Vector2f*, int) {}
bool CameraNeedsIntermediateTexture(Camera&)
{
    return false;
}
bool CameraRendersStraightIntoBackBuffer(Camera&, bool)
{
    return false;
}
void RunImageFilters(RenderLoop&, RenderTexture*, bool) {}
