#pragma once
// Draws one terrain's detail objects for one camera: the patch meshes of each render mode
// (0 grass billboards, 1 vertex-lit meshes, 2 grass meshes) are built when first needed, kept
// per patch, and the visible ones queued with the values that make grass wave and billboards
// face the camera.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <new>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class Mesh;
class TerrainData;
namespace Ormel
{
class Material;
}

struct DetailPatchMesh
{
    Mesh* mesh = nullptr;
    bool visible = false;
    bool noMesh = false;
    bool built = false;
    int lastUsed = 0;
    int x = 0;
    int z = 0;
};

// A new "mempoolalloc" pool for blocks of the size, with bubbles of 32768 bytes under
// PoolAlloc, entered in the process's list of pools (whose clean-up destroys it).
MemoryPool* CreateDetailPatchNodePool(int blockSize);

// A standard-library allocator whose single nodes (what a map allocates) come from one
// process-wide pool per node type, made on first use; anything larger from the heap under
// the Terrain label.
template <class T>
class DetailPatchNodeAllocator
{
public:
    typedef T value_type;

    DetailPatchNodeAllocator() noexcept = default;
    template <class U>
    DetailPatchNodeAllocator(const DetailPatchNodeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* block = count == 1 ? Pool().Allocate(sizeof(T)) : AllocateArray(count);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) noexcept
    {
        if (count == 1)
            Pool().Deallocate(block);
        else
            FreeWithLabel(block, kMemTerrain);
    }

    template <class U>
    bool operator==(const DetailPatchNodeAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const DetailPatchNodeAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    static MemoryPool& Pool()
    {
        static MemoryPool* pool = CreateDetailPatchNodePool((int)sizeof(T));
        return *pool;
    }
    static void* AllocateArray(size_t count)
    {
        if (count > (size_t)-1 / sizeof(T))
            return nullptr;
        return MallocWithLabel(count * sizeof(T), 16, kMemTerrain, kAllocateOptionNone, "", __LINE__);
    }
};

// Patch key (z * patch count + x) to the patch's mesh of one render mode.
typedef std::map<int, DetailPatchMesh, std::less<int>, DetailPatchNodeAllocator<std::pair<const int, DetailPatchMesh>>>
    DetailPatchMeshMap;

class DetailRenderer
{
public:
    static constexpr int kModeCount = 3;

    DetailRenderer(PPtr<TerrainData> terrainData, int lightmapIndex, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // With collectPatches only the patches within the distance are built and kept, the others
    // dropped; without it every patch is built.
    void Render(Camera& camera, int layer, bool collectPatches, float distance, float density);
    // Every patch mesh destroyed.
    void Reset();
    // The meshes of dirty patches destroyed.
    void RemoveDirtyPatches();

    Ormel::Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    const DetailPatchMeshMap& GetPatchMeshes(int mode) const { return m_PatchMeshes[mode]; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

private:
    void Touch(int mode, int x, int z, const Vector3f& cameraPosition, float distance, float density, bool frustumTest,
               const void* planes);

    Ormel::Material* m_Materials[kModeCount] = {};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    int m_LightmapIndex;
    DetailPatchMeshMap m_PatchMeshes[kModeCount];
    Vector3f m_Position;
    int m_RenderCounter = 0;
    float m_WaveTime = 0.0f;
};
