/*
 * Keeps a mesh's vertex streams and 16-bit indices in pooled GL buffers and draws from them.
 * Updates go to a CPU copy first and from there to the buffers, so Recreate can fill new ones from
 * it. A stream has several slots, of which one is current: mapping and skinning output move to the
 * next slot when the current buffer is in use, and Draw reads whichever is current. Draw marks the
 * buffers it used as rendered, and the later in-use tests rest on that.
 */
#include "Runtime/GfxDevice/GLES30/VBOGLES30.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// The cast is unchecked: the real device must be a GLES one whenever this runs.
GfxDeviceGLES& DeviceGLES30()
{
    return static_cast<GfxDeviceGLES&>(GetRealGfxDevice());
}

// Takes the pointer by reference so that the slot or member is null afterwards; the rest of the
// class reads null as "no buffer".
void ReleaseToPool(DataBufferGLES30*& buffer)
{
    GetDataBufferPoolGLES30().Release(buffer);
    buffer = nullptr;
}

void ForgetInPool(DataBufferGLES30*& buffer)
{
    GetDataBufferPoolGLES30().Forget(buffer);
    buffer = nullptr;
}

// Indices drawn once from a buffer of their own, which the pool keeps until the GPU is done.
class TemporaryIndexBuffer
{
public:
    TemporaryIndexBuffer(const uint16_t* indices, uint32_t count)
        : m_Buffer(GetDataBufferPoolGLES30().Acquire((int)(count * 2), kDataBufferDynamicIndices))
    {
        m_Buffer->BufferData((int)(count * 2), indices);
    }
    // Runs at the end of the drawing method, after Draw has called MarkRendered on the buffer, so
    // the pool receives it already marked.
    ~TemporaryIndexBuffer() { GetDataBufferPoolGLES30().Release(m_Buffer); }
    TemporaryIndexBuffer(const TemporaryIndexBuffer&) = delete;
    TemporaryIndexBuffer& operator=(const TemporaryIndexBuffer&) = delete;
    DataBufferGLES30* Get() const { return m_Buffer; }

private:
    DataBufferGLES30* m_Buffer;
};
} // namespace

VBO* GfxDeviceGLES30::CreateVBO()
{
    VBO* vbo = new GLES3VBO();
    LinkVBO(vbo);
    return vbo;
}

GLES3VBO::~GLES3VBO()
{
    ReleaseBuffers();
}

int GLES3VBO::StreamBytes(int stream) const
{
    return (int)((uint32_t)m_VertexCount * m_Streams[stream].stride);
}

void GLES3VBO::ReleaseStreamBuffers()
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        // Every slot is emptied, not just the current one, because mapping or skinning may have
        // left buffers in the others.
        for (DataBufferGLES30*& buffer : m_StreamBuffers[stream])
            if (buffer != nullptr)
                ReleaseToPool(buffer);
        m_CurrentSlot[stream] = 0;
    }
}

void GLES3VBO::ReleaseBuffers()
{
    ReleaseStreamBuffers();
    if (m_IndexBuffer != nullptr)
        ReleaseToPool(m_IndexBuffer);
}

// Sends the CPU copy of one stream to its current slot. A stream without channels or bytes leaves
// the slot null, and Draw then treats its channels as absent. Both callers empty the slots first,
// so the buffer is acquired with the usage of the stream's present mode.
void GLES3VBO::FillStreamBuffer(int stream)
{
    const int bytes = StreamBytes(stream);
    if (m_Streams[stream].channelMask == 0 || bytes <= 0)
        return;
    const int usage = m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertices : kDataBufferStaticVertices;
    DataBufferGLES30*& buffer = m_StreamBuffers[stream][m_CurrentSlot[stream]];
    if (buffer == nullptr)
        buffer = GetDataBufferPoolGLES30().Acquire(bytes, usage);
    buffer->BufferData(bytes, m_VertexData != nullptr ? m_VertexData + m_Streams[stream].offset : nullptr);
    DeviceGLES30().GetFrameStats().AddVertexUpload(bytes);
}

void GLES3VBO::UpdateVertexData(const VertexBufferData& data)
{
    // A refused layout keeps what the buffer had.
    if (!CopyVertexData(data, kStreamFilterAllModes))
        return;
    // New buffers replace the old ones instead of overwriting them, since earlier draws may still
    // be reading those.
    ReleaseStreamBuffers();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        FillStreamBuffer(stream);
}

void GLES3VBO::FillIndexBuffer()
{
    const int bytes = (int)m_Indices.size() * 2;
    const int usage = m_IndicesDynamic ? kDataBufferDynamicIndices : kDataBufferStaticIndices;
    // The present buffer is refilled only when it is idle and of the right usage; otherwise it
    // goes back to the pool and another is acquired.
    if (m_IndexBuffer != nullptr && (m_IndexBuffer->IsInUse() || m_IndexBuffer->GetUsage() != usage))
        ReleaseToPool(m_IndexBuffer);
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = GetDataBufferPoolGLES30().Acquire(bytes, usage);
    m_IndexBuffer->BufferData(bytes, m_Indices.data());
    DeviceGLES30().GetFrameStats().AddIndexUpload(bytes);
}

void GLES3VBO::UpdateIndexData(const IndexBufferData& indices)
{
    // A null array counts as zero indices, which keeps the range given to assign empty.
    const int count = indices.indices != nullptr ? std::max(0, indices.count) : 0;
    m_Indices.assign(indices.indices, indices.indices + count);
    // Kept so that DrawVBO can check its range without scanning the indices at each draw.
    m_MaxIndex = LargestIndexGLES(m_Indices.data(), m_Indices.size());
    if (count == 0)
    {
        if (m_IndexBuffer != nullptr)
            ReleaseToPool(m_IndexBuffer);
        return;
    }
    FillIndexBuffer();
}

void GLES3VBO::Recreate()
{
    // Must come before the fill, or FillIndexBuffer would test and reuse the old buffer.
    if (m_IndexBuffer != nullptr)
        ForgetInPool(m_IndexBuffer);
    if (!m_Indices.empty())
        FillIndexBuffer();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        for (DataBufferGLES30*& buffer : m_StreamBuffers[stream])
            if (buffer != nullptr)
                ForgetInPool(buffer);
        m_CurrentSlot[stream] = 0;
        FillStreamBuffer(stream);
    }
}

// Hands out either a GL mapping or the CPU copy to write to. The slot chosen here must stay
// current until UnmapVertexStream, which looks the buffer up by slot again.
bool GLES3VBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams || m_Streams[stream].channelMask == 0)
        return false;
    const int bytes = StreamBytes(stream);
    int& slot = m_CurrentSlot[stream];
    DataBufferGLES30* buffer = m_StreamBuffers[stream][slot];
    if (buffer != nullptr && buffer->IsInUse())
    {
        // The slot is a reference to the member, so the unmap and later draws follow the move;
        // after the last slot it returns to 0.
        slot = (slot + 1) % kSlotCount;
        if (m_StreamBuffers[stream][slot] == nullptr)
            m_StreamBuffers[stream][slot] = GetDataBufferPoolGLES30().Acquire(
                bytes, m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertices : kDataBufferStaticVertices);
        buffer = m_StreamBuffers[stream][slot];
    }
    m_MappedInGL[stream] = false;
    out.buffer = nullptr;
    if (gGraphicsCaps.useBufferMapping && buffer != nullptr && bytes > 0)
    {
        // GL refuses to map a range that reaches past the buffer's storage.
        buffer->EnsureStorage(bytes);
        // Invalidation discards the old contents and the unsynchronized flag stops GL from waiting
        // for the GPU, so the writer must fill the whole stream.
        out.buffer = static_cast<uint8_t*>(
            buffer->Map(0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_UNSYNCHRONIZED_BIT));
        m_MappedInGL[stream] = out.buffer != nullptr;
    }
    // Without a mapping the CPU copy is written and sent whole at the unmap.
    if (out.buffer == nullptr && m_VertexData != nullptr)
        out.buffer = m_VertexData + m_Streams[stream].offset;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = (uint32_t)m_VertexCount;
    m_StreamMapped[stream] = 1;
    return out.buffer != nullptr;
}

void GLES3VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    DataBufferGLES30* buffer = m_StreamBuffers[stream][m_CurrentSlot[stream]];
    if (buffer != nullptr)
    {
        if (m_MappedInGL[stream])
            buffer->Unmap();
        else if (m_VertexData != nullptr && StreamBytes(stream) > 0)
            buffer->BufferData(StreamBytes(stream), m_VertexData + m_Streams[stream].offset);
    }
    m_MappedInGL[stream] = false;
    m_StreamMapped[stream] = 0;
}

// Puts a feedback buffer in stream 0's current slot, so the next Draw reads the vertices the GPU
// wrote there.
GLuint GLES3VBO::GetStreamOutBuffer(int vertexCount)
{
    // Multiplied in 64 bits and clamped to what an int holds: 100 vertices of stride 40 give 4000
    // bytes, and a negative count gives 0.
    const int bytes = (int)std::min<int64_t>((int64_t)std::max(vertexCount, 0) * m_Streams[0].stride, INT32_MAX);
    if (bytes <= 0)
        return 0;
    int& slot = m_CurrentSlot[0];
    auto replace = [bytes](DataBufferGLES30*& buffer) {
        if (buffer != nullptr)
            ReleaseToPool(buffer);
        buffer = GetDataBufferPoolGLES30().Acquire(bytes, kDataBufferTransformFeedback);
    };
    DataBufferGLES30*& current = m_StreamBuffers[0][slot];
    // An ordinary vertex buffer here is swapped in place; the slot need not move, as the old
    // buffer leaves it.
    if (current == nullptr || current->GetUsage() != kDataBufferTransformFeedback)
    {
        replace(current);
    }
    else if (current->IsInUse())
    {
        slot = (slot + 1) % kSlotCount;
        DataBufferGLES30*& next = m_StreamBuffers[0][slot];
        if (next == nullptr || next->GetUsage() != kDataBufferTransformFeedback)
            replace(next);
    }
    // Looked up again because the slot may have moved, while "current" still refers to the old
    // one.
    DataBufferGLES30* buffer = m_StreamBuffers[0][slot];
    buffer->EnsureStorage(bytes);
    buffer->MarkUpdated();
    return buffer->GetBuffer();
}

// Counts the buffers of all slots, not just the current ones; the CPU copies are left out.
int GLES3VBO::GetRuntimeMemorySize() const
{
    int total = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        for (const DataBufferGLES30* buffer : m_StreamBuffers[stream])
            if (buffer != nullptr)
                total += buffer->GetSize();
    return total + (m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0);
}

void GLES3VBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (m_IndexBuffer == nullptr ||
        !CheckIndexedDrawGLES(firstIndexByte, indexCount, m_Indices.size(), m_MaxIndex, m_VertexCount))
        return;
    const uint64_t first = firstIndexByte / 2;
    const int primitives = GetPrimitiveCount((int32_t)indexCount, topology);
    if (topology != kPrimitiveQuads)
    {
        Draw(channels, m_IndexBuffer, firstIndexByte, indexCount, topology, primitives, vertexCount);
        return;
    }
    // ES has no quad primitive, so each quad becomes two triangles. Ten indices make 2 quads and
    // 12 triangle indices, and the 2 left over are dropped.
    const size_t quads = indexCount / 4;
    if (quads == 0)
        return;
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    triangles.resize_uninitialized(quads * 6);
    // The size is in bytes: 6 indices of 2 bytes for each quad.
    ConvertQuadsToTriangles(triangles.data(), quads * 12, m_Indices.data() + first, quads);
    TemporaryIndexBuffer buffer(triangles.data(), (uint32_t)triangles.size());
    Draw(channels, buffer.Get(), 0, (uint32_t)triangles.size(), topology, primitives, vertexCount);
}

void GLES3VBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t drawVertexCount)
{
    // These indices are not the mesh's own, so their largest is found at each call instead of
    // taken from m_MaxIndex.
    if (indices == nullptr || indexCount == 0 ||
        !CheckIndexedDrawGLES(0, indexCount, indexCount, LargestIndexGLES(indices, indexCount), m_VertexCount))
        return;
    TemporaryIndexBuffer buffer(indices, indexCount);
    Draw(channels, buffer.Get(), 0, indexCount, topology, GetPrimitiveCount((int32_t)indexCount, topology),
         drawVertexCount);
}

void GLES3VBO::Draw(const VertexChannelMap& channels, DataBufferGLES30* indexBuffer, uint32_t firstIndexByte,
                    uint32_t indexCount, GfxPrimitiveType topology, int primitives, uint32_t vertexCount)
{
    GLESChannelLayout layout;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        layout.channels[channel] = info;
        // Skipped channels keep their info in the layout but are not marked present.
        if (!info.IsValid())
            continue;
        const DataBufferGLES30* buffer = m_StreamBuffers[info.stream][m_CurrentSlot[info.stream]];
        if (m_Streams[info.stream].channelMask == 0 || buffer == nullptr)
            continue;
        layout.present[channel] = true;
        layout.buffer[channel] = buffer->GetBuffer();
        layout.stride[channel] = m_Streams[info.stream].stride;
    }
    GLESIndexedDraw draw;
    draw.elementBuffer = indexBuffer->GetBuffer();
    // With an element buffer bound, GL reads this pointer as a byte offset into it.
    draw.indices = reinterpret_cast<const void*>((uintptr_t)firstIndexByte);
    draw.indexCount = indexCount;
    draw.topology = topology;
    draw.primitives = primitives;
    draw.vertexCount = vertexCount;
    DrawIndexedGLES(DeviceGLES30(), channels, layout, true, draw);
    // Marks the current buffer of each stream, even one this draw's channels do not use.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (DataBufferGLES30* buffer = m_StreamBuffers[stream][m_CurrentSlot[stream]])
            buffer->MarkRendered();
    indexBuffer->MarkRendered();
}
