/*
 * Passes the main display's events on to one global render delegate, which may itself be an array
 * handing them to several members. Setting up the display is a call every delegate has; the other
 * events are separate interfaces, looked up by dynamic_cast and skipped when not implemented.
 * RenderPluginDelegate also registers for the life cycle when the display is set up and
 * unregisters in its destructor.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "platform/apple/Exception.h"

namespace
{
// Shares ownership, so the delegate lives at least until SetRenderDelegate replaces it or passes
// null.
std::shared_ptr<RenderPluginDelegateProtocol> s_RenderDelegate;
} // namespace

RenderPluginDelegate::~RenderPluginDelegate()
{
    apple::NotificationCenterRemoveObserver(this);
}

// Registration happens here and not in a constructor, when the object is complete and the
// interfaces of derived classes can be found.
void RenderPluginDelegate::MainDisplayInited(OrmelDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    AddLifeCycleObserver(this);
}

// Calls the members in array order. The first one that is no render delegate, a null entry
// included, raises the assertion and ends the walk: those before it have been called, those after
// it have not. `line` is only handed to the assertion.
template <typename Call, typename Forward>
void RenderPluginArrayDelegate::CallOnArray(int line, Forward forward)
{
    for (const std::shared_ptr<LifeCycleListener>& member : delegateArray)
    {
        if (dynamic_cast<RenderPluginDelegateProtocol*>(member.get()) == nullptr)
        {
            apple::HandleAssertionFailure("-[RenderPluginArrayDelegate callSelectorOnArray:]",
                                          "Classes/PluginBase/RenderPluginDelegate", line,
                                          "only render delegates can be added to RenderPluginArrayDelegate");
            return;
        }
        if (Call* call = dynamic_cast<Call*>(member.get()))
            forward(*call);
    }
}

void RenderPluginArrayDelegate::MainDisplayInited(OrmelDisplaySurfaceBase* surface)
{
    // The base goes first, so the array has stored the surface and registered itself before its
    // members hear of it.
    RenderPluginDelegate::MainDisplayInited(surface);
    CallOnArray<RenderPluginDelegateProtocol>(30, [surface](RenderPluginDelegateProtocol& call) { call.MainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    CallOnArray<OnBeforeMainDisplaySurfaceRecreateCall>(
        30, [params](OnBeforeMainDisplaySurfaceRecreateCall& call) { call.OnBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    CallOnArray<OnAfterMainDisplaySurfaceRecreateCall>(
        22, [](OnAfterMainDisplaySurfaceRecreateCall& call) { call.OnAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::OnOrientationChange(int orientation)
{
    CallOnArray<OnOrientationChangeCall>(30, [orientation](OnOrientationChangeCall& call) { call.OnOrientationChange(orientation); });
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    CallOnArray<OnFrameResolvedCall>(22, [](OnFrameResolvedCall& call) { call.OnFrameResolved(); });
}

// Does not replay earlier events: a delegate set after the display was set up is not told of the
// surface from here.
void SetRenderDelegate(std::shared_ptr<RenderPluginDelegateProtocol> delegate)
{
    s_RenderDelegate = std::move(delegate);
}

// The pointer is borrowed and may dangle once another delegate is set; it is null while there is
// none.
RenderPluginDelegateProtocol* GetRenderDelegate()
{
    return s_RenderDelegate.get();
}

void CallRenderDelegateMainDisplayInited(OrmelDisplaySurfaceBase* surface)
{
    // Needs its own null test because it calls without a cast; in the functions below,
    // dynamic_cast of a null pointer gives null and covers that case.
    if (s_RenderDelegate != nullptr)
        s_RenderDelegate->MainDisplayInited(surface);
}

void CallRenderDelegateBeforeSurfaceRecreate(RenderingSurfaceParams* params)
{
    if (auto* call = dynamic_cast<OnBeforeMainDisplaySurfaceRecreateCall*>(s_RenderDelegate.get()))
        call->OnBeforeMainDisplaySurfaceRecreate(params);
}

void CallRenderDelegateAfterSurfaceRecreate()
{
    if (auto* call = dynamic_cast<OnAfterMainDisplaySurfaceRecreateCall*>(s_RenderDelegate.get()))
        call->OnAfterMainDisplaySurfaceRecreate();
}

void CallRenderDelegateOrientationChange(int orientation)
{
    if (auto* call = dynamic_cast<OnOrientationChangeCall*>(s_RenderDelegate.get()))
        call->OnOrientationChange(orientation);
}

void CallRenderDelegateFrameResolved()
{
    if (auto* call = dynamic_cast<OnFrameResolvedCall*>(s_RenderDelegate.get()))
        call->OnFrameResolved();
}

void AddNativeRenderingPlugin(PluginDeviceEventFunction deviceEvent, PluginRenderEventFunction renderEvent)
{
    RegisterRenderingPlugin(nullptr, deviceEvent, renderEvent);
}
