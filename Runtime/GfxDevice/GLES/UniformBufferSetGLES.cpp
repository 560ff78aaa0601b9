/*
 * Keeps a CPU copy and a GL buffer for each declared pair of block property and size. Declaring
 * creates both; finding a pair gives its index and can claim a binding point, writes change only
 * the copy, and the upload brings GL up to date before a draw. Keys and buffers are parallel
 * arrays, so an index from one is valid in the other until everything is cleared. A dirty flag for
 * each buffer and the list of bound points keep unchanged data and bindings from being sent again.
 */
#include "Runtime/GfxDevice/GLES/UniformBufferSetGLES.h"

#include <cstring>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GLESExtensionFunctions.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

UniformBufferSetGLES::~UniformBufferSetGLES()
{
    // Makes no GL call, so GL names still held here are simply dropped.
    FreeBuffers();
}

int UniformBufferSetGLES::FindKey(int propertyID, int size) const
{
    for (size_t i = 0; i < m_Keys.size(); ++i)
        if (m_Keys[i].propertyID == propertyID && m_Keys[i].size == size)
            return (int)i;
    return -1;
}

void UniformBufferSetGLES::Declare(int propertyID, int size)
{
    if (size <= 0)
    {
        ErrorString(FormatString("Uniform buffer refused: size %d", size).c_str());
        return;
    }
    if (FindKey(propertyID, size) >= 0)
        return;
    Buffer buffer;
    buffer.data.resize_initialized((size_t)size, 0);
    buffer.size = size;
    gGL.glGenBuffers(1, &buffer.name);
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, buffer.name);
    // Storage only, with undefined contents. A new buffer starts dirty, so the first upload sends
    // the zeroed copy.
    gGL.glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    if (buffer.name != 0)
        RegisterGpuMemory(UniformBufferMemoryKey(buffer.name), (uint64_t)size, this, __FILE__, __LINE__);
    // Pushed together with the buffer below so that both arrays keep the same order.
    m_Keys.push_back({propertyID, size});
    m_Buffers.push_back(std::move(buffer));
}

int UniformBufferSetGLES::Find(int propertyID, int binding, int size)
{
    int index = FindKey(propertyID, size);
    if (index >= 0 && binding >= 0)
        m_Buffers[(size_t)index].binding = (int16_t)binding;
    return index;
}

void UniformBufferSetGLES::Write(int index, int offset, const void* data, int length)
{
    if (index < 0 || index >= (int)m_Buffers.size() || data == nullptr)
        return;
    Buffer& buffer = m_Buffers[(size_t)index];
    // Subtracting from the size, instead of adding offset and length, cannot overflow once the
    // offset is known not to be negative. In a buffer of 64 bytes, 4 bytes at 60 fit and 8 are
    // refused.
    if (offset < 0 || length < 0 || length > buffer.size - offset)
    {
        ErrorString(FormatString("Uniform buffer write refused: %d bytes at %d in a buffer of %d", length, offset,
                                 buffer.size)
                        .c_str());
        return;
    }
    uint8_t* destination = buffer.data.data() + offset;
    if (length == 4)
    {
        // One word: the common case of a float member.
        uint32_t word;
        // Copied instead of dereferenced, because neither side is promised to be aligned for a
        // word.
        std::memcpy(&word, data, 4);
        uint32_t current;
        std::memcpy(&current, destination, 4);
        if (word == current)
            return;
        std::memcpy(destination, &word, 4);
        buffer.dirty = true;
        return;
    }
    // Equal bytes leave the flag alone, so a draw that repeats its values causes no upload.
    if (std::memcmp(destination, data, (size_t)length) == 0)
        return;
    std::memcpy(destination, data, (size_t)length);
    buffer.dirty = true;
}

void UniformBufferSetGLES::ResetBindings()
{
    for (Buffer& buffer : m_Buffers)
        buffer.binding = -1;
}

void UniformBufferSetGLES::Upload()
{
    for (Buffer& buffer : m_Buffers)
    {
        if (buffer.dirty)
        {
            // Sent for every changed buffer, also one that the current program does not bind.
            gGL.glBindBuffer(GL_UNIFORM_BUFFER, buffer.name);
            gGL.glBufferData(GL_UNIFORM_BUFFER, buffer.size, buffer.data.data(), GL_DYNAMIC_DRAW);
        }
        if (buffer.binding >= 0 && gGLESExtensions != nullptr && gGLESExtensions->glBindBufferBase != nullptr)
        {
            size_t point = (size_t)buffer.binding;
            // Grown on demand; 0 stands for a point with no buffer bound by this class.
            if (point >= m_BoundPoints.size())
                m_BoundPoints.resize(point + 1, 0);
            // Two programs that use the same buffer at the same point cost one binding call, not
            // two.
            if (m_BoundPoints[point] != buffer.name)
            {
                gGLESExtensions->glBindBufferBase(GL_UNIFORM_BUFFER, (GLuint)buffer.binding, buffer.name);
                m_BoundPoints[point] = buffer.name;
            }
        }
        buffer.dirty = false;
    }
}

void UniformBufferSetGLES::Clear()
{
    for (Buffer& buffer : m_Buffers)
    {
        if (buffer.name == 0)
            continue;
        UnregisterGpuMemory(UniformBufferMemoryKey(buffer.name));
        // Needs a current context. The registry entry goes first, while the name that forms its
        // key is still known.
        gGL.glDeleteBuffers(1, &buffer.name);
        buffer.name = 0;
    }
    FreeBuffers();
}

void UniformBufferSetGLES::RecreateForNewContext()
{
    // The new context has nothing bound and may hand out the old names again, so a remembered
    // point could wrongly pass for bound.
    m_BoundPoints.clear();
    for (Buffer& buffer : m_Buffers)
    {
        if (buffer.name != 0)
            UnregisterGpuMemory(UniformBufferMemoryKey(buffer.name));
        buffer.name = 0;
        gGL.glGenBuffers(1, &buffer.name);
        gGL.glBindBuffer(GL_UNIFORM_BUFFER, buffer.name);
        gGL.glBufferData(GL_UNIFORM_BUFFER, buffer.size, nullptr, GL_DYNAMIC_DRAW);
        gGL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
        if (buffer.name != 0)
            RegisterGpuMemory(UniformBufferMemoryKey(buffer.name), (uint64_t)buffer.size, this, __FILE__, __LINE__);
        // The new storage is empty but the copy survived, so it must be sent even though no member
        // changes.
        buffer.dirty = true;
    }
}

void UniformBufferSetGLES::FreeBuffers()
{
    // The points go together with the buffers: GL may reuse a deleted name, and a stale entry
    // would then suppress a binding that is needed.
    m_BoundPoints.clear();
    m_Buffers.clear();
    m_Keys.clear();
}
