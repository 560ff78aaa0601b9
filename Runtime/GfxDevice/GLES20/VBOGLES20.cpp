/*
 * Keeps a mesh's vertices and indices in GL buffers or in client memory and draws them from
 * wherever they lie. An update copies the data, picks the place from size, stream modes and caps,
 * then fills or deletes the buffers. Dynamic vertices live in a ring of buffers that
 * MapVertexStream steps through; m_CurrentVertexBuffer names the one that unmapping and drawing
 * use. Both indexed draws check their indices, settle where these lie and meet in Draw, which
 * builds the channel layout. After the GL context is lost, Recreate forgets the old names and
 * refills from the CPU copies that remain.
 */
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// The cast is unchecked, so this holds only while the real device is a GLES one.
GfxDeviceGLES& Device()
{
    return static_cast<GfxDeviceGLES&>(GetRealGfxDevice());
}

// The registry entry and the cached vertex attributes go before the name does: GL may hand the
// same number to the next buffer, and a leftover record would then match it. Zeroing the reference
// makes a repeated call do nothing.
void DeleteBuffer(GLuint& name)
{
    if (name == 0)
        return;
    UnregisterGpuMemory(GLESBufferMemoryKey(name));
    ForgetVertexAttributeBufferGLES(name);
    gGL.glDeleteBuffers(1, &name);
    name = 0;
}

// For names whose GL context is gone: the records are dropped without glDeleteBuffers, since the
// number may by then belong to a buffer of the new context.
void ForgetBuffer(GLuint& name)
{
    if (name == 0)
        return;
    UnregisterGpuMemory(GLESBufferMemoryKey(name));
    ForgetVertexAttributeBufferGLES(name);
    name = 0;
}
} // namespace

VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = new GLES2VBO();
    LinkVBO(vbo);
    return vbo;
}

GLES2VBO::~GLES2VBO()
{
    ReleaseBuffers();
}

bool GLES2VBO::WantsVertexBuffer() const
{
    // A device behind the threaded client draws later than the data are written: a buffer.
    if (GetGfxThreadingMode() == 1)
        return true;
    return !(HasStreamWithMode(kStreamModeDynamic) && m_DataBytes <= kClientVertexBytes &&
             gGraphicsCaps.dynamicGeometryInClientMemory && !gGraphicsCaps.vboClientPathOverride);
}

bool GLES2VBO::WantsIndexBuffer(int indexCount) const
{
    return !(m_IndicesDynamic && gGraphicsCaps.dynamicGeometryInClientMemory && GetGfxThreadingMode() != 1 &&
             indexCount <= kClientIndexCount);
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    if (!CopyVertexData(data, kStreamFilterAllModes))
        return;
    m_HasVertexBuffer = WantsVertexBuffer();
    // The ring's buffers are about to get the same data, so it does not matter which one is
    // current; the count restarts at 0.
    m_CurrentVertexBuffer = 0;
    if (!m_HasVertexBuffer)
    {
        DeleteVertexBuffers(0);
        return;
    }
    // m_VertexBufferBytes is the allocated size, not the used one. After 4000 bytes, an update of
    // 3000 goes through glBufferSubData and one of 5000 reallocates.
    UpdateVertexBuffers(m_DataBytes > m_VertexBufferBytes);
    // Streams nobody maps are read from the buffer alone.
    if (!HasStreamWithMode(kStreamModeWritePersist) && !HasStreamWithMode(kStreamModeDynamic))
        UnloadSourceVertices();
}

void GLES2VBO::UpdateVertexBuffers(bool reallocate)
{
    const bool dynamic = HasStreamWithMode(kStreamModeDynamic);
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Static data need slot 0 alone, so the rest of the ring is freed. An empty slot 1 under
    // dynamic data means the ring was not built yet, and its buffers are then allocated together.
    if (!dynamic)
        DeleteVertexBuffers(1);
    else if (m_VertexBuffers[1] == 0)
        reallocate = true;
    // glBufferSubData cannot change the usage hint; that takes a new glBufferData.
    if (usage != m_VertexUsage)
        reallocate = true;
    m_VertexUsage = usage;

    const int count = dynamic ? kDynamicBufferCount : 1;
    GfxDeviceStats& stats = Device().GetFrameStats();
    for (int index = 0; index < count; ++index)
    {
        GLuint& name = m_VertexBuffers[index];
        bool allocate = reallocate;
        if (name == 0)
        {
            gGL.glGenBuffers(1, &name);
            allocate = true;
        }
        gGL.glBindBuffer(GL_ARRAY_BUFFER, name);
        if (allocate)
        {
            gGL.glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)m_DataBytes, m_VertexData, usage);
            RegisterGpuMemory(GLESBufferMemoryKey(name), m_DataBytes, this, __FILE__, __LINE__);
        }
        else
        {
            gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)m_DataBytes, m_VertexData);
        }
        stats.AddVertexUpload((int32_t)m_DataBytes);
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Left alone on an in-place update, so that the larger size stays known for the next
    // comparison.
    if (reallocate)
        m_VertexBufferBytes = m_DataBytes;
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& indices)
{
    const int count = indices.indices != nullptr ? std::max(0, indices.count) : 0;
    // The indices are kept here: the mesh gives its own up once a buffer holds them, and
    // quads are converted from them on the CPU.
    m_Indices.assign(indices.indices, indices.indices + count);
    // Found once here so that DrawVBO can test the indices against the vertex count without
    // scanning them per draw.
    m_MaxIndex = LargestIndexGLES(m_Indices.data(), m_Indices.size());
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_HasIndexBuffer = WantsIndexBuffer(count);
    if (m_HasIndexBuffer)
        UploadIndexBuffer();
    else
        DeleteIndexBuffer();
}

void GLES2VBO::UploadIndexBuffer()
{
    if (m_IndexBuffer == 0)
        gGL.glGenBuffers(1, &m_IndexBuffer);
    const int bytes = (int)m_Indices.size() * 2;
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_Indices.empty() ? nullptr : m_Indices.data(), m_IndexUsage);
    // With a buffer bound here GL takes index pointers as offsets, so the binding is cleared
    // before draws from client memory.
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    RegisterGpuMemory(GLESBufferMemoryKey(m_IndexBuffer), (uint64_t)bytes, this, __FILE__, __LINE__);
    m_IndexBufferBytes = bytes;
    Device().GetFrameStats().AddIndexUpload(bytes);
}

void GLES2VBO::DeleteVertexBuffers(int from)
{
    for (int index = from; index < kDynamicBufferCount; ++index)
        DeleteBuffer(m_VertexBuffers[index]);
    if (from == 0)
        m_VertexBufferBytes = 0;
}

void GLES2VBO::DeleteIndexBuffer()
{
    DeleteBuffer(m_IndexBuffer);
    m_IndexBufferBytes = 0;
}

void GLES2VBO::ReleaseBuffers()
{
    DeleteVertexBuffers(0);
    DeleteIndexBuffer();
}

void GLES2VBO::MarkBuffersLost()
{
    const bool usedBuffer = m_VertexBuffers[0] != 0;
    for (GLuint& name : m_VertexBuffers)
        ForgetBuffer(name);
    ForgetBuffer(m_IndexBuffer);
    m_VertexBufferBytes = 0;
    m_IndexBufferBytes = 0;
    m_CurrentVertexBuffer = 0;
    if (!usedBuffer)
        UnloadSourceVertices();
    // With the names at 0, these flags make IsVertexBufferLost and IsIndexBufferLost true until
    // data are uploaded again or client memory is chosen.
    m_HasVertexBuffer = true;
    m_HasIndexBuffer = true;
}

void GLES2VBO::Recreate()
{
    MarkBuffersLost();
    // Without a CPU copy of the vertices nothing can be refilled here, and the vertex buffer stays
    // marked lost until UpdateVertexData runs. Indices are kept in m_Indices, so they can be
    // restored.
    if (m_VertexData != nullptr)
    {
        m_HasVertexBuffer = WantsVertexBuffer();
        if (m_HasVertexBuffer)
            UpdateVertexBuffers(true);
    }
    if (!m_Indices.empty())
    {
        m_HasIndexBuffer = WantsIndexBuffer((int)m_Indices.size());
        if (m_HasIndexBuffer)
            UploadIndexBuffer();
    }
}

bool GLES2VBO::IsVertexBufferLost() const
{
    return m_HasVertexBuffer && m_VertexBuffers[m_CurrentVertexBuffer] == 0;
}

bool GLES2VBO::IsIndexBufferLost() const
{
    return m_HasIndexBuffer && m_IndexBuffer == 0;
}

bool GLES2VBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    // Dynamic data move on to the next buffer of the ring, so the write need not wait for draws
    // that still read the last one.
    m_CurrentVertexBuffer = HasStreamWithMode(kStreamModeDynamic) ? (m_CurrentVertexBuffer + 1) % kDynamicBufferCount : 0;
    const StreamInfo& info = m_Streams[stream];
    const uint32_t bytes = (uint32_t)m_VertexCount * info.stride;
    // With 100 vertices of stride 32 in a single stream, bytes is 3200 and equals m_DataBytes. A
    // second stream makes m_DataBytes larger, and the map then covers just a range.
    const bool whole = info.offset == 0 && bytes == m_DataBytes;
    const GLuint buffer = m_VertexBuffers[m_CurrentVertexBuffer];
    const GLESExtensionFunctions* functions = gGLESExtensions;
    const bool range = gGraphicsCaps.hasMapBufferRange && functions != nullptr && functions->glMapBufferRange != nullptr;
    const bool wholeMap = gGraphicsCaps.hasMapBuffer && gGLESExtra.mapBuffer != nullptr;
    // The base class takes over when no GL map fits: without glMapBufferRange, only a stream that
    // fills the buffer can be mapped. UnmapVertexStream uploads the data in that case.
    if (buffer == 0 || (!range && (!whole || !wholeMap)))
        return BufferedVBO::MapVertexStream(out, stream);

    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    uint8_t* start = nullptr;
    if (range)
    {
        // Invalidating lets GL drop the old contents, so the caller has to write the full stream.
        // The range flag spares the other streams in the buffer.
        GLbitfield access = GL_MAP_WRITE_BIT | (whole ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT);
        start = static_cast<uint8_t*>(functions->glMapBufferRange(GL_ARRAY_BUFFER, info.offset, bytes, access));
    }
    else
    {
        uint8_t* mapped = static_cast<uint8_t*>(gGLESExtra.mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        start = mapped != nullptr ? mapped + info.offset : nullptr;
    }
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (start == nullptr)
        return false;
    // The buffer is written in place from now on.
    UnloadSourceVertices();
    m_MappedWholeWithMapBuffer = !range;
    m_StreamMapped[stream] = 1;
    out.buffer = start;
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = (uint32_t)m_VertexCount;
    return true;
}

void GLES2VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    m_StreamMapped[stream] = 0;
    const GLuint buffer = m_VertexBuffers[m_CurrentVertexBuffer];
    if (buffer == 0)
        return;
    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLESExtensionFunctions* functions = gGLESExtensions;
    // m_VertexData tells the two kinds of map apart: it is null after a GL map, which dropped the
    // copy, and set after the base class's map, whose data are uploaded here whole.
    if ((gGraphicsCaps.hasMapBufferRange || m_MappedWholeWithMapBuffer) && m_VertexData == nullptr && functions != nullptr &&
        functions->glUnmapBuffer != nullptr)
        functions->glUnmapBuffer(GL_ARRAY_BUFFER);
    else if (m_VertexData != nullptr)
        gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)m_DataBytes, m_VertexData);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeWithMapBuffer = false;
}

void GLES2VBO::DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       GfxPrimitiveType topology, uint32_t, uint32_t vertexCount)
{
    if (!CheckIndexedDrawGLES(firstIndexByte, indexCount, m_Indices.size(), m_MaxIndex, m_VertexCount))
        return;
    // Indices are 16-bit, so byte 12 is index 6.
    const uint64_t first = firstIndexByte / 2;
    GLESIndexedDraw draw;
    draw.topology = topology;
    draw.primitives = GetPrimitiveCount((int32_t)indexCount, topology);
    draw.vertexCount = vertexCount;
    if (topology == kPrimitiveQuads)
    {
        // Quads become two triangles each: in client memory where dynamic geometry stays
        // there, else in a chunk of the dynamic index ring.
        const size_t quads = indexCount / 4;
        // 8 indices make 2 quads, hence 12 triangle indices of 2 bytes, 24 bytes in all; one to
        // three left-over indices are dropped.
        const uint32_t bytes = (uint32_t)(quads * 12);
        draw.indexCount = (uint32_t)(quads * 6);
        if (gGraphicsCaps.dynamicGeometryInClientMemory)
        {
            m_QuadIndices.resize_uninitialized(quads * 6);
            ConvertQuadsToTriangles(m_QuadIndices.data(), bytes, m_Indices.data() + first, quads);
            draw.indices = m_QuadIndices.data();
        }
        else
        {
            uint16_t* chunk = static_cast<uint16_t*>(AcquireDynamicChunkGLES20(GL_ELEMENT_ARRAY_BUFFER, bytes, false));
            if (chunk == nullptr)
                return;
            ConvertQuadsToTriangles(chunk, bytes, m_Indices.data() + first, quads);
            draw.elementBuffer = ReleaseDynamicChunkGLES20(bytes);
            // Buffer name 0 means the chunk is client memory, so its address is passed; otherwise
            // the triangles start at offset 0 of the buffer.
            draw.indices = draw.elementBuffer != 0 ? nullptr : chunk;
        }
    }
    else if (m_IndexBuffer != 0)
    {
        draw.elementBuffer = m_IndexBuffer;
        draw.indices = reinterpret_cast<const void*>((uintptr_t)firstIndexByte);
        draw.indexCount = indexCount;
    }
    else
    {
        draw.indices = m_Indices.data() + first;
        draw.indexCount = indexCount;
    }
    Draw(channels, draw.elementBuffer, draw.indices, draw.indexCount, topology, draw.primitives, vertexCount);
}

void GLES2VBO::DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t drawVertexCount)
{
    // The caller's indices are scanned on each call, as no largest index is stored for them; the
    // null test has to come first.
    if (indices == nullptr || indexCount == 0 ||
        !CheckIndexedDrawGLES(0, indexCount, indexCount, LargestIndexGLES(indices, indexCount), m_VertexCount))
        return;
    const int primitives = GetPrimitiveCount((int32_t)indexCount, topology);
    if (gGraphicsCaps.customIndicesInClientMemory)
    {
        Draw(channels, 0, indices, indexCount, topology, primitives, drawVertexCount);
        return;
    }
    // The indices go through a chunk of the dynamic index ring.
    const uint32_t bytes = indexCount * 2;
    void* chunk = AcquireDynamicChunkGLES20(GL_ELEMENT_ARRAY_BUFFER, bytes, true);
    if (chunk == nullptr)
        return;
    std::memcpy(chunk, indices, bytes);
    const GLuint buffer = ReleaseDynamicChunkGLES20(bytes);
    Draw(channels, buffer, buffer != 0 ? nullptr : chunk, indexCount, topology, primitives, drawVertexCount);
}

void GLES2VBO::Draw(const VertexChannelMap& channels, GLuint elementBuffer, const void* indices, uint32_t indexCount,
                    GfxPrimitiveType topology, int primitives, uint32_t vertexCount)
{
    const GLuint buffer = m_VertexBuffers[m_CurrentVertexBuffer];
    // Neither a buffer nor a CPU copy, as after a loss that was not refilled: nothing is drawn.
    if (buffer == 0 && m_VertexData == nullptr)
        return;
    GLESChannelLayout layout;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        layout.channels[channel] = info;
        if (!info.IsValid())
            continue;
        const StreamInfo& stream = m_Streams[info.stream];
        if (stream.channelMask == 0)
            continue;
        layout.present[channel] = true;
        layout.buffer[channel] = buffer;
        // A buffer wants a byte offset, client memory an address. For a stream at offset 1200 the
        // base is 1200 with a buffer, else the address of m_VertexData plus 1200.
        layout.base[channel] = (buffer != 0 ? 0 : reinterpret_cast<uintptr_t>(m_VertexData)) + stream.offset;
        layout.stride[channel] = stream.stride;
    }
    GLESIndexedDraw draw;
    draw.elementBuffer = elementBuffer;
    draw.indices = indices;
    draw.indexCount = indexCount;
    draw.topology = topology;
    draw.primitives = primitives;
    draw.vertexCount = vertexCount;
    DrawIndexedGLES(Device(), channels, layout, false, draw);
}
