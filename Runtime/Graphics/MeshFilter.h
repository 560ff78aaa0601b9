#pragma once
// The component that holds the mesh a game object shows; it tells the game object's mesh
// renderer when the mesh changes.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Scene/Component.h"

class Mesh;

class MeshFilter : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(MeshFilter, Ormel::Component)
public:
    explicit MeshFilter(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}

    // 0 for no mesh.
    void SetSharedMesh(InstanceID mesh);
    InstanceID GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    // Null when there is none or it does not exist.
    Mesh* GetSharedMeshPointer() const;

private:
    PPtr<Mesh> m_Mesh;
};
