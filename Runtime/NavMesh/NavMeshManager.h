#pragma once
// The one process-wide object that ties the loaded scene's navigation components to the
// crowd. It owns the crowd (present only while a navigation mesh is loaded), the carving
// state and the registration lists of agents, obstacles and off-mesh links. The scene's
// NavMeshSettings hands it the mesh; once a frame, from the player loop's navigation entry
// (after the fixed steps, before the scripts' Update), it carves, refreshes links, steps the
// crowd and writes the agents back to their transforms.
//
// Created and destroyed with the engine (the hooks of the NavMeshSettings class), not with
// scenes: only the mesh and the crowd come and go. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/NavMesh/Crowd.h"
#include "Runtime/NavMesh/NavMeshCarving.h"

class NavMeshAgent;
class NavMeshObstacle;
class HeightMeshQuery;

// What the manager asks of a registered off-mesh link component.
class NavMeshLinkClient
{
public:
    virtual ~NavMeshLinkClient() = default;
    // The link's current run-time connection, 0 when it has none.
    virtual dtPolyRef GetConnection() const = 0;
    // The mesh went away: the reference is dropped without touching the mesh.
    virtual void ForgetConnection() = 0;
    virtual void MarkForRebuild() = 0;
    // Once a frame: while playing it rebuilds only when marked or moved; outside play every frame.
    virtual void RefreshLink(bool playing) = 0;
    // The instance identifier the link gives its run-time connection as user identifier.
    virtual InstanceID GetLinkInstanceID() const = 0;
    // A removal moved this link to another place in the manager's list.
    virtual void SetLinkManagerIndex(int) {}
};

class NavMeshManager
{
public:
    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // Registration: appends and stores the index; removal moves the last entry into the gap
    // (telling it its new index) and sets the removed one's index to -1.
    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    void RegisterObstacle(NavMeshObstacle& obstacle, int& index);
    void UnregisterObstacle(int& index);
    void RegisterOffMeshLink(NavMeshLinkClient& link, int& index);
    void UnregisterOffMeshLink(int& index);

    Ormel::CrowdManager* GetCrowdManager() const { return m_Crowd; }
    // Non-null exactly while a navigation mesh is loaded.
    Ormel::dtNavMeshQuery* GetCrowdNavMeshQuery() const;
    const Ormel::dtNavMesh* GetCrowdNavMesh() const;

    // Either may be null. A null or empty mesh, or a crowd that cannot be made or attached,
    // leaves the manager without a mesh and every component detached.
    void LoadNavMesh(Ormel::dtNavMesh* mesh, const HeightMeshQuery* heightQuery);
    void UnloadNavMesh();
    void UnloadIfUsing(const Ormel::dtNavMesh* mesh);
    // The mesh the crowd works on, null without one.
    Ormel::dtNavMesh* GetNavMesh() const { return m_Crowd != nullptr ? m_Mesh : nullptr; }

    // The frame's step; the time step comes from the time manager.
    virtual void Update();

    const dynamic_array<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    const dynamic_array<NavMeshLinkClient*>& GetOffMeshLinks() const { return m_Links; }
    bool HasCarvingState() const { return m_Carving != nullptr; }
    // The carving state: made on the first mesh load, kept until the manager goes.
    NavMeshCarving* GetCarving() const { return m_Carving; }
    const dynamic_array<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }

private:
    void DetachComponents();

    dynamic_array<NavMeshAgent*> m_Agents;
    dynamic_array<NavMeshObstacle*> m_Obstacles;
    dynamic_array<NavMeshLinkClient*> m_Links;
    NavMeshCarving* m_Carving = nullptr;
    Ormel::CrowdManager* m_Crowd = nullptr;
    Ormel::dtNavMesh* m_Mesh = nullptr;
    Ormel::CrowdProfiler* m_Profiler = nullptr;
};

// Null before the engine made it and after it was destroyed.
NavMeshManager* GetNavMeshManager();
// The class hooks of NavMeshSettings: create the manager and fill the player loop's
// navigation entry with its Update; destroy it and empty the entry.
void CreateNavMeshManager();
void DestroyNavMeshManager();

// The avoidance levels' sampling counts the manager gives levels 1 to 4 (divisions,
// rings, depth); level 0 keeps the defaults.
struct NavMeshAvoidanceLevel
{
    uint8_t divisions;
    uint8_t rings;
    uint8_t depth;
};
inline constexpr NavMeshAvoidanceLevel kNavMeshAvoidanceLevels[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
