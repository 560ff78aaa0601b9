#pragma once
// Render delegates: a plug-in the application controller calls at the moments of the main
// display's rendering. Every render delegate answers MainDisplayInited; the other calls are
// interfaces of their own that a delegate implements or not, and the shell makes only the
// calls the delegate answers. RenderPluginDelegate keeps the surface and registers itself for
// the life-cycle calls it implements; RenderPluginArrayDelegate fans every call out to its
// members, in order. And the registration of native rendering callbacks with the engine.

#include <memory>
#include <vector>

#include "Classes/PluginBase/LifeCycleListener.h"
#include "Runtime/Player/RenderingPlugins.h"

// The main display's rendering surface record (its fields belong to the rendering surfaces).
struct OrmelDisplaySurfaceBase;

struct RenderingSurfaceParams
{
    int msaaSampleCount = 0;
    // 0 or below: the screen's.
    int renderW = 0;
    int renderH = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool useCVTextureCache = false;
};

class RenderPluginDelegateProtocol : public LifeCycleListener
{
public:
    virtual void MainDisplayInited(OrmelDisplaySurfaceBase* surface) = 0;
};

struct OnBeforeMainDisplaySurfaceRecreateCall
{
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) = 0;
    virtual ~OnBeforeMainDisplaySurfaceRecreateCall() = default;
};
struct OnAfterMainDisplaySurfaceRecreateCall
{
    virtual void OnAfterMainDisplaySurfaceRecreate() = 0;
    virtual ~OnAfterMainDisplaySurfaceRecreateCall() = default;
};
struct OnOrientationChangeCall
{
    virtual void OnOrientationChange(int orientation) = 0;
    virtual ~OnOrientationChangeCall() = default;
};
struct OnFrameResolvedCall
{
    virtual void OnFrameResolved() = 0;
    virtual ~OnFrameResolvedCall() = default;
};

class RenderPluginDelegate : public RenderPluginDelegateProtocol
{
public:
    ~RenderPluginDelegate() override;
    void MainDisplayInited(OrmelDisplaySurfaceBase* surface) override;
    OrmelDisplaySurfaceBase* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    OrmelDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
};

class RenderPluginArrayDelegate : public RenderPluginDelegate,
                                  public OnBeforeMainDisplaySurfaceRecreateCall,
                                  public OnAfterMainDisplaySurfaceRecreateCall,
                                  public OnOrientationChangeCall,
                                  public OnFrameResolvedCall
{
public:
    // Each member must be a render delegate; one that is not fails the assertion "only render
    // delegates can be added to RenderPluginArrayDelegate" when a call reaches it, and the
    // call goes no further.
    std::vector<std::shared_ptr<LifeCycleListener>> delegateArray;

    void MainDisplayInited(OrmelDisplaySurfaceBase* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnOrientationChange(int orientation) override;
    void OnFrameResolved() override;

private:
    template <typename Call, typename Forward>
    void CallOnArray(int line, Forward forward);
};

// The application controller's render delegate (null: none) and the shell's calls to it, each
// made only when the delegate answers it.
void SetRenderDelegate(std::shared_ptr<RenderPluginDelegateProtocol> delegate);
RenderPluginDelegateProtocol* GetRenderDelegate();
void CallRenderDelegateMainDisplayInited(OrmelDisplaySurfaceBase* surface);
void CallRenderDelegateBeforeSurfaceRecreate(RenderingSurfaceParams* params);
void CallRenderDelegateAfterSurfaceRecreate();
void CallRenderDelegateOrientationChange(int orientation);
void CallRenderDelegateFrameResolved();

// A native rendering plug-in: registered with the engine, and told event 0 (initialise) at once
// with the device when a graphics device exists.
void AddNativeRenderingPlugin(PluginDeviceEventFunction deviceEvent, PluginRenderEventFunction renderEvent);
