#pragma once
// The mesh collider: a game object with the shape of a Mesh, either the mesh's convex hull or
// its triangles, cooked for the kit. Unscaled colliders share the one cooked mesh their Mesh
// keeps; under a scaled or mirrored transform, or once the mesh's shared data is out of date,
// a collider cooks a kit mesh of its own with the scale baked in. The collider is one of its
// mesh's users: destroying the mesh takes its shape away. A collider without a shape tries
// again at every change of its transform.

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Physics/Collider.h"

class Mesh;

class MeshCollider : public Collider
{
    ORMEL_DECLARE_OBJECT(MeshCollider, Collider)
    ORMEL_DECLARE_SERIALIZE(MeshCollider)
public:
    explicit MeshCollider(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Leaves the mesh's users and releases a kit mesh of its own.
    ~MeshCollider() override;

    // A live shape whose kind or smoothing no longer matches the stored values is made anew;
    // then the stored mesh is taken, and the base's step.
    void AfterLoad(AfterLoadMode mode) override;
    // Without a mesh, the mesh filter's; hull and smoothing off.
    void Reset() override;
    void Create(Rigidbody* ignore) override;
    // Made again: a scale cooks anew (or takes the shared mesh when it is gone).
    void ScaleChanged() override;
    // Leaves the mesh's users; with a shape, releases it, and its kit mesh when that is the
    // collider's own.
    void Cleanup() override;
    // A new shape on the same kit mesh.
    void ReCreate() override;
    void TransformChanged(int32_t mask) override;

    InstanceID GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    // A mesh other than the one the shape was built from is stored and, on an active game
    // object, built.
    void SetSharedMesh(InstanceID mesh);
    bool GetConvex() const { return m_Convex; }
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    // The shape is on its mesh's shared kit mesh (rather than one of its own).
    bool UsesSharedPhysicsMesh() const { return m_SharedPhysicsMesh; }
    // The mesh the current shape was built from; 0 when none was found.
    InstanceID GetBuiltFromMesh() const { return m_BuiltFromMesh; }

    static void InitializeClass();

private:
    // The shape on the kit mesh, through the base's common end.
    void BuildShape(void* kitMesh, Rigidbody* ignore);
    // A kit mesh of the collider's own goes back to the SDK.
    void ReleaseOwnKitMesh(void* kitMesh, bool convex);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharedPhysicsMesh;
    PPtr<Mesh> m_Mesh;
    InstanceID m_BuiltFromMesh;
    ListNode<Object> m_MeshUserNode;
};
