#pragma once
// The recording device's vertex buffers: a buffer with a CPU copy whose operations are
// logged on the device, and the dynamic buffer, which lends chunks of CPU memory and logs
// what is released and drawn. Draws and uploads add to the device's statistics as a
// device's do.

#include <vector>

#include "Runtime/GfxDevice/VertexBuffer.h"

class RecordingGfxDevice;

class RecordingVBO : public BufferedVBO
{
public:
    explicit RecordingVBO(RecordingGfxDevice& device) : m_Device(device) {}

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
    bool IsVertexBufferLost() const override { return m_Lost; }
    void SetVertexStreamMode(unsigned stream, VertexStreamMode mode) override;
    void SetIndicesDynamic(bool dynamic) override;
    int GetRuntimeMemorySize() const override;
    void MarkBuffersLost() override;

    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }

private:
    RecordingGfxDevice& m_Device;
    std::vector<uint16_t> m_Indices;
    bool m_Lost = false;
};

class RecordingDynamicVBO : public DynamicVBO
{
public:
    explicit RecordingDynamicVBO(RecordingGfxDevice& device) : m_Device(device) {}

    // Refused while the device's chunk failure is set, and for chunks over 16 MB.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelMap& channels) override;
    void Recreate() override;

private:
    RecordingGfxDevice& m_Device;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
};
