#pragma once
// The canvas rendering manager as cameras meet it: the two hooks the canvas module runs
// before a render (the script side's canvas update and the layout rebuild) and the per-camera
// preparation before a camera renders outside the frame's passes.

#include "Runtime/Misc/ICanvasManager.h"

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

private:
    BeforeRenderHook m_First = nullptr;
    BeforeRenderHook m_Second = nullptr;
    Camera* m_PreparedCamera = nullptr;
};

// The process's canvas manager, registered with the module interfaces on start-up.
CanvasManager& GetCanvasRenderingManager();
