#pragma once
// The kit's cloth: a triangle mesh of particles held together by stretching and bending
// constraints, made by a scene from a cooked cloth mesh and a descriptor, and stepped with the
// scene. A cloth falls under the scene's gravity and its own acceleration, keeps a thickness
// away from the scene's solid shapes (and, with self-collision, from itself), can push the
// bodies it touches, hang on shapes, tear, hold pressure, follow constraint positions within
// per-particle distances, and fall asleep.
//
// The host owns the receive buffers of a cloth (ClothMeshData): after each fetch of a step that
// moved the cloth, the kit writes the particles' positions and normals, the triangles' indices,
// the particles' parent indices and the counts into them, never past the capacities they
// declare. Tearing splits particles up to the vertex capacity; each new particle's parent index
// names the particle it was split from.

#include "platform/physics_kit/PhysicsKitTypes.h"

namespace physkit
{
class Scene;
class Shape;
class Stream;

// ---- Cloth meshes ----------------------------------------------------------------------------

enum ClothMeshFlag : uint32_t
{
    // Indices are 16-bit (otherwise 32-bit); as kMeshFlag16BitIndices.
    kClothMesh16BitIndices = 2,
    // Cloths made on the mesh may tear.
    kClothMeshTearable = 0x100
};

// The particles (three floats each) and triangles of a cloth to cook: counts within the cooked
// limits, strides that hold their elements, indices that name particles, coordinates whose
// squares are finite.
struct ClothMeshDesc : SimpleTriangleMesh
{
    bool IsValid() const;
};

// A cooked cloth mesh, made by the SDK from a cooked stream and used by the cloths made on it.
class ClothMesh
{
public:
    virtual const std::vector<Vec3>& GetVertices() const = 0;
    // Three indices per triangle.
    virtual const std::vector<uint16_t>& GetTriangles() const = 0;
    // The ClothMeshFlag bits it was cooked with.
    virtual uint32_t GetFlags() const = 0;
    // The number of cloths using it.
    virtual int GetReferenceCount() const = 0;

protected:
    virtual ~ClothMesh() = default;
};

// ---- Cloths ----------------------------------------------------------------------------------

enum ClothFlag : uint32_t
{
    // The closed mesh keeps pressure × its rest volume.
    kClothPressure = 1,
    // The cloth does not move.
    kClothStatic = 2,
    // The cloth does not meet the scene's shapes, nor wake for them.
    kClothDisableCollision = 4,
    kClothSelfCollision = 8,
    kClothGravity = 16,
    kClothBending = 32,
    kClothDamping = 64,
    // Contacts push the bodies touched too, by the collision response coefficient.
    kClothCollisionTwoWay = 128,
    // Stretched past the tear factor, the cloth tears (only on a mesh cooked tearable).
    kClothTearable = 256,
    kClothFlagsAll = 511
};

enum ClothAttachmentFlag : uint32_t
{
    // The shape's body is pulled by the cloth too, by the attachment response coefficient.
    kClothAttachmentTwoWay = 1,
    // The attachment lets go once the cloth next to it stretches past the attachment tear
    // factor.
    kClothAttachmentTearable = 2
};

enum ClothMeshDataFlag : uint32_t
{
    // Indices and parent indices are 16-bit (otherwise 32-bit).
    kClothMeshData16BitIndices = 1
};

// The host's receive buffers. Positions and normals are three floats at a stride; indices and
// parent indices 16- or 32-bit at a stride. Null buffers and count pointers are not written.
struct ClothMeshData
{
    void* verticesPosBegin = nullptr;
    void* verticesNormalBegin = nullptr;
    uint32_t verticesPosByteStride = 0;
    uint32_t verticesNormalByteStride = 0;
    uint32_t maxVertices = 0;
    uint32_t* numVerticesPtr = nullptr;
    void* indicesBegin = nullptr;
    uint32_t indicesByteStride = 0;
    uint32_t maxIndices = 0;
    uint32_t* numIndicesPtr = nullptr;
    void* parentIndicesBegin = nullptr;
    uint32_t parentIndicesByteStride = 0;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndicesPtr = nullptr;
    uint32_t flags = 0;

    // Strides that hold their elements and capacities that fit the mesh.
    bool IsValid(uint32_t particleCount, uint32_t indexCount) const;
};

class ClothMesh;

// A new cloth: the particles start at the mesh's vertices, at rest. Stiffnesses, damping,
// friction and the attachment response are 0 to 1 (stretching above 0), thickness and density
// above 0, pressure and collision response not below 0, the tear factors above 1.
struct ClothDesc
{
    ClothMesh* clothMesh = nullptr;
    float thickness = 0.01f;
    // The distance particles keep from each other with self-collision.
    float selfCollisionThickness = 0.01f;
    // Mass per unit of area.
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    uint32_t solverIterations = 5;
    Vec3 externalAcceleration;
    // Seconds the cloth stays awake at the least; 0 makes it asleep.
    float wakeUpCounter = kDefaultWakeUpCounter;
    // Below this speed a particle counts as still; negative: the SDK's sleep speed.
    float sleepLinearVelocity = -1.0f;
    ClothMeshData meshData;
    // The shape group it collides as.
    uint16_t collisionGroup = 0;
    uint32_t flags = kClothGravity;
    void* userData = nullptr;

    // The settings within their ranges.
    bool SettingsValid() const;
    // And a mesh of the live SDK, flags the mesh allows, and receive buffers that hold it.
    bool IsValid() const;
};

// Per particle, how it follows its constraint position: within maxDistance of the centre
// maxDistanceBias × maxDistance along the constraint normal (0 pins it there); a sphere of
// collisionSphereRadius whose centre lies collisionSphereDistance behind the constraint
// position along the normal keeps it out, where that distance is above 0. Sixteen bytes.
struct ClothConstrainCoefficients
{
    float maxDistance = 0.0f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.0f;
    float collisionSphereDistance = 0.0f;
};
static_assert(sizeof(ClothConstrainCoefficients) == 16, "constraint coefficients are 16 bytes");

class Cloth
{
public:
    virtual Scene& GetScene() = 0;
    virtual ClothMesh* GetClothMesh() const = 0;
    // The particles it has now (torn ones included): its cost in a step.
    virtual uint32_t GetNumberOfParticles() const = 0;

    // Setters refuse, with a report and nothing changed, what the descriptor's check would.
    virtual void SetThickness(float thickness) = 0;
    virtual float GetThickness() const = 0;
    virtual void SetSelfCollisionThickness(float thickness) = 0;
    virtual float GetSelfCollisionThickness() const = 0;
    virtual float GetDensity() const = 0;
    virtual void SetBendingStiffness(float stiffness) = 0;
    virtual float GetBendingStiffness() const = 0;
    virtual void SetStretchingStiffness(float stiffness) = 0;
    virtual float GetStretchingStiffness() const = 0;
    virtual void SetDampingCoefficient(float damping) = 0;
    virtual float GetDampingCoefficient() const = 0;
    virtual void SetFriction(float friction) = 0;
    virtual float GetFriction() const = 0;
    virtual void SetPressure(float pressure) = 0;
    virtual float GetPressure() const = 0;
    virtual void SetTearFactor(float factor) = 0;
    virtual float GetTearFactor() const = 0;
    virtual void SetCollisionResponseCoefficient(float coefficient) = 0;
    virtual float GetCollisionResponseCoefficient() const = 0;
    virtual void SetAttachmentResponseCoefficient(float coefficient) = 0;
    virtual float GetAttachmentResponseCoefficient() const = 0;
    virtual void SetAttachmentTearFactor(float factor) = 0;
    virtual float GetAttachmentTearFactor() const = 0;
    virtual void SetGroup(uint16_t group) = 0;
    virtual uint16_t GetGroup() const = 0;
    // ClothFlag bits; the tearable flag only on a mesh cooked tearable.
    virtual void SetFlags(uint32_t flags) = 0;
    virtual uint32_t GetFlags() const = 0;
    virtual void SetExternalAcceleration(const Vec3& acceleration) = 0;
    virtual Vec3 GetExternalAcceleration() const = 0;

    // Hangs the particles within the cloth's thickness of the shape (a shape of the cloth's
    // scene) on it, where they are; false when none lies there.
    virtual bool AttachToShape(const Shape& shape, uint32_t attachmentFlags) = 0;
    virtual uint32_t GetAttachedParticleCount() const = 0;

    // Per particle, as many as it has, at a byte stride. Positions teleport the particles
    // (at rest); constraint positions, normals and coefficients are kept for the steps that
    // follow, until set again. Each wakes the cloth.
    virtual void SetPositions(const void* buffer, uint32_t byteStride) = 0;
    virtual void SetConstrainPositions(const void* buffer, uint32_t byteStride) = 0;
    virtual void SetConstrainNormals(const void* buffer, uint32_t byteStride) = 0;
    virtual void SetConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride) = 0;
    virtual void GetPositions(Vec3* out) const = 0;

    virtual bool IsSleeping() const = 0;
    virtual void WakeUp(float wakeCounter) = 0;
    virtual void PutToSleep() = 0;
    // The box around the particles.
    virtual Bounds GetWorldBounds() const = 0;

    void* userData = nullptr;

protected:
    virtual ~Cloth() = default;
};

// Cooks the cloth mesh into the stream, in the kit's own versioned format; false, with a report
// and nothing written, for a descriptor that is not valid or cooking that was not started.
bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream);
} // namespace physkit
