/*
 * Keeps vertex and index data in Metal buffers, describes their layout to Metal, and issues the
 * draws of static meshes, caller-supplied indices and per-frame dynamic chunks. A draw binds its
 * vertex streams, looks up or builds a vertex descriptor from the channel map and layout, binds
 * the constant attribute if that descriptor needs it, and draws only if the device's prepare step
 * succeeds. Descriptors are cached in the device by key. Indices that must be converted or split
 * pass through the device's shared index ring. Dynamic chunks follow the order GetChunk,
 * ReleaseChunk, DrawChunk, since each step uses sizes and offsets stored by the one before.
 */
#include "Runtime/GfxDevice/Metal/VertexBufferMetal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalFrames.h"
#include "Runtime/GfxDevice/Metal/MetalContext.h"

namespace
{
// Buffer indices: streams at 1 to 4, the constant attribute at 5.
const int kConstantAttributeBuffer = 5;
// These are input numbers of the channel map, not attribute indices: texture coordinate unit n is
// input 5 + n, so unit 2 is input 7.
const int kFirstTexCoordInput = 5;
// Generic attribute n is input 13 + n; inputs 13 to 28 therefore become attributes 0 to 15.
const int kFirstGenericInput = 13;
const int kLastGenericInput = 28;

// Picks the Metal format from the channel's format and dimension. A combination without a table
// entry gives the invalid format instead of an index outside the table.
mtl::VertexFormat AttributeFormat(const ChannelInfo& channel)
{
    switch (channel.format)
    {
    case kChannelFormatFloat:
    {
        static const mtl::VertexFormat kFloats[] = {mtl::kVertexFormatFloat, mtl::kVertexFormatFloat2,
                                                    mtl::kVertexFormatFloat3, mtl::kVertexFormatFloat4};
        return channel.dimension >= 1 && channel.dimension <= 4 ? kFloats[channel.dimension - 1]
                                                                : mtl::kVertexFormatInvalid;
    }
    case kChannelFormatFloat16:
    {
        // The table starts at two components, so the index is dimension - 2: dimension 3 reads
        // entry 1, Half3. A single half has no entry and is invalid.
        static const mtl::VertexFormat kHalves[] = {mtl::kVertexFormatHalf2, mtl::kVertexFormatHalf3,
                                                    mtl::kVertexFormatHalf4};
        return channel.dimension >= 2 && channel.dimension <= 4 ? kHalves[channel.dimension - 2]
                                                                : mtl::kVertexFormatInvalid;
    }
    // Colours are four normalized bytes whatever dimension the channel states, so a byte of 255
    // reaches the shader as 1.0.
    case kChannelFormatColor:
        return mtl::kVertexFormatUChar4Normalized;
    case kChannelFormatByte:
    {
        // Unlike colours, these bytes are not normalized: a byte of 255 arrives as the number 255.
        // As with halves, the table starts at two components.
        static const mtl::VertexFormat kBytes[] = {mtl::kVertexFormatUChar2, mtl::kVertexFormatUChar3,
                                                   mtl::kVertexFormatUChar4};
        return channel.dimension >= 2 && channel.dimension <= 4 ? kBytes[channel.dimension - 2]
                                                                : mtl::kVertexFormatInvalid;
    }
    default:
        return mtl::kVertexFormatInvalid;
    }
}

// Builds a vertex descriptor from the device's classes; an attribute or layout the framework
// cannot make is left out.
class DescriptorBuilder
{
public:
    // The record's descriptor may be null if it cannot be made. The other methods then do nothing
    // to it, and the cache lookups turn such a record into a null layout.
    DescriptorBuilder() { m_Record.descriptor = NewMetalDescriptor<mtl::VertexDescriptor>(&MetalClasses::vertexDescriptor); }

    void Attribute(int index, mtl::VertexFormat format, uint64_t offset, uint64_t bufferIndex)
    {
        if (!m_Record.descriptor || index < 0 || index >= mtl::kMaxVertexAttributes)
            return;
        mtl::Ref<mtl::VertexAttributeDescriptor> attribute =
            NewMetalDescriptor<mtl::VertexAttributeDescriptor>(&MetalClasses::vertexAttributeDescriptor);
        if (!attribute)
            return;
        attribute->format = format;
        attribute->offset = offset;
        attribute->bufferIndex = bufferIndex;
        m_Record.descriptor->SetAttribute(index, attribute);
    }

    // Four floats of the constant attribute, read by every vertex.
    void ConstantAttribute(int index)
    {
        // Offset 0 for each constant attribute means that several of them in one descriptor read
        // the same four floats.
        Attribute(index, mtl::kVertexFormatFloat4, 0, kConstantAttributeBuffer);
        // This flag has two readers: Finish adds the layout of the constant buffer, and
        // BindConstantAttributeMetal binds the buffer before the draw.
        m_Record.usesConstantAttribute = 1;
    }

    // The index is the buffer index that attributes name as bufferIndex, so the two must agree for
    // an attribute to find its stride.
    void Layout(int index, uint64_t stride, mtl::VertexStepFunction step, uint64_t rate)
    {
        if (!m_Record.descriptor)
            return;
        mtl::Ref<mtl::VertexBufferLayoutDescriptor> layout =
            NewMetalDescriptor<mtl::VertexBufferLayoutDescriptor>(&MetalClasses::vertexBufferLayoutDescriptor);
        if (!layout)
            return;
        layout->stride = stride;
        layout->stepFunction = step;
        layout->stepRate = rate;
        m_Record.descriptor->SetLayout(index, layout);
    }

    // Hands the record over by move, so the builder is done after this call.
    MetalVertexDescriptorRecord Finish()
    {
        // The stride of 16 is the four floats of the attribute. Metal requires a step rate of 0
        // with the constant step function.
        if (m_Record.usesConstantAttribute)
            Layout(kConstantAttributeBuffer, 16, mtl::kVertexStepFunctionConstant, 0);
        return std::move(m_Record);
    }

private:
    MetalVertexDescriptorRecord m_Record;
};

// True when the source can index the channel table. Other values mean that no mesh channel feeds
// the input, which then reads the constant attribute if it is used.
bool IsChannelSource(int source)
{
    return source >= 0 && source < kShaderChannelCount;
}

// Primitives counted for a draw of the topology.
int32_t Primitives(uint32_t indexCount, GfxPrimitiveType topology)
{
    return GetPrimitiveCount((int32_t)indexCount, topology);
}

// The indices of one piece of a draw that must be split at primitive boundaries: as many
// whole primitives as fit the limit, and how far the next piece starts (strips repeat their
// last vertices; a triangle strip keeps its winding by starting on an even index).
void NextPiece(GfxPrimitiveType topology, uint32_t remaining, uint32_t limit, uint32_t& count, uint32_t& advance)
{
    // With a limit of 11, a triangle strip of 25 indices takes 10 and advances 8, takes 10 and
    // advances 8, then takes the last 9: 8 + 8 + 7 triangles, the 23 of the whole strip. A line
    // strip repeats one index instead of two. Lists repeat nothing, so their limit is rounded down
    // to whole primitives, 9 indices for triangles.
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        count = std::min(remaining, limit & ~1u);
        // The last piece advances by its full count; stepping back by two there would leave the
        // caller's loop with the same two indices for ever.
        advance = count == remaining ? count : count - 2;
        return;
    case kPrimitiveLineStrip:
        count = std::min(remaining, limit);
        advance = count == remaining ? count : count - 1;
        return;
    case kPrimitiveLines:
        count = std::min(remaining, limit & ~1u);
        break;
    case kPrimitivePoints:
        count = std::min(remaining, limit);
        break;
    default:
        count = std::min(remaining, limit / 3 * 3);
        break;
    }
    advance = count;
}

// Quads as indexed triangles: 1.5 times the indices, index type 16 bits.
const uint32_t kSharedIndexLimit = GfxDeviceMetal::kSharedIndexBytes / 2;
} // namespace

// Quads have no Metal type and fall to the default, so their indices must already form a triangle
// list when this type is used.
mtl::PrimitiveType MetalPrimitiveType(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        return mtl::kPrimitiveTypeTriangleStrip;
    case kPrimitiveLines:
        return mtl::kPrimitiveTypeLine;
    case kPrimitiveLineStrip:
        return mtl::kPrimitiveTypeLineStrip;
    case kPrimitivePoints:
        return mtl::kPrimitiveTypePoint;
    default:
        return mtl::kPrimitiveTypeTriangle;
    }
}

// Turns a layout key into a descriptor in two passes: attributes for the used inputs, then layouts
// for the streams those attributes read. The result depends on the key alone, which is what allows
// it to be cached.
MetalVertexDescriptorRecord BuildLayoutDescriptorMetal(const MetalLayoutKey& key)
{
    const VertexChannelMap& map = key.channels;
    // One fixed-function input fed by a mesh channel is enough to choose the fixed-function range
    // for the whole layout; the generic inputs are then not looked at.
    bool fixedFunction = false;
    for (int input = kFirstFixedFunctionInputMetal; input <= kLastFixedFunctionInputMetal; ++input)
        fixedFunction = fixedFunction || IsChannelSource(map.sources[input]);
    const int first = fixedFunction ? kFirstFixedFunctionInputMetal : kFirstGenericInput;
    const int last = fixedFunction ? kLastFixedFunctionInputMetal : kLastGenericInput;

    DescriptorBuilder builder;
    bool streamUsed[kMaxVertexStreams] = {};
    int nextAttribute = 0;
    for (int input = first; input <= last; ++input)
    {
        bool used = (map.targetMask >> input) & 1;
        int source = map.sources[input];
        if (fixedFunction && input >= kFirstTexCoordInput)
        {
            // Generated coordinates read positions or normals, whether or not the map feeds
            // the unit.
            const int unit = input - kFirstTexCoordInput;
            // Position is tested first, so it wins when a unit's bit is set in both masks.
            if ((key.texGenPositionMask >> unit) & 1)
            {
                source = kShaderChannelVertex;
                used = true;
            }
            else if ((key.texGenNormalMask >> unit) & 1)
            {
                source = kShaderChannelNormal;
                used = true;
            }
        }
        if (!used)
            continue;
        // Fixed-function attributes are packed in input order: three used inputs get 0, 1 and 2
        // whatever gaps lie between them. Generic attributes keep their place, so input 15 is
        // attribute 2 even if 13 and 14 are unused.
        const int index = fixedFunction ? nextAttribute++ : input - kFirstGenericInput;
        const ChannelInfo* channel = IsChannelSource(source) ? &key.channelTable[source] : nullptr;
        // A used input still needs an attribute when the mesh has no data for it. The stream test
        // also keeps the index into streamUsed within its bounds.
        if (channel == nullptr || !channel->IsValid() || channel->stream >= kMaxVertexStreams)
        {
            builder.ConstantAttribute(index);
            continue;
        }
        // Stream s is bound at buffer s + 1, so stream 0 is buffer 1. BindAndPrepare and the
        // layouts below use the same shift.
        builder.Attribute(index, AttributeFormat(*channel), channel->offset, (uint64_t)channel->stream + 1);
        streamUsed[channel->stream] = true;
    }
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        // The mask holds one stride byte per stream: 0x0C20 means 32 bytes for stream 0 and 12 for
        // stream 1.
        const uint32_t stride = (key.strideMask >> (8 * stream)) & 0xFF;
        if (streamUsed[stream] && stride != 0)
            builder.Layout(stream + 1, stride, mtl::kVertexStepFunctionPerVertex, 1);
    }
    return builder.Finish();
}

// Describes the fixed vertex of immediate mode: position at byte 0, normal at 12, colour at 24,
// and texture coordinates of three floats from 28 on. The attribute indices are packed in the
// order they are added, which differs from the order in memory.
MetalVertexDescriptorRecord BuildImmediateDescriptorMetal(const MetalImmediateKey& key)
{
    DescriptorBuilder builder;
    int index = 0;
    // The order of the generated programs' attributes: position, colour, normal, texture
    // coordinates.
    if (key.sourceMask & (1u << kShaderChannelVertex))
        builder.Attribute(index++, mtl::kVertexFormatFloat3, 0, 1);
    if (key.sourceMask & (1u << kShaderChannelColor))
        builder.Attribute(index++, mtl::kVertexFormatUChar4Normalized, 24, 1);
    if (key.sourceMask & (1u << kShaderChannelNormal))
        builder.Attribute(index++, mtl::kVertexFormatFloat3, 12, 1);
    // A positive unit count gives each of those units an attribute, up to the number the vertex
    // holds. Otherwise two units are considered, and each is added only if the source mask or a
    // generated coordinate asks for it.
    const int units = key.unitCount > 0 ? std::min(key.unitCount, GfxDeviceMetal::kImmediateTexCoords) : 2;
    for (int unit = 0; unit < units; ++unit)
    {
        const bool position = (key.texGenPositionMask >> unit) & 1;
        const bool normal = (key.texGenNormalMask >> unit) & 1;
        if (key.unitCount <= 0 && !position && !normal &&
            !(key.sourceMask & (1u << (kShaderChannelTexCoord0 + unit))))
            continue;
        // Generated coordinates reread the position or normal bytes of the same vertex. Without
        // generation, unit 2 lies at 28 + 24 = 52.
        const uint64_t offset = position ? 0 : normal ? 12 : 28 + 12 * (uint64_t)unit;
        builder.Attribute(index++, mtl::kVertexFormatFloat3, offset, 1);
    }
    // The immediate vertex stores no tangent, so the attribute is fed from the constant buffer to
    // keep the shader input filled.
    if (key.sourceMask & (1u << kShaderChannelTangent))
        builder.ConstantAttribute(index++);
    builder.Layout(1, GfxDeviceMetal::kImmediateVertexBytes, mtl::kVertexStepFunctionPerVertex, 1);
    return builder.Finish();
}

MetalVBO::~MetalVBO() = default;

// Replaces the streams, channel table and vertex count together, as later draws combine them. If
// the layout check fails, the previous mesh stays whole.
void MetalVBO::UpdateVertexData(const VertexBufferData& data)
{
    bool kept[kMaxVertexStreams] = {};
    // A stream is kept only if it has bytes. The product is taken in 64 bits so that it cannot
    // wrap, and a negative vertex count is treated as none.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        kept[s] = (uint64_t)data.streams[s].stride * (uint64_t)std::max(data.vertexCount, 0) != 0;
    // The data must hold what the layout says before anything is read or changed.
    if (!CheckVertexDataLayout(data, kept))
        return;

    m_StrideMask = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const uint64_t bytes = kept[s] ? (uint64_t)data.streams[s].stride * (uint64_t)data.vertexCount : 0;
        m_Streams[s] = data.streams[s];
        if (bytes == 0)
        {
            // Dropping the buffer matters: BindAndPrepare binds the streams that have one, and a
            // draw is given up when stream 0 has none.
            m_StreamBuffers[s] = nullptr;
            continue;
        }
        // Without source data the buffer still gets its size, and the contents can be written
        // later through MapVertexStream.
        const uint8_t* source = data.buffer != nullptr ? data.buffer + data.streams[s].offset : nullptr;
        m_Device.UpdateMetalBuffer(m_StreamBuffers[s], source, bytes);
        m_StrideMask |= (uint32_t)data.streams[s].stride << (8 * s);
    }
    // The table is copied because each draw needs it for its layout key, after the caller's data
    // may be gone.
    std::memcpy(m_ChannelTable, data.channels, sizeof(m_ChannelTable));
    m_VertexCount = (uint32_t)data.vertexCount;
}

// Indices are 16 bits, so 6 indices take 12 bytes. An empty or null list drops the buffer, and
// DrawVBO then returns without drawing.
void MetalVBO::UpdateIndexData(const IndexBufferData& indices)
{
    if (indices.indices == nullptr || indices.count <= 0)
    {
        m_IndexBuffer = nullptr;
        m_IndexByteLength = 0;
        return;
    }
    const uint64_t bytes = 2 * (uint64_t)indices.count;
    m_Device.UpdateMetalBuffer(m_IndexBuffer, indices.indices, bytes);
    // A buffer that could not be made leaves the length at 0, which keeps the length usable as the
    // bound for DrawVBO's range check.
    m_IndexByteLength = m_IndexBuffer ? (uint32_t)bytes : 0;
}

// The common start of both mesh draws. A false result means nothing may be drawn. The descriptor
// is looked up at each draw because the channel map and the generated-coordinate masks can change
// between draws of the same mesh.
bool MetalVBO::BindAndPrepare(const VertexChannelMap& channels)
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamBuffers[s])
            m_Device.SetVertexStreamMetal(s + 1, m_StreamBuffers[s].Get(), 0);
    const MetalVertexDescriptorRecord* layout = m_Device.GetLayoutDescriptorMetal(channels, m_ChannelTable, m_StrideMask);
    m_Device.BindConstantAttributeMetal(layout);
    return m_Device.PrepareDrawMetal(layout, channels);
}

// Draws a byte range of the mesh's own index buffer. Most topologies use that buffer directly;
// quads are rewritten as triangles in the shared index ring, piece by piece.
void MetalVBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (m_IndexByteLength == 0)
        return;
    if (!m_StreamBuffers[0] || !m_IndexBuffer)
    {
        PrintConsole("metal: VB or IB is null\n");
        return;
    }
    // The range comes from the mesh: indices past the buffer, or not on an index, are not
    // drawn (quads are read from the buffer's memory).
    if ((firstIndexByte & 1) != 0 || (uint64_t)firstIndexByte + 2 * (uint64_t)indexCount > m_IndexByteLength)
    {
        ErrorString("metal: draw of indices past the index buffer refused");
        return;
    }
    if (!BindAndPrepare(channels))
        return;
    mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
    if (topology == kPrimitiveQuads)
    {
        const uint16_t* quads =
            reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(m_IndexBuffer->Contents()) + firstIndexByte);
        // A quad becomes six indices: the shared index space takes this many at a time.
        const uint32_t quadsPerPiece = kSharedIndexLimit / 6;
        // The division drops one to three indices left over after the last whole quad.
        uint32_t remaining = indexCount / 4;
        while (remaining > 0)
        {
            const uint32_t quadCount = std::min(remaining, quadsPerPiece);
            MetalBufferRing& ring = m_Device.GetSharedIndexRing();
            uint32_t bytes = 0;
            uint16_t* destination = m_Device.ReserveSharedIndices(quadCount * 6, bytes);
            if (destination == nullptr)
                break;
            // The offset is taken after the reservation, which settles where the indices go, and
            // before Advance moves on past them.
            const uint64_t offset = ring.GetWriteOffset();
            uint16_t* end = ConvertQuadsToTriangles(destination, bytes, quads, quadCount);
            // The length comes from the end pointer the conversion returns, so the draw covers
            // exactly the indices written. Two quads written in full give 12 indices, or 24 bytes.
            const uint64_t written = (uint64_t)(end - destination) * sizeof(uint16_t);
            encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, written / 2, mtl::kIndexTypeUInt16,
                                           ring.GetBuffer(), offset);
            ring.Advance(written);
            quads += 4 * quadCount;
            remaining -= quadCount;
        }
    }
    else
    {
        encoder->DrawIndexedPrimitives(MetalPrimitiveType(topology), indexCount, mtl::kIndexTypeUInt16,
                                       m_IndexBuffer.Get(), firstIndexByte);
    }
    m_Device.GetFrameStats().AddDraw(Primitives(indexCount, topology), (int32_t)vertexCount, 0);
}

// Draws the mesh's vertices with indices from the caller. They are copied into the shared index
// ring, so the caller's array is needed only during the call.
void MetalVBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t drawVertexCount)
{
    if (!m_StreamBuffers[0])
    {
        PrintConsole("metal: VB is null\n");
        return;
    }
    if (indices == nullptr || indexCount == 0)
        return;
    if (!BindAndPrepare(channels))
        return;
    mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
    // Quads are drawn as the triangle list of their indices.
    const GfxPrimitiveType drawn = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    // Each turn copies and draws one piece. The start moves by advance, not count, so that strips
    // overlap and no primitive is lost at a cut.
    uint32_t start = 0;
    while (start < indexCount)
    {
        uint32_t count = 0, advance = 0;
        NextPiece(drawn, indexCount - start, kSharedIndexLimit, count, advance);
        // A piece that takes or advances nothing would repeat without end.
        if (count == 0 || advance == 0)
            break;
        MetalBufferRing& ring = m_Device.GetSharedIndexRing();
        uint32_t bytes = 0;
        uint16_t* destination = m_Device.ReserveSharedIndices(count, bytes);
        if (destination == nullptr)
            break;
        const uint64_t offset = ring.GetWriteOffset();
        std::memcpy(destination, indices + start, 2 * (size_t)count);
        encoder->DrawIndexedPrimitives(MetalPrimitiveType(drawn), count, mtl::kIndexTypeUInt16, ring.GetBuffer(),
                                       offset);
        ring.AdvanceAligned(2 * (uint64_t)count);
        start += advance;
    }
    m_Device.GetFrameStats().AddDraw(Primitives(indexCount, topology), (int32_t)drawVertexCount, 0);
}

// Lends the stream buffer's own memory, not a copy, so what is written there needs no upload and
// UnmapVertexStream has nothing to do. The pointer must not be kept across an UpdateVertexData
// call, which can replace the buffer.
bool MetalVBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams || !m_StreamBuffers[stream])
    {
        PrintConsole("metal: attempt to map null vertex buffer\n");
        return false;
    }
    out.buffer = static_cast<uint8_t*>(m_StreamBuffers[stream]->Contents());
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = m_VertexCount;
    return true;
}

void MetalVBO::UnmapVertexStream(unsigned) {}

// Counts the index bytes and the stride times vertex count of each stream with a buffer. The sum
// is made in 64 bits and capped, so a large mesh does not report a negative size.
int MetalVBO::GetRuntimeMemorySize() const
{
    uint64_t bytes = m_IndexByteLength;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_StreamBuffers[s])
            bytes += (uint64_t)m_Streams[s].stride * m_VertexCount;
    return (int)std::min<uint64_t>(bytes, INT32_MAX);
}

// The object is created at the first GetDynamicVBO call, which can come in the middle of a frame,
// so the rings are started on the current frame here. They need their device before that.
DynamicMetalVBO::DynamicMetalVBO(GfxDeviceMetal& device)
    : m_Device(device), m_VertexRing(kVertexBufferBytes), m_IndexRing(kIndexBufferBytes)
{
    mtl::Device* metal = static_cast<mtl::Device*>(device.GetNativeDevicePointer());
    m_VertexRing.SetDevice(metal);
    m_IndexRing.SetDevice(metal);
    StartFrame(GetMetalCurrentFrame(), GetMetalCompletedFrame());
}

void DynamicMetalVBO::StartFrame(uint32_t frame, uint32_t completedFrame)
{
    m_VertexRing.StartFrame(frame, completedFrame);
    m_IndexRing.StartFrame(frame, completedFrame);
}

// Lends room for the largest size the caller may write. The rings do not move on here;
// ReleaseChunk does that with the sizes really used. Render modes 1 and 2 draw without caller
// indices, so they get a null index pointer even if indices were asked for.
bool DynamicMetalVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                               void** outVertices, void** outIndices)
{
    m_LendedChunk = true;
    m_LastChunkChannelMask = channelMask;
    m_LastRenderMode = renderMode;
    m_LastChunkStride = VertexChannelsDefaultStride(channelMask);
    // A maximum of 0 vertices still reserves room for 8.
    const uint64_t vertexBytes = (uint64_t)m_LastChunkStride * (maxVertices != 0 ? maxVertices : 8);
    uint8_t* vertices = m_VertexRing.Reserve(vertexBytes);
    m_VertexChunkOffset = (uint32_t)m_VertexRing.GetWriteOffset();
    uint8_t* indices = nullptr;
    const bool indexed = maxIndices != 0 && renderMode != 1 && renderMode != 2;
    if (indexed)
    {
        indices = m_IndexRing.Reserve(2 * (uint64_t)maxIndices);
        m_IndexChunkOffset = (uint32_t)m_IndexRing.GetWriteOffset();
    }
    if (outVertices != nullptr)
        *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    // Room Metal cannot give (more than its largest buffer) is not lent: the caller would
    // write through null.
    if (vertices == nullptr || (indexed && indices == nullptr))
    {
        m_LendedChunk = false;
        // A zero channel mask marks that there is no chunk, and DrawChunk returns at once on it.
        m_LastChunkChannelMask = 0;
        return false;
    }
    return true;
}

// Keeps what was written and gives back the rest: with room for 100 vertices of 24 bytes and 60
// used, the ring moves on by 1440 bytes before alignment. A chunk without vertices, or without
// indices in a mode that needs them, moves nothing and is marked as absent.
void DynamicMetalVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_LendedChunk = false;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    if (actualVertices != 0 && (m_LastRenderMode == 1 || m_LastRenderMode == 2 || actualIndices != 0))
    {
        m_VertexRing.AdvanceAligned((uint64_t)actualVertices * m_LastChunkStride);
        m_IndexRing.AdvanceAligned(2 * (uint64_t)actualIndices);
    }
    else
    {
        m_LastChunkChannelMask = 0;
    }
}

// Built at first use and then kept, since the index pattern is the same for any chunk. It can be
// null if Metal cannot make the buffer; a later call then tries again.
mtl::Buffer* DynamicMetalVBO::GetQuadIndexBuffer()
{
    if (!m_QuadIndexBuffer)
    {
        std::vector<uint16_t> indices((size_t)kQuadCount * 6);
        FillQuadIndexPattern(indices.data(), kQuadCount);
        mtl::Device* metal = static_cast<mtl::Device*>(m_Device.GetNativeDevicePointer());
        m_QuadIndexBuffer = metal->NewBuffer(indices.data(), indices.size() * sizeof(uint16_t),
                                             mtl::kResourceOptionCPUCacheModeDefault);
    }
    return m_QuadIndexBuffer.Get();
}

// Draws the last released chunk from the offsets and counts stored for it. None of these are
// changed, so the same chunk can be drawn again with another channel map until the next GetChunk.
void DynamicMetalVBO::DrawChunk(const VertexChannelMap& channels)
{
    if (m_LastChunkChannelMask == 0 || !m_VertexRing.GetBuffer())
        return;
    mtl::Buffer* vertices = m_VertexRing.GetBuffer();
    m_Device.SetVertexStreamMetal(1, vertices, m_VertexChunkOffset);
    // The chunk's channels one after the other in their default layouts.
    ChannelInfo table[kShaderChannelCount];
    // The table is rebuilt from the channel mask to match how the chunk was laid out. Everything
    // lies in stream 0, so the stride takes just the lowest byte of the stride mask.
    MakeDefaultChannelLayout(m_LastChunkChannelMask, table);
    const MetalVertexDescriptorRecord* layout =
        m_Device.GetLayoutDescriptorMetal(channels, table, m_LastChunkStride & 0xFF);
    m_Device.BindConstantAttributeMetal(layout);
    if (!m_Device.PrepareDrawMetal(layout, channels))
        return;

    mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
    mtl::Buffer* indices = m_IndexRing.GetBuffer();
    const uint32_t vertexCount = m_LastChunkVertices;
    const uint32_t indexCount = m_LastChunkIndices;
    int32_t primitives = 0;
    switch (m_LastRenderMode)
    {
    case 1:
        encoder->DrawPrimitives(mtl::kPrimitiveTypeTriangleStrip, 0, vertexCount);
        primitives = (int32_t)vertexCount - 2;
        break;
    case 2:
    {
        // The quad index buffer reaches 16380 quads: more are drawn in pieces, each with the
        // vertex buffer moved on to its first quad.
        mtl::Buffer* quads = GetQuadIndexBuffer();
        uint32_t remaining = vertexCount / 4;
        uint64_t vertexOffset = m_VertexChunkOffset;
        while (remaining > 0 && quads != nullptr)
        {
            // A chunk of 20000 quads is drawn as 16380 and then 3620. The indices of each piece
            // start at 0 again and must fit 16 bits, which is why the vertex offset moves instead.
            const uint32_t count = std::min(remaining, kQuadCount);
            if (vertexOffset != m_VertexChunkOffset)
                m_Device.SetVertexStreamMetal(1, vertices, vertexOffset);
            encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, (uint64_t)count * 6, mtl::kIndexTypeUInt16,
                                           quads, 0);
            vertexOffset += (uint64_t)count * 4 * m_LastChunkStride;
            remaining -= count;
        }
        // Each quad counts as two triangles: 8 vertices are 2 quads, hence 4 primitives.
        primitives = (int32_t)(vertexCount / 2);
        break;
    }
    case 3:
        encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangleStrip, indexCount, mtl::kIndexTypeUInt16, indices,
                                       m_IndexChunkOffset);
        primitives = (int32_t)indexCount - 2;
        break;
    case 4:
        encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeLine, indexCount, mtl::kIndexTypeUInt16, indices,
                                       m_IndexChunkOffset);
        primitives = (int32_t)(indexCount / 2);
        break;
    case 5:
        encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypePoint, indexCount, mtl::kIndexTypeUInt16, indices,
                                       m_IndexChunkOffset);
        primitives = (int32_t)indexCount;
        break;
    default:
        encoder->DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, indexCount, mtl::kIndexTypeUInt16, indices,
                                       m_IndexChunkOffset);
        // Modes 0 and 6 are counted as triangle lists; another mode that lands here is drawn the
        // same way but adds no primitives to the statistics.
        primitives = m_LastRenderMode == 0 || m_LastRenderMode == 6 ? (int32_t)(indexCount / 3) : 0;
        break;
    }
    m_Device.GetFrameStats().AddDraw(primitives, (int32_t)vertexCount, 0);
}

VBO* GfxDeviceMetal::CreateVBO()
{
    VBO* vbo = new MetalVBO(*this);
    LinkVBO(vbo);
    return vbo;
}

// The counterpart of CreateVBO, which links the object to the device. It is unlinked before it is
// deleted so that the device does not keep a pointer to freed memory.
void GfxDeviceMetal::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnlinkVBO(vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceMetal::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<DynamicMetalVBO>(*this);
    return *m_DynamicVBO;
}

// A buffer of exactly the wanted length is reused and overwritten in place; any other length gives
// a new buffer. With null data a reused buffer keeps its contents, and a new one is left for the
// caller to fill.
void GfxDeviceMetal::UpdateMetalBuffer(mtl::Ref<mtl::Buffer>& buffer, const void* data, uint64_t bytes)
{
    if (buffer && buffer->GetLength() == bytes)
    {
        if (data != nullptr)
            std::memcpy(buffer->Contents(), data, (size_t)bytes);
        return;
    }
    buffer = data != nullptr ? m_Device->NewBuffer(data, bytes, mtl::kResourceOptionCPUCacheModeDefault)
                             : m_Device->NewBuffer(bytes, mtl::kResourceOptionCPUCacheModeDefault);
}

// Binds a buffer for the vertex stage and skips the call when the same stream already has that
// buffer and offset. Indices outside the stream range are bound without being remembered.
void GfxDeviceMetal::SetVertexStreamMetal(int index, mtl::Buffer* buffer, uint64_t offset)
{
    mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get();
    if (encoder == nullptr)
        return;
    if (index >= 1 && index <= kMaxVertexStreams)
    {
        // What another encoder had bound says nothing of this one.
        if (m_BoundVertexEncoder != encoder->GetId())
        {
            m_BoundVertexEncoder = encoder->GetId();
            // Clearing the buffers is enough; the old offsets cannot cause a match, because an
            // empty entry differs from any real buffer.
            for (int other = 1; other <= kMaxVertexStreams; ++other)
                m_BoundVertexBuffers[other] = nullptr;
        }
        if (m_BoundVertexBuffers[index].Get() == buffer && m_BoundVertexOffsets[index] == offset)
            return;
        m_BoundVertexBuffers[index] = mtl::Ref<mtl::Buffer>(buffer);
        m_BoundVertexOffsets[index] = offset;
    }
    encoder->SetVertexBuffer(buffer, offset, (uint64_t)index);
}

// Finds the descriptor for this combination or builds it once. The generated-coordinate masks
// belong to the key because they redirect texture inputs to positions or normals. A record whose
// descriptor could not be made stays in the cache, so the same key keeps giving null.
const MetalVertexDescriptorRecord* GfxDeviceMetal::GetLayoutDescriptorMetal(
    const VertexChannelMap& channels, const ChannelInfo channelTable[kShaderChannelCount], uint32_t strideMask)
{
    // Compared as bytes: every byte is set, the key has no padding.
    MetalLayoutKey key;
    key.strideMask = strideMask;
    key.channels = channels;
    std::memcpy(key.channelTable, channelTable, sizeof(key.channelTable));
    key.texGenPositionMask = EffectiveTexGenMask(m_TexGenPositionMask);
    key.texGenNormalMask = EffectiveTexGenMask(m_TexGenNormalMask);
    auto found = m_LayoutCache.find(key);
    if (found == m_LayoutCache.end())
        found = m_LayoutCache.emplace(key, BuildLayoutDescriptorMetal(key)).first;
    return found->second.descriptor ? &found->second : nullptr;
}

// Works like the mesh lookup, but with a smaller key: the immediate vertex has a fixed layout, so
// only the units, the source channels and the generated coordinates vary.
const MetalVertexDescriptorRecord* GfxDeviceMetal::GetImmediateDescriptorMetal(int unitCount, uint32_t sourceMask)
{
    MetalImmediateKey key = {unitCount, sourceMask, EffectiveTexGenMask(m_TexGenPositionMask),
                             EffectiveTexGenMask(m_TexGenNormalMask)};
    auto found = m_ImmediateCache.find(key);
    if (found == m_ImmediateCache.end())
        found = m_ImmediateCache.emplace(key, BuildImmediateDescriptorMetal(key)).first;
    return found->second.descriptor ? &found->second : nullptr;
}

// A null layout is accepted, so callers can pass on the result of a failed lookup and leave the
// decision to PrepareDrawMetal.
void GfxDeviceMetal::BindConstantAttributeMetal(const MetalVertexDescriptorRecord* layout)
{
    if (layout == nullptr || !layout->usesConstantAttribute)
        return;
    if (mtl::RenderCommandEncoder* encoder = GetMetalBackEnd().renderEncoder.Get())
        encoder->SetVertexBuffer(m_ConstantAttributeBuffer.Get(), 0, kConstantAttributeBuffer);
}

// Reserves two bytes per index and reports the size through bytes, so 600 indices give 1200. The
// size is capped at the shared space, so a caller must split larger draws itself, as the loops
// above do, and stop when the result is null.
uint16_t* GfxDeviceMetal::ReserveSharedIndices(uint32_t count, uint32_t& bytes)
{
    bytes = std::min(2 * count, kSharedIndexBytes);
    return reinterpret_cast<uint16_t*>(m_SharedIndexRing.Reserve(bytes));
}
