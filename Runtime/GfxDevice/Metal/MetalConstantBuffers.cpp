/*
 * Lays out and writes the uniforms that Metal draws read. SetShadersThreadable opens a block in
 * the ring, reserves a part per stage, closes it and applies the programs; BeforeDrawCall then
 * adds built-in matrices and pending material properties, binds the block and copies it forward
 * for the next draw. The block therefore moves with each draw, and a pointer from
 * GetStageConstants is good only until then. StartFrameResources comes first in a frame, because
 * it moves the ring on to a buffer that frame may write. Fog values go to a buffer of their own as
 * well as to the built-in parameters.
 */
#include "Runtime/GfxDevice/Metal/MetalConstantBuffers.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/FloatToHalf.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "platform/metal/MetalDevice.h"

namespace
{
// Integer division drops the remainder: 100 with alignment 64 gives 163 / 64 * 64 = 128, while 128
// stays 128. The alignment must not be 0.
uint32_t RoundUp(uint32_t value, uint32_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

// Leaves the block size and the stage offsets alone, so a block already laid out moves whole to
// offset 0 of the new buffer. Its bytes are not moved; CopyBlockForward does that itself. When no
// buffer can be made, m_Mapped is null and the writers skip their work.
void MetalConstantBufferRing::NextBuffer()
{
    m_CurrentIndex = (m_CurrentIndex + 1) % kBufferCount;
    mtl::Ref<mtl::Buffer>& buffer = m_Buffers[m_CurrentIndex];
    // A buffer of a frame the GPU has not finished is left to it: the command buffers that
    // read it keep it alive.
    if (!buffer || m_BufferFrames[m_CurrentIndex] > m_CompletedFrame)
    {
        buffer = m_Device != nullptr ? m_Device->NewBuffer(kBufferBytes, mtl::kResourceOptionCPUCacheModeDefault)
                                     : nullptr;
        if (buffer)
            buffer->SetLabel(FormatString("ConstBuffer_%i", (int)m_CurrentFrame));
    }
    // The stamp is what the test above compares when the ring comes round again. A frame that
    // needs a fifth buffer finds its own stamp, newer than the completed frame, and so gets a new
    // buffer instead of overwriting its first.
    m_BufferFrames[m_CurrentIndex] = m_CurrentFrame;
    m_Mapped = buffer ? static_cast<uint8_t*>(buffer->Contents()) : nullptr;
    m_BlockOffset = 0;
}

void MetalConstantBufferRing::EnsureBuffer()
{
    if (m_Mapped == nullptr)
        NextBuffer();
}

// SetCompletedFrame has to be called before this, since NextBuffer decides with that number
// whether the buffer can be reused. The current frame is set first for the same reason: NextBuffer
// stamps and labels the buffer with it.
void MetalConstantBufferRing::BeginFrame(uint32_t frame)
{
    ++m_BlockRevision;
    m_CurrentFrame = frame;
    NextBuffer();
    m_BlockSize = 0;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0u);
    std::fill(std::begin(m_StageBytes), std::end(m_StageBytes), 0u);
}

// Steps past the whole current block, because draws already encoded may still read it. The offset
// can reach the end of the buffer here; EndBlock moves a block that does not fit.
void MetalConstantBufferRing::BeginBlock()
{
    ++m_BlockRevision;
    m_BlockOffset += m_BlockSize;
    m_BlockSize = 0;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0u);
    std::fill(std::begin(m_StageBytes), std::end(m_StageBytes), 0u);
}

// Call it between BeginBlock and EndBlock. Stages lie in the order of the calls: 200 bytes for the
// vertex stage and then 100 for the fragment stage give offsets 0 and 200 and a block size of 300.
void MetalConstantBufferRing::ReserveStage(int stage, uint32_t bytes)
{
    if (!IsStage(stage))
        return;
    // A block never outgrows a buffer: what a program declares beyond it is not kept.
    m_StageOffsets[stage] = m_BlockSize;
    // With 500000 bytes taken, a request for 30000 keeps 24288. Writers check against this kept
    // size, not the declared one.
    m_StageBytes[stage] = std::min(bytes, kBufferBytes - m_BlockSize);
    m_BlockSize += m_StageBytes[stage];
}

void MetalConstantBufferRing::EndBlock()
{
    m_BlockSize = std::min(RoundUp(m_BlockSize, kBlockAlignment), kBufferBytes);
    EnsureBuffer();
    // Changing buffers costs no copy at this point, as the new block has no values yet. A block of
    // 320 bytes at 524032 would end at 524352, past 524288, so it starts the next buffer.
    if ((uint64_t)m_BlockOffset + m_BlockSize > kBufferBytes)
        NextBuffer();
}

void MetalConstantBufferRing::Bind(int stage, mtl::RenderCommandEncoder& encoder)
{
    // An allocation that failed earlier is tried again here.
    if (m_Mapped == nullptr)
        NextBuffer();
    mtl::Buffer* buffer = m_Buffers[m_CurrentIndex].Get();
    const bool vertex = stage == 1;
    const int side = vertex ? 0 : 1;
    // Stage offsets are relative to the block: a block at 640 with the fragment stage at 200 binds
    // at 840.
    const uint64_t offset = (uint64_t)m_BlockOffset + m_StageOffsets[vertex ? 1 : 2];
    // Moving the offset of the buffer bound is what Metal does cheapest.
    if (m_BoundEncoders[side] == encoder.GetId() && m_BoundBuffers[side] == buffer)
    {
        if (vertex)
            encoder.SetVertexBufferOffset(offset, 0);
        else
            encoder.SetFragmentBufferOffset(offset, 0);
        return;
    }
    // Remembering both the encoder and the buffer matters: a new encoder starts with nothing
    // bound, and the ring can change buffers in the middle of an encoder. Either change needs the
    // full call below.
    m_BoundEncoders[side] = encoder.GetId();
    m_BoundBuffers[side] = buffer;
    if (vertex)
        encoder.SetVertexBuffer(buffer, offset, 0);
    else
        encoder.SetFragmentBuffer(buffer, offset, 0);
}

// Run it after the draw's constants are written and bound. The bound offset still points at the
// old block, while the next writes go to the copy: a block of 320 bytes at 640 is copied to 960.
// Stage offsets stay valid because they are relative, and the block revision stays the same
// because the contents do.
void MetalConstantBufferRing::CopyBlockForward()
{
    if (m_BlockSize == 0 || m_Mapped == nullptr)
        return;
    const uint8_t* from = m_Mapped + m_BlockOffset;
    const uint32_t offset = m_BlockOffset + m_BlockSize;
    if ((uint64_t)offset + m_BlockSize > kBufferBytes)
    {
        // The old buffer stays alive for the copy even when the ring lets it go.
        mtl::Ref<mtl::Buffer> kept = m_Buffers[m_CurrentIndex];
        // NextBuffer has already set the block offset to 0, so this path returns without setting
        // it.
        NextBuffer();
        if (m_Mapped != nullptr)
            std::memcpy(m_Mapped, from, m_BlockSize);
        return;
    }
    // Blocks follow one another: the copy never overlaps its source.
    std::memcpy(m_Mapped + offset, from, m_BlockSize);
    m_BlockOffset = offset;
}

void MetalConstantBufferRing::Release()
{
    for (mtl::Ref<mtl::Buffer>& buffer : m_Buffers)
        buffer = nullptr;
    // The new count makes BeforeDrawCall write the built-ins again, as the bytes that held them
    // are gone. The bound buffers are forgotten too, so that a later buffer at the same address is
    // not taken for one already bound.
    ++m_BlockRevision;
    std::fill(std::begin(m_BoundBuffers), std::end(m_BoundBuffers), nullptr);
    m_Mapped = nullptr;
    m_BlockOffset = 0;
    m_BlockSize = 0;
}

// The pointer leads into the memory the GPU reads, at the current block. Fetch it again for each
// draw, since CopyBlockForward and NextBuffer move the block. On null, bytes is 0.
uint8_t* MetalConstantBufferRing::GetStageConstants(int stage, int& bytes)
{
    bytes = 0;
    if (!IsStage(stage) || m_Mapped == nullptr)
        return nullptr;
    bytes = (int)m_StageBytes[stage];
    return m_Mapped + m_BlockOffset + m_StageOffsets[stage];
}

// The device's side: programs laid out in blocks, the built-in and material values written
// per draw, and the fog buffer.

namespace
{
// The stage kind is checked before the static_cast, which checks nothing itself. Any other kind of
// program becomes null, and the loops over stages then skip it.
GpuProgramMetal* AsMetalProgram(GpuProgram* program)
{
    return program != nullptr && program->GetStageKind() == GpuProgramMetal::kMetalProgramKind
               ? static_cast<GpuProgramMetal*>(program)
               : nullptr;
}

// The first value parameter of the property in the list's first constant buffer, the only
// one Metal programs read.
const ValueParameter* FindConstantParam(const GpuProgramParamList& params, int32_t property)
{
    const std::vector<ConstantBufferParameters>& buffers = params.GetConstantBuffers();
    if (buffers.empty())
        return nullptr;
    for (const ValueParameter& param : buffers[0].valueParams)
        if (param.nameID == property)
            return &param;
    return nullptr;
}

// A matrix that does not fit whole is dropped, never cut: its 64 bytes fit at offset 192 of 256,
// but not at 196. This also covers stages whose reservation was shortened.
void WriteMatrix(uint8_t* constants, int bytes, int offset, const Matrix4x4f& matrix)
{
    if (constants != nullptr && offset >= 0 && (int64_t)offset + (int64_t)sizeof(matrix.m_Data) <= bytes)
        std::memcpy(constants + offset, matrix.m_Data, sizeof(matrix.m_Data));
}

// Takes at most 16 values, the size of the local array. Copying the halves with memcpy lets the
// destination have any alignment.
void WriteHalves(uint8_t* destination, const float* values, int count)
{
    uint16_t halves[16];
    FloatToHalfArray(halves, values, (size_t)count);
    std::memcpy(destination, halves, sizeof(uint16_t) * (size_t)count);
}
} // namespace

uint8_t* GfxDeviceMetal::GetStageConstants(int stage, int& bytes)
{
    return m_ConstantRing.GetStageConstants(stage, bytes);
}

void GfxDeviceMetal::StartFrameResources(uint32_t frame)
{
    // Read once, so that all the rings judge their buffers by the same number even if the GPU
    // completes a frame meanwhile.
    const uint32_t completed = GetMetalCompletedFrame();
    m_ConstantRing.SetCompletedFrame(completed);
    m_ConstantRing.BeginFrame(frame);
    m_SharedIndexRing.StartFrame(frame, completed);
    if (m_DynamicVBO)
        m_DynamicVBO->StartFrame(frame, completed);
}

void GfxDeviceMetal::SetShadersThreadable(const VertexChannelMap& channels,
                                          GpuProgram* const programs[kShaderTypeCount],
                                          const GpuProgramParamList* const params[kShaderTypeCount],
                                          const uint8_t* const paramBuffers[kShaderTypeCount])
{
    m_Channels = channels;
    EnsureMetalRenderPass();
    m_ConstantRing.BeginBlock();
    for (int stage = kShaderVertex; stage < kShaderTypeCount; ++stage)
    {
        GpuProgramMetal* program = programs != nullptr ? AsMetalProgram(programs[stage]) : nullptr;
        const GpuProgramParamList* list = params != nullptr ? params[stage] : nullptr;
        m_CurrentPrograms[stage] = program;
        m_UserPrograms[stage] = program;
        m_CurrentParams[stage] = list;
        // A negative size would turn into a huge unsigned one, hence the clamp to 0. A stage
        // without a program or constants reserves nothing.
        if (program != nullptr && list != nullptr && !list->GetConstantBuffers().empty())
            m_ConstantRing.ReserveStage(stage, (uint32_t)std::max(list->GetConstantBuffers()[0].size, 0));
    }
    m_ConstantRing.EndBlock();
    // A second loop is needed because EndBlock may still move the block to another buffer; values
    // written during the reservations would be left behind.
    for (int stage = kShaderVertex; stage < kShaderTypeCount; ++stage)
        if (m_CurrentPrograms[stage] != nullptr && m_CurrentParams[stage] != nullptr)
            m_CurrentPrograms[stage]->ApplyGpuProgram(*m_CurrentParams[stage],
                                                       paramBuffers != nullptr ? paramBuffers[stage] : nullptr);
}

// Needs current parameters for the stage. A register index is a byte offset into the stage's
// constants, and a negative one means the program does not use the value, so its matrix is not
// computed.
void GfxDeviceMetal::WriteBuiltinMatricesMetal(int stage, uint8_t* constants, int bytes)
{
    const BuiltinParamBindings& bindings = m_CurrentParams[stage]->GetBuiltinBindings();
    auto wanted = [&](int slot) { return bindings.matrices[slot].registerIndex; };
    const Matrix4x4f& world = m_WorldMatrix;
    const Matrix4x4f& worldView = m_WorldViewMatrix;
    const float inverseScale = m_BuiltinParamValues.GetInstanceScale().w;

    if (int offset = wanted(kShaderInstanceMatMVP); offset >= 0)
    {
        Matrix4x4f mvp = m_DeviceProjectionMatrix;
        Matrix4x4MultiplyInPlace(mvp, worldView);
        WriteMatrix(constants, bytes, offset, mvp);
    }
    if (int offset = wanted(kShaderInstanceMatMV); offset >= 0)
        WriteMatrix(constants, bytes, offset, worldView);
    if (int offset = wanted(kShaderInstanceMatObject2World); offset >= 0)
        WriteMatrix(constants, bytes, offset, world);
    if (int offset = wanted(kShaderInstanceMatWorld2Object); offset >= 0)
    {
        // The scale is applied to a copy, because the bindings further down still need the plain
        // world matrix.
        Matrix4x4f scaled = world;
        ApplyInverseScale(scaled, m_NormalizationMode, inverseScale);
        Matrix4x4f inverse;
        InvertOrIdentity(scaled, inverse);
        WriteMatrix(constants, bytes, offset, inverse);
    }
    if (int offset = wanted(kShaderInstanceMatTransMV); offset >= 0)
    {
        Matrix4x4f transposed = worldView;
        Matrix4x4Transpose(transposed);
        WriteMatrix(constants, bytes, offset, transposed);
    }
    if (int offset = wanted(kShaderInstanceMatInvTransMV); offset >= 0)
    {
        Matrix4x4f scaled = worldView;
        ApplyInverseScale(scaled, m_NormalizationMode, inverseScale);
        Matrix4x4f inverse;
        InvertOrIdentity(scaled, inverse);
        Matrix4x4Transpose(inverse);
        WriteMatrix(constants, bytes, offset, inverse);
    }
    for (int unit = 0; unit < kFixedFunctionUnits; ++unit)
    {
        const int offset = wanted(kShaderInstanceMatTexture0 + unit);
        if (offset < 0)
            continue;
        Matrix4x4f matrix;
        if (unit < m_TextureUnitCount)
        {
            const MetalTextureUnitState& record = m_TextureUnits[unit];
            matrix = ComputeTextureUnitMatrix(record.texGen, record.identityMatrix != 0, record.matrix, worldView,
                                              world);
        }
        else
        {
            // Units beyond the device's count still get a matrix, so the program does not read
            // bytes left there by earlier contents of the buffer.
            Matrix4x4SetIdentity(matrix);
        }
        WriteMatrix(constants, bytes, offset, matrix);
    }
    if (int offset = wanted(kShaderInstanceMatNormalMatrix); offset >= 0)
    {
        Matrix4x4f normal = worldView;
        // Elements 12 to 14 hold the translation, which must not affect normals, as they are
        // directions.
        normal.m_Data[12] = normal.m_Data[13] = normal.m_Data[14] = 0.0f;
        ApplyInverseScale(normal, m_NormalizationMode, inverseScale);
        WriteMatrix(constants, bytes, offset, normal);
    }
    const BuiltinVectorBinding& scale = bindings.instanceScale;
    if (scale.registerIndex >= 0 && constants != nullptr)
    {
        const int count = std::clamp((int)scale.dimension, 1, 4);
        // Three components at offset 244 of 256 end exactly at 256 and are written; four would end
        // at 260 and are skipped.
        if ((int64_t)scale.registerIndex + 4 * count <= bytes)
            std::memcpy(constants + scale.registerIndex, &m_BuiltinParamValues.GetInstanceScale().x,
                        sizeof(float) * (size_t)count);
    }
}

// Runs once per stage over the same pending list, since each stage may place a property at a
// different offset or not have it at all. The list must stay intact until the last stage is done;
// BeforeDrawCall clears it.
void GfxDeviceMetal::UploadMaterialPropertiesMetal(int stage)
{
    const GpuProgramParamList& params = *m_CurrentParams[stage];
    int bytes = 0;
    uint8_t* constants = m_ConstantRing.GetStageConstants(stage, bytes);
    ForEachPendingRendererProperty([&](const PendingRendererProperty& pending) {
        if (pending.kind == kRendererPropertyTexture)
        {
            const TextureParameter* texture =
                params.FindTextureParam(pending.property, (TextureDimension)pending.detail);
            if (texture != nullptr)
                SetTexture((ShaderType)stage, texture->index, texture->samplerIndex, pending.GetTexture(),
                           texture->dimension, std::numeric_limits<float>::infinity());
            // Leaves only the lambda, so the walk goes on with the next property.
            return;
        }
        const ValueParameter* param = FindConstantParam(params, pending.property);
        if (param == nullptr || constants == nullptr || param->index < 0)
            return;
        if (pending.kind == kRendererPropertyMatrix)
        {
            const bool half = param->type == kMetalParamHalf;
            // Sixteen halves take 32 bytes and sixteen floats 64: in 256 bytes a half matrix can
            // start as late as 224, a float one at 192.
            if (param->rows < 2 || pending.available < 16 || (int64_t)param->index + (half ? 32 : 64) > bytes)
                return;
            if (half)
                WriteHalves(constants + param->index, pending.values, 16);
            else
                std::memcpy(constants + param->index, pending.values, 64);
        }
        else if (pending.kind == kRendererPropertyVector)
        {
            // A property of one value fills x only.
            const bool single = pending.detail == 1;
            const float* v = pending.values;
            if (param->rows != 1 || pending.available < (single ? 1u : 4u))
                return;
            // A single value of 0.5 becomes (0.5, 0, 0, 0), so a wider parameter keeps no
            // components of an earlier value. The other three are not read, as only one may be
            // available.
            const float vector[4] = {v[0], single ? 0.0f : v[1], single ? 0.0f : v[2], single ? 0.0f : v[3]};
            const int count = std::clamp((int)param->columns, 1, 4);
            if ((int64_t)param->index + (int64_t)count * MetalParamComponentBytes(param->type) > bytes)
                return;
            WriteMetalConstant(constants + param->index, vector, count, param->type);
        }
    });
}

void GfxDeviceMetal::BeforeDrawCall()
{
    // The product is rebuilt only when one of the two low bits is set; the other bits are left as
    // they are.
    if (m_MatrixDirty & 3)
    {
        m_WorldViewMatrix = m_ViewMatrix;
        Matrix4x4MultiplyInPlace(m_WorldViewMatrix, m_WorldMatrix);
        m_MatrixDirty &= ~3u;
    }
    MetalBackEnd& backEnd = GetMetalBackEnd();
    if (backEnd.passState != kMetalPassEncoding)
        EnsureMetalRenderPass();
    // Read after EnsureMetalRenderPass, which may have changed the encoder. Without an encoder the
    // constants are still written and copied forward, and only the binding is skipped.
    mtl::RenderCommandEncoder* encoder = backEnd.renderEncoder.Get();
    // The block is a copy of the last draw's: built-ins of the same inputs are there already.
    const bool builtinsWritten = m_WrittenBuiltinRevision == m_BuiltinRevision &&
                                 m_WrittenBlockRevision == m_ConstantRing.GetBlockRevision();
    for (int stage = kShaderVertex; stage < kShaderTypeCount; ++stage)
    {
        if (m_CurrentPrograms[stage] == nullptr || m_CurrentParams[stage] == nullptr)
            continue;
        m_StageBindings[stage] = &m_CurrentParams[stage]->GetBuiltinBindings();
        if (!builtinsWritten)
        {
            int bytes = 0;
            uint8_t* constants = m_ConstantRing.GetStageConstants(stage, bytes);
            WriteBuiltinMatricesMetal(stage, constants, bytes);
        }
        // Has to come before CopyBlockForward, which moves the block offset; bound afterwards,
        // this draw would read the copy that the next draw changes.
        if (encoder != nullptr)
            m_ConstantRing.Bind(stage, *encoder);
    }
    // A second draw with the same inputs matches both counts and skips the matrices. A shader
    // change raises the block count and forces them to be written again, even when the inputs are
    // the same.
    m_WrittenBuiltinRevision = m_BuiltinRevision;
    m_WrittenBlockRevision = m_ConstantRing.GetBlockRevision();
    if (!m_PendingProperties.empty())
    {
        for (int stage = kShaderVertex; stage < kShaderTypeCount; ++stage)
            if (m_CurrentPrograms[stage] != nullptr && m_CurrentParams[stage] != nullptr)
                UploadMaterialPropertiesMetal(stage);
        // The values need not stay pending: they are in the block now, and the copies carry them
        // to later draws until new shaders start a block.
        m_PendingProperties.clear();
        m_PendingValues.clear();
    }
    m_ConstantRing.CopyBlockForward();
}

void GfxDeviceMetal::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    const Vector4f values = ComputeFixedFunctionFogParams(fog);
    const float colour[4] = {fog.color.r, fog.color.g, fog.color.b, fog.color.a};
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogColor, Vector4f(colour[0], colour[1], colour[2], colour[3]));
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogParams, values);
    const float written[4] = {values.x, values.y, values.z, values.w};
    // The built-in parameters are set above in either case; only the fog buffer is skipped when
    // nothing changed, so repeated calls use up no entries.
    if (std::memcmp(written, m_LastFogValues, sizeof(written)) == 0 &&
        std::memcmp(colour, m_LastFogColor, sizeof(colour)) == 0)
        return;
    std::memcpy(m_LastFogValues, written, sizeof(written));
    std::memcpy(m_LastFogColor, colour, sizeof(colour));
    // Draws already encoded read the entries before: each change takes the next one.
    m_FogOffset += kFogEntryBytes;
    if (m_FogOffset >= kFogBufferBytes)
        m_FogOffset = 0;
    if (!m_FogBuffer)
        return;
    uint8_t* entry = static_cast<uint8_t*>(m_FogBuffer->Contents()) + m_FogOffset;
    std::memcpy(entry, written, sizeof(written));
    // An entry holds four floats in bytes 0 to 15 and the colour as four halves in bytes 16 to 23.
    WriteHalves(entry + 16, colour, 4);
}

// The fog buffer and the last values stay as they are, so enabling the same fog again finds its
// entry still current.
void GfxDeviceMetal::DisableFog()
{
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}
