#pragma once
// The base of every renderer component: its enabled flag, its materials with the sub-meshes
// they draw, its lightmap, light-probe and sorting settings, and as the base renderer its
// transform data (the matrix it draws with, the world bounds and the local bounds), refreshed
// lazily once the transform has changed. An enabled, drawable renderer on an active game
// object is a node of the renderer scene that culling tests.
//
// Scene membership is kept current through the renderer update list: a renderer that may have
// to join the scene (or refresh its node) lists itself there, and the render manager walks the
// list once a frame and before each camera renders. A move only marks the node's bounds for the
// scene to refresh before culling, so that moving renderers cost a flag each.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Component.h"

class ILODGroup;
class Renderer;
class Transform;

// One draw waiting in a batch: the object-to-world matrix, the renderer, the sub-mesh and
// the transform type.
struct BatchInstanceData
{
    Matrix4x4f matrix;
    Renderer* renderer;
    int32_t subMeshIndex;
    TransformType transformType;
};

// Aligned to a cache line: what the update walk reads of a renderer (the base parts' links, the
// transform data and flags, the scene and list state, the kind's first fields) then spans five
// lines, where at malloc's 16-byte alignment it spanned six in three objects of four.
class alignas(64) Renderer : public Ormel::Component, public BaseRenderer
{
    ORMEL_DECLARE_OBJECT(Renderer, Ormel::Component)
    ORMEL_DECLARE_SERIALIZE(Renderer)
public:
    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    ~Renderer() override;
    Renderer* GetRendererComponent() override { return this; }

    // ---- Scene membership ---------------------------------------------------------------------
    bool IsEnabled() const { return m_Enabled != 0; }
    // Stores the flag, then re-evaluates scene membership as SetDrawable does.
    void SetEnabled(bool enabled);
    bool IsDrawable() const { return m_Drawable; }
    // Leaving the scene happens at once (with "OnBecameInvisible" when seen, and event 1);
    // joining waits for the next UpdateAllRenderers.
    void SetDrawable(bool drawable);
    // Enabled, drawable, on a game object active in the hierarchy.
    bool ShouldBeInScene() const;
    // Lists at the tail of the update list (true) or unlists (false).
    void SetNeedsUpdate(bool needsUpdate);
    bool IsInUpdateList() const { return m_UpdateSlot >= 0; }
    // Kept for callers that ask whether the renderer waits for the next update walk.
    bool IsQueuedForTransformUpdate() const { return IsInUpdateList(); }
    // Leaves the scene; a renderer seen by a camera becomes invisible.
    void RemoveFromScene();

    // The handle of its node in the renderer scene; -1 while out of it. The scene tells the
    // renderer when the node moves.
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    // The LOD group that claimed the renderer, null when none; set and cleared by the group.
    ILODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(ILODGroup* group) { m_LODGroup = group; }

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void ResetDefaults() override;
    void Deactivate(DeactivateOperation operation) override;
    // Whether the game object wants "OnWillRenderObject" reaches its node.
    void SupportedMessagesChanged(uint32_t mask) override;

    // Walks the update list from the tail: each renderer is unlisted, then updated. One that
    // lists itself again meanwhile waits for the next walk; one unlisted before its turn is not
    // updated. A walk asked for while one runs (from a renderer's update) does nothing.
    static void UpdateAllRenderers();
    // Joins the scene, leaves it, or refreshes its node.
    virtual void UpdateRenderer();

    // ---- Materials and sub-meshes -------------------------------------------------------------
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    // The reference at index; empty for an index outside the list.
    PPtr<Ormel::Material> GetMaterial(int index) const override;
    InstanceID GetMaterialAt(int index) const;
    // Stores the reference at index, growing the list with empty slots.
    void SetMaterialAt(InstanceID material, int index);
    // Resizes the list (new slots empty) and keeps the sub-mesh indices in step.
    void SetMaterialCount(int count);
    // The renderer's own copy of material index (IMaterialQueries::GetInstantiated), stored at
    // index; null without one. Scripts' material and materials read through it.
    Object* GetInstantiatedMaterial(int index, int mode = 0);

    // Empty unless the renderer draws part of a static batch's combined mesh.
    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    int GetSubsetIndex(int index) const override;
    // Fills the identity mapping first when empty; an index outside the materials is ignored.
    virtual void SetSubsetIndex(int index, int subset);
    void FitSubsetIndices();
    void ClearSubsetIndices();
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    // ---- Transform data ----------------------------------------------------------------------
    // The game object's layer.
    int GetLayer() const final;
    // Sets the visible flag, raises event 0 and sends "OnBecameVisible".
    void RendererBecameVisible() override;
    // Clears the flag, sends "OnBecameInvisible" and raises event 1.
    void RendererBecameInvisible() override;
    bool IsVisible() const { return IsVisibleInScene(); }

    // The matrix must be taken again (and with it the bounds).
    void SetMatrixDirty();
    // The bounds must be taken again; the scene refreshes the node before its next cull.
    void SetBoundsDirty();
    // Kept for callers that move their drawn geometry.
    void MarkTransformInfoOutOfDate() { SetMatrixDirty(); }
    void UpdateTransformInfo() override;
    // Writes the local bounds into the transform data; GetLocalAABB by default.
    virtual void UpdateLocalAABB();
    // The bounds of what the renderer draws, in the game object's space; zero when it
    // draws nothing.
    virtual AABB GetLocalAABB() = 0;
    // A static batch member draws with its batch root's transform (the identity without one),
    // every other renderer with its game object's.
    Transform* GetTransformForRendering() const;

    // ---- Batching by kind ---------------------------------------------------------------------
    // Kinds the render loops' batcher does not know itself (particle systems, which live above
    // it) answer here whether a draw may wait in a run of its kind, and draw such a run. The
    // run's renderers are all of this one's kind and draw with the same pass. By default a
    // renderer draws alone, and a run draws each of its renderers alone.
    virtual bool CanJoinDrawRun() const { return false; }
    virtual void RenderDrawRun(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels);

    // ---- Light probes and sorting -------------------------------------------------------------
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    // The anchor's world position, or fallback without one.
    Vector3f GetLightProbePosition(const Vector3f& fallback) const;
    // 0 for the default layer.
    uint32_t GetSortingLayerID() const;
    // Sets the layer by its identifier (an unknown one is the default layer).
    void SetSortingLayerID(uint32_t uniqueID);
    int GetSortingLayerIndex() const { return m_SortingLayerIndex; }
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);

    static void InitializeClass();
    static void InitializeGraphicsClass();
    static void CleanupClass();

private:
    friend struct RendererUpdateList;

    bool ShouldBeInScene(Ormel::GameObject* gameObject) const;
    void UpdateSortingWord();
    static void OnLayersChanged(Object* receiver, int messageID, MessageData& data);

    // What the update walk reads first, together in the renderer's first line past the base
    // parts.
    int m_SceneHandle;
    // The renderer's slot in the update list; -1 while not listed.
    int32_t m_UpdateSlot;
    uint8_t m_Enabled;
    bool m_Drawable;
    bool m_UseLightProbes;
    ILODGroup* m_LODGroup;
    std::vector<uint32_t> m_SubsetIndices;
    std::vector<InstanceID> m_Materials;
    PPtr<Transform> m_StaticBatchRoot;
    PPtr<Transform> m_LightProbeAnchor;
    uint32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    int16_t m_SortingLayerIndex;
};

// The render manager's per-frame renderer update: Renderer::UpdateAllRenderers.
void UpdateRenderersTransforms();

// A stored component with no behaviour, kept so that scenes that hold one load.
class Pipeline : public Ormel::Component
{
    ORMEL_DECLARE_OBJECT(Pipeline, Ormel::Component)
public:
    explicit Pipeline(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Component(label, mode) {}
};
