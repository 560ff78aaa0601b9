/*
 * Keeps one terrain's renderer sets in step with its data, its position and the cameras drawing
 * it. GetRenderers builds a set for the current camera and stores it in m_Cache, which owns the
 * renderers by raw pointer, so entries leave it through DeleteEntry. Setters and tree edits push
 * their effect straight into the cached sets, while OnTerrainChanged mostly gathers flags that
 * ApplyPendingChanges works off later. TerrainManager::CullTerrains calls CheckPosition,
 * CollectUnusedRenderers and ApplyPendingChanges before GetRenderers, so that outdated sets are
 * dropped or refreshed before one is handed out.
 */
#include "Runtime/Terrain/TerrainInstance.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

// The game object is not owned. It may be null: GetPosition then answers the origin and
// SeenByCurrentCamera answers false, so no renderers are made.
TerrainInstance::TerrainInstance(Ormel::GameObject* gameObject) : m_GameObject(gameObject) {}

TerrainInstance::~TerrainInstance()
{
    // Disabling flushed the renderers; whatever is left goes as well rather than leaking, and
    // an instance freed while enabled leaves the manager's lists rather than dangling there.
    if (ITerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(this);
    Flush();
}

// Entries are plain structs copied by value, so deletion is explicit here instead of in a
// destructor. Nulling the pointers makes a second call on the same entry harmless.
void TerrainInstance::DeleteEntry(RendererCacheEntry& entry)
{
    delete entry.trees;
    entry.trees = nullptr;
    delete entry.terrain;
    entry.terrain = nullptr;
    delete entry.details;
    entry.details = nullptr;
}

void TerrainInstance::Flush()
{
    for (RendererCacheEntry& entry : m_Cache)
        DeleteEntry(entry);
    m_Cache.clear_dealloc();
}

void TerrainInstance::SetDetailObjectDensity(float density)
{
    // Clamped before the comparison, so a request of 1.7 on a terrain already at 1.0 counts as
    // unchanged and resets nothing.
    density = std::clamp(density, 0.0f, 1.0f);
    if (density == m_DetailObjectDensity)
        return;
    m_DetailObjectDensity = density;
    for (RendererCacheEntry& entry : m_Cache)
        if (entry.details != nullptr)
            entry.details->Reset();
}

void TerrainInstance::SetLightmapIndex(int index)
{
    // Renderers receive the index when they are constructed, so the stored value alone reaches
    // only sets built later; the loop brings the existing ones along.
    m_LightmapIndex = index;
    for (RendererCacheEntry& entry : m_Cache)
    {
        if (entry.terrain != nullptr)
            entry.terrain->SetLightmapIndex(index);
        if (entry.trees != nullptr)
            entry.trees->SetLightmapIndex(index);
        if (entry.details != nullptr)
            entry.details->SetLightmapIndex(index);
    }
}

void TerrainInstance::SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right,
                                   TerrainInstance* bottom)
{
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

void TerrainInstance::OnEnable()
{
    if (TerrainData* data = m_TerrainData.Resolve())
        data->AddUser(m_GameObject);
    if (ITerrainManager* manager = GetTerrainManager())
        manager->AddTerrain(this);
}

void TerrainInstance::OnDisable()
{
    if (ITerrainManager* manager = GetTerrainManager())
        manager->RemoveTerrain(this);
    if (TerrainData* data = m_TerrainData.Resolve())
        data->RemoveUser(m_GameObject);
    // Flushed after leaving the manager's lists, so no listed terrain loses its sets here.
    Flush();
}

Vector3f TerrainInstance::GetPosition() const
{
    Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

float TerrainInstance::SampleHeight(const Vector3f& position) const
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return 0.0f;
    // Only x and z of the position matter. With the origin at x 100 and a size of 500, a position
    // of x 350 samples at 0.5. The origin's y is not added, unlike in
    // TerrainManager::SampleTerrainHeight.
    const Vector3f origin = GetPosition();
    const Vector3f size = data->GetHeightmap().GetSize();
    return data->GetHeightmap().GetInterpolatedHeight((position.x - origin.x) / size.x, (position.z - origin.z) / size.z);
}

void TerrainInstance::ApplyDelayedHeightmapModification()
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    std::vector<int> recomputed;
    data->GetHeightmap().RecomputeMarkedPatches(recomputed);
    // No patch was marked, so trees and renderers are still right and the costly refresh is
    // skipped.
    if (recomputed.empty())
        return;
    data->GetTreeDatabase().RecalculateTreePositions();
    for (RendererCacheEntry& entry : m_Cache)
    {
        if (entry.terrain != nullptr)
        {
            entry.terrain->RecomputeErrors();
            entry.terrain->RecomputeBounds();
        }
        if (entry.details != nullptr)
            entry.details->Reset();
    }
}

void TerrainInstance::AddTreeInstance(const TreeInstance& instance)
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    TreeDatabase& trees = data->GetTreeDatabase();
    // Has to be read before AddTree, since afterwards the list would hold the new tree and the
    // first one could not be told from later ones.
    const bool hadTrees = !trees.GetInstances().empty();
    if (!trees.AddTree(instance))
        return;
    const Vector3f position = GetPosition();
    for (RendererCacheEntry& entry : m_Cache)
    {
        if (hadTrees && entry.trees != nullptr)
            entry.trees->OnTreeAdded();
        else
        {
            delete entry.trees;
            entry.trees = new TreeRenderer(trees, position, m_LightmapIndex);
        }
    }
}

void TerrainInstance::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    // The database takes the prototype index before the radius, the reverse of this method's own
    // parameters. A result of zero means no tree matched and the renderers stay as they are.
    if (data->GetTreeDatabase().RemoveTrees(position, prototypeIndex, radius) == 0)
        return;
    for (RendererCacheEntry& entry : m_Cache)
        if (entry.trees != nullptr)
            entry.trees->ReloadAll();
}

// Two flags act at once and the rest wait in m_PendingChanges, where several announcements merge
// into one update. A flush stores nothing, because sets built after it start from the current
// data.
void TerrainInstance::OnTerrainChanged(int flags)
{
    if ((flags & TerrainChangedFlags::RemoveDirtyDetailsImmediately) != 0)
        for (RendererCacheEntry& entry : m_Cache)
            if (entry.details != nullptr)
                entry.details->RemoveDirtyPatches();
    if ((flags & TerrainChangedFlags::FlushEverythingImmediately) != 0)
        Flush();
    else
        m_PendingChanges |= flags;
}

int TerrainInstance::FrameCounter() const
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

bool TerrainInstance::SeenByCurrentCamera(Camera*& camera) const
{
    RenderManager* manager = GetRenderManagerPtr();
    camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr || m_GameObject == nullptr)
        return false;
    // The layer picks one bit of the mask: layer 8 tests 1 << 8, or 256. The & 31 keeps the shift
    // within the 32 bits, as a larger shift would be undefined.
    return (camera->GetCullingMask() & (1u << (m_GameObject->GetLayer() & 31))) != 0;
}

// The returned pointer points into m_Cache, so it holds only until the cache next grows, shrinks
// or is flushed; callers fetch it afresh instead of storing it.
RendererCacheEntry* TerrainInstance::GetRenderers()
{
    Camera* camera = nullptr;
    if (!SeenByCurrentCamera(camera))
        return nullptr;
    for (RendererCacheEntry& entry : m_Cache)
    {
        if (entry.camera != camera)
            continue;
        if (entry.terrain != nullptr && entry.terrain->GetNeighbourTerrainData() != nullptr)
        {
            // Stamping the frame on each use is what keeps CollectUnusedRenderers from dropping
            // the set.
            entry.lastUsedFrame = FrameCounter();
            return &entry;
        }
        // A set that fails the test above takes the whole cache with it. The loop must end right
        // here, because Flush released the storage it was walking; control then falls through to
        // build a new set.
        Flush();
        break;
    }
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return nullptr;
    const Vector3f position = GetPosition();
    RendererCacheEntry entry;
    entry.camera = camera;
    entry.terrain = new TerrainRenderer(m_TerrainData, position, m_LightmapIndex);
    entry.trees = new TreeRenderer(data->GetTreeDatabase(), position, m_LightmapIndex);
    entry.details = new DetailRenderer(m_TerrainData, m_LightmapIndex, position);
    entry.lastUsedFrame = FrameCounter();
    // The copy in the cache takes over the three renderers; the local entry has no destructor that
    // would delete them.
    m_Cache.push_back(entry);
    return &m_Cache.back();
}

// Unlike GetRenderers this neither builds a set nor stamps its frame, so asking for a neighbour's
// renderer does not keep that set alive.
TerrainRenderer* TerrainInstance::FindTerrainRenderer()
{
    Camera* camera = nullptr;
    if (!SeenByCurrentCamera(camera))
        return nullptr;
    for (RendererCacheEntry& entry : m_Cache)
        if (entry.camera == camera)
            return entry.terrain;
    return nullptr;
}

// Renderers are given the position at construction, so a move makes them all outdated. The
// comparison is exact, and any change in x, y or z counts.
void TerrainInstance::CheckPosition()
{
    const Vector3f position = GetPosition();
    if (position.x == m_LastPosition.x && position.y == m_LastPosition.y && position.z == m_LastPosition.z)
        return;
    m_LastPosition = position;
    Flush();
}

void TerrainInstance::CollectUnusedRenderers()
{
    const uint32_t frame = (uint32_t)FrameCounter();
    size_t kept = 0;
    for (size_t i = 0; i < m_Cache.size(); ++i)
    {
        RendererCacheEntry& entry = m_Cache[i];
        // With a last use at frame 150 the set survives frame 250 (difference 100) and goes at
        // 251. The subtraction is unsigned, so a counter that fell below the last used frame wraps
        // to a huge difference and the set goes as well.
        if (entry.camera == nullptr || frame - (uint32_t)entry.lastUsedFrame > 100u)
        {
            DeleteEntry(entry);
            continue;
        }
        // Survivors move down over the gaps in their old order, and the array is cut to their
        // count after the loop. Only pointers are copied, so each renderer still has one owner.
        m_Cache[kept++] = entry;
    }
    m_Cache.resize_uninitialized(kept);
}

void TerrainInstance::ApplyPendingChanges()
{
    const int flags = m_PendingChanges;
    if ((flags & TerrainChangedFlags::DelayedHeightmapUpdate) != 0)
        for (RendererCacheEntry& entry : m_Cache)
            if (entry.terrain != nullptr)
                entry.terrain->RecomputeErrors();
    // Tree renderers reload for a heightmap change too, not just for changed tree instances.
    if ((flags & (TerrainChangedFlags::Heightmap | TerrainChangedFlags::TreeInstances)) != 0)
        for (RendererCacheEntry& entry : m_Cache)
            if (entry.trees != nullptr)
                entry.trees->ReloadAll();
    if ((flags & TerrainChangedFlags::Heightmap) != 0)
    {
        for (RendererCacheEntry& entry : m_Cache)
            if (entry.details != nullptr)
                entry.details->Reset();
        for (RendererCacheEntry& entry : m_Cache)
            if (entry.terrain != nullptr)
                entry.terrain->Rebuild();
    }
    // Cleared even when the cache is empty, as sets built later already read the changed data.
    m_PendingChanges = 0;
}
