/*
 * Finds the screen manager's blit texture and draws it at the system surface's size, leaving the
 * binding of the native texture to the caller's attach. A caller passes on what one of the two
 * lookups returned, null included: the draw is then skipped, and the window rectangle is still put
 * back.
 */
#include "Classes/Ormel/UpscaleBlit.h"

#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/LowerResBlitTexture.h"
#include "Runtime/iOS/ScreenManager.h"

LowerResBlitTexture* ShellLowerResBlitTexture()
{
    // The cast also gives null when the manager's texture is of another type.
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? dynamic_cast<LowerResBlitTexture*>(screen->GetLowerResBlitTexture()) : nullptr;
}

LowerResBlitTexture* FindShellLowerResBlitTexture()
{
    ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? dynamic_cast<LowerResBlitTexture*>(screen->FindLowerResBlitTexture()) : nullptr;
}

void BlitOverSystemSurface(LowerResBlitTexture* blit, int renderWidth, int renderHeight, bool rowsFromTop,
                           int systemWidth, int systemHeight,
                           const std::function<void(LowerResBlitTexture&, GfxDevice&)>& attach)
{
    RenderManager* renderManager = GetRenderManagerPtr();
    const Rectf previous = renderManager != nullptr ? renderManager->GetWindowRect() : Rectf();
    if (renderManager != nullptr)
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, (float)systemWidth, (float)systemHeight));

    GfxDevice* device = PeekGfxDevice();
    if (blit != nullptr && device != nullptr)
    {
        blit->SetSize(renderWidth, renderHeight);
        // A 640 x 360 picture with rows from the top gets (1/640, -1/360). Both sizes are
        // divisors, so they must not be zero.
        blit->SetTexelSize(1.0f / (float)renderWidth, (rowsFromTop ? -1.0f : 1.0f) / (float)renderHeight);
        attach(*blit, *device);
        device->Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
        GfxDepthState noDepth;
        noDepth.depthWrite = 0;
        noDepth.depthFunc = 0;
        device->SetDepthState(device->CreateDepthState(noDepth));
        BlitTexture(blit, nullptr);
    }

    if (renderManager != nullptr)
        renderManager->SetWindowRect(previous);
}
