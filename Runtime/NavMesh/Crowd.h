#pragma once
// The crowd: moves every navigation agent of the scene across the navigation mesh. Each
// update it turns move requests into paths through the path queue, follows each agent's
// corridor, keeps agents apart from each other, from obstacles and from walls, carries
// agents across off-mesh links and integrates their motion. The per-agent phases run as
// jobs over consecutive slices of the active agents; the phases that touch several agents
// at once (link triggers, collisions, link traversal) run on the calling thread. Each job
// writes only its own agents and reads the others as they stood when the phase began, so
// the result does not depend on the number of worker threads.
//
// Driven from the main thread only. Handles are slot indices, -1 meaning none. Positions that
// are not finite are refused: placement and requests answer false, moves are ignored.

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/ObstacleAvoidance.h"
#include "Runtime/NavMesh/PathCorridor.h"

namespace Ormel
{
// Receives the start and stop of the crowd's timed sections: 6 move requests and path
// topology, 4 the proximity grid.
class CrowdProfiler
{
public:
    virtual ~CrowdProfiler() = default;
    virtual void StartTimer(int timer) = 0;
    virtual void StopTimer(int timer) = 0;
};

// CrowdAgentParams flags.
constexpr uint8_t kCrowdAvoidance = 0x01;
constexpr uint8_t kCrowdAutoTraverseLinks = 0x02;
constexpr uint8_t kCrowdAutoBraking = 0x04;

constexpr int kCrowdMaxNeighbours = 8;
constexpr int kCrowdMaxCorners = 4;
constexpr int kCrowdAvoidanceLevels = 5;
constexpr int kCrowdMaxJobs = 16;
constexpr int kCrowdPathSize = 256;
constexpr int kCrowdRequestPath = 32;
// Fewer active agents than this run as one job.
constexpr int kCrowdAgentsPerJob = 50;

struct CrowdAgentParams
{
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    // Higher is more important.
    int priority = 49;
    uint8_t flags = kCrowdAvoidance | kCrowdAutoTraverseLinks | kCrowdAutoBraking;
    uint8_t avoidanceQuality = 4;
    uint32_t walkableMask = 0xFFFFFFFFu;
};

enum class CrowdAgentState : uint8_t
{
    Idle = 0,
    Walking = 1,
    OnLink = 2,
    AtLink = 3,
};

struct CrowdNeighbour
{
    // Below the active agent count an agent, from there on an obstacle.
    int index;
    float key;
};

struct CrowdAgent
{
    PathCorridor corridor;
    LocalBoundary boundary;
    CrowdAgentParams params;
    CrowdNeighbour neighbours[kCrowdMaxNeighbours];
    // For a free slot: the next free slot.
    int neighbourCount = 0;
    dtPolyRef cornerRefs[kCrowdMaxCorners] = {};
    Vector3f cornerPositions[kCrowdMaxCorners];
    uint8_t cornerFlags[kCrowdMaxCorners] = {};
    int cornerCount = 0;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f displacement{0.0f, 0.0f, 0.0f};
    Vector3f desiredVelocity{0.0f, 0.0f, 0.0f};
    Vector3f velocity{0.0f, 0.0f, 0.0f};
    Vector3f newVelocity{0.0f, 0.0f, 0.0f};
    // -1 not computed, infinity unknown.
    float remainingDistance = -1.0f;
    float topologyTimer = 0.0f;
    float desiredSpeed = 0.0f;
    CrowdAgentState state = CrowdAgentState::Idle;
    uint8_t active = 0;
    uint8_t stopping = 0;
    uint8_t braking = 0;
    uint8_t requestPending = 0;
};

struct OffMeshLinkTraversal
{
    Vector3f initialPosition{0.0f, 0.0f, 0.0f};
    Vector3f start{0.0f, 0.0f, 0.0f};
    Vector3f end{0.0f, 0.0f, 0.0f};
    // 0 when not traversing.
    dtPolyRef connection = 0;
    float distance = 0.0f;
    float total = 0.0f;
};

struct CrowdObstacle
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f velocity{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float height = 0.0f;
};

enum class MoveRequestState : uint8_t
{
    Failed = 0,
    Done = 1,
    Requesting = 2,
    WaitingForPath = 3,
    Adjusting = 4,
};

struct MoveRequest
{
    MoveRequestState state = MoveRequestState::Failed;
    int agent = -1;
    dtPolyRef targetRef = 0;
    Vector3f targetPosition{0.0f, 0.0f, 0.0f};
    uint32_t pathHandle = 0;
    dtPolyRef adjustedRef = 0;
    Vector3f adjustedPosition{0.0f, 0.0f, 0.0f};
    dtPolyRef path[kCrowdRequestPath] = {};
    int pathCount = 0;
};

class CrowdManager
{
public:
    CrowdManager();
    ~CrowdManager();
    CrowdManager(const CrowdManager&) = delete;
    CrowdManager& operator=(const CrowdManager&) = delete;

    bool Init(int agentCapacity, int obstacleCapacity, int pathIterations);
    bool AttachNavMesh(const dtNavMesh* mesh, float placementScale);
    void SetHeightQuery(const dtHeightQuery* query);
    void Release();

    void SetAvoidanceParams(int level, const ObstacleAvoidanceParams& params);
    ObstacleAvoidanceParams GetAvoidanceParams(int level) const;

    bool AddAgent(const Vector3f& position, const CrowdAgentParams& params, int& handle);
    void RemoveAgent(int& handle);
    const CrowdAgent* GetAgent(int handle) const;
    const OffMeshLinkTraversal* GetLinkTraversal(int handle) const;
    void SetLinkConnection(int handle, dtPolyRef connection);
    void UpdateAgentParams(int handle, const CrowdAgentParams& params);
    void MoveAgent(int handle, const Vector3f& position);
    bool RequestMoveTarget(int handle, dtPolyRef ref, const Vector3f& position);
    bool AdjustMoveTarget(int handle, dtPolyRef ref, const Vector3f& position);
    void SetAreaCosts(int handle, const float* costs, int count);
    void SetAgentStopping(int handle, bool stopping);
    bool ReplaceAgent(int handle);
    float GetRemainingDistance(int handle) const;
    const dtQueryFilter* GetFilter(int handle) const;

    bool AddObstacle(int& handle);
    void RemoveObstacle(int& handle);
    void SetObstaclePosition(int handle, const Vector3f& position);
    void SetObstacleVelocity(int handle, const Vector3f& velocity);
    void SetObstacleSize(int handle, float radius, float height);
    // Null for a handle that names no obstacle.
    const CrowdObstacle* GetObstacle(int handle) const
    {
        return ValidObstacle(handle) ? &m_Obstacles[handle] : nullptr;
    }

    // profiler may be null.
    void Update(CrowdProfiler* profiler, float timeStep);

    int GetAgentCapacity() const { return m_AgentCapacity; }
    int GetActiveAgentCount() const { return m_ActiveAgentCount; }
    int GetMoveRequestCount() const { return m_MoveRequestCount; }
    const MoveRequest* GetMoveRequest(int i) const { return i >= 0 && i < m_MoveRequestCount ? &m_MoveRequests[i] : nullptr; }
    const Vector3f& GetPlacementExtents() const { return m_PlacementExtents; }
    const ProximityGrid& GetProximityGrid() const { return *m_Grid; }
    PathQueue& GetPathQueue() { return m_PathQueue; }
    dtNavMeshQuery* GetMainQuery() { return m_MainQuery; }
    // The jobs of the last update, and the agents of each.
    int GetLastJobCount() const { return m_JobCount; }
    int GetLastSliceSize(int job) const { return job >= 0 && job < m_JobCount ? m_Slices[job].count : 0; }

    // Jobs for this many workers and active agents.
    static int ComputeJobCount(int workers, int activeAgents);
    // The agents of each of jobCount consecutive slices of activeAgents.
    static void ComputeSlices(int activeAgents, int jobCount, int* counts);

private:
    enum class Phase
    {
        NeighboursAndCorners,
        Steering,
        Avoidance,
        Final,
    };
    struct Slice
    {
        CrowdManager* crowd;
        Phase phase;
        int first;
        int count;
        dtNavMeshQuery* query;
    };
    // What other agents read of an active agent, as it stood when the phase began: braking
    // agents rewrite their desired velocity while integrating.
    struct AgentSnapshot
    {
        Vector3f position;
        Vector3f velocity;
        Vector3f desiredVelocity;
    };

    bool GrowAgents(int capacity);
    bool GrowObstacles(int capacity);
    void RebuildGrid();
    bool ValidAgent(int handle) const { return handle >= 0 && handle < m_AgentCapacity && m_Agents[handle].active; }
    bool ValidObstacle(int handle) const
    {
        return handle >= 0 && handle < m_ObstacleCapacity && m_ObstacleUsed[handle] != 0;
    }
    MoveRequest* FindRequest(int agent);
    MoveRequest* AppendRequest(int agent);
    void CompleteTraversal(int slot);
    void ResetAgent(int slot);
    bool LinkInUse(dtPolyRef ref) const;
    void RemoveLinkInUse(dtPolyRef ref);
    static float ComputeRemainingDistance(const Vector3f& position, const Vector3f* corners, const uint8_t* flags,
                                          int count, const PathCorridor& corridor);

    void UpdateMoveRequests();
    void UpdateTopology(float timeStep);
    void UpdateGrid();
    void RunPhase(Phase phase);
    void TakeSnapshot();
    static void* RunSlice(void* slice);
    void NeighboursAndBoundaries(const Slice& slice);
    void CornersAndValidity(const Slice& slice);
    void Steering(const Slice& slice);
    void AvoidanceAndIntegration(const Slice& slice);
    void FinalPhase(const Slice& slice);
    void TriggerLinks();
    void ResolveCollisions();
    void TraverseLinks();
    // The neighbour's position, velocity, radius, height and priority.
    void NeighbourState(int index, Vector3f& position, Vector3f& velocity, float& radius, float& height,
                        int& priority) const;

    int m_AgentCapacity = 0;
    int m_FreeAgentHead = 0;
    int m_PathIterations = 100;
    CrowdAgent* m_Agents = nullptr;
    OffMeshLinkTraversal* m_Traversals = nullptr;
    dtQueryFilter* m_Filters = nullptr;
    PathQueue m_PathQueue;
    ObstacleAvoidanceParams m_AvoidanceParams[kCrowdAvoidanceLevels];
    ProximityGrid* m_Grid = nullptr;
    dtPolyRef* m_PathBuffer = nullptr;
    dtPolyRef* m_LinksInUse = nullptr;
    int m_LinksInUseCount = 0;
    int* m_ActiveAgents = nullptr;
    int m_ActiveAgentCount = 0;
    int* m_ActiveObstacles = nullptr;
    int m_ActiveObstacleCount = 0;
    int m_ObstacleCapacity = 0;
    int m_ObstaclesUsed = 0;
    uint8_t* m_ObstacleUsed = nullptr;
    CrowdObstacle* m_Obstacles = nullptr;
    Vector3f m_PlacementExtents{0.0f, 0.0f, 0.0f};
    MoveRequest* m_MoveRequests = nullptr;
    int m_MoveRequestCount = 0;
    dtNavMeshQuery* m_MainQuery = nullptr;
    dtNavMeshQuery* m_JobQueries[kCrowdMaxJobs] = {};
    const dtNavMesh* m_Mesh = nullptr;
    AgentSnapshot* m_Snapshot = nullptr;
    Slice m_Slices[kCrowdMaxJobs] = {};
    int m_JobCount = 0;
    float m_TimeStep = 0.0f;
};
} // namespace Ormel
