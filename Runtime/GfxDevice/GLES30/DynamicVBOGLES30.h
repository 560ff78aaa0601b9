#pragma once
// Geometry built anew every frame on the OpenGL ES 3 device: a chunk of 1 KB or more is
// written straight into a mapped buffer of the data buffer pool (mapped unsynchronised and
// flushed explicitly, so the CPU never waits for the GPU, which may still read the buffers of
// earlier chunks the pool holds back), a smaller one into client memory. Sizes are rounded up
// to 64 bytes, so that pooled buffers are reused frame after frame.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

class DataBufferGLES30;

class DynamicGLES3VBO : public DynamicVBO
{
public:
    // Chunks of at least this many bytes (after rounding) live in pooled buffers.
    static constexpr uint32_t kBufferThreshold = 1024;
    // 16-bit indices reach 16,384 quads.
    static constexpr uint32_t kMaxQuadVertices = 65536;

    DynamicGLES3VBO() = default;
    // The chunk's buffers and the quad index buffer go back to the pool.
    ~DynamicGLES3VBO() override;

    // Releases the previous chunk's buffers first. False only for a quad chunk past 16-bit
    // indices; a mapping that fails leaves the chunk in client memory.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                  void** outVertices, void** outIndices) override;
    // Counts beyond the room lent are cut to it. A mapped chunk is flushed and unmapped; a
    // chunk of client memory of 1 KB or more is uploaded into a pooled buffer.
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelMap& channels) override;
    // After a lost context: the chunk's buffers and the quad index buffer are forgotten (their
    // names died with the context), never handed back to the pool.
    void Recreate() override;

    DataBufferGLES30* GetVertexBuffer() const { return m_VertexBuffer; }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    DataBufferGLES30* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    void ReleaseChunkBuffers();
    // The pooled buffer of the size, mapped whole for writing; null when the mapping fails.
    static DataBufferGLES30* MapNewBuffer(uint32_t bytes, int usage, void*& outMapping);
    // Closes one part of the chunk: flushes and unmaps its buffer, or uploads client memory
    // of the threshold or more into a new pooled buffer.
    static void ClosePart(DataBufferGLES30*& buffer, bool& mapped, const void* client, uint32_t usedBytes, int usage);
    void PrepareQuadIndices(uint32_t quadCount);

    dynamic_array<uint8_t> m_ClientVertices = dynamic_array<uint8_t>(kMemVertexData);
    dynamic_array<uint16_t> m_ClientIndices = dynamic_array<uint16_t>(kMemVertexData);
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    bool m_VertexMapped = false;
    bool m_IndexMapped = false;
    uint32_t m_ChunkMaxVertices = 0;
    uint32_t m_ChunkMaxIndices = 0;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
};
