#pragma once
// Geometry on Metal: a mesh's vertex streams and 16-bit indices in Metal buffers (MetalVBO),
// the device's one buffer for geometry written fresh every frame (DynamicMetalVBO, over
// rings of per-frame buffers), and the vertex descriptors that tell a pipeline where each
// shader input lies, built once per layout and kept by the device. Every draw binds its
// buffers, lets PrepareDrawMetal set the pipeline and constants, then encodes the draw on
// the current render command encoder.

#include <cstdint>

#include "Runtime/GfxDevice/Metal/MetalBufferRing.h"
#include "Runtime/GfxDevice/Metal/MetalRenderState.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

class GfxDeviceMetal;

// Metal's primitive for an engine topology (quads draw as triangles once converted).
mtl::PrimitiveType MetalPrimitiveType(GfxPrimitiveType topology);

// What the layout of a draw depends on: the channel map, where each channel lies, the
// streams' strides (a byte each) and the units whose coordinates are generated from
// positions or normals.
struct MetalLayoutKey
{
    uint32_t strideMask;
    VertexChannelMap channels;
    ChannelInfo channelTable[kShaderChannelCount];
    uint32_t texGenPositionMask;
    uint32_t texGenNormalMask;
};
static_assert(sizeof(MetalLayoutKey) == 76, "a layout key has no padding of its own");

// The shader inputs the fixed-function programs read.
const int kFirstFixedFunctionInputMetal = 1;
const int kLastFixedFunctionInputMetal = 12;

// The vertex descriptor of a layout: fixed-function inputs (1 to 12) when any is fed by a
// channel, each with the next attribute index, else the generic inputs 13 to 28 at indices
// 0 to 15. Texture-coordinate inputs of units whose generation needs positions or normals
// read those channels. An input without a channel reads the constant attribute (four 1.0
// floats at buffer 5).
MetalVertexDescriptorRecord BuildLayoutDescriptorMetal(const MetalLayoutKey& key);

// The layout of immediate-mode vertices (76 bytes: position, normal, colour bytes and four
// texture coordinates of three floats) for the channels of the source mask and the units
// given.
struct MetalImmediateKey
{
    int32_t unitCount;
    uint32_t sourceMask;
    uint32_t texGenPositionMask;
    uint32_t texGenNormalMask;
};
MetalVertexDescriptorRecord BuildImmediateDescriptorMetal(const MetalImmediateKey& key);

class MetalVBO : public VBO
{
public:
    explicit MetalVBO(GfxDeviceMetal& device) : m_Device(device) {}
    ~MetalVBO() override;

    // A buffer of the same length is refilled, any other is replaced.
    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& indices) override;
    // Quads are converted into triangles in the device's shared index space, in pieces
    // that fit it.
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    // The indices are copied into the shared index space, in pieces at primitive boundaries
    // when there are more than it holds; quads are drawn as a triangle list.
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    // The stream's Metal memory itself: writes go straight into the buffer.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override;

    mtl::Buffer* GetStreamBuffer(int stream) const { return m_StreamBuffers[stream].Get(); }
    mtl::Buffer* GetIndexBuffer() const { return m_IndexBuffer.Get(); }

private:
    // Binds the streams and the layout and prepares the draw; false when it is skipped.
    bool BindAndPrepare(const VertexChannelMap& channels);

    GfxDeviceMetal& m_Device;
    StreamInfo m_Streams[kMaxVertexStreams];
    mtl::Ref<mtl::Buffer> m_StreamBuffers[kMaxVertexStreams];
    mtl::Ref<mtl::Buffer> m_IndexBuffer;
    ChannelInfo m_ChannelTable[kShaderChannelCount];
    uint32_t m_IndexByteLength = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_StrideMask = 0;
};

class DynamicMetalVBO : public DynamicVBO
{
public:
    static constexpr uint64_t kVertexBufferBytes = 1u << 20;
    static constexpr uint64_t kIndexBufferBytes = 64u << 10;
    // Quads of the quad index buffer: 98280 indices.
    static constexpr uint32_t kQuadCount = 16380;

    // Selects the slot of the frame under way at once.
    explicit DynamicMetalVBO(GfxDeviceMetal& device);

    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    // Quads of more than the quad index buffer holds are drawn in pieces.
    void DrawChunk(const VertexChannelMap& channels) override;

    void StartFrame(uint32_t frame, uint32_t completedFrame);
    MetalBufferRing& GetVertexRing() { return m_VertexRing; }
    MetalBufferRing& GetIndexRing() { return m_IndexRing; }
    // Made on first use: quad q of vertices 4q to 4q+3 as the triangles (1, 2, 0), (2, 3, 0).
    mtl::Buffer* GetQuadIndexBuffer();
    uint32_t GetChunkVertexOffset() const { return m_VertexChunkOffset; }

private:
    GfxDeviceMetal& m_Device;
    MetalBufferRing m_VertexRing;
    MetalBufferRing m_IndexRing;
    uint32_t m_VertexChunkOffset = 0;
    uint32_t m_IndexChunkOffset = 0;
    mtl::Ref<mtl::Buffer> m_QuadIndexBuffer;
};
