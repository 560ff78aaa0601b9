#pragma once
// The component that names the mesh a game object shows. It owns the stored reference and
// hands it to the game object's mesh renderer, and to a mesh particle emitter beside it,
// whenever it changes.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Scene/Component.h"

class Mesh;

// A component that takes its game object's filter mesh too (the mesh particle emitter, which
// lives above the renderers): the filter reaches it through this.
class IMeshFilterReceiver
{
public:
    virtual InstanceID GetFilterMesh() const = 0;
    virtual void SetFilterMesh(InstanceID mesh) = 0;

protected:
    ~IMeshFilterReceiver() = default;
};

class MeshFilter : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(MeshFilter, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(MeshFilter)
public:
    explicit MeshFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}

    void AfterLoad(AfterLoadMode mode) override;

    // 0 for no mesh; the renderer and the emitter follow.
    void SetSharedMesh(InstanceID mesh);
    InstanceID GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    // Null when there is none or it does not exist.
    Mesh* GetSharedMeshPointer() const;
    // The filter's own copy of its mesh, stored as its mesh (scripts' MeshFilter.mesh).
    Mesh* GetInstantiatedMesh();
    void SetInstantiatedMesh(Mesh* mesh);
    // Hands the mesh to the renderer and the emitter whose reference differs.
    void AssignMeshToRenderers();

    static void InitializeClass();

private:
    void HandOver(bool onlyWhenDifferent);

    PPtr<Mesh> m_Mesh;
};
