/*
 * Turns the engine's blend, depth, stencil and raster states into Metal objects and sends them to
 * the encoder just before a draw. Setters record a pointer and mostly raise a dirty flag;
 * PrepareDrawMetal then chooses programs, finds a pipeline for the programs, layout, blending and
 * target formats, and sends what has changed. Pipelines and depth-stencil states are costly to
 * create, so each is built once per key and kept in a map. Changes of the projection's direction
 * dirty both the winding and the stencil sides.
 */
#include "Runtime/GfxDevice/Metal/MetalRenderState.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "platform/apple/DeviceInfo.h"

namespace
{
// Indexed by the engine's blend numbers, so the order is part of the contract: 5 is source alpha
// and 10 is one minus source alpha. IsMetalBlendingNeeded relies on 0 being zero and 1 being one.
const mtl::BlendFactor kBlendFactors[] = {
    mtl::kBlendFactorZero,
    mtl::kBlendFactorOne,
    mtl::kBlendFactorDestinationColor,
    mtl::kBlendFactorSourceColor,
    mtl::kBlendFactorOneMinusDestinationColor,
    mtl::kBlendFactorSourceAlpha,
    mtl::kBlendFactorOneMinusSourceColor,
    mtl::kBlendFactorDestinationAlpha,
    mtl::kBlendFactorOneMinusDestinationAlpha,
    mtl::kBlendFactorSourceAlphaSaturated,
    mtl::kBlendFactorOneMinusSourceAlpha,
};
const mtl::BlendOperation kBlendOperations[] = {
    mtl::kBlendOperationAdd, mtl::kBlendOperationSubtract, mtl::kBlendOperationReverseSubtract,
    mtl::kBlendOperationMin, mtl::kBlendOperationMax,
};
// Both 0 and 8 mean Always. The difference matters for stencil, where GetDepthStencilStateMetal
// takes 0 as no stencil test for that side.
const mtl::CompareFunction kCompareFunctions[] = {
    mtl::kCompareFunctionAlways, mtl::kCompareFunctionNever,    mtl::kCompareFunctionLess,
    mtl::kCompareFunctionEqual,  mtl::kCompareFunctionLessEqual, mtl::kCompareFunctionGreater,
    mtl::kCompareFunctionNotEqual, mtl::kCompareFunctionGreaterEqual, mtl::kCompareFunctionAlways,
};
const mtl::StencilOperation kStencilOperations[] = {
    mtl::kStencilOperationKeep,           mtl::kStencilOperationZero,          mtl::kStencilOperationReplace,
    mtl::kStencilOperationIncrementClamp, mtl::kStencilOperationDecrementClamp, mtl::kStencilOperationInvert,
    mtl::kStencilOperationIncrementWrap,  mtl::kStencilOperationDecrementWrap,
};
const mtl::CullMode kCullModes[] = {mtl::kCullModeNone, mtl::kCullModeFront, mtl::kCullModeBack};

// Looks an engine number up and gives the fallback for one outside the table, so a cull mode of 3
// or -1 yields None. type_identity_t keeps the fallback out of template deduction: the table alone
// fixes the type.
template <class Value, size_t Count>
Value FromTable(const Value (&table)[Count], int index, std::type_identity_t<Value> outside)
{
    return index >= 0 && (size_t)index < Count ? table[index] : outside;
}

// Depth-stencil states are labelled by their place in the cache.
std::string DepthStateLabel(size_t index)
{
    return "DepthState_#" + std::to_string(index);
}

// Describes one side of the stencil test. The functions and operations differ by side and so come
// as arguments, while both sides share the state's read and write masks. The result is null if no
// descriptor could be made.
mtl::Ref<mtl::StencilDescriptor> MakeStencilDescriptor(const GfxStencilState& stencil, int function, int passOp,
                                                       int failOp, int depthFailOp)
{
    mtl::Ref<mtl::StencilDescriptor> descriptor =
        NewMetalDescriptor<mtl::StencilDescriptor>(&MetalClasses::stencilDescriptor);
    if (!descriptor)
        return descriptor;
    descriptor->stencilCompareFunction = MetalCompareFunction(function);
    descriptor->stencilFailureOperation = MetalStencilOperation(failOp);
    descriptor->depthFailureOperation = MetalStencilOperation(depthFailOp);
    descriptor->depthStencilPassOperation = MetalStencilOperation(passOp);
    descriptor->readMask = stencil.readMask;
    descriptor->writeMask = stencil.writeMask;
    return descriptor;
}

const char* OrUnknown(const char* text)
{
    // A null pointer must not reach a %s in a format string.
    return text != nullptr ? text : "<unknown>";
}
} // namespace

mtl::BlendFactor MetalSourceBlendFactor(int factor)
{
    // The fallbacks work as a pair: an unknown source factor gives One and an unknown destination
    // factor gives Zero, which together write the source colour unchanged.
    return FromTable(kBlendFactors, factor, mtl::kBlendFactorOne);
}

mtl::BlendFactor MetalDestinationBlendFactor(int factor)
{
    return FromTable(kBlendFactors, factor, mtl::kBlendFactorZero);
}

mtl::BlendOperation MetalBlendOperation(int operation)
{
    return FromTable(kBlendOperations, operation, mtl::kBlendOperationAdd);
}

mtl::CompareFunction MetalCompareFunction(int function)
{
    return FromTable(kCompareFunctions, function, mtl::kCompareFunctionAlways);
}

mtl::StencilOperation MetalStencilOperation(int operation)
{
    return FromTable(kStencilOperations, operation, mtl::kStencilOperationKeep);
}

mtl::CullMode MetalCullMode(int cull)
{
    return FromTable(kCullModes, cull, mtl::kCullModeNone);
}

// Source times one plus destination times zero is just the source, so blending can stay off for
// that state. A narrower write mask also counts as needed, because GetPipelineStateMetal sets the
// mask in the same branch as the blend factors.
bool IsMetalBlendingNeeded(const GfxBlendState& blend)
{
    const int kOne = 1;
    const int kZero = 0;
    const int kAdd = 0;
    return !(blend.srcBlend == kOne && blend.srcBlendAlpha == kOne && blend.dstBlend == kZero &&
             blend.dstBlendAlpha == kZero && blend.blendOp == kAdd && blend.blendOpAlpha == kAdd &&
             blend.renderTargetWriteMask == mtl::kColorWriteMaskAll);
}

DeviceBlendState* GfxDeviceMetal::CreateBlendState(const GfxBlendState& state)
{
    // The setters tell states apart by address alone, so callers should bind the pointer returned
    // here and not a copy of the state.
    return FindOrAddState(m_BlendStates, state);
}

DeviceDepthState* GfxDeviceMetal::CreateDepthState(const GfxDepthState& state)
{
    return FindOrAddState(m_DepthStates, state);
}

DeviceStencilState* GfxDeviceMetal::CreateStencilState(const GfxStencilState& state)
{
    return FindOrAddState(m_StencilStates, state);
}

DeviceRasterState* GfxDeviceMetal::CreateRasterState(const GfxRasterState& state)
{
    return FindOrAddState(m_RasterStates, state);
}

void GfxDeviceMetal::SetBlendStateImpl(const DeviceBlendState* state, float alphaRef)
{
    // Consulted at every draw: no dirty flag.
    m_CurrentBlend = state;
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFAlphaTestRef, Vector4f(alphaRef, alphaRef, alphaRef, alphaRef));
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    // Binding the same state again costs nothing at the next draw. The flag is cleared by
    // PrepareDrawMetal once the state is sent, so several changes between two draws are sent once.
    if (state != m_CurrentRaster)
    {
        m_CurrentRaster = state;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetDepthStateImpl(const DeviceDepthState* state)
{
    if (state != m_CurrentDepth)
    {
        m_CurrentDepth = state;
        m_DepthStencilDirty = true;
    }
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value shares the dirty flag of the depth-stencil state because both are sent
    // together; a changed reference alone must raise it too.
    if (state != m_CurrentStencil || stencilRef != m_StencilRef)
    {
        m_CurrentStencil = state;
        m_StencilRef = stencilRef;
        m_DepthStencilDirty = true;
    }
}

void GfxDeviceMetal::SetSRGBWrite(bool) {}

bool GfxDeviceMetal::GetSRGBWrite()
{
    return false;
}

void GfxDeviceMetal::SetFlipWinding(bool flip)
{
    // The flag is one of three that decide the winding in ApplyRasterState, so a change has to
    // send the raster state again.
    if (flip != m_UserBackface)
    {
        m_UserBackface = flip;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetWireframe(bool wireframe)
{
    if (wireframe != m_Wireframe)
    {
        m_Wireframe = wireframe;
        m_RasterDirty = true;
    }
}

bool GfxDeviceMetal::GetWireframe() const
{
    return m_Wireframe;
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    // The flag changes before the matrix is set again; the other way round, the device projection
    // would be built for the old direction.
    GfxDevice::SetInvertProjectionMatrix(invert);
    // The device projection follows the flag, and the winding and the stencil sides with it.
    SetProjectionMatrix(m_ProjectionMatrix);
    // ApplyRasterState reads the flag for the winding and PrepareDrawMetal puts it in the
    // depth-stencil key, so neither may keep what was sent for the old direction.
    m_RasterDirty = true;
    m_DepthStencilDirty = true;
}

bool GfxDeviceMetal::IsShaderActive(ShaderType stage) const
{
    // Asks about the engine's own programs. A stage drawn by a fixed-function program counts as
    // inactive here, though GetCurrentProgram can return that program.
    return stage >= 0 && stage < kShaderTypeCount && m_UserPrograms[stage] != nullptr;
}

GpuProgramMetal* GfxDeviceMetal::GetCurrentProgram(ShaderType stage) const
{
    return stage >= 0 && stage < kShaderTypeCount ? m_CurrentPrograms[stage] : nullptr;
}

// Gathers everything the pipeline depends on from the current programs, states and bound targets.
// The programs must be chosen before this is called, as the key takes them from m_CurrentPrograms.
MetalPipelineKey GfxDeviceMetal::MakePipelineKey(const MetalVertexDescriptorRecord* layout, int fogMode) const
{
    MetalPipelineKey key;
    // Zeroing the whole key also clears padding and unused colour slots, so two keys made from the
    // same state have the same bytes.
    std::memset(&key, 0, sizeof(key));
    key.vertexProgram = m_CurrentPrograms[kShaderVertex];
    key.fragmentProgram = m_CurrentPrograms[kShaderFragment];
    key.vertexDescriptor = layout;
    key.blend = m_CurrentBlend;
    const MetalRenderTargetSet& targets = GetMetalBackEnd().targets;
    for (int i = 0; i < targets.colorCount; ++i)
    {
        const MetalRenderSurface* color = targets.colors[i];
        // Format 0 is Metal's invalid format and stands for a slot without an attachment, in line
        // with BeginMetalRenderPass, which skips such slots.
        key.colorFormats[i] = color != nullptr && color->texture ? color->texture->GetPixelFormat() : 0;
    }
    const MetalRenderSurface* depth = targets.depth;
    if (depth != nullptr && depth->texture)
        key.depthFormat = depth->texture->GetPixelFormat();
    if (depth != nullptr && depth->secondTexture)
    {
        // The stencil lives in the depth surface's second texture, so its format is taken from
        // there and not from the depth format.
        key.stencilFormat = depth->secondTexture->GetPixelFormat();
        key.hasStencil = 1;
    }
    key.fogMode = fogMode;
    // Without a colour surface 0 the depth surface gives the pass's sample count.
    const MetalRenderSurface* first = targets.colors[0] != nullptr ? targets.colors[0] : depth;
    key.sampleCount = first != nullptr ? first->samples : 1;
    key.depthWrite = m_CurrentDepth != nullptr ? m_CurrentDepth->sourceState.depthWrite : 0;
    return key;
}

// Brings the encoder up to date for one draw. False means that the draw must be skipped: there is
// no layout, program, pipeline or encoder to draw with.
bool GfxDeviceMetal::PrepareDrawMetal(const MetalVertexDescriptorRecord* layout, const VertexChannelMap& channels)
{
    if (layout == nullptr)
        return false;
    const int kColorInput = 2;
    m_VertexColorBound = channels.GetSourceForInput(kColorInput) == kShaderChannelColor;
    // Fixed-function programs carry fog in their generated source instead.
    int fogMode = m_UserPrograms[kShaderVertex] != nullptr && m_FogParams.mode != kFogUnknown ? m_FogParams.mode
                                                                                               : kFogDisabled;
    // Without the engine's programs of both stages the fixed-function ones of the state draw.
    if (m_UserPrograms[kShaderVertex] == nullptr || m_UserPrograms[kShaderFragment] == nullptr)
        SelectFixedFunctionProgramsMetal(channels);
    // Checked after the selection above, which may leave a stage without a program; a pipeline key
    // needs both.
    if (m_CurrentPrograms[kShaderVertex] == nullptr || m_CurrentPrograms[kShaderFragment] == nullptr)
        return false;

    // The pipeline is found first, so a draw that has none returns before anything is sent to the
    // encoder.
    mtl::RenderPipelineState* pipeline = GetPipelineStateMetal(MakePipelineKey(layout, fogMode));
    if (pipeline == nullptr)
        return false;
    BeforeDrawCall();
    // The encoder is read after BeforeDrawCall and not before: passes begin lazily, and a pointer
    // taken earlier could be null.
    mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
    if (encoder == nullptr)
        return false;

    // Many draws in a row share a pipeline, so it is sent only when it differs from the last one.
    if (pipeline != m_LastPipeline)
    {
        m_LastPipeline = pipeline;
        encoder->SetRenderPipelineState(pipeline);
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        MetalDepthStencilKey key;
        // Clears the padding too, for the same reason as in the pipeline key.
        std::memset(&key, 0, sizeof(key));
        key.depth = m_CurrentDepth;
        key.stencil = m_CurrentStencil;
        key.projectionInverted = m_InvertProjectionMatrix ? 1 : 0;
        encoder->SetDepthStencilState(GetDepthStencilStateMetal(key));
        encoder->SetStencilReferenceValue((uint32_t)m_StencilRef);
    }
    // Without a raster state the flag stays raised, so the first draw after one is bound still
    // sends it. The test also protects ApplyRasterState, which reads m_CurrentRaster unchecked.
    if (m_RasterDirty && m_CurrentRaster != nullptr)
    {
        m_RasterDirty = false;
        ApplyRasterState(*encoder);
    }
    // One buffer serves both stages: the fragment part starts 16 bytes after the vertex part, so
    // an offset of 256 binds the vertex stage at 256 and the fragment stage at 272.
    if (fogMode >= kFogLinear && m_FogBuffer)
    {
        encoder->SetVertexBuffer(m_FogBuffer.Get(), m_FogOffset, 6);
        encoder->SetFragmentBuffer(m_FogBuffer.Get(), m_FogOffset + 16, 1);
    }
    return true;
}

void GfxDeviceMetal::ApplyRasterState(mtl::RenderCommandEncoder& encoder)
{
    const GfxRasterState& raster = m_CurrentRaster->sourceState;
    mtl::CullMode cull = MetalCullMode(raster.cullMode);
    encoder.SetCullMode(cull);
    mtl::Winding winding = mtl::kWindingClockwise;
    // Mirroring, the user's flip and an inverted projection each reverse the winding, and two of
    // them cancel. With none set, (false == false) == false is false, so it stays clockwise; with
    // mirroring alone, (true == false) == false is true, so it becomes counter-clockwise. Without
    // culling no face is dropped by its winding, so it is left clockwise.
    if (cull != mtl::kCullModeNone && (m_Mirror == m_UserBackface) == m_InvertProjectionMatrix)
        winding = mtl::kWindingCounterClockwise;
    encoder.SetFrontFacingWinding(winding);
    encoder.SetDepthBias(raster.depthBias, raster.slopeScaledDepthBias, 0.0f);
    encoder.SetTriangleFillMode(m_Wireframe ? mtl::kTriangleFillModeLines : mtl::kTriangleFillModeFill);
}

// Returns the cached pipeline for the key or builds one. The map keeps the reference, so the
// pointer returned is not the caller's to release.
mtl::RenderPipelineState* GfxDeviceMetal::GetPipelineStateMetal(const MetalPipelineKey& key)
{
    auto found = m_PipelineStates.find(key);
    // A found entry may hold null, which means that creation failed before; PrepareDrawMetal then
    // skips the draw.
    if (found != m_PipelineStates.end())
        return found->second.Get();

    mtl::Ref<mtl::RenderPipelineDescriptor> descriptor =
        NewMetalDescriptor<mtl::RenderPipelineDescriptor>(&MetalClasses::renderPipelineDescriptor);
    if (!descriptor || key.vertexProgram == nullptr || key.fragmentProgram == nullptr)
        return nullptr;
    descriptor->depthAttachmentPixelFormat = key.depthFormat;
    descriptor->stencilAttachmentPixelFormat = key.stencilFormat;
    descriptor->sampleCount = (uint64_t)key.sampleCount;
    // The count comes from the bound targets and not from the key, so the key must have been made
    // for the targets bound now.
    int colorCount = std::min(GetMetalBackEnd().targets.colorCount, 4);
    for (int i = 0; i < colorCount; ++i)
    {
        mtl::Ref<mtl::RenderPipelineColorAttachmentDescriptor> attachment =
            NewMetalDescriptor<mtl::RenderPipelineColorAttachmentDescriptor>(
                &MetalClasses::renderPipelineColorAttachmentDescriptor);
        if (!attachment)
            continue;
        attachment->pixelFormat = key.colorFormats[i];
        // A slot without a format gets no blending. When the branch is skipped the attachment
        // keeps its defaults: blending off and all channels written.
        if (key.blend != nullptr && key.colorFormats[i] != 0 && IsMetalBlendingNeeded(key.blend->sourceState))
        {
            const GfxBlendState& blend = key.blend->sourceState;
            attachment->blendingEnabled = true;
            attachment->rgbBlendOperation = MetalBlendOperation(blend.blendOp);
            attachment->alphaBlendOperation = MetalBlendOperation(blend.blendOpAlpha);
            attachment->sourceRGBBlendFactor = MetalSourceBlendFactor(blend.srcBlend);
            attachment->destinationRGBBlendFactor = MetalDestinationBlendFactor(blend.dstBlend);
            attachment->sourceAlphaBlendFactor = MetalSourceBlendFactor(blend.srcBlendAlpha);
            attachment->destinationAlphaBlendFactor = MetalDestinationBlendFactor(blend.dstBlendAlpha);
            // The mask drops any bits above the four colour channels.
            attachment->writeMask = blend.renderTargetWriteMask & mtl::kColorWriteMaskAll;
        }
        descriptor->SetColorAttachment(i, attachment);
    }
    // Each fog mode has its own compiled function, which is why fogMode is part of the key. Both
    // stages must use the same mode, as the vertex function passes on what the fragment function
    // reads.
    descriptor->vertexFunction = mtl::Ref<mtl::Function>(key.vertexProgram->GetFogVariant(key.fogMode));
    descriptor->fragmentFunction = mtl::Ref<mtl::Function>(key.fragmentProgram->GetFogVariant(key.fogMode));
    // The pipeline takes the fragment function's label so that it can be recognised in Metal's
    // debugging tools.
    if (descriptor->fragmentFunction && !descriptor->fragmentFunction->GetLabel().empty())
        descriptor->SetLabel(descriptor->fragmentFunction->GetLabel());
    if (key.vertexDescriptor != nullptr)
        descriptor->vertexDescriptor = key.vertexDescriptor->descriptor;

    mtl::Ref<mtl::Error> error;
    mtl::Ref<mtl::RenderPipelineState> state = m_Device->NewRenderPipelineState(descriptor.Get(), &error);
    if (!state)
        PrintConsole("Metal: Error creating pipeline state: %s\n%s\n",
                     OrUnknown(error ? error->GetLocalizedDescription() : nullptr),
                     error && error->GetLocalizedFailureReason() != nullptr ? error->GetLocalizedFailureReason() : "");
    // A failed key keeps its null: the error is printed once and creation never retried.
    return m_PipelineStates.emplace(key, state).first->second.Get();
}

mtl::DepthStencilState* GfxDeviceMetal::GetDepthStencilStateMetal(const MetalDepthStencilKey& key)
{
    auto found = m_DepthStencilStates.find(key);
    if (found != m_DepthStencilStates.end())
        return found->second.Get();

    mtl::Ref<mtl::StencilDescriptor> front;
    mtl::Ref<mtl::StencilDescriptor> back;
    if (key.stencil != nullptr)
    {
        const GfxStencilState& stencil = key.stencil->sourceState;
        // Function 0 leaves this side without a descriptor. With front 3 and back 0, front faces
        // are tested with Equal and back faces get no stencil test.
        if (stencil.stencilFuncFront != 0)
            front = MakeStencilDescriptor(stencil, stencil.stencilFuncFront, stencil.stencilPassOpFront,
                                          stencil.stencilFailOpFront, stencil.stencilZFailOpFront);
        if (stencil.stencilFuncBack != 0)
            back = MakeStencilDescriptor(stencil, stencil.stencilFuncBack, stencil.stencilPassOpBack,
                                         stencil.stencilFailOpBack, stencil.stencilZFailOpBack);
    }
    mtl::Ref<mtl::DepthStencilDescriptor> descriptor =
        NewMetalDescriptor<mtl::DepthStencilDescriptor>(&MetalClasses::depthStencilDescriptor);
    // Nothing is cached on this path, so a later call with the same key tries again.
    if (!descriptor)
        return nullptr;
    // Without a depth state the descriptor keeps Metal's defaults, which let every fragment pass
    // and write no depth.
    if (key.depth != nullptr)
    {
        descriptor->depthCompareFunction = MetalCompareFunction(key.depth->sourceState.depthFunc);
        descriptor->depthWriteEnabled = key.depth->sourceState.depthWrite != 0;
    }
    // Before system 8.1 the GPU takes the sides of a flipped projection the other way round.
    if (!apple::SystemVersionAtLeast(8, 1) && key.projectionInverted)
        std::swap(front, back);
    descriptor->frontFaceStencil = front;
    descriptor->backFaceStencil = back;
    // The size is read before the new entry goes in, so the first state is DepthState_#0 and the
    // number matches the order of creation.
    descriptor->SetLabel(DepthStateLabel(m_DepthStencilStates.size()));
    mtl::Ref<mtl::DepthStencilState> state = m_Device->NewDepthStencilState(descriptor.Get());
    // The result is stored even when it is null, so a failed key is not tried again.
    return m_DepthStencilStates.emplace(key, state).first->second.Get();
}
