#pragma once
// The least skinned mesh renderer that skinned cloth needs: its mesh, its root bone and the
// link a skinned cloth sets while it takes over the renderer's vertices. Skinning, the
// renderer's stored form and its drawing come with the skinned mesh renderers; until then it
// draws nothing, and the skinned vertices reach a linked cloth through the physics module's
// interface from whoever skins them.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Renderer.h"

class Mesh;
class Transform;

class SkinnedMeshRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(SkinnedMeshRenderer, Renderer)
public:
    explicit SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Renderer(kRendererSkinnedMesh, label, mode), m_Mesh(0), m_RootBone(0), m_Cloth(0)
    {
    }

    // Null when it has none, or the reference names no mesh.
    Mesh* GetMesh() const;
    void SetMesh(InstanceID mesh) { m_Mesh = mesh; }
    // The root bone, or the renderer's own transform when it has none.
    Transform* GetRootBone() const;
    void SetRootBone(InstanceID transform) { m_RootBone = transform; }

    // The skinned cloth taking the vertices over, by instance identifier (0 for none), so
    // that a cloth gone never leaves a link to nothing.
    InstanceID GetCloth() const { return m_Cloth; }
    void SetCloth(InstanceID cloth) { m_Cloth = cloth; }

    AABB GetLocalAABB() override;
    void Render(int, const VertexChannelMap&) override {}

private:
    InstanceID m_Mesh;
    InstanceID m_RootBone;
    InstanceID m_Cloth;
};
