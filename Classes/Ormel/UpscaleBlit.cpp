#include "Classes/Ormel/UpscaleBlit.h"

#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

void BlitOverSystemSurface(Texture2D* blit, int systemWidth, int systemHeight,
                           const std::function<void(Texture2D&, GfxDevice&)>& attach)
{
    RenderManager* renderManager = GetRenderManagerPtr();
    const Rectf previous = renderManager != nullptr ? renderManager->GetWindowRect() : Rectf();
    if (renderManager != nullptr)
        renderManager->SetWindowRect(Rectf(0.0f, 0.0f, (float)systemWidth, (float)systemHeight));

    GfxDevice* device = PeekGfxDevice();
    if (blit != nullptr && device != nullptr)
    {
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
