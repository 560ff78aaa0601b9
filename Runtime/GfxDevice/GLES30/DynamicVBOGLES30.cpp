/*
 * Lends memory for a chunk of dynamic geometry, takes it back filled and draws it. The order is
 * GetChunk, ReleaseChunk with the counts really written, then DrawChunk, which can repeat until
 * the next GetChunk drops the chunk. Vertices and indices are placed independently, each in a
 * mapped pool buffer or in client memory, so one draw may mix the two. Quads take their indices
 * from a separate buffer that outlives the chunks.
 */
#include "Runtime/GfxDevice/GLES30/DynamicVBOGLES30.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Unsynchronized mapping means GL does not wait for the GPU, so this relies on the pool holding
// back buffers drawn from in this frame or the previous one. With explicit flushing, written bytes
// reach the buffer only through the FlushMapped call in ClosePart.
const GLbitfield kChunkMapAccess =
    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;

// Rounds up to a multiple of 64: 0 stays 0, 65 gives 128. The sum is done in 64 bits so that it
// cannot wrap, and the cap is the largest multiple of 64 that still fits the int sizes of the
// pool.
uint32_t RoundUpTo64(uint64_t bytes)
{
    return (uint32_t)std::min<uint64_t>((bytes + 63) & ~(uint64_t)63, 0x7FFFFFC0u);
}
} // namespace

DynamicVBO* GfxDeviceGLES30::CreateDynamicVBO()
{
    return new DynamicGLES3VBO();
}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ReleaseChunkBuffers();
    GetDataBufferPoolGLES30().Release(m_QuadIndexBuffer);
}

// Also ends a chunk that was lent but never given back: its buffers are unmapped before the pool
// can hand them to another user.
void DynamicGLES3VBO::ReleaseChunkBuffers()
{
    for (auto [buffer, mapped] : {std::pair{&m_VertexBuffer, &m_VertexMapped}, std::pair{&m_IndexBuffer, &m_IndexMapped}})
    {
        if (*buffer != nullptr && *mapped)
            (*buffer)->Unmap();
        GetDataBufferPoolGLES30().Release(*buffer);
        *buffer = nullptr;
        *mapped = false;
    }
}

// A request for 5,000 bytes acquires 8,192 but maps only the 5,000. Above 1 GiB the size is kept
// as it is, since the next power of two would not fit an int. Returns null, with the buffer back
// in the pool, when the mapping fails.
DataBufferGLES30* DynamicGLES3VBO::MapNewBuffer(uint32_t bytes, int usage, void*& outMapping)
{
    // The buffer is of the next power of two: the batches of a scene ask for many sizes close
    // to each other (a few more quads in view), and in steps of two they share a few buffers,
    // which the pool keeps, instead of each new size taking a buffer of its own.
    const uint32_t size = bytes <= (1u << 30) ? std::bit_ceil(bytes) : bytes;
    DataBufferGLES30* buffer = GetDataBufferPoolGLES30().Acquire((int)size, usage);
    buffer->EnsureStorage((int)size);
    outMapping = buffer->Map(0, (int)bytes, kChunkMapAccess);
    if (outMapping != nullptr)
        return buffer;
    // The chunk goes to client memory instead of being written through null.
    GetDataBufferPoolGLES30().Release(buffer);
    return nullptr;
}

bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                               void** outVertices, void** outIndices)
{
    ReleaseChunkBuffers();
    m_ClientVertices.clear();
    m_ClientIndices.clear();
    if (outVertices != nullptr)
        *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    m_LastChunkVertices = m_LastChunkIndices = 0;
    // Quads are drawn with generated 16-bit indices, which limits the vertices they can reach. The
    // zero channel mask makes a later DrawChunk do nothing.
    if (renderMode == 2 && maxVertices > kMaxQuadVertices)
    {
        m_LastChunkChannelMask = 0;
        m_LendedChunk = false;
        return false;
    }

    m_LendedChunk = true;
    m_LastChunkChannelMask = channelMask;
    m_LastRenderMode = renderMode;
    m_LastChunkStride = VertexChannelsDefaultStride(channelMask);
    const bool indexed = renderMode != 1 && renderMode != 2;
    m_ChunkMaxVertices = maxVertices;
    m_ChunkMaxIndices = indexed ? maxIndices : 0;
    // The lent room is rounded the same way as the used size in ReleaseChunk, so the rounded flush
    // or upload stays inside it: 10 vertices of 24 bytes take 240 bytes, and 256 are both lent and
    // flushed.
    const uint32_t vertexBytes = RoundUpTo64((uint64_t)maxVertices * m_LastChunkStride);
    const uint32_t indexBytes = RoundUpTo64((uint64_t)m_ChunkMaxIndices * 2);

    void* vertices = nullptr;
    void* indices = nullptr;
    // Transform-feedback skinning writes into pooled buffers of its own: chunks stay out of
    // mapped buffers where the driver needs that.
    const bool mapping = gGraphicsCaps.useBufferMapping && !gGraphicsCaps.tfSkinningFlag;
    // Small vertex data gets a buffer only where the caps ask for it; small indices stay in client
    // memory regardless.
    if (mapping && vertexBytes != 0 && (vertexBytes >= kBufferThreshold || gGraphicsCaps.bufferObjectsForSmallData))
        m_VertexBuffer = MapNewBuffer(vertexBytes, kDataBufferDynamicVertices, vertices);
    if (mapping && indexBytes >= kBufferThreshold)
        m_IndexBuffer = MapNewBuffer(indexBytes, kDataBufferDynamicIndices, indices);
    m_VertexMapped = m_VertexBuffer != nullptr;
    m_IndexMapped = m_IndexBuffer != nullptr;
    // Reached both when no buffer was wanted and when its mapping failed.
    if (vertices == nullptr)
    {
        m_ClientVertices.resize_uninitialized(vertexBytes);
        vertices = m_ClientVertices.data();
    }
    if (indices == nullptr)
    {
        m_ClientIndices.resize_uninitialized(indexBytes / 2);
        indices = m_ClientIndices.data();
    }
    if (outVertices != nullptr)
        *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indexBytes != 0 ? indices : nullptr;
    return true;
}

// Makes one half of the chunk ready to draw. A mapped buffer is flushed and unmapped; client data
// of at least kBufferThreshold bytes is copied into a pool buffer; anything smaller stays where it
// is and is drawn from there.
void DynamicGLES3VBO::ClosePart(DataBufferGLES30*& buffer, bool& mapped, const void* client, uint32_t usedBytes,
                                int usage)
{
    if (buffer != nullptr && mapped)
    {
        if (usedBytes != 0)
            buffer->FlushMapped(0, (int)usedBytes);
        buffer->Unmap();
        mapped = false;
        return;
    }
    if (buffer == nullptr && usedBytes >= kBufferThreshold)
    {
        buffer = GetDataBufferPoolGLES30().Acquire((int)usedBytes, usage);
        buffer->BufferData((int)usedBytes, client);
    }
}

void DynamicGLES3VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    // Without a lent chunk, after a refused GetChunk or a Recreate, the counts become zero and
    // DrawChunk returns early.
    if (!m_LendedChunk)
    {
        m_LastChunkVertices = m_LastChunkIndices = 0;
        return;
    }
    m_LendedChunk = false;
    // What the caller wrote lies within the room lent; more would be read past it.
    actualVertices = std::min(actualVertices, m_ChunkMaxVertices);
    actualIndices = std::min(actualIndices, m_ChunkMaxIndices);
    ClosePart(m_VertexBuffer, m_VertexMapped, m_ClientVertices.data(),
              RoundUpTo64((uint64_t)actualVertices * m_LastChunkStride), kDataBufferDynamicVertices);
    ClosePart(m_IndexBuffer, m_IndexMapped, m_ClientIndices.data(), RoundUpTo64((uint64_t)actualIndices * 2),
              kDataBufferDynamicIndices);
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
}

// A quad takes six 16-bit indices, 12 bytes, so 100 quads need 1,200. The pattern for many quads
// begins with that for fewer, so the buffer is refilled only when it must grow.
void DynamicGLES3VBO::PrepareQuadIndices(uint32_t quadCount)
{
    const int bytes = (int)(quadCount * 12);
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->GetSize() >= bytes)
        return;
    // A buffer the GPU may still read goes back to the pool to wait; one out of use is refilled in
    // place.
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsInUse())
    {
        GetDataBufferPoolGLES30().Release(m_QuadIndexBuffer);
        m_QuadIndexBuffer = nullptr;
    }
    if (m_QuadIndexBuffer == nullptr)
        m_QuadIndexBuffer = GetDataBufferPoolGLES30().Acquire(bytes, kDataBufferStaticIndices);
    std::vector<uint16_t> indices((size_t)quadCount * 6);
    FillQuadIndexPattern(indices.data(), quadCount);
    m_QuadIndexBuffer->BufferData(bytes, indices.data());
}

void DynamicGLES3VBO::DrawChunk(const VertexChannelMap& channels)
{
    const uint32_t vertices = m_LastChunkVertices;
    const uint32_t indices = m_LastChunkIndices;
    if (vertices == 0 || m_LastChunkChannelMask == 0 || m_LendedChunk)
        return;
    const bool indexed = m_LastRenderMode != 1 && m_LastRenderMode != 2;
    if (indexed && indices == 0)
        return;

    const GLuint vertexBuffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetBuffer() : 0;
    // With a GL buffer bound the attribute pointers are offsets from zero, otherwise real
    // addresses in client memory.
    const uintptr_t base = vertexBuffer != 0 ? 0 : reinterpret_cast<uintptr_t>(m_ClientVertices.data());
    const GLESChannelLayout layout = MakeDefaultChannelLayoutGLES(m_LastChunkChannelMask, vertexBuffer, base);

    GLESIndexedDraw draw;
    draw.vertexCount = vertices;
    DataBufferGLES30* indexBuffer = m_IndexBuffer;
    switch (m_LastRenderMode)
    {
    case 1:
        draw.arrays = true;
        draw.topology = kPrimitiveTriangleStrip;
        draw.primitives = (int)vertices - 2;
        break;
    case 2:
        // Eight vertices make 2 quads: 12 indices and 4 triangles. The chunk's own indices play no
        // part.
        PrepareQuadIndices(vertices / 4);
        indexBuffer = m_QuadIndexBuffer;
        draw.indexCount = vertices / 4 * 6;
        draw.primitives = (int)(vertices / 2);
        break;
    case 3:
        draw.topology = kPrimitiveTriangleStrip;
        draw.indexCount = indices;
        draw.primitives = indices < 3 ? 0 : (int)indices - 2;
        break;
    case 4:
        draw.topology = kPrimitiveLines;
        draw.indexCount = indices;
        draw.primitives = (int)indices;
        break;
    case 5:
        draw.topology = kPrimitivePoints;
        draw.indexCount = indices;
        draw.primitives = 2 * (int)indices;
        break;
    default:
        draw.indexCount = indices;
        draw.primitives = (int)(indices / 3);
        break;
    }
    if (!draw.arrays)
    {
        if (indexBuffer != nullptr)
            draw.elementBuffer = indexBuffer->GetBuffer();
        else
            draw.indices = m_ClientIndices.empty() ? nullptr : m_ClientIndices.data();
    }
    DrawIndexedGLES(static_cast<GfxDeviceGLES&>(GetRealGfxDevice()), channels, layout, true, draw);
    // Marking is what makes the pool hold these buffers back after release, and what tells
    // PrepareQuadIndices that the quad indices are in use.
    for (DataBufferGLES30* buffer : {m_VertexBuffer, indexBuffer})
        if (buffer != nullptr)
            buffer->MarkRendered();
}

// For a lost context: the buffers are forgotten without unmapping or deleting, as their names died
// with it. A chunk still lent is dropped too, so its ReleaseChunk leaves nothing to draw.
void DynamicGLES3VBO::Recreate()
{
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
    {
        GetDataBufferPoolGLES30().Forget(*buffer);
        *buffer = nullptr;
    }
    m_VertexMapped = m_IndexMapped = false;
    m_LendedChunk = false;
    m_LastChunkChannelMask = 0;
    m_LastChunkVertices = m_LastChunkIndices = 0;
}
