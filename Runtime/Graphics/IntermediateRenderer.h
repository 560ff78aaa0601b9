#pragma once
// Renderers without a component: what scripts and engine code submit to draw for one frame
// (a mesh with a matrix and a material, say), on a camera's list or the frame's. Each draws
// with one material on a stored layer; its transform data is set once when it is made.

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/IntermediateUsers.h"

class Mesh;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();

    // The transform data from the matrix and the bounds in the renderer's own space.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    // Set once by Initialize.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    // The one material, whatever the index.
    PPtr<Material> GetMaterial(int) const override { return m_Material; }

private:
    PPtr<Material> m_Material;
    int m_Layer = 0;
};

// Draws one sub-mesh of a mesh. It is one of the mesh's users: when the mesh goes away it
// lets go of it and draws nothing from then on; changes of the mesh concern it not.
class MeshIntermediateRenderer : public IntermediateRenderer, public IntermediateUser
{
public:
    ~MeshIntermediateRenderer() override;

    // Null draws nothing. The bounds are the mesh's.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material, int layer, bool castShadows,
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
