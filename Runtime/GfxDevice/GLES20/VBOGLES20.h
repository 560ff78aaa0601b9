#pragma once
// A mesh's vertex buffer on the OpenGL ES 2 device. It keeps a CPU copy of the vertices
// (BufferedVBO) for streams that can be mapped, and its own copy of the indices. Small
// dynamic geometry is drawn from client memory; everything else from GL buffers, dynamic
// streams rotating through three so that writing the next frame's vertices never waits for
// the GPU to finish reading the last ones.

#include <GLES3/gl3.h>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/VertexBuffer.h"

class GLES2VBO : public BufferedVBO
{
public:
    static const int kDynamicBufferCount = 3;
    // Dynamic data up to this size, and dynamic indices up to this count, stay in client
    // memory where the GPU prefers it.
    static const uint32_t kClientVertexBytes = 1024;
    static const int kClientIndexCount = 512;

    GLES2VBO() = default;
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& indices) override;
    void DrawVBO(const VertexChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const VertexChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                           uint32_t drawVertexCount) override;
    // MarkBuffersLost, then the buffers rebuilt from the copies that exist.
    void Recreate() override;
    // Dynamic streams move to the next of their buffers first. A GL buffer is mapped where
    // the implementation maps one (a range anywhere, a whole buffer through mapbuffer); else
    // the CPU copy is handed out. False when GL refuses the mapping: the copy stays.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    bool IsVertexBufferLost() const override;
    bool IsIndexBufferLost() const override;
    bool HasNoVertexBufferObject() const override { return m_VertexBuffers[0] == 0; }
    bool HasNoIndexBufferObject() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }
    // After a lost context: every name forgotten without a GL call; the owner then sees the
    // buffers as lost and sends its data again.
    void MarkBuffersLost() override;
    // Deletes the GL buffers (the destructor too).
    virtual void ReleaseBuffers();

    GLuint GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    int GetCurrentVertexBuffer() const { return m_CurrentVertexBuffer; }
    GLuint GetIndexBuffer() const { return m_IndexBuffer; }

private:
    bool WantsVertexBuffer() const;
    bool WantsIndexBuffer(int indexCount) const;
    // Uploads the CPU copy into the vertex buffers (one, or three for a dynamic stream).
    void UpdateVertexBuffers(bool reallocate);
    void UploadIndexBuffer();
    void DeleteVertexBuffers(int from);
    void DeleteIndexBuffer();
    void Draw(const VertexChannelMap& channels, GLuint elementBuffer, const void* indices, uint32_t indexCount,
              GfxPrimitiveType topology, int primitives, uint32_t vertexCount);

    dynamic_array<uint16_t> m_Indices = dynamic_array<uint16_t>(kMemVertexData);
    int m_MaxIndex = -1;
    GLuint m_VertexBuffers[kDynamicBufferCount] = {};
    int m_CurrentVertexBuffer = 0;
    uint32_t m_VertexBufferBytes = 0;
    GLuint m_IndexBuffer = 0;
    int m_IndexBufferBytes = 0;
    dynamic_array<uint16_t> m_QuadIndices = dynamic_array<uint16_t>(kMemVertexData);
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    bool m_HasVertexBuffer = false;
    bool m_HasIndexBuffer = false;
    bool m_MappedWholeWithMapBuffer = false;
};
