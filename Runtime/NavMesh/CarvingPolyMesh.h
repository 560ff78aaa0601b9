#pragma once
// The polygon mesh that obstacle carving cuts: one tile's vertices and ground polygons,
// loaded, cut by convex hulls (each hull the planes round one obstacle, already widened by
// the agent's size), the remainders triangulated and merged back into convex polygons of at
// most six vertices, and read back to build the new tile.
//
// Vertices are welded on a fine grid (the step divides 1 a whole number of times) through a
// hash of 4096 buckets chained by 16-bit vertex index, so a mesh holds at most 65535 vertices:
// adding beyond that fails and marks the mesh as overflowed instead of corrupting the chains.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector3.h"

namespace Ormel
{
constexpr int kCarvingMaxPolyVerts = 6;
constexpr int kCarvingMaxHullPlanes = 12;
// The most vertices a mesh can hold: index 0xFFFF ends a welding chain.
constexpr int kCarvingMaxVertices = 0xFFFF;
constexpr uint16_t kCarvingNoVertex = 0xFFFF;

// 26 bytes. Neighbour slot k belongs to the edge from vertex slot k to k + 1 (cyclic):
// 0 no neighbour, n + 1 polygon n.
struct CarvingPolygon
{
    uint16_t neighbours[kCarvingMaxPolyVerts];
    uint16_t vertices[kCarvingMaxPolyVerts];
    uint8_t vertexCount;
    // 0 loaded from the tile, 1 made by carving.
    uint8_t isNew;
};
static_assert(sizeof(CarvingPolygon) == 26, "the polygon record has no padding");

// A point p is inside the hull when d + normal . p is negative for every plane.
struct CarvingHull
{
    int planeCount = 0;
    float planes[kCarvingMaxHullPlanes][4] = {}; // normal x, y, z, d

    bool AddPlane(float nx, float ny, float nz, float d);
};

// Merges two convex polygons (at most six vertices together after the merge) sharing an edge
// in opposite directions, exactly equal points, when every vertex of the union turns by more
// than 0.01 on x and z. The merged count, or 0 when they do not merge.
int MergeCarvingPolygons(const Vector3f* a, int na, const Vector3f* b, int nb, Vector3f* merged);

class CarvingPolyMesh
{
public:
    // The welding step is 1 / (the integer part of 1 / stepHint), that part kept within 1 to
    // 2^24 so that any hint (zero, negative, huge, not a number) gives a usable grid. A hint
    // that is the float nearest 1 / n gives 1 / n (1 / 0.001f is a hair below 1000).
    explicit CarvingPolyMesh(float stepHint);
    CarvingPolyMesh(const CarvingPolyMesh&) = delete;
    CarvingPolyMesh& operator=(const CarvingPolyMesh&) = delete;

    void Reserve(int vertexCount, int polygonCount);
    // Quantises the point and appends it without looking for an equal vertex (loaded vertices
    // keep their tile indices). kCarvingNoVertex when the mesh is full.
    uint16_t AddVertex(const Vector3f& point);
    // The first vertex equal to the quantised point, else a new one; kCarvingNoVertex when a
    // new one is needed and the mesh is full.
    uint16_t WeldVertex(const Vector3f& point);
    // count at most 6; the polygon is loaded (not new) and has no neighbours.
    void AddPolygon(const uint16_t* vertices, int sourceIndex, int count);
    // Welds each point; the polygon is new. False (nothing added) when the mesh is full.
    bool AddWeldedPolygon(const Vector3f* points, int count, int sourceIndex);

    // Removes the inside of every hull from every polygon; true when any polygon was cut.
    // Stops early, answering true, when the vertices overflow (see HasOverflowed).
    bool SubtractHulls(const CarvingHull* hulls, int hullCount);
    // Drops unused vertices and rebuilds the neighbour slots of polygons sharing an edge.
    void Finalize();

    bool HasOverflowed() const { return m_Overflowed; }
    float GetStep() const { return m_Step; }
    int GetVertexCount() const { return (int)m_Vertices.size(); }
    int GetPolygonCount() const { return (int)m_Polygons.size(); }
    const Vector3f& GetVertex(int i) const { return m_Vertices[(size_t)i]; }
    const CarvingPolygon& GetPolygon(int i) const { return m_Polygons[(size_t)i]; }
    int GetSourceIndex(int i) const { return m_Sources[(size_t)i]; }

private:
    struct Quantised
    {
        Vector3f point;
        uint32_t bucket;
    };
    Quantised Quantise(const Vector3f& point) const;
    uint16_t Append(const Quantised& q);
    // Cuts polygon index by the hull: false when the hull misses it. The remainder outside
    // the hull goes to m_Triangles and is merged there.
    bool CutPolygon(int index, const CarvingHull& hull);
    void ClipByHull(const CarvingHull& hull);
    void Triangulate(const Vector3f* poly, int count, const CarvingHull& hull);
    void MergeTriangles();

    float m_Step;
    float m_InverseStep;
    bool m_Overflowed = false;
    dynamic_array<CarvingPolygon> m_Polygons;
    dynamic_array<Vector3f> m_Vertices;
    dynamic_array<int32_t> m_Sources;
    dynamic_array<uint16_t> m_BucketHeads;
    // The next vertex of the same bucket, by vertex index (0xFFFF ends a chain); it grows with
    // the vertices, never past 65535 entries.
    dynamic_array<uint16_t> m_Chain;

    // Scratch, reused across polygons. A polygon of six clipped by twelve planes has at most
    // eighteen points: the clipping needs no allocation.
    struct ClipVertex
    {
        Vector3f point;
        uint8_t label; // the edge that ends here: a polygon edge, or 0x80 + plane index
    };
    struct ClipPolygon
    {
        static constexpr int kCapacity = 32;
        ClipVertex vertices[kCapacity];
        int count = 0;

        bool empty() const { return count == 0; }
        size_t size() const { return (size_t)count; }
        void clear() { count = 0; }
        bool push_back(const ClipVertex& v) { return count < kCapacity ? (vertices[count++] = v, true) : false; }
        ClipVertex& operator[](size_t i) { return vertices[i]; }
        const ClipVertex& operator[](size_t i) const { return vertices[i]; }
    };
    ClipPolygon m_Clip;
    ClipPolygon m_ClipNext;
    // Merged remainders: each up to 6 points, with their count.
    struct Piece
    {
        Vector3f points[kCarvingMaxPolyVerts];
        int count;
    };
    dynamic_array<Piece> m_Pieces;
};
} // namespace Ormel
