#pragma once
// What the native canvas asks of the script side: the script API installs it when its
// library is in the program (Runtime/ScriptBindings/UIBindings.cpp). Without it, and while no
// script manager runs, the canvas tells scripts nothing.

namespace UI
{
class RectTransform;

class ICanvasScripting
{
public:
    virtual ~ICanvasScripting() = default;
    // The static RectTransform.SendReapplyDrivenProperties(driven) of "OrmelEngine.dll",
    // when a script manager is in its slot and the method is there.
    virtual void SendReapplyDrivenProperties(RectTransform& driven) = 0;
    // The static Canvas.SendWillRenderCanvases() of "OrmelEngine.dll", likewise.
    virtual void SendWillRenderCanvases() = 0;
};

ICanvasScripting* GetCanvasScripting();
// Null removes it; the object must outlive its installation.
void SetCanvasScripting(ICanvasScripting* scripting);
} // namespace UI
