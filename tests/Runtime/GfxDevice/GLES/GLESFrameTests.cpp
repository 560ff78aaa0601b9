// Frames, plug-in calls and the lost context on the OpenGL ES devices, on the recorder: the
// OpenGL ES 3 back buffer cleared whole at a frame's start and its depth invalidated at the
// end, the OpenGL ES 2 back buffer cleared at its first bind in a frame, the plug-in bracket,
// the invalid-state handling and the order in which a device rebuilds after a lost context.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESRenderTargets.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "platform/apple/GLESContext.h"
#include "tests/Runtime/GfxDevice/GLES/GLSLTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

const ColorRGBAf kFrameBlack(0, 0, 0, 1);

size_t IndexOf(const Calls& calls, const std::string& call)
{
    return (size_t)(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

class GLESFrames : public GlslRecorderTest
{
protected:
    GLESFrames() : m_Reloaders(GetGraphicsResourceReloaders()) {}
    ~GLESFrames() override
    {
        SetGraphicsResourceReloaders(m_Reloaders);
        apple::ClearSimulatedGLESContextLoss();
        s_Current = nullptr;
    }
    GfxDeviceGLES& MakeGLES20() { return Make(kGfxRendererOpenGLES20, GLESProfile::GLES20()); }
    GfxDeviceGLES& MakeGLES30() { return Make(kGfxRendererOpenGLES30, GLESProfile::GLES30()); }
    RenderSurfaceBase* Color(GfxDeviceGLES& device)
    {
        return device.CreateRenderColorSurface(device.CreateTextureID(), 8, 8, 1, kTexDim2D, 0, 0, 1);
    }
    void Target(GfxDeviceGLES& device, RenderSurfaceBase* color)
    {
        device.SetRenderTargets(1, &color, nullptr, 0, kCubeFaceUnknown);
        device.Clear(kGfxClearColor, kFrameBlack, 1.0f, 0);
    }
    void DrawTriangle(GfxDeviceGLES& device)
    {
        device.ImmediateBegin(kPrimitiveTriangles);
        for (int i = 0; i < 3; ++i)
            device.ImmediateVertex((float)i, 0.0f, 0.0f);
        device.ImmediateEnd();
    }
    bool CachesUnknown(const GfxDeviceGLES& device) const
    {
        const GLESDeviceState& state = device.GetState();
        return state.blendState == nullptr && state.stencilState == nullptr && state.rasterState == nullptr &&
               state.lastProgram == -1 && state.colorMask == -1 && state.cullMode == -1 &&
               state.scissorEnabled == -1 && state.activeTextureUnit == -1 && state.enabledAttributes == 0;
    }

    // What the reload routines saw of the device when they ran.
    struct Seen
    {
        bool bufferLost = false;
        bool ringsMadeAnew = false;
        size_t fixedFunctionPrograms = 0;
        size_t framebuffers = 0;
        GLuint spareFramebuffer = 0;
    };
    static void Look(const char* what)
    {
        GLESFrames& test = *s_Current;
        test.m_Recorder.Log(what);
        auto& device = static_cast<GfxDeviceGLES20&>(*test.m_Device);
        auto& dynamic = static_cast<DynamicGLES2VBO&>(device.GetDynamicVBO());
        test.m_Seen.push_back({test.m_VBO->IsVertexBufferLost(),
                               dynamic.GetVertexRing(false)->GetBuffer(0) != test.m_RingBuffer,
                               GetFixedFunctionProgramCache(kGfxRendererOpenGLES20).GetProgramCount(),
                               device.GetTargetState().framebuffers.size(), device.GetSpareFramebuffer(0)});
    }

    static GLESFrames* s_Current;
    GraphicsResourceReloaders m_Reloaders;
    VBO* m_VBO = nullptr;
    GLuint m_RingBuffer = 0;
    std::vector<Seen> m_Seen;
};
GLESFrames* GLESFrames::s_Current = nullptr;
} // namespace

TEST_F(GLESFrames, GLES30BeginFrameClearsTheWholeBackBufferAndGivesViewportAndScissorBack)
{
    GfxDeviceGLES& device = MakeGLES30();
    RenderSurfaceBase* color = Color(device);
    Target(device, color);
    device.SetViewport(1, 2, 30, 40);
    device.SetScissorRect(3, 4, 5, 6);
    ASSERT_EQ(device.GetState().scissorEnabled, 1);
    m_Recorder.Clear();
    device.BeginFrame();
    EXPECT_EQ(m_Recorder.StateCalls(),
              (Calls{"glBindFramebuffer(GL_FRAMEBUFFER, 0)", "glDrawBuffers(1, [GL_BACK])", "glDisable(GL_SCISSOR_TEST)",
                     "glViewport(0, 0, 4096, 4096)", "glClearColor(0, 0, 0, 1)", "glClearStencil(0)",
                     "glClearDepthf(1)", "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)",
                     "glViewport(1, 2, 30, 40)", "glEnable(GL_SCISSOR_TEST)"}));
    EXPECT_TRUE(device.IsInsideFrame());
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), nullptr) << "the back buffer is current";
    EXPECT_EQ(device.GetState().scissorEnabled, 1);
    device.EndFrame();

    // With the back buffer current and the scissor off: the clear alone.
    device.DisableScissor();
    m_Recorder.Clear();
    device.BeginFrame();
    const Calls calls = m_Recorder.StateCalls();
    EXPECT_EQ(calls.size(), 6u) << m_Recorder.Text();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBindFramebuffer(GL_FRAMEBUFFER, 0)"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glEnable(GL_SCISSOR_TEST)"), 0);
    device.EndFrame();
    device.DestroyRenderSurface(color);
}

TEST_F(GLESFrames, GLES30EndFrameInvalidatesTheDepthOfTheBoundBackBufferAndMovesThePoolOn)
{
    GfxDeviceGLES& device = MakeGLES30();
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    device.BeginFrame();
    const uint32_t frame = pool.GetFrame();
    m_Recorder.Clear();
    device.EndFrame();
    // Framebuffer 0 names its depth GL_DEPTH.
    EXPECT_EQ(m_Recorder.StateCalls(), (Calls{"glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, [GL_DEPTH])"}));
    EXPECT_EQ(pool.GetFrame(), frame + 1);
    EXPECT_FALSE(device.IsInsideFrame());

    // A render texture current: nothing of the back buffer is invalidated.
    RenderSurfaceBase* color = Color(device);
    device.BeginFrame();
    Target(device, color);
    m_Recorder.Clear();
    device.EndFrame();
    EXPECT_EQ(m_Recorder.Count("glInvalidateFramebuffer"), 0);

    // The shell's own back buffer is a framebuffer object: its depth attachment.
    {
        GLESOffscreenBackBuffer backBuffer(16, 16);
        device.BeginFrame();
        m_Recorder.Clear();
        device.EndFrame();
        EXPECT_EQ(m_Recorder.CallsTo("glInvalidateFramebuffer"),
                  (Calls{"glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, [GL_DEPTH_ATTACHMENT])"}));
    }
    device.DestroyRenderSurface(color);
}

TEST_F(GLESFrames, GLES20ClearsTheBackBufferAtItsFirstBindInAFrame)
{
    GfxDeviceGLES& device = MakeGLES20();
    RenderSurfaceBase* color = Color(device);
    for (int frame = 0; frame < 2; ++frame)
    {
        device.BeginFrame();
        m_Recorder.Clear();
        DrawTriangle(device);
        EXPECT_EQ(m_Recorder.CallsTo("glClear"),
                  (Calls{"glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)"}))
            << frame;
        // Once a frame: a render texture and the back buffer again clear nothing more.
        Target(device, color);
        m_Recorder.Clear();
        RenderSurfaceBase* back = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
        DrawTriangle(device);
        EXPECT_EQ(m_Recorder.Count("glClear"), 0) << frame;
        device.EndFrame();
    }
    device.DestroyRenderSurface(color);
}

TEST_F(GLESFrames, PluginCallsDrawIntoTheChosenTargetAndLeaveEveryCacheUnknown)
{
    for (bool gles30 : {false, true})
    {
        GfxDeviceGLES& device = gles30 ? MakeGLES30() : MakeGLES20();
        RenderSurfaceBase* color = Color(device);
        Target(device, color);
        DrawTriangle(device);
        RenderSurfaceBase* back = device.GetBackBufferColorSurface();
        device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);
        m_Recorder.Clear();
        device.BeginExternalCalls();
        // OpenGL ES 2 binds the target the switch left pending; nothing else happens.
        EXPECT_EQ(m_Recorder.CallsTo("glBindFramebuffer").size(), gles30 ? 0u : 1u) << m_Recorder.Text();
        EXPECT_NE(device.GetState().lastProgram, -1) << "the state stays known during the calls";
        device.EndExternalCalls();
        EXPECT_TRUE(CachesUnknown(device)) << gles30;
        device.DestroyRenderSurface(color);
    }
}

TEST_F(GLESFrames, InvalidStateIsRecoveredAsTheShellAnswers)
{
    for (bool gles30 : {false, true})
    {
        GfxDeviceGLES& device = gles30 ? MakeGLES30() : MakeGLES20();
        DrawTriangle(device);
        EXPECT_TRUE(device.IsValidState());
        // On this platform the context is always usable and never needs a reset.
        EXPECT_TRUE(device.RecoverInvalidState());
        EXPECT_TRUE(CachesUnknown(device));

        const size_t programs = GetFixedFunctionProgramCache(device.GetRenderer()).GetProgramCount();
        apple::SimulateGLESContextLoss(false, false);
        EXPECT_FALSE(device.RecoverInvalidState()) << "an unusable context renders nothing";
        apple::SimulateGLESContextLoss(true, true);
        EXPECT_TRUE(device.RecoverInvalidState());
        EXPECT_EQ(GetFixedFunctionProgramCache(device.GetRenderer()).GetProgramCount(), 0u) << "the device was rebuilt";
        EXPECT_GT(programs, 0u);
        apple::ClearSimulatedGLESContextLoss();
    }
}

TEST_F(GLESFrames, GLES20RebuildsAfterALostContextInItsOrderWithoutDeletingAName)
{
    s_Current = this;
    GfxDeviceGLES& device = MakeGLES20();
    gGraphicsCaps.dynamicGeometryInClientMemory = false;
    gGraphicsCaps.customIndicesInClientMemory = false;
    ASSERT_TRUE(gGraphicsCaps.hasRenderToTexture);
    auto& dynamic = static_cast<DynamicGLES2VBO&>(device.GetDynamicVBO());
    m_RingBuffer = dynamic.GetVertexRing(false)->GetBuffer(0);

    std::vector<float> positions(9, 0.0f);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.streams[0].channelMask = 1;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
    data.bufferSize = sizeof(float) * 9;
    data.vertexCount = 3;
    m_VBO = device.CreateVBO();
    m_VBO->UpdateVertexData(data);
    RenderSurfaceBase* color = Color(device);
    Target(device, color);
    DrawTriangle(device);
    auto& gles20 = static_cast<GfxDeviceGLES20&>(device);
    ASSERT_NE(gles20.GetSpareFramebuffer(0), 0u);
    ASSERT_GT(gles20.GetTargetState().framebuffers.size(), 1u);
    RenderSurfaceBase* back = device.GetBackBufferColorSurface();
    device.SetRenderTargets(1, &back, device.GetBackBufferDepthSurface(), 0, kCubeFaceUnknown);

    GraphicsResourceReloaders reloaders;
    reloaders.reloadTextures = [] { Look("reload textures"); };
    reloaders.reloadShaders = [] { Look("reload shaders"); };
    reloaders.recreateRenderTextures = [] { Look("release render textures"); };
    SetGraphicsResourceReloaders(reloaders);
    m_Recorder.Clear();
    device.ReloadResources();

    // Buffers forgotten and the dynamic buffer's rings made anew before the reload, which runs
    // textures, shaders, render textures; the generated programs, the framebuffers and the
    // spare names still known during it and forgotten after it; then the state invalidated.
    const Calls calls = m_Recorder.Calls();
    ASSERT_EQ(m_Seen.size(), 3u) << m_Recorder.Text();
    EXPECT_LT(IndexOf(calls, "reload textures"), IndexOf(calls, "reload shaders"));
    EXPECT_LT(IndexOf(calls, "reload shaders"), IndexOf(calls, "release render textures"));
    for (const Seen& seen : m_Seen)
    {
        EXPECT_TRUE(seen.bufferLost);
        EXPECT_TRUE(seen.ringsMadeAnew);
        EXPECT_GT(seen.fixedFunctionPrograms, 0u);
        EXPECT_GT(seen.framebuffers, 1u);
        EXPECT_NE(seen.spareFramebuffer, 0u);
    }
    EXPECT_EQ(GetFixedFunctionProgramCache(kGfxRendererOpenGLES20).GetProgramCount(), 0u);
    EXPECT_EQ(gles20.GetTargetState().framebuffers.size(), 1u) << "only the back buffer's framebuffer 0";
    EXPECT_EQ(gles20.GetSpareFramebuffer(0), 0u);
    EXPECT_TRUE(CachesUnknown(device));
    // The state is invalidated last: its depth state follows the last reload.
    EXPECT_GT(IndexOf(calls, "glDepthMask(GL_FALSE)"), IndexOf(calls, "release render textures"));
    EXPECT_LT(IndexOf(calls, "glDepthMask(GL_FALSE)"), calls.size());
    for (const char* deletion : {"glDeleteBuffers", "glDeleteProgram", "glDeleteShader", "glDeleteFramebuffers"})
        EXPECT_EQ(m_Recorder.Count(deletion), 0) << deletion << ": names of the lost context are only forgotten";

    device.DeleteVBO(m_VBO);
    device.DestroyRenderSurface(color);
}

TEST_F(GLESFrames, GLES30RebuildsAfterALostContextFromThePoolOnward)
{
    GfxDeviceGLES& device = MakeGLES30();
    DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
    DrawTriangle(device);
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 8; ++i)
        device.ImmediateVertex((float)i, 0.0f, 0.0f);
    device.ImmediateEnd();
    RenderSurfaceBase* color = Color(device);
    Target(device, color);
    pool.Release(pool.Acquire(64, kDataBufferStaticVertices));
    ASSERT_GT(pool.GetReleasedCount() + pool.GetFreeCount(), 0u);

    m_Recorder.Clear();
    device.ReloadResources();
    EXPECT_EQ(pool.GetReleasedCount() + pool.GetFreeCount(), 0u);
    EXPECT_EQ(GetFixedFunctionProgramCache(kGfxRendererOpenGLES30).GetProgramCount(), 0u);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), nullptr) << "the framebuffer cache was forgotten";
    EXPECT_TRUE(CachesUnknown(device));
    for (const char* deletion : {"glDeleteBuffers", "glDeleteProgram", "glDeleteFramebuffers"})
        EXPECT_EQ(m_Recorder.Count(deletion), 0) << deletion;
    // Quads draw again from a new quad index buffer.
    m_Recorder.Clear();
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
        device.ImmediateVertex((float)i, 0.0f, 0.0f);
    device.ImmediateEnd();
    EXPECT_EQ(m_Recorder.CallsTo("glBufferData"), (Calls{"glBufferData(GL_ELEMENT_ARRAY_BUFFER, 6144, data, GL_STATIC_DRAW)"}));
    device.DestroyRenderSurface(color);
}
