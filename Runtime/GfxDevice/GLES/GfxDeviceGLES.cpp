#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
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

void GLESClientVBO::UpdateVertexData(const VertexBufferData& data)
{
    CopyVertexData(data, kStreamFilterAllModes);
}

void GLESClientVBO::UpdateIndexData(const IndexBufferData& indices)
{
    if (indices.indices == nullptr || indices.count <= 0)
        m_Indices.clear();
    else
        m_Indices.assign(indices.indices, indices.indices + indices.count);
}

void GLESClientVBO::DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) {}
void GLESClientVBO::DrawCustomIndexed(const VertexChannelMap&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                                      uint32_t, uint32_t)
{
}

int GLESClientVBO::GetRuntimeMemorySize() const
{
    return BufferedVBO::GetRuntimeMemorySize() + (int)(m_Indices.size() * sizeof(uint16_t));
}

GfxDeviceGLES::GfxDeviceGLES(GfxRendererKind kind)
{
    m_Renderer = kind;
    // Clip-space depth runs from -1 to 1 on OpenGL ES: the projection goes to GL as it is.
    m_UsesOpenGLDepthRange = true;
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

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.worldMatrix = matrix;
    m_State.matrixDirty |= 1;
}

void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.viewMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    m_State.matrixDirty |= 2;
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projectionMatrix = matrix;
    m_State.deviceProjectionMatrix = matrix;
    CalculateDeviceProjectionMatrix(m_State.deviceProjectionMatrix, m_UsesOpenGLDepthRange, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_State.deviceProjectionMatrix);
    m_State.matrixDirty |= 4;
}

void GfxDeviceGLES::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    outMatrix = m_State.viewMatrix;
    Matrix4x4MultiplyInPlace(outMatrix, m_State.worldMatrix);
}

const float* GfxDeviceGLES::GetWorldMatrix() const
{
    return m_State.worldMatrix.m_Data;
}

const float* GfxDeviceGLES::GetViewMatrix() const
{
    return m_State.viewMatrix.m_Data;
}

const float* GfxDeviceGLES::GetProjectionMatrix() const
{
    return m_State.projectionMatrix.m_Data;
}

const float* GfxDeviceGLES::GetDeviceProjectionMatrix() const
{
    return m_State.deviceProjectionMatrix.m_Data;
}

void GfxDeviceGLES::SetFixedLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_State.lightingOn = on;
    m_State.separateSpecular = separateSpecular;
    m_State.colorMaterialMode = (uint8_t)colorMaterial;
}

void GfxDeviceGLES::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                const float emissive[4], float shininess)
{
    std::copy(ambient, ambient + 4, m_State.materialAmbient);
    std::copy(diffuse, diffuse + 4, m_State.materialDiffuse);
    std::copy(specular, specular + 4, m_State.materialSpecular);
    std::copy(emissive, emissive + 4, m_State.materialEmission);
    m_State.materialShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void GfxDeviceGLES::SetColor(const float color[4])
{
    std::copy(color, color + 4, m_State.constantColor);
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, Vector4f(color[0], color[1], color[2], color[3]));
}

bool GfxDeviceGLES::IsShaderActive(ShaderType) const
{
    return false;
}

void GfxDeviceGLES::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    DestroyShaderSubProgram(subProgram);
}

void GfxDeviceGLES::DisableLights(int firstLight)
{
    m_State.lightCount = std::clamp(firstLight, 0, 8);
}

void GfxDeviceGLES::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= 8)
        return;
    ComputeVertexLight(*this, light, data);
    m_State.lightTypes[light] = data.type;
}

void GfxDeviceGLES::SetAmbient(const float ambient[4])
{
    std::copy(ambient, ambient + 4, m_State.lightModelAmbient);
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

void GfxDeviceGLES::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceGLES::DisableFog()
{
    m_FogParams.mode = kFogDisabled;
}

VBO* GfxDeviceGLES::CreateVBO()
{
    VBO* vbo = new GLESClientVBO();
    LinkVBO(vbo);
    return vbo;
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

void GfxDeviceGLES::PrepareDrawState(bool)
{
    BindPendingRenderTarget();
}

bool GfxDeviceGLES::TexGenNeedsPosition(int unit)
{
    return unit >= 0 && unit < 32 && (m_State.texGenPositionMask >> unit) & 1;
}

bool GfxDeviceGLES::TexGenNeedsNormal(int unit)
{
    return unit >= 0 && unit < 32 && (m_State.texGenNormalMask >> unit) & 1;
}

bool GfxDeviceGLES::AnyTexGenNeedsPosition()
{
    return m_State.texGenPositionMask != 0;
}

bool GfxDeviceGLES::AnyTexGenNeedsNormal()
{
    return m_State.texGenNormalMask != 0;
}

void GfxDeviceGLES::ReloadResources() {}
void GfxDeviceGLES::SetOnWorkerThread(bool) {}

bool GfxDeviceGLES::IsCombinerStageSupported(uint32_t)
{
    return false;
}

void GfxDeviceGLES::SetShadersThreadable(const VertexChannelMap&, GpuProgram* const[kShaderTypeCount],
                                         const GpuProgramParamList* const[kShaderTypeCount],
                                         const uint8_t* const[kShaderTypeCount])
{
}
void GfxDeviceGLES::CreateShaderParameters(GpuProgram*, FogMode) {}

intptr_t GfxDeviceGLES::SetNativeTexture(TextureID, intptr_t)
{
    return 0;
}
