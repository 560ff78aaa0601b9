/*
 * Builds a collider's kit shape from a Mesh: Create resolves the reference, takes either the
 * Mesh's shared kit mesh or one cooked for this collider alone, and BuildShape puts it into a
 * convex or triangle shape. m_SharedPhysicsMesh records which of the two is in use, and Cleanup
 * relies on it to release a kit mesh of the collider's own after the shape that used it. After a
 * load, the live shape and m_BuiltFromMesh are compared with the stored settings, and a difference
 * leads back to Create. ReCreate instead makes a new shape around the kit mesh already held,
 * without cooking.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "platform/physics_kit/PhysicsKit.h"

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_SharedPhysicsMesh(false),
      m_BuiltFromMesh(0), m_MeshUserNode(this)
{
}

MeshCollider::~MeshCollider()
{
    // The base's destructor would release the shape but not a kit mesh of this collider's.
    MeshCollider::Cleanup();
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    // Pads after the two one-byte flags, before the reference; the order of these calls is the
    // stored layout.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}
ORMEL_IMPLEMENT_TRANSFER(MeshCollider)

void MeshCollider::Reset()
{
    Super::Reset();
    // The flags first, so that a shape made here is of the reset kind.
    m_SmoothSphereCollisions = false;
    m_Convex = false;
    // A mesh already chosen survives the reset; the MeshFilter's mesh is just a default for an
    // empty reference.
    if (!m_Mesh.IsNull())
        return;
    Ormel::GameObject* gameObject = GetGameObject();
    MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    if (filter == nullptr)
        return;
    m_Mesh = PPtr<Mesh>::FromInstanceID(filter->GetSharedMesh());
    if (!m_Mesh.IsNull() && gameObject->IsActiveInHierarchy())
        Create(nullptr);
}

void MeshCollider::AfterLoad(AfterLoadMode mode)
{
    if (physkit::Shape* shape = GetShape())
    {
        // The kind is a property of the live shape and its kit mesh, so a changed flag needs a
        // full Create: with m_Convex now true over a triangle shape, a convex one replaces it.
        if (m_Convex != (shape->GetType() == physkit::kShapeConvex))
            Create(nullptr);
        // Fetched again because Create may have replaced the shape or left none. A shape made just
        // above already carries the current smooth flag.
        shape = GetShape();
        if (shape != nullptr &&
            ((shape->GetMeshFlags() & physkit::kMeshShapeSmoothSphereCollisions) != 0) != m_SmoothSphereCollisions)
            Create(nullptr);
        // Loading has already put the new reference into m_Mesh, so it is the comparison with
        // m_BuiltFromMesh inside that detects a changed mesh.
        SetSharedMesh(m_Mesh.GetInstanceID());
    }
    Super::AfterLoad(mode);
}

void MeshCollider::SetSharedMesh(InstanceID mesh)
{
    if (mesh == m_BuiltFromMesh)
        return;
    m_Mesh = PPtr<Mesh>::FromInstanceID(mesh);
    Ormel::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        Create(nullptr);
}

// ---- The shape ------------------------------------------------------------------------------------
void MeshCollider::Create(Rigidbody* ignore)
{
    // The old shape must go before m_SharedPhysicsMesh is set again below: Cleanup reads the flag
    // to decide whether the old kit mesh is the collider's to release.
    if (GetShape() != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh.Resolve();
    if (mesh == nullptr)
    {
        m_BuiltFromMesh = 0;
        return;
    }
    // Recorded before the early returns, so a mesh that is empty or gives no shape still counts as
    // tried, and SetSharedMesh with the same ID does not repeat the work.
    m_BuiltFromMesh = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() <= 0)
        return;

    Matrix4x4f scale;
    Matrix4x4SetIdentity(scale);
    Transform* transform = GetTransformPtr();
    const int scaleKind = transform != nullptr ? (int)transform->GetWorldScaleMatrix(scale) : 0;
    void* kitMesh = nullptr;
    // A scale is baked into a mesh of the collider's own; so is a mesh whose shared data no
    // longer matches it.
    if (scaleKind != 0 || mesh->GetPhysicsShapes().dirty)
    {
        m_SharedPhysicsMesh = false;
        kitMesh = CreateCookedMesh(*mesh, m_Convex, scale, scaleKind);
    }
    else
    {
        m_SharedPhysicsMesh = true;
        kitMesh = m_Convex ? static_cast<void*>(mesh->GetConvexPhysicsMesh())
                           : static_cast<void*>(mesh->GetTrianglePhysicsMesh());
    }
    if (kitMesh == nullptr)
        return;
    mesh->AddObjectUser(m_MeshUserNode);
    BuildShape(kitMesh, ignore);
    if (GetShape() == nullptr)
    {
        // Refused: nothing holds the mesh, so nothing of the collider's may stay behind.
        m_MeshUserNode.RemoveFromList();
        if (!m_SharedPhysicsMesh)
            ReleaseOwnKitMesh(kitMesh, m_Convex);
    }
}

void MeshCollider::BuildShape(void* kitMesh, Rigidbody* ignore)
{
    const uint32_t meshFlags = m_SmoothSphereCollisions ? physkit::kMeshShapeSmoothSphereCollisions : 0u;
    if (m_Convex)
    {
        physkit::ConvexShapeDesc desc;
        desc.meshData = static_cast<physkit::ConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignore);
    }
    else
    {
        physkit::TriangleMeshShapeDesc desc;
        desc.meshData = static_cast<physkit::TriangleMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignore);
    }
}

// The pointer carries no type, so the flag must tell the kind the mesh was really made as; it
// alone chooses the cast and the release call.
void MeshCollider::ReleaseOwnKitMesh(void* kitMesh, bool convex)
{
    physkit::Sdk* sdk = GetPhysicsSDK();
    if (sdk == nullptr || kitMesh == nullptr)
        return;
    if (convex)
        sdk->ReleaseConvexMesh(*static_cast<physkit::ConvexMesh*>(kitMesh));
    else
        sdk->ReleaseTriangleMesh(*static_cast<physkit::TriangleMesh*>(kitMesh));
}

void MeshCollider::Cleanup()
{
    m_MeshUserNode.RemoveFromList();
    physkit::Shape* shape = GetShape();
    if (shape == nullptr)
        return;
    // Asked of the shape, not of m_Convex, which a load may have changed since the shape was made.
    // The kit mesh, too, has to be read now, before the base releases the shape.
    const bool convex = shape->GetType() == physkit::kShapeConvex;
    void* kitMesh = convex ? static_cast<void*>(shape->GetConvexMesh()) : static_cast<void*>(shape->GetTriangleMesh());
    // Without the SDK the kit mesh went with it.
    const bool sdk = GetPhysicsSDK() != nullptr;
    Collider::Cleanup();
    // Shared kit meshes stay with their Mesh.
    if (!m_SharedPhysicsMesh && sdk)
        ReleaseOwnKitMesh(kitMesh, convex);
}

void MeshCollider::ReCreate()
{
    physkit::Shape* shape = GetShape();
    if (shape == nullptr)
        return;
    void* kitMesh = shape->GetType() == physkit::kShapeConvex ? static_cast<void*>(shape->GetConvexMesh())
                                                               : static_cast<void*>(shape->GetTriangleMesh());
    const bool convex = shape->GetType() == physkit::kShapeConvex;
    // The base's Cleanup alone: the collider's own would also release an unshared kit mesh, which
    // is needed again below, and take the user node off its list.
    Collider::Cleanup();
    // The kind follows the kit mesh kept, whatever the stored flag says now.
    const bool stored = m_Convex;
    // BuildShape casts the kit mesh by m_Convex, so the flag is lent the real kind for the call. A
    // convex shape whose stored flag has since become false is remade convex, and the flag is then
    // put back to false.
    m_Convex = convex;
    BuildShape(kitMesh, nullptr);
    m_Convex = stored;
    // Without a new shape nothing refers to the kit mesh any more, so it is given up here as in
    // Create.
    if (GetShape() == nullptr)
    {
        m_MeshUserNode.RemoveFromList();
        if (!m_SharedPhysicsMesh)
            ReleaseOwnKitMesh(kitMesh, convex);
    }
}

void MeshCollider::ScaleChanged()
{
    Create(nullptr);
}

void MeshCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    // Without a shape there is nothing to move, so an active, enabled collider tries to build one
    // at each such change; Create reads the transform's current scale itself.
    if (GetShape() == nullptr)
    {
        Ormel::GameObject* gameObject = GetGameObject();
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
            Create(nullptr);
        return;
    }
    FollowTransform(mask);
}

// ---- Class --------------------------------------------------------------------------------------
namespace
{
// The shape may stand on a kit mesh that belongs to the Mesh, so it is released on the message;
// m_Mesh keeps its reference.
void OnMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}
} // namespace

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(kClassMeshCollider, kDidModifyMeshDelete, OnMeshDeleted, kClassMesh);
}

ORMEL_IMPLEMENT_CLASS(MeshCollider, MeshCollider::InitializeClass, nullptr, nullptr);
