/*
 * Creates and tears down the Metal graphics device, forgets its cached draw state, and answers the
 * interface calls that need no work here. Creation sets up the display and capabilities first,
 * then the constructor enters the device in the shared back-end record, hands the Metal device to
 * the rings and calls InvalidateState for a known starting state. The destructor ends an open
 * encoder before it lets go of resources and clears the back-end record, which outlives the
 * device.
 */
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalCaps.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "platform/apple/MetalDisplay.h"
#include "platform/apple/RenderingSurface.h"

namespace
{
// The colour and depth records differ only in colorSurface. Setting backBuffer makes
// DestroyRenderSurface leave the record alone, as it is a member of the device and not a separate
// allocation.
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

// The size stays 0 by 0 until the display setup fills it in, so that call comes first. The window
// rectangle is already set when a later step returns null.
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

GfxDeviceMetal::GfxDeviceMetal(mtl::Device* device) : m_Device(device)
{
    MetalBackEnd& backEnd = GetMetalBackEnd();
    backEnd.device = m_Device;
    backEnd.gfxDevice = this;
    // No pass is open yet; the first draw or clear begins one.
    backEnd.passState = kMetalPassTargetsSet;
    backEnd.targets = MetalRenderTargetSet{};
    m_GpuProgramMaker = MakeGpuProgramMetal;

    Matrix4x4SetIdentity(m_WorldMatrix);
    Matrix4x4SetIdentity(m_ViewMatrix);
    Matrix4x4SetIdentity(m_ProjectionMatrix);
    Matrix4x4SetIdentity(m_DeviceProjectionMatrix);
    Matrix4x4SetIdentity(m_WorldViewMatrix);
    m_ConstantRing.SetDevice(m_Device.Get());
    m_SharedIndexRing.SetDevice(m_Device.Get());
    // Gives the index ring a frame to work in before StartFrameResources first runs.
    m_SharedIndexRing.StartFrame(GetMetalCurrentFrame(), GetMetalCompletedFrame());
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
    // Metal copies these 16 bytes when it makes the buffer, so the local array may go out of
    // scope.
    m_ConstantAttributeBuffer = m_Device->NewBuffer(ones, sizeof(ones), mtl::kResourceOptionCPUCacheModeDefault);
    // Holds 32768 / 32 = 1024 fog entries, with the write offset starting at the first.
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
    // Cleared only while it still names this device, so the entry of another one is kept.
    if (backEnd.gfxDevice == this)
        backEnd.gfxDevice = nullptr;
    // A plain pointer into m_PipelineStates, so it is dropped before that cache is emptied.
    m_LastPipeline = nullptr;
    m_DynamicVBO.reset();
    m_ConstantRing.Release();
    m_SharedIndexRing.Release();
    for (mtl::Ref<mtl::Buffer>& buffer : m_BoundVertexBuffers)
        buffer = nullptr;
    m_FixedFunctionVertexPrograms.clear();
    m_FixedFunctionFragmentPrograms.clear();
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

// Vertices gathered since ImmediateBegin are lost here. Cached pipelines, samplers and layouts
// stay, as do matrices, lights and material, but the fixed-function texture units are reset.
void GfxDeviceMetal::InvalidateState()
{
    m_ImmediateVertices.clear();
    m_ImmediateCurrent = ImmediateVertexMetal{};
    m_ImmediateColorSet = false;
    for (int index = 0; index <= kMaxVertexStreams; ++index)
    {
        m_BoundVertexBuffers[index] = nullptr;
        // Offset 0 is a valid binding, so the unknown one is the largest 64-bit value.
        m_BoundVertexOffsets[index] = ~0ull;
    }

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
        // Until the engine sets programs again, IsShaderActive is false and draws use the
        // generated fixed-function ones.
        m_UserPrograms[stage] = nullptr;
        std::fill(std::begin(m_TextureBindings[stage]), std::end(m_TextureBindings[stage]), (TextureID)-1);
    }
    m_LastPipeline = nullptr;
    // Not 0, which is a valid reference and could pass for one already set.
    m_StencilRef = -1;

    for (int unit = 0; unit < kFixedFunctionUnits; ++unit)
        ResetTextureUnitMetal(unit);
    // The count and both masks describe the units just reset, so they must be cleared with them.
    m_TextureUnitCount = 0;
    m_TexGenPositionMask = 0;
    m_TexGenNormalMask = 0;
}


void GfxDeviceMetal::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    DestroyShaderSubProgram(subProgram);
}

void GfxDeviceMetal::DeclareConstantBuffer(int, int) {}

GPUSkinningInfo* GfxDeviceMetal::CreateGPUSkinningInfo()
{
    // There is no GPU skinning object, so the delete, skin and update calls below have nothing to
    // act on.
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

// Returns at once: it neither commits the command buffer nor waits for the GPU.
void GfxDeviceMetal::FinishRendering() {}
// Draw state is chosen in PrepareDrawMetal, once the vertex buffers are bound.
void GfxDeviceMetal::PrepareDrawState(bool) {}

void GfxDeviceMetal::ReloadResources() {}

void* GfxDeviceMetal::GetNativeDevicePointer()
{
    // The device keeps its own reference; the caller gets a plain pointer.
    return m_Device.Get();
}

void GfxDeviceMetal::SetOnWorkerThread(bool) {}

// Every combiner a stage can hold is drawn by the generated programs.
bool GfxDeviceMetal::IsCombinerStageSupported(uint32_t)
{
    return true;
}

void GfxDeviceMetal::CreateShaderParameters(GpuProgram*, FogMode) {}
