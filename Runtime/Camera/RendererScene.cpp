#include "Runtime/Camera/RendererScene.h"

#include <algorithm>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Graphics/LODGroupInterface.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererFetch.h"
#include "platform/occlusion_kit/OcclusionKit.h"

namespace
{
RendererScene* s_RendererScene = nullptr;

enum VisibilityBits : uint8_t
{
    kVisibleThisFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4
};

// The scene's lock for a scope, also when an exception passes.
class SceneLock
{
public:
    explicit SceneLock(RendererScene& scene) : m_Scene(scene) { m_Scene.SetLocked(true); }
    ~SceneLock() { m_Scene.SetLocked(false); }

private:
    RendererScene& m_Scene;
};

// Whether the node still has a renderer that may be called: one removed while the scene was
// locked may be gone already.
bool HasLiveRenderer(const SceneNode& node)
{
    return node.renderer != nullptr && !node.pendingRemoval;
}
} // namespace

RendererScene::RendererScene()
    : m_PendingRemovals(kMemRenderer),
      m_Nodes(kMemRenderer),
      m_Bounds(kMemRenderer),
      m_Visibility(kMemRenderer),
      m_DirtyBounds(kMemRenderer),
      m_DirtyBoundsWalked(kMemRenderer),
      m_GateStateMemory(kMemRenderer),
      m_GatePortals(kMemRenderer),
      m_OcclusionData(nullptr),
      m_StaticCount(0),
      m_LockCount(0),
      m_RebuildNeeded(false)
{
}

RendererScene::~RendererScene()
{
    // Renderers still in the scene keep no handle into a table that is gone.
    for (size_t i = 0; i < m_Nodes.size(); ++i)
        if (Renderer* renderer = dynamic_cast<Renderer*>(m_Nodes[i].renderer))
            renderer->SetSceneHandle(-1);
}

// ---- Joining and leaving ------------------------------------------------------------------------

int RendererScene::AddRenderer(Renderer& renderer)
{
    if (IsLocked())
        return -1;
    AABB bounds;
    renderer.GetWorldAABB(bounds);
    const int handle = AddNode(&renderer, renderer.GetLayer(), bounds);
    // A renderer that a LOD group claimed joins under that group's control.
    if (const ILODGroup* group = renderer.GetLODGroup())
    {
        SceneNode& node = m_Nodes[(size_t)handle];
        uint32_t mask = 0;
        group->GetRendererLODInfo(renderer, node.lodGroupIndex, mask);
        node.lodMask = mask;
    }
    return handle;
}

int RendererScene::AddNode(BaseRenderer* renderer, int layer, const AABB& bounds)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return (int)m_Nodes.size() - 1;
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    if (!IsValidHandle(handle))
    {
        ReportLogMessage("Invalid SceneHandle", 0, "", 0, kLogModeError, 0, 0);
        return nullptr;
    }
    SceneNode& node = m_Nodes[(size_t)handle];
    BaseRenderer* renderer = node.renderer;
    if (IsLocked())
    {
        if (!node.pendingRemoval)
            m_PendingRemovals.push_back(handle);
        node.pendingRemoval = true;
        return renderer;
    }
    RemoveNow(handle);
    return renderer;
}

void RendererScene::RemoveNow(int handle)
{
    if (handle < m_StaticCount)
    {
        // The slot stays: the data's object indices name it.
        SceneNode& node = m_Nodes[(size_t)handle];
        const int occlusionIndex = node.occlusionIndex;
        node = SceneNode();
        node.occlusionIndex = occlusionIndex;
        m_Visibility[(size_t)handle] = 0;
        return;
    }
    const int last = (int)m_Nodes.size() - 1;
    if (handle != last)
        MoveNode(last, handle);
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

void RendererScene::MoveNode(int from, int to)
{
    m_Nodes[(size_t)to] = m_Nodes[(size_t)from];
    m_Bounds[(size_t)to] = m_Bounds[(size_t)from];
    // The moved renderer keeps its visibility from frame to frame.
    m_Visibility[(size_t)to] = m_Visibility[(size_t)from];
    SceneNode& moved = m_Nodes[(size_t)to];
    if (moved.boundsDirty)
        m_DirtyBounds.push_back(to);
    // A removal still waiting follows the node to its new slot.
    if (moved.pendingRemoval)
        std::replace(m_PendingRemovals.begin(), m_PendingRemovals.end(), from, to);
    TellHandle(to);
}

void RendererScene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[(size_t)a], m_Nodes[(size_t)b]);
    std::swap(m_Bounds[(size_t)a], m_Bounds[(size_t)b]);
    std::swap(m_Visibility[(size_t)a], m_Visibility[(size_t)b]);
    TellHandle(a);
    TellHandle(b);
}

void RendererScene::TellHandle(int handle)
{
    if (Renderer* renderer = dynamic_cast<Renderer*>(m_Nodes[(size_t)handle].renderer))
        renderer->SetSceneHandle(handle);
}

void RendererScene::SetNodeBoundsDirty(int handle)
{
    if (!IsValidHandle(handle))
        return;
    SceneNode& node = m_Nodes[(size_t)handle];
    if (node.boundsDirty)
        return;
    node.boundsDirty = true;
    m_DirtyBounds.push_back(handle);
}

void RendererScene::SetNodeWantsWillRenderObject(int handle, bool wants)
{
    if (IsValidHandle(handle))
        m_Nodes[(size_t)handle].wantsWillRenderObject = wants;
}

void RendererScene::SetNodeLayer(int handle, int layer)
{
    if (IsValidHandle(handle))
        m_Nodes[(size_t)handle].layer = layer;
}

void RendererScene::UpdateNode(int handle, const AABB& bounds, int layer, bool wantsWillRenderObject,
                               int lodGroupIndex, uint32_t lodMask)
{
    if (!IsValidHandle(handle))
        return;
    SceneNode& node = m_Nodes[(size_t)handle];
    m_Bounds[(size_t)handle] = bounds;
    // Still listed for the refresh; the refresh passes over a node that is no longer marked.
    node.boundsDirty = false;
    node.wantsWillRenderObject = wantsWillRenderObject;
    node.layer = layer;
    node.lodGroupIndex = lodGroupIndex;
    node.lodMask = lodMask;
}

void RendererScene::SetNodeLOD(int handle, int groupIndex, uint32_t mask)
{
    if (!IsValidHandle(handle))
        return;
    m_Nodes[(size_t)handle].lodGroupIndex = groupIndex;
    m_Nodes[(size_t)handle].lodMask = mask;
}

// ---- Culling's bracket ------------------------------------------------------------------------

void RendererScene::SetLocked(bool locked)
{
    if (locked)
        ++m_LockCount;
    else if (m_LockCount > 0)
        --m_LockCount;
}

namespace
{
void (*s_RendererBoundsBarrier)() = nullptr;
} // namespace

void SetRendererBoundsBarrier(void (*barrier)())
{
    s_RendererBoundsBarrier = barrier;
}

void RunRendererBoundsBarrier()
{
    if (s_RendererBoundsBarrier != nullptr)
        s_RendererBoundsBarrier();
}

void RendererScene::RecalculateDirtyBounds()
{
    // A refresh asked for by a renderer's bounds update leaves the marks to the one under way.
    if (m_RefreshingBounds)
        return;
    RunRendererBoundsBarrier();
    // The walk takes the marked list: a bounds update may mark other nodes (a renderer moving
    // another object), which then join a list of their own for the next refresh rather than
    // grow the one being walked or be dropped with it.
    m_RefreshingBounds = true;
    m_DirtyBoundsWalked.swap(m_DirtyBounds);
    // The marked renderers lie far apart in memory, each leading through its game object to its
    // transform's matrix: the chains of the next ones are fetched meanwhile. Only live nodes still
    // marked are looked at ahead, as the refresh itself does (a node's renderer is a component).
    const int* handles = m_DirtyBoundsWalked.data();
    const size_t count = m_DirtyBoundsWalked.size();
    auto rendererAhead = [this, handles, count](size_t turn) -> const Renderer* {
        if (turn >= count || !IsValidHandle(handles[turn]))
            return nullptr;
        const SceneNode& node = m_Nodes[(size_t)handles[turn]];
        return node.boundsDirty && HasLiveRenderer(node) ? static_cast<const Renderer*>(node.renderer) : nullptr;
    };
    for (size_t turn = 0; turn < count; ++turn)
    {
        renderer_fetch::FetchAhead([&rendererAhead, turn](size_t ahead) { return rendererAhead(turn + ahead); });
        const int handle = handles[turn];
        if (!IsValidHandle(handle))
            continue;
        SceneNode& node = m_Nodes[(size_t)handle];
        if (!node.boundsDirty)
            continue;
        if (HasLiveRenderer(node))
            node.renderer->GetWorldAABB(m_Bounds[(size_t)handle]);
        node.boundsDirty = false;
    }
    m_DirtyBoundsWalked.clear();
    m_RefreshingBounds = false;
}

void RendererScene::BeginCameraRender()
{
    if (!m_RebuildNeeded)
        return;
    m_RebuildNeeded = false;
    RebuildOcclusion();
}

void RendererScene::EndCameraRender()
{
    ApplyPendingRemovals();
}

void RendererScene::ApplyPendingRemovalsNow()
{
    // From the largest handle down: a removal moves only the last node, which no longer waits.
    dynamic_array<int> pending(kMemRenderer);
    pending.swap(m_PendingRemovals);
    std::sort(pending.begin(), pending.end());
    for (size_t i = pending.size(); i-- > 0;)
    {
        const int handle = pending[i];
        if (IsValidHandle(handle) && m_Nodes[(size_t)handle].pendingRemoval)
            RemoveNow(handle);
    }
}

// ---- Visibility --------------------------------------------------------------------------------

void RendererScene::NotifyVisible(const IndexList& staticList, const IndexList& dynamicList)
{
    for (int i = 0; i < staticList.size; ++i)
        m_Visibility[(size_t)staticList.indices[i]] |= kVisibleThisFrame;
    for (int i = 0; i < dynamicList.size; ++i)
        m_Visibility[(size_t)(dynamicList.indices[i] + m_StaticCount)] |= kVisibleThisFrame;
    // A renderer told it became visible may change the scene: that waits.
    SceneLock lock(*this);
    auto notify = [this](int handle) {
        uint8_t& bits = m_Visibility[(size_t)handle];
        if (bits != kVisibleThisFrame || !HasLiveRenderer(m_Nodes[(size_t)handle]))
            return;
        bits |= kBecameVisibleSent;
        m_Nodes[(size_t)handle].renderer->RendererBecameVisible();
    };
    for (int i = 0; i < staticList.size; ++i)
        notify(staticList.indices[i]);
    for (int i = 0; i < dynamicList.size; ++i)
        notify(dynamicList.indices[i] + m_StaticCount);
}

void RendererScene::UpdateVisibilityFlags()
{
    // A scene without nodes has no flags to age and no renderer to tell: the lock is skipped.
    if (!m_Nodes.empty())
    {
        SceneLock lock(*this);
        for (size_t handle = 0; handle < m_Nodes.size(); ++handle)
        {
            uint8_t& bits = m_Visibility[handle];
            const bool becameInvisible = bits == kVisibleLastFrame && HasLiveRenderer(m_Nodes[handle]);
            bits = (uint8_t)((bits & kVisibleThisFrame) != 0 ? kVisibleLastFrame : 0);
            if (becameInvisible)
                m_Nodes[handle].renderer->RendererBecameInvisible();
        }
    }
    // Between frames no camera is under way: removals asked meanwhile are carried out.
    ApplyPendingRemovals();
}

// ---- Occlusion ----------------------------------------------------------------------------------

void RendererScene::SetOcclusionDirty()
{
    ReleaseOcclusion();
    m_RebuildNeeded = true;
}

void RendererScene::ReleaseOcclusion()
{
    // Handles waiting for removal must not outlive the moves below.
    ApplyPendingRemovals();
    m_OcclusionData = nullptr;
    m_OcclusionQuery.reset();
    m_GateStates.reset();
    m_GateStateMemory.clear();
    // The portals still alive are bound to no gate any more.
    for (InstanceID identifier : m_GatePortals)
        if (OcclusionPortal* portal = dynamic_pptr_cast<OcclusionPortal>(FindObjectByInstanceID(identifier)))
            if (portal->GetPortalIndex() != -1)
                portal->SetPortalIndex(-1);
    m_GatePortals.clear();
    m_StaticCount = 0;
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    // Placeholders leave; the slot a removal fills is looked at again.
    for (int handle = 0; handle < (int)m_Nodes.size();)
    {
        if (m_Nodes[(size_t)handle].renderer == nullptr)
            RemoveNow(handle);
        else
            ++handle;
    }
}

void RendererScene::RebuildOcclusion()
{
    RecalculateDirtyBounds();
    ReleaseOcclusion();
    SceneSettings* settings = GetSceneSettingsPtr();
    const occlusion::Tome* data = settings != nullptr ? settings->GetOcclusionData() : nullptr;
    if (data == nullptr)
        return;

    // Each static object takes the node of its renderer, or a placeholder of its own.
    const dynamic_array<PPtr<Renderer>>& objects = settings->GetPVSObjectsArray();
    const int objectCount = data->GetObjectCount();
    for (int i = 0; i < objectCount; ++i)
    {
        const int user = data->GetObjectUserID(i);
        Renderer* renderer = nullptr;
        if (user >= 0 && (size_t)user < objects.size())
            renderer = dynamic_pptr_cast<Renderer>(FindObjectByInstanceID(objects[(size_t)user].GetInstanceID()));
        int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // Two objects naming one renderer: the second gets a placeholder, so that every object
        // has a node of its own.
        if (!IsValidHandle(handle) || m_Nodes[(size_t)handle].renderer != renderer ||
            m_Nodes[(size_t)handle].occlusionIndex != -1 || m_Nodes[(size_t)handle].pendingRemoval)
            handle = AddNode(nullptr, 0, AABB::zero);
        m_Nodes[(size_t)handle].occlusionIndex = i;
    }
    // Slot i holds static object i: each swap puts one node in its final slot. Every slot is
    // looked at, since an object's node may stand past the objects' count.
    for (int slot = 0; slot < (int)m_Nodes.size(); ++slot)
        for (int target = m_Nodes[(size_t)slot].occlusionIndex; target != -1 && target != slot;
             target = m_Nodes[(size_t)slot].occlusionIndex)
            SwapNodes(slot, target);
    m_StaticCount = objectCount;
    m_OcclusionData = data;
    m_OcclusionQuery.reset(new occlusion::Query(data));

    const dynamic_array<PPtr<OcclusionPortal>>& portals = settings->GetPVSPortalsArray();
    const int gateCount = data->GetGateCount();
    if (gateCount == 0 || portals.empty())
        return;
    m_GateStateMemory.resize_initialized(data->GetGateStateSize(), 0);
    m_GateStates.reset(new occlusion::GateStateVector(m_GateStateMemory.data(), m_GateStateMemory.size(), true));
    m_OcclusionQuery->SetGateStates(m_GateStates.get());
    m_GatePortals.resize_initialized((size_t)gateCount, 0);
    for (int gate = 0; gate < gateCount; ++gate)
    {
        // The gate's user index counts the PVS objects first; anything outside the portal
        // references binds nothing.
        const int64_t reference = (int64_t)data->GetGateUserID(gate) - (int64_t)objects.size();
        if (reference < 0 || reference >= (int64_t)portals.size())
            continue;
        OcclusionPortal* portal = portals[(size_t)reference].Resolve();
        if (portal == nullptr)
            continue;
        m_GatePortals[(size_t)gate] = portal->GetInstanceID();
        portal->SetPortalIndex(gate);
        m_GateStates->SetState(gate, portal->IsOpen());
    }
}

void RendererScene::SetPortalOpen(int portal, bool open)
{
    if (m_OcclusionQuery == nullptr)
        return;
    if (portal < 0 || portal >= m_OcclusionData->GetGateCount())
    {
        ReportLogMessage("Invalid portal index", 0, "", 0, kLogModeError, 0, 0);
        return;
    }
    if (m_GateStates != nullptr)
        m_GateStates->SetState(portal, open);
}

InstanceID RendererScene::GetGatePortal(int gate) const
{
    return gate >= 0 && (size_t)gate < m_GatePortals.size() ? m_GatePortals[(size_t)gate] : 0;
}

// ---- The process's scene ------------------------------------------------------------------------

RendererScene* GetRendererScenePtr()
{
    return s_RendererScene;
}

RendererScene& GetRendererScene()
{
    return *s_RendererScene;
}

void CreateRendererScene()
{
    if (s_RendererScene != nullptr)
        return;
    s_RendererScene = new RendererScene();
    SetIRendererScene(s_RendererScene);
}

void DestroyRendererScene()
{
    SetIRendererScene(nullptr);
    delete s_RendererScene;
    s_RendererScene = nullptr;
}
