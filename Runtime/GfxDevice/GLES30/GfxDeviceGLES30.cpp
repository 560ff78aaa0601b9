#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"

#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES(kGfxRendererOpenGLES30)
{
    FinishCreation("Creating OpenGL ES 3.0 graphics device\n");
    // Last, the back buffer's stand-ins.
    m_BackBufferColorDummy.reset(new DummyRenderSurfaceGLES30(0, 0, true));
    m_BackBufferColorDummy->backBuffer = 1;
    m_BackBufferDepthDummy.reset(new DummyRenderSurfaceGLES30(0, 0, false));
    m_BackBufferDepthDummy->backBuffer = 1;
    SetBackBufferColorSurface(m_BackBufferColorDummy.get());
    SetBackBufferDepthSurface(m_BackBufferDepthDummy.get());
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    m_FramebufferCache.reset();
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
}

void GfxDeviceGLES30::SetBlendState(const DeviceBlendState* deviceState, float alphaRef)
{
    if (IsBlendStateBound(deviceState, alphaRef)) [[likely]]
        return;
    BindBlendState(static_cast<const GLESBlendState*>(deviceState), alphaRef);
}

void GfxDeviceGLES30::BindBlendState(const GLESBlendState* state, float alphaRef)
{
    m_State.blendState = state;
    if (state == nullptr)
        return;
    // A framebuffer without colour takes no colour writes.
    const int mask = ActiveColorSurfaceTakesColor() ? (int)(state->sourceState.renderTargetWriteMask & 15) : 0;
    ApplyBlendState(*state, mask, true, state->alphaFunction, alphaRef);
}

void GfxDeviceGLES30::EndFrame()
{
    GfxDeviceGLES::EndFrame();
    GetDataBufferPoolGLES30().AdvanceFrame();
}

void GfxDeviceGLES30::DeclareConstantBuffer(int id, int size)
{
    m_State.uniformBuffers.Declare(id, size);
}

GfxDevice* CreateGfxDeviceGLES30()
{
    if (!PrepareGLESContext())
        return nullptr;
    InitGLES30Caps(gGraphicsCaps);
    return new GfxDeviceGLES30();
}
