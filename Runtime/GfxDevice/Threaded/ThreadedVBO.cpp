#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

namespace
{
// The stream a buffer's command goes to. Making or deleting a device buffer happens once:
// a recording that does it cannot be repeated.
ThreadedStreamBuffer& StreamFor(GfxDeviceClient& client, bool once)
{
    ClientCommandStream& stream = client.GetCurrentStream();
    if (once && stream.IsRecording())
        stream.notReplayable = true;
    return stream.buffer;
}
} // namespace

ThreadedVBO::ThreadedVBO(GfxDeviceClient& client) : m_Client(client), m_Cell(NewClientDeviceObject<ClientVBOCell>())
{
    if (Serializing())
        GfxCommandWriter::CreateVBO(StreamFor(m_Client, true), m_Cell);
    else
    {
        m_Direct = GetRealGfxDevice().CreateVBO();
        m_Cell->Set(m_Direct);
    }
}

ThreadedVBO::~ThreadedVBO()
{
    if (Serializing())
    {
        // The worker deletes the device buffer and frees the cell.
        GfxCommandWriter::DeleteVBO(StreamFor(m_Client, true), m_Cell);
        return;
    }
    if (VBO* vbo = m_Cell->Get())
        GetRealGfxDevice().DeleteVBO(vbo);
    DeleteClientDeviceObject(m_Cell);
}

bool ThreadedVBO::Serializing() const
{
    return m_Client.IsSerializing();
}

VBO* ThreadedVBO::DeviceBuffer() const
{
    return m_Cell->Get();
}

void ThreadedVBO::UpdateVertexData(const VertexBufferData& data)
{
    if (Serializing())
    {
        GfxCommandWriter::UpdateVertexData(StreamFor(m_Client, false), m_Cell, data);
        // The streams that may be mapped are kept here, to be mapped without the worker.
        if (m_NoSourceCopy)
            UnloadSourceVertices();
        else
            CopyVertexData(data, kStreamFilterMappable);
    }
    else if (VBO* vbo = DeviceBuffer())
        vbo->UpdateVertexData(data);
    m_VerticesLost = false;
}

void ThreadedVBO::UpdateIndexData(const IndexBufferData& indices)
{
    if (Serializing())
        GfxCommandWriter::UpdateIndexData(StreamFor(m_Client, false), m_Cell, indices);
    else if (VBO* vbo = DeviceBuffer())
        vbo->UpdateIndexData(indices);
    m_IndicesLost = false;
}

void ThreadedVBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                          GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount)
{
    if (Serializing())
        GfxCommandWriter::DrawVBO(StreamFor(m_Client, false), m_Cell, channels, firstIndexByte, indexCount, topology,
                                  firstVertex, vertexCount);
    else if (VBO* vbo = DeviceBuffer())
        vbo->DrawVBO(channels, firstIndexByte, indexCount, topology, firstVertex, vertexCount);
}

void ThreadedVBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                    GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                    uint32_t drawVertexCount)
{
    if (Serializing())
        GfxCommandWriter::DrawCustomIndexed(StreamFor(m_Client, false), m_Cell, channels, indices, indexCount,
                                            topology, vertexRangeBegin, vertexRangeEnd, drawVertexCount);
    else if (VBO* vbo = DeviceBuffer())
        vbo->DrawCustomIndexed(channels, indices, indexCount, topology, vertexRangeBegin, vertexRangeEnd,
                               drawVertexCount);
}

void ThreadedVBO::Recreate()
{
    if (Serializing())
        GfxCommandWriter::RecreateVBO(StreamFor(m_Client, false), m_Cell);
    else if (VBO* vbo = DeviceBuffer())
        vbo->Recreate();
}

bool ThreadedVBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    if (Serializing())
        return BufferedVBO::MapVertexStream(out, stream);
    VBO* vbo = DeviceBuffer();
    bool mapped = vbo != nullptr && vbo->MapVertexStream(out, stream);
    m_StreamMapped[stream] = mapped ? 1 : 0;
    return mapped;
}

void ThreadedVBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    m_StreamMapped[stream] = 0;
    if (!Serializing())
    {
        if (VBO* vbo = DeviceBuffer())
            vbo->UnmapVertexStream(stream);
        return;
    }
    // The stream's bytes as the caller wrote them into the copy.
    const uint8_t* bytes = m_VertexData != nullptr ? m_VertexData + m_Streams[stream].offset : nullptr;
    uint32_t count = bytes != nullptr ? (uint32_t)m_VertexCount * m_Streams[stream].stride : 0;
    GfxCommandWriter::UnmapVertexStream(StreamFor(m_Client, false), m_Cell, stream, bytes, count);
}

bool ThreadedVBO::IsVertexBufferLost() const
{
    return m_Direct != nullptr ? m_Direct->IsVertexBufferLost() : m_VerticesLost;
}

bool ThreadedVBO::IsIndexBufferLost() const
{
    return m_Direct != nullptr ? m_Direct->IsIndexBufferLost() : m_IndicesLost;
}

void ThreadedVBO::SetVertexStreamMode(unsigned stream, VertexStreamMode mode)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == mode)
        return;
    VBO::SetVertexStreamMode(stream, mode);
    if (Serializing())
        GfxCommandWriter::SetVertexStreamMode(StreamFor(m_Client, false), m_Cell, stream, mode);
    else if (VBO* vbo = DeviceBuffer())
        vbo->SetVertexStreamMode(stream, mode);
}

void ThreadedVBO::SetIndicesDynamic(bool dynamic)
{
    if (m_IndicesDynamic == dynamic)
        return;
    VBO::SetIndicesDynamic(dynamic);
    if (Serializing())
        GfxCommandWriter::SetIndicesDynamic(StreamFor(m_Client, false), m_Cell, dynamic);
    else if (VBO* vbo = DeviceBuffer())
        vbo->SetIndicesDynamic(dynamic);
}

int ThreadedVBO::GetRuntimeMemorySize() const
{
    VBO* vbo = DeviceBuffer();
    return vbo != nullptr ? vbo->GetRuntimeMemorySize() : 0;
}

void ThreadedVBO::MarkBuffersLost()
{
    m_VerticesLost = true;
    m_IndicesLost = true;
}

void ThreadedVBO::VBOSpare20()
{
    if (Serializing())
        GfxCommandWriter::VBOSpare20(StreamFor(m_Client, false), m_Cell);
    else if (VBO* vbo = DeviceBuffer())
        vbo->VBOSpare20();
}

void ThreadedVBO::DropGPUBuffers()
{
    for (uint8_t mode : m_StreamModes)
        if (mode == kStreamModeDynamic)
            m_VerticesLost = true;
}

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client)
{
}

bool ThreadedDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                                  uint32_t renderMode, void** outVertices, void** outIndices)
{
    uint32_t stride = VertexChannelsDefaultStride(channelMask);
    // The stream carries 32-bit sizes.
    if ((uint64_t)maxVertices * stride > UINT32_MAX || (uint64_t)maxIndices * 2u > UINT32_MAX)
        return false;
    m_LendedChunk = true;
    m_LastChunkChannelMask = channelMask;
    m_LastRenderMode = renderMode;
    m_LastChunkStride = stride;
    m_LastChunkVertices = maxVertices;
    m_LastChunkIndices = maxIndices;
    m_Vertices.resize_uninitialized((size_t)maxVertices * stride);
    m_Indices.resize_uninitialized(maxIndices);
    *outVertices = m_Vertices.data();
    m_TakenWithIndices = outIndices != nullptr;
    if (outIndices != nullptr)
        *outIndices = m_Indices.data();
    return true;
}

void ThreadedDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_LendedChunk = false;
    if (actualVertices > m_LastChunkVertices || actualIndices > m_LastChunkIndices)
    {
        // More than was lent would be read past the chunk's memory.
        ErrorString(FormatString("ReleaseChunk of %u vertices and %u indices refused: the chunk holds %u and %u",
                                 actualVertices, actualIndices, m_LastChunkVertices, m_LastChunkIndices)
                        .c_str());
        m_ChunkValid = false;
        return;
    }
    if (actualVertices == 0)
    {
        m_ChunkValid = false;
        return;
    }
    if (m_TakenWithIndices)
    {
        m_ChunkValid = actualIndices != 0;
        if (!m_ChunkValid)
            return;
    }
    else
    {
        m_ChunkValid = true;
        actualIndices = 0;
    }
    GfxCommandWriter::ReleaseDynamicChunk(m_Client.GetCurrentStream().buffer, m_LastChunkChannelMask,
                                          m_LastChunkStride, m_Vertices.data(), actualVertices, m_Indices.data(),
                                          actualIndices, m_LastRenderMode);
}

void ThreadedDynamicVBO::DrawChunk(const VertexChannelMap& channels)
{
    if (!m_ChunkValid)
        return;
    GfxCommandWriter::DrawDynamicChunk(m_Client.GetCurrentStream().buffer, channels);
}
