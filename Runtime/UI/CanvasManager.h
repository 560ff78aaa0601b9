#pragma once
// The canvas rendering manager: the root canvases (every enabled canvas without a parent
// canvas, and nested ones that override sorting), the canvas renderers whose changes wait for
// their canvas's next update, and what cameras meet of it (the two hooks the canvas module
// runs before a render, and the per-camera preparation before a camera renders outside the
// frame's passes).

#include <map>
#include <set>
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
    typedef void (*BeforeRenderHook)();

    // Null removes a hook.
    void SetBeforeRenderHooks(BeforeRenderHook first, BeforeRenderHook second);
    void RunBeforeRenderHooks() override;
    void PrepareForCamera(Camera& camera) override;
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
    BeforeRenderHook m_First = nullptr;
    BeforeRenderHook m_Second = nullptr;
    Camera* m_PreparedCamera = nullptr;
    std::vector<UI::Canvas*> m_RootCanvases;
    std::map<UI::Canvas*, std::set<UI::CanvasRenderer*>> m_PendingRenderers;
};

// The process's canvas manager, registered with the module interfaces on start-up.
CanvasManager& GetCanvasRenderingManager();
