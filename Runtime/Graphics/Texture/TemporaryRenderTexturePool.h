#pragma once
// The process's pool of temporary render textures. Render loops, image effects, blits, grabs
// and scripts borrow a render texture for a few draws (GetTempBuffer) and give it back
// (ReleaseTempBuffer); given-back textures wait in a free list and serve the next request with
// the same settings, oldest first. The player loop destroys those nobody asked for during 15
// frames, the end of a level load all free ones.
//
// The pool knows its textures by instance identifier and finds them on use, so a texture that
// something else destroyed is simply not found. Its list entries and set nodes come from two
// fixed-block memory pools: borrowing and giving back every frame allocates nothing once they
// have grown. Main thread only.

#include <cstdint>
#include <list>
#include <set>

#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class MemoryPool;
class RenderTexture;

// A standard-library allocator over a fixed-block memory pool made on first use: one node at a
// time (what lists and sets allocate) comes from the pool, anything else from the heap.
template <class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;

    explicit PoolNodeAllocator(MemoryPool** pool) noexcept : m_Pool(pool) {}
    template <class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.m_Pool)
    {
    }

    T* allocate(size_t count);
    void deallocate(T* block, size_t count) noexcept;

    template <class U>
    bool operator==(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool == other.m_Pool;
    }
    template <class U>
    bool operator!=(const PoolNodeAllocator<U>& other) const noexcept
    {
        return m_Pool != other.m_Pool;
    }

private:
    template <class>
    friend class PoolNodeAllocator;
    MemoryPool** m_Pool;
};

class TemporaryRenderTexturePool
{
public:
    // Request flags.
    enum : uint32_t
    {
        kFlagCubeMap = 1,
        // Made by a script: the contents are discarded when the texture is handed out again.
        kFlagCreatedFromScript = 2,
        // The depth-surface option of render textures.
        kFlagDepthSurfaceOption = 4
    };
    // Read/write modes.
    enum
    {
        kReadWriteDefault = 0,
        kReadWriteLinear = 1,
        kReadWriteSRGB = 2
    };

    TemporaryRenderTexturePool();
    // Frees the list entries, the set nodes and their memory pools; textures are not touched.
    ~TemporaryRenderTexturePool();
    TemporaryRenderTexturePool(const TemporaryRenderTexturePool&) = delete;
    TemporaryRenderTexturePool& operator=(const TemporaryRenderTexturePool&) = delete;

    // A free texture of the settings, else a new one ("TempBuffer %d", DontSave, no surfaces
    // yet). A width or height below 1 takes the current camera's pixel size (-n: divided by
    // n). Null without a message for a camera-relative size without a camera or for a cube
    // map, a cube map that is not square or not a power of two, and anti-aliasing that is not
    // 1, 2, 4 or 8.
    RenderTexture* GetTempBuffer(int width, int height, DepthBufferFormat depthFormat, RenderTextureFormat format,
                                 uint32_t flags, int readWrite, int antiAliasing);
    // Back to the free list; null is ignored. A texture the pool did not hand out (or one
    // given back already) is refused with an error naming it.
    void ReleaseTempBuffer(RenderTexture* texture);
    // A frame passes: free textures older than the age (or stamped in the future) are
    // destroyed.
    void ReleaseUnusedTempBuffers(int maxAge);
    // Destroys every texture of the pool, taken or free.
    void ReleaseAllTempBuffers();

    int GetCreatedCount() const { return m_CreatedCount; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetFreeCount() const { return (int)m_Free.size(); }
    int GetTakenCount() const { return (int)m_Taken.size(); }
    bool IsTaken(InstanceID texture) const { return m_Taken.count(texture) != 0; }

private:
    struct FreeEntry
    {
        int32_t frame;
        InstanceID texture;
    };

    MemoryPool* m_EntryPool = nullptr;
    MemoryPool* m_NodePool = nullptr;
    // Oldest first.
    std::list<FreeEntry, PoolNodeAllocator<FreeEntry>> m_Free;
    std::set<InstanceID, std::less<InstanceID>, PoolNodeAllocator<InstanceID>> m_Taken;
    int32_t m_CreatedCount = 0;
    int32_t m_FrameCount = 0;
};

// Engine start makes the pool; shut-down destroys it last. The pool also takes part in level
// loads: their end destroys every free texture.
void CreateTemporaryRenderTexturePool();
TemporaryRenderTexturePool* GetTemporaryRenderTexturePool();
void DestroyTemporaryRenderTexturePool();
