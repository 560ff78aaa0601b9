// A camera's part in the frame's passes: rendering cull results. What runs here is the frame
// around the render loop: the camera's messages, the render target, the pixel rectangle and
// the matrices, and the OnRenderObject callbacks. It is built with the render loops, which
// install it into the render manager; the camera library alone culls without drawing.

#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FlagScope.h"
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/GrabTextures.h"

#include <chrono>
#include <cmath>

namespace
{
float GammaToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value >= 1.0f)
        return std::pow(value, 2.4f);
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

int64_t NowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    MessageData data;
    camera.SendMessageAny(message, data);
}
} // namespace

namespace
{
void RenderCulledCamera(Camera& camera, CullResults& results, int renderFlags)
{
    camera.Render(results, renderFlags);
}
const bool s_CameraRenderInstalled = (RenderManager::SetCameraRenderCall(RenderCulledCamera), true);
} // namespace

void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidToRender() || !results.isValid)
        return;
    if (m_IsRendering)
    {
        ReportLogMessage("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                         "(Camear.CopyFrom) if you wish to do this.",
                         0, "", 0, kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    {
        FlagScope rendering(m_IsRendering);
        const Vector3f position = GetPosition();
        TimeManager* time = GetTimeManagerPtr();
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 1.0f;
        m_Velocity = (position - m_LastPosition) * inverseDelta;
        m_LastPosition = position;
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(this);

        PrepareRender(renderFlags | kRenderFlagPrepareImageFilters);
        const bool sendMessages = (renderFlags & kRenderFlagDontSendMessages) == 0;
        if (sendMessages)
            SendToGameObject(*this, kPreRender);
        if (sendMessages)
            SendToGameObject(*this, kPostRender);
        if (GfxDevice* device = PeekGfxDevice())
            device->SetNormalizeAndFlip(0, false);

        if ((renderFlags & kRenderFlagStandalone) != 0 || GetEnabled())
            if (RenderManager* manager = GetRenderManagerPtr())
                manager->InvokeOnRenderObjectCallbacks();
        // The screen copies of this camera's grab passes go back to the pool.
        Glintmark::ReleaseGrabTextures();
    }
    // The camera's own renderers without a component were for this render.
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.Clear(0);
}

void Camera::PrepareRender(int renderFlags)
{
    GfxDevice* device = PeekGfxDevice();
    RenderManager* manager = GetRenderManagerPtr();
    // Without image filters the camera draws straight into its target.
    m_CurrentTargetTexture = GetTargetTexturePtr();
    const RectInt pixelRect = RoundRectToInt(GetRenderRectangle(false));
    if (manager != nullptr)
        manager->SetCurrentViewPort(pixelRect);

    if ((renderFlags & kRenderFlagSetRenderTarget) != 0 && device != nullptr)
    {
        m_CurrentTargetTexture = RenderTexture::EnsureCreatedForActivation(m_CurrentTargetTexture);
        ActivateTarget();
        // Another display would be its own target with its own viewport; this platform
        // draws every camera on the main one.
        // Without an intermediate texture the target rectangle is the render rectangle.
        if (m_TargetDisplay == 0)
        {
            RectInt viewport = pixelRect;
            FlipRectForDevice(*device, viewport);
            device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    if (device != nullptr)
    {
        device->SetProjectionMatrix(GetProjectionMatrix());
        device->SetViewMatrix(GetWorldToCameraMatrix());
        SetCameraWorldClipPlanes(*device);
    }
}

void Camera::ActivateTarget()
{
    if (RenderTexture* texture = m_CurrentTargetTexture)
    {
        RenderSurfaceBase* color = texture->GetColorSurface();
        const int face = texture->GetDimension() == kTexDimCube ? m_CurrentCubeFace : -1;
        RenderTexture::SetActiveSurfaces(1, &color, texture->GetDepthSurface(), texture, 0, face,
                                         RenderTexture::kActivateKeepViewport);
        return;
    }
    m_CurrentTargetTexture = m_TargetBuffersOriginatingTexture;
    RenderTexture::SetActiveSurfaces(m_TargetColorBufferCount, m_TargetColorBuffer, m_TargetDepthBuffer,
                                     m_CurrentTargetTexture, 0, -1, RenderTexture::kActivateKeepViewport);
}

uint32_t Camera::ClearMaskForFlags(uint32_t clearFlags)
{
    switch (clearFlags)
    {
    case kDepthOnly:
        return kGfxClearDepth | kGfxClearStencil;
    case kDontClear:
        return 0;
    default:
        return kGfxClearAll;
    }
}

Rectf Camera::GetCameraTargetRect() const
{
    RenderTexture* current = m_CurrentTargetTexture;
    if (current != nullptr && current != GetTargetTexturePtr())
        return Rectf(0.0f, 0.0f, (float)current->GetWidth(), (float)current->GetHeight());
    return GetRenderRectangle(false);
}

void Camera::ClearWithBackground(bool colorOnly)
{
    uint32_t mask = ClearMaskForFlags(m_ClearFlags);
    if (colorOnly)
        mask &= kGfxClearColor;
    GfxDevice* device = PeekGfxDevice();
    if (mask == 0 || device == nullptr)
        return;
    ColorRGBAf color = m_BackGroundColor;
    if (GetActiveColorSpace() == 1) // linear
        color = ColorRGBAf(GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b), color.a);
    RectInt rect = RoundRectToInt(GetCameraTargetRect());
    FlipRectForDevice(*device, rect);
    const int64_t start = NowTicks();
    device->SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    ClearRenderTarget(mask, color, 1.0f, 0);
    device->DisableScissor();
    device->GetFrameStats().GetCounters().clearTime += NowTicks() - start;
}

int Camera::GetResolvedRenderingPath() const
{
    int path = CalculateRenderingPath();
    if (path == kRenderPathPrePass &&
        (m_Orthographic || !gGraphicsCaps.hasPrePassRenderLoop || !RenderTexture::IsEnabled()))
        path = kRenderPathForward;
    if (path == kRenderPathForward && gGraphicsCaps.shaderCaps < 20)
        path = kRenderPathVertex;
    return path;
}

bool Camera::GetUsingHDR() const
{
    if (!m_HDR)
        return false;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return false;
    const RenderTextureFormat format = device->GetDefaultHDRRenderTextureFormat();
    if (format < 0 || format >= kRenderTextureFormatCount || !gGraphicsCaps.supportsRenderTextureFormat[format])
        return false;
    return GetQualityAntiAliasing() == 0 || GetResolvedRenderingPath() == kRenderPathPrePass;
}
