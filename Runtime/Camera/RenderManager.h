#pragma once
// The one object of the process that knows every active camera. Cameras that draw into a
// render texture are kept in the off-screen list, the others in the on-screen list, each by
// ascending depth; once a frame the player renders the off-screen list, then the on-screen
// one. Cameras added or removed while a pass renders (a script enabling a camera from
// "OnPreRender") wait until the pass ends.
//
// The manager also holds the window rectangle that screen cameras map their viewport into,
// the pixel rectangle of the camera being rendered (the viewport every switch back to the
// back buffer restores), the current camera, the camera renderables by render queue, and
// the script behaviours that want "OnRenderObject" after each camera's render loop.
//
// Lists hold instance identifiers: each use resolves them, and an identifier that no longer
// names a live camera is skipped.

#include <list>
#include <map>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/BehaviourManager.h"

class Renderable;

class RenderManager
{
public:
    typedef std::list<InstanceID> CameraContainer;
    // Entries of equal queue keep their order of insertion.
    typedef std::multimap<int, Renderable*> Renderables;
    // How a member of the OnRenderObject list is called; the scripting bridge installs it.
    typedef void (*RenderObjectCall)(Behaviour& behaviour);
    // How a culled camera is rendered; the render loops install it (Camera::Render), so
    // that programs with the cameras but without the loops cull without drawing.
    typedef void (*CameraRenderCall)(Camera& camera, CullResults& results, int renderFlags);

    RenderManager();
    // Unlinks every member of the OnRenderObject list.
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    // Sorts the camera into the off-screen list when its target texture exists, else into
    // the on-screen list, after the cameras of equal or lower depth. While a pass renders
    // the request waits for its end.
    void AddCamera(Camera& camera);
    // Takes the camera out of both lists (at the end of the pass while one renders). The
    // current camera, when it was this one, becomes the first on-screen camera or none.
    void RemoveCamera(Camera& camera);
    // Removals queued during a pass, then additions; called at the end of each pass.
    // Most passes queue nothing: the test stays in the caller.
    void AddRemoveCamerasDelayed()
    {
        if (!m_CamerasToRemove.empty() || !m_CamerasToAdd.empty())
            ApplyQueuedCameraChanges();
    }

    // The two passes of the frame: off-screen cameras, then on-screen cameras, each culled
    // and rendered while enabled. The off-screen pass leaves the current camera pixel
    // rectangle as it found it.
    void RenderOffscreenCameras();
    void RenderCameras();
    bool IsInsideRender() const { return m_InsideRenderOrCull; }

    // Stores the rectangle and recomputes the aspect of every on-screen camera whose aspect
    // is automatic.
    void SetWindowRect(const Rectf& rect);
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // The rounded pixel rectangle of the camera last set up for rendering.
    const RectInt& GetCurrentViewPort() const { return m_CurrentViewPort; }
    void SetCurrentViewPort(const RectInt& rect) { m_CurrentViewPort = rect; }

    // The camera being culled or rendered; null for none or one that is gone.
    Camera* GetCurrentCamera() const;
    InstanceID GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera);
    // 0 for none.
    void SetCurrentCamera(InstanceID camera) { m_CurrentCamera = camera; }

    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }
    // What the script API counts and lists: the on-screen cameras, then the off-screen ones,
    // each list in its order (an identifier that no longer resolves lists as null).
    int GetAllCamerasCount() const { return (int)(m_Cameras.size() + m_OffScreenCameras.size()); }
    void GetAllCameras(dynamic_array<Camera*>& result) const;

    // Inserted after every entry with the same queue.
    void AddCameraRenderable(Renderable* renderable, int queue);
    // Erases every entry of the renderable, whatever its queue.
    void RemoveCameraRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    // Script behaviours whose script defines "OnRenderObject" join at the end when they
    // join their managers and leave when they leave.
    void AddOnRenderObject(BehaviourListNode& node);
    void RemoveOnRenderObject(BehaviourListNode& node) { node.RemoveFromList(); }
    static void SetOnRenderObjectCall(RenderObjectCall call);
    static void SetCameraRenderCall(CameraRenderCall call);
    // Every member once, in list order, after a camera's render loop; members that join
    // during the walk wait for the next one, members that leave are not called.
    void InvokeOnRenderObjectCallbacks();

private:
    void ApplyQueuedCameraChanges();
    static void RemoveFromList(CameraContainer& list, InstanceID camera);
    // Culls and renders each camera of the list that still exists, as the current camera.
    void RenderList(const CameraContainer& list);

    InstanceID m_CurrentCamera;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    CameraContainer m_CamerasToAdd;
    CameraContainer m_CamerasToRemove;
    bool m_InsideRenderOrCull;
    Rectf m_WindowRect;
    RectInt m_CurrentViewPort;
    Renderables m_Renderables;
    BehaviourList m_OnRenderObjects;
};

// Made by the graphics settings class's initialisation hook, so that it exists after the
// class-initialisation pass of start-up; destroyed by its clean-up hook.
void InitializeRenderManager();
void CleanupRenderManager();
// The manager; it must exist.
RenderManager& GetRenderManager();
// The manager, or null before it is made and after it is gone.
RenderManager* GetRenderManagerPtr();

// Before rendering, once a frame and at the start of a camera rendered on its own: every
// renderer whose transform changed since updates its transform data.
void UpdateAllRenderers();
