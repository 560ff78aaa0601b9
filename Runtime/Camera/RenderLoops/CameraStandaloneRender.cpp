// Rendering a camera outside the frame's passes: for scripts and terrain imposters, with an
// optional replacement shader, inside a frame of its own when none is under way; and the two
// eyes of a stereo screen.

#include "Runtime/Camera/Camera.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/ICanvasManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/iOS/ScreenManager.h"

namespace
{
// Copies the floats out, because the device's pointers refer to state that the coming render
// overwrites. The source must hold as many floats as m_Data.
Matrix4x4f MatrixFrom(const float* values)
{
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, values, sizeof(matrix.m_Data));
    return matrix;
}

// What a standalone render changes and puts back: viewport, active render texture, current
// camera and the device's matrices.
struct SavedRenderState
{
    // Has to run before the render touches anything: it reads the active texture, matrices,
    // viewport and current camera as they stand at that moment.
    explicit SavedRenderState(GfxDevice& device)
        : activeTexture(RenderTexture::GetActive()),
          view(MatrixFrom(device.GetViewMatrix())),
          world(MatrixFrom(device.GetWorldMatrix())),
          projection(MatrixFrom(device.GetProjectionMatrix()))
    {
        device.GetViewport(viewport);
        RenderManager* manager = GetRenderManagerPtr();
        currentCamera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        // The identifier, not the pointer, is what Restore goes by; 0 stands for no camera.
        currentCameraID = currentCamera != nullptr ? currentCamera->GetInstanceID() : 0;
    }

    void Restore(GfxDevice& device) const
    {
        RenderManager* manager = GetRenderManagerPtr();
        // The saved camera may have gone during the render.
        Camera* camera = currentCameraID != 0 ? PPtr<Camera>::FromInstanceID(currentCameraID).Resolve() : nullptr;
        if (manager != nullptr)
            manager->SetCurrentCamera(camera);
        // Comes before the lines below so that the saved texture, viewport and matrices have the
        // last word over anything the camera sets here.
        if (camera != nullptr)
            camera->PrepareRender(0);
        RenderTexture::SetActive(activeTexture, 0, -1, 0);
        device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
        // Follows the matrices, so that the clip planes are set with the restored ones in place.
        SetCameraWorldClipPlanes(device);
    }

    int viewport[4] = {};
    RenderTexture* activeTexture;
    Camera* currentCamera;
    InstanceID currentCameraID = 0;
    Matrix4x4f view, world, projection;
};

// Ends the frame a standalone render began, also when an exception passes.
class OwnFrame
{
public:
    // Whether a frame is under way is asked once, before BeginFrame. Inside an outer frame m_Began
    // is false, and neither end of this object's life touches that frame.
    explicit OwnFrame(GfxDevice& device) : m_Device(device), m_Began(!device.IsInsideFrame())
    {
        if (m_Began)
            m_Device.BeginFrame();
    }
    ~OwnFrame()
    {
        if (m_Began)
            m_Device.EndFrame();
    }
    // A copy would end the same frame a second time.
    OwnFrame(const OwnFrame&) = delete;
    OwnFrame& operator=(const OwnFrame&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Began;
};
} // namespace

// Works in a fixed order: renderers and canvases are brought up to date, the state is saved, this
// camera becomes the current one, then it culls and draws inside a frame. Does nothing without a
// device.
void Camera::StandaloneRender(int renderFlags, Shader* replacement, const std::string& replacementTag)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    UpdateAllRenderers();
    if (ICanvasManager* canvases = GetCanvasManager())
    {
        canvases->RunBeforeRenderHooks();
        canvases->PrepareForCamera(*this);
    }
    const bool restore = (renderFlags & kRenderFlagDontRestoreRenderState) == 0;
    const SavedRenderState saved(*device);

    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(this);
    // Done before culling so that culling and drawing work with the same aspect.
    if (m_ImplicitAspect)
        ResetAspect();

    CullResults results;
    // The third argument tells whether a tag was given: a replacement shader with an empty tag is
    // still passed on, but with false.
    if (replacement != nullptr)
        CustomCull(replacement, GetShaderTagID(replacementTag), !replacementTag.empty(), results);
    else
        CustomCull(nullptr, 0, false, results);

    {
        // The inner block ends the frame, if it was begun here, before the saved state is put
        // back.
        OwnFrame frame(*device);
        if (!device->IsValidState())
            return;
        // The standalone flag is added to the caller's flags in both cases; a replacement shader
        // also turns messages off.
        Render(results, renderFlags | (replacement != nullptr ? kRenderFlagStandalone | kRenderFlagDontSendMessages
                                                              : kRenderFlagStandalone));
    }
    if (restore)
        saved.Restore(*device);
}

// Culls and draws the camera once per eye with shifted matrices, then gives it its own matrices
// back. It begins no frame itself.
void Camera::RenderStereo(int renderFlags)
{
    ScreenManager* screen = GetScreenManagerPtr();
    GfxDevice* device = PeekGfxDevice();
    if (screen == nullptr || !screen->IsStereoscopic() || device == nullptr)
        return;
    const Matrix4x4f view = GetWorldToCameraMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    // Read before the loops below set eye matrices, so that the end can tell a computed matrix
    // from one set explicitly.
    const bool implicitView = m_ImplicitWorldToCameraMatrix;
    const bool implicitProjection = m_ImplicitProjectionMatrix;

    Matrix4x4f eyeViews[2], eyeProjections[2];
    const float halfSeparation = m_StereoSeparation * 0.5f;
    const float nearPlane = m_NearClip;
    // The sideways shift at the near plane divided by half that plane's width. With separation
    // 0.2, convergence 10, near plane 1, field of view 90 and aspect 2, the shift is 0.1 * 1 / 10
    // = 0.01, half the width is 1 * 1 * 2 = 2, and the result is -0.005.
    const float skewScale = -(halfSeparation * nearPlane / m_StereoConvergence) /
                            (nearPlane * std::tan(m_FieldOfView * 0.5f * 3.14159265f / 180.0f) * m_Aspect);
    for (int eye = 0; eye < 2; ++eye)
    {
        // Maps eye 0 to -1 and eye 1 to +1.
        const float side = 2.0f * eye - 1.0f;
        eyeViews[eye] = view;
        eyeViews[eye].Get(0, 3) += side * halfSeparation;
        eyeProjections[eye] = projection;
        eyeProjections[eye].Get(0, 2) += side * skewScale;
    }

    CullResults results[2];
    for (int eye = 0; eye < 2; ++eye)
    {
        SetWorldToCameraMatrix(eyeViews[eye]);
        SetProjectionMatrix(eyeProjections[eye]);
        Cull(results[eye]);
    }
    // Asked after culling: a camera that is disabled by then draws neither eye, yet still gets its
    // matrices back below.
    if (GetEnabled())
    {
        for (int eye = 0; eye < 2; ++eye)
        {
            device->SetStereoTarget(eye);
            // Set again because the culling loop left the second eye's matrices in the camera.
            SetWorldToCameraMatrix(eyeViews[eye]);
            SetProjectionMatrix(eyeProjections[eye]);
            // The first eye keeps the intermediate renderers since the second is still to be
            // drawn; the second goes with the caller's flags as they are.
            Render(results[eye], eye == 0 ? renderFlags | kRenderFlagKeepIntermediateRenderers : renderFlags);
        }
        device->SetStereoTarget(0);
    }
    // The flags go back first. A matrix that was implicit needs no more, while an explicit one is
    // written again from the copy taken at the start.
    SetImplicitMatrices(implicitView, implicitProjection);
    if (!implicitView)
        SetWorldToCameraMatrix(view);
    if (!implicitProjection)
        SetProjectionMatrix(projection);
}
