#include "Runtime/GfxDevice/GLES30/DataBufferGLES30.h"

#include <algorithm>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"

namespace
{
struct UsageBinding
{
    GLenum target;
    GLenum hint;
};

const UsageBinding kUsageBindings[kDataBufferUsageCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},         {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY}, {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW}, {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW}};

bool IsKnownUsage(int usage)
{
    return usage >= 0 && usage < kDataBufferUsageCount;
}

// The GPU memory record of a buffer: its GL name with the top two bits set.
uint64_t MemoryKey(GLuint buffer)
{
    return buffer != 0 ? (uint64_t)(buffer | 0xC0000000u) : 0;
}

// At or above this a free buffer is deleted: its frames unused plus a sixth of a unit per
// kilobyte, at most 50, so that one of 300,000 bytes or more goes after 9 unused frames
// and a small one after about 59.
const float kPruneThreshold = 59.0f;
const float kSizeWeight = 0.00016666666f;
const float kSizeWeightCap = 50.0f;
const uint32_t kPruneInterval = 10;
// Free buffers of the dynamic usages up to this size, at most kKeptDynamicBuffers of each
// usage, are not pruned: the dynamic batches' chunks come back every few frames in a few sizes,
// and a pruned one would be made again (with its memory record) in the middle of a game for a
// few kilobytes given back.
const int kKeptDynamicBytes = 64 * 1024;
const size_t kKeptDynamicBuffers = 16;

bool IsDynamicUsage(int usage)
{
    return usage == kDataBufferDynamicVertices || usage == kDataBufferDynamicIndices;
}
} // namespace

DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& pool, int size, int usage)
    : m_Pool(&pool), m_Size(size), m_Usage(usage)
{
    if (IsKnownUsage(usage))
    {
        m_Target = kUsageBindings[usage].target;
        m_UsageHint = kUsageBindings[usage].hint;
    }
    else
    {
        PrintConsole("ERROR: Invalid DataBufferGLES30 binding: %d\n", usage);
        PrintConsole("ERROR: Invalid DataBufferGLES30 usage: %d\n", usage);
        m_Target = GL_COPY_WRITE_BUFFER;
        m_UsageHint = GL_DYNAMIC_DRAW;
    }
    gGL.glGenBuffers(1, &m_Buffer);
}

void DataBufferGLES30::Bind() const
{
    gGL.glBindBuffer(m_Target, m_Buffer);
}

void DataBufferGLES30::Unbind() const
{
    gGL.glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::BufferData(int size, const void* data)
{
    Bind();
    gGL.glBufferData(m_Target, size, data, m_UsageHint);
    Unbind();
    m_Size = size;
    m_StorageAllocated = true;
    m_LastAllocationFrame = m_Pool->GetFrame();
    const uint64_t key = MemoryKey(m_Buffer);
    if (key != 0)
        ReregisterGpuMemory(key, (uint64_t)std::max(size, 0), this, __FILE__, __LINE__);
}

void DataBufferGLES30::EnsureStorage(int size)
{
    if (!m_StorageAllocated || m_Size < size)
        BufferData(size, nullptr);
}

void DataBufferGLES30::Upload(int offset, int size, const void* data)
{
    if (!m_StorageAllocated)
    {
        if (offset == 0 && size == m_Size)
        {
            BufferData(size, data);
            return;
        }
        BufferData(m_Size, nullptr);
    }
    Bind();
    gGL.glBufferSubData(m_Target, offset, size, data);
    Unbind();
    m_LastUploadFrame = m_Pool->GetFrame();
}

void* DataBufferGLES30::Map(int offset, int size, GLbitfield access)
{
    if (!m_StorageAllocated)
        BufferData(m_Size, nullptr);
    Bind();
    void* mapped = gGL.glMapBufferRange(m_Target, offset, size, access);
    Unbind();
    return mapped;
}

void DataBufferGLES30::FlushMapped(int offset, int size)
{
    Bind();
    gGL.glFlushMappedBufferRange(m_Target, offset, size);
    Unbind();
}

void DataBufferGLES30::Unmap()
{
    Bind();
    gGL.glUnmapBuffer(m_Target);
    Unbind();
    m_LastUploadFrame = m_Pool->GetFrame();
}

void DataBufferGLES30::MarkUpdated()
{
    m_LastUploadFrame = m_Pool->GetFrame();
}

void DataBufferGLES30::MarkRendered()
{
    m_LastDrawFrame = m_Pool->GetFrame();
}

bool DataBufferGLES30::IsInUse() const
{
    return m_Pool->GetFrame() - m_LastDrawFrame < 2;
}

DataBufferPoolGLES30::DataBufferPoolGLES30()
{
    // Room for the kept dynamic buffers and as many more: a frame that frees more buffers than
    // any before takes no memory for the list.
    for (FreeList& free : m_Free)
        free.reserve(2 * kKeptDynamicBuffers);
    m_Released.reserve(2 * kKeptDynamicBuffers);
}

DataBufferPoolGLES30::~DataBufferPoolGLES30()
{
    ForgetAll();
}

DataBufferGLES30* DataBufferPoolGLES30::Acquire(int size, int usage)
{
    if (IsKnownUsage(usage))
    {
        FreeList& free = m_Free[usage];
        auto found = std::lower_bound(free.begin(), free.end(), size,
                                      [](const FreeList::value_type& entry, int wanted) { return entry.first < wanted; });
        // A large buffer does not serve a small request.
        if (found != free.end() && (int64_t)found->first < 2 * (int64_t)size)
        {
            DataBufferGLES30* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return new DataBufferGLES30(*this, size, usage);
}

void DataBufferPoolGLES30::Release(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInUse())
        m_Released.push_back(buffer);
    else
        AddFree(buffer);
}

void DataBufferPoolGLES30::AddFree(DataBufferGLES30* buffer)
{
    if (IsKnownUsage(buffer->m_Usage))
    {
        FreeList& free = m_Free[buffer->m_Usage];
        const int size = buffer->m_Size;
        auto after = std::upper_bound(free.begin(), free.end(), size,
                                      [](int wanted, const FreeList::value_type& entry) { return wanted < entry.first; });
        free.insert(after, FreeList::value_type(size, buffer));
        return;
    }
    // A buffer of an unknown usage has no free list to wait in: it goes now, out of the
    // memory records before its name can be handed out again.
    UnregisterGpuMemory(MemoryKey(buffer->m_Buffer));
    ForgetVertexAttributeBufferGLES(buffer->m_Buffer);
    gGL.glDeleteBuffers(1, &buffer->m_Buffer);
    delete buffer;
}

void DataBufferPoolGLES30::AdvanceFrame()
{
    ++m_Frame;
    for (size_t i = 0; i < m_Released.size();)
    {
        DataBufferGLES30* buffer = m_Released[i];
        if (buffer->IsInUse())
        {
            ++i;
            continue;
        }
        m_Released[i] = m_Released.back();
        m_Released.pop_back();
        AddFree(buffer);
    }
    if (m_Frame % kPruneInterval == 0)
        Prune();
}

void DataBufferPoolGLES30::Prune()
{
    for (int usage = 0; usage < kDataBufferUsageCount; ++usage)
    {
        FreeList& free = m_Free[usage];
        // The list runs from the smallest: the kept ones are the smallest.
        size_t kept = 0;
        for (auto it = free.begin(); it != free.end();)
        {
            DataBufferGLES30* buffer = it->second;
            float unusedFrames = (float)(m_Frame - buffer->m_LastDrawFrame);
            float sizeTerm = std::min((float)buffer->m_Size * kSizeWeight, kSizeWeightCap);
            const bool keep = IsDynamicUsage(usage) && buffer->m_Size <= kKeptDynamicBytes && kept < kKeptDynamicBuffers;
            if (keep)
                ++kept;
            if (keep || unusedFrames + sizeTerm < kPruneThreshold)
            {
                ++it;
                continue;
            }
            UnregisterGpuMemory(MemoryKey(buffer->m_Buffer));
            ForgetVertexAttributeBufferGLES(buffer->m_Buffer);
            gGL.glDeleteBuffers(1, &buffer->m_Buffer);
            delete buffer;
            it = free.erase(it);
        }
    }
}

void DataBufferPoolGLES30::Forget(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterGpuMemory(MemoryKey(buffer->m_Buffer));
    ForgetVertexAttributeBufferGLES(buffer->m_Buffer);
    buffer->m_Buffer = 0;
    delete buffer;
}

void DataBufferPoolGLES30::ForgetAll()
{
    auto forget = [this](DataBufferGLES30* buffer) { Forget(buffer); };
    for (DataBufferGLES30* buffer : m_Released)
        forget(buffer);
    m_Released.clear();
    for (FreeList& free : m_Free)
    {
        for (auto& entry : free)
            forget(entry.second);
        free.clear();
    }
}

size_t DataBufferPoolGLES30::GetFreeCount() const
{
    size_t count = 0;
    for (const FreeList& free : m_Free)
        count += free.size();
    return count;
}

size_t DataBufferPoolGLES30::GetFreeCount(int usage) const
{
    return IsKnownUsage(usage) ? m_Free[usage].size() : 0;
}

bool DataBufferPoolGLES30::Holds(const DataBufferGLES30* buffer) const
{
    if (std::find(m_Released.begin(), m_Released.end(), buffer) != m_Released.end())
        return true;
    for (const FreeList& free : m_Free)
        for (const auto& entry : free)
            if (entry.second == buffer)
                return true;
    return false;
}

DataBufferPoolGLES30& GetDataBufferPoolGLES30()
{
    static DataBufferPoolGLES30 s_Pool;
    return s_Pool;
}
