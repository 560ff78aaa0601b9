/*
 * Builds navigation-mesh data as raw bytes, so that tests can load it or damage it at known
 * offsets. Put appends the bytes of one value to a vector, and MakeTile and MakeSet call it in a
 * fixed order, because nothing in the output names its sections. A TestTileShape describes one
 * tile; the bytes MakeTile returns go to a mesh through OwnedCopy or become a TestSetTile record
 * for MakeSet, with SlotRef giving the record's reference.
 */
#pragma once
// Small hand-made tiles in our format: a tile is a grid of unit squares (one polygon each) on
// the plane y = height, with tile borders marked towards the neighbours, two detail triangles
// per square and optional off-mesh connections; and navigation-mesh sets around them.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/NavMesh/NavMeshCore.h"

namespace navmeshtest
{
struct TestConnection
{
    float start[3];
    float end[3];
    float radius = 0.5f;
    bool bothWays = true;
    uint8_t area = 2;
    // 0xFF is Detour's mark for an end point that lies in the same tile; 0 to 7 would name the
    // border side it leaves by.
    uint8_t side = 0xFF;
    uint32_t userId = 0;
};

struct TestTileShape
{
    int x = 0;
    int y = 0;
    int layer = 0;
    int cells = 2;       // squares a side
    float cellSize = 1.0f;
    float height = 0.0f;
    uint32_t flags = 0;
    // Version and magic are fields so that a test can build a tile that is well formed apart from
    // its header.
    int version = Ormel::kNavMeshVersion;
    int32_t magic = Ormel::kNavMeshMagic;
    std::vector<TestConnection> connections;
};

// The argument's type decides how many bytes are written, so callers cast where the width matters.
// T must be trivially copyable, and no padding is added between values.
template <class T>
inline void Put(std::vector<uint8_t>& out, const T& value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

inline std::vector<uint8_t> MakeTile(const TestTileShape& s)
{
    const int n = s.cells;
    const float size = (float)n * s.cellSize;
    const float ox = (float)s.x * size;
    const float oz = (float)s.y * size;
    const int groundPolys = n * n;
    const int cons = (int)s.connections.size();
    const int vertCount = (n + 1) * (n + 1) + 2 * cons;
    const int polyCount = groundPolys + cons;
    Ormel::dtMeshHeader h{};
    h.magic = s.magic;
    h.version = s.version;
    h.x = s.x;
    h.y = s.y;
    h.layer = s.layer;
    h.polyCount = polyCount;
    h.vertCount = vertCount;
    // Room for eight links a square and four a connection: a 2 by 2 tile with one connection gets
    // 4 * 4 * 2 + 4 = 36.
    h.maxLinkCount = groundPolys * 4 * 2 + cons * 4;
    h.detailMeshCount = groundPolys;
    h.detailVertCount = 0;
    h.detailTriCount = groundPolys * 2;
    h.bvNodeCount = 0;
    h.offMeshConCount = cons;
    h.offMeshBase = groundPolys;
    h.flags = s.flags;
    h.walkableHeight = 2.0f;
    h.walkableRadius = 0.5f;
    h.walkableClimb = 0.4f;
    h.bmin[0] = ox;
    h.bmin[1] = s.height - 1.0f;
    h.bmin[2] = oz;
    h.bmax[0] = ox + size;
    h.bmax[1] = s.height + 1.0f;
    h.bmax[2] = oz + size;
    h.bvQuantFactor = 1.0f / s.cellSize;
    std::vector<uint8_t> out;
    Put(out, h);
    // Row by row along x, in the order the loop below writes the vertices: with n = 2, vertex(1,
    // 1) is 4.
    auto vertex = [&](int i, int j) { return (uint16_t)(j * (n + 1) + i); };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
        {
            Put(out, ox + (float)i * s.cellSize);
            Put(out, s.height);
            Put(out, oz + (float)j * s.cellSize);
        }
    for (const TestConnection& c : s.connections)
        for (int k = 0; k < 6; ++k)
            Put(out, k < 3 ? c.start[k] : c.end[k - 3]);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            Ormel::dtPoly p{};
            // Edges: 0 west (-x), 1 north (+z), 2 east (+x), 3 south (-z).
            p.verts[0] = vertex(i, j);
            p.verts[1] = vertex(i, j + 1);
            p.verts[2] = vertex(i + 1, j + 1);
            p.verts[3] = vertex(i + 1, j);
            // Inside the tile a neighbour is stored as its index plus one, which leaves 0 for no
            // neighbour; at the border it is the external bit with a side number. With n = 2,
            // square 1 (i = 1, j = 0) gets 1, 4, external | 0 and external | 6.
            p.neis[0] = i > 0 ? (uint16_t)(1 + j * n + i - 1) : (uint16_t)(Ormel::kNavMeshExternalLink | 4);
            p.neis[1] = j + 1 < n ? (uint16_t)(1 + (j + 1) * n + i) : (uint16_t)(Ormel::kNavMeshExternalLink | 2);
            p.neis[2] = i + 1 < n ? (uint16_t)(1 + j * n + i + 1) : (uint16_t)(Ormel::kNavMeshExternalLink | 0);
            p.neis[3] = j > 0 ? (uint16_t)(1 + (j - 1) * n + i) : (uint16_t)(Ormel::kNavMeshExternalLink | 6);
            p.flags = 1;
            p.vertCount = 4;
            p.areaAndType = 0;
            Put(out, p);
        }
    for (int c = 0; c < cons; ++c)
    {
        Ormel::dtPoly p{};
        // The end points follow the grid vertices in pairs, so in a 2 by 2 tile connection 0 uses
        // vertices 9 and 10.
        p.verts[0] = (uint16_t)((n + 1) * (n + 1) + 2 * c);
        p.verts[1] = (uint16_t)(p.verts[0] + 1);
        // The flag bit follows the area: area 2 gives 4, while ground squares, with area 0, carry
        // 1.
        p.flags = 1u << s.connections[(size_t)c].area;
        p.vertCount = 2;
        p.setArea(s.connections[(size_t)c].area);
        p.setType(Ormel::kNavMeshPolyTypeOffMesh);
        Put(out, p);
    }
    // Links are left as zeros, 12 bytes each; the mesh builds them when the tile is added. The
    // space must still be there, or the later sections would be read from the wrong offsets.
    out.resize(out.size() + 12 * (size_t)h.maxLinkCount, 0);
    for (int i = 0; i < groundPolys; ++i)
        Put(out, Ormel::dtPolyDetail{0, (uint32_t)(2 * i), 0, 2});
    for (int i = 0; i < groundPolys; ++i)
    {
        // Two triangles, 0-1-2 and 0-2-3, each with a fourth value holding two bits per edge. The
        // outer edges are marked and the shared diagonal 0-2 is not.
        const uint16_t tris[8] = {0, 1, 2, 1 | (1 << 2), 0, 2, 3, (1 << 2) | (1 << 4)};
        for (uint16_t v : tris)
            Put(out, v);
    }
    for (int c = 0; c < cons; ++c)
    {
        const TestConnection& t = s.connections[(size_t)c];
        Ormel::dtOffMeshConnection con{};
        for (int k = 0; k < 3; ++k)
        {
            con.pos[k] = t.start[k];
            con.pos[3 + k] = t.end[k];
        }
        con.rad = t.radius;
        con.cost = -1.0f;
        con.poly = (uint16_t)(groundPolys + c);
        con.flags = t.bothWays ? Ormel::kNavMeshConnectionBothWays : 0;
        con.side = t.side;
        con.userId = t.userId;
        Put(out, con);
    }
    return out;
}

// A copy the mesh owns and frees.
inline unsigned char* OwnedCopy(const std::vector<uint8_t>& data)
{
    // The block comes from the mesh's own allocator because the mesh releases it; a vector's
    // storage could not be handed over.
    auto* copy = static_cast<unsigned char*>(Ormel::NavMeshAllocate(data.size()));
    std::memcpy(copy, data.data(), data.size());
    return copy;
}

struct TestSetTile
{
    uint32_t ref;
    std::vector<uint8_t> data;
};

// Writes a 40-byte header (three integers, five floats, two integers), then for each tile its
// reference, its byte count and its bytes, with no padding between records.
inline std::vector<uint8_t> MakeSet(const std::vector<TestSetTile>& tiles, int maxTiles, int maxPolys,
                                    float tileSize = 2.0f, int32_t magic = Ormel::kNavMeshSetMagic,
                                    int32_t version = Ormel::kNavMeshSetVersion)
{
    std::vector<uint8_t> out;
    Put(out, magic);
    Put(out, version);
    Put(out, (int32_t)tiles.size());
    for (float v : {0.0f, 0.0f, 0.0f, tileSize, tileSize})
        Put(out, v);
    Put(out, (int32_t)maxTiles);
    Put(out, (int32_t)maxPolys);
    for (const TestSetTile& t : tiles)
    {
        Put(out, t.ref);
        Put(out, (int32_t)t.data.size());
        out.insert(out.end(), t.data.begin(), t.data.end());
    }
    return out;
}

// The reference of slot i with salt 1 in a mesh of the given bits.
inline uint32_t SlotRef(int slot, int tileBits, int polyBits)
{
    // With 1 tile bit and 3 polygon bits, slot 1 gives 16 | 8 = 24.
    return (1u << (tileBits + polyBits)) | ((uint32_t)slot << polyBits);
}
} // namespace navmeshtest
