#pragma once
// The canvas rendering manager: the root canvases (every enabled canvas without a parent
// canvas, and nested ones that override sorting), the canvas renderers whose changes wait for
// their canvas's next update, and the frame's canvas steps: rect transforms sized, camera-mode
// canvases placed, the scripts' rebuild, canvases handed to cameras and overlays drawn after
// them (CanvasRendering.h), also for a camera that renders outside the frame's passes.

#include <deque>
#include <map>
#include <vector>

#include "Runtime/Misc/ICanvasManager.h"

namespace UI
{
class Canvas;
class CanvasRenderer;
}

class CanvasManager : public ICanvasManager
{
public:
    // Placement of camera-mode canvases and the scripts' rebuild, as the frame runs them.
    void RunBeforeRenderHooks() override;
    // World-space canvases and the camera-mode canvases of this camera, to this camera.
    void PrepareForCamera(Camera& camera) override;

    // ---- The frame ---------------------------------------------------------------------------
    void UpdateRectTransforms() override;
    void PlaceCameraCanvases() override;
    // The static Canvas.SendWillRenderCanvases of the scripts, through the canvas scripting.
    void WillRenderCanvases() override;
    // "ormel_GUIZTestMode" 4, one counter for the call's renderers.
    void SubmitWorldCanvases() override;
    void SubmitCameraCanvases() override;
    // Viewport over the window, "ormel_GUIZTestMode" 8, overlay canvases in list order.
    void DrawOverlayCanvases() override;
    // The camera the canvases were last prepared for; null before any.
    Camera* GetPreparedCamera() const { return m_PreparedCamera; }

    // ---- Root list ---------------------------------------------------------------------------
    // An overlay canvas goes before the first listed one of greater sorting order (after all
    // equal ones); others are appended. A canvas already listed stays where it is.
    void AddCanvas(UI::Canvas& canvas);
    // Also drops its pending renderers.
    void RemoveCanvas(UI::Canvas& canvas);
    const std::vector<UI::Canvas*>& GetRootCanvases() const { return m_RootCanvases; }
    // The position in the root list; the list's length when absent.
    int GetRenderOrder(const UI::Canvas& canvas) const;
    // Groups by effective render mode: camera-mode canvases by plane distance, larger first;
    // overlay canvases by sorting order, smaller first; world-space ones in no set order.
    void SortCanvases();

    // ---- Pending renderers -----------------------------------------------------------------------
    // Nothing for a null canvas.
    void MarkRendererDirty(UI::Canvas* canvas, UI::CanvasRenderer& renderer);
    void ForgetRenderer(UI::Canvas* canvas, UI::CanvasRenderer& renderer);
    // From every canvas's set: the renderer is being destroyed.
    void ForgetRendererEverywhere(UI::CanvasRenderer& renderer);
    bool IsRendererPending(UI::Canvas* canvas, UI::CanvasRenderer& renderer) const;
    // Flushes the canvas's pending renderers in set order and empties the set.
    void FlushRenderers(UI::Canvas& canvas);

private:
    // The root canvases of the mode (every one for a negative mode) as the list stands when a
    // step begins: the step may add or remove canvases. The copy is one of the manager's kept
    // lists, one a depth of steps run inside another, so that a frame allocates nothing for it.
    class ListedCanvases
    {
    public:
        ListedCanvases(CanvasManager& manager, int mode);
        ~ListedCanvases() { --m_Manager.m_ListedDepth; }
        ListedCanvases(const ListedCanvases&) = delete;
        ListedCanvases& operator=(const ListedCanvases&) = delete;
        std::vector<UI::Canvas*>::const_iterator begin() const { return m_List.begin(); }
        std::vector<UI::Canvas*>::const_iterator end() const { return m_List.end(); }
        bool empty() const { return m_List.empty(); }

    private:
        CanvasManager& m_Manager;
        std::vector<UI::Canvas*>& m_List;
    };
    // The renderer has left the canvas's pending set.
    static void LeavePending(UI::CanvasRenderer& renderer, UI::Canvas* canvas);

    Camera* m_PreparedCamera = nullptr;
    std::vector<UI::Canvas*> m_RootCanvases;
    // The kept lists of ListedCanvases, by depth (a deque: a deeper one added leaves the others
    // in place).
    std::deque<std::vector<UI::Canvas*>> m_ListedLists;
    size_t m_ListedDepth = 0;
    // Each canvas's pending renderers, sorted by address (the order they flush in); the lists
    // keep their memory from frame to frame.
    std::map<UI::Canvas*, std::vector<UI::CanvasRenderer*>> m_PendingRenderers;
};

// The process's canvas manager, registered with the module interfaces on start-up.
CanvasManager& GetCanvasRenderingManager();
