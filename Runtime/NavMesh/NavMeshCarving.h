#pragma once
// The carving state the navigation manager owns: one entry per carving obstacle (the box it
// was last cut with and that box's world bounds) and the bounds of cuts that must be undone.
// Each frame's pass re-cuts every tile touched by an obstacle that moved past its threshold or
// by pending bounds: the tile is restored from the scene's navigation-mesh asset and, when
// obstacles overlap it, cut round all of them and built again in the tile format, so the
// core's tile checks see every tile carving makes.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/NavMeshCore.h"

class NavMeshObstacle;
class NavMesh;

namespace Ormel
{
class CarvingPolyMesh;
struct CarvingHull;

// The most ground polygons a carved tile may hold.
constexpr int kCarvingMaxTilePolygons = 4096;

// The most ground polygons a carved tile of this mesh may hold: 4096, or fewer when the mesh's
// polygon references have too few bits for them and the tile's connections.
int CarvingPolygonLimit(const dtNavMesh& mesh, const dtMeshHeader& header);

enum class CarvedTileResult
{
    kBuilt,
    kTooManyPolygons,
    kTooManyVertices,
    kOutOfMemory,
};

// Builds the data of a tile whose ground polygons are the finished carving mesh (vertices
// relative to centre) and whose off-mesh connections are the restored tile's. The data comes
// from NavMeshAllocate; the caller owns it.
CarvedTileResult BuildCarvedTileData(const dtMeshTile& restored, const CarvingPolyMesh& carved, const float* centre,
                                     unsigned char** data, int* dataSize);

// The hull of a box (local-to-world matrix, half-size) grown by the agents' radius R
// horizontally and height H downwards, with planes relative to centre. False (no hull) when
// an axis of the matrix is too short (a zero scale).
bool BuildCarvingHull(const Matrix4x4f& matrix, const Vector3f& halfSize, const Vector3f& boundsMin,
                      const Vector3f& boundsMax, float radius, float height, const float* centre, CarvingHull& hull);
} // namespace Ormel

class NavMeshCarving
{
public:
    NavMeshCarving();

    // A new entry has a zero box and empty bounds; the obstacle's change flags make the next
    // pass cut it.
    int AddEntry(NavMeshObstacle& obstacle);
    // Its bounds become pending (its tiles are restored next pass); the last entry moves into
    // the gap and its obstacle is told the new index.
    void RemoveEntry(int index);
    // Answers whether any tile was replaced.
    bool CarvePass();

    size_t GetEntryCount() const { return m_Entries.size(); }
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    struct Entry
    {
        Matrix4x4f matrix;
        Vector3f halfSize;
        Vector3f boundsMin;
        Vector3f boundsMax;
        NavMeshObstacle* obstacle;
    };
    struct Bounds
    {
        Vector3f min;
        Vector3f max;
    };

    void Refresh(Entry& entry);
    void CutTile(NavMesh& asset, Ormel::dtNavMesh& mesh, int slot, const dynamic_array<const Entry*>& entries);

    dynamic_array<Entry> m_Entries;
    dynamic_array<Bounds> m_Pending;
};
