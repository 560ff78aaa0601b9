#pragma once
// Queries over the navigation mesh: nearest polygon, polygon heights, the sliced path search,
// straight paths, surface moves, ray casts and wall segments. Run-time connections are reached
// through their links like off-mesh connection polygons. Each query object keeps its own node
// pools, so worker jobs each use their own; the mesh is only read.

#include <cstdint>

#include <recastnavigation/DetourNode.h>

#include "Runtime/NavMesh/NavMeshCore.h"

namespace Ormel
{
// Straight-path vertex flags.
constexpr uint8_t kStraightPathStart = 0x01;
constexpr uint8_t kStraightPathEnd = 0x02;
constexpr uint8_t kStraightPathOffMeshConnection = 0x04;
// Straight-path options: a vertex at every area change, or at every polygon edge crossed.
constexpr int kStraightPathAreaCrossings = 0x01;
constexpr int kStraightPathAllCrossings = 0x02;

// Which polygons may be entered and what their areas cost.
class dtQueryFilter
{
public:
    dtQueryFilter();

    bool passFilter(dtPolyRef ref, const dtMeshTile* tile, const dtPoly* poly) const
    {
        (void)ref;
        (void)tile;
        return (poly->flags & m_includeFlags) != 0;
    }
    bool passRuntimeConnection(const dtRuntimeConnection& con) const
    {
        return (con.polyFlags & m_includeFlags) != 0 && con.firstLink != -1;
    }
    // Any reference: polygons, static and run-time connections; false for unknown ones.
    bool passFilter(const dtNavMesh& mesh, dtPolyRef ref) const;
    // The cost factor of a reference; the largest float for an unknown one.
    float getCostFactor(const dtNavMesh& mesh, dtPolyRef ref) const;

    float getAreaCost(int area) const { return m_areaCost[area & (kNavMeshAreaCount - 1)]; }
    void setAreaCost(int area, float cost) { m_areaCost[area & (kNavMeshAreaCount - 1)] = cost; }
    uint32_t getIncludeFlags() const { return m_includeFlags; }
    void setIncludeFlags(uint32_t flags) { m_includeFlags = flags; }

private:
    float m_areaCost[kNavMeshAreaCount];
    uint32_t m_includeFlags;
};

// The ground height under a point on a polygon, asked for every ground polygon while set.
class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    virtual dtStatus getHeight(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* height) const = 0;
};

class dtNavMeshQuery
{
public:
    dtNavMeshQuery();
    ~dtNavMeshQuery();
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    // maxNodes 0 makes a query without a path search (the per-job queries).
    dtStatus init(const dtNavMesh* nav, int maxNodes);
    const dtNavMesh* getAttachedNavMesh() const { return m_nav; }
    void setHeightQuery(const dtHeightQuery* query) { m_heightQuery = query; }
    const dtHeightQuery* getHeightQuery() const { return m_heightQuery; }
    // The path search's nodes (positions, costs), as the last search left them.
    const dtNodePool* getNodePool() const { return m_nodePool; }

    dtStatus findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                             dtPolyRef* nearestRef, float* nearestPt) const;
    dtStatus queryPolygons(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                           dtPolyRef* polys, int* polyCount, int maxPolys) const;
    dtStatus closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const;
    dtStatus closestPointOnPolyBoundary(dtPolyRef ref, const float* pos, float* closest) const;
    dtStatus getPolyHeight(dtPolyRef ref, const float* pos, float* height) const;
    bool isValidPolyRef(dtPolyRef ref, const dtQueryFilter* filter) const;

    dtStatus initSlicedFindPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                const dtQueryFilter* filter);
    dtStatus updateSlicedFindPath(int maxIter, int* doneIters);
    dtStatus finalizeSlicedFindPath(dtPolyRef* path, int* pathCount, int maxPath);
    dtStatus finalizeSlicedFindPathPartial(const dtPolyRef* existing, int existingSize, dtPolyRef* path,
                                           int* pathCount, int maxPath);

    dtStatus findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                              float* straightPath, uint8_t* straightPathFlags, dtPolyRef* straightPathRefs,
                              int* straightPathCount, int maxStraightPath, int options = 0) const;
    dtStatus moveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                              const dtQueryFilter* filter, float* resultPos, dtPolyRef* visited, int* visitedCount,
                              int maxVisitedSize) const;
    // t is FLT_MAX when the ray ends inside the mesh; the hit normal is zero then.
    dtStatus raycast(dtPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter* filter,
                     float* t, float* hitNormal, dtPolyRef* path, int* pathCount, int maxPath) const;
    // The polygons around a circle that do not overlap one another, with their parents.
    dtStatus findLocalNeighbourhood(dtPolyRef startRef, const float* centerPos, float radius,
                                    const dtQueryFilter* filter, dtPolyRef* resultRef, dtPolyRef* resultParent,
                                    int* resultCount, int maxResult) const;
    // The ray cast that prices the way: the hit fraction (1 when the segment ends on the mesh),
    // the hit normal (zero without a hit), the flags of the polygon where it stopped, the area
    // cost over the part of the segment inside each polygon, and the height at the reached point.
    dtStatus raycastCost(dtPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter* filter,
                         float* t, float* hitNormal, uint32_t* hitFlags, float* cost, float* height) const;
    dtStatus getPolyWallSegments(dtPolyRef ref, const dtQueryFilter* filter, float* segmentVerts,
                                 dtPolyRef* segmentRefs, int* segmentCount, int maxSegments) const;

    // The portal between two neighbouring references (polygons or connections).
    dtStatus getPortalPoints(dtPolyRef from, dtPolyRef to, float* left, float* right, uint8_t* fromType,
                             uint8_t* toType) const;

private:
    struct QueryData
    {
        dtStatus status;
        dtNode* lastBestNode;
        float lastBestNodeCost;
        dtPolyRef startRef, endRef;
        float startPos[3], endPos[3];
        const dtQueryFilter* filter;
        uint32_t tileGeneration;
    };

    // The polygon height with the attached height query, if any.
    bool polyHeight(const dtMeshTile* tile, const dtPoly* poly, const float* pos, float* height) const;
    void closestPointOnPolyUnchecked(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const;
    // The search's heuristic distance from the end position to a reference.
    float heuristicDistance(dtPolyRef ref, const float* endPos) const;
    float polygonHeuristic(const dtMeshTile* tile, const dtPoly* poly, const float* endPos) const;
    bool searchPortal(dtPolyRef from, dtPolyRef to, float* left, float* right) const;
    // Both finalisers: the path to the last best node, or (with an existing path) to the
    // furthest of its polygons the search reached.
    dtStatus finishSlicedFindPath(const dtPolyRef* existing, int existingSize, dtPolyRef* path, int* pathCount,
                                  int maxPath);

    const dtNavMesh* m_nav;
    const dtHeightQuery* m_heightQuery;
    dtNodePool* m_nodePool;
    dtNodePool* m_tinyNodePool;
    dtNodeQueue* m_openList;
    QueryData m_query;
};

dtNavMeshQuery* dtAllocNavMeshQuery();
void dtFreeNavMeshQuery(dtNavMeshQuery* query);
} // namespace Ormel
