#pragma once
// The renderer of a particle system: its stored settings (render mode, size limit, stretching,
// sorting, normals, up to four meshes for mesh mode) and, as far as batching needs one, its
// render mode: a particle system that renders meshes (mode 4) is never batched. Stored as
// "ParticleSystemRenderer": the Renderer fields, then "m_RenderMode", "m_MaxParticleSize",
// "m_CameraVelocityScale", "m_VelocityScale", "m_LengthScale", "m_SortingFudge",
// "m_NormalDirection", "m_SortMode" and "m_Mesh" to "m_Mesh3"; a read and CheckConsistency keep
// "m_MaxParticleSize" at least 0 and "m_NormalDirection" within 0 .. 1. It draws nothing yet.

#include "Runtime/Graphics/Renderer.h"

class Mesh;

class ParticleSystemRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(ParticleSystemRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(ParticleSystemRenderer)
public:
    static constexpr int kMaxMeshes = 4;
    enum SortMode : int32_t
    {
        kSortNone = 0,
        kSortByDistance = 1,
        kSortYoungestFirst = 2,
        kSortOldestFirst = 3
    };

    enum RenderMode : int32_t
    {
        kRenderBillboard = 0,
        kRenderStretch = 1,
        kRenderHorizontalBillboard = 2,
        kRenderVerticalBillboard = 3,
        kRenderMesh = 4
    };

    explicit ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : Renderer(kRendererParticleSystem, label, mode)
    {
    }

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    int32_t GetSortMode() const { return m_SortMode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    float GetLengthScale() const { return m_LengthScale; }
    float GetSortingFudge() const { return m_SortingFudge; }
    float GetNormalDirection() const { return m_NormalDirection; }
    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index]; }

    void CheckConsistency() override;
    // The defaults of every particle setting.
    void Reset() override;

    // The bounds of the particles, local to the emitter, that the system hands over after each
    // update; empty until the first.
    AABB GetLocalAABB() override { return m_ParticleBounds; }
    void SetParticleBounds(const AABB& bounds);
    // No particles yet: nothing is drawn.
    void Render(int, const VertexChannelMap&) override {}
    static void RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels);

private:
    // "m_MaxParticleSize" at least 0, "m_NormalDirection" 0 .. 1.
    void ClampSettings();

    RenderMode m_RenderMode = kRenderBillboard;
    int32_t m_SortMode = kSortNone;
    // A fraction of the view width.
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    // 0: normals out from the quad's centre, 1: towards the camera.
    float m_NormalDirection = 1.0f;
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    AABB m_ParticleBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};
