#pragma once
// Every GL buffer object of the OpenGL ES 3 device (vertex streams, indices, dynamic
// geometry, transform-feedback output, uniform buffers) is a DataBufferGLES30 from one
// process-wide pool. The pool recycles buffers by usage and size, never hands out a buffer
// the GPU may still read (one drawn from in this frame or the previous one), and deletes
// buffers that stay unused, large ones sooner than small ones. Main thread only.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class DataBufferPoolGLES30;

// What a buffer holds, which gives its GL target and usage hint.
enum DataBufferUsageGLES30 : int32_t
{
    kDataBufferStaticVertices = 0,
    kDataBufferDynamicVertices = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndices = 3,
    kDataBufferDynamicIndices = 4,
    kDataBufferStaticUniforms = 5,
    kDataBufferDynamicUniforms = 6,
    kDataBufferUsageCount = 7
};

class DataBufferGLES30
{
public:
    GLuint GetBuffer() const { return m_Buffer; }
    // The storage's size, or the size asked for while there is none.
    int GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    GLenum GetTarget() const { return m_Target; }
    GLenum GetUsageHint() const { return m_UsageHint; }
    bool HasStorage() const { return m_StorageAllocated; }
    uint32_t GetLastAllocationFrame() const { return m_LastAllocationFrame; }
    uint32_t GetLastUploadFrame() const { return m_LastUploadFrame; }
    uint32_t GetLastDrawFrame() const { return m_LastDrawFrame; }

    // New storage of the size, filled with the data when there is some.
    void BufferData(int size, const void* data);
    void AllocateStorage(int size) { BufferData(size, nullptr); }
    // New storage only when there is none or it is smaller than the size.
    void EnsureStorage(int size);
    // Without storage, an upload of the whole buffer becomes its storage; any other first
    // gets storage of the buffer's size.
    void Upload(int offset, int size, const void* data);
    // Null when the mapping fails.
    void* Map(int offset, int size, GLbitfield access);
    void FlushMapped(int offset, int size);
    void Unmap();
    void MarkUpdated();
    // Every draw that reads the buffer marks it.
    void MarkRendered();
    // Drawn from in the pool's frame or the one before.
    bool IsInUse() const;

private:
    friend class DataBufferPoolGLES30;
    DataBufferGLES30(DataBufferPoolGLES30& pool, int size, int usage);
    void Bind() const;
    void Unbind() const;

    DataBufferPoolGLES30* m_Pool;
    GLuint m_Buffer = 0;
    int m_Size;
    int m_Usage;
    GLenum m_Target;
    GLenum m_UsageHint;
    bool m_StorageAllocated = false;
    uint32_t m_LastAllocationFrame = 0;
    uint32_t m_LastUploadFrame = 0;
    uint32_t m_LastDrawFrame = 0;
};

class DataBufferPoolGLES30
{
public:
    DataBufferPoolGLES30();
    // Forgets every buffer it holds without a GL call: the context may be gone.
    ~DataBufferPoolGLES30();
    DataBufferPoolGLES30(const DataBufferPoolGLES30&) = delete;
    DataBufferPoolGLES30& operator=(const DataBufferPoolGLES30&) = delete;

    // The free buffer of the usage with the smallest size not below the request, when that
    // size is below twice the request; otherwise a new buffer without storage.
    DataBufferGLES30* Acquire(int size, int usage);
    // A buffer still in use waits in the released list; any other is free at once.
    void Release(DataBufferGLES30* buffer);
    // The device's frame end: the frame number moves on, released buffers out of use become
    // free, and every tenth frame free buffers unused for long are deleted (but for the 16
    // smallest free buffers of each dynamic usage of up to 64 KiB, which stay for the next chunks).
    void AdvanceFrame();
    // After a lost context: every released and free buffer is dropped with no GL call.
    void ForgetAll();
    // A buffer its holder drops after a lost context: deleted with no GL call.
    void Forget(DataBufferGLES30* buffer);

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetReleasedCount() const { return m_Released.size(); }
    size_t GetFreeCount() const;
    size_t GetFreeCount(int usage) const;
    // Whether the buffer waits in the released list or a free list.
    bool Holds(const DataBufferGLES30* buffer) const;

private:
    void AddFree(DataBufferGLES30* buffer);
    void Prune();

    // Free buffers by size, equal sizes in the order they became free: a sorted array, which
    // keeps its room, so that buffers going round from frame to frame take no memory.
    typedef std::vector<std::pair<int, DataBufferGLES30*>> FreeList;

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Released;
    FreeList m_Free[kDataBufferUsageCount];
};

// The process's pool, made on first use.
DataBufferPoolGLES30& GetDataBufferPoolGLES30();
