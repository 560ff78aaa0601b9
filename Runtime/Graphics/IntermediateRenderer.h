#pragma once
// Renderers without a component: what engine code and scripts submit to draw for one frame
// (a mesh with a matrix and a material, say), on a camera's list or the frame's. Each draws
// with one material on a stored layer; its transform data is set once when it is made, and it
// starts visible. Many are made and destroyed every frame, so the mesh renderers come from
// fixed-block pools.

#include <cstddef>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/IntermediateUsers.h"
#include "Runtime/Graphics/SceneNode.h"

class Mesh;
class IntermediateRenderers;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();

    // The transform data from the matrix and the bounds in the renderer's own space. A layer
    // outside 0 to 31 is layer 0.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Ormel::Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    // Set once by Initialize.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    // Persistent renderers (terrain trees) move between layers from frame to frame.
    void SetLayer(int layer) { m_Layer = layer >= 0 && layer < 32 ? layer : 0; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    int GetMaterialCount() const override { return 1; }
    // The one material, whatever the index.
    PPtr<Ormel::Material> GetMaterial(int) const override { return m_Material; }

private:
    PPtr<Ormel::Material> m_Material;
    int m_Layer = 0;
};

// Draws one sub-mesh of a mesh. It is one of the mesh's users: when the mesh goes away it
// lets go of it and draws nothing from then on; changes of the mesh concern it not.
class MeshIntermediateRenderer : public IntermediateRenderer, public IntermediateUser
{
public:
    ~MeshIntermediateRenderer() override;

    // From the "MeshIntermediateRenderer" pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // Null draws nothing. The bounds are the mesh's; a sub-mesh index the mesh does not have
    // is sub-mesh 0.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Ormel::Material> material, int layer, bool castShadows,
                    bool receiveShadows, int subMeshIndex);
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Ormel::Material> material,
                    int layer, bool castShadows, bool receiveShadows, int subMeshIndex);

    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    // Draws its own sub-mesh, whatever index it is given.
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    void OnAssetDeleted() override;
    void OnAssetChanged() override {}

private:
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};

// One that the render queue sorts by its own order among those at one distance (world-space
// canvases).
class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer
{
public:
    explicit MeshIntermediateRendererWithDistanceSortingOrder(uint16_t sortingOrder) : m_SortingOrder(sortingOrder) {}

    // From the "MeshIntermediateRendererWithDistanceSortingOrder" pool.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    uint16_t GetDistanceSortOrder() const override { return m_SortingOrder; }

private:
    uint16_t m_SortingOrder;
};

// Made, initialised and added to the list (the camera's own, or the frame's when null). Null
// only when no list exists.
MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh,
                                                      PPtr<Ormel::Material> material, int layer, bool castShadows,
                                                      bool receiveShadows, int subMeshIndex,
                                                      IntermediateRenderers* cameraList = nullptr);
MeshIntermediateRenderer* AddMeshIntermediateRendererWithBounds(const Matrix4x4f& matrix, Mesh* mesh,
                                                                const AABB& localBounds,
                                                                PPtr<Ormel::Material> material, int layer,
                                                                bool castShadows, bool receiveShadows,
                                                                int subMeshIndex,
                                                                IntermediateRenderers* cameraList = nullptr);
// The sorting order is kept in 16 bits.
MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, int sortingOrder, const AABB& localBounds, PPtr<Ormel::Material> material,
    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, IntermediateRenderers* cameraList = nullptr);

// The renderers without a component submitted for one frame or for one camera, each with the
// node and world bounds culling walks, in the order submitted. The list owns its renderers.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes the renderer, with its layer and world bounds as they stand; answers its index.
    int AddRenderer(IntermediateRenderer* renderer);
    const AABB* GetBoundsArray() const { return m_Bounds.data(); }
    const SceneNode* GetSceneNodesArray() const { return m_Nodes.data(); }
    size_t GetRendererCount() const { return m_Nodes.size(); }
    // Destroys the renderers from index on.
    void Clear(size_t startIndex);

private:
    dynamic_array<SceneNode> m_Nodes{kMemRenderer};
    dynamic_array<AABB> m_Bounds{kMemRenderer};
};
