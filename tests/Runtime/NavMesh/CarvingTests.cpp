// Carving: the polygon mesh (welding grid, hull subtraction, merging, finishing) and the tiles
// built from a cut (header counts, border codes, detail fans, off-mesh connections after the
// carved polygons), each added back through the core's own checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/NavMesh/CarvingPolyMesh.h"
#include "Runtime/NavMesh/NavMeshCarving.h"
#include "tests/Runtime/NavMesh/NavMeshTestTiles.h"

namespace carvingtests
{
using Ormel::CarvingHull;
using Ormel::CarvingPolyMesh;

// Area of the polygons' union on x and z (they never overlap).
float AreaOf(const CarvingPolyMesh& mesh)
{
    // Shoelace sum, positive for the winding used by the tiles. For the unit square (0,0), (0,1),
    // (1,1), (1,0) on x and z the four terms are 0, 1, 1, 0, and half of 2 is 1. A polygon wound
    // the other way would subtract its area, so the area checks also notice flipped pieces.
    float area = 0.0f;
    for (int i = 0; i < mesh.GetPolygonCount(); ++i)
    {
        const Ormel::CarvingPolygon& p = mesh.GetPolygon(i);
        for (int k = 0; k < p.vertexCount; ++k)
        {
            const Vector3f& a = mesh.GetVertex(p.vertices[k]);
            const Vector3f& b = mesh.GetVertex(p.vertices[(k + 1) % p.vertexCount]);
            area += a.z * b.x - a.x * b.z;
        }
    }
    return 0.5f * area;
}

// The unit square (0, 0)-(1, 1) on y = 0, wound as the tiles are.
void AddSquare(CarvingPolyMesh& mesh, float size = 1.0f)
{
    const uint16_t v[4] = {mesh.AddVertex(Vector3f(0, 0, 0)), mesh.AddVertex(Vector3f(0, 0, size)),
                           mesh.AddVertex(Vector3f(size, 0, size)), mesh.AddVertex(Vector3f(size, 0, 0))};
    // 7 is the source index and 4 the vertex count. A source index other than 0 lets the tests
    // tell a kept value from a default one.
    mesh.AddPolygon(v, 7, 4);
}

CarvingHull Box(float x0, float x1, float z0, float z1)
{
    CarvingHull hull;
    // A plane is a normal and an offset, and a point is inside the hull where normal times point
    // plus offset is negative for each plane. With x0 = 0.4 and x1 = 0.6, x = 0.5 gives -0.5 + 0.4
    // and 0.5 - 0.6, both -0.1.
    hull.AddPlane(-1, 0, 0, x0);
    hull.AddPlane(1, 0, 0, -x1);
    hull.AddPlane(0, 0, -1, z0);
    hull.AddPlane(0, 0, 1, -z1);
    // The box spans -5 to 5 in height, far beyond the flat meshes at y = 0, so these two planes do
    // not cut them.
    hull.AddPlane(0, -1, 0, -5.0f);
    hull.AddPlane(0, 1, 0, -5.0f);
    return hull;
}

TEST(CarvingPolyMesh, TheStepDividesOneAndWeldingFindsTheQuantisedVertex)
{
    // The grid has a whole number of steps per unit: 1 / 0.0024 is about 416.7 and becomes 416, a
    // step slightly coarser than the hint. A hint that already divides one, like 1/512, is kept.
    EXPECT_EQ(CarvingPolyMesh(0.0024f).GetStep(), 1.0f / 416.0f);
    EXPECT_EQ(CarvingPolyMesh(1.0f / 512.0f).GetStep(), 1.0f / 512.0f);
    // Hostile hints still give a grid.
    for (float hint : {0.0f, -1.0f, 1e9f, NAN})
        EXPECT_TRUE(std::isfinite(CarvingPolyMesh(hint).GetStep()) && CarvingPolyMesh(hint).GetStep() > 0.0f) << hint;

    CarvingPolyMesh welded(0.001f);
    EXPECT_EQ(welded.GetStep(), 1.0f / 1000.0f);
    // Positions go to the nearest grid point. At 1000 steps per unit 0.1 and 0.10001 both land on
    // 100 and share vertex 0, while 0.1006 is 100.6 steps and goes up to 101, a new vertex.
    EXPECT_EQ(welded.WeldVertex(Vector3f(0.1f, 0, 0)), 0);
    EXPECT_EQ(welded.WeldVertex(Vector3f(0.10001f, 0, 0)), 0);
    EXPECT_EQ(welded.WeldVertex(Vector3f(0.1006f, 0, 0)), 1) << "the next grid point";
    EXPECT_EQ(welded.GetVertexCount(), 2);

    CarvingPolyMesh added(0.001f);
    EXPECT_EQ(added.AddVertex(Vector3f(0.1f, 0, 0)), 0);
    // AddVertex appends even when the grid point is taken, so the caller can rely on indices
    // following the order of its calls. Only WeldVertex looks for an existing vertex.
    EXPECT_EQ(added.AddVertex(Vector3f(0.10001f, 0, 0)), 1);
    EXPECT_EQ(added.GetVertexCount(), 2);
    // Both on the grid, and the later one is found first (bucket head).
    EXPECT_EQ(added.GetVertex(0).x, added.GetVertex(1).x);
    EXPECT_EQ(added.WeldVertex(Vector3f(0.1f, 0, 0)), 1);
}

// The 16-bit welding chains end at index 0xFFFF: the mesh stops taking vertices there.
TEST(CarvingPolyMesh, VerticesBeyondTheSixteenBitChainsAreRefused)
{
    CarvingPolyMesh mesh(1.0f / 64.0f);
    // The loop below fills the mesh to its limit with distinct whole-number positions, 256 to a
    // row, so vertex i sits at x = i % 256 and z = i / 256 and no two coincide.
    mesh.Reserve(Ormel::kCarvingMaxVertices, 0);
    for (int i = 0; i < Ormel::kCarvingMaxVertices; ++i)
        ASSERT_EQ(mesh.AddVertex(Vector3f((float)(i % 256), 0.0f, (float)(i / 256))), (uint16_t)i);
    // A full mesh has not overflowed yet. The flag is raised by a refused vertex, not by the last
    // accepted one.
    EXPECT_FALSE(mesh.HasOverflowed());
    EXPECT_EQ(mesh.WeldVertex(Vector3f(3.0f, 0.0f, 1.0f)), 3 + 256) << "an existing vertex still welds";
    // (0.5, 0.5) lies on the 1/64 grid but between the whole-number vertices, so welding finds no
    // match and needs a new vertex just as adding does. Both get the no-vertex value.
    EXPECT_EQ(mesh.AddVertex(Vector3f(0.5f, 0.0f, 0.5f)), Ormel::kCarvingNoVertex);
    EXPECT_EQ(mesh.WeldVertex(Vector3f(0.5f, 0.0f, 0.5f)), Ormel::kCarvingNoVertex);
    EXPECT_TRUE(mesh.HasOverflowed());
    EXPECT_EQ(mesh.GetVertexCount(), Ormel::kCarvingMaxVertices);
}

TEST(CarvingPolyMesh, HullsThatMissTouchOrSwallowAPolygon)
{
    struct Case
    {
        const char* what;
        CarvingHull hull;
        // The expected return value of SubtractHulls and the number of polygons left after it.
        bool cut;
        int polygons;
    };
    const float step = 1.0f / 1024.0f;
    // Only the first hull shares any area with the square. The third begins half a step beyond the
    // edge at x = 1, and the fourth meets the square in the single point (1, 1); neither may split
    // it into slivers.
    const Case cases[] = {
        {"wholly inside", Box(-1, 2, -1, 2), true, 0},
        {"outside one plane", Box(1.5f, 3, -1, 2), false, 1},
        {"touching a plane within one step", Box(1.0f + 0.5f * step, 3, -1, 2), false, 1},
        {"touching a corner exactly", Box(1, 3, 1, 3), false, 1},
    };
    for (const Case& c : cases)
    {
        CarvingPolyMesh mesh(step);
        AddSquare(mesh);
        // The return value says whether anything was changed, so a square that vanishes entirely
        // still counts as cut.
        EXPECT_EQ(mesh.SubtractHulls(&c.hull, 1), c.cut) << c.what;
        ASSERT_EQ(mesh.GetPolygonCount(), c.polygons) << c.what;
        if (c.polygons == 1)
        {
            // An untouched polygon keeps its not-new mark, its four vertices and its source index,
            // so later steps can tell it from pieces made by the cut.
            EXPECT_EQ(mesh.GetPolygon(0).isNew, 0) << c.what;
            EXPECT_EQ(mesh.GetPolygon(0).vertexCount, 4) << c.what;
            EXPECT_EQ(mesh.GetSourceIndex(0), 7) << c.what;
        }
    }
}

// One plane x < 0.5 (inside negative): only x > 0.5 remains, its two triangles merged back.
TEST(CarvingPolyMesh, ASquareCutThroughItsMiddleKeepsItsPositiveSideMerged)
{
    CarvingPolyMesh mesh(1.0f / 1024.0f);
    AddSquare(mesh);
    CarvingHull hull;
    // x - 0.5 is negative for x below 0.5, so that half is the inside of the hull and is removed.
    // A hull of one plane is enough; it need not be closed.
    hull.AddPlane(1, 0, 0, -0.5f);
    ASSERT_TRUE(mesh.SubtractHulls(&hull, 1));
    mesh.Finalize();
    ASSERT_EQ(mesh.GetPolygonCount(), 1);
    const Ormel::CarvingPolygon& p = mesh.GetPolygon(0);
    EXPECT_EQ(p.vertexCount, 4);
    // The piece is marked as new yet still names polygon 7 as its source, which is how a cut piece
    // can be traced to the polygon it came from.
    EXPECT_EQ(p.isNew, 1);
    EXPECT_EQ(mesh.GetSourceIndex(0), 7);
    EXPECT_EQ(mesh.GetVertexCount(), 4) << "the two vertices on the cut side are dropped";
    for (int k = 0; k < 4; ++k)
        EXPECT_GE(mesh.GetVertex(p.vertices[k]).x, 0.5f - 1e-6f);
    EXPECT_NEAR(AreaOf(mesh), 0.5f, 1e-5f);

    // A box through the middle (0.4 to 0.6 across the whole square) leaves two strips.
    CarvingPolyMesh strips(1.0f / 1024.0f);
    AddSquare(strips);
    // The band runs from -1 to 2 on z, past both ends of the square, so just its two x planes cut.
    const CarvingHull band = Box(0.4f, 0.6f, -1, 2);
    ASSERT_TRUE(strips.SubtractHulls(&band, 1));
    // 0.4 * 1024 is 409.6 and rounds to 410; 0.6 * 1024 is 614.4 and rounds to 614. The right
    // strip is then 1024 - 614 = 410 steps wide, the same as the left one, which is where the
    // doubled 410 in the expected area comes from.
    strips.Finalize();
    EXPECT_EQ(strips.GetPolygonCount(), 2);
    // The cut's corners sit on the 1/1024 grid: 0.4 and 0.6 become 410 and 614 steps.
    EXPECT_NEAR(AreaOf(strips), 2.0f * 410.0f / 1024.0f, 1e-5f);

    // A hole in the middle: a ring of convex polygons around it, none inside.
    CarvingPolyMesh ring(1.0f / 1024.0f);
    AddSquare(ring);
    const CarvingHull hole = Box(0.4f, 0.6f, 0.4f, 0.6f);
    ASSERT_TRUE(ring.SubtractHulls(&hole, 1));
    ring.Finalize();
    // A convex piece outside the hole can lie along no more than one of its four sides, so four
    // pieces is the least possible. The exact number depends on how the pieces are split and
    // merged and is left open.
    EXPECT_GE(ring.GetPolygonCount(), 4);
    // The hole is 614 - 410 = 204 steps wide each way on the grid, not exactly 0.2, so the
    // expected area is worked out from the steps.
    EXPECT_NEAR(AreaOf(ring), 1.0f - (204.0f / 1024.0f) * (204.0f / 1024.0f), 1e-5f);
    for (int i = 0; i < ring.GetPolygonCount(); ++i)
    {
        // The mean of a convex polygon's vertices lies within it, so a piece that filled the hole
        // would have its mean there and be caught.
        const Ormel::CarvingPolygon& q = ring.GetPolygon(i);
        Vector3f centre(0, 0, 0);
        for (int k = 0; k < q.vertexCount; ++k)
            centre = centre + ring.GetVertex(q.vertices[k]) / (float)q.vertexCount;
        EXPECT_FALSE(centre.x > 0.4f && centre.x < 0.6f && centre.z > 0.4f && centre.z < 0.6f) << i;
    }
}

// Triangles (0,0)-(0,2)-(1,1-e) and (1,1-e)-(0,2)-(2,2) on x and z: their union turns by 2e at
// (1, 1-e); 0.01 or less keeps them apart.
TEST(CarvingPolyMesh, TrianglesMergeOnlyWhenTheirUnionTurnsByMoreThanAHundredth)
{
    struct Case
    {
        float e;
        // The vertex count of the union, or 0 when the two polygons must stay apart.
        int merged;
    };
    // An e of 0.004 turns by 0.008, still under the limit, and 0 is a straight line. An e of 0.25
    // turns by 0.5, and the union has 3 + 3 - 2 = 4 vertices, since the shared edge's two ends are
    // counted once. A negative e makes the corner reflex, so the union would not be convex.
    for (const Case c : {Case{0.0f, 0}, Case{0.004f, 0}, Case{0.25f, 4}, Case{-0.25f, 0}})
    {
        const Vector3f a[3] = {{0, 0, 0}, {0, 0, 2}, {1, 0, 1 - c.e}};
        const Vector3f b[3] = {{1, 0, 1 - c.e}, {0, 0, 2}, {2, 0, 2}};
        Vector3f merged[6];
        EXPECT_EQ(Ormel::MergeCarvingPolygons(a, 3, b, 3, merged), c.merged) << c.e;
    }
    // No shared edge, or one shared in the same direction: no merge.
    const Vector3f a[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Both triangles run from (0, 1) to (1, 0). Neighbours with the same winding pass their shared
    // edge in opposite directions, so equal directions mean the two do not lie side by side.
    const Vector3f same[3] = {{0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    Vector3f merged[6];
    EXPECT_EQ(Ormel::MergeCarvingPolygons(a, 3, same, 3, merged), 0);
}

TEST(CarvingPolyMesh, FinalizeRenumbersByFirstUseAndLinksSharedEdgesBothWays)
{
    CarvingPolyMesh mesh(1.0f / 64.0f);
    for (int i = 0; i < 10; ++i)
        mesh.AddVertex(Vector3f((float)i, 0.0f, (float)(i * i % 7)));
    // The edge between 2 and 7 is shared: it is the first triangle's second edge, from 2 to 7, and
    // the second triangle's first edge, from 7 to 2. The other six vertices are used by no
    // polygon.
    const uint16_t first[3] = {5, 2, 7}, second[3] = {7, 2, 9};
    mesh.AddPolygon(first, 0, 3);
    mesh.AddPolygon(second, 1, 3);
    // Copied by value, because Finalize renumbers the vertices and the old indices mean something
    // else afterwards.
    const Vector3f v5 = mesh.GetVertex(5), v9 = mesh.GetVertex(9);
    mesh.Finalize();
    // In order of first use 5, 2, 7 and 9 become 0, 1, 2 and 3, and the unused vertices are
    // dropped. Each original vertex has its own x, so comparing x is enough to recognise it.
    ASSERT_EQ(mesh.GetVertexCount(), 4);
    EXPECT_EQ(mesh.GetVertex(0).x, v5.x);
    EXPECT_EQ(mesh.GetVertex(3).x, v9.x);
    const Ormel::CarvingPolygon& p = mesh.GetPolygon(0);
    const Ormel::CarvingPolygon& q = mesh.GetPolygon(1);
    EXPECT_EQ(std::vector<int>(p.vertices, p.vertices + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(std::vector<int>(q.vertices, q.vertices + 3), (std::vector<int>{2, 1, 3}));
    // A neighbour entry belongs to the edge starting at the same position and holds the other
    // polygon's index plus one, with 0 for an edge that has none. The first triangle's second edge
    // therefore holds 2, for polygon 1, and the second triangle's first edge holds 1, for polygon
    // 0.
    EXPECT_EQ(std::vector<int>(p.neighbours, p.neighbours + 3), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(std::vector<int>(q.neighbours, q.neighbours + 3), (std::vector<int>{1, 0, 0}));
}

// ---- Tiles built from a cut ------------------------------------------------------------------

struct CutTile
{
    Ormel::dtNavMesh mesh;
    // Points into the mesh above, so it must not be read once the tile has been removed from it.
    const Ormel::dtMeshTile* tile = nullptr;
    // The test's own copy of the tile built last. The header returned by Cut and the pointers from
    // Section look into it, so they hold until the next Cut or the end of this object.
    std::vector<uint8_t> built;

    explicit CutTile(uint32_t flags = 0)
    {
        navmeshtest::TestTileShape shape;
        // Four cells a side on a tile 4 units wide: sixteen squares of one unit with whole-number
        // corners, which the tests use to recognise squares the cut left alone.
        shape.cells = 4;
        shape.flags = flags;
        navmeshtest::TestConnection a{{0.5f, 0.0f, 0.5f}, {3.5f, 0.0f, 0.5f}};
        navmeshtest::TestConnection b{{0.5f, 0.0f, 3.5f}, {3.5f, 0.0f, 3.5f}};
        // One connection is made one-way so that the two differ, and a mix-up of their flags in
        // the built tile can show.
        b.bothWays = false;
        shape.connections = {a, b};
        Ormel::dtNavMeshParams p{};
        p.tileWidth = p.tileHeight = 4.0f;
        p.maxTiles = 4;
        p.maxPolys = 256;
        // A constructor cannot use the ASSERT macros, which return from the function, so failures
        // here are recorded and the set-up goes on.
        EXPECT_EQ(mesh.init(p, 4), DT_SUCCESS);
        const std::vector<uint8_t> data = navmeshtest::MakeTile(shape);
        // With the free-data flag the mesh takes over the block it is given, so it gets a copy of
        // its own and not the vector's storage.
        EXPECT_EQ(mesh.addTile(navmeshtest::OwnedCopy(data), (int)data.size(), Ormel::kNavMeshTileFreeData, 0, nullptr),
                  DT_SUCCESS);
        tile = mesh.getTile(0);
    }

    // Cuts the hull (planes about the tile's centre; by default a box from (1.2, 1.2) to
    // (2.8, 2.8)) out of the tile and builds the tile.
    const Ormel::dtMeshHeader& Cut(int& carvedPolygons, const CarvingHull& hull = Box(-0.8f, 0.8f, -0.8f, 0.8f))
    {
        // The cut is made in coordinates relative to this point, so 2 is taken from x and z below.
        // The same centre is handed to BuildCarvedTileData, which puts the tile's vertices back in
        // place.
        const float centre[3] = {2.0f, 0.0f, 2.0f};
        CarvingPolyMesh carving(4.0f / 16384.0f);
        // Vertices are added, not welded, so each keeps its index from the tile and the polygons'
        // vertex lists can be passed on unchanged. The whole-number offsets fall exactly on the
        // grid of 4096 steps per unit, so uncut corners do not move.
        for (int i = 0; i < tile->header->vertCount; ++i)
            carving.AddVertex(
                Vector3f(tile->verts[3 * i] - 2.0f, tile->verts[3 * i + 1], tile->verts[3 * i + 2] - 2.0f));
        // Stops at offMeshBase because the polygons after it are connections, not ground to be
        // carved. The polygon's own index is passed as its source index, so the builder can find
        // what belongs to it in the old tile.
        for (int i = 0; i < tile->header->offMeshBase; ++i)
            carving.AddPolygon(tile->polys[i].verts, i, tile->polys[i].vertCount);
        EXPECT_TRUE(carving.SubtractHulls(&hull, 1));
        carving.Finalize();
        carvedPolygons = carving.GetPolygonCount();
        unsigned char* data = nullptr;
        int size = 0;
        EXPECT_EQ(Ormel::BuildCarvedTileData(*tile, carving, centre, &data, &size), Ormel::CarvedTileResult::kBuilt);
        // The builder hands over an allocated block that the caller must free, so the bytes are
        // copied out first and the block is released with NavMeshFree.
        built.assign(data, data + size);
        Ormel::NavMeshFree(data);
        return *reinterpret_cast<const Ormel::dtMeshHeader*>(built.data());
    }
};

template <class T>
const T* Section(const std::vector<uint8_t>& data, size_t offset)
{
    // Gives a typed view into the bytes without copying or checking bounds. The offset must come
    // from the counts in the same tile's header.
    return reinterpret_cast<const T*>(data.data() + offset);
}

TEST(CarvedTile, HeaderCountsBorderCodesDetailFansAndConnectionsAfterTheCarvedPolygons)
{
    CutTile t;
    int P = 0;
    const Ormel::dtMeshHeader& h = t.Cut(P);
    const Ormel::dtMeshHeader& old = *t.tile->header;
    const int C = 2;
    // The box from 1.2 to 2.8 reaches into the four squares between 1 and 3 and leaves an L of
    // each. An L is not convex, so it takes at least two polygons, and the twelve outer squares
    // come on top.
    ASSERT_GT(P, 12) << "the four middle squares are cut into a ring";
    EXPECT_EQ(h.magic, old.magic);
    EXPECT_EQ(h.version, old.version);
    EXPECT_EQ(h.walkableRadius, old.walkableRadius);
    EXPECT_EQ(std::memcmp(h.bmin, old.bmin, sizeof(h.bmin)), 0);
    EXPECT_EQ(h.polyCount, P + C);
    EXPECT_EQ(h.offMeshBase, P);
    EXPECT_EQ(h.offMeshConCount, C);
    EXPECT_EQ(h.detailMeshCount, P);
    EXPECT_EQ(h.bvNodeCount, 0);
    // Each connection adds its two end points after the ground vertices, so V is the number of
    // ground vertices and the index of the first end point.
    const int V = h.vertCount - 2 * C;

    // The sections follow each other without gaps in this order, with each offset built on the one
    // before. The element sizes are in bytes: 12 for a vertex of three floats, 36 for a polygon, 8
    // for a detail triangle of four 16-bit values. There is no tree section, as its node count is
    // 0.
    const size_t vertsAt = sizeof(Ormel::dtMeshHeader);
    const size_t polysAt = vertsAt + 12 * (size_t)h.vertCount;
    const size_t linksAt = polysAt + 36 * (size_t)h.polyCount;
    const size_t detailsAt = linksAt + 12 * (size_t)h.maxLinkCount;
    const size_t detailVertsAt = detailsAt + 12 * (size_t)h.detailMeshCount;
    const size_t trisAt = detailVertsAt + 12 * (size_t)h.detailVertCount;
    const size_t consAt = trisAt + 8 * (size_t)h.detailTriCount;
    // The last section must end exactly at the end of the data, which would fail if any count or
    // size above were off.
    EXPECT_EQ(consAt + 40 * (size_t)C, t.built.size());
    const float* verts = Section<float>(t.built, vertsAt);
    const Ormel::dtPoly* polys = Section<Ormel::dtPoly>(t.built, polysAt);
    const Ormel::dtPolyDetail* details = Section<Ormel::dtPolyDetail>(t.built, detailsAt);
    const uint16_t* tris = Section<uint16_t>(t.built, trisAt);
    const Ormel::dtOffMeshConnection* cons = Section<Ormel::dtOffMeshConnection>(t.built, consAt);

    // The expected link capacity is one for every polygon edge, added in the loop, plus four for
    // each connection.
    int links = 4 * C, newPolygons = 0, borderSides[4] = {0, 0, 0, 0};
    for (int i = 0; i < P; ++i)
    {
        const Ormel::dtPoly& p = polys[i];
        links += p.vertCount;
        EXPECT_EQ(p.flags, 1u);
        for (int k = 0; k < p.vertCount; ++k)
            if (p.neis[k] & Ormel::kNavMeshExternalLink)
            {
                // The low byte is the side code: 0 for x = 4, 2 for z = 4, 4 for x = 0 and 6 for z
                // = 0. The codes are even, so half of one indexes the counters.
                const int side = p.neis[k] & 0xFF;
                ASSERT_TRUE(side == 0 || side == 2 || side == 4 || side == 6) << side;
                ++borderSides[side / 2];
                const float* a = &verts[3 * p.verts[k]];
                const float* b = &verts[3 * p.verts[(k + 1) % p.vertCount]];
                const float x = side == 0 ? 4.0f : 0.0f, z = side == 2 ? 4.0f : 0.0f;
                if (side == 0 || side == 4)
                {
                    EXPECT_EQ(a[0], x);
                    EXPECT_EQ(b[0], x);
                    // The direction along the border follows from the winding: z falls along x = 4
                    // and rises along x = 0, and in the other branch x rises along z = 4 and falls
                    // along z = 0. Positions are compared exactly, since border vertices must come
                    // back unmoved.
                    EXPECT_EQ(b[2] < a[2], side == 0);
                }
                else
                {
                    EXPECT_EQ(a[2], z);
                    EXPECT_EQ(b[2], z);
                    EXPECT_EQ(b[0] > a[0], side == 2);
                }
            }
        // Every polygon's detail is the fan over its own vertices, 4 plus 1 first and 16 last
        // (the test tile's squares have those triangles too).
        EXPECT_EQ(details[i].vertCount, 0);
        ASSERT_EQ(details[i].triCount, p.vertCount - 2);
        for (int k = 0; k < p.vertCount - 2; ++k)
        {
            // triBase counts triangles, and each takes four 16-bit values: three vertex indices
            // and the flags.
            const uint16_t* tri = &tris[4 * (details[i].triBase + (uint32_t)k)];
            EXPECT_EQ(tri[0], 0);
            EXPECT_EQ(tri[1], k + 1);
            EXPECT_EQ(tri[2], k + 2);
            // A four-sided polygon has flags 5 and then 20. A triangle's single detail triangle is
            // both first and last and has 4 + 1 + 16 = 21.
            EXPECT_EQ(tri[3], 4 | (k == 0 ? 1 : 0) | (k == p.vertCount - 3 ? 16 : 0));
        }
        // Counts as an original square if it has four corners, all at whole numbers on x and z. A
        // piece made by the cut has corners on the box's sides, which are not whole numbers.
        bool square = p.vertCount == 4;
        for (int k = 0; k < p.vertCount && square; ++k)
            square = std::floor(verts[3 * p.verts[k]]) == verts[3 * p.verts[k]] &&
                     std::floor(verts[3 * p.verts[k] + 2]) == verts[3 * p.verts[k] + 2];
        newPolygons += !square;
    }
    EXPECT_EQ(h.maxLinkCount, links);
    EXPECT_EQ(newPolygons, P - 12) << "the twelve outer squares are unchanged";
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(borderSides[side], 4) << "each tile side keeps its four edges, side " << 2 * side;

    for (int i = 0; i < C; ++i)
    {
        const Ormel::dtPoly& p = polys[P + i];
        EXPECT_EQ(p.getType(), Ormel::kNavMeshPolyTypeOffMesh);
        EXPECT_EQ(p.verts[0], V + 2 * i);
        EXPECT_EQ(p.verts[1], V + 2 * i + 1);
        // Connections are renumbered to follow the carved polygons, so the stored polygon index
        // has to move from its old value to P + i.
        EXPECT_EQ(cons[i].poly, P + i);
        // 24 bytes are six floats, both end points at once. They are compared bit for bit because
        // connections must pass through the cut without going onto the grid.
        EXPECT_EQ(std::memcmp(&verts[3 * (V + 2 * i)], t.tile->offMeshCons[i].pos, 24), 0);
        EXPECT_EQ(cons[i].flags, t.tile->offMeshCons[i].flags);
    }

    // The core takes it in place of the old tile, and the connection is found by index.
    const dtTileRef ref = t.mesh.getTileRef(t.tile);
    ASSERT_TRUE(Ormel::ValidateNavMeshTileData(t.built.data(), (int)t.built.size()));
    ASSERT_EQ(t.mesh.removeTile(ref, nullptr, nullptr), DT_SUCCESS);
    ASSERT_EQ(t.mesh.addTile(navmeshtest::OwnedCopy(t.built), (int)t.built.size(), Ormel::kNavMeshTileFreeData, ref,
                             nullptr),
              DT_SUCCESS);
    EXPECT_EQ(t.mesh.getTileRef(t.mesh.getTile(0)), ref) << "under the same tile reference";
    const dtPolyRef connection = t.mesh.getStaticConnectionRef(0, 1);
    // The tile has two connections, so index 2 is one past the last and gives the null reference.
    // The last check goes the other way, from the reference back to index 1.
    EXPECT_EQ(t.mesh.getStaticConnectionRef(0, 2), 0u);
    ASSERT_NE(connection, 0u);
    EXPECT_EQ(t.mesh.getStaticConnectionIndex(connection), 1);
}

// With the height-mesh bit every polygon takes its source's detail with flags 0; indices of
// polygon vertices a cut polygon no longer has are brought inside it, so the tile stays valid.
TEST(CarvedTile, WithTheHeightMeshBitPolygonsTakeTheirSourcesDetailAndStayValid)
{
    CutTile t(Ormel::kNavMeshTileHeightMesh);
    // A diamond round the centre cuts the squares slantwise: triangles and pentagons.
    CarvingHull diamond;
    // Together the planes keep |x| + |z| below 1.1 about the centre. Each inner square is left
    // with the triangle (1, 0.1), (1, 1), (0.1, 1) or its mirror image. The tips reach 0.1 past
    // the inner squares and clip a corner off each of the eight squares beside them, leaving
    // five-sided shapes.
    diamond.AddPlane(1, 0, 1, -1.1f);
    diamond.AddPlane(1, 0, -1, -1.1f);
    diamond.AddPlane(-1, 0, 1, -1.1f);
    diamond.AddPlane(-1, 0, -1, -1.1f);
    int P = 0;
    const Ormel::dtMeshHeader& h = t.Cut(P, diamond);
    // Each polygon takes over the two detail triangles of its source square, however many vertices
    // it has itself, so the count is 2 * P and not the size of a fan.
    EXPECT_EQ(h.detailTriCount, 2 * P);
    EXPECT_EQ(h.detailVertCount, 0);
    // No section for detail vertices is added in, since their count was just checked to be 0.
    const size_t trisAt = sizeof(Ormel::dtMeshHeader) + 12 * (size_t)h.vertCount + 36 * (size_t)h.polyCount +
                          12 * (size_t)h.maxLinkCount + 12 * (size_t)h.detailMeshCount;
    const Ormel::dtPoly* polys =
        Section<Ormel::dtPoly>(t.built, sizeof(Ormel::dtMeshHeader) + 12 * (size_t)h.vertCount);
    const uint16_t* tris = Section<uint16_t>(t.built, trisAt);
    int reshaped = 0;
    for (int i = 0; i < P; ++i)
        for (int k = 0; k < 8; ++k)
        {
            // Counted at k == 0 alone, so a polygon adds one and not eight. The inner loop covers
            // two triangles of four values, the fourth of each being the flags.
            reshaped += k == 0 && polys[i].vertCount != 4;
            if (k % 4 == 3)
                EXPECT_EQ(tris[8 * i + k], 0) << i;
            else
                EXPECT_LT(tris[8 * i + k], polys[i].vertCount) << i;
        }
    // Makes sure the index check above met polygons that are no longer squares. A triangle, for
    // example, has indices 0 to 2, so a source index of 3 would be out of range there.
    EXPECT_GT(reshaped, 0);
    EXPECT_TRUE(Ormel::ValidateNavMeshTileData(t.built.data(), (int)t.built.size()));
}
} // namespace carvingtests
