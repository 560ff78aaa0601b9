/*
 * Steers an agent along a list of navigation mesh polygons, runs the searches that find such lists
 * in slices, and gathers the walls near the agent. PathQueue works on requests within an iteration
 * budget and hands a result out once; SetCorridor takes a polygon list of that kind. From then on
 * the corridor edits its list in place as the agent or target moves, through the merge functions
 * and within its capacity. The first polygon belongs to m_Position and the last to m_Target, and
 * the mesh queries start from that pairing. LocalBoundary works apart from both and keeps wall
 * segments sorted by distance.
 */
#include "Runtime/NavMesh/PathCorridor.h"

#include <cfloat>
#include <cstring>

#include <recastnavigation/DetourCommon.h>

namespace Ormel
{
namespace
{
// Corners closer than this to the agent (horizontally) count as reached.
constexpr float kCornerReachedDistance = 0.01f;
// The limits below size arrays on the stack and are passed to the queries as their maximum, so
// array and limit change together.
constexpr int kMaxSurfaceVisited = 16;
constexpr int kMaxVisibilityVisited = 32;
constexpr int kTopologyIterations = 8;
constexpr int kTopologyPath = 8;
constexpr int kMaxCornersAsked = 16;

// The path polygon nearest the given end (fromEnd) that is also visited, and the earliest
// position of it in the visited list.
bool FindCommonPolygon(const dtPolyRef* path, int pathCount, const dtPolyRef* visited, int visitedCount, bool fromEnd,
                       int& pathIndex, int& visitedIndex)
{
    for (int k = 0; k < pathCount; ++k)
    {
        const int i = fromEnd ? pathCount - 1 - k : k;
        for (int j = 0; j < visitedCount; ++j)
            if (path[i] == visited[j])
            {
                pathIndex = i;
                visitedIndex = j;
                return true;
            }
    }
    return false;
}
} // namespace

// Puts the polygons crossed by the agent in front of the path, in reverse, because visited runs
// from the old position to the new one. For path A B C D and visited A B, the common polygon is B
// and the result is B C D. For visited A X, where the agent stepped aside, it is A and the result
// is X A B C D. Without a common polygon the path stays as it is.
int MergeCorridorStartMoved(dtPolyRef* path, int pathCount, int maxPath, const dtPolyRef* visited, int visitedCount)
{
    int furthestPath = -1, furthestVisited = -1;
    if (!FindCommonPolygon(path, pathCount, visited, visitedCount, true, furthestPath, furthestVisited))
        return pathCount;
    const int required = dtMin(visitedCount - furthestVisited, maxPath);
    const int orig = dtMin(furthestPath + 1, pathCount);
    int size = dtMax(0, pathCount - orig);
    // When the list would outgrow the buffer, the far end is cut, so the polygons around the agent
    // survive.
    if (required + size > maxPath)
        size = maxPath - required;
    // The tail moves before the front is written, since the two ranges can overlap.
    if (size > 0)
        std::memmove(path + required, path + orig, (size_t)size * sizeof(dtPolyRef));
    for (int i = 0; i < required; ++i)
        path[i] = visited[visitedCount - 1 - i];
    return required + size;
}

// Mirror of the start merge: the search runs from the path's start, so the path is cut at the
// first polygon the target crossed and the rest of visited is appended. Path A B C with visited C
// D gives A B C D; with visited C B it gives A B. Polygons that do not fit are left off.
int MergeCorridorEndMoved(dtPolyRef* path, int pathCount, int maxPath, const dtPolyRef* visited, int visitedCount)
{
    int furthestPath = -1, furthestVisited = -1;
    if (!FindCommonPolygon(path, pathCount, visited, visitedCount, false, furthestPath, furthestVisited))
        return pathCount;
    const int pathPos = furthestPath + 1;
    const int visitedPos = furthestVisited + 1;
    const int count = dtMax(0, dtMin(visitedCount - visitedPos, maxPath - pathPos));
    if (count > 0)
        std::memcpy(path + pathPos, visited + visitedPos, (size_t)count * sizeof(dtPolyRef));
    return pathPos + count;
}

// Here visited runs forward from the path's start, so it is copied in order, up to but not
// including the common polygon, which the kept tail supplies. Path A B C D with visited A X D
// meets at D: required is 2, the tail is D, and the result is A X D.
int MergeCorridorStartShortcut(dtPolyRef* path, int pathCount, int maxPath, const dtPolyRef* visited,
                               int visitedCount)
{
    int furthestPath = -1, furthestVisited = -1;
    if (!FindCommonPolygon(path, pathCount, visited, visitedCount, true, furthestPath, furthestVisited))
        return pathCount;
    // A shortcut that only meets the path at its own start shortens nothing.
    if (furthestVisited <= 0)
        return pathCount;
    const int required = furthestVisited;
    // With no room left for the common polygon itself, the old path is kept.
    if (required >= maxPath)
        return pathCount;
    int size = dtMax(0, pathCount - furthestPath);
    if (required + size > maxPath)
        size = maxPath - required;
    if (size > 0)
        std::memmove(path + required, path + furthestPath, (size_t)size * sizeof(dtPolyRef));
    for (int i = 0; i < required; ++i)
        path[i] = visited[i];
    return required + size;
}

// ---- Path corridor -------------------------------------------------------------------------

PathCorridor::~PathCorridor()
{
    Release();
}

PathCorridor& PathCorridor::operator=(PathCorridor&& other) noexcept
{
    if (this == &other)
        return *this;
    // The own buffer goes first, or the pointer to it would be lost. The other corridor ends with
    // no buffer and capacity 0, so its destructor does not free the path taken over here.
    Release();
    m_Position = other.m_Position;
    m_Target = other.m_Target;
    m_Mesh = other.m_Mesh;
    m_Path = other.m_Path;
    m_PathCount = other.m_PathCount;
    m_Capacity = other.m_Capacity;
    m_Flags = other.m_Flags;
    m_ChangeStamp = other.m_ChangeStamp;
    other.m_Path = nullptr;
    other.m_PathCount = 0;
    other.m_Capacity = 0;
    return *this;
}

bool PathCorridor::Init(const dtNavMesh* mesh, int capacity)
{
    // Drops the old buffer before the arguments are checked, so after a failed Init the capacity
    // is 0 and Reset or SetCorridor store no polygons.
    Release();
    if (mesh == nullptr || capacity <= 0)
        return false;
    m_Path = static_cast<dtPolyRef*>(NavMeshAllocate(sizeof(dtPolyRef) * (size_t)capacity));
    if (m_Path == nullptr)
        return false;
    m_Mesh = mesh;
    m_Capacity = capacity;
    m_PathCount = 0;
    m_Flags = kCorridorValid;
    m_ChangeStamp = mesh->getChangeStamp();
    return true;
}

void PathCorridor::Release()
{
    NavMeshFree(m_Path);
    m_Path = nullptr;
    m_PathCount = 0;
    m_Capacity = 0;
}

void PathCorridor::Reset(dtPolyRef ref, const Vector3f& position)
{
    // Position and target coincide on one polygon: a corridor with nowhere to go, yet valid.
    m_Position = position;
    m_Target = position;
    m_PathCount = 0;
    if (m_Capacity > 0)
    {
        m_Path[0] = ref;
        m_PathCount = 1;
    }
    m_Flags = kCorridorValid;
    if (m_Mesh != nullptr)
        m_ChangeStamp = m_Mesh->getChangeStamp();
}

void PathCorridor::SetCorridor(const Vector3f& target, const dtNavMeshQuery* query, const dtPolyRef* path, int count,
                               bool partial)
{
    count = dtMax(0, dtMin(count, m_Capacity));
    m_Target = target;
    // Uses memmove, so the given path may overlap the corridor's own buffer.
    if (count > 0)
        std::memmove(m_Path, path, (size_t)count * sizeof(dtPolyRef));
    m_PathCount = count;
    m_Flags = (uint8_t)((count > 0 ? kCorridorValid : 0) | (partial ? kCorridorPartial : 0));
    float height = 0.0f;
    // Puts the target on the surface of the last polygon. Without a query, or when the height
    // lookup fails, the given height stays.
    if (count > 0 && query != nullptr && dtStatusSucceed(query->getPolyHeight(m_Path[count - 1], &m_Target.x, &height)))
        m_Target.y = height;
}

void PathCorridor::SnapToTarget()
{
    m_Position = m_Target;
    if (m_PathCount > 1)
    {
        // Keeps the polygon that belongs to the target, as the agent now stands there.
        m_Path[0] = m_Path[m_PathCount - 1];
        m_PathCount = 1;
    }
}

bool PathCorridor::IsStale() const
{
    // A stamp of 0 counts as stale whatever the mesh says; MarkSearchStale writes that same value
    // for a search.
    return m_ChangeStamp == 0 || m_Mesh == nullptr || m_ChangeStamp != m_Mesh->getChangeStamp();
}

void PathCorridor::MovePosition(const Vector3f& position, const dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    // Height is left out of the comparison, because the surface decides it: a purely vertical move
    // does nothing.
    if (position.x == m_Position.x && position.z == m_Position.z)
        return;
    float result[3];
    dtPolyRef visited[kMaxSurfaceVisited];
    int visitedCount = 0;
    // An empty path has no polygon to start from and is treated like a failed query: the corridor
    // turns invalid and the position stays.
    const dtStatus status = m_PathCount > 0 ? query->moveAlongSurface(m_Path[0], &m_Position.x, &position.x, filter,
                                                                      result, visited, &visitedCount,
                                                                      kMaxSurfaceVisited)
                                            : DT_FAILURE;
    if (dtStatusFailed(status))
    {
        SetValid(false);
        return;
    }
    m_PathCount = MergeCorridorStartMoved(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
    const float oldHeight = m_Position.y;
    m_Position = Vector3f(result[0], result[1], result[2]);
    float height = 0.0f;
    // The move along the surface does not settle the height, so it is looked up on the first
    // polygon, which after the merge is the one the agent reached. If that fails, the old height
    // is kept.
    m_Position.y = dtStatusSucceed(query->getPolyHeight(m_Path[0], result, &height)) ? height : oldHeight;
}

void PathCorridor::MoveTargetPosition(const Vector3f& target, const dtNavMeshQuery* query,
                                      const dtQueryFilter* filter)
{
    float result[3];
    dtPolyRef visited[kMaxSurfaceVisited];
    int visitedCount = 0;
    // Same steps as MovePosition, from the other end: the walk starts at the last polygon, and the
    // merge appends there.
    const dtStatus status = m_PathCount > 0 ? query->moveAlongSurface(m_Path[m_PathCount - 1], &m_Target.x, &target.x,
                                                                      filter, result, visited, &visitedCount,
                                                                      kMaxSurfaceVisited)
                                            : DT_FAILURE;
    if (dtStatusFailed(status))
    {
        SetValid(false);
        return;
    }
    m_PathCount = MergeCorridorEndMoved(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
    const float oldHeight = m_Target.y;
    m_Target = Vector3f(result[0], result[1], result[2]);
    float height = 0.0f;
    m_Target.y = dtStatusSucceed(query->getPolyHeight(m_Path[m_PathCount - 1], result, &height)) ? height : oldHeight;
}

dtStatus PathCorridor::FindCorners(Vector3f* corners, uint8_t* flags, dtPolyRef* refs, int* cornerCount,
                                   int maxCorners, const dtNavMeshQuery* query) const
{
    *cornerCount = 0;
    // The local vertex array holds 16 corners, so a larger request is cut. The caller's flags and
    // refs need room for maxCorners entries even if fewer come back, as the query writes to them
    // directly.
    maxCorners = dtMin(maxCorners, kMaxCornersAsked);
    if (maxCorners <= 0 || m_PathCount <= 0)
        return DT_FAILURE | DT_INVALID_PARAM;
    float verts[kMaxCornersAsked * 3];
    int n = 0;
    const dtStatus status = query->findStraightPath(&m_Position.x, &m_Target.x, m_Path, m_PathCount, verts, flags,
                                                    refs, &n, maxCorners);
    if (dtStatusFailed(status))
        return status;
    // Drop the corners the agent already stands on; an off-mesh connection's start stays,
    // as the link trigger needs it.
    int first = 0;
    while (first < n && (flags[first] & kStraightPathOffMeshConnection) == 0 &&
           dtVdist2DSqr(&verts[first * 3], &m_Position.x) <= kCornerReachedDistance * kCornerReachedDistance)
        ++first;
    int count = 0;
    for (int i = first; i < n; ++i)
    {
        // Closes the gap left by the dropped corners. Since count does not exceed i, flags and
        // refs can be shifted within the same arrays.
        corners[count] = Vector3f(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2]);
        flags[count] = flags[i];
        refs[count] = refs[i];
        ++count;
        // Stops at the first off-mesh connection, since what follows lies beyond the link and
        // cannot be steered to directly.
        if ((flags[count - 1] & kStraightPathOffMeshConnection) != 0)
            break;
    }
    *cornerCount = count;
    // Passes on the partial mark, so the caller can tell that the corners do not lead to the
    // target.
    return DT_SUCCESS | (status & DT_PARTIAL_RESULT);
}

void PathCorridor::OptimizePathVisibility(const Vector3f& next, const dtNavMeshQuery* query,
                                          const dtQueryFilter* filter)
{
    if (m_PathCount <= 0)
        return;
    float t = 0.0f, normal[3];
    dtPolyRef visited[kMaxVisibilityVisited];
    int visitedCount = 0;
    const dtStatus status = query->raycast(m_Path[0], &m_Position.x, &next.x, filter, &t, normal, visited,
                                           &visitedCount, kMaxVisibilityVisited);
    // A ray that meets no wall reports a t far above 1, so the test accepts it along with hits in
    // the last hundredth. With a single visited polygon there is nothing to shorten.
    if (dtStatusSucceed(status) && visitedCount > 1 && t > 0.99f)
        m_PathCount = MergeCorridorStartShortcut(m_Path, m_PathCount, m_Capacity, visited, visitedCount);
}

bool PathCorridor::OptimizePathTopology(dtNavMeshQuery* query, const dtQueryFilter* filter)
{
    if (m_PathCount < 3)
        return false;
    // A query holds one sliced search at a time, so one still in progress on the same query is
    // lost here.
    query->initSlicedFindPath(m_Path[0], m_Path[m_PathCount - 1], &m_Position.x, &m_Target.x, filter);
    const dtStatus status = query->updateSlicedFindPath(kTopologyIterations, nullptr);
    // A search not finished within 8 iterations is given up and the path stays, which keeps the
    // cost per call small.
    if (!dtStatusSucceed(status))
        return false;
    dtPolyRef result[kTopologyPath];
    int resultCount = 0;
    if (dtStatusFailed(query->finalizeSlicedFindPathPartial(m_Path, m_PathCount, result, &resultCount, kTopologyPath)) ||
        resultCount <= 0)
        return false;
    // The result may cover just the first 8 polygons; the merge joins it to the old path at the
    // furthest one they share.
    m_PathCount = MergeCorridorStartShortcut(m_Path, m_PathCount, m_Capacity, result, resultCount);
    return true;
}

// Cuts the path up to and including the connection and moves the agent to its far end. For path A
// C B and connection C, the loop stops with prevRef A, polyRef C and npos 2, leaving B. prevRef
// tells the mesh from which side the link is entered, and so which end is start.
bool PathCorridor::MoveOverOffMeshConnection(dtPolyRef connection, const dtNavMeshQuery* query, Vector3f& start,
                                             Vector3f& end)
{
    if (m_PathCount <= 0)
        return false;
    dtPolyRef prevRef = 0, polyRef = m_Path[0];
    int npos = 0;
    while (npos < m_PathCount && polyRef != connection)
    {
        prevRef = polyRef;
        polyRef = m_Path[npos];
        ++npos;
    }
    // Also a connection in the last place: there is nothing to land on behind it.
    if (npos == m_PathCount)
        return false;
    std::memmove(m_Path, m_Path + npos, (size_t)(m_PathCount - npos) * sizeof(dtPolyRef));
    m_PathCount -= npos;
    const dtNavMesh* mesh = query->getAttachedNavMesh();
    if (mesh == nullptr || dtStatusFailed(mesh->getOffMeshConnectionPolyEndPoints(prevRef, polyRef, &start.x, &end.x)))
        return false;
    // Set after the end points are known; if their lookup fails, the path is already shortened but
    // the position is unchanged.
    m_Position = end;
    return true;
}

// ---- Path queue ----------------------------------------------------------------------------

PathQueue::~PathQueue()
{
    Release();
}

void PathQueue::Release()
{
    for (Slot& slot : m_Slots)
    {
        NavMeshFree(slot.path);
        slot.path = nullptr;
        // Clearing the handles makes outstanding requests unknown, so asking for their status
        // gives DT_FAILURE.
        slot.handle = 0;
        slot.status = 0;
    }
    if (m_Query != nullptr)
        dtFreeNavMeshQuery(m_Query);
    m_Query = nullptr;
    m_Mesh = nullptr;
}

bool PathQueue::Init(int pathSize, int searchNodes, const dtNavMesh* mesh)
{
    Release();
    if (mesh == nullptr || pathSize <= 0)
        return false;
    m_Query = dtAllocNavMeshQuery();
    if (m_Query == nullptr || dtStatusFailed(m_Query->init(mesh, searchNodes)))
        return Release(), false;
    m_PathSize = pathSize;
    for (Slot& slot : m_Slots)
    {
        slot.path = static_cast<dtPolyRef*>(NavMeshAllocate(sizeof(dtPolyRef) * (size_t)pathSize));
        // Release gives back the query and the paths allocated so far, so a failed Init leaves the
        // queue empty and Request answers 0.
        if (slot.path == nullptr)
            return Release(), false;
        slot.pathCount = 0;
        slot.keepAlive = 0;
    }
    m_Mesh = mesh;
    m_QueueHead = 0;
    return true;
}

PathQueue::Slot* PathQueue::FindSlot(uint32_t handle)
{
    return const_cast<Slot*>(static_cast<const PathQueue*>(this)->FindSlot(handle));
}

const PathQueue::Slot* PathQueue::FindSlot(uint32_t handle) const
{
    // Handle 0 marks a free slot, so without this test a lookup of 0 would find one.
    if (handle == 0)
        return nullptr;
    for (const Slot& slot : m_Slots)
        if (slot.handle == handle)
            return &slot;
    return nullptr;
}

uint32_t PathQueue::Request(dtPolyRef startRef, dtPolyRef endRef, const Vector3f& startPos, const Vector3f& endPos,
                            const dtQueryFilter& filter)
{
    if (m_Query == nullptr)
        return 0;
    for (Slot& slot : m_Slots)
    {
        if (slot.handle != 0)
            continue;
        slot.handle = m_NextHandle;
        // Wraps to 1, skipping 0, which stands for a free slot and for a refused request.
        m_NextHandle = m_NextHandle == UINT32_MAX ? 1u : m_NextHandle + 1;
        slot.startPos = startPos;
        slot.endPos = endPos;
        slot.startRef = startRef;
        slot.endRef = endRef;
        slot.filter = filter;
        slot.pathCount = 0;
        // Status 0 means waiting: the search itself starts in Update, not here.
        slot.status = 0;
        slot.changeStamp = 0;
        slot.keepAlive = 0;
        return slot.handle;
    }
    return 0;
}

// Goes round the slots from m_QueueHead and shares one budget between them. With 100 iterations, a
// search that ends after 30 leaves 70 for the next. The slots share one query, which holds a
// single sliced search, so an unfinished one must keep the head until it ends.
void PathQueue::Update(int iterations)
{
    m_LastIterations = 0;
    if (m_Query == nullptr)
        return;
    int left = iterations;
    for (int i = 0; i < kSlotCount; ++i)
    {
        Slot& slot = m_Slots[m_QueueHead % kSlotCount];
        if (slot.handle == 0)
        {
            ++m_QueueHead;
            continue;
        }
        if (dtStatusSucceed(slot.status) || dtStatusFailed(slot.status))
        {
            // A finished result that is not collected ages each time it is passed and is freed in
            // the end, so abandoned requests cannot fill the queue.
            if (++slot.keepAlive > kKeepAlive)
            {
                slot.handle = 0;
                slot.status = 0;
            }
            ++m_QueueHead;
            continue;
        }
        if (slot.status == 0)
        {
            slot.status = m_Query->initSlicedFindPath(slot.startRef, slot.endRef, &slot.startPos.x, &slot.endPos.x,
                                                      &slot.filter);
            // Taken at the start of the search, so a mesh change while it runs shows as a
            // difference later.
            slot.changeStamp = m_Mesh->getChangeStamp();
        }
        if (dtStatusInProgress(slot.status))
        {
            int used = 0;
            slot.status = m_Query->updateSlicedFindPath(left, &used);
            left -= used;
            m_LastIterations += used;
        }
        // Turns the finished search into a polygon list; the query's state is then free for the
        // next slot.
        if (dtStatusSucceed(slot.status))
            slot.status = m_Query->finalizeSlicedFindPath(slot.path, &slot.pathCount, m_PathSize);
        // The slot that used up the budget is served first next time.
        if (left <= 0)
            break;
        ++m_QueueHead;
    }
}

dtStatus PathQueue::GetRequestStatus(uint32_t handle) const
{
    const Slot* slot = FindSlot(handle);
    return slot != nullptr ? slot->status : DT_FAILURE;
}

// Collecting frees the slot, so a handle works once. A known handle gets DT_SUCCESS however the
// search went, so read GetRequestStatus beforehand. Details such as a partial result are saved
// before the status is cleared.
dtStatus PathQueue::GetPathResult(uint32_t handle, dtPolyRef* path, int* count, int maxPath, int32_t* stamp)
{
    Slot* slot = FindSlot(handle);
    if (slot == nullptr)
        return DT_FAILURE;
    const dtStatus details = slot->status & DT_STATUS_DETAIL_MASK;
    slot->handle = 0;
    slot->status = 0;
    const int n = dtMax(0, dtMin(slot->pathCount, maxPath));
    if (n > 0)
        std::memcpy(path, slot->path, (size_t)n * sizeof(dtPolyRef));
    *count = n;
    if (stamp != nullptr)
        *stamp = slot->changeStamp;
    return DT_SUCCESS | details;
}

void PathQueue::MarkSearchStale(uint32_t handle)
{
    Slot* slot = FindSlot(handle);
    // Affects a search in progress; a waiting one takes its stamp when it starts, and a finished
    // one keeps its own.
    if (slot != nullptr && dtStatusInProgress(slot->status))
        slot->changeStamp = 0;
}

// ---- Local boundary ------------------------------------------------------------------------

void LocalBoundary::Reset()
{
    // Puts the centre far away from real positions, as a mark that no boundary has been gathered.
    m_Center = Vector3f(FLT_MAX, FLT_MAX, FLT_MAX);
    m_SegmentCount = 0;
}

// Keeps the segments in order of rising distance. With distances 1, 4 and 9, a new 2 goes to index
// 1 and the others move up. In a full list the last and furthest one drops out, and a newcomer at
// least as far as that is ignored.
void LocalBoundary::AddSegment(float distanceSq, const Vector3f& start, const Vector3f& end)
{
    int at;
    if (m_SegmentCount == 0)
        at = 0;
    else if (distanceSq >= m_Segments[m_SegmentCount - 1].distanceSq)
    {
        if (m_SegmentCount >= kMaxSegments)
            return;
        at = m_SegmentCount;
    }
    else
    {
        at = 0;
        while (at < m_SegmentCount && distanceSq > m_Segments[at].distanceSq)
            ++at;
        const int moved = dtMin(m_SegmentCount - at, kMaxSegments - 1 - at);
        if (moved > 0)
            std::memmove(&m_Segments[at + 1], &m_Segments[at], sizeof(Segment) * (size_t)moved);
    }
    m_Segments[at] = Segment{start, end, distanceSq};
    m_SegmentCount = dtMin(m_SegmentCount + 1, kMaxSegments);
}

void LocalBoundary::Update(dtPolyRef ref, const Vector3f& position, float range, const dtNavMeshQuery* query,
                           const dtQueryFilter* filter)
{
    constexpr int kMaxLocalPolys = 16;
    constexpr int kMaxWallSegments = 18;
    if (ref == 0)
    {
        Reset();
        return;
    }
    m_Center = position;
    dtPolyRef polys[kMaxLocalPolys];
    int polyCount = 0;
    // The count starts at 0, so a query that finds nothing leaves the boundary without segments.
    query->findLocalNeighbourhood(ref, &position.x, range, filter, polys, nullptr, &polyCount, kMaxLocalPolys);
    m_SegmentCount = 0;
    const dtNavMesh* mesh = query->getAttachedNavMesh();
    for (int j = 0; j < polyCount; ++j)
    {
        float segments[kMaxWallSegments * 6];
        dtPolyRef neighbours[kMaxWallSegments];
        int segmentCount = 0;
        // Asking for neighbours makes the query return portals along with walls; a wall has
        // neighbour 0. A segment is six floats, start then end.
        query->getPolyWallSegments(polys[j], filter, segments, neighbours, &segmentCount, kMaxWallSegments);
        for (int k = 0; k < segmentCount; ++k)
        {
            // A portal into a polygon the agent may enter is no wall.
            if (neighbours[k] != 0 && mesh != nullptr && filter->passFilter(*mesh, neighbours[k]))
                continue;
            const float* s = &segments[k * 6];
            float t = 0.0f;
            const float distanceSq = dtDistancePtSegSqr2D(&position.x, s, s + 3, t);
            // A polygon can reach into the range while some of its edges lie outside, so the
            // distance is tested per segment, on the horizontal plane.
            if (distanceSq > range * range)
                continue;
            AddSegment(distanceSq, Vector3f(s[0], s[1], s[2]), Vector3f(s[3], s[4], s[5]));
        }
    }
}
} // namespace Ormel
