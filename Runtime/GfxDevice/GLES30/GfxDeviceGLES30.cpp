#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"

#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESCaps.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Vertices of at least this many bytes are drawn from a pooled buffer.
const size_t kImmediateBufferBytes = 2048;
// The quads of the immediate quad index buffer: 6,144 bytes.
const uint32_t kImmediateQuads = 512;
// The frame-start clear covers the largest back buffer.
const int kFrameClearSize = 4096;
} // namespace

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES(kGfxRendererOpenGLES30, ImmediateModeBufferGLES::kMaxTexCoords)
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
    // The skinning programs belong to this device's context.
    ClearTFSkinningPrograms();
    DestroyDynamicVBO();
    ReleaseImmediateQuadIndices(false);
    // Buffers released in the last frames and those kept for reuse are of this context.
    GetDataBufferPoolGLES30().ForgetAll();
    m_FramebufferCache.reset();
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
}

void GfxDeviceGLES30::SetBlendStateImpl(const DeviceBlendState* deviceState, float alphaRef)
{
    if (deviceState != m_State.blendState) [[unlikely]]
        return BindBlendState(static_cast<const GLESBlendState*>(deviceState), alphaRef);
    if (alphaRef != m_State.alphaTestRef) [[unlikely]]
        return BindBlendState(static_cast<const GLESBlendState*>(deviceState), alphaRef);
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

void GfxDeviceGLES30::BeginFrame()
{
    GfxDeviceGLES::BeginFrame();
    if (!gGraphicsCaps.clearsBackBufferAtFrameStart)
        return;
    if (m_CurrentFramebuffer != nullptr)
    {
        BindBackBuffer();
        m_CurrentFramebuffer = nullptr;
    }
    // The cached enable stays as it is: the scissor comes back on after the clear.
    const bool scissor = m_State.scissorEnabled == 1;
    if (scissor)
        gGL.glDisable(GL_SCISSOR_TEST);
    gGL.glViewport(0, 0, kFrameClearSize, kFrameClearSize);
    gGL.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gGL.glClearStencil(0);
    gGL.glClearDepthf(1.0f);
    gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gGL.glViewport(m_State.viewport[0], m_State.viewport[1], m_State.viewport[2], m_State.viewport[3]);
    if (scissor)
        gGL.glEnable(GL_SCISSOR_TEST);
}

void GfxDeviceGLES30::EndFrame()
{
    if (m_CurrentFramebuffer == nullptr)
    {
        // Framebuffer 0 names its depth buffer GL_DEPTH; GL_DEPTH_ATTACHMENT would be refused
        // there and invalidate nothing.
        const GLenum depth = BackBufferFramebufferName() == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    GfxDeviceGLES::EndFrame();
    GetDataBufferPoolGLES30().AdvanceFrame();
}

void GfxDeviceGLES30::ReloadResources()
{
    // The old context's names are dead: everything is forgotten without a GL call, so that
    // no name of the new context is deleted by mistake.
    ReleaseImmediateQuadIndices(true);
    GetDataBufferPoolGLES30().Forget(m_ImmediateVertexBuffer);
    m_ImmediateVertexBuffer = nullptr;
    GetDataBufferPoolGLES30().ForgetAll();
    m_State.uniformBuffers.RecreateForNewContext();
    RecreateAllVBOs();
    ReloadGraphicsResources(kReloadAllGraphicsResources);
    ForgetFixedFunctionCaches(m_Renderer);
    ForgetFramebuffers();
    InvalidateState();
}

bool GfxDeviceGLES30::PlaceImmediateVertices(const uint8_t* data, size_t bytes, GLuint& outBuffer, uintptr_t& outBase)
{
    if (bytes < kImmediateBufferBytes)
    {
        outBuffer = 0;
        outBase = reinterpret_cast<uintptr_t>(data);
        return true;
    }
    m_ImmediateVertexBuffer = GetDataBufferPoolGLES30().Acquire((int)bytes, kDataBufferDynamicVertices);
    m_ImmediateVertexBuffer->BufferData((int)bytes, data);
    outBuffer = m_ImmediateVertexBuffer->GetBuffer();
    outBase = 0;
    return true;
}

GLuint GfxDeviceGLES30::GetImmediateQuadIndexBuffer()
{
    if (m_ImmediateQuadBuffer == nullptr)
    {
        std::vector<uint16_t> indices((size_t)kImmediateQuads * 6);
        FillQuadIndexPattern(indices.data(), kImmediateQuads);
        m_ImmediateQuadBuffer =
            GetDataBufferPoolGLES30().Acquire((int)(kImmediateQuads * 12), kDataBufferStaticIndices);
        m_ImmediateQuadBuffer->BufferData((int)(kImmediateQuads * 12), indices.data());
    }
    return m_ImmediateQuadBuffer->GetBuffer();
}

void GfxDeviceGLES30::FinishImmediateDraw()
{
    if (m_ImmediateQuadBuffer != nullptr)
        m_ImmediateQuadBuffer->MarkRendered();
    if (m_ImmediateVertexBuffer != nullptr)
    {
        m_ImmediateVertexBuffer->MarkRendered();
        GetDataBufferPoolGLES30().Release(m_ImmediateVertexBuffer);
        m_ImmediateVertexBuffer = nullptr;
    }
}

void GfxDeviceGLES30::ReleaseImmediateQuadIndices(bool forgetOnly)
{
    if (forgetOnly)
        GetDataBufferPoolGLES30().Forget(m_ImmediateQuadBuffer);
    else
        GetDataBufferPoolGLES30().Release(m_ImmediateQuadBuffer);
    m_ImmediateQuadBuffer = nullptr;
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
