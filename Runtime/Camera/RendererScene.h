#pragma once
// The renderer scene: the one flat table of everything culling tests. Each renderer in the
// scene has a node (layer, occlusion index, LOD state, flags) and its world bounds, kept in
// two parallel arrays so that culling walks plain memory; a node's handle is its index, and
// a renderer is told when its node moves. When the loaded scene carries baked occlusion data,
// the first nodes are the data's static objects in the data's own order, so the kit's answers
// index them directly; the others are dynamic.
//
// The scene also tracks which renderers became visible or invisible between frames (a byte
// per node: bit 0 seen by a camera this frame, bit 1 seen in the previous frame, bit 2
// became-visible already sent this frame), defers structural changes while culling's
// callbacks run (the lock), and holds the frame's renderers without a component.

#include <cstdint>
#include <memory>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/RendererSceneInterface.h"
#include "Runtime/Graphics/SceneNode.h"
#include "Runtime/Math/AABB.h"

namespace occlusion
{
class GateStateVector;
class Query;
class Tome;
} // namespace occlusion

struct IndexList;

class RendererScene : public IRendererScene
{
public:
    RendererScene();
    ~RendererScene() override;
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // ---- Renderers joining and leaving ------------------------------------------------------
    // Refused (-1) while locked; otherwise a new dynamic node with the renderer's world bounds
    // and layer.
    int AddRenderer(Renderer& renderer) override;
    // A node without occlusion index, LOD state or flags; answers its handle.
    int AddNode(BaseRenderer* renderer, int layer, const AABB& bounds);
    // A handle outside the table logs "Invalid SceneHandle" and answers null. While locked the
    // node is only marked and goes at the end of the camera's render. A static node keeps its
    // slot without a renderer; a dynamic one is replaced by the last node, whose renderer is
    // told its new handle.
    BaseRenderer* RemoveRenderer(int handle) override;
    void SetNodeBoundsDirty(int handle) override;
    void SetNodeWantsWillRenderObject(int handle, bool wants) override;
    void SetNodeLayer(int handle, int layer) override;
    void UpdateNode(int handle, const AABB& bounds, int layer, bool wantsWillRenderObject, int lodGroupIndex,
                    uint32_t lodMask) override;
    // The node's LOD group index and level bits, as its renderer's LOD group writes them.
    void SetNodeLOD(int handle, int groupIndex, uint32_t mask);

    // ---- Culling's bracket -----------------------------------------------------------------
    // True adds one to the lock count, false takes one away.
    void SetLocked(bool locked);
    bool IsLocked() const override { return m_LockCount > 0; }
    // The bounds of every node marked dirty, taken from their renderers again. Nodes marked
    // while it runs (by a renderer's bounds update) stay marked for the next refresh; asked for
    // while it runs, it does nothing.
    void RecalculateDirtyBounds();
    // Rebuilds the occlusion structures when marked for it.
    void BeginCameraRender();
    // Carries out the removals deferred while locked, the largest handle first.
    void EndCameraRender();

    // ---- Visibility ---------------------------------------------------------------------------
    // Marks the nodes of a cull's static and dynamic lists seen this frame and tells the
    // renderers newly seen (once a frame, however many cameras see them).
    void NotifyVisible(const IndexList& staticList, const IndexList& dynamicList);
    // Once a frame before rendering: renderers seen in the previous frame and not since are
    // told they became invisible; this frame's marks become the previous frame's.
    void UpdateVisibilityFlags();
    uint8_t GetVisibilityByte(int handle) const { return m_Visibility[(size_t)handle]; }

    // ---- Occlusion -----------------------------------------------------------------------------
    // Lets go of the occlusion structures (placeholders leave) and rebuilds them from the scene
    // settings at the next on-screen camera.
    void SetOcclusionDirty();
    bool IsRebuildNeeded() const { return m_RebuildNeeded; }
    // Opens or closes a gate of the data; only while the data is in use. A portal index
    // outside the data logs "Invalid portal index".
    void SetPortalOpen(int portal, bool open);
    // The portal component the data's gate is bound to (its PVS portals entry), 0 for none.
    // A bound portal knows its gate (OcclusionPortal::GetPortalIndex) until the data is let go.
    InstanceID GetGatePortal(int gate) const;
    const occlusion::Tome* GetOcclusionData() const { return m_OcclusionData; }
    occlusion::Query* GetOcclusionQuery() const { return m_OcclusionQuery.get(); }

    // ---- What culling reads --------------------------------------------------------------------
    int GetNodeCount() const { return (int)m_Nodes.size(); }
    // The data's object count, 0 without data.
    int GetStaticNodeCount() const { return m_StaticCount; }
    int GetDynamicNodeCount() const { return GetNodeCount() - m_StaticCount; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    const SceneNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticCount; }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + m_StaticCount; }
    const SceneNode& GetNode(int handle) const { return m_Nodes[(size_t)handle]; }
    const AABB& GetNodeBounds(int handle) const { return m_Bounds[(size_t)handle]; }
    IntermediateRenderers& GetIntermediateRenderers() override { return m_IntermediateRenderers; }

private:
    bool IsValidHandle(int handle) const { return handle >= 0 && (size_t)handle < m_Nodes.size(); }
    void RemoveNow(int handle);
    void MoveNode(int from, int to);
    void SwapNodes(int a, int b);
    // The node's renderer learns its handle.
    void TellHandle(int handle);
    // The removals deferred while locked; nothing while still locked. Most calls find none:
    // the test stays in the caller.
    void ApplyPendingRemovals()
    {
        if (m_LockCount <= 0 && !m_PendingRemovals.empty())
            ApplyPendingRemovalsNow();
    }
    void ApplyPendingRemovalsNow();
    void ReleaseOcclusion();
    void RebuildOcclusion();

    IntermediateRenderers m_IntermediateRenderers;
    dynamic_array<int> m_PendingRemovals;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int> m_DirtyBounds;
    // The marks a refresh is walking; kept between refreshes for its memory.
    dynamic_array<int> m_DirtyBoundsWalked;
    std::unique_ptr<occlusion::Query> m_OcclusionQuery;
    dynamic_array<uint8_t> m_GateStateMemory;
    std::unique_ptr<occlusion::GateStateVector> m_GateStates;
    // The portal each gate is bound to.
    dynamic_array<InstanceID> m_GatePortals;
    const occlusion::Tome* m_OcclusionData;
    int m_StaticCount;
    int m_LockCount;
    bool m_RebuildNeeded;
    bool m_RefreshingBounds = false;
};

// The process's scene; null outside the classes' lifetime.
RendererScene* GetRendererScenePtr();
RendererScene& GetRendererScene();
// Made and destroyed with the scene settings' class (its initialisation and clean-up hooks).
void CreateRendererScene();
void DestroyRendererScene();

// What must be finished before renderers' changed bounds are taken up: the particle systems'
// update jobs, which hand their systems' bounds over. Set by the player; none by default.
void SetRendererBoundsBarrier(void (*barrier)());
void RunRendererBoundsBarrier();
