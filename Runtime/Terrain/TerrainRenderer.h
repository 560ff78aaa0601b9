#pragma once
// Draws one terrain's heightmap for one camera: a complete quad tree of patches, of which every
// frame the camera's distance and a screen-space error limit choose the ones to draw; patches
// next to each other (across terrain borders too) differ by one level at most, the finer one
// stitching its side. Each drawn patch goes to the camera as one renderer per material pass.
// Patch geometry lives in vertex buffers filled when a patch is drawn and recycled through a
// free list.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatMaterials.h"

class Camera;
class TerrainData;
class TerrainRenderer;
class VBO;
namespace Ormel
{
class Material;
}

struct TerrainPatch
{
    enum State
    {
        kHidden = 0,
        kSplit = 1,
        kDrawn = 2
    };
    enum Flags : uint8_t
    {
        kNear = 1,
        kVerticesStale = 2,
        kIndicesStale = 4
    };

    VBO* vertexBuffer = nullptr;
    TerrainPatchGeometry geometry;
    AABB localBounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    int edgeMask = -1;
    float error = 1.0f;
    int state = kHidden;
    int previousState = kHidden;
    int x = 0;
    int z = 0;
    int level = 0;
    AABB worldBounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    uint8_t flags = 0;
};

// One drawn patch with one material, queued to a camera; from the "QuadTreeNodeRenderer" pool.
class QuadTreeNodeRenderer : public MeshIntermediateRenderer
{
public:
    QuadTreeNodeRenderer(TerrainRenderer* terrain, TerrainPatch* patch) : m_Terrain(terrain), m_Patch(patch) {}
    static void* operator new(size_t size);
    static void operator delete(void* block);
    // Fills the patch's stale vertices and indices, then draws it.
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    TerrainRenderer* GetTerrainRenderer() const { return m_Terrain; }
    TerrainPatch* GetPatch() const { return m_Patch; }

private:
    TerrainRenderer* m_Terrain;
    TerrainPatch* m_Patch;
};

class TerrainRenderer : public TerrainNeighbour
{
public:
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer() override;
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    // Every quad-tree node with its position, error and world bounds; kept nodes keep their
    // buffers, states and flags.
    void BuildPatches();
    // The camera's distance and field of view give the level scale.
    void SelectPatches(Camera& camera, int maximumLOD, float pixelError, float splitDistance);
    // Drawn patches are the coarsest fine enough at the distance: d^2 > (lodScale * error)^2, or
    // the maximum LOD's level (clamped to 0..levels) reached.
    void SelectPatches(const Vector3f& cameraPosition, float lodScale, int maximumLOD, float splitDistance);
    // The same camera's renderers of the adjoining terrains (+z, +x, -z, -x); null for none.
    void SetNeighbours(TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom, TerrainRenderer* left);
    // Splits coarse patches until no drawn patch has a neighbour more than a level coarser.
    void RestrictNeighbours();
    // The drawn patches to the camera's renderers (the frame's without a camera), geometry made
    // stale where visibility, stitching or an infinite error asks for it; buffers of patches no
    // longer drawn go to the free list.
    void QueuePatches(Camera* camera, int layer, bool castShadows, Ormel::Material* materialTemplate);
    void RecomputeErrors();
    void RecomputeBounds();
    // After the heightmap changed: buffers to the free list, states reset, new splat materials,
    // the levels read again and the patches built.
    void Rebuild();
    // Every buffer to the free list, geometry stale, then the free list deleted.
    void ReleaseGeometry();

    // Draws one queued patch (QuadTreeNodeRenderer::Render).
    void DrawPatch(TerrainPatch& patch, const VertexChannelMap& channels);

    TerrainData* GetNeighbourTerrainData() const override { return m_TerrainData.Resolve(); }
    TerrainNeighbours GetNeighbours() const override;

    int GetLevels() const { return m_Levels; }
    std::vector<TerrainPatch>& GetPatches() { return m_Patches; }
    // Null outside the tree.
    TerrainPatch* GetPatch(int x, int z, int level);
    int GetPatchIndex(int x, int z, int level) const;
    float GetLODScale() const { return m_LODScale; }
    size_t GetFreeBufferCount() const { return m_FreeBuffers.size(); }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // The index the patches it queues from now on take.
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    SplatMaterials& GetSplatMaterials() { return *m_SplatMaterials; }

private:
    void VisitSelection(TerrainPatch& patch);
    void HideDescendants(TerrainPatch& patch);
    void Restrict(TerrainPatch& patch);
    // The same-level neighbour in a direction (0 -x, 1 +x, 2 +z, 3 -z), through the links beyond
    // the border; renderer is where it was found.
    TerrainPatch* FindNeighbour(int x, int z, int level, int direction, TerrainRenderer*& renderer);
    void ForceVisible(TerrainPatch& patch);
    int EdgeMask(const TerrainPatch& patch);
    void Queue(TerrainPatch& patch);
    void QueueDrawn(TerrainPatch& patch);
    void ReleaseDescendants(TerrainPatch& patch);
    void ReleaseBuffer(TerrainPatch& patch);
    void DeleteFreeBuffers();
    bool IsNear(const TerrainPatch& patch) const;

    TerrainRenderer* m_Top = nullptr;
    TerrainRenderer* m_Right = nullptr;
    TerrainRenderer* m_Bottom = nullptr;
    TerrainRenderer* m_Left = nullptr;
    std::vector<TerrainPatch> m_Patches;
    int m_Levels = 0;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int m_MaximumLOD = 0;
    float m_LODScale = 1.0f;
    float m_SplitDistanceSquared = 0.0f;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Ormel::Material* m_BaseMapMaterial = nullptr;
    int m_SplatPassCount = 0;
    Ormel::Material* const* m_SplatPassMaterials = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
    std::vector<VBO*> m_FreeBuffers;
};
