/*
 * Lends memory for geometry rebuilt on the fly, moves what was written into GL buffers where
 * needed, and draws it. The main path is GetChunk, ReleaseChunk, then DrawChunk, which may repeat
 * until the next chunk because the last chunk's mask, counts and buffers are kept. AcquireChunk
 * and ReleaseAcquiredChunk lend raw memory from the same rings and client blocks without drawing,
 * so the two paths must not hold a chunk of the same kind at once. A zero m_LastChunkChannelMask
 * means there is nothing to draw. After a lost context, Recreate makes the ring buffers anew and
 * drops the last chunk.
 */
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Starting sizes in bytes and buffer counts of the rings. The small vertex ring takes 32 * 8096 =
// 259072 bytes and the large one 32 * 32768 = 1 MiB; CloseChunk enlarges single buffers as chunks
// demand.
const uint32_t kSmallVertexBytes = 8096;
const uint32_t kLargeVertexBytes = 32768;
const uint32_t kSmallIndexBytes = 4096;
const uint32_t kLargeIndexBytes = 16384;
const uint32_t kSingleIndexBytes = 8096;
const int kSmallVertexCount = 32;
const int kSmallIndexCount = 16;
const int kLargeCount = 32;

uint32_t RoundUp(uint32_t value, uint32_t multiple)
{
    // The sum is taken in 64 bits so that it cannot wrap, but the result must still fit 32:
    // callers with large values clamp first. 1025 rounded to 1024 gives 2048.
    return (uint32_t)(((uint64_t)value + multiple - 1) / multiple * multiple);
}

uint8_t* AllocateAligned(uint32_t bytes)
{
    // A request for zero bytes still gets a block, so an empty chunk is not mistaken for a failed
    // one.
    return static_cast<uint8_t*>(
        MallocWithLabel(std::max<uint32_t>(bytes, 1), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__));
}

void FreeAligned(void* block)
{
    if (block != nullptr)
        FreeWithLabel(block, kMemGfxDevice);
}

// Indexed types 0, 3, 4 and 5 take index room; the strip and quads (1, 2) take none.
bool TakesIndices(uint32_t renderMode)
{
    return renderMode != 1 && renderMode != 2;
}

GfxPrimitiveType ChunkTopology(uint32_t renderMode)
{
    switch (renderMode)
    {
    case 1:
    case 3:
        return kPrimitiveTriangleStrip;
    case 4:
        return kPrimitiveLines;
    case 5:
        return kPrimitivePoints;
    default:
        return kPrimitiveTriangles;
    }
}

DynamicGLES2VBO& CurrentDynamicVBO()
{
    // The cast is unchecked: the real device's dynamic buffer must be a DynamicGLES2VBO when the
    // free functions below are called.
    return static_cast<DynamicGLES2VBO&>(GetRealGfxDevice().GetDynamicVBO());
}
} // namespace

// ---- The ring of GL buffers -------------------------------------------------------------------

StreamBufferRingGLES20::StreamBufferRingGLES20(GLenum target, uint32_t initialSize, int bufferCount, bool orphaning)
    : m_Target(target), m_Orphaning(orphaning)
{
    const uint32_t size = RoundUp(initialSize, 8);
    const int count = orphaning ? 1 : std::max(bufferCount, 1);
    m_Buffers.assign((size_t)count, 0);
    m_Sizes.assign((size_t)count, size);
    // A mapped orphaning buffer is written in place: it needs no staging.
    if (!(orphaning && gGraphicsCaps.hasMapBuffer))
    {
        // This has to come before MakeBuffers, which uploads the staging memory as each buffer's
        // first contents; zeroing keeps uninitialised bytes out of GL.
        m_Staging = AllocateAligned(size);
        std::memset(m_Staging, 0, size);
        m_StagingCapacity = size;
    }
    MakeBuffers();
}

StreamBufferRingGLES20::~StreamBufferRingGLES20()
{
    DeleteBuffers();
    FreeAligned(m_Staging);
}

void StreamBufferRingGLES20::MakeBuffers()
{
    gGL.glGenBuffers((GLsizei)m_Buffers.size(), m_Buffers.data());
    // An orphaning buffer gets only its name here; its storage is specified anew for each chunk.
    if (m_Orphaning)
        return;
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        // Sizes only grow to chunks the staging memory held: it holds every buffer's size.
        gGL.glBindBuffer(m_Target, m_Buffers[i]);
        gGL.glBufferData(m_Target, (GLsizeiptr)m_Sizes[i], m_Staging, GL_STREAM_DRAW);
        RegisterGpuMemory(GLESBufferMemoryKey(m_Buffers[i]), m_Sizes[i], this, __FILE__, __LINE__);
    }
    gGL.glBindBuffer(m_Target, 0);
}

void StreamBufferRingGLES20::DeleteBuffers()
{
    for (GLuint& name : m_Buffers)
    {
        if (name == 0)
            continue;
        UnregisterGpuMemory(GLESBufferMemoryKey(name));
        // Forgotten before the delete, so that a new buffer given the same name is not taken for
        // one already pointed at.
        ForgetVertexAttributeBufferGLES(name);
        gGL.glDeleteBuffers(1, &name);
        name = 0;
    }
}

void StreamBufferRingGLES20::Recreate()
{
    // The old names died with the context: forgotten, not deleted.
    for (GLuint& name : m_Buffers)
    {
        UnregisterGpuMemory(GLESBufferMemoryKey(name));
        ForgetVertexAttributeBufferGLES(name);
        name = 0;
    }
    // The ring starts over at its first buffer, while m_Sizes keeps the sizes the buffers had
    // grown to, so they come back that large.
    m_Next = m_Current = 0;
    MakeBuffers();
}

void StreamBufferRingGLES20::GrowStaging(uint32_t bytes)
{
    if (m_StagingCapacity >= bytes)
        return;
    // The chunk is written afresh: what the staging memory held is not kept.
    FreeAligned(m_Staging);
    m_StagingCapacity = RoundUp(bytes, 8);
    m_Staging = AllocateAligned(m_StagingCapacity);
}

void* StreamBufferRingGLES20::OpenChunk(uint32_t bytes)
{
    m_Requested = bytes;
    // A plain ring makes no GL call until CloseChunk. The single staging block serves all of its
    // buffers, so one chunk at a time can be open, and opening another may free the memory lent
    // before.
    if (!m_Orphaning)
    {
        GrowStaging(bytes);
        return m_Staging;
    }
    gGL.glBindBuffer(m_Target, m_Buffers[0]);
    void* chunk = nullptr;
    if (gGraphicsCaps.hasMapBuffer && gGLESExtra.mapBuffer != nullptr)
    {
        // Specifying the store with null data detaches the old one, so mapping need not wait for
        // draws still reading it. The mapping outlasts the unbind below; null is returned if it
        // fails.
        gGL.glBufferData(m_Target, (GLsizeiptr)bytes, nullptr, GL_STREAM_DRAW);
        chunk = gGLESExtra.mapBuffer(m_Target, GL_WRITE_ONLY_OES);
    }
    else
    {
        // Without mapping, the old store is dropped now and CloseChunk specifies the new one from
        // the staging memory.
        gGL.glBufferData(m_Target, 0, nullptr, GL_STREAM_DRAW);
        GrowStaging(bytes);
        chunk = m_Staging;
    }
    gGL.glBindBuffer(m_Target, 0);
    return chunk;
}

void StreamBufferRingGLES20::AbandonChunk()
{
    // A buffer cannot be drawn from while mapped, so the mapping is ended even though its contents
    // are unwanted. A plain ring has uploaded nothing and m_Next has not moved, so clearing the
    // request suffices.
    if (m_Orphaning && gGraphicsCaps.hasMapBuffer && gGLESExtensions != nullptr &&
        gGLESExtensions->glUnmapBuffer != nullptr)
    {
        gGL.glBindBuffer(m_Target, m_Buffers[0]);
        gGLESExtensions->glUnmapBuffer(m_Target);
        gGL.glBindBuffer(m_Target, 0);
    }
    m_Requested = 0;
}

GLuint StreamBufferRingGLES20::CloseChunk(uint32_t bytes)
{
    // Never more than the chunk asked for: the staging memory holds no more.
    if (bytes == 0 || bytes > m_Requested)
        bytes = m_Requested;
    if (m_Orphaning)
    {
        gGL.glBindBuffer(m_Target, m_Buffers[0]);
        const GLESExtensionFunctions* functions = gGLESExtensions;
        if (gGraphicsCaps.hasMapBuffer && functions != nullptr && functions->glUnmapBuffer != nullptr)
            functions->glUnmapBuffer(m_Target);
        else
            gGL.glBufferData(m_Target, (GLsizeiptr)bytes, m_Staging, GL_STREAM_DRAW);
        m_Next = m_Current = 0;
    }
    else
    {
        // Each close moves to the next buffer, so one just filled is not overwritten until the
        // ring comes round: with 32 buffers, 31 is followed by 0.
        m_Current = m_Next;
        m_Next = (m_Next + 1) % (int)m_Buffers.size();
        const size_t current = (size_t)m_Current;
        gGL.glBindBuffer(m_Target, m_Buffers[current]);
        // A buffer too small for the chunk is respecified at the chunk's size and keeps it: 8096
        // bytes become 9216 for a 9216-byte chunk. The memory record is replaced to match. Smaller
        // chunks overwrite just the front of the store.
        if (m_Sizes[current] < bytes)
        {
            gGL.glBufferData(m_Target, (GLsizeiptr)bytes, m_Staging, GL_STREAM_DRAW);
            m_Sizes[current] = bytes;
            UnregisterGpuMemory(GLESBufferMemoryKey(m_Buffers[current]));
            RegisterGpuMemory(GLESBufferMemoryKey(m_Buffers[current]), bytes, this, __FILE__, __LINE__);
        }
        else
        {
            gGL.glBufferSubData(m_Target, 0, (GLsizeiptr)bytes, m_Staging);
        }
    }
    gGL.glBindBuffer(m_Target, 0);
    m_Requested = 0;
    return GetCurrentBuffer();
}

// ---- The dynamic vertex buffer ----------------------------------------------------------------

DynamicGLES2VBO::DynamicGLES2VBO() : m_ClientMemory(gGraphicsCaps.dynamicGeometryInClientMemory)
{
    if (m_ClientMemory)
    {
        m_ClientVertices = AllocateAligned(kClientVertexBytes);
        m_ClientVertexCapacity = kClientVertexBytes;
        m_ClientIndices = reinterpret_cast<uint16_t*>(AllocateAligned(kClientIndexBytes));
        m_ClientIndexCapacity = kClientIndexBytes;
        // Where the rings are still made in client memory mode, they serve only AcquireChunk with
        // force set; GetChunk keeps to the client blocks.
        if (gGraphicsCaps.customIndicesInClientMemory)
            return;
    }
    if (gGraphicsCaps.dynamicVBOSingleBuffer)
    {
        // The one orphaning buffer of each kind sits in the small slot and the large slot stays
        // null, so ChooseRing picks it for every size.
        m_SmallVertices.reset(new StreamBufferRingGLES20(GL_ARRAY_BUFFER, kLargeVertexBytes, 1, true));
        m_SmallIndices.reset(new StreamBufferRingGLES20(GL_ELEMENT_ARRAY_BUFFER, kSingleIndexBytes, 1, true));
        return;
    }
    m_SmallVertices.reset(new StreamBufferRingGLES20(GL_ARRAY_BUFFER, kSmallVertexBytes, kSmallVertexCount, false));
    m_SmallIndices.reset(new StreamBufferRingGLES20(GL_ELEMENT_ARRAY_BUFFER, kSmallIndexBytes, kSmallIndexCount, false));
    m_LargeVertices.reset(new StreamBufferRingGLES20(GL_ARRAY_BUFFER, kLargeVertexBytes, kLargeCount, false));
    m_LargeIndices.reset(new StreamBufferRingGLES20(GL_ELEMENT_ARRAY_BUFFER, kLargeIndexBytes, kLargeCount, false));
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    FreeAligned(m_ClientVertices);
    FreeAligned(m_ClientIndices);
    if (m_QuadIndexBuffer != 0)
    {
        UnregisterGpuMemory(GLESBufferMemoryKey(m_QuadIndexBuffer));
        gGL.glDeleteBuffers(1, &m_QuadIndexBuffer);
    }
}

// The large ring is taken when the chunk exceeds twice the small ring's next buffer or reaches
// half of the large one's. With 8096 and 32768 bytes, a 15360-byte chunk stays small, growing that
// buffer, while 16384 bytes go to the large ring.
StreamBufferRingGLES20* DynamicGLES2VBO::ChooseRing(StreamBufferRingGLES20* small, StreamBufferRingGLES20* large,
                                                    uint32_t bytes)
{
    if (large != nullptr && (small == nullptr || 2 * (uint64_t)small->GetNextBufferSize() < bytes ||
                             bytes >= large->GetNextBufferSize() / 2))
        return large;
    return small;
}

// Growing frees the old block without copying it, so pointers lent from it earlier are dead
// afterwards.
void DynamicGLES2VBO::GrowClientVertices(uint32_t bytes)
{
    if (m_ClientVertexCapacity >= bytes)
        return;
    FreeAligned(m_ClientVertices);
    m_ClientVertices = AllocateAligned(bytes);
    m_ClientVertexCapacity = bytes;
}

void DynamicGLES2VBO::GrowClientIndices(uint32_t bytes)
{
    if (m_ClientIndexCapacity >= bytes)
        return;
    FreeAligned(m_ClientIndices);
    m_ClientIndices = reinterpret_cast<uint16_t*>(AllocateAligned(bytes));
    m_ClientIndexCapacity = bytes;
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                               void** outVertices, void** outIndices)
{
    if (outVertices != nullptr)
        *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    // Cleared before anything can fail, so that after a refused request ReleaseChunk and DrawChunk
    // do nothing.
    m_LastChunkChannelMask = 0;
    m_LendedChunk = false;
    m_VertexRing = m_IndexRing = nullptr;
    // Past the quad index buffer's quads a draw would read beyond its end.
    if (renderMode == 2 && maxVertices > kMaxQuadVertices)
        return false;

    m_LendedChunk = true;
    m_LastChunkChannelMask = channelMask;
    m_LastRenderMode = renderMode;
    m_LastChunkStride = VertexChannelsDefaultStride(channelMask);
    m_ChunkMaxVertices = maxVertices != 0 ? maxVertices : 8;
    // The product is clamped so that rounding up to 1024 still fits 32 bits. 100 vertices of 24
    // bytes are 2400 bytes and get 3072.
    m_ChunkVertexBytes = RoundUp((uint32_t)std::min<uint64_t>((uint64_t)m_LastChunkStride * m_ChunkMaxVertices,
                                                              UINT32_MAX - 1024),
                                 1024);
    void* vertices = nullptr;
    if (m_ClientMemory)
    {
        GrowClientVertices(m_ChunkVertexBytes);
        vertices = m_ClientVertices;
    }
    else
    {
        m_VertexRing = ChooseRing(m_SmallVertices.get(), m_LargeVertices.get(), m_ChunkVertexBytes);
        vertices = m_VertexRing != nullptr ? m_VertexRing->OpenChunk(m_ChunkVertexBytes) : nullptr;
    }

    void* indices = nullptr;
    m_ChunkMaxIndices = 0;
    m_ChunkIndexBytes = 0;
    // For modes 1 and 2 the index room stays zero: the caller gets a null index pointer, and
    // ReleaseChunk cuts any index count it reports to 0.
    if (maxIndices > 0 && TakesIndices(renderMode))
    {
        m_ChunkMaxIndices = maxIndices;
        m_ChunkIndexBytes = RoundUp((uint32_t)std::min<uint64_t>(2 * (uint64_t)maxIndices, UINT32_MAX - 1024), 1024);
        if (m_ClientMemory)
        {
            GrowClientIndices(m_ChunkIndexBytes);
            indices = m_ClientIndices;
        }
        else
        {
            m_IndexRing = ChooseRing(m_SmallIndices.get(), m_LargeIndices.get(), m_ChunkIndexBytes);
            indices = m_IndexRing != nullptr ? m_IndexRing->OpenChunk(m_ChunkIndexBytes) : nullptr;
        }
    }
    if (vertices == nullptr || (m_ChunkIndexBytes != 0 && indices == nullptr))
    {
        // Nothing is lent: a chunk that did open is given up unused.
        if (m_VertexRing != nullptr && vertices != nullptr)
            m_VertexRing->AbandonChunk();
        if (m_IndexRing != nullptr && indices != nullptr)
            m_IndexRing->AbandonChunk();
        m_VertexRing = m_IndexRing = nullptr;
        m_LendedChunk = false;
        m_LastChunkChannelMask = 0;
        return false;
    }
    if (outVertices != nullptr)
        *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    if (!m_LendedChunk)
    {
        m_LastChunkChannelMask = 0;
        return;
    }
    m_LendedChunk = false;
    // What the caller wrote lies within the room lent; more would be read past it.
    actualVertices = std::min(actualVertices, m_ChunkMaxVertices);
    actualIndices = std::min(actualIndices, m_ChunkMaxIndices);
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    m_ChunkVertexBuffer = 0;
    m_ChunkIndexBuffer = 0;
    // Rings are closed even when nothing was written, since an open chunk may be a mapped buffer.
    if (m_VertexRing != nullptr)
        m_ChunkVertexBuffer = m_VertexRing->CloseChunk(actualVertices * m_LastChunkStride);
    if (m_IndexRing != nullptr)
        m_ChunkIndexBuffer = m_IndexRing->CloseChunk(actualIndices * 2);
    m_VertexRing = m_IndexRing = nullptr;
    // Vertices start at byte 0 of the ring's buffer; without a buffer the base is the client
    // block's address.
    m_ChunkVertexBase = m_ChunkVertexBuffer != 0 ? 0 : reinterpret_cast<uintptr_t>(m_ClientVertices);
    const bool unindexed = m_LastRenderMode == 1 || m_LastRenderMode == 2;
    if (actualVertices == 0 || (!unindexed && actualIndices == 0))
        m_LastChunkChannelMask = 0;
}

GLuint DynamicGLES2VBO::QuadIndexBuffer()
{
    // The indices are filled once and kept on the CPU, both to refill the buffer after Recreate
    // and to draw straight from client memory.
    if (m_QuadIndices.empty())
    {
        m_QuadIndices.resize((size_t)kQuadCount * 6);
        FillQuadIndexPattern(m_QuadIndices.data(), kQuadCount);
    }
    if (m_QuadIndexBuffer == 0)
    {
        const GLsizeiptr bytes = (GLsizeiptr)(m_QuadIndices.size() * sizeof(uint16_t));
        gGL.glGenBuffers(1, &m_QuadIndexBuffer);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_QuadIndices.data(), GL_STATIC_DRAW);
        gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        RegisterGpuMemory(GLESBufferMemoryKey(m_QuadIndexBuffer), (uint64_t)bytes, this, __FILE__, __LINE__);
    }
    return m_QuadIndexBuffer;
}

void DynamicGLES2VBO::DrawChunk(const VertexChannelMap& channels)
{
    if (m_LastChunkChannelMask == 0)
        return;
    const GLESChannelLayout layout =
        MakeDefaultChannelLayoutGLES(m_LastChunkChannelMask, m_ChunkVertexBuffer, m_ChunkVertexBase);

    const uint32_t vertices = m_LastChunkVertices;
    const uint32_t indices = m_LastChunkIndices;
    GLESIndexedDraw draw;
    draw.topology = ChunkTopology(m_LastRenderMode);
    draw.vertexCount = vertices;
    switch (m_LastRenderMode)
    {
    case 1:
        draw.arrays = true;
        draw.primitives = (int)vertices - 2;
        break;
    case 2:
        // Whole quads only: a partial quad's indices would name vertices never written.
        draw.indexCount = vertices / 4 * 6;
        draw.primitives = (int)(vertices / 2);
        if (m_ClientMemory)
        {
            // Called here for its side effect of filling m_QuadIndices; the draw then reads them
            // from client memory, not from the GL buffer.
            if (m_QuadIndices.empty())
                QuadIndexBuffer();
            draw.indices = m_QuadIndices.data();
        }
        else
        {
            draw.elementBuffer = QuadIndexBuffer();
        }
        break;
    default:
        draw.indexCount = indices;
        // Six indices count as 4 strip triangles, 3 lines, 6 points or 2 triangles. A strip of
        // fewer than two indices goes negative, which DrawIndexedGLES counts as none.
        draw.primitives = m_LastRenderMode == 3   ? (int)indices - 2
                          : m_LastRenderMode == 4 ? (int)(indices / 2)
                          : m_LastRenderMode == 5 ? (int)indices
                                                  : (int)(indices / 3);
        if (m_ChunkIndexBuffer != 0)
            draw.elementBuffer = m_ChunkIndexBuffer;
        else
            draw.indices = m_ClientIndices;
        break;
    }
    DrawIndexedGLES(static_cast<GfxDeviceGLES&>(GetRealGfxDevice()), channels, layout, false, draw);
}

void DynamicGLES2VBO::Recreate()
{
    if (m_QuadIndexBuffer != 0)
        UnregisterGpuMemory(GLESBufferMemoryKey(m_QuadIndexBuffer));
    // The name is dropped without a GL delete, and QuadIndexBuffer makes a new one at the next
    // quad draw that needs it.
    m_QuadIndexBuffer = 0;
    for (StreamBufferRingGLES20* ring : {m_SmallVertices.get(), m_LargeVertices.get(), m_SmallIndices.get(),
                                         m_LargeIndices.get()})
        if (ring != nullptr)
            ring->Recreate();
    m_ChunkVertexBuffer = m_ChunkIndexBuffer = 0;
    m_LastChunkChannelMask = 0;
}

void* DynamicGLES2VBO::AcquireChunk(GLenum target, uint32_t bytes, bool force)
{
    const bool vertices = target == GL_ARRAY_BUFFER;
    StreamBufferRingGLES20* small = (vertices ? m_SmallVertices : m_SmallIndices).get();
    StreamBufferRingGLES20* large = (vertices ? m_LargeVertices : m_LargeIndices).get();
    m_AcquiredRing = nullptr;
    // Client memory also answers a forced request when no ring exists. m_AcquiredRing then stays
    // null, which is how the release knows there is nothing to upload.
    if ((!force && m_ClientMemory) || small == nullptr)
    {
        if (vertices)
        {
            GrowClientVertices(bytes);
            return m_ClientVertices;
        }
        GrowClientIndices(bytes);
        return m_ClientIndices;
    }
    m_AcquiredRing = ChooseRing(small, large, bytes);
    void* chunk = m_AcquiredRing->OpenChunk(bytes);
    // A failed mapping leaves nothing to close.
    if (chunk == nullptr)
        m_AcquiredRing = nullptr;
    return chunk;
}

GLuint DynamicGLES2VBO::ReleaseAcquiredChunk(uint32_t bytes)
{
    // A result of 0 means no buffer holds the data: it is still in the client block that
    // AcquireChunk returned, or the mapping failed.
    if (m_AcquiredRing == nullptr)
        return 0;
    StreamBufferRingGLES20* ring = m_AcquiredRing;
    m_AcquiredRing = nullptr;
    return ring->CloseChunk(bytes);
}

void* AcquireDynamicChunkGLES20(GLenum target, uint32_t bytes, bool force)
{
    return CurrentDynamicVBO().AcquireChunk(target, bytes, force);
}

GLuint ReleaseDynamicChunkGLES20(uint32_t bytes)
{
    return CurrentDynamicVBO().ReleaseAcquiredChunk(bytes);
}
