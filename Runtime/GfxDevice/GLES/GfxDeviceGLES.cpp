#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "platform/apple/GLESContext.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
const Vector4f kOnes(1.0f, 1.0f, 1.0f, 1.0f);
const Vector4f kZeros(0.0f, 0.0f, 0.0f, 0.0f);
} // namespace

bool GLESUnavailableDynamicVBO::GetChunk(uint32_t, uint32_t, uint32_t, uint32_t, void** outVertices,
                                         void** outIndices)
{
    if (outVertices != nullptr)
        *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    return false;
}

void GLESUnavailableDynamicVBO::ReleaseChunk(uint32_t, uint32_t) {}
void GLESUnavailableDynamicVBO::DrawChunk(const VertexChannelMap&) {}

bool PrepareGLESContext()
{
    // The shell ignores the version: its context runs both devices.
    if (apple::CreateGLESContext(2, false))
        return true;
    ErrorString((std::string("No OpenGL ES context: ") + apple::GetGLESContextFailure()).c_str());
    return false;
}

GfxDeviceGLES::GfxDeviceGLES(GfxRendererKind kind)
{
    m_Renderer = kind;
    // Clip-space depth runs from -1 to 1 on OpenGL ES: the projection goes to GL as it is.
    m_UsesOpenGLDepthRange = true;
    m_TexturesStartAtBottom = true;
    Matrix4x4SetIdentity(m_State.worldMatrix);
    Matrix4x4SetIdentity(m_State.viewMatrix);
    Matrix4x4SetIdentity(m_State.projectionMatrix);
    Matrix4x4SetIdentity(m_State.deviceProjectionMatrix);
    Matrix4x4SetIdentity(m_State.worldViewMatrix);
    SetGLESDeviceState(&m_State);
    m_GpuProgramMaker = GlslGpuProgramGLES::Make;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    // The generated programs belong to this device's context.
    ClearFixedFunctionCaches(m_Renderer);
    m_State.uniformBuffers.Clear();
    if (GetGLESDeviceState() == &m_State)
        SetGLESDeviceState(nullptr);
}

void GfxDeviceGLES::FinishCreation(const char* creationLine)
{
    PrintConsole("%s", creationLine);
    InvalidateState();
    m_State.blendState = nullptr;
    m_State.stencilState = nullptr;
    m_State.rasterState = nullptr;
}

void GfxDeviceGLES::InvalidateState()
{
    // Fog applies again on the next EnableFog or DisableFog.
    m_FogParams.mode = kFogUnknown;
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = -1.0f;
    m_FogParams.end = -1.0f;
    m_FogParams.density = -1.0f;

    ResetGLESDeviceState(m_State);
    m_State.matrixDirty = 7;
    InvalidateRenderTarget();

    GfxDepthState noTestNoWrite;
    noTestNoWrite.depthWrite = 0;
    noTestNoWrite.depthFunc = 0;
    m_State.depthState = static_cast<const GLESDepthState*>(CreateDepthState(noTestNoWrite));
    gGL.glDepthFunc(GL_NEVER);
    gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthMask(GL_FALSE);

    BuiltinParamValues& values = m_BuiltinParamValues;
    values.SetVectorParam(kShaderVecFFColor, kOnes);
    for (int stage = 0; stage < 8; ++stage)
        values.SetVectorParam(kShaderVecTextureEnvColor0 + stage, kZeros);
    for (int param : {kShaderVecFFMatEmission, kShaderVecFFMatAmbient, kShaderVecFFMatDiffuse,
                      kShaderVecFFMatSpecular, kShaderVecFFMatShininess})
        values.SetVectorParam(param, kOnes);
    for (int param : {kShaderVecFFAlphaTestRef, kShaderVecFFFogColor, kShaderVecFFFogParams})
        values.SetVectorParam(param, kZeros);
}

void GfxDeviceGLES::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    DestroyShaderSubProgram(subProgram);
}

void GfxDeviceGLES::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnlinkVBO(vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceGLES::GetDynamicVBO()
{
    return m_DynamicVBO;
}

GPUSkinningInfo* GfxDeviceGLES::CreateGPUSkinningInfo()
{
    return nullptr;
}

void GfxDeviceGLES::DeleteGPUSkinningInfo(GPUSkinningInfo*) {}
void GfxDeviceGLES::SkinOnGPU(GPUSkinningInfo*, bool) {}
void GfxDeviceGLES::UpdateSkinSourceData(GPUSkinningInfo*, const void*, const BoneInfluence*, bool) {}
void GfxDeviceGLES::UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) {}

void GfxDeviceGLES::SetSurfaceFlags(RenderSurfaceBase*, uint32_t, uint32_t) {}

bool GfxDeviceGLES::PresentsAtFrameEnd()
{
    return true;
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
}

void GfxDeviceGLES::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentBackBuffer()
{
    apple::ShellPresentFrame();
}

bool GfxDeviceGLES::IsValidState()
{
    bool resetNeeded = false;
    return apple::CheckGLESDeviceLost(resetNeeded);
}

void GfxDeviceGLES::FinishRendering()
{
    gGL.glFinish();
}

void GfxDeviceGLES::ImmediateVertex(float, float, float) {}
void GfxDeviceGLES::ImmediateNormal(float, float, float) {}
void GfxDeviceGLES::ImmediateColor(float, float, float, float) {}
void GfxDeviceGLES::ImmediateTexCoordAll(float, float, float) {}
void GfxDeviceGLES::ImmediateTexCoord(int, float, float, float) {}
void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType) {}
void GfxDeviceGLES::ImmediateEnd() {}

bool GfxDeviceGLES::CaptureScreenshot(int, int, int, int, uint8_t*)
{
    return false;
}

void GfxDeviceGLES::ReloadResources() {}
void GfxDeviceGLES::SetOnWorkerThread(bool) {}

bool GfxDeviceGLES::IsCombinerStageSupported(uint32_t)
{
    return false;
}

void GfxDeviceGLES::CreateShaderParameters(GpuProgram*, FogMode) {}

intptr_t GfxDeviceGLES::SetNativeTexture(TextureID, intptr_t)
{
    return 0;
}
