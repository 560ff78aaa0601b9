#pragma once
// The helpers of the crowd that keep one agent on its way: the path corridor (the polygons
// still to cross, patched in place as the agent and its target move), the path queue (up to
// eight path searches sharing one iteration budget per update) and the local boundary (the
// nearest walls, for obstacle avoidance).

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/NavMeshQuery.h"

namespace Ormel
{
// The path merges, on a path of pathCount polygons with room for maxPath; each answers the new
// count. Start moved: visited in the order crossed from the start. End moved: visited from the
// target on. Start shortcut: visited from the start along the shortcut.
int MergeCorridorStartMoved(dtPolyRef* path, int pathCount, int maxPath, const dtPolyRef* visited, int visitedCount);
int MergeCorridorEndMoved(dtPolyRef* path, int pathCount, int maxPath, const dtPolyRef* visited, int visitedCount);
int MergeCorridorStartShortcut(dtPolyRef* path, int pathCount, int maxPath, const dtPolyRef* visited,
                               int visitedCount);

constexpr uint8_t kCorridorValid = 0x01;
constexpr uint8_t kCorridorPartial = 0x02;

class PathCorridor
{
public:
    PathCorridor() = default;
    ~PathCorridor();
    PathCorridor(const PathCorridor&) = delete;
    PathCorridor& operator=(const PathCorridor&) = delete;
    // Moves the path buffer along (the crowd's slot arrays grow by moving).
    PathCorridor(PathCorridor&& other) noexcept { *this = static_cast<PathCorridor&&>(other); }
    PathCorridor& operator=(PathCorridor&& other) noexcept;

    bool Init(const dtNavMesh* mesh, int capacity);
    void Release();
    void Reset(dtPolyRef ref, const Vector3f& position);
    void SetCorridor(const Vector3f& target, const dtNavMeshQuery* query, const dtPolyRef* path, int count,
                     bool partial);
    void SnapToTarget();

    void MovePosition(const Vector3f& position, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    void MoveTargetPosition(const Vector3f& target, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    // Up to maxCorners corners; the status carries the straight path's partial-result bit.
    dtStatus FindCorners(Vector3f* corners, uint8_t* flags, dtPolyRef* refs, int* cornerCount, int maxCorners,
                         const dtNavMeshQuery* query) const;
    void OptimizePathVisibility(const Vector3f& next, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    // Needs a query with search nodes.
    bool OptimizePathTopology(dtNavMeshQuery* query, const dtQueryFilter* filter);
    bool MoveOverOffMeshConnection(dtPolyRef connection, const dtNavMeshQuery* query, Vector3f& start,
                                   Vector3f& end);

    void SetValid(bool valid) { SetFlag(kCorridorValid, valid); }
    void SetPartial(bool partial) { SetFlag(kCorridorPartial, partial); }
    bool IsValid() const { return (m_Flags & kCorridorValid) != 0; }
    bool IsPartial() const { return (m_Flags & kCorridorPartial) != 0; }
    void MarkStale() { m_ChangeStamp = 0; }
    void SetChangeStamp(int32_t stamp) { m_ChangeStamp = stamp; }
    int32_t GetChangeStamp() const { return m_ChangeStamp; }
    bool IsStale() const;

    const Vector3f& GetPosition() const { return m_Position; }
    const Vector3f& GetTarget() const { return m_Target; }
    const dtPolyRef* GetPath() const { return m_Path; }
    int GetPathCount() const { return m_PathCount; }
    int GetCapacity() const { return m_Capacity; }
    dtPolyRef GetFirstPoly() const { return m_PathCount > 0 ? m_Path[0] : 0; }
    dtPolyRef GetLastPoly() const { return m_PathCount > 0 ? m_Path[m_PathCount - 1] : 0; }

private:
    void SetFlag(uint8_t flag, bool on) { m_Flags = (uint8_t)(on ? (m_Flags | flag) : (m_Flags & ~flag)); }

    Vector3f m_Position{0.0f, 0.0f, 0.0f};
    Vector3f m_Target{0.0f, 0.0f, 0.0f};
    const dtNavMesh* m_Mesh = nullptr;
    dtPolyRef* m_Path = nullptr;
    int m_PathCount = 0;
    int m_Capacity = 0;
    uint8_t m_Flags = 0;
    int32_t m_ChangeStamp = 0;
};

class PathQueue
{
public:
    static constexpr int kSlotCount = 8;
    // The number of updates a finished path waits for its owner before its slot is freed.
    static constexpr int kKeepAlive = 2;

    PathQueue() = default;
    ~PathQueue();
    PathQueue(const PathQueue&) = delete;
    PathQueue& operator=(const PathQueue&) = delete;

    bool Init(int pathSize, int searchNodes, const dtNavMesh* mesh);
    void Release();
    // 0 when every slot is busy.
    uint32_t Request(dtPolyRef startRef, dtPolyRef endRef, const Vector3f& startPos, const Vector3f& endPos,
                     const dtQueryFilter& filter);
    void Update(int iterations);
    dtStatus GetRequestStatus(uint32_t handle) const;
    dtStatus GetPathResult(uint32_t handle, dtPolyRef* path, int* count, int maxPath, int32_t* stamp);
    void MarkSearchStale(uint32_t handle);
    dtNavMeshQuery* GetQuery() { return m_Query; }
    // Search iterations the last Update spent.
    int GetLastIterations() const { return m_LastIterations; }
    // Tests start the handles near their wrap.
    void SetNextHandle(uint32_t handle) { m_NextHandle = handle == 0 ? 1 : handle; }

private:
    struct Slot
    {
        uint32_t handle = 0;
        Vector3f startPos{0.0f, 0.0f, 0.0f};
        Vector3f endPos{0.0f, 0.0f, 0.0f};
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        dtPolyRef* path = nullptr;
        int pathCount = 0;
        dtStatus status = 0;
        int32_t changeStamp = 0;
        dtQueryFilter filter;
        int keepAlive = 0;
    };
    Slot* FindSlot(uint32_t handle);
    const Slot* FindSlot(uint32_t handle) const;

    Slot m_Slots[kSlotCount];
    uint32_t m_NextHandle = 1;
    int m_PathSize = 0;
    uint32_t m_QueueHead = 0;
    dtNavMeshQuery* m_Query = nullptr;
    const dtNavMesh* m_Mesh = nullptr;
    int m_LastIterations = 0;
};

class LocalBoundary
{
public:
    static constexpr int kMaxSegments = 8;
    struct Segment
    {
        Vector3f start;
        Vector3f end;
        float distanceSq;
    };

    LocalBoundary() { Reset(); }
    void Reset();
    void Update(dtPolyRef ref, const Vector3f& position, float range, const dtNavMeshQuery* query,
                const dtQueryFilter* filter);
    // Keeps the list sorted by distance, at most kMaxSegments.
    void AddSegment(float distanceSq, const Vector3f& start, const Vector3f& end);

    const Vector3f& GetCenter() const { return m_Center; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const Segment& GetSegment(int i) const { return m_Segments[i]; }

private:
    Vector3f m_Center;
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount;
};
} // namespace Ormel
