#pragma once
// Draws the mesh of its game object's mesh filter.

#include "Runtime/Graphics/Renderer.h"

class Mesh;

class MeshRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(MeshRenderer, Renderer)
public:
    explicit MeshRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Renderer(kRendererMesh, label, mode)
    {
    }

    // The mesh filter's bounds, zero without a mesh.
    AABB GetLocalAABB() override;
    // The game object's mesh filter took another mesh.
    void DidChangeMesh() { MarkTransformInfoOutOfDate(); }
    // Null without a mesh filter or a mesh.
    Mesh* GetMesh() const;

    void Render(int subMeshIndex, const VertexChannelMap& channels) override;
    // A batch of mesh renderers: their sub-meshes transformed into one dynamic batch. A batch
    // whose sub-meshes differ in topology, or pass what 16-bit indices reach, draws each alone.
    static void RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels);
};
