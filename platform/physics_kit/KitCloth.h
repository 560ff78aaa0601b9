#pragma once
// The kit's cloth over the dynamics engine's soft bodies: the soft body holds the particles,
// integrates them and solves the stretching and bending links; the kit adds what a cloth of
// the scene needs around that: contacts with the scene's shapes, attachments, constraint
// positions, self-collision, pressure, tearing, sleep and the host's receive buffers.

#include <BulletSoftBody/btSoftBody.h>

#include <vector>

#include "platform/physics_kit/KitInternal.h"
#include "platform/physics_kit/PhysicsKitCloth.h"

namespace physkit
{
// The surface of a shape nearest a point: the point on it, the normal out of it there, and the
// point's signed distance (negative inside).
struct ShapeSurface
{
    btVector3 point;
    btVector3 normal;
    float distance;
};
// False for a shape without a surface (a wheel) or one farther than the reach. A triangle mesh
// has no inside: the point lies on the side the previous point lay on, and one that crossed a
// triangle since then lies behind it.
bool FindShapeSurface(const ShapeImpl& shape, const btVector3& point, const btVector3& previous, float reach,
                      ShapeSurface& surface);

// A triangle that names a particle twice has no face.
inline bool IsDegenerateTriangle(const uint32_t* triangle)
{
    return triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[2] == triangle[0];
}

// The volume the closed surface of the triangles holds, signed by their winding.
template <class Points>
float TriangleVolume(const Points& points, const std::vector<uint32_t>& triangles)
{
    float sixVolume = 0.0f;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        sixVolume += points[triangles[t]].dot(points[triangles[t + 1]].cross(points[triangles[t + 2]]));
    return sixVolume / 6.0f;
}

class ClothMeshImpl final : public ClothMesh, public KitObject
{
public:
    ClothMeshImpl(std::vector<Vec3>&& vertices, std::vector<uint16_t>&& triangles, uint32_t flags)
        : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles)), m_Flags(flags)
    {
    }
    const std::vector<Vec3>& GetVertices() const override { return m_Vertices; }
    const std::vector<uint16_t>& GetTriangles() const override { return m_Triangles; }
    uint32_t GetFlags() const override { return m_Flags; }
    int GetReferenceCount() const override { return m_References; }
    void AddReference() { ++m_References; }
    void RemoveReference() { --m_References; }

private:
    std::vector<Vec3> m_Vertices;
    std::vector<uint16_t> m_Triangles;
    uint32_t m_Flags;
    int m_References = 0;
};

class ClothImpl final : public Cloth, public KitObject
{
public:
    // The descriptor has been checked.
    ClothImpl(SceneImpl& scene, const ClothDesc& desc);
    ~ClothImpl() override;

    Scene& GetScene() override;
    ClothMesh* GetClothMesh() const override { return m_Mesh; }
    uint32_t GetNumberOfParticles() const override { return (uint32_t)m_Body->m_nodes.size(); }
    void SetThickness(float thickness) override;
    float GetThickness() const override { return m_Desc.thickness; }
    void SetSelfCollisionThickness(float thickness) override;
    float GetSelfCollisionThickness() const override { return m_Desc.selfCollisionThickness; }
    float GetDensity() const override { return m_Desc.density; }
    void SetBendingStiffness(float stiffness) override;
    float GetBendingStiffness() const override { return m_Desc.bendingStiffness; }
    void SetStretchingStiffness(float stiffness) override;
    float GetStretchingStiffness() const override { return m_Desc.stretchingStiffness; }
    void SetDampingCoefficient(float damping) override;
    float GetDampingCoefficient() const override { return m_Desc.dampingCoefficient; }
    void SetFriction(float friction) override;
    float GetFriction() const override { return m_Desc.friction; }
    void SetPressure(float pressure) override;
    float GetPressure() const override { return m_Desc.pressure; }
    void SetTearFactor(float factor) override;
    float GetTearFactor() const override { return m_Desc.tearFactor; }
    void SetCollisionResponseCoefficient(float coefficient) override;
    float GetCollisionResponseCoefficient() const override { return m_Desc.collisionResponseCoefficient; }
    void SetAttachmentResponseCoefficient(float coefficient) override;
    float GetAttachmentResponseCoefficient() const override { return m_Desc.attachmentResponseCoefficient; }
    void SetAttachmentTearFactor(float factor) override;
    float GetAttachmentTearFactor() const override { return m_Desc.attachmentTearFactor; }
    void SetGroup(uint16_t group) override;
    uint16_t GetGroup() const override { return m_Desc.collisionGroup; }
    void SetFlags(uint32_t flags) override;
    uint32_t GetFlags() const override { return m_Desc.flags; }
    void SetExternalAcceleration(const Vec3& acceleration) override;
    Vec3 GetExternalAcceleration() const override { return m_Desc.externalAcceleration; }
    bool AttachToShape(const Shape& shape, uint32_t attachmentFlags) override;
    uint32_t GetAttachedParticleCount() const override { return (uint32_t)m_Attachments.size(); }
    void SetPositions(const void* buffer, uint32_t byteStride) override;
    void SetConstrainPositions(const void* buffer, uint32_t byteStride) override;
    void SetConstrainNormals(const void* buffer, uint32_t byteStride) override;
    void SetConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride) override;
    void GetPositions(Vec3* out) const override;
    bool IsSleeping() const override { return m_Sleeping; }
    void WakeUp(float wakeCounter) override;
    void PutToSleep() override;
    Bounds GetWorldBounds() const override;

    // Inside the scene's simulate, after its bodies moved (KitClothStep.cpp).
    void Step(float elapsed);
    // Inside the fetch: the receive buffers get what the last steps left.
    void WriteResults();
    // The shape goes: attachments to it let go.
    void ForgetShape(const ShapeImpl& shape);

private:
    struct Attachment
    {
        uint32_t particle;
        const ShapeImpl* shape;
        // The point in the frame of the shape's actor.
        btVector3 local;
        uint32_t flags;
    };
    // The particle keeps on the outer side of the plane (normal, offset) of the surface it
    // touches; the correction pushed along the normal adds up over the iterations.
    struct Contact
    {
        uint32_t particle;
        const ShapeImpl* shape;
        btVector3 normal;
        btVector3 point;
        float offset;
        float pushed;
    };

    // Links from the triangles: one per edge, and across each edge shared by two triangles one
    // bending link with the bending flag; rest lengths from the rest positions.
    void RebuildLinks();
    // Particle masses from the triangles' rest areas and the density.
    void UpdateMasses();
    void ApplyCheckedFlags(uint32_t flags);
    void MarkMoved() { m_Moved = true; }
    // The setting takes the value when the descriptor's check of the settings would; false,
    // reported, when not.
    template <class T>
    bool Adopt(T ClothDesc::*field, T value, const char* operation);
    // One vector per particle from the host's buffer; false, reported, for a buffer the kit
    // cannot read or a vector beyond what it computes with.
    bool ReadParticleVectors(const void* buffer, uint32_t byteStride, const char* operation,
                             std::vector<btVector3>& out) const;
    // The scene's shape groups the cloth meets.
    bool MeetsShape(const ShapeImpl& shape) const;
    float SleepSpeed() const;

    // KitClothStep.cpp.
    void ApplyPressure();
    void FindContacts(const btVector3& minimum, const btVector3& maximum);
    void AddShapeContacts(const ShapeImpl& shape);
    void ProjectContacts();
    // Each held particle back onto its point; with the pull counted, what moved it away adds
    // to its attachment's pull.
    void ProjectAttachments(bool countPull);
    void ProjectConstraints();
    void ApplyFriction();
    void SeparateSelf();
    void PushBodies(float elapsed);
    void TearAttachments();
    void Tear();
    // Splits the particle by the plane through it across the direction: the triangles on the
    // direction's side take a new particle; false when they all lie on one side or no room is
    // left.
    bool SplitParticle(uint32_t particle, const btVector3& direction);
    void UpdateSleep(float elapsed);
    bool WakesForBodies() const;
    btVector3 AttachmentPoint(const Attachment& attachment) const;
    uint32_t ParticleCapacity() const;

    SceneImpl& m_Scene;
    ClothMeshImpl* m_Mesh;
    ClothDesc m_Desc;
    btSoftBodyWorldInfo m_WorldInfo;
    btSoftBody* m_Body;
    btSoftBody::Material* m_StretchMaterial;
    btSoftBody::Material* m_BendMaterial;
    std::vector<btVector3> m_RestPositions;
    std::vector<uint32_t> m_Triangles;
    // The triangle each face of the soft body stands for (degenerate triangles have none).
    std::vector<uint32_t> m_FaceTriangles;
    std::vector<uint32_t> m_Parents;
    std::vector<float> m_Masses;
    // Per particle: it hangs on an attachment.
    std::vector<uint8_t> m_Held;
    std::vector<Attachment> m_Attachments;
    std::vector<Contact> m_Contacts;
    std::vector<const ShapeImpl*> m_NearShapes;
    // Per attachment, how far the cloth drew the particle from its point in a pass of the
    // step, on average.
    std::vector<btVector3> m_AttachmentPull;
    std::vector<btVector3> m_ConstrainPositions;
    std::vector<btVector3> m_ConstrainNormals;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    float m_RestVolume;
    float m_WakeCounter;
    bool m_Sleeping;
    // Stepped since the last fetch: its receive buffers are due.
    bool m_Moved;
};
} // namespace physkit
