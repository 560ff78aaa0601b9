#pragma once
// The 3D physics module's interface to code outside it, registered with SetPhysicsModule
// when physics starts. Callers must cope with no module (physics not in the program). It
// lives below the areas that call it (meshes cook their physics meshes through it) and names
// physics' own types only by declaration.
//
// Its first eighteen operations are the ones other areas call, in this order; after them come
// the player loop's physics entries: the loop sits above physics and reaches the time line
// through here.

#include <cstddef>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class CapsuleCollider;
class Collider;
class Mesh;
class MeshCollider;
class MemoryStream;
class PhysicMaterial;
class Rigidbody;
namespace Ormel
{
class SkinnedCloth;
}
struct Collision;
struct ContactRecord;
namespace physkit
{
class ConvexMesh;
class HeightField;
class TriangleMesh;
struct HeightFieldDesc;
}

// A body's whole motion state, as the multiplayer state sync sends it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

class IPhysics
{
public:
    virtual ~IPhysics() = default;

    // 0, 1: position, rotation, velocity and angular velocity, in this order.
    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) = 0;
    // 2, 3
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    virtual Vector3f GetGravity() = 0;
    // 4: a kit convex or triangle mesh from a cooked stream; null when none can be made.
    virtual void* CreateCollisionMesh(bool convex, MemoryStream& stream) = 0;
    // 5, 6
    virtual void ReleaseTriangleMesh(physkit::TriangleMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(physkit::ConvexMesh* mesh) = 0;
    // 7: sets the collider's height; a live shape follows.
    virtual void SetCapsuleColliderHeight(CapsuleCollider& collider, float height) = 0;
    // 8: a collision record as the side being told sees it (the scripting bridge makes the
    // script's Collision of it).
    virtual void CollisionToScript(const ContactRecord& record, Collision& collision) = 0;
    // 9, 10
    virtual PPtr<PhysicMaterial> GetColliderMaterial(Collider& collider) = 0;
    virtual PPtr<Mesh> GetMeshColliderMesh(MeshCollider& collider) = 0;
    // 11 to 14: cooking of meshes into streams and kit meshes.
    virtual bool CookMeshToStream(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind,
                                  MemoryStream& stream) = 0;
    virtual void* CreateCookedMesh(Mesh& mesh, bool convex, const Matrix4x4f& scale, int scaleKind) = 0;
    virtual MemoryStream* CookMeshToNewStream(Mesh& mesh, bool convex) = 0;
    virtual void DeleteMemoryStream(MemoryStream* stream) = 0;
    // 15, 16: terrain's height fields.
    virtual void ReleaseHeightField(physkit::HeightField* heightField) = 0;
    virtual physkit::HeightField* CreateHeightField(const physkit::HeightFieldDesc& desc) = 0;
    // 17: a skinned mesh hands its vertices to its skinned cloth.
    virtual void SetSkinnedClothVertices(Ormel::SkinnedCloth& cloth, const void* positions, const void* normals,
                                         const void* tangents, size_t stride) = 0;

    // ---- The player loop's entries -------------------------------------------------------
    // Before the fixed steps of a frame whose time scale is (nearly) zero.
    virtual void SimulateZeroTime() = 0;
    // First fixed step of a frame, before the scripts' FixedUpdate.
    virtual void RestoreBodyTransforms() = 0;
    // Every fixed step, after FixedUpdate and the animation's fixed work.
    virtual void FixedStep() = 0;
    // Once a frame after the last fixed step.
    virtual void InterpolateBodies() = 0;
    // Once a rendered frame after the late update and the audio update.
    virtual void StepClothScenes() = 0;
};
