#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalCaps.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
void ResetBackBufferRecord(MetalRenderSurface& record, bool color)
{
    record.textureID = 0;
    record.width = 0;
    record.height = 0;
    record.samples = 1;
    record.flags = 0;
    record.loadHint = 0;
    record.storeHint = 0;
    record.colorSurface = color ? 1 : 0;
    record.backBuffer = 1;
    record.texture = nullptr;
    record.secondTexture = nullptr;
}
} // namespace

GfxDevice* CreateGfxDeviceMetal()
{
    int width = 0;
    int height = 0;
    apple::InitMainDisplayRendering(width, height);
    PrintConsole("Init: screen size %ix%i\n", width, height);
    SetDeviceWindowRect(0, 0, width, height);

    mtl::Ref<mtl::Device> device = apple::GetMetalDevice();
    if (!device)
        return nullptr;
    // Every descriptor the device fills comes from the framework's classes.
    if (!LookUpMetalClasses())
        return nullptr;
    InitMetalCaps(gGraphicsCaps, device->GetName().c_str());
    return new GfxDeviceMetal(device.Get());
}

bool MetalUnavailableDynamicVBO::GetChunk(uint32_t, uint32_t, uint32_t, uint32_t, void** outVertices,
                                          void** outIndices)
{
    if (outVertices != nullptr)
        *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    return false;
}

void MetalUnavailableDynamicVBO::ReleaseChunk(uint32_t, uint32_t) {}
void MetalUnavailableDynamicVBO::DrawChunk(const VertexChannelMap&) {}

void MetalClientVBO::UpdateVertexData(const VertexBufferData& data)
{
    CopyVertexData(data, kStreamFilterAllModes);
}

void MetalClientVBO::UpdateIndexData(const IndexBufferData&) {}
void MetalClientVBO::DrawVBO(const VertexChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) {}
void MetalClientVBO::DrawCustomIndexed(const VertexChannelMap&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t,
                                       uint32_t, uint32_t)
{
}

GfxDeviceMetal::GfxDeviceMetal(mtl::Device* device) : m_Device(device)
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    backEnd.device = m_Device;
    backEnd.gfxDevice = this;
    backEnd.passState = kMetalPassTargetsSet;
    backEnd.targets = MetalRenderTargetSet{};
    m_GpuProgramMaker = MakeGpuProgramMetal;

    Matrix4x4SetIdentity(m_WorldMatrix);
    Matrix4x4SetIdentity(m_ViewMatrix);
    Matrix4x4SetIdentity(m_ProjectionMatrix);
    Matrix4x4SetIdentity(m_DeviceProjectionMatrix);
    for (TextureID (&stage)[kTextureUnits] : m_TextureBindings)
        std::fill(std::begin(stage), std::end(stage), (TextureID)-1);

    ResetBackBufferRecord(m_BackBufferColorRecord, true);
    ResetBackBufferRecord(m_BackBufferDepthRecord, false);
    m_BackBufferColor = &m_BackBufferColorRecord;
    m_BackBufferDepth = &m_BackBufferDepthRecord;

    InvalidateState();
    ResetFrameStats();

    m_Renderer = kGfxRendererMetal;
    // Clip-space depth runs from 0 to 1: SetProjectionMatrix converts the projection.
    m_UsesOpenGLDepthRange = false;
    m_StoredOption = -1;
    m_NormalizationMode = -1;

    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_ConstantAttributeBuffer = m_Device->NewBuffer(ones, sizeof(ones), mtl::kResourceOptionCPUCacheModeDefault);
    m_FogBuffer = m_Device->NewBuffer(kFogBufferBytes, mtl::kResourceOptionCPUCacheModeDefault);
    if (m_FogBuffer)
        m_FogBuffer->SetLabel("FogConstantBuffer");
    m_FogOffset = 0;
    std::fill(std::begin(m_LastFogValues), std::end(m_LastFogValues), -1.0f);
    std::fill(std::begin(m_LastFogColor), std::end(m_LastFogColor), -1.0f);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    // The encoder is ended, never dropped open: Metal refuses that.
    if (backEnd.renderEncoder)
        backEnd.renderEncoder->EndEncoding();
    backEnd.renderEncoder = nullptr;
    backEnd.passState = kMetalPassTargetsSet;
    backEnd.targets = MetalRenderTargetSet{};
    if (backEnd.gfxDevice == this)
        backEnd.gfxDevice = nullptr;
    m_LastPipeline = nullptr;
    m_PipelineStates.clear();
    m_DepthStencilStates.clear();
    m_Samplers.clear();
    m_FogBuffer = nullptr;
    m_ConstantAttributeBuffer = nullptr;
    m_BackBufferColorRecord.texture = nullptr;
    m_BackBufferColorRecord.secondTexture = nullptr;
    m_BackBufferDepthRecord.texture = nullptr;
    m_BackBufferDepthRecord.secondTexture = nullptr;
    backEnd.commandBuffer = nullptr;
    backEnd.commandQueue = nullptr;
    if (backEnd.device == m_Device)
        backEnd.device = nullptr;
}

void GfxDeviceMetal::InvalidateState()
{
    m_ImmediateVertices.clear();
    m_ImmediateVertex = Vector3f(0.0f, 0.0f, 0.0f);
    m_ImmediateColorSet = false;

    m_CurrentBlend = nullptr;
    m_CurrentRaster = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentStencil = nullptr;
    m_RasterDirty = true;
    m_DepthStencilDirty = true;

    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        m_CurrentPrograms[stage] = nullptr;
        m_CurrentParams[stage] = nullptr;
        m_UserPrograms[stage] = nullptr;
        std::fill(std::begin(m_TextureBindings[stage]), std::end(m_TextureBindings[stage]), (TextureID)-1);
    }
    m_LastPipeline = nullptr;
    m_StencilRef = -1;

    m_TextureUnitCount = 0;
    m_TexGenPositionMask = 0;
    m_TexGenNormalMask = 0;
}


void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_ViewMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_DeviceProjectionMatrix = matrix;
    CalculateDeviceProjectionMatrix(m_DeviceProjectionMatrix, m_UsesOpenGLDepthRange, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_DeviceProjectionMatrix);
}

void GfxDeviceMetal::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    outMatrix = m_ViewMatrix;
    Matrix4x4MultiplyInPlace(outMatrix, m_WorldMatrix);
}

const float* GfxDeviceMetal::GetWorldMatrix() const
{
    return m_WorldMatrix.m_Data;
}

const float* GfxDeviceMetal::GetViewMatrix() const
{
    return m_ViewMatrix.m_Data;
}

const float* GfxDeviceMetal::GetProjectionMatrix() const
{
    return m_ProjectionMatrix.m_Data;
}

const float* GfxDeviceMetal::GetDeviceProjectionMatrix() const
{
    return m_DeviceProjectionMatrix.m_Data;
}

void GfxDeviceMetal::SetNormalizeAndFlip(int normalization, bool backface)
{
    m_NormalizationMode = normalization;
    if (backface != m_Mirror)
    {
        m_Mirror = backface;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetFixedLighting(bool, bool, int) {}
void GfxDeviceMetal::SetMaterial(const float[4], const float[4], const float[4], const float[4], float) {}

void GfxDeviceMetal::SetColor(const float color[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, Vector4f(color[0], color[1], color[2], color[3]));
}


TextureCombiners* GfxDeviceMetal::CreateTextureCombiners(int, const Glintmark::TextureBinding*,
                                                         const Glintmark::PropertySheet*, bool, bool)
{
    return nullptr;
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    combiners = nullptr;
}

void GfxDeviceMetal::SetTextureCombiners(TextureCombiners*, const Glintmark::PropertySheet*) {}
void GfxDeviceMetal::SetTextureTransform(int, TextureDimension, TexGenMode, bool, const float[16]) {}

void GfxDeviceMetal::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    DestroyShaderSubProgram(subProgram);
}

void GfxDeviceMetal::DeclareConstantBuffer(int, int) {}

void GfxDeviceMetal::DisableLights(int firstLight)
{
    m_LightCount = std::clamp(firstLight, 0, 8);
}

void GfxDeviceMetal::SetLight(int light, const GfxVertexLight& data)
{
    if (light >= 0 && light < 8)
        ComputeVertexLight(*this, light, data);
}

void GfxDeviceMetal::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
}

void GfxDeviceMetal::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
}

void GfxDeviceMetal::DisableFog()
{
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

VBO* GfxDeviceMetal::CreateVBO()
{
    VBO* vbo = new MetalClientVBO();
    LinkVBO(vbo);
    return vbo;
}

void GfxDeviceMetal::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnlinkVBO(vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceMetal::GetDynamicVBO()
{
    return m_DynamicVBO;
}

GPUSkinningInfo* GfxDeviceMetal::CreateGPUSkinningInfo()
{
    return nullptr;
}

void GfxDeviceMetal::DeleteGPUSkinningInfo(GPUSkinningInfo*) {}
void GfxDeviceMetal::SkinOnGPU(GPUSkinningInfo*, bool) {}
void GfxDeviceMetal::UpdateSkinSourceData(GPUSkinningInfo*, const void*, const BoneInfluence*, bool) {}
void GfxDeviceMetal::UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) {}

void GfxDeviceMetal::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) {}

void GfxDeviceMetal::SetSurfaceFlags(RenderSurfaceBase*, uint32_t, uint32_t) {}

bool GfxDeviceMetal::PresentsAtFrameEnd()
{
    return true;
}

bool GfxDeviceMetal::IsValidState()
{
    return true;
}

void GfxDeviceMetal::FinishRendering() {}
void GfxDeviceMetal::ImmediateVertex(float, float, float) {}
void GfxDeviceMetal::ImmediateNormal(float, float, float) {}
void GfxDeviceMetal::ImmediateColor(float, float, float, float) {}
void GfxDeviceMetal::ImmediateTexCoordAll(float, float, float) {}
void GfxDeviceMetal::ImmediateTexCoord(int, float, float, float) {}
void GfxDeviceMetal::ImmediateBegin(GfxPrimitiveType) {}
void GfxDeviceMetal::ImmediateEnd() {}

void GfxDeviceMetal::PrepareDrawState(bool) {}

bool GfxDeviceMetal::TexGenNeedsPosition(int unit)
{
    return unit >= 0 && unit < 32 && (m_TexGenPositionMask >> unit) & 1;
}

bool GfxDeviceMetal::TexGenNeedsNormal(int unit)
{
    return unit >= 0 && unit < 32 && (m_TexGenNormalMask >> unit) & 1;
}

bool GfxDeviceMetal::AnyTexGenNeedsPosition()
{
    return m_TexGenPositionMask != 0;
}

bool GfxDeviceMetal::AnyTexGenNeedsNormal()
{
    return m_TexGenNormalMask != 0;
}

void GfxDeviceMetal::ReloadResources() {}

void* GfxDeviceMetal::GetNativeDevicePointer()
{
    return m_Device.Get();
}

void GfxDeviceMetal::SetOnWorkerThread(bool) {}

bool GfxDeviceMetal::IsCombinerStageSupported(uint32_t)
{
    return false;
}

void GfxDeviceMetal::SetTextureCombinersThreadable(TextureCombiners*, const TextureStageRecord*, const Vector4f*) {}
void GfxDeviceMetal::CreateShaderParameters(GpuProgram*, FogMode) {}
