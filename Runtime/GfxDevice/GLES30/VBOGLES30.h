#pragma once
// A mesh's vertex buffer on the OpenGL ES 3 device: each stream in buffers from the data
// buffer pool (three slots, so that a stream written again while the GPU may still read the
// last frame's data moves to the next), its indices in one pooled buffer, and CPU copies of
// both, from which everything is rebuilt after a lost context.

#include <GLES3/gl3.h>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

class DataBufferGLES30;

class GLES3VBO : public BufferedVBO
{
public:
    static const int kSlotCount = 3;

    GLES3VBO() = default;
    ~GLES3VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& indices) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    // After a lost context: every buffer forgotten without a GL call and made anew from the
    // CPU copies.
    void Recreate() override;
    // A stream whose buffer the GPU may still read moves to its next slot. Mapped in GL where
    // the device maps buffers, else the CPU copy is handed out; always succeeds.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override { return false; }
    bool HasNoVertexBufferObject() const override { return false; }
    bool HasNoIndexBufferObject() const override { return true; }
    // The bytes of every stream buffer in every slot and of the index buffer.
    int GetRuntimeMemorySize() const override;
    // Everything back to the pool (the destructor too).
    virtual void ReleaseBuffers();

    // Stream 0 as the destination of transform-feedback skinning: the name of a pooled
    // buffer of the feedback usage with room for the vertices at the stream's stride, in the
    // stream's current slot. A buffer of another usage there is replaced; one the GPU may still
    // read moves the slot on. Draws read it from then on.
    GLuint GetStreamOutBuffer(int vertexCount);
    DataBufferGLES30* GetStreamBuffer(int stream, int slot) const { return m_StreamBuffers[stream][slot]; }
    int GetCurrentSlot(int stream) const { return m_CurrentSlot[stream]; }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }

private:
    int StreamBytes(int stream) const;
    void FillStreamBuffer(int stream);
    void FillIndexBuffer();
    void ReleaseStreamBuffers();
    void Draw(const VertexChannelMap& channels, DataBufferGLES30* indexBuffer, uint32_t firstIndexByte,
              uint32_t indexCount, GfxPrimitiveType topology, int primitives, uint32_t vertexCount);

    DataBufferGLES30* m_StreamBuffers[kMaxVertexStreams][kSlotCount] = {};
    int m_CurrentSlot[kMaxVertexStreams] = {};
    bool m_MappedInGL[kMaxVertexStreams] = {};
    DataBufferGLES30* m_IndexBuffer = nullptr;
    dynamic_array<uint16_t> m_Indices = dynamic_array<uint16_t>(kMemVertexData);
    int m_MaxIndex = -1;
};
