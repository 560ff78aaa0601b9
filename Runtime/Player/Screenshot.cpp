#include "Runtime/Player/Screenshot.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace
{
// What the save thread is given, and frees.
struct SaveJob
{
    std::string path;
    ImageBuffer image;
};

// The pending request: a path (empty: none) and the factor.
std::unique_ptr<std::string> s_PendingPath;
int s_SuperSize = 0;
// One thread object for the module's life; a save runs on it at a time.
Thread s_SaveThread;

void* SaveScreenshot(void* data)
{
    std::unique_ptr<SaveJob> job(static_cast<SaveJob*>(data));
    job->image.Reformat(job->image, job->image.width, job->image.height, kTexFormatRGB24, kImageBlitCopy);
    if (!EncodePNGToFile(job->image, job->path))
        ErrorString("Failed to store screen shot");
    return nullptr;
}

// The frame rendered as the player renders it, into the back buffer. A camera lets go of the
// renderers handed to it alone (the screen-space-camera canvases' batches) when it has rendered,
// so they are handed to it again for every render.
void RenderFrameAgain()
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    CallPlayerLoopHook(hooks.CanvasCameraBatchHook);
    CallPlayerLoopHook(hooks.RenderCamerasHook);
    CallPlayerLoopHook(hooks.IMGUIRepaintHook);
    CallPlayerLoopHook(hooks.CanvasOverlayRenderHook);
    RenderTexture::SetActive(nullptr, 0, 0, 0);
}

// The camera's own projection moved by (ox, oy) in clip space.
void ShiftProjection(Camera& camera, float ox, float oy)
{
    camera.SetImplicitMatrices(camera.IsImplicitWorldToCamera(), true);
    Matrix4x4f projection = camera.GetProjectionMatrix();
    if (camera.GetOrthographic())
    {
        projection.Get(0, 3) -= ox;
        projection.Get(1, 3) -= oy;
    }
    else
    {
        projection.Get(0, 2) += ox;
        projection.Get(1, 2) += oy;
    }
    camera.SetProjectionMatrix(projection);
}

// n x n renders of the frame, each with the cameras shifted by (i/n, j/n) of a pixel, read
// into the result so that tile (i, j)'s pixel (u, v) lands at (u n + i, v n + j). Cameras,
// mip biases and anisotropy limits are restored afterwards.
bool CaptureSuperSize(GfxDevice& device, int x, int y, int w, int h, int n, ImageBuffer& result)
{
    ImageBuffer tile(w, h, kTexFormatRGBA32);
    struct CameraState
    {
        InstanceID camera;
        Rectf viewport;
    };
    struct TextureState
    {
        InstanceID texture;
        float mipBias;
    };
    std::vector<CameraState> cameras;
    std::vector<TextureState> textures;
    for (InstanceID identifier : GetRenderManager().GetOnscreenCameras())
        if (Camera* camera = dynamic_pptr_cast<Camera>(PPtrToObject(identifier)))
            cameras.push_back({identifier, camera->GetNormalizedViewportRect()});

    dynamic_array<Object*> found;
    FindObjectsOfClass(kClassTexture, &found, false);
    const float biasStep = 1.0f + std::log2((float)n);
    for (Object* object : found)
    {
        Texture* texture = static_cast<Texture*>(object);
        textures.push_back({texture->GetInstanceID(), texture->GetMipBias()});
        if (texture->HasMipMap())
            texture->GetSettings().m_MipBias -= biasStep;
        texture->ApplySettings();
    }
    int anisoMinimum = 0, anisoMaximum = 0;
    GetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    SetGlobalAnisoLimits(16, 16);

    bool read = true;
    for (int j = 0; j < n && read; ++j)
    {
        for (int i = 0; i < n && read; ++i)
        {
            for (const CameraState& state : cameras)
            {
                Camera* camera = dynamic_pptr_cast<Camera>(PPtrToObject(state.camera));
                if (camera == nullptr)
                    continue;
                const Rectf pixels = camera->GetRenderRectangle(false);
                const float ox = pixels.width > 0.0f ? ((float)i / n - 0.5f) / (pixels.width * 0.5f) : 0.0f;
                const float oy = pixels.height > 0.0f ? ((float)j / n - 0.5f) / (pixels.height * 0.5f) : 0.0f;
                ShiftProjection(*camera, ox, oy);
            }
            RenderFrameAgain();
            read = device.ReadbackImage(tile, x, y, w, h, 0, 0);
            if (!read)
                break;
            for (int v = 0; v < h; ++v)
            {
                const uint8_t* source = tile.RowPointer(v);
                uint8_t* target = result.RowPointer(v * n + j);
                for (int u = 0; u < w; ++u)
                    std::memcpy(target + ((size_t)u * n + i) * 4, source + (size_t)u * 4, 4);
            }
        }
    }

    SetGlobalAnisoLimits(anisoMinimum, anisoMaximum);
    for (const TextureState& state : textures)
    {
        if (Texture* texture = dynamic_pptr_cast<Texture>(PPtrToObject(state.texture)))
        {
            texture->GetSettings().m_MipBias = state.mipBias;
            texture->ApplySettings();
        }
    }
    for (const CameraState& state : cameras)
    {
        if (Camera* camera = dynamic_pptr_cast<Camera>(PPtrToObject(state.camera)))
        {
            camera->SetNormalizedViewportRect(state.viewport);
            camera->SetImplicitMatrices(camera->IsImplicitWorldToCamera(), true);
        }
    }
    return read;
}

// The image of the request, or an empty one when it cannot be had.
ImageBuffer CaptureImage(int n)
{
    GfxDevice* device = PeekGfxDevice();
    RenderManager* manager = GetRenderManagerPtr();
    if (device == nullptr || manager == nullptr)
        return ImageBuffer();
    const Rectf window = manager->GetWindowRect();
    const int x = (int)window.x, y = (int)window.y, w = (int)window.width, h = (int)window.height;
    if (w <= 0 || h <= 0)
        return ImageBuffer();
    if (n < 2)
    {
        ImageBuffer image(w, h, kTexFormatRGBA32);
        if (!device->ReadbackImage(image, x, y, w, h, 0, 0))
            return ImageBuffer();
        return image;
    }
    // Rows of the result are addressed with 32-bit byte counts.
    const int64_t rowBytes = (int64_t)n * w * 4;
    if (n > kMaxScreenshotSuperSize || rowBytes * n * h > INT32_MAX)
        return ImageBuffer();
    ImageBuffer result(n * w, n * h, kTexFormatRGBA32);
    if (!CaptureSuperSize(*device, x, y, w, h, n, result))
        return ImageBuffer();
    return result;
}
} // namespace

void RequestScreenshot(const std::string& path, int superSize)
{
    s_PendingPath = std::make_unique<std::string>(path);
    s_SuperSize = superSize;
}

bool IsScreenshotPending()
{
    return s_PendingPath != nullptr;
}

namespace
{
void CaptureAtFactor(int factor)
{
    if (s_PendingPath == nullptr)
        return;
    ImageBuffer image = CaptureImage(factor);
    if (image.pixels != nullptr)
    {
        s_SaveThread.WaitForExit(true);
        auto* job = new SaveJob{*s_PendingPath, std::move(image)};
        s_SaveThread.SetName("Screenshot");
        s_SaveThread.Run(SaveScreenshot, job);
        if (!s_SaveThread.HasThread())
            delete job;
    }
    else
        ErrorString("Failed to capture screen shot");
    s_PendingPath.reset();
}
} // namespace

void CaptureScreenshotIfPending()
{
    CaptureAtFactor(s_SuperSize);
}

void CaptureShownScreenshotIfPending()
{
    CaptureAtFactor(1);
}

void WaitForScreenshotThread()
{
    s_SaveThread.WaitForExit(true);
}
