#pragma once
// The renderer of a particle system: it draws the ParticleSystem on its game object, together
// with the systems on child game objects that have no renderer of their own (a child with one
// is left out with its whole subtree). Stored as "ParticleSystemRenderer": the Renderer fields,
// then "m_RenderMode", "m_MaxParticleSize", "m_CameraVelocityScale", "m_VelocityScale",
// "m_LengthScale", "m_SortingFudge", "m_NormalDirection", "m_SortMode" and "m_Mesh" to
// "m_Mesh3"; a read and CheckConsistency keep "m_MaxParticleSize" at least 0 and
// "m_NormalDirection" within 0 .. 1.
//
// Billboards, stretched, horizontal and vertical quads are built on the CPU in view space,
// straight into chunks of the device's dynamic vertex buffer (at most 5333 particles a chunk),
// and drawn with identity view and world matrices: the renderer's own world matrix is the
// identity, its bounds the particles' carried by its transform's rotation and position. Runs of
// quad renderers that the render loops' batcher hands over share chunks; mesh mode (copies of
// up to four meshes, each with a single sub-mesh of triangles or a strip) is drawn alone, with
// the system's world matrix.
//
// Main thread only; every entry waits for the frame's particle jobs first.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Graphics/Renderer.h"

class Mesh;
class ParticleBuffer;
class ParticleSystem;
struct ParticleDrawArrays;

class ParticleSystemRenderer : public Renderer
{
    ORMEL_DECLARE_OBJECT(ParticleSystemRenderer, Renderer)
    ORMEL_DECLARE_SERIALIZE(ParticleSystemRenderer)
public:
    static constexpr int kMaxMeshes = 4;
    // Particles of one quad chunk: 4 vertices each, within 16-bit vertex numbers.
    static constexpr int kMaxParticlesPerChunk = 5333;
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

    explicit ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Leaves the user lists of the cached meshes.
    ~ParticleSystemRenderer() override;

    RenderMode GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    int32_t GetSortMode() const { return m_SortMode; }
    void SetSortMode(int32_t mode) { m_SortMode = mode; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    void SetMaxParticleSize(float size) { m_MaxParticleSize = size; }
    float GetCameraVelocityScale() const { return m_CameraVelocityScale; }
    void SetCameraVelocityScale(float scale) { m_CameraVelocityScale = scale; }
    float GetVelocityScale() const { return m_VelocityScale; }
    void SetVelocityScale(float scale) { m_VelocityScale = scale; }
    float GetLengthScale() const { return m_LengthScale; }
    void SetLengthScale(float scale) { m_LengthScale = scale; }
    float GetSortingFudge() const override { return m_SortingFudge; }
    float GetNormalDirection() const { return m_NormalDirection; }
    void SetNormalDirection(float direction) { m_NormalDirection = direction; }
    PPtr<Mesh> GetMesh(int index) const { return m_Meshes[index]; }
    void SetMesh(int index, PPtr<Mesh> mesh) { m_Meshes[index] = mesh; }

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    // The defaults of every particle setting.
    void Reset() override;
    // Joins the renderer scene only while the game object has a ParticleSystem.
    void UpdateRenderer() override;
    // The culling of the system follows what the cameras see.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;

    // ---- Meshes ------------------------------------------------------------------------------
    // The usable meshes of "m_Mesh" .. "m_Mesh3" packed to the front (one sub-mesh of triangles
    // or a strip, the strip cached as triangles without its degenerate ones); the renderer
    // becomes a user of each, so that deleting one empties its slot.
    void RebuildMeshCache();
    Mesh* GetCachedMesh(int slot) const { return m_CachedMeshes[slot]; }
    const dynamic_array<uint16_t>& GetCachedIndices(int slot) const { return m_MeshIndices[slot]; }
    static void OnMeshDeleted(Object* receiver, int, MessageData& data);
    static void InitializeClass();

    // ---- Bounds ------------------------------------------------------------------------------
    // The particles' bounds in the renderer's own space, handed over after each update.
    AABB GetLocalAABB() override { return m_LocalBounds; }
    void SetLocalBounds(const AABB& bounds);
    // The bounds of the drawn systems merged in the renderer's space (world-space systems
    // carried into it, local-space ones as they are), stored as the local bounds.
    void CombineBounds();
    // The renderer that draws the system: the nearest one on its game object or an ancestor;
    // null without one.
    static ParticleSystemRenderer* FindDrawingRenderer(ParticleSystem& system);
    // The identity as the matrix (the quads are built in view space), the bounds carried by
    // the transform's rotation and position.
    void UpdateTransformInfo() override;

    // ---- Drawing -----------------------------------------------------------------------------
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    // Quad modes only: a run of them shares the dynamic buffer's chunks.
    bool CanJoinDrawRun() const override { return m_RenderMode != kRenderMesh; }
    void RenderDrawRun(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels) override;
    // The batcher's runs, in groups of fewer than 5334 particles: one chunk and one draw each.
    static void RenderBatch(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels);

    // The walks over the drawn systems: the own one, then the children without a renderer.
    size_t CountParticlesWithChildren();
    void EnableAxesWithChildren();
    // Each drawn system's particles appended to target, carried into world space where they
    // live in local space, with their drawn colours, sizes and frames.
    void CopyParticlesWithChildren(ParticleBuffer& target, ParticleDrawArrays& arrays);
    // n particles of the system and its drawn children; vertices go to shared (a vertex of a
    // chunk the batch mapped) or into chunks of their own when null.
    void DrawParticles(ParticleSystem& system, const VertexChannelMap& channels, void* shared, size_t n);

private:
    template <class F>
    void ForEachDrawnSystem(F&& visit);
    static void DrawBatch(const BatchInstanceData* items, size_t count, size_t total, const VertexChannelMap& channels);
    void ClearMeshCache();
    // "m_MaxParticleSize" at least 0, "m_NormalDirection" 0 .. 1.
    void ClampSettings();
    ParticleSystem* GetSystem() const;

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
    Mesh* m_CachedMeshes[kMaxMeshes] = {};
    ListNode<Object> m_MeshNodes[kMaxMeshes];
    dynamic_array<uint16_t> m_MeshIndices[kMaxMeshes];
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    AABB m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};
