/*
 * Stands in for real vertex and index buffers by keeping the data in CPU memory, writing each
 * operation to the device's call log and adding uploads and draws to its frame statistics.
 * RecordingVBO leaves vertex storage to BufferedVBO and keeps the indices itself.
 * RecordingDynamicVBO works in a fixed order: GetChunk lends memory, ReleaseChunk records how much
 * of it was used, and DrawChunk draws what was released last. One chunk can be lent at a time.
 */
#include "Runtime/GfxDevice/RecordingVertexBuffers.h"

#include <cstring>

#include "Runtime/GfxDevice/RecordingGfxDevice.h"

namespace
{
// What a chunk may take: far above any transient geometry a frame writes.
const uint64_t kMaxChunkBytes = 16 * 1024 * 1024;
} // namespace

void RecordingVBO::UpdateVertexData(const VertexBufferData& data)
{
    bool copied = CopyVertexData(data, kStreamFilterAllModes);
    // The log takes the channels and streams as one block, which needs the streams to lie directly
    // after the channels in VertexBufferData. The call is logged even when the copy failed.
    m_Device.LogCall(2, "VBO::UpdateVertexData")
        .Pointer(this)
        .Bytes(data.channels, sizeof(data.channels) + sizeof(data.streams))
        .Int(data.vertexCount)
        .Int(data.bufferSize)
        .Int(copied ? 1 : 0);
    // Only a copy that succeeded counts as an upload, and it counts the bytes stored in
    // m_DataBytes rather than the size passed in.
    if (copied)
        m_Device.GetFrameStats().AddVertexUpload((int32_t)m_DataBytes);
}

void RecordingVBO::UpdateIndexData(const IndexBufferData& indices)
{
    // Cleared first, so null or empty input leaves no old indices behind and then counts as an
    // upload of 0 bytes. Six indices count as 12 bytes.
    m_Indices.clear();
    if (indices.indices != nullptr && indices.count > 0)
        m_Indices.assign(indices.indices, indices.indices + indices.count);
    m_Device.LogCall(3, "VBO::UpdateIndexData").Pointer(this).Int(indices.count).Int(indices.flags);
    m_Device.GetFrameStats().AddIndexUpload((int32_t)(m_Indices.size() * sizeof(uint16_t)));
}

void RecordingVBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount)
{
    m_Device.LogCall(4, "VBO::DrawVBO")
        .Pointer(this)
        .Bytes(&channels, sizeof(channels))
        .Int(firstIndexByte)
        .Int(indexCount)
        .Int(topology)
        .Int(firstVertex)
        .Int(vertexCount);
    // Statistics are all a draw changes; neither the index range nor the vertex range is checked
    // against the stored data.
    m_Device.GetFrameStats().AddDraw(GetPrimitiveCount((int32_t)indexCount, topology), (int32_t)vertexCount, 0);
}

void RecordingVBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                     GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                     uint32_t drawVertexCount)
{
    // The index bytes go into the log call itself, since these indices are the caller's and
    // m_Indices is neither read nor changed.
    m_Device.LogCall(5, "VBO::DrawCustomIndexed")
        .Pointer(this)
        .Bytes(&channels, sizeof(channels))
        .Bytes(indices, (size_t)indexCount * sizeof(uint16_t))
        .Int(topology)
        .Int(vertexRangeBegin)
        .Int(vertexRangeEnd)
        .Int(drawVertexCount);
    m_Device.GetFrameStats().AddDraw(GetPrimitiveCount((int32_t)indexCount, topology), (int32_t)drawVertexCount, 0);
}

// Ends the lost state that MarkBuffersLost began. The CPU copies were kept all along, so nothing
// has to be uploaded again.
void RecordingVBO::Recreate()
{
    m_Lost = false;
    m_Device.LogCall(6, "VBO::Recreate").Pointer(this);
}

bool RecordingVBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    // The base class does the mapping first, because the log records whether it worked.
    bool mapped = BufferedVBO::MapVertexStream(out, stream);
    m_Device.LogCall(7, "VBO::MapVertexStream").Pointer(this).Int(stream).Int(mapped ? 1 : 0);
    return mapped;
}

void RecordingVBO::UnmapVertexStream(unsigned stream)
{
    BufferedVBO::UnmapVertexStream(stream);
    m_Device.LogCall(8, "VBO::UnmapVertexStream").Pointer(this).Int(stream);
}

void RecordingVBO::SetVertexStreamMode(unsigned stream, VertexStreamMode mode)
{
    BufferedVBO::SetVertexStreamMode(stream, mode);
    m_Device.LogCall(16, "VBO::SetVertexStreamMode").Pointer(this).Int(stream).Int(mode);
}

void RecordingVBO::SetIndicesDynamic(bool dynamic)
{
    BufferedVBO::SetIndicesDynamic(dynamic);
    m_Device.LogCall(17, "VBO::SetIndicesDynamic").Pointer(this).Int(dynamic ? 1 : 0);
}

// Adds the index copy, which the base class does not know of: 300 indices add 600 bytes.
int RecordingVBO::GetRuntimeMemorySize() const
{
    return BufferedVBO::GetRuntimeMemorySize() + (int)(m_Indices.size() * sizeof(uint16_t));
}

void RecordingVBO::MarkBuffersLost()
{
    m_Lost = true;
    m_Device.LogCall(19, "VBO::MarkBuffersLost").Pointer(this);
}

bool RecordingDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                                   uint32_t renderMode, void** outVertices, void** outIndices)
{
    uint32_t stride = VertexChannelsDefaultStride(channelMask);
    // Computed in 64 bits, because a 32-bit product could wrap and pass the limit: 100,000,000
    // vertices of 48 bytes are 4,800,000,000 bytes, more than 32 bits hold.
    uint64_t bytes = (uint64_t)maxVertices * stride + (uint64_t)maxIndices * sizeof(uint16_t);
    // Refused as well while an earlier chunk is still lent, since both would share the same two
    // vectors.
    bool granted = !m_Device.GetChunkFailure() && !m_LendedChunk && bytes <= kMaxChunkBytes;
    m_Device.LogCall(2, "DynamicVBO::GetChunk")
        .Int(channelMask)
        .Int(maxVertices)
        .Int(maxIndices)
        .Int(renderMode)
        .Int(granted ? 1 : 0);
    // The refusal is already in the log; the caller's pointers and the values of the last chunk
    // stay untouched.
    if (!granted)
        return false;
    // Grown only: a smaller chunk after a larger one clears nothing it will not write.
    if (m_Vertices.size() < (size_t)maxVertices * stride)
        m_Vertices.resize((size_t)maxVertices * stride);
    if (m_Indices.size() < maxIndices)
        m_Indices.resize(maxIndices);
    // Kept so that ReleaseChunk can cap the counts it is given. The stride is kept to turn
    // vertices into bytes there.
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    m_LastChunkChannelMask = channelMask;
    m_LastChunkStride = stride;
    m_LastRenderMode = renderMode;
    m_LendedChunk = true;
    *outVertices = m_Vertices.data();
    // A caller that asks for no indices gets null rather than a pointer to an older chunk's
    // indices.
    if (outIndices != nullptr)
        *outIndices = maxIndices > 0 ? m_Indices.data() : nullptr;
    return true;
}

void RecordingDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    // A release without a lent chunk is ignored and not logged.
    if (!m_LendedChunk)
        return;
    m_LendedChunk = false;
    // More than was lent cannot have been written.
    m_LastChunkVertices = actualVertices < m_MaxVertices ? actualVertices : m_MaxVertices;
    // With 300 indices lent and 360 reported, 300 are kept. The log gets the reported 360 as a
    // number but only the bytes of the 300.
    m_LastChunkIndices = actualIndices < m_MaxIndices ? actualIndices : m_MaxIndices;
    m_Device.LogCall(3, "DynamicVBO::ReleaseChunk")
        .Int(actualVertices)
        .Int(actualIndices)
        .Bytes(m_Vertices.data(), (size_t)m_LastChunkVertices * m_LastChunkStride)
        .Bytes(m_Indices.data(), (size_t)m_LastChunkIndices * sizeof(uint16_t));
}

// Reads only what ReleaseChunk stored, so the same chunk can be drawn several times. An empty
// chunk is logged but adds no draw to the statistics.
void RecordingDynamicVBO::DrawChunk(const VertexChannelMap& channels)
{
    m_Device.LogCall(4, "DynamicVBO::DrawChunk")
        .Bytes(&channels, sizeof(channels))
        .Int(m_LastChunkVertices)
        .Int(m_LastChunkIndices);
    if (m_LastChunkVertices == 0)
        return;
    // A chunk without indices is drawn from its vertices in order, so the vertex count stands in
    // for the index count.
    int32_t count = m_LastChunkIndices != 0 ? (int32_t)m_LastChunkIndices : (int32_t)m_LastChunkVertices;
    m_Device.GetFrameStats().AddDraw(GetPrimitiveCount(count, kPrimitiveTriangles), (int32_t)m_LastChunkVertices, 0);
}

void RecordingDynamicVBO::Recreate()
{
    m_Device.LogCall(5, "DynamicVBO::Recreate");
}
