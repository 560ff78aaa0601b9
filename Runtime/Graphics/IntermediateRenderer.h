#pragma once
// Renderers without a component: what scripts and engine code submit to draw for one frame
// (a mesh with a matrix and a material, say), on a camera's list or the frame's. Each draws
// with one material on a stored layer; its transform data is set once when it is made.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/IntermediateUsers.h"
#include "Runtime/Graphics/SceneNode.h"

class Mesh;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();

    // The transform data from the matrix and the bounds in the renderer's own space.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Ormel::Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    // Set once by Initialize.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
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

    // Null draws nothing. The bounds are the mesh's.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Ormel::Material> material, int layer, bool castShadows,
                    bool receiveShadows, int subMeshIndex);

    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void Render(int subsetIndex, const VertexChannelMap& channels) override;

    void OnAssetDeleted() override;
    void OnAssetChanged() override {}

private:
    Mesh* m_Mesh = nullptr;
    int m_SubMeshIndex = 0;
};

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
