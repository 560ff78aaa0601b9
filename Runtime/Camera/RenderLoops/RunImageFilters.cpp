// Where a camera draws for its image filters, and the run of one filter stage from the render
// loop or the camera.

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"

namespace
{
bool HasImageFilters(const ImageFilters& filters)
{
    return !filters.GetAfterOpaqueFilters().empty() || !filters.GetFilters().empty();
}
} // namespace

bool CameraNeedsIntermediateTexture(Camera& camera)
{
    if (camera.GetRenderingPath() == Camera::kRenderPathPrePass)
        return true;
    // The multisampled target resolves only as a whole: filters then read the back buffer.
    if (IsMultisamplingActive())
        return false;
    return HasImageFilters(GetCameraRenderLoop(camera).imageFilters);
}

bool CameraRendersStraightIntoBackBuffer(Camera& camera, bool forceTexture)
{
    if (forceTexture || camera.GetTargetTexturePtr() != nullptr)
        return false;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || camera.GetTargetColorBuffer(0) != device->GetBackBufferColorSurface())
        return false;
    // A camera that keeps the earlier picture draws over it where it is.
    const uint32_t clearFlags = camera.GetClearFlags();
    return IsMultisamplingActive() || (clearFlags != Camera::kSkybox && clearFlags != Camera::kSolidColor);
}

void RunImageFilters(RenderLoop& loop, RenderTexture* destination, bool afterOpaque)
{
    Camera& camera = *loop.camera;
    ImageFilters& filters = loop.imageFilters;
    const bool force = CameraNeedsIntermediateTexture(camera);
    const bool grabbed = HasImageFilters(filters) && CameraRendersStraightIntoBackBuffer(camera, force);
    if (grabbed)
    {
        RenderTexture* grab = afterOpaque ? filters.GetSceneTarget() : filters.GetTargetAfterOpaque(force, true);
        GfxDevice* device = PeekGfxDevice();
        if (grab != nullptr && device != nullptr)
        {
            device->PrepareTargetReadBack();
            const RectInt rect = RoundRectToInt(camera.GetRenderRectangle(false));
            grab->GrabPixels(rect.x, rect.y, std::min(rect.width, grab->GetWidth()),
                             std::min(rect.height, grab->GetHeight()));
            // A copy of the back buffer stands upside down.
            grab->AdjustTexelSizeForFlip(false);
        }
    }
    filters.Render(destination, force, afterOpaque, grabbed, camera.GetUsingHDR());
    if (!grabbed && afterOpaque)
        camera.SetCurrentTargetTexture(filters.GetTargetAfterOpaque(force, false));
}
