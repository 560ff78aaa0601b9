#pragma once
// Draws the mesh its game object's mesh filter names, one sub-mesh per material. It is a user
// of that mesh (the mesh tells it about changes and deletion). Under a non-uniform scale it
// draws a private copy with the scale baked in, so that normals stay right; the batcher's runs
// of mesh renderers are drawn as static batches (members of one combined mesh), dynamic
// batches (small meshes transformed on the CPU into one buffer) or one by one.

#include <memory>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Renderer.h"

struct SubMesh;

class MeshRenderer final : public Renderer
{
    ORMEL_DECLARE_OBJECT(MeshRenderer, Renderer)
public:
    explicit MeshRenderer(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~MeshRenderer() override;

    void AfterLoad(AfterLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    // Inline for the update walk's common case, a mesh without sub-mesh indices: its bounds.
    void UpdateLocalAABB() override
    {
        if (m_CachedMesh != nullptr && GetSubsetIndices().empty())
            m_TransformInfo.localAABB = m_CachedMesh->GetBounds();
        else
            UpdateLocalAABBOfSubMeshes();
    }
    // The mesh's bounds, zero without a mesh.
    AABB GetLocalAABB() override;
    // Also lets the scaled copy go: a static batch member never uses one.
    void SetSubsetIndex(int index, int subset) override;

    // Draws the sub-mesh of the mesh for rendering; nothing without one.
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    // The combined mesh's identifier while the renderer is a static batch member, else 0.
    int GetStaticBatchIndex() const override;
    // The mesh's small identifier, 0 without a mesh.
    int GetBatchingMeshID() const override;
    int GetMeshID() const { return GetBatchingMeshID(); }

    // What the filter (or a text mesh) hands over.
    void SetSharedMesh(InstanceID mesh);
    InstanceID GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    // The mesh the reference resolved to; null when none or deleted since.
    Mesh* GetMesh() const { return m_CachedMesh; }
    // The private scaled copy when the renderer draws one, else the shared mesh; null without.
    Mesh* GetMeshForRendering();
    // The private scaled copy, null while there is none.
    Mesh* GetScaledMesh() const;

    // Asks for what a batch or a draw reads of the renderer, ahead of its turn. Forced inline:
    // a call to a function that only asks for memory is dropped by the compiler.
    [[gnu::always_inline]] void PrefetchForBatching() const
    {
        __builtin_prefetch(&GetSubsetIndices());
        __builtin_prefetch(&m_CachedMesh);
        __builtin_prefetch(&m_ScaledMeshDirty);
    }
    void PrefetchForDrawing() const override { PrefetchForBatching(); }
    // A run of batch items collected for one pass (two or more).
    static void RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels);

    static void InitializeClass();

private:
    struct ScaledMeshData;

    void UpdateCachedMesh();
    // UpdateLocalAABB's work in every case.
    void UpdateLocalAABBOfSubMeshes();
    void FreeScaledMesh();
    static void OnTransformChanged(Object* receiver, int, MessageData& data);
    static void OnDidModifyMeshBounds(Object* receiver, int, MessageData& data);
    static void OnDidModifyMeshDelete(Object* receiver, int, MessageData& data);
    static void OnDidModifyMesh(Object* receiver, int, MessageData& data);

    // First, in the base part's last line: the update walk reads the mesh for the local bounds,
    // and a draw the mesh and the scaled copy's state.
    Mesh* m_CachedMesh;
    bool m_ScaledMeshDirty;
    bool m_MeshWasModified;
    // Linked into the cached mesh's object users.
    ListNode<Object> m_MeshNode;
    PPtr<Mesh> m_Mesh;
    std::unique_ptr<ScaledMeshData> m_ScaledMeshData;
};

// The sub-mesh at min(index, count - 1); null for a mesh without sub-meshes.
const SubMesh* GetSubMeshClamped(const Mesh& mesh, uint32_t index);
// Small enough, uncompressed and with its indices in memory.
bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);
