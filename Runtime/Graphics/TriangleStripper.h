#pragma once
// The machinery of BuildTriangleStrip: the triangles' adjacency, a greedy stripper that grows
// strips from the least connected triangles and joins them into one, and the two containers
// it works with. Used on one thread at a time; every buffer lives as long as the stripper.

#include <cstdint>

#include "Runtime/Core/Containers/DynamicArray.h"

// A chain of blocks of 32-bit values: the first holds 4096 bytes, each further block twice
// the one before, so appending never moves what is stored.
class ChunkedIntArray
{
public:
    ChunkedIntArray() = default;
    ~ChunkedIntArray();
    ChunkedIntArray(const ChunkedIntArray&) = delete;
    ChunkedIntArray& operator=(const ChunkedIntArray&) = delete;

    void Add(uint32_t value);
    size_t GetCount() const { return m_Count; }
    // Every value, in order, into one array (left empty when nothing was stored).
    void Collapse(dynamic_array<uint32_t>& out) const;

private:
    struct Block
    {
        uint32_t* values;
        size_t capacity;
        size_t used;
    };
    dynamic_array<Block> m_Blocks;
    size_t m_Count = 0;
};

// Orders 32-bit keys by a least-significant-byte radix sort and answers the permutation (the
// ranks: key indices in ascending key order). Each pass is stable, and a call with as many
// keys as the call before starts from that call's order, so sorting by one key and then by
// another orders by the second, then the first.
class RadixSorter
{
public:
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool signedKeys);

private:
    dynamic_array<uint32_t> m_Ranks;
    dynamic_array<uint32_t> m_Other;
    uint32_t m_PreviousCount = 0;
};

// link[e] of a triangle: the neighbour across its edge e in bits 0-29 and the number of that
// edge inside the neighbour in bits 30-31; kNoNeighbour for a border edge. Edge 0 joins
// vertices 0 and 1, edge 1 vertices 0 and 2, edge 2 vertices 1 and 2.
struct AdjacentTriangle
{
    static const uint32_t kNoNeighbour = 0xFFFFFFFFu;
    static const uint32_t kTriangleBits = 0x3FFFFFFFu;

    uint32_t vertex[3];
    uint32_t link[3];

    // The number of the edge joining a and b (either direction), or -1.
    int FindEdge(uint32_t a, uint32_t b) const;
    // The vertex that is neither a nor b.
    uint32_t OppositeVertex(uint32_t a, uint32_t b) const;
    // Whether from -> to runs along the triangle's own winding.
    bool HasDirectedEdge(uint32_t from, uint32_t to) const;
};

class TriangleAdjacency
{
public:
    // False when an edge is shared by three or more triangles.
    bool Build(const uint32_t* indices, uint32_t triangleCount);

    const AdjacentTriangle& GetTriangle(uint32_t index) const { return m_Triangles[index]; }
    uint32_t GetTriangleCount() const { return (uint32_t)m_Triangles.size(); }

private:
    dynamic_array<AdjacentTriangle> m_Triangles;
};

// What the stripper made: after joining, always one strip.
struct StripperResult
{
    uint32_t stripCount = 0;
    const uint32_t* lengths = nullptr;
    const uint32_t* indices = nullptr;
};

class TriangleStripper
{
public:
    // The largest number of triangles a link can name.
    static const uint32_t kMaxTriangles = AdjacentTriangle::kTriangleBits;

    // False for more than kMaxTriangles triangles and when the adjacency cannot be built.
    bool Init(const uint32_t* indices, uint32_t triangleCount);
    // False without a successful Init. The result points into the stripper.
    bool Compute(StripperResult& result);

private:
    uint32_t FindLongestStrip(uint32_t triangle);
    uint32_t GrowStrip(uint32_t triangle, uint32_t oldest, uint32_t middle, uint32_t* vertices, uint32_t* triangles,
                       uint8_t* tags, bool flag) const;
    void JoinStrips(StripperResult& result);

    TriangleAdjacency m_Adjacency;
    bool m_HasAdjacency = false;
    dynamic_array<uint8_t> m_Tags;
    ChunkedIntArray m_StripLengths;
    ChunkedIntArray m_StripIndices;
    // The three trials of FindLongestStrip: vertices, triangles and a copy of the tags each.
    dynamic_array<uint32_t> m_TrialVertices[3];
    dynamic_array<uint32_t> m_TrialTriangles[3];
    dynamic_array<uint8_t> m_TrialTags[3];
    // The strips collapsed, then joined.
    dynamic_array<uint32_t> m_Lengths;
    dynamic_array<uint32_t> m_Indices;
    dynamic_array<uint32_t> m_SingleStrip;
    uint32_t m_TotalLength = 0;
};
