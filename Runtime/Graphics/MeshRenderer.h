#pragma once
// Draws the mesh of its game object's mesh filter.

#include "Runtime/Graphics/Renderer.h"

class MeshRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(MeshRenderer, Renderer)
public:
    explicit MeshRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Renderer(label, mode) {}

    // The mesh filter's bounds, zero without a mesh.
    AABB GetLocalAABB() override;
    // The game object's mesh filter took another mesh.
    void DidChangeMesh() { MarkTransformInfoOutOfDate(); }
};
