#pragma once
// The OpenGL ES 3 device's uniform buffers: one GL buffer for every distinct uniform block
// the programs declare (the property of the block's name and its size in bytes), each with
// a CPU copy. Before a draw the device writes the members that changed into the copies;
// Upload sends the changed copies whole and binds every buffer the current program uses to
// its binding point. Main thread only.

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/DynamicArray.h"

class UniformBufferSetGLES
{
public:
    UniformBufferSetGLES() = default;
    // Frees the copies; the GL buffers must have gone with Clear while GL was there.
    ~UniformBufferSetGLES();
    UniformBufferSetGLES(const UniformBufferSetGLES&) = delete;
    UniformBufferSetGLES& operator=(const UniformBufferSetGLES&) = delete;

    // A new (property, size) pair gets a zeroed copy and a GL buffer of that size; one already
    // declared changes nothing. Sizes below 1 are refused.
    void Declare(int propertyID, int size);
    // The buffer of the pair, or -1; a binding of 0 or more is stored in the buffer found.
    int Find(int propertyID, int binding, int size);
    // Copies the bytes into the buffer and marks it dirty when they differ. Bytes outside the
    // buffer are refused with an error.
    void Write(int index, int offset, const void* data, int length);
    // No buffer is bound to the program that follows until it claims its own.
    void ResetBindings();
    // Sends each dirty buffer whole, binds each buffer with a binding, and clears the dirty
    // flags.
    void Upload();
    // Deletes every GL buffer and copy.
    void Clear();
    // After the context was lost: the old GL names are forgotten without a GL call, and each
    // declared buffer gets a GL buffer of the current context, its copy sent whole at the
    // next upload.
    void RecreateForNewContext();

    struct Buffer
    {
        dynamic_array<uint8_t> data = dynamic_array<uint8_t>(kMemGfxDevice);
        GLuint name = 0;
        int32_t size = 0;
        int16_t binding = -1;
        bool dirty = true;
    };
    int GetBufferCount() const { return (int)m_Buffers.size(); }
    const Buffer& GetBuffer(int index) const { return m_Buffers[(size_t)index]; }

private:
    // The block's property and its size, compared as a pair: a block of 64 KB (the size some
    // implementations allow) keeps its size, and properties above 16 bits stay apart.
    struct Key
    {
        int32_t propertyID;
        int32_t size;
    };
    int FindKey(int propertyID, int size) const;
    void FreeBuffers();

    std::vector<Key> m_Keys;
    std::vector<Buffer> m_Buffers;
    // The buffer bound at each binding point, so that a draw that keeps its blocks makes no
    // binding call.
    std::vector<GLuint> m_BoundPoints;
};

// The GPU-memory registry key of a uniform buffer's GL name.
inline uint64_t UniformBufferMemoryKey(GLuint name)
{
    return name != 0 ? (uint64_t)(name | 0xB0000000u) : 0;
}
