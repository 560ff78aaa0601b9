#pragma once
// Geometry built anew every frame on the OpenGL ES 2 device (immediate mode, GUI, dynamic
// batches, particles): the caller takes a chunk for at most so many vertices and indices,
// writes interleaved vertices and 16-bit indices, releases it with the counts it wrote and
// draws it. Chunks come from client memory where the GPU prefers it, else from rings of GL
// buffers: each closed chunk moves its ring on by one buffer, so a buffer is written again
// only after the rest of its ring, long after the GPU read it. Sizes are rounded up to 1 KB
// so that the buffers are reused frame after frame.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/VertexBuffer.h"

// A ring of GL buffers of one target. In orphaning mode it is one buffer, specified anew for
// every chunk (mapped where the implementation maps whole buffers).
class StreamBufferRingGLES20
{
public:
    // The initial size is rounded up to a multiple of 8; in ring mode every buffer is
    // allocated with it at once.
    StreamBufferRingGLES20(GLenum target, uint32_t initialSize, int bufferCount, bool orphaning);
    // Deletes the buffers.
    ~StreamBufferRingGLES20();
    StreamBufferRingGLES20(const StreamBufferRingGLES20&) = delete;
    StreamBufferRingGLES20& operator=(const StreamBufferRingGLES20&) = delete;

    // Where to write a chunk of the size: the staging memory, or the mapped buffer in
    // orphaning mode; null when the mapping fails.
    void* OpenChunk(uint32_t bytes);
    // Sends the chunk's bytes (0: all it asked for; never more) into the next buffer of the
    // ring, which becomes the current one, and answers its name.
    GLuint CloseChunk(uint32_t bytes);
    // Gives an open chunk up unused: a mapped buffer is unmapped, the ring stays where it is.
    void AbandonChunk();
    // After a lost context: new names, allocated again in ring mode.
    void Recreate();

    GLuint GetCurrentBuffer() const { return m_Buffers[(size_t)m_Current]; }
    // The allocated size of the buffer the next chunk goes to.
    uint32_t GetNextBufferSize() const { return m_Sizes[(size_t)m_Next]; }
    int GetBufferCount() const { return (int)m_Buffers.size(); }
    GLuint GetBuffer(int index) const { return m_Buffers[(size_t)index]; }
    uint32_t GetBufferSize(int index) const { return m_Sizes[(size_t)index]; }
    int GetNextIndex() const { return m_Next; }
    bool IsOrphaning() const { return m_Orphaning; }
    uint32_t GetStagingCapacity() const { return m_StagingCapacity; }

private:
    void MakeBuffers();
    void DeleteBuffers();
    void GrowStaging(uint32_t bytes);

    GLenum m_Target;
    std::vector<GLuint> m_Buffers;
    std::vector<uint32_t> m_Sizes;
    bool m_Orphaning;
    int m_Next = 0;
    int m_Current = 0;
    uint8_t* m_Staging = nullptr;
    uint32_t m_StagingCapacity = 0;
    uint32_t m_Requested = 0;
};

class DynamicGLES2VBO : public DynamicVBO
{
public:
    static constexpr uint32_t kClientVertexBytes = 8096;
    static constexpr uint32_t kClientIndexBytes = 4096;
    // The shared quad index buffer: 16,380 quads, so a quad chunk holds at most 65,520
    // vertices.
    static constexpr uint32_t kQuadCount = 16380;
    static constexpr uint32_t kMaxQuadVertices = kQuadCount * 4;

    // Client memory where the capabilities want dynamic geometry there; rings unless custom
    // indices stay in client memory too.
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    // False when a ring's mapping fails, and for a quad chunk of more vertices than the quad
    // index buffer covers: the caller then draws nothing.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                  void** outVertices, void** outIndices) override;
    // Counts beyond the room lent are cut to it.
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelMap& channels) override;
    // After a lost context: the quad index buffer's name is forgotten (made again at the next
    // quad draw) and every ring makes its buffers anew.
    void Recreate() override;

    // A one-off chunk for the device's own draws: without force, where dynamic geometry stays
    // in client memory (or when the target has no ring), the client vertex or index memory
    // grown to the size; otherwise a chunk of the target's small or large ring (null when its
    // mapping fails, and then nothing is to be released). Releasing closes it (0 bytes: all it
    // asked for) and answers the buffer that holds the data, 0 for client memory.
    void* AcquireChunk(GLenum target, uint32_t bytes, bool force);
    GLuint ReleaseAcquiredChunk(uint32_t bytes);

    // The ring a request of the size goes to: the large one when it exists and twice the
    // small ring's next buffer is below the size, or the size is at least half the large
    // ring's next buffer.
    static StreamBufferRingGLES20* ChooseRing(StreamBufferRingGLES20* small, StreamBufferRingGLES20* large,
                                              uint32_t bytes);

    uint8_t* GetClientVertices() const { return m_ClientVertices; }
    uint32_t GetClientVertexCapacity() const { return m_ClientVertexCapacity; }
    uint16_t* GetClientIndices() const { return m_ClientIndices; }
    uint32_t GetClientIndexCapacity() const { return m_ClientIndexCapacity; }
    StreamBufferRingGLES20* GetVertexRing(bool large) const { return (large ? m_LargeVertices : m_SmallVertices).get(); }
    StreamBufferRingGLES20* GetIndexRing(bool large) const { return (large ? m_LargeIndices : m_SmallIndices).get(); }
    GLuint GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    // The room of the last chunk taken, in bytes.
    uint32_t GetChunkVertexBytes() const { return m_ChunkVertexBytes; }
    uint32_t GetChunkIndexBytes() const { return m_ChunkIndexBytes; }

private:
    void GrowClientVertices(uint32_t bytes);
    void GrowClientIndices(uint32_t bytes);
    GLuint QuadIndexBuffer();

    std::unique_ptr<StreamBufferRingGLES20> m_SmallVertices;
    std::unique_ptr<StreamBufferRingGLES20> m_LargeVertices;
    std::unique_ptr<StreamBufferRingGLES20> m_SmallIndices;
    std::unique_ptr<StreamBufferRingGLES20> m_LargeIndices;
    // The rings of the open chunk (null: client memory), and of the chunk acquired.
    StreamBufferRingGLES20* m_VertexRing = nullptr;
    StreamBufferRingGLES20* m_IndexRing = nullptr;
    StreamBufferRingGLES20* m_AcquiredRing = nullptr;

    uint8_t* m_ClientVertices = nullptr;
    uint32_t m_ClientVertexCapacity = 0;
    uint16_t* m_ClientIndices = nullptr;
    uint32_t m_ClientIndexCapacity = 0;
    bool m_ClientMemory = false;

    // The released chunk: where its vertices and indices lie.
    GLuint m_ChunkVertexBuffer = 0;
    GLuint m_ChunkIndexBuffer = 0;
    uintptr_t m_ChunkVertexBase = 0;
    // The room lent: bytes, and the counts the caller may release.
    uint32_t m_ChunkVertexBytes = 0;
    uint32_t m_ChunkIndexBytes = 0;
    uint32_t m_ChunkMaxVertices = 0;
    uint32_t m_ChunkMaxIndices = 0;

    GLuint m_QuadIndexBuffer = 0;
    std::vector<uint16_t> m_QuadIndices;
};

// The OpenGL ES 2 device's one-off chunks (its vertex buffers' converted quads and custom
// indices, immediate mode) from its dynamic vertex buffer: AcquireChunk and
// ReleaseAcquiredChunk of the current device's.
void* AcquireDynamicChunkGLES20(GLenum target, uint32_t bytes, bool force);
GLuint ReleaseDynamicChunkGLES20(uint32_t bytes);
