#pragma once
// The client device's vertex buffers. A ThreadedVBO stands for a device buffer that the
// worker makes into the buffer's cell: while the client writes commands, the buffer's
// operations become commands naming the cell, and it keeps its own CPU copy of the streams
// that may be mapped; while the client calls the device directly they reach the device
// buffer in the cell. The ThreadedDynamicVBO lends chunks of its own memory and sends what
// is released for the worker to copy into the device's dynamic buffer.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

class GfxDeviceClient;
struct ClientVBOCell;

class ThreadedVBO : public BufferedVBO
{
public:
    explicit ThreadedVBO(GfxDeviceClient& client);
    ~ThreadedVBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& indices) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    void Recreate() override;
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override;
    bool IsIndexBufferLost() const override;
    // Kept here only; nothing is sent.
    void SetNoSourceCopy(bool noSourceCopy) override { m_NoSourceCopy = noSourceCopy; }
    void SetVertexStreamMode(unsigned stream, VertexStreamMode mode) override;
    void SetIndicesDynamic(bool dynamic) override;
    // The device buffer's answer; 0 until the worker has made it.
    int GetRuntimeMemorySize() const override;
    // Both flags set; nothing is sent.
    void MarkBuffersLost() override;
    void VBOSpare20() override;
    // The vertices count as lost when a stream changes often; nothing is sent.
    virtual void DropGPUBuffers();

    ClientVBOCell* GetCell() const { return m_Cell; }

private:
    bool Serializing() const;
    VBO* DeviceBuffer() const;

    GfxDeviceClient& m_Client;
    ClientVBOCell* m_Cell;
    // The device buffer when it was made directly.
    VBO* m_Direct = nullptr;
    bool m_NoSourceCopy = false;
    bool m_VerticesLost = false;
    bool m_IndicesLost = false;
};

class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                  void** outVertices, void** outIndices) override;
    // Sends the chunk with what was written of it. Nothing is sent, and the next draw
    // draws nothing, for a chunk without vertices, or without indices when it was taken
    // with indices.
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelMap& channels) override;

    bool IsChunkValid() const { return m_ChunkValid; }

private:
    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_Vertices;
    dynamic_array<uint16_t> m_Indices;
    bool m_TakenWithIndices = false;
    bool m_ChunkValid = false;
};
