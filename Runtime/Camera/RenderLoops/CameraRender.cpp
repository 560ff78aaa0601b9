// A camera's part in the frame's passes: rendering cull results. The depth textures, the
// render target (through the image filters' intermediate texture when needed), the pixel
// rectangle, the matrices and the camera's shader values are set up; the render loop draws
// between the camera's messages; flares, the OnRenderObject callbacks and the final image
// filters follow; the render's temporary textures go back to the pool at the end. It is built
// with the render loops, which install it into the render manager; the camera library alone
// culls without drawing.

#include "Runtime/Camera/Camera.h"

#include <cmath>

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlagScope.h"
#include "Runtime/Camera/RenderLoops/DepthTextures.h"
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Camera/RenderLoops/Skybox.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// 0.5 in the linear colour space.
const float kLinearGrey = 0.21404114f;
const float kPi = 3.1415927f;

void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    MessageData data;
    camera.SendMessageAny(message, data);
}

// Without quality settings soft particles count as off.
bool QualitySoftParticles()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softParticles;
}

// Keeps a frame time within 0.005 to 0.2 seconds, so that its reciprocal in SetCameraShaderProps
// stays between 5 and 200. A paused frame's 0 becomes 0.005 and can be divided by.
float ClampedDelta(float dt)
{
    return dt < 0.005f ? 0.005f : (dt > 0.2f ? 0.2f : dt);
}

// The camera's vectors without a number of their own, found by name once.
struct CameraVectorIndices
{
    // -1 marks a vector with no index, which SetVectorIfKnown skips.
    int sinTime = -1, cosTime = -1, piTime = -1, deltaTime = -1, colorSpaceGrey = -1;
    CameraVectorIndices()
    {
        FindBuiltinVector("_SinTime", sinTime);
        FindBuiltinVector("_CosTime", cosTime);
        FindBuiltinVector("_PiTime", piTime);
        FindBuiltinVector("ormel_DeltaTime", deltaTime);
        FindBuiltinVector("ormel_ColorSpaceGrey", colorSpaceGrey);
    }
};

void SetVectorIfKnown(BuiltinParamValues& params, int index, const Vector4f& value)
{
    if (index >= 0)
        params.SetVectorParam(index, value);
}

// Goes into the global property sheet as 16 floats, unlike the camera's other matrices, which are
// built-in device parameters.
void SetGlobalMatrix(const char* name, const Matrix4x4f& matrix)
{
    Glintmark::GetGlobalProperties().SetArray(FastPropertyName(name), 16, matrix.m_Data);
}
} // namespace

namespace
{
void RenderCulledCamera(Camera& camera, CullResults& results, int renderFlags)
{
    camera.Render(results, renderFlags);
}
// The comma expression lets the constant's initialiser make the call, so the hook is in place once
// static initialisation has run.
const bool s_CameraRenderInstalled = (RenderManager::SetCameraRenderCall(RenderCulledCamera), true);

// Shared by all cameras. Null until SetGUILayerRenderer is called, and Render then draws no GUI
// layer.
Camera::GUILayerRenderer s_GUILayerRenderer = nullptr;
} // namespace

void Camera::SetGUILayerRenderer(GUILayerRenderer renderer)
{
    s_GUILayerRenderer = renderer;
}

// Runs one whole render in a fixed order: depth textures, target and matrices, the render loop
// between the two messages, then flares, callbacks, image filters and the GUI layer. The temporary
// textures are given back last, because every step before may still read them.
void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidToRender() || !results.isValid)
        return;
    // Code run by the messages or callbacks below can ask this same camera to render again. The
    // nested call is turned away here, before it touches the velocity, the target or the temporary
    // textures of the render in progress.
    if (m_IsRendering)
    {
        ReportLogMessage("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                         "(Camear.CopyFrom) if you wish to do this.",
                         0, "", 0, kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    const bool sendMessages = (renderFlags & kRenderFlagDontSendMessages) == 0;
    {
        // The guard lives to the end of this block, so the flag covers the messages, the loop and
        // the filters, but not the release of temporary textures after it.
        FlagScope rendering(m_IsRendering);
        const Vector3f position = GetPosition();
        TimeManager* time = GetTimeManagerPtr();
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 1.0f;
        // Movement since this camera's previous render, not since the previous frame. A move of
        // 0.5 with an inverse delta of 60 gives 30 units per second; without a time manager the
        // factor is 1 and the plain displacement is stored.
        m_Velocity = (position - m_LastPosition) * inverseDelta;
        m_LastPosition = position;
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(this);

        // Must come before the main PrepareRender: each depth texture activates its own target and
        // calls PrepareRender(0), which overwrites m_CurrentTargetTexture. It also settles the
        // soft particle keyword that the loop's shaders depend on.
        RenderDepthTextures(results);
        PrepareRender(renderFlags | kRenderFlagPrepareImageFilters);
        if (sendMessages)
            SendToGameObject(*this, kPreRender);
        DoRenderLoop(GetCameraRenderLoop(*this), results.sceneCullParameters.renderPath, results);
        if (sendMessages)
            SendToGameObject(*this, kPostRender);
        // The same reset RenderDepthTexture makes after its objects, here ahead of the flares,
        // callbacks and filters.
        if (GfxDevice* device = PeekGfxDevice())
            device->SetNormalizeAndFlip(0, false);
        Shader::FlushPendingUnloads();

        // A disabled camera rendered without the standalone flag gets its scene but nothing from
        // this block. The enabled state is read after the messages, so a handler that disables the
        // camera also drops these steps.
        if ((renderFlags & kRenderFlagStandalone) != 0 || GetEnabled())
        {
            // A camera with an enabled flare layer draws the flares over its picture; the
            // callbacks run for every render.
            Ormel::GameObject* gameObject = GetGameObject();
            const FlareLayer* flareLayer = gameObject != nullptr ? gameObject->QueryComponent<FlareLayer>() : nullptr;
            // With a replacement shader, flares and callbacks are both left out, while the image
            // filters and the GUI layer still run.
            if (results.shaderReplace == nullptr && flareLayer != nullptr && flareLayer->GetEnabled())
                GetFlareManager().RenderFlares();
            if (results.shaderReplace == nullptr)
                if (RenderManager* manager = GetRenderManagerPtr())
                    manager->InvokeOnRenderObjectCallbacks();
            // Comes after the flares and callbacks so that the filters work on a picture
            // containing them. The GUI layer is drawn later and stays unfiltered.
            RunImageFilters(GetCameraRenderLoop(*this), GetTargetTexturePtr(), false);
            if (sendMessages && s_GUILayerRenderer != nullptr && gameObject != nullptr)
            {
                // The component is looked up by class number, so the cast relies on that class
                // deriving from Behaviour.
                auto* layer = static_cast<Behaviour*>(gameObject->QueryComponent(kClassGUILayer));
                if (layer != nullptr && layer->GetEnabled())
                    s_GUILayerRenderer(*layer);
            }
        }
        // Kept for the next render: RenderDepthTextures activates this target again on the OpenGL
        // ES renderers.
        m_LastRenderedTarget = GetTargetTexturePtr();
    }
    // The camera's own renderers without a component were for this render.
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.Clear(0);
    GetCameraRenderLoop(*this).ReleaseTemporaryTextures();
    ReleaseDepthTextures();
}

// Bit 1 of the mode asks for a depth texture, bit 2 for depth with normals. On the pre-pass path a
// mode of 3 becomes 0 where the device can read its depth buffer, so nothing is drawn here;
// elsewhere it becomes 1 and one depth pass remains.
void Camera::RenderDepthTextures(CullResults& results)
{
    static const int softParticles = GetShaderKeywordIndex("SOFTPARTICLES_ON");
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    // The keyword set is global, so a value left on by another camera's render has to be cleared
    // first.
    keywords.Disable(softParticles);
    const bool soft = QualitySoftParticles();
    const int path = GetRenderingPath();
    // A local copy: the changes below must not alter the camera's own setting.
    int mode = m_DepthTextureMode;
    if (path == kRenderPathPrePass)
    {
        if (soft)
            keywords.Enable(softParticles);
        // The pre-pass draws depth and normals itself; depth then needs a pass of its own
        // only where the device cannot read its depth buffer.
        if (gGraphicsCaps.hasNativeDepthTexture)
            mode &= ~1;
        else
            mode |= 1;
        // The pre-pass already supplies the normals.
        mode &= ~2;
    }
    GfxDevice* device = PeekGfxDevice();
    // On the pre-pass path the keyword is already settled at this point and survives these
    // returns. On the other paths it is still off, so soft particles stay off when no depth
    // texture can be made.
    if (mode == 0 || device == nullptr || !RenderTexture::IsEnabled() || gGraphicsCaps.shaderCaps < 20 ||
        !IsRenderTextureFormatSupported(kRTFormatDepth))
        return;
    // Outside the pre-pass path, soft particles need a camera that asks for the depth texture; the
    // quality setting alone does not add one.
    if ((mode & 1) != 0 && soft)
        keywords.Enable(softParticles);
    if (!IsValidToRender())
        return;
    bool rendered = false;
    // The comma expression draws first and then tests the member the call fills. If the pool had
    // no texture to give, the member is null and the pass does not count as rendered.
    if ((mode & 1) != 0)
        rendered |= (RenderDepthTexture(results, m_DepthTexture, false), m_DepthTexture != nullptr);
    if ((mode & 2) != 0)
        rendered |= (RenderDepthTexture(results, m_DepthNormalsTexture, true), m_DepthNormalsTexture != nullptr);
    // Only these renderers get the target of the camera's previous render activated again, and
    // only when a depth pass has moved the active target away.
    const GfxRendererKind kind = device->GetRenderer();
    if (rendered && (kind == kGfxRendererOpenGLES20 || kind == kGfxRendererOpenGLES20Alternate ||
                     kind == kGfxRendererOpenGLES30))
        RenderTexture::SetActive(m_LastRenderedTarget, 0, -1, 0);
}

// texture refers to the camera's member, so the result outlives the call until
// ReleaseDepthTextures. Without the shader or the pool, the member and the global shader texture
// stay as they were.
void Camera::RenderDepthTexture(CullResults& results, RenderTexture*& texture, bool normals)
{
    Shader* shader = FindCameraDepthShader(normals);
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (shader == nullptr || pool == nullptr)
        return;
    // The earlier texture goes back to the pool before a new one is taken; otherwise overwriting
    // the member would lose it.
    if (texture != nullptr)
        pool->ReleaseTempBuffer(texture);
    // The texels hold depth and normals rather than colours, so they are read and written without
    // sRGB conversion.
    texture = pool->GetTempBuffer(-1, -1, 1, normals ? kRTFormatARGB32 : kRTFormatDepth, 0,
                                  TemporaryRenderTexturePool::kReadWriteLinear, 1);
    if (texture == nullptr)
        return;
    texture->SetFilterMode(0);
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Pixels no object covers keep this value. In the plain depth texture it is 1, matching the
    // depth of 1 cleared alongside.
    const ColorRGBAf clear = normals ? ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f) : ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    GetGfxDevice().Clear(kGfxClearAll, clear, 1.0f, 0);
    // Flags of 0 neither prepare the image filters nor reach ActivateTarget; the call is made for
    // the camera's matrices and shader values.
    PrepareRender(0);
    RenderNodesWithReplacement(results.nodes.data(), results.nodes.size(), *shader, "RenderType");
    GetGfxDevice().SetNormalizeAndFlip(0, false);
    // Published only once the texture is drawn; the early returns above leave the global texture
    // alone.
    SetGlobalShaderTexture(normals ? "_CameraDepthNormalsTexture" : "_CameraDepthTexture", texture);
}

// Picks m_CurrentTargetTexture first, then the rectangle, then activates the target if asked, and
// sets matrices and shader values last. It runs with flags 0 for each depth texture and again for
// the main render, so each call has to choose the target anew.
void Camera::PrepareRender(int renderFlags)
{
    GfxDevice* device = PeekGfxDevice();
    RenderManager* manager = GetRenderManagerPtr();
    m_UsingHDR = GetUsingHDR();
    const int path = GetRenderingPath();
    RenderTexture* target = GetTargetTexturePtr();
    ImageFilters& filters = GetCameraRenderLoop(*this).imageFilters;
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
    {
        // Follows the target texture's sample count, where the device and the path allow it. A
        // target with 4 samples gives 4 on the forward path and 1 on the pre-pass path; without a
        // target texture it is 1.
        const int antiAliasing = target != nullptr && gGraphicsCaps.hasMultiSample && path != kRenderPathPrePass
                                     ? target->GetAntiAliasing()
                                     : 1;
        filters.Prepare(CameraNeedsIntermediateTexture(*this), m_UsingHDR, antiAliasing);
    }

    // Null stands for "not chosen yet" and is what the fallback to the camera's own target tests.
    m_CurrentTargetTexture = nullptr;
    const bool forceTexture = CameraNeedsIntermediateTexture(*this);
    if (!CameraRendersStraightIntoBackBuffer(*this, forceTexture))
    {
        if ((renderFlags & kRenderFlagSetRenderTargetFinal) != 0)
            m_CurrentTargetTexture = filters.GetResultTarget();
        else
        {
            m_CurrentTargetTexture = filters.GetSceneTarget();
            // Clear flags that keep the earlier picture draw over it: the intermediate starts
            // as a copy of the target.
            if (m_CurrentTargetTexture != nullptr && target != nullptr &&
                (m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear))
                BlitTexture(target, m_CurrentTargetTexture);
        }
    }
    // Reached with null when the camera draws straight into the back buffer or the filters gave no
    // texture. If the camera has no target texture either, it stays null and ActivateTarget uses
    // the camera's target buffers.
    if (m_CurrentTargetTexture == nullptr)
        m_CurrentTargetTexture = target;

    const RectInt pixelRect = RoundRectToInt(GetRenderRectangle(false));
    if (manager != nullptr)
        manager->SetCurrentViewPort(pixelRect);

    if ((renderFlags & kRenderFlagSetRenderTarget) != 0 && device != nullptr)
    {
        // Other displays are not drawn to on this platform: every camera draws on the main one.
        m_CurrentTargetTexture = RenderTexture::EnsureCreatedForActivation(m_CurrentTargetTexture);
        // Must precede the viewport: it keeps the device's old viewport, and it may replace
        // m_CurrentTargetTexture, which GetCameraTargetRect reads.
        ActivateTarget();
        if (m_TargetDisplay == 0)
        {
            RectInt viewport =
                m_TargetColorBuffer[0] != nullptr && m_TargetColorBuffer[0]->backBuffer
                    ? pixelRect
                    : RoundRectToInt(GetCameraTargetRect());
            FlipRectForDevice(*device, viewport);
            device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    if (device != nullptr)
    {
        // The matrices go in before SetCameraShaderProps, whose clip plane step is handed nothing
        // but the device.
        device->SetProjectionMatrix(GetProjectionMatrix());
        device->SetViewMatrix(GetWorldToCameraMatrix());
        SetCameraShaderProps();
    }
}

void Camera::SetCameraShaderProps()
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    BuiltinParamValues& params = device->GetBuiltinParamValues();
    const Vector3f position = GetPosition();
    params.SetVectorParam(kShaderVecWorldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));

    // The transform's rotation and position without its scale, and its inverse.
    Matrix4x4f cameraToWorld, worldToCamera;
    // Without a game object or transform both matrices stay identity.
    Matrix4x4SetIdentity(cameraToWorld);
    Matrix4x4SetIdentity(worldToCamera);
    Ormel::GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
    {
        worldToCamera = transform->GetWorldRotationTranslationInverse();
        cameraToWorld = transform->GetWorldRotationTranslation();
    }
    params.SetMatrixParam(kShaderMatWorldToCamera, worldToCamera);
    params.SetMatrixParam(kShaderMatCameraToWorld, cameraToWorld);
    Matrix4x4f reflection = cameraToWorld;
    Matrix4x4Scale(reflection, Vector3f(1.0f, -1.0f, 1.0f));
    SetGlobalMatrix("_Reflection", reflection);
    SetCameraWorldClipPlanes(*device);

    TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? (float)time->GetTimeSinceLevelLoad() : 0.0f;
    const float dt = ClampedDelta(time != nullptr ? time->GetDeltaTime() : 0.0f);
    const float sdt = ClampedDelta(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f);
    // At t = 10 this is (0.5, 10, 20, 30).
    params.SetVectorParam(kShaderVecTime, Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t));
    // Built on the first call and reused, so the lookups by name happen once.
    static const CameraVectorIndices vectors;
    SetVectorIfKnown(params, vectors.sinTime,
                          Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetVectorIfKnown(params, vectors.cosTime,
                          Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Multiples of the time wrapped into 0 to pi, so they stay small however long the level runs.
    // At t = 4 the first two are 4 - 3.1416 = 0.8584 and 8 - 6.2832 = 1.7168.
    SetVectorIfKnown(params, vectors.piTime, Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi),
                                                     std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    SetVectorIfKnown(params, vectors.deltaTime, Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    params.SetVectorParam(kShaderVecProjectionParams,
                          Vector4f(device->GetInvertProjection() ? -1.0f : 1.0f, nearPlane, farPlane, 1.0f / farPlane));
    const Rectf rect = GetRenderRectangle(true);
    // z and w are 1 plus the size of one pixel: a width of 1920 gives about 1.00052.
    params.SetVectorParam(kShaderVecScreenParams,
                          Vector4f(rect.width, rect.height, 1.0f + 1.0f / rect.width, 1.0f + 1.0f / rect.height));
    // Factors that turn a depth buffer value d, 0 at the near plane and 1 at the far plane, into
    // distance. With near 1 and far 100 they are (-99, 100, -0.99, 1): 1 / (x * d + y) runs from
    // 0.01 to 1 as a fraction of the far distance, and 1 / (z * d + w) from 1 to 100 in world
    // units.
    const float farOverNear = farPlane / nearPlane;
    params.SetVectorParam(kShaderVecZBufferParams, Vector4f(1.0f - farOverNear, farOverNear,
                                                            (1.0f - farOverNear) / farPlane, farOverNear / farPlane));
    // Only the colour channels depend on the colour space; alpha stays 0.5.
    const float grey = IsLinearColorSpace() ? kLinearGrey : 0.5f;
    SetVectorIfKnown(params, vectors.colorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
}

// A chosen texture is activated with its own surfaces; otherwise the camera's target buffers are,
// possibly several colour buffers at once. Both ways keep the viewport, which PrepareRender sets
// afterwards.
void Camera::ActivateTarget()
{
    if (RenderTexture* texture = m_CurrentTargetTexture)
    {
        RenderSurfaceBase* color = texture->GetColorSurface();
        // Only a cube map has a face to select; -1 stands for none.
        const int face = texture->GetDimension() == kTexDimCube ? m_CurrentCubeFace : -1;
        RenderTexture::SetActiveSurfaces(1, &color, texture->GetDepthSurface(), texture, 0, face,
                                         RenderTexture::kActivateKeepViewport);
        return;
    }
    // Stored in the member too, so that later readers such as GetCameraTargetRect see the texture
    // these buffers belong to.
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
    // Covers the skybox setting as well: colour is cleared even though the sky is drawn over it.
    default:
        return kGfxClearAll;
    }
}

// An intermediate texture is used whole, from its own origin, while the camera's real target is
// used only within the camera's rectangle. A camera drawing at (100, 50) with 400 by 300 pixels
// gets (0, 0, 400, 300) in an intermediate texture of that size.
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
    // With depth-only clear flags nothing is left after this, and the method returns without
    // clearing.
    if (colorOnly)
        mask &= kGfxClearColor;
    GfxDevice* device = PeekGfxDevice();
    if (mask == 0 || device == nullptr)
        return;
    // Converted on a copy; the member keeps its gamma-space value.
    ColorRGBAf color = m_BackGroundColor;
    if (IsLinearColorSpace()) // linear
        color = GammaToLinearSpace(color);
    RectInt rect = RoundRectToInt(GetCameraTargetRect());
    FlipRectForDevice(*device, rect);
    const int64_t start = GetGfxStatsTicks();
    // A clear is limited by the scissor, not by the viewport. Without it, a camera covering part
    // of the target would wipe the pictures of others; left on, it would clip later drawing.
    device->SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    ClearRenderTarget(mask, color, 1.0f, 0);
    device->DisableScissor();
    device->GetFrameStats().GetCounters().clearTime += GetGfxStatsTicks() - start;
}

// An enabled Skybox component wins, but only if it has a material; otherwise the render settings'
// skybox is used. The result can be null, and RenderSkybox passes it on as it is.
Ormel::Material* Camera::GetSkyboxMaterial() const
{
    if (Ormel::GameObject* gameObject = GetGameObject())
        if (Skybox* skybox = gameObject->QueryComponent<Skybox>())
            if (skybox->GetEnabled())
                if (Ormel::Material* material = skybox->GetMaterial())
                    return material;
    RenderSettings* settings = GetRenderSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    return PPtr<Ormel::Material>::FromInstanceID(settings->GetSkyboxMaterialID()).Resolve();
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kSkybox)
        return;
    DrawSkybox(GetSkyboxMaterial(), *this);
}

// The filters belong to the camera's render loop, the same list that PrepareRender prepares and
// Render runs.
void Camera::AddImageFilter(const ImageFilter& filter)
{
    GetCameraRenderLoop(*this).imageFilters.AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    GetCameraRenderLoop(*this).imageFilters.RemoveImageFilter(filter);
}
