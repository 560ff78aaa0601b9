#include "Runtime/Camera/RenderManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FlagScope.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RenderingCameraInterface.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Shaders/PassCameraServices.h"

namespace
{
RenderManager* s_RenderManager = nullptr;
RenderManager::RenderObjectCall s_RenderObjectCall = nullptr;
RenderManager::CameraRenderCall s_CameraRenderCall = nullptr;

// Lists keep identifiers; a camera that is gone, or an identifier now naming something
// else, resolves to null.
Camera* ResolveCamera(InstanceID identifier)
{
    return identifier != 0 ? dynamic_pptr_cast<Camera>(FindObjectByInstanceID(identifier)) : nullptr;
}

// Culling results kept from frame to frame, one per depth of cameras rendered inside another
// camera's render (the main thread's alone; deeper ones are made for the render): their lists
// and arrays keep their room. Never destroyed, so that leak checks at exit see them.
const size_t kKeptCullDepths = 8;
CullResults* s_KeptCullResults[kKeptCullDepths] = {};
size_t s_CullDepth = 0;

struct CullDepthScope
{
    CullDepthScope() { ++s_CullDepth; }
    ~CullDepthScope() { --s_CullDepth; }
};

void CullAndRenderInto(Camera& camera, CullResults& cullResults)
{
    camera.Cull(cullResults);
    if (camera.GetEnabled() && s_CameraRenderCall != nullptr)
        s_CameraRenderCall(camera, cullResults, Camera::kRenderFlagSetRenderTarget);
}

// Culls the camera and renders it while it stays enabled: culling may disable it (a script
// in "OnPreCull"). The depth goes back also when an exception passes.
void CullAndRender(Camera& camera)
{
    if (!camera.GetEnabled())
        return;
    const size_t depth = s_CullDepth;
    CullDepthScope inside;
    if (depth >= kKeptCullDepths)
    {
        CullResults cullResults;
        CullAndRenderInto(camera, cullResults);
        return;
    }
    if (s_KeptCullResults[depth] == nullptr)
        s_KeptCullResults[depth] = new CullResults();
    else
        s_KeptCullResults[depth]->Reset();
    CullAndRenderInto(camera, *s_KeptCullResults[depth]);
}
} // namespace

RenderManager::RenderManager()
    : m_CurrentCamera(0),
      m_InsideRenderOrCull(false),
      m_WindowRect(0.0f, 0.0f, 128.0f, 128.0f),
      m_CurrentViewPort(0, 0, 128, 128)
{
}

RenderManager::~RenderManager()
{
    m_OnRenderObjects.Clear();
}

void RenderManager::RemoveFromList(CameraContainer& list, InstanceID camera)
{
    list.remove(camera);
}

void RenderManager::AddCamera(Camera& camera)
{
    const InstanceID identifier = camera.GetInstanceID();
    if (m_InsideRenderOrCull)
    {
        RemoveFromList(m_CamerasToRemove, identifier);
        m_CamerasToAdd.push_back(identifier);
        return;
    }
    RemoveFromList(m_CamerasToAdd, identifier);
    RemoveFromList(m_CamerasToRemove, identifier);
    RemoveFromList(m_Cameras, identifier);
    RemoveFromList(m_OffScreenCameras, identifier);

    CameraContainer& list = camera.GetTargetTexturePtr() != nullptr ? m_OffScreenCameras : m_Cameras;
    const float depth = camera.GetDepth();
    CameraContainer::iterator it = list.begin();
    for (; it != list.end(); ++it)
    {
        Camera* other = ResolveCamera(*it);
        if (other != nullptr && other->GetDepth() > depth)
            break;
    }
    list.insert(it, identifier);
}

void RenderManager::RemoveCamera(Camera& camera)
{
    const InstanceID identifier = camera.GetInstanceID();
    RemoveFromList(m_CamerasToAdd, identifier);
    RemoveFromList(m_CamerasToRemove, identifier);
    if (m_InsideRenderOrCull)
        m_CamerasToRemove.push_back(identifier);
    else
    {
        RemoveFromList(m_Cameras, identifier);
        RemoveFromList(m_OffScreenCameras, identifier);
    }

    if (m_CurrentCamera == identifier)
        m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras.front();
}

void RenderManager::ApplyQueuedCameraChanges()
{
    // Each call below edits the queues it walks: take them first.
    CameraContainer removals;
    removals.swap(m_CamerasToRemove);
    for (InstanceID identifier : removals)
    {
        if (Camera* camera = ResolveCamera(identifier))
            RemoveCamera(*camera);
        else
        {
            RemoveFromList(m_Cameras, identifier);
            RemoveFromList(m_OffScreenCameras, identifier);
        }
    }
    CameraContainer additions;
    additions.swap(m_CamerasToAdd);
    for (InstanceID identifier : additions)
        if (Camera* camera = ResolveCamera(identifier))
            AddCamera(*camera);
}

void RenderManager::RenderList(const CameraContainer& list)
{
    // The list does not change meanwhile: requests made during the pass are queued.
    for (InstanceID identifier : list)
    {
        Camera* camera = ResolveCamera(identifier);
        m_CurrentCamera = camera != nullptr ? identifier : 0;
        if (camera != nullptr)
            CullAndRender(*camera);
    }
}

void RenderManager::RenderOffscreenCameras()
{
    {
        FlagScope inside(m_InsideRenderOrCull);
        const RectInt savedViewPort = m_CurrentViewPort;
        RenderList(m_OffScreenCameras);
        m_CurrentViewPort = savedViewPort;
    }
    AddRemoveCamerasDelayed();
}

void RenderManager::RenderCameras()
{
    {
        FlagScope inside(m_InsideRenderOrCull);
        // Each screen camera rebuilds the renderer scene's occlusion structures when a level
        // asked for it, and carries out the scene's removals deferred while it culled.
        RendererScene* scene = GetRendererScenePtr();
        for (InstanceID identifier : m_Cameras)
        {
            Camera* camera = ResolveCamera(identifier);
            if (scene != nullptr)
                scene->BeginCameraRender();
            m_CurrentCamera = camera != nullptr ? identifier : 0;
            if (camera != nullptr)
                CullAndRender(*camera);
            if (scene != nullptr)
                scene->EndCameraRender();
        }
    }
    AddRemoveCamerasDelayed();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (InstanceID identifier : m_Cameras)
        if (Camera* camera = ResolveCamera(identifier))
            camera->WindowSizeHasChanged();
}

Camera* RenderManager::GetCurrentCamera() const
{
    return ResolveCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
}

void RenderManager::GetAllCameras(dynamic_array<Camera*>& result) const
{
    result.clear();
    for (InstanceID identifier : m_Cameras)
        result.push_back(ResolveCamera(identifier));
    for (InstanceID identifier : m_OffScreenCameras)
        result.push_back(ResolveCamera(identifier));
}

void RenderManager::AddCameraRenderable(Renderable* renderable, int queue)
{
    // A multimap inserts after the entries of an equal key.
    m_Renderables.insert(Renderables::value_type(queue, renderable));
}

void RenderManager::RemoveCameraRenderable(Renderable* renderable)
{
    for (Renderables::iterator it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void RenderManager::AddOnRenderObject(BehaviourListNode& node)
{
    node.RemoveFromList();
    m_OnRenderObjects.PushBack(node);
}

void RenderManager::SetOnRenderObjectCall(RenderObjectCall call)
{
    s_RenderObjectCall = call;
}

void RenderManager::SetCameraRenderCall(CameraRenderCall call)
{
    s_CameraRenderCall = call;
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (s_RenderObjectCall != nullptr)
        m_OnRenderObjects.Walk(s_RenderObjectCall);
}

// Device creation sets the window rectangle through the device layer (the Metal device does).
static void SetWindowRectFromDevice(int x, int y, int width, int height)
{
    if (s_RenderManager != nullptr)
        s_RenderManager->SetWindowRect(Rectf((float)x, (float)y, (float)width, (float)height));
}

namespace
{
// What render textures ask of the cameras (RenderTextureScreen.h).
bool BackBufferViewport(RectInt& viewport)
{
    GfxDevice* device = PeekGfxDevice();
    if (s_RenderManager == nullptr || device == nullptr)
        return false;
    viewport = RoundRectToInt(s_RenderManager->GetWindowRect());
    FlipRectForDevice(*device, viewport);
    return true;
}

bool WindowRect(RectInt& window)
{
    if (s_RenderManager == nullptr)
        return false;
    window = RoundRectToInt(s_RenderManager->GetWindowRect());
    return true;
}

bool CurrentCameraRect(RectInt& rect)
{
    Camera* camera = s_RenderManager != nullptr ? s_RenderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    rect = RoundRectToInt(camera->GetRenderRectangle(true));
    return true;
}

// What applying a pass asks of the cameras and the scene (PassCameraServices.h).
bool CurrentPassCamera(Glintmark::PassCamera& passCamera)
{
    Camera* camera = s_RenderManager != nullptr ? s_RenderManager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    passCamera.renderRect = camera->GetRenderRectangle(true);
    passCamera.viewportPixels = RoundRectToInt(camera->GetRenderRectangle(false));
    passCamera.projection = camera->GetProjectionMatrix();
    passCamera.hdr = camera->GetHDR();
    return true;
}

// The camera that is rendering, for the renderers that build geometry facing it.
class RenderingCameraMatrices : public IRenderingCamera
{
public:
    bool GetRenderingCameraMatrices(Matrix4x4f& worldToCamera, Matrix4x4f& cameraToWorld) const override
    {
        Camera* camera = s_RenderManager != nullptr ? s_RenderManager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        worldToCamera = camera->GetWorldToCameraMatrix();
        cameraToWorld = camera->GetCameraToWorldMatrix();
        return true;
    }
    bool GetRenderingCameraView(RenderingCameraView& view) const override
    {
        Camera* camera = s_RenderManager != nullptr ? s_RenderManager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        view.orthographic = camera->GetOrthographic();
        view.nearClip = camera->GetNear();
        view.velocity = camera->GetVelocity();
        view.nearPlaneWidth = camera->GetNearPlaneWorldWidth();
        return true;
    }
};
RenderingCameraMatrices s_RenderingCameraMatrices;

// The fog mode the scene's render settings applied when they were loaded.
FogMode SceneFogMode()
{
    return (FogMode)GetAppliedFogMode();
}
} // namespace

void InitializeRenderManager()
{
    if (s_RenderManager == nullptr)
        s_RenderManager = new RenderManager();
    SetWindowRectSetter(SetWindowRectFromDevice);
    RenderTextureScreen screen;
    screen.getBackBufferViewport = BackBufferViewport;
    screen.getCurrentCameraRect = CurrentCameraRect;
    screen.getWindowRect = WindowRect;
    SetRenderTextureScreen(&screen);
    Glintmark::PassCameraServices passServices;
    passServices.getCurrentCamera = CurrentPassCamera;
    passServices.getSceneFogMode = SceneFogMode;
    Glintmark::SetPassCameraServices(&passServices);
    SetIRenderingCamera(&s_RenderingCameraMatrices);
}

void CleanupRenderManager()
{
    SetWindowRectSetter(nullptr);
    SetRenderTextureScreen(nullptr);
    Glintmark::SetPassCameraServices(nullptr);
    SetIRenderingCamera(nullptr);
    delete s_RenderManager;
    s_RenderManager = nullptr;
}

RenderManager& GetRenderManager()
{
    return *s_RenderManager;
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager;
}

void UpdateAllRenderers()
{
    // The particle systems' update jobs hand over their bounds first.
    RunRendererBoundsBarrier();
    UpdateRenderersTransforms();
}
