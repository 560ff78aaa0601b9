/*
 * Runs the per-frame navigation work and keeps the agents, obstacles and links in step with one
 * crowd and one mesh. Loading attaches the mesh to the crowd first and then notifies the
 * registered components, which reach both through the manager; unloading detaches them before the
 * crowd is deleted. Update works in a fixed order: it records link traversals, carves, refreshes
 * links, restores the traversals and then steps the crowd. Each component holds its own index into
 * a registration list, so the lists and those indexes must change together.
 */
#include "Runtime/NavMesh/NavMeshManager.h"

#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"

namespace
{
NavMeshManager* s_NavMeshManager = nullptr;

// The crowd brackets its request and grid work with these; nothing is measured.
class SilentCrowdProfiler : public Ormel::CrowdProfiler
{
public:
    void StartTimer(int) override {}
    void StopTimer(int) override {}
};

// The index is a reference to the caller's own variable. The size before the push is the slot the
// new entry gets.
template <class T>
void AppendIndexed(dynamic_array<T*>& list, T& item, int& index)
{
    index = (int)list.size();
    list.push_back(&item);
}

// Swap-remove: the last entry moves into the gap and is told its new index.
template <class T, class IndexOf>
void RemoveIndexed(dynamic_array<T*>& list, int& index, IndexOf indexOf)
{
    // Removal leaves -1 behind, so unregistering a second time ends here.
    if (index < 0 || (size_t)index >= list.size())
        return;
    // With four entries and index 1, entry 3 is copied to slot 1 and told 1, then the list shrinks
    // to three. List order is therefore not stable across removals.
    const size_t removed = (size_t)index;
    const size_t last = list.size() - 1;
    if (removed != last)
    {
        list[removed] = list[last];
        indexOf(*list[removed]) = (int)removed;
    }
    list.resize_uninitialized(last);
    index = -1;
}

// An agent crossing a link, recorded before carving and link refresh may rebuild the link.
struct LinkTraversalRecord
{
    // Position in m_Agents when the record was made. It is used only within the same Update.
    int agent;
    uint32_t tile;
    // Negative when the connection has no static index. The record is then usable only through
    // userId.
    int indexInTile;
    // 0 means that no user identifier could be read, so no registered link is searched for.
    uint32_t userId;
};

void NavMeshManagerUpdateEntry()
{
    if (s_NavMeshManager != nullptr)
        s_NavMeshManager->Update();
}
} // namespace

NavMeshManager::NavMeshManager()
    : m_Agents(kMemNavigation), m_Obstacles(kMemNavigation), m_Links(kMemNavigation)
{
    m_Profiler = new SilentCrowdProfiler();
}

NavMeshManager::~NavMeshManager()
{
    // Components still registered are not told: they go with their scenes.
    if (m_Crowd != nullptr)
    {
        m_Crowd->Release();
        delete m_Crowd;
    }
    delete m_Profiler;
    delete m_Carving;
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& index)
{
    AppendIndexed(m_Agents, agent, index);
}

void NavMeshManager::UnregisterAgent(int& index)
{
    RemoveIndexed(m_Agents, index, [](NavMeshAgent& agent) -> int& { return agent.GetManagerIndexRef(); });
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& index)
{
    AppendIndexed(m_Obstacles, obstacle, index);
}

void NavMeshManager::UnregisterObstacle(int& index)
{
    RemoveIndexed(m_Obstacles, index, [](NavMeshObstacle& obstacle) -> int& { return obstacle.GetManagerIndexRef(); });
}

void NavMeshManager::RegisterOffMeshLink(NavMeshLinkClient& link, int& index)
{
    AppendIndexed(m_Links, link, index);
}

// Does the same swap-remove as RemoveIndexed, but a link client takes its new index through a
// virtual setter instead of exposing a reference to it.
void NavMeshManager::UnregisterOffMeshLink(int& index)
{
    // The moved link is told its new index: it unregisters with it later.
    if (index < 0 || (size_t)index >= m_Links.size())
        return;
    const size_t removed = (size_t)index;
    const size_t last = m_Links.size() - 1;
    if (removed != last)
    {
        m_Links[removed] = m_Links[last];
        m_Links[removed]->SetLinkManagerIndex((int)removed);
    }
    m_Links.resize_uninitialized(last);
    index = -1;
}

Ormel::dtNavMeshQuery* NavMeshManager::GetCrowdNavMeshQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetMainQuery() : nullptr;
}

const Ormel::dtNavMesh* NavMeshManager::GetCrowdNavMesh() const
{
    return GetCrowdNavMeshQuery() != nullptr ? m_Mesh : nullptr;
}

void NavMeshManager::LoadNavMesh(Ormel::dtNavMesh* mesh, const HeightMeshQuery* heightQuery)
{
    // Made before the mesh is checked, so the carving state exists even after a failed load.
    // Obstacles told of the load below need it to get their entries.
    if (m_Carving == nullptr)
        m_Carving = new NavMeshCarving();
    // Tile 0 stands for the whole mesh: without its header the mesh counts as empty, and its
    // walkable radius sizes the attachment below.
    const Ormel::dtMeshTile* first = mesh != nullptr ? mesh->getTile(0) : nullptr;
    if (mesh == nullptr || mesh->getMaxTiles() == 0 || first == nullptr || first->header == nullptr)
    {
        UnloadNavMesh();
        return;
    }
    // A crowd left from an earlier load is reused, so Init runs once for each crowd made.
    if (m_Crowd == nullptr)
    {
        m_Crowd = new (std::nothrow) Ormel::CrowdManager();
        if (m_Crowd == nullptr)
        {
            UnloadNavMesh();
            return;
        }
        m_Crowd->Init(4, 4, 100);
    }
    // The second argument is ten times the walkable radius: a radius of 0.5 gives 5.
    if (!m_Crowd->AttachNavMesh(mesh, 10.0f * first->header->walkableRadius))
    {
        UnloadNavMesh();
        return;
    }
    // Set only once the crowd has accepted the mesh. The failure paths above go through
    // UnloadNavMesh, which clears it.
    m_Mesh = mesh;
    m_Crowd->SetHeightQuery(heightQuery);
    // Level 0 is the template for the others, which differ from it only in the three sampling
    // counts. The table starts at level 1, hence level - 1: level 3 takes entry 2, which is 7, 2,
    // 3.
    const Ormel::ObstacleAvoidanceParams defaults = m_Crowd->GetAvoidanceParams(0);
    for (int level = 1; level < Ormel::kCrowdAvoidanceLevels; ++level)
    {
        Ormel::ObstacleAvoidanceParams params = defaults;
        params.adaptiveDivisions = kNavMeshAvoidanceLevels[level - 1].divisions;
        params.adaptiveRings = kNavMeshAvoidanceLevels[level - 1].rings;
        params.adaptiveDepth = kNavMeshAvoidanceLevels[level - 1].depth;
        m_Crowd->SetAvoidanceParams(level, params);
    }
    // Components are told last because they look up the crowd through the manager: an obstacle's
    // OnNavMeshLoaded joins it at once.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->OnNavMeshChanged();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->OnNavMeshLoaded();
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        // The old reference belongs to the previous mesh and must be dropped before a rebuild. The
        // new connection is made by RefreshLink in a later Update.
        m_Links[i]->ForgetConnection();
        m_Links[i]->MarkForRebuild();
    }
}

void NavMeshManager::DetachComponents()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveFromCrowd();
    for (size_t i = 0; i < m_Obstacles.size(); ++i)
        m_Obstacles[i]->LeaveCrowd();
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->ForgetConnection();
}

void NavMeshManager::UnloadNavMesh()
{
    // This must come before the crowd is deleted, since an obstacle leaving the crowd still calls
    // RemoveObstacle on it.
    DetachComponents();
    if (m_Crowd != nullptr)
    {
        m_Crowd->Release();
        delete m_Crowd;
        m_Crowd = nullptr;
    }
    m_Mesh = nullptr;
}

void NavMeshManager::UnloadIfUsing(const Ormel::dtNavMesh* mesh)
{
    // Lets the owner of a mesh withdraw it without disturbing another mesh that has been loaded
    // since.
    if (m_Crowd != nullptr && mesh != nullptr && mesh == m_Mesh)
        UnloadNavMesh();
}

void NavMeshManager::Update()
{
    if (m_Crowd == nullptr || m_Crowd->GetMainQuery() == nullptr || m_Mesh == nullptr)
        return;

    // 1. Agents in the middle of a link: what names the link, in case it is rebuilt below.
    dynamic_array<LinkTraversalRecord> traversals(kMemTempAlloc);
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const dtPolyRef connection = m_Agents[i]->GetCurrentLinkConnection();
        if (connection == 0)
            continue;
        // The reference is decoded now, while it still matches the mesh. After carving the same
        // value may no longer lead to its link.
        LinkTraversalRecord record{(int)i, m_Mesh->decodePolyIdTile(connection),
                                   m_Mesh->getStaticConnectionIndex(connection), 0};
        if (dtStatusFailed(m_Mesh->getConnectionUserId(connection, &record.userId)))
            record.userId = 0;
        // With neither a static index nor a user identifier there is nothing to find the link by
        // later.
        if (record.indexInTile >= 0 || record.userId != 0)
            traversals.push_back(record);
    }

    // 2. Carving; a replaced tile drops every run-time connection and re-places the agents.
    if (m_Carving != nullptr && m_Carving->CarvePass())
    {
        // With the run-time connections gone, every link is marked so that step 3 builds it again
        // in this same frame.
        m_Mesh->discardRuntimeConnections();
        for (size_t i = 0; i < m_Links.size(); ++i)
            m_Links[i]->MarkForRebuild();
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->OnNavMeshChanged();
    }

    // 3. Off-mesh links.
    const bool playing = IsWorldPlaying();
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->RefreshLink(playing);

    // 4. The recorded traversals get the reference of their link as it is now. A run-time
    // link that no longer exists has no reference to give; rebuilding one from its tile
    // would name an unrelated polygon, so such an agent keeps its reference and finishes
    // the traversal to the end it recorded.
    for (const LinkTraversalRecord& record : traversals)
    {
        if ((size_t)record.agent >= m_Agents.size())
            continue;
        // The user identifier is tried first and the static index only if no registered link
        // matches. A matching link without a connection still counts as resolved, so rebuilt stays
        // 0 and the agent keeps its reference.
        dtPolyRef rebuilt = 0;
        bool resolved = false;
        if (record.userId != 0)
            for (size_t i = 0; i < m_Links.size() && !resolved; ++i)
                if ((uint32_t)m_Links[i]->GetLinkInstanceID() == record.userId)
                {
                    rebuilt = m_Links[i]->GetConnection();
                    resolved = true;
                }
        if (!resolved && record.indexInTile >= 0)
            rebuilt = m_Mesh->getStaticConnectionRef((int)record.tile, record.indexInTile);
        if (rebuilt != 0)
            m_Agents[(size_t)record.agent]->SetCurrentLinkConnection(rebuilt);
    }

    // 5. to 8.
    const TimeManager* time = GetTimeManagerPtr();
    const float step = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // With no time manager or a zero time step the crowd stands still, but carving and links have
    // already been brought up to date above.
    if (step == 0.0f)
        return;
    m_Crowd->Update(m_Profiler, step);
    // Two separate loops, so every agent has finished AfterCrowdStep before the first transform is
    // written.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->AfterCrowdStep();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->WriteBackToTransform(step);
}

NavMeshManager* GetNavMeshManager()
{
    return s_NavMeshManager;
}

void CreateNavMeshManager()
{
    if (s_NavMeshManager == nullptr)
        s_NavMeshManager = new NavMeshManager();
    SetNavigationUpdate(NavMeshManagerUpdateEntry);
}

void DestroyNavMeshManager()
{
    // The entry is emptied before the delete so that the player loop cannot call into a manager
    // that is going away.
    SetNavigationUpdate(nullptr);
    delete s_NavMeshManager;
    s_NavMeshManager = nullptr;
}
