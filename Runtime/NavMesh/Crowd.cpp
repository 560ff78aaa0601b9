/*
 * Runs a crowd of agents over a Detour navigation mesh. Agents and obstacles live in growable slot
 * arrays, and a handle is simply a slot index. Init must come before AttachNavMesh, and both
 * before AddAgent can succeed. Move calls only record requests; Update turns them into corridors
 * through the shared path queue, enters agents and obstacles in the proximity grid, then runs four
 * phases over slices of the active agents, with link and collision steps between them on the
 * calling thread. Main-thread work shares one main query, while each slice gets a query of its
 * own.
 */
#include "Runtime/NavMesh/Crowd.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include <recastnavigation/DetourCommon.h>

#include "Runtime/Core/Jobs/JobScheduler.h"

namespace Ormel
{
namespace
{
constexpr int kMainQueryNodes = 512;
constexpr int kPathQueueNodes = 4096;
constexpr float kTopologyInterval = 0.5f;
// The box UpdateGrid enters for an item is never larger than one cell, so it overlaps at most two
// cells along each axis, four in all.
constexpr int kGridItemsPerSlot = 4;

// Returns null both for a count of zero or less and for a failed allocation, so callers that need
// the array must pass a positive count and treat null as failure.
template <class T>
T* AllocateArray(int count)
{
    if (count <= 0)
        return nullptr;
    T* array = static_cast<T*>(NavMeshAllocate(sizeof(T) * (size_t)count));
    if (array != nullptr)
        for (int i = 0; i < count; ++i)
            new (&array[i]) T();
    return array;
}

// The count must be the one the array was allocated with, because a destructor runs for each
// element. The pointer is taken by reference and cleared, so a second call on the same member does
// nothing.
template <class T>
void FreeArray(T*& array, int count)
{
    if (array == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        array[i].~T();
    NavMeshFree(array);
    array = nullptr;
}

// The scalar arrays need no construction.
template <class T>
T* AllocatePlain(int count)
{
    return count > 0 ? static_cast<T*>(NavMeshAllocate(sizeof(T) * (size_t)count)) : nullptr;
}

// Scripts hand positions in: a non-finite one would poison the queries and the grid.
bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Every area costs 1 at first, so paths are weighed by distance alone until SetAreaCosts changes
// that. The mask becomes the include flags: a polygon needs at least one bit in common with it, so
// mask 5 accepts flags 4 but not flags 2.
dtQueryFilter MakeFilter(uint32_t mask)
{
    dtQueryFilter filter;
    for (int i = 0; i < kNavMeshAreaCount; ++i)
        filter.setAreaCost(i, 1.0f);
    filter.setIncludeFlags(mask);
    return filter;
}
} // namespace

CrowdManager::CrowdManager() = default;

CrowdManager::~CrowdManager()
{
    Release();
}

// Brings the crowd back to its empty state, so Init can call it first and again after any failure.
// The arrays have to go before the capacities are zeroed, since FreeArray takes its destructor
// count from them.
void CrowdManager::Release()
{
    m_PathQueue.Release();
    FreeArray(m_Agents, m_AgentCapacity);
    FreeArray(m_Traversals, m_AgentCapacity);
    FreeArray(m_Filters, m_AgentCapacity);
    FreeArray(m_MoveRequests, m_AgentCapacity);
    FreeArray(m_Obstacles, m_ObstacleCapacity);
    NavMeshFree(m_ActiveAgents);
    NavMeshFree(m_ActiveObstacles);
    NavMeshFree(m_ObstacleUsed);
    NavMeshFree(m_PathBuffer);
    NavMeshFree(m_LinksInUse);
    NavMeshFree(m_Snapshot);
    m_ActiveAgents = m_ActiveObstacles = nullptr;
    m_ObstacleUsed = nullptr;
    m_PathBuffer = m_LinksInUse = nullptr;
    m_Snapshot = nullptr;
    if (m_Grid != nullptr)
    {
        m_Grid->~ProximityGrid();
        NavMeshFree(m_Grid);
        m_Grid = nullptr;
    }
    if (m_MainQuery != nullptr)
        dtFreeNavMeshQuery(m_MainQuery);
    m_MainQuery = nullptr;
    for (dtNavMeshQuery*& query : m_JobQueries)
    {
        if (query != nullptr)
            dtFreeNavMeshQuery(query);
        query = nullptr;
    }
    m_AgentCapacity = m_ObstacleCapacity = m_ObstaclesUsed = 0;
    // With both the head and the capacity at 0 the free list reads as empty, because a head equal
    // to the capacity marks its end.
    m_FreeAgentHead = 0;
    m_ActiveAgentCount = m_ActiveObstacleCount = m_MoveRequestCount = m_LinksInUseCount = 0;
    m_JobCount = 0;
    m_Mesh = nullptr;
}

// Drops whatever the crowd held before, including its queries and mesh, so AttachNavMesh has to
// follow each Init. Capacities below 1 are raised to 1. Any failure leaves the crowd released
// rather than half built.
bool CrowdManager::Init(int agentCapacity, int obstacleCapacity, int pathIterations)
{
    Release();
    m_PathIterations = pathIterations;
    for (ObstacleAvoidanceParams& params : m_AvoidanceParams)
        params = ObstacleAvoidanceParams();
    m_PathBuffer = AllocatePlain<dtPolyRef>(kCrowdPathSize);
    void* grid = NavMeshAllocate(sizeof(ProximityGrid));
    if (m_PathBuffer == nullptr || grid == nullptr)
    {
        // The raw grid block is not yet in m_Grid, so Release would not find it and it is freed
        // here by hand.
        NavMeshFree(grid);
        Release();
        return false;
    }
    m_Grid = new (grid) ProximityGrid();
    // The grid object must exist before the slots grow, because each growth sizes the grid again.
    // With 10 agents and 5 obstacles the first call asks for 4 * 10 = 40 items and the second for
    // 4 * 15 = 60.
    if (!GrowAgents(agentCapacity > 0 ? agentCapacity : 1) || !GrowObstacles(obstacleCapacity > 0 ? obstacleCapacity : 1) ||
        m_Grid->GetPoolSize() == 0)
        return Release(), false;
    return true;
}

// Can be called again to change the mesh: the queries are replaced, while agents and obstacles
// keep their slots. The mesh is not copied, only its pointer is kept, so it must outlive its use
// here.
bool CrowdManager::AttachNavMesh(const dtNavMesh* mesh, float placementScale)
{
    if (mesh == nullptr || m_Agents == nullptr)
        return false;
    if (!m_PathQueue.Init(kCrowdPathSize, kPathQueueNodes, mesh))
        return false;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The new main query is fully set up before the old one is freed, so a failure at this point
    // leaves the previous main query in place.
    if (query == nullptr || dtStatusFailed(query->init(mesh, kMainQueryNodes)))
    {
        if (query != nullptr)
            dtFreeNavMeshQuery(query);
        return false;
    }
    if (m_MainQuery != nullptr)
        dtFreeNavMeshQuery(m_MainQuery);
    m_MainQuery = query;
    for (dtNavMeshQuery*& jobQuery : m_JobQueries)
    {
        if (jobQuery != nullptr)
            dtFreeNavMeshQuery(jobQuery);
        jobQuery = dtAllocNavMeshQuery();
        // The second argument is the size of the node pool. Job queries ask for 0 nodes, so slices
        // must not run path searches such as findPath on them; those go through the path queue.
        if (jobQuery == nullptr || dtStatusFailed(jobQuery->init(mesh, 0)))
            return false;
    }
    m_Mesh = mesh;
    // These are half extents around a position. At a scale of 1 the search reaches 2 units to each
    // side in x and z and 1.5 units up and down.
    m_PlacementExtents = Vector3f(2.0f * placementScale, 1.5f * placementScale, 2.0f * placementScale);
    return true;
}

// Passes the pointer to the queries that exist now and does not remember it. AttachNavMesh
// allocates new main and job queries, so this has to be called again after attaching.
void CrowdManager::SetHeightQuery(const dtHeightQuery* heightQuery)
{
    if (m_MainQuery != nullptr)
        m_MainQuery->setHeightQuery(heightQuery);
    if (m_PathQueue.GetQuery() != nullptr)
        m_PathQueue.GetQuery()->setHeightQuery(heightQuery);
    for (dtNavMeshQuery* query : m_JobQueries)
        if (query != nullptr)
            query->setHeightQuery(heightQuery);
}

void CrowdManager::SetAvoidanceParams(int level, const ObstacleAvoidanceParams& params)
{
    if (level >= 0 && level < kCrowdAvoidanceLevels)
        m_AvoidanceParams[level] = params;
}

// A level out of range yields default parameters instead of reading past the array;
// SetAvoidanceParams ignores such a level in the same way.
ObstacleAvoidanceParams CrowdManager::GetAvoidanceParams(int level) const
{
    return level >= 0 && level < kCrowdAvoidanceLevels ? m_AvoidanceParams[level] : ObstacleAvoidanceParams();
}

// ---- Slots ---------------------------------------------------------------------------------

bool CrowdManager::GrowAgents(int capacity)
{
    const int oldCapacity = m_AgentCapacity;
    if (capacity <= oldCapacity)
        return false;
    CrowdAgent* agents = AllocateArray<CrowdAgent>(capacity);
    OffMeshLinkTraversal* traversals = AllocateArray<OffMeshLinkTraversal>(capacity);
    dtQueryFilter* filters = AllocateArray<dtQueryFilter>(capacity);
    MoveRequest* requests = AllocateArray<MoveRequest>(capacity);
    int* active = AllocatePlain<int>(capacity);
    dtPolyRef* links = AllocatePlain<dtPolyRef>(capacity);
    AgentSnapshot* snapshot = AllocatePlain<AgentSnapshot>(capacity);
    if (agents == nullptr || traversals == nullptr || filters == nullptr || requests == nullptr || active == nullptr ||
        links == nullptr || snapshot == nullptr)
    {
        FreeArray(agents, capacity);
        FreeArray(traversals, capacity);
        FreeArray(filters, capacity);
        FreeArray(requests, capacity);
        NavMeshFree(active);
        NavMeshFree(links);
        NavMeshFree(snapshot);
        return false;
    }
    // The active list and the snapshot are not copied, since Update fills both again before using
    // them. Requests and links in use carry over, because they hold state that lasts between
    // calls.
    for (int i = 0; i < oldCapacity; ++i)
    {
        agents[i] = std::move(m_Agents[i]);
        traversals[i] = m_Traversals[i];
        filters[i] = m_Filters[i];
    }
    for (int i = 0; i < m_MoveRequestCount; ++i)
        requests[i] = m_MoveRequests[i];
    for (int i = 0; i < m_LinksInUseCount; ++i)
        links[i] = m_LinksInUse[i];
    for (int i = oldCapacity; i < capacity; ++i)
    {
        agents[i].boundary.Reset();
        // In a free slot neighbourCount holds the index of the next free slot, and an index equal
        // to the capacity ends the list. Growing a full crowd from 2 to 4 slots links 2 to 3 and 3
        // to 4, which is the end, and makes 2 the head.
        agents[i].neighbourCount = i + 1;
        filters[i] = MakeFilter(0xFFFFFFFFu);
    }
    FreeArray(m_Agents, oldCapacity);
    FreeArray(m_Traversals, oldCapacity);
    FreeArray(m_Filters, oldCapacity);
    FreeArray(m_MoveRequests, oldCapacity);
    NavMeshFree(m_ActiveAgents);
    NavMeshFree(m_LinksInUse);
    NavMeshFree(m_Snapshot);
    m_Agents = agents;
    m_Traversals = traversals;
    m_Filters = filters;
    m_MoveRequests = requests;
    m_ActiveAgents = active;
    m_LinksInUse = links;
    m_Snapshot = snapshot;
    m_AgentCapacity = capacity;
    // The new slots go in front of the free list; the last of them leads to what was free.
    agents[capacity - 1].neighbourCount = m_FreeAgentHead == oldCapacity ? capacity : m_FreeAgentHead;
    m_FreeAgentHead = oldCapacity;
    RebuildGrid();
    return true;
}

// Works like GrowAgents, with all allocations made before any member changes. Obstacles have no
// free list; a zero in the used array marks a free slot.
bool CrowdManager::GrowObstacles(int capacity)
{
    const int oldCapacity = m_ObstacleCapacity;
    if (capacity <= oldCapacity)
        return false;
    CrowdObstacle* obstacles = AllocateArray<CrowdObstacle>(capacity);
    uint8_t* used = AllocatePlain<uint8_t>(capacity);
    int* active = AllocatePlain<int>(capacity);
    if (obstacles == nullptr || used == nullptr || active == nullptr)
    {
        FreeArray(obstacles, capacity);
        NavMeshFree(used);
        NavMeshFree(active);
        return false;
    }
    for (int i = 0; i < oldCapacity; ++i)
    {
        obstacles[i] = m_Obstacles[i];
        used[i] = m_ObstacleUsed[i];
    }
    // AllocatePlain constructs nothing, so the new slots have to be marked free explicitly or
    // AddObstacle could take them for used ones.
    std::memset(used + oldCapacity, 0, (size_t)(capacity - oldCapacity));
    FreeArray(m_Obstacles, oldCapacity);
    NavMeshFree(m_ObstacleUsed);
    NavMeshFree(m_ActiveObstacles);
    m_Obstacles = obstacles;
    m_ObstacleUsed = used;
    m_ActiveObstacles = active;
    m_ObstacleCapacity = capacity;
    RebuildGrid();
    return true;
}

void CrowdManager::RebuildGrid()
{
    // A failed rebuild keeps the old grid; the crowd caps the items it enters.
    if (m_Grid != nullptr)
        m_Grid->Init(kGridItemsPerSlot * (m_AgentCapacity + m_ObstacleCapacity));
}

// Places the agent on the nearest polygon its mask allows. The slot leaves the free list only
// after placement and corridor setup have both succeeded, so a failed call leaves the handle at -1
// and the slot at the head for the next attempt.
bool CrowdManager::AddAgent(const Vector3f& position, const CrowdAgentParams& params, int& handle)
{
    handle = -1;
    if (m_MainQuery == nullptr || m_Mesh == nullptr)
        return false;
    // A full crowd doubles, for example from 8 to 16 slots. This comes before any reference to a
    // slot is taken, since growth moves the arrays.
    if (m_FreeAgentHead >= m_AgentCapacity && !GrowAgents(m_AgentCapacity > 0 ? 2 * m_AgentCapacity : 1))
        return false;
    const int slot = m_FreeAgentHead;
    const dtQueryFilter filter = MakeFilter(params.walkableMask);
    dtPolyRef ref = 0;
    float nearest[3] = {position.x, position.y, position.z};
    // findNearestPoly can report success and still find no polygon within the extents; that shows
    // as a ref of 0, so both results are checked.
    if (!IsFinite(position) ||
        dtStatusFailed(m_MainQuery->findNearestPoly(&position.x, &m_PlacementExtents.x, &filter, &ref, nearest)) ||
        ref == 0)
        return false;
    CrowdAgent& agent = m_Agents[slot];
    // The link to the next free slot has to be read now, because neighbourCount goes back to being
    // a real count further down.
    const int nextFree = agent.neighbourCount;
    if (!agent.corridor.Init(m_Mesh, kCrowdPathSize))
        return false;
    m_FreeAgentHead = nextFree;
    handle = slot;

    const Vector3f point(nearest[0], nearest[1], nearest[2]);
    agent.corridor.Reset(ref, point);
    agent.boundary.Reset();
    agent.active = 1;
    // The filter starts with the placement's mask, so storing the params does not count as a
    // change of mask.
    m_Filters[slot] = filter;
    UpdateAgentParams(slot, params);
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    agent.displacement = agent.desiredVelocity = agent.velocity = agent.newVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    agent.position = point;
    agent.topologyTimer = 0.0f;
    agent.desiredSpeed = 0.0f;
    // A negative value means the distance is not known, and GetRemainingDistance then works it out
    // from the corridor.
    agent.remainingDistance = -1.0f;
    agent.state = CrowdAgentState::Idle;
    agent.stopping = 0;
    agent.braking = 0;
    // Slots are reused, and a request from the previous agent may still be in the list. With no
    // request pending, UpdateMoveRequests fails such a leftover instead of applying it to this
    // agent.
    agent.requestPending = 0;
    m_Traversals[slot] = OffMeshLinkTraversal();
    return true;
}

// The handle always comes back as -1, even if it was not valid. The freed slot goes to the front
// of the free list and is the next one handed out, so any other copy of the handle may soon name a
// different agent.
void CrowdManager::RemoveAgent(int& handle)
{
    if (ValidAgent(handle))
    {
        // Must run while the slot still belongs to this agent, so that the link it was crossing is
        // no longer listed as in use.
        CompleteTraversal(handle);
        CrowdAgent& agent = m_Agents[handle];
        agent.active = 0;
        agent.corridor.Release();
        agent.neighbourCount = m_FreeAgentHead;
        m_FreeAgentHead = handle;
    }
    handle = -1;
}

const CrowdAgent* CrowdManager::GetAgent(int handle) const
{
    return ValidAgent(handle) ? &m_Agents[handle] : nullptr;
}

const OffMeshLinkTraversal* CrowdManager::GetLinkTraversal(int handle) const
{
    return ValidAgent(handle) ? &m_Traversals[handle] : nullptr;
}

const dtQueryFilter* CrowdManager::GetFilter(int handle) const
{
    return ValidAgent(handle) ? &m_Filters[handle] : nullptr;
}

void CrowdManager::SetLinkConnection(int handle, dtPolyRef connection)
{
    if (ValidAgent(handle))
        m_Traversals[handle].connection = connection;
}

// An agent has at most one request, since RequestMoveTarget and AdjustMoveTarget look here before
// they append. The pointer holds only until the next UpdateMoveRequests, which compacts the array,
// or until the agents grow.
MoveRequest* CrowdManager::FindRequest(int agent)
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
        if (m_MoveRequests[i].agent == agent)
            return &m_MoveRequests[i];
    return nullptr;
}

MoveRequest* CrowdManager::AppendRequest(int agent)
{
    // The request array has one entry for each agent slot.
    if (m_MoveRequestCount >= m_AgentCapacity)
        return nullptr;
    MoveRequest* request = &m_MoveRequests[m_MoveRequestCount++];
    *request = MoveRequest();
    request->agent = agent;
    return request;
}

// Only the include flags of the filter change, so area costs set earlier stay in force. Nothing is
// re-planned when the mask is the same as before.
void CrowdManager::UpdateAgentParams(int handle, const CrowdAgentParams& params)
{
    if (!ValidAgent(handle))
        return;
    CrowdAgent& agent = m_Agents[handle];
    agent.params = params;
    dtQueryFilter& filter = m_Filters[handle];
    if (params.walkableMask == filter.getIncludeFlags())
        return;
    filter.setIncludeFlags(params.walkableMask);
    // The path was made for the old mask: the agent component re-plans a stale one.
    if (agent.cornerCount > 0 || agent.corridor.GetPathCount() > 1 || agent.corridor.IsPartial())
        agent.corridor.MarkStale();
    // A queued search was handed the filter with the old mask, so it is marked as well. A request
    // still in the Requesting state needs nothing: it picks up the new filter when it is
    // submitted.
    if (const MoveRequest* request = FindRequest(handle))
        if (request->state == MoveRequestState::WaitingForPath)
            m_PathQueue.MarkSearchStale(request->pathHandle);
}

// Sets the position directly. An agent that is walking or on a link keeps its corridor and only
// its position changes. An idle one also has its corridor moved and cut back to a single polygon,
// and then takes the corridor's position in place of the one passed in.
void CrowdManager::MoveAgent(int handle, const Vector3f& position)
{
    if (!ValidAgent(handle) || !IsFinite(position))
        return;
    CrowdAgent& agent = m_Agents[handle];
    agent.position = position;
    agent.remainingDistance = -1.0f;
    if (agent.state != CrowdAgentState::Idle || m_MainQuery == nullptr)
        return;
    agent.corridor.MovePosition(position, m_MainQuery, &m_Filters[handle]);
    agent.corridor.Reset(agent.corridor.GetFirstPoly(), agent.corridor.GetPosition());
    agent.position = agent.corridor.GetPosition();
    agent.cornerCount = 0;
}

// Records the target and returns; the search starts in the next Update. A true result means the
// request was stored, not that a path exists. An earlier request of the same agent is overwritten,
// and clearing pathHandle drops its interest in any search already queued.
bool CrowdManager::RequestMoveTarget(int handle, dtPolyRef ref, const Vector3f& position)
{
    if (!ValidAgent(handle) || !IsFinite(position))
        return false;
    MoveRequest* request = FindRequest(handle);
    if (request == nullptr && (request = AppendRequest(handle)) == nullptr)
        return false;
    request->targetRef = ref;
    request->targetPosition = position;
    request->pathHandle = 0;
    request->state = MoveRequestState::Requesting;
    // The path starts as the target polygon alone. Later adjustments extend it with the polygons
    // the target crosses, so they can be joined to the search result.
    request->path[0] = ref;
    request->pathCount = 1;
    CrowdAgent& agent = m_Agents[handle];
    // An agent on a link has to finish the crossing first; CompleteTraversal is what sets it
    // walking.
    if (agent.state != CrowdAgentState::OnLink)
        agent.state = CrowdAgentState::Walking;
    agent.requestPending = 1;
    return true;
}

// Moves the target a short way without a new search. If a request is under way, the new position
// is stored beside it and its state stays the same, so the search goes on. Otherwise a new
// Adjusting request will shift the end of the current corridor.
bool CrowdManager::AdjustMoveTarget(int handle, dtPolyRef ref, const Vector3f& position)
{
    if (!ValidAgent(handle) || !IsFinite(position))
        return false;
    MoveRequest* request = FindRequest(handle);
    if (request == nullptr)
    {
        if ((request = AppendRequest(handle)) == nullptr)
            return false;
        request->state = MoveRequestState::Adjusting;
    }
    request->adjustedRef = ref;
    request->adjustedPosition = position;
    CrowdAgent& agent = m_Agents[handle];
    if (agent.state != CrowdAgentState::OnLink)
        agent.state = CrowdAgentState::Walking;
    agent.requestPending = 1;
    return true;
}

// Areas beyond the count keep their present costs, and extra entries are ignored. The current path
// is left alone, so the costs count from the next search on.
void CrowdManager::SetAreaCosts(int handle, const float* costs, int count)
{
    if (!ValidAgent(handle) || costs == nullptr || count <= 0)
        return;
    const int n = count < kNavMeshAreaCount ? count : kNavMeshAreaCount;
    for (int i = 0; i < n; ++i)
        m_Filters[handle].setAreaCost(i, costs[i]);
}

void CrowdManager::SetAgentStopping(int handle, bool stopping)
{
    if (ValidAgent(handle))
        m_Agents[handle].stopping = stopping ? 1 : 0;
}

// Ends a link crossing by placing the agent at the far end. Does nothing when no connection is
// set, so callers need not check first. The connection is cleared only after it has been used to
// take the link off the in-use list.
void CrowdManager::CompleteTraversal(int slot)
{
    OffMeshLinkTraversal& traversal = m_Traversals[slot];
    if (traversal.connection == 0)
        return;
    RemoveLinkInUse(traversal.connection);
    traversal.connection = 0;
    CrowdAgent& agent = m_Agents[slot];
    agent.state = CrowdAgentState::Walking;
    agent.position = traversal.end;
}

void CrowdManager::ResetAgent(int slot)
{
    // Has to come first: it sets the state to Walking and may move the agent, while the lines
    // below need the final position for the corridor and leave the state at Idle.
    CompleteTraversal(slot);
    CrowdAgent& agent = m_Agents[slot];
    agent.cornerCount = 0;
    agent.requestPending = 0;
    agent.corridor.Reset(agent.corridor.GetFirstPoly(), agent.position);
    agent.state = CrowdAgentState::Idle;
    agent.remainingDistance = -1.0f;
    agent.desiredVelocity = Vector3f(0.0f, 0.0f, 0.0f);
}

// Puts the agent back on the mesh near its corridor's position and marks the path stale and
// partial. If it had a corner to walk to, it keeps going that way as far as a straight ray allows.
// When no polygon is near, the agent is reset and its corridor marked invalid.
bool CrowdManager::ReplaceAgent(int handle)
{
    if (!ValidAgent(handle) || m_MainQuery == nullptr)
        return false;
    CrowdAgent& agent = m_Agents[handle];
    const dtQueryFilter& filter = m_Filters[handle];
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m_MainQuery->findNearestPoly(&agent.corridor.GetPosition().x, &m_PlacementExtents.x, &filter,
                                                    &ref, nearest)) ||
        ref == 0)
    {
        ResetAgent(handle);
        agent.corridor.SetValid(false);
        return false;
    }
    const Vector3f point(nearest[0], nearest[1], nearest[2]);
    agent.position = point;
    agent.corridor.Reset(ref, point);
    agent.corridor.MarkStale();
    agent.corridor.SetPartial(true);
    if (agent.cornerCount == 0)
        return true;
    float t = 0.0f, normal[3];
    dtPolyRef visited[32];
    int visitedCount = 0;
    m_MainQuery->raycast(ref, nearest, &agent.cornerPositions[0].x, &filter, &t, normal, visited, &visitedCount, 32);
    agent.cornerCount = 1;
    agent.cornerFlags[0] = kStraightPathEnd;
    // The ray gave no polygons, so the only corner becomes the agent's own position, which holds
    // it in place.
    if (visitedCount == 0)
    {
        agent.cornerPositions[0] = point;
        agent.cornerRefs[0] = ref;
        return true;
    }
    // A ray that meets no wall reports a t far above 1, so it is capped at the corner itself. A
    // hit at t = 0.25 with the corner 8 units away puts the new corner 2 units ahead.
    const float f = t < 1.0f ? t : 1.0f;
    const Vector3f corner = point + (agent.cornerPositions[0] - point) * f;
    agent.cornerPositions[0] = corner;
    agent.cornerRefs[0] = visited[visitedCount - 1];
    agent.corridor.SetCorridor(corner, m_MainQuery, visited, visitedCount, true);
    return true;
}

float CrowdManager::GetRemainingDistance(int handle) const
{
    if (!ValidAgent(handle))
        return INFINITY;
    const CrowdAgent& agent = m_Agents[handle];
    // Zero is a known distance, namely arrival; only negative values lead to the computation
    // below.
    if (agent.remainingDistance >= 0.0f)
        return agent.remainingDistance;
    if (agent.state == CrowdAgentState::OnLink || m_MainQuery == nullptr)
        return INFINITY;
    Vector3f corners[kCrowdMaxCorners];
    uint8_t flags[kCrowdMaxCorners];
    dtPolyRef refs[kCrowdMaxCorners];
    int count = 0;
    agent.corridor.FindCorners(corners, flags, refs, &count, kCrowdMaxCorners, m_MainQuery);
    return ComputeRemainingDistance(agent.corridor.GetPosition(), corners, flags, count, agent.corridor);
}

float CrowdManager::ComputeRemainingDistance(const Vector3f& position, const Vector3f* corners, const uint8_t* flags,
                                             int count, const PathCorridor& corridor)
{
    if (count > 0)
    {
        // Without the end flag on the last corner the path goes on beyond the corners found, so
        // their sum would be too short and the distance counts as unknown.
        if ((flags[count - 1] & kStraightPathEnd) == 0)
            return INFINITY;
        float length = 0.0f;
        Vector3f from = position;
        // Adds up the legs from the position through the corners. From (0, 0, 0) by (3, 0, 4) to
        // (3, 0, 10) that is 5 + 6 = 11.
        for (int i = 0; i < count; ++i)
        {
            length += Magnitude(corners[i] - from);
            from = corners[i];
        }
        return length;
    }
    // With no corners the straight distance is right only when agent and target share the one
    // polygon of the path.
    return corridor.GetPathCount() == 1 ? Magnitude(corridor.GetTarget() - position) : INFINITY;
}

// ---- Obstacles -----------------------------------------------------------------------------

bool CrowdManager::AddObstacle(int& handle)
{
    handle = -1;
    if (m_ObstaclesUsed >= m_ObstacleCapacity && !GrowObstacles(m_ObstacleCapacity > 0 ? 2 * m_ObstacleCapacity : 1))
        return false;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleUsed[i] == 0)
        {
            m_ObstacleUsed[i] = 1;
            m_Obstacles[i] = CrowdObstacle();
            ++m_ObstaclesUsed;
            handle = i;
            return true;
        }
    return false;
}

void CrowdManager::RemoveObstacle(int& handle)
{
    if (ValidObstacle(handle))
    {
        m_ObstacleUsed[handle] = 0;
        --m_ObstaclesUsed;
    }
    handle = -1;
}

void CrowdManager::SetObstaclePosition(int handle, const Vector3f& position)
{
    if (ValidObstacle(handle) && IsFinite(position))
        m_Obstacles[handle].position = position;
}

void CrowdManager::SetObstacleVelocity(int handle, const Vector3f& velocity)
{
    if (ValidObstacle(handle) && IsFinite(velocity))
        m_Obstacles[handle].velocity = velocity;
}

void CrowdManager::SetObstacleSize(int handle, float radius, float height)
{
    if (!ValidObstacle(handle))
        return;
    m_Obstacles[handle].radius = radius;
    m_Obstacles[handle].height = height;
}

// ---- Links in use --------------------------------------------------------------------------

bool CrowdManager::LinkInUse(dtPolyRef ref) const
{
    for (int i = 0; i < m_LinksInUseCount; ++i)
        if (m_LinksInUse[i] == ref)
            return true;
    return false;
}

void CrowdManager::RemoveLinkInUse(dtPolyRef ref)
{
    for (int i = 0; i < m_LinksInUseCount; ++i)
        if (m_LinksInUse[i] == ref)
        {
            // The last entry fills the gap, so order is not kept: removing 5 from 5, 7, 9 leaves
            // 9, 7.
            m_LinksInUse[i] = m_LinksInUse[--m_LinksInUseCount];
            return;
        }
}

// ---- Update --------------------------------------------------------------------------------

void CrowdManager::UpdateMoveRequests()
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        MoveRequest& request = m_MoveRequests[i];
        // Catches requests whose agent was removed or reset since they were made.
        if (!ValidAgent(request.agent) || m_Agents[request.agent].requestPending == 0)
        {
            request.state = MoveRequestState::Failed;
            continue;
        }
        CrowdAgent& agent = m_Agents[request.agent];
        const dtQueryFilter& filter = m_Filters[request.agent];
        if (request.adjustedRef != 0)
        {
            if (request.state == MoveRequestState::Adjusting)
            {
                agent.corridor.MoveTargetPosition(request.adjustedPosition, m_MainQuery, &filter);
                request.state = MoveRequestState::Done;
            }
            else if (request.pathCount > 0)
            {
                float reached[3];
                dtPolyRef visited[16];
                int visitedCount = 0;
                // Slides the target over the surface from the last polygon of the request's path.
                // The target becomes the point actually reached, which lies short of the wanted
                // one if a wall is in the way.
                if (dtStatusSucceed(m_MainQuery->moveAlongSurface(request.path[request.pathCount - 1],
                                                                  &request.targetPosition.x,
                                                                  &request.adjustedPosition.x, &filter, reached,
                                                                  visited, &visitedCount, 16)))
                {
                    request.pathCount = MergeCorridorEndMoved(request.path, request.pathCount, kCrowdRequestPath,
                                                              visited, visitedCount);
                    request.targetPosition = Vector3f(reached[0], reached[1], reached[2]);
                }
                request.adjustedRef = 0;
            }
        }
        if (request.state == MoveRequestState::Requesting)
        {
            request.pathHandle = m_PathQueue.Request(agent.corridor.GetFirstPoly(), request.targetRef,
                                                     agent.corridor.GetPosition(), request.targetPosition, filter);
            // A handle of 0 means the queue did not take the search. The request then stays in the
            // Requesting state and is tried again on the next update.
            if (request.pathHandle != 0)
            {
                // Wait in place until the path arrives.
                const dtPolyRef first = agent.corridor.GetFirstPoly();
                agent.corridor.SetCorridor(agent.position, m_MainQuery, &first, 1, false);
                request.state = MoveRequestState::WaitingForPath;
            }
        }
    }

    m_PathQueue.Update(m_PathIterations);

    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        MoveRequest& request = m_MoveRequests[i];
        if (request.state != MoveRequestState::WaitingForPath || !ValidAgent(request.agent))
            continue;
        CrowdAgent& agent = m_Agents[request.agent];
        const dtStatus status = m_PathQueue.GetRequestStatus(request.pathHandle);
        if (dtStatusFailed(status))
        {
            request.state = MoveRequestState::Failed;
            agent.corridor.SetValid(false);
            continue;
        }
        // The search is still running, so the request is kept for a later frame.
        if (!dtStatusSucceed(status))
            continue;
        int count = 0;
        int32_t stamp = 0;
        const dtStatus fetched = m_PathQueue.GetPathResult(request.pathHandle, m_PathBuffer, &count, kCrowdPathSize,
                                                           &stamp);
        agent.corridor.SetChangeStamp(stamp);
        // The target moved onto other polygons during the search. The result still leads to the
        // original target polygon, so the recorded moves are merged into its end.
        if (request.pathCount > 1)
            count = MergeCorridorEndMoved(m_PathBuffer, count, kCrowdPathSize, request.path, request.pathCount);
        // The result can only be joined if it starts where the corridor now ends; otherwise the
        // combined path would have a gap.
        bool usable = dtStatusSucceed(fetched) && count > 0 && m_PathBuffer[0] == agent.corridor.GetLastPoly();
        Vector3f target = request.targetPosition;
        if (usable)
        {
            // Keep the polygons the agent walks through while it waited.
            const int prefix = agent.corridor.GetPathCount() - 1;
            // The corridor's last polygon is also the first of the result, so it is left out of
            // the prefix. Corridor A, B with result B, C, D gives a prefix of 1 and the path A, B,
            // C, D.
            if (prefix > 0)
            {
                // When both parts do not fit, polygons at the far end are given up, never those
                // under the agent.
                if (prefix + count > kCrowdPathSize)
                    count = kCrowdPathSize - prefix;
                // Source and target overlap, hence memmove, and the result has to be shifted
                // before the prefix is copied over its old start.
                std::memmove(m_PathBuffer + prefix, m_PathBuffer, sizeof(dtPolyRef) * (size_t)count);
                std::memcpy(m_PathBuffer, agent.corridor.GetPath(), sizeof(dtPolyRef) * (size_t)prefix);
                count += prefix;
            }
            // The path can end elsewhere because it is partial, was cut to size or follows a moved
            // target. The target is then brought onto the last polygon, so that corridor and
            // target agree.
            if (m_PathBuffer[count - 1] != request.targetRef)
            {
                float nearest[3];
                if (dtStatusSucceed(m_MainQuery->closestPointOnPoly(m_PathBuffer[count - 1], &target.x, nearest,
                                                                    nullptr)))
                    target = Vector3f(nearest[0], nearest[1], nearest[2]);
                else
                    usable = false;
            }
        }
        if (usable)
        {
            agent.corridor.SetCorridor(target, m_MainQuery, m_PathBuffer, count, (fetched & DT_PARTIAL_RESULT) != 0);
            request.state = MoveRequestState::Done;
        }
        else
            request.state = MoveRequestState::Failed;
    }

    // Compacts the list in place, keeping the order of the open requests. Clearing requestPending
    // tells the agent that its request has been settled, whether it succeeded or not.
    int kept = 0;
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        MoveRequest& request = m_MoveRequests[i];
        if (request.state == MoveRequestState::Failed || request.state == MoveRequestState::Done)
        {
            if (request.agent >= 0 && request.agent < m_AgentCapacity)
                m_Agents[request.agent].requestPending = 0;
            continue;
        }
        if (kept != i)
            m_MoveRequests[kept] = request;
        ++kept;
    }
    m_MoveRequestCount = kept;
}

// Improves at most one path per update, that of the agent that has waited longest beyond the
// interval. With timers at 0.6, 0.9 and 0.7 the second is chosen and starts again from 0, while
// the others keep their time and their turn comes in later updates.
void CrowdManager::UpdateTopology(float timeStep)
{
    int best = -1;
    float bestTime = kTopologyInterval;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        if (agent.state != CrowdAgentState::Walking || agent.corridor.GetPathCount() <= 2)
            continue;
        agent.topologyTimer += timeStep;
        if (agent.topologyTimer > bestTime)
        {
            bestTime = agent.topologyTimer;
            best = m_ActiveAgents[i];
        }
    }
    if (best < 0)
        return;
    m_Agents[best].corridor.OptimizePathTopology(m_MainQuery, &m_Filters[best]);
    m_Agents[best].topologyTimer = 0.0f;
}

// Cells are sized to the largest swept box in each direction, so no item is bigger than a cell.
// With radius 0.5 and an x velocity of 3, the box runs from 0.5 behind the position to 6.5 ahead,
// 7 units in all, which equals 2 * 0.5 + 2 * 3.
void CrowdManager::UpdateGrid()
{
    float cellWidth = 0.0f, cellDepth = 0.0f;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        cellWidth = dtMax(cellWidth, 2.0f * agent.params.radius + 2.0f * std::fabs(agent.velocity.x));
        cellDepth = dtMax(cellDepth, 2.0f * agent.params.radius + 2.0f * std::fabs(agent.velocity.z));
    }
    for (int i = 0; i < m_ActiveObstacleCount; ++i)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[i]];
        cellWidth = dtMax(cellWidth, 2.0f * obstacle.radius + 2.0f * std::fabs(obstacle.velocity.x));
        cellDepth = dtMax(cellDepth, 2.0f * obstacle.radius + 2.0f * std::fabs(obstacle.velocity.z));
    }
    // Zero-sized agents still need cells of some size.
    if (!(cellWidth > 0.0f))
        cellWidth = 1.0f;
    // Written as a negated comparison so that a NaN is replaced as well.
    if (!(cellDepth > 0.0f))
        cellDepth = 1.0f;
    m_Grid->Clear(cellWidth, cellDepth);
    auto enter = [this](int id, const Vector3f& p, const Vector3f& v, float r) {
        // The box covers the item's position and the point two velocities ahead. The min and max
        // below put its corners in order when a velocity is negative.
        const float x0 = p.x + 2.0f * v.x, z0 = p.z + 2.0f * v.z;
        m_Grid->AddItem((uint16_t)id, dtMin(p.x, x0) - r, dtMin(p.z, z0) - r, dtMax(p.x, x0) + r,
                        dtMax(p.z, z0) + r);
    };
    const int agents = dtMin(m_ActiveAgentCount, ProximityGrid::kMaxItems);
    for (int i = 0; i < agents; ++i)
    {
        const CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        enter(i, agent.position, agent.velocity, agent.params.radius);
    }
    // Agents take the ids from 0 on and obstacles follow after m_ActiveAgentCount; both are places
    // in the active lists, not handles. Agents go first, and if they use up the limit no obstacle
    // is entered, so ids stay below kMaxItems.
    const int obstacles = dtMin(m_ActiveObstacleCount, ProximityGrid::kMaxItems - agents);
    for (int j = 0; j < obstacles; ++j)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[j]];
        enter(m_ActiveAgentCount + j, obstacle.position, obstacle.velocity, obstacle.radius);
    }
}

int CrowdManager::ComputeJobCount(int workers, int activeAgents)
{
    if (workers <= 0 || activeAgents < kCrowdAgentsPerJob)
        return 1;
    // No job gets fewer than kCrowdAgentsPerJob agents. Three workers allow up to 4 * 3 + 4 = 16
    // jobs, before the other two limits apply.
    return dtMax(1, dtMin(dtMin(4 * workers + 4, kCrowdMaxJobs), activeAgents / kCrowdAgentsPerJob));
}

// Dividing what is left by the jobs left covers every agent, with sizes that differ by at most
// one. Ten agents in 4 jobs give 2, 2, 3 and 3.
void CrowdManager::ComputeSlices(int activeAgents, int jobCount, int* counts)
{
    int left = activeAgents;
    for (int j = 0; j < jobCount; ++j)
    {
        counts[j] = left / (jobCount - j);
        left -= counts[j];
    }
}

void* CrowdManager::RunSlice(void* data)
{
    const Slice& slice = *static_cast<const Slice*>(data);
    CrowdManager& crowd = *slice.crowd;
    switch (slice.phase)
    {
    case Phase::NeighboursAndCorners:
        // One job for both: the corners phase changes no position or velocity that another
        // slice's neighbour search reads, so the two need no wait between them.
        crowd.NeighboursAndBoundaries(slice);
        crowd.CornersAndValidity(slice);
        break;
    case Phase::Steering:
        crowd.Steering(slice);
        break;
    case Phase::Avoidance:
        crowd.AvoidanceAndIntegration(slice);
        break;
    case Phase::Final:
        crowd.FinalPhase(slice);
        break;
    }
    return nullptr;
}

// Runs one phase over all slices and returns only when every slice is done, so the serial steps in
// Update never overlap a slice. The phase is written to all slices before the first job starts.
void CrowdManager::RunPhase(Phase phase)
{
    for (int j = 0; j < m_JobCount; ++j)
        m_Slices[j].phase = phase;
    JobScheduler* scheduler = GetJobScheduler();
    const JobGroupID group = scheduler != nullptr && m_JobCount > 1 ? scheduler->BeginGroup(m_JobCount) : -1;
    if (group < 0)
    {
        // One job, no scheduler, or no free group: the same slices on this thread.
        for (int j = 0; j < m_JobCount; ++j)
            RunSlice(&m_Slices[j]);
        return;
    }
    for (int j = 0; j < m_JobCount; ++j)
        if (!scheduler->SubmitJob(group, &CrowdManager::RunSlice, &m_Slices[j], nullptr))
            RunSlice(&m_Slices[j]);
    scheduler->WaitForGroup(group);
}

// Entries follow the order of m_ActiveAgents, so they are indexed by active index and not by slot.
// The copies keep the values from the start of a phase while slices write to the agents.
void CrowdManager::TakeSnapshot()
{
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        m_Snapshot[i].position = agent.position;
        m_Snapshot[i].velocity = agent.velocity;
        m_Snapshot[i].desiredVelocity = agent.desiredVelocity;
    }
}

// The active lists come first, since every later step walks them. With no active agent the call
// ends early, and requests still in the list wait for a later update.
void CrowdManager::Update(CrowdProfiler* profiler, float timeStep)
{
    if (m_Agents == nullptr || m_MainQuery == nullptr)
        return;
    m_TimeStep = timeStep;
    m_ActiveAgentCount = 0;
    for (int i = 0; i < m_AgentCapacity; ++i)
        if (m_Agents[i].active)
            m_ActiveAgents[m_ActiveAgentCount++] = i;
    m_ActiveObstacleCount = 0;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleUsed[i])
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;
    m_JobCount = 0;
    if (m_ActiveAgentCount == 0)
        return;

    // The list is rebuilt from the agents' traversals on each update, and each connection is
    // entered once. One entry per agent slot is therefore enough room.
    m_LinksInUseCount = 0;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        const dtPolyRef connection = m_Traversals[m_ActiveAgents[i]].connection;
        if (connection != 0 && !LinkInUse(connection))
            m_LinksInUse[m_LinksInUseCount++] = connection;
    }

    if (profiler != nullptr)
        profiler->StartTimer(6);
    UpdateMoveRequests();
    UpdateTopology(timeStep);
    if (profiler != nullptr)
    {
        profiler->StopTimer(6);
        profiler->StartTimer(4);
    }
    UpdateGrid();
    if (profiler != nullptr)
        profiler->StopTimer(4);

    JobScheduler* scheduler = GetJobScheduler();
    m_JobCount = ComputeJobCount(scheduler != nullptr ? scheduler->GetWorkerCount() : 0, m_ActiveAgentCount);
    int counts[kCrowdMaxJobs];
    ComputeSlices(m_ActiveAgentCount, m_JobCount, counts);
    // The start index grows by the count of the slice just filled, because first advances before j
    // does. Counts of 2, 2, 3 and 3 start at 0, 2, 4 and 7.
    for (int j = 0, first = 0; j < m_JobCount; first += counts[j], ++j)
        m_Slices[j] = Slice{this, Phase::NeighboursAndCorners, first, counts[j], m_JobQueries[j]};

    TakeSnapshot();
    RunPhase(Phase::NeighboursAndCorners);
    TriggerLinks();
    // Taken again before Steering and once more before Avoidance, so each phase starts from what
    // the steps before it left in the agents.
    TakeSnapshot();
    RunPhase(Phase::Steering);
    TakeSnapshot();
    RunPhase(Phase::Avoidance);
    ResolveCollisions();
    TraverseLinks();
    RunPhase(Phase::Final);
}
} // namespace Ormel
