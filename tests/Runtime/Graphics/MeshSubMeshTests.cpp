// Sub-meshes of a mesh's index buffer: their count, setting their indices with every check
// before any change, their vertex ranges and bounds, the mesh's bounds with blend shapes, and
// triangles read back; sub-meshes as a file may give them, whose ranges lie outside the buffer.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Math/MinMaxAABB.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

namespace
{
typedef std::vector<uint16_t> Indices16;
typedef std::vector<uint32_t> Indices32;

// Vertices 0 to count - 1 at (i, 2i, 3i).
std::vector<Vector3f> Line(uint32_t count)
{
    std::vector<Vector3f> positions;
    for (uint32_t i = 0; i < count; ++i)
        positions.emplace_back((float)i, 2.0f * (float)i, 3.0f * (float)i);
    return positions;
}

class MeshSubMeshes : public MeshTest
{
protected:
    // Three sub-meshes of 6, 3 and 9 indices over 12 vertices, each index its position.
    Mesh* ThreeSubMeshes()
    {
        Mesh* mesh = MeshWithPositions(Line(12));
        mesh->SetSubMeshCount(3, false);
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2, 3, 4, 5}, 0));
        EXPECT_TRUE(SetIndices(*mesh, {6, 7, 8}, 1));
        EXPECT_TRUE(SetIndices(*mesh, {9, 10, 11, 9, 10, 11, 9, 10, 11}, 2));
        return mesh;
    }
    static std::vector<uint32_t> FirstBytes(const Mesh& mesh)
    {
        std::vector<uint32_t> offsets;
        for (size_t i = 0; i < mesh.GetSubMeshCount(); ++i)
            offsets.push_back(mesh.GetSubMesh(i).firstByte);
        return offsets;
    }
    LogRecorder log;
};
} // namespace

TEST_F(MeshSubMeshes, TheCountEmptiesCutsOrAppendsSubMeshes)
{
    Mesh* mesh = ThreeSubMeshes();
    // Fewer: the buffer ends where the first removed sub-mesh began.
    mesh->SetSubMeshCount(1, true);
    EXPECT_EQ(IndexBuffer(*mesh), (Indices16{0, 1, 2, 3, 4, 5}));
    // More: new ones start at the end of the buffer, the bounds are recomputed when asked.
    log.Clear();
    mesh->SetBounds(AABB(Vector3f(9, 9, 9), Vector3f(0, 0, 0)));
    mesh->SetSubMeshCount(3, false);
    EXPECT_EQ(FirstBytes(*mesh), (Indices32{0, 12, 12}));
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);
    ExpectBox(mesh->GetBounds(), Vector3f(9, 9, 9), Vector3f(0, 0, 0));
    mesh->SetSubMeshCount(4, true);
    ExpectBox(mesh->GetBounds(), Vector3f(5.5f, 11, 16.5f), Vector3f(5.5f, 11, 16.5f));
    // None at all, then two that both start at 0.
    mesh->SetSubMeshCount(0, false);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0u);
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
    mesh->SetSubMeshCount(2, true);
    EXPECT_EQ(FirstBytes(*mesh), (Indices32{0, 0}));
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(MeshSubMeshes, SettingIndicesMovesOnlyTheSubMeshesAfter)
{
    Mesh* mesh = ThreeSubMeshes();
    EXPECT_EQ(FirstBytes(*mesh), (Indices32{0, 12, 18}));
    // Longer: the third moves to 6 x 2 + 12 x 2 and keeps its indices.
    ASSERT_TRUE(SetIndices(*mesh, {6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8}, 1));
    EXPECT_EQ(FirstBytes(*mesh), (Indices32{0, 12, 36}));
    EXPECT_EQ(IndexBuffer(*mesh), (Indices16{0, 1, 2, 3, 4, 5, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 9, 10, 11, 9, 10,
                                             11, 9, 10, 11}));
    // Shorter: bytes leave from the start of the old range, the new indices fill the rest.
    ASSERT_TRUE(SetIndices(*mesh, {2, 1, 0}, 0));
    EXPECT_EQ(FirstBytes(*mesh), (Indices32{0, 6, 30}));
    EXPECT_EQ(IndexBuffer(*mesh), (Indices16{2, 1, 0, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 9, 10, 11, 9, 10, 11, 9, 10,
                                             11}));
    EXPECT_EQ(mesh->GetTotalIndexCount(), 24u);
    // 16-bit input as well as 32-bit.
    const uint16_t narrow[] = {11, 10, 9};
    ASSERT_TRUE(mesh->SetTriangles(narrow, 3, 0, kPrimitiveTriangles, Mesh::kIndices16Bit));
    EXPECT_EQ(IndexBuffer(*mesh), (Indices16{11, 10, 9, 6, 7, 8, 6, 7, 8, 6, 7, 8, 6, 7, 8, 9, 10, 11, 9, 10, 11, 9,
                                             10, 11}));
}

TEST_F(MeshSubMeshes, RefusedIndicesAreReportedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> indices;
        size_t subMesh;
        MeshTopology topology;
        const char* message;
    } cases[] = {
        {"not triangles", {0, 1, 2, 3}, 0, kPrimitiveTriangles,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"the vertex count", {0, 1, 12}, 1, kPrimitiveTriangles,
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"a line to the vertex count", {12, 0}, 0, kPrimitiveLines,
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"no such sub-mesh", {0, 1, 2}, 3, kPrimitiveTriangles, "Failed setting triangles. Submesh index is out of bounds."},
    };
    Mesh* mesh = ThreeSubMeshes();
    const Indices16 before = IndexBuffer(*mesh);
    const std::vector<uint32_t> offsets = FirstBytes(*mesh);
    const AABB bounds = mesh->GetSubMesh(1).localAABB;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_FALSE(SetIndices(*mesh, c.indices, c.subMesh, c.topology));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
        EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, kLogModeError);
        EXPECT_EQ(IndexBuffer(*mesh), before);
        EXPECT_EQ(FirstBytes(*mesh), offsets);
        EXPECT_EQ(mesh->GetSubMesh(0).topology, kPrimitiveTriangles);
        ExpectBox(mesh->GetSubMesh(1).localAABB, bounds.m_Center, bounds.m_Extent);
    }
    log.Clear();
    EXPECT_FALSE(mesh->SetTriangles(nullptr, 3, 0, kPrimitiveTriangles, 0));
    EXPECT_EQ(log.CountContaining("failed setting triangles. triangles is NULL"), 1);
    // One below the vertex count is taken.
    EXPECT_TRUE(SetIndices(*mesh, {0, 1, 11}, 1));
}

TEST_F(MeshSubMeshes, AnIndexAbove65535IsRefusedNeverCut)
{
    // More vertices than 16-bit indices reach: 65537 would be stored as 1 and 69999 as 4463.
    Mesh* mesh = MeshWithPositions(Line(70000));
    mesh->SetName("Terrain patch");
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}, 0));
    const Indices16 before = IndexBuffer(*mesh);
    log.Clear();
    EXPECT_FALSE(SetIndices(*mesh, {0, 65537, 69999}, 0));
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Failed setting triangles on mesh 'Terrain patch'. Index 65537 is above 65535, "
                                         "the largest index a mesh with 16-bit indices holds.");
    EXPECT_EQ(IndexBuffer(*mesh), before);
    dynamic_array<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    EXPECT_EQ(std::vector<uint32_t>(triangles.begin(), triangles.end()), (std::vector<uint32_t>{0, 1, 2}));
    // The largest 16-bit index is taken.
    log.Clear();
    EXPECT_TRUE(SetIndices(*mesh, {0, 65535, 65534}, 0));
    EXPECT_TRUE(log.Empty()) << log.Texts();
}

TEST_F(MeshSubMeshes, VertexRangesAndPrimitiveCountsFollowTheIndices)
{
    Mesh* mesh = MeshWithPositions(Line(12));
    ASSERT_TRUE(SetIndices(*mesh, {7, 3, 9}));
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 3u);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 7u);
    ExpectBox(mesh->GetSubMesh(0).localAABB, Vector3f(6, 12, 18), Vector3f(3, 6, 9));

    // Six triangle indices and an empty strip: 2 - 2.
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2, 3, 4, 5}));
    mesh->SetSubMeshCount(2, false);
    ASSERT_TRUE(SetIndices(*mesh, {}, 1, kPrimitiveTriangleStrip));
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 0u);
    ExpectBox(mesh->GetSubMesh(1).localAABB, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetPrimitiveCount(), 0);

    struct Case
    {
        MeshTopology topology;
        std::vector<uint32_t> indices;
        int primitives;
    } cases[] = {
        {kPrimitiveTriangleStrip, {0, 1, 2, 3, 4}, 3}, {kPrimitiveQuads, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 4},
        {kPrimitiveLines, {0, 1, 2}, 1},               {kPrimitiveLineStrip, {0, 1, 2}, 2},
        {kPrimitivePoints, {0, 1, 2}, 3},              {kPrimitiveLineStrip, {}, -1},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SetIndices(*mesh, c.indices, 1, c.topology));
        EXPECT_EQ(mesh->GetPrimitiveCount(), 2 + c.primitives) << c.topology;
    }
}

TEST_F(MeshSubMeshes, ProducersMayReserveTheRoomAndWriteTheIndicesThemselves)
{
    // As the canvas does: 16-bit, room only, no bounds.
    Mesh* mesh = MeshWithPositions(Line(4));
    log.Clear();
    ASSERT_TRUE(mesh->SetTriangles(nullptr, 6, 0, kPrimitiveTriangles,
                                   Mesh::kIndices16Bit | Mesh::kReserveIndicesOnly | Mesh::kNoSubMeshBounds));
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(IndexBuffer(*mesh), (Indices16{0, 0, 0, 0, 0, 0}));
    uint16_t* room = mesh->GetSubMeshIndexPointer(0);
    ASSERT_NE(room, nullptr);
    const uint16_t written[] = {0, 1, 2, 2, 1, 3};
    std::memcpy(room, written, sizeof(written));
    EXPECT_EQ(Triangles(*mesh), (Indices32{0, 1, 2, 2, 1, 3}));

    // Sub-mesh 0 covering the whole mesh, as the tree code asks.
    mesh->SetBounds(AABB(Vector3f(1, 1, 1), Vector3f(2, 2, 2)));
    mesh->SetSubMeshCount(2, false);
    ASSERT_TRUE(SetIndices(*mesh, {3, 2}, 1, kPrimitiveLines, Mesh::kSubMeshZeroCoversMesh));
    EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
    ExpectBox(mesh->GetSubMesh(0).localAABB, Vector3f(1, 1, 1), Vector3f(2, 2, 2));
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 0u);

    // An empty buffer has no index pointer.
    mesh->SetSubMeshCount(0, false);
    mesh->SetSubMeshCount(1, false);
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(0), nullptr);
}

TEST_F(MeshSubMeshes, TrianglesComeBackFromEveryTopologyButLinesAndPoints)
{
    Mesh* mesh = MeshWithPositions(Line(8));
    mesh->SetSubMeshCount(4, false);
    ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2}, 0));
    ASSERT_TRUE(SetIndices(*mesh, {1, 2, 3, 4}, 1, kPrimitiveLines));
    ASSERT_TRUE(SetIndices(*mesh, {4, 5, 6, 7, 1}, 2, kPrimitiveQuads));
    ASSERT_TRUE(SetIndices(*mesh, {3, 4, 5, 6}, 3, kPrimitiveTriangleStrip));
    log.Clear();
    EXPECT_EQ(Triangles(*mesh), (Indices32{0, 1, 2, 4, 5, 6, 4, 6, 7, 3, 4, 5, 5, 4, 6}));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text, "Failed getting triangles. Submesh topology is lines or points.");

    dynamic_array<uint32_t> one;
    one.push_back(99);
    mesh->GetTriangles(one, 2);
    EXPECT_EQ(std::vector<uint32_t>(one.begin(), one.end()), (Indices32{4, 5, 6, 4, 6, 7}));
    log.Clear();
    mesh->GetTriangles(one, 4);
    EXPECT_TRUE(one.empty());
    EXPECT_EQ(log.CountContaining("Failed getting triangles. Submesh index is out of bounds."), 1);
}

TEST_F(MeshSubMeshes, BoundsTakeEveryBlendShapeDeltaButSubMeshBoundsDoNot)
{
    Mesh* mesh = MeshWithPositions({{1, 2, 3}});
    ASSERT_TRUE(SetIndices(*mesh, {0}, 0, kPrimitivePoints));
    BlendShapeVertex delta;
    delta.vertex = Vector3f(0, 0, 4);
    delta.index = 0;
    mesh->GetBlendShapeData().vertices.push_back(delta);
    // A delta for a vertex the mesh does not have, as a file may hold: passed over.
    delta.index = 7;
    delta.vertex = Vector3f(100, 100, 100);
    mesh->GetBlendShapeData().vertices.push_back(delta);

    mesh->RecalculateBounds();
    ExpectBox(mesh->GetBounds(), Vector3f(1, 2, 5), Vector3f(0, 0, 2));
    ExpectBox(mesh->GetSubMesh(0).localAABB, Vector3f(1, 2, 3), Vector3f(0, 0, 0));

    // Set bounds leave the sub-meshes' alone.
    mesh->SetBounds(AABB(Vector3f(7, 7, 7), Vector3f(1, 1, 1)));
    ExpectBox(mesh->GetBounds(), Vector3f(7, 7, 7), Vector3f(1, 1, 1));
    ExpectBox(mesh->GetSubMesh(0).localAABB, Vector3f(1, 2, 3), Vector3f(0, 0, 0));

    // No vertices: zero bounds.
    mesh->Clear(true);
    mesh->RecalculateBounds();
    ExpectBox(mesh->GetBounds(), Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// Bounds as MinMaxAABB grows them point after point, bit for bit: the first of a zero and a
// minus zero kept, points that are not a number passed over, infinities taken.
TEST_F(MeshSubMeshes, BoundsKeepTheFirstOfEqualValuesAndPassOverNotANumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // y holds only zeros: the sign of the box's centre there tells which came first.
    const std::vector<Vector3f> positions = {{0.0f, 0.0f, 1.0f},   {-0.0f, 0.0f, nan},  {nan, nan, nan},
                                             {2.0f, -0.0f, -inf},  {-0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, 1.0f},
                                             {1.0f, -0.0f, -0.0f}};
    Mesh* mesh = MeshWithPositions(positions);
    const std::vector<uint32_t> order = {6, 4, 1, 2, 5, 0};
    ASSERT_TRUE(SetIndices(*mesh, order, 0));
    mesh->RecalculateBounds();
    auto same = [](const AABB& a, const AABB& b) { return std::memcmp(&a, &b, sizeof(AABB)) == 0; };
    MinMaxAABB all, used;
    for (const Vector3f& p : positions)
        all.Encapsulate(p);
    for (uint32_t i : order)
        used.Encapsulate(positions[i]);
    EXPECT_TRUE(same(mesh->GetBounds(), all.ToAABB()));
    EXPECT_TRUE(same(mesh->GetSubMesh(0).localAABB, used.ToAABB()));
}

// The bounds fold runs of consecutive points side by side and then the runs' corners: every
// count around the runs' boundaries and the points left over, with equal zeros of both signs,
// infinities and NaN spread over the runs, must give the bits of one fold point after point.
TEST_F(MeshSubMeshes, BoundsOverRunsOfPointsAreTheBitsOfOneFold)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float pool[] = {0.0f, -0.0f, nan, 1.0f, -1.0f, inf, -inf, 2.0f, -0.0f, 0.0f, 1.0f};
    const uint32_t poolSize = sizeof(pool) / sizeof(pool[0]);
    auto same = [](const AABB& a, const AABB& b) { return std::memcmp(&a, &b, sizeof(AABB)) == 0; };
    for (uint32_t count = 1; count <= 41; count += count < 13 ? 1 : 7)
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            SCOPED_TRACE(testing::Message() << count << " points, seed " << seed);
            uint32_t state = seed * 2654435761u;
            auto next = [&state]() {
                state = state * 1664525u + 1013904223u;
                return (state >> 16) % poolSize;
            };
            std::vector<Vector3f> positions;
            for (uint32_t i = 0; i < count; ++i)
                positions.push_back(Vector3f(pool[next()], pool[next()], pool[next()]));
            std::vector<uint32_t> order;
            // Whole triangles, more indices than points.
            for (uint32_t i = 0; i < 3 * (count / 3 + 1); ++i)
                order.push_back(next() % count);
            Mesh* mesh = MeshWithPositions(positions);
            ASSERT_TRUE(SetIndices(*mesh, order, 0));
            mesh->RecalculateBounds();
            MinMaxAABB all, used;
            for (const Vector3f& p : positions)
                all.Encapsulate(p);
            for (uint32_t i : order)
                used.Encapsulate(positions[i]);
            EXPECT_TRUE(same(mesh->GetBounds(), all.ToAABB()));
            EXPECT_TRUE(same(mesh->GetSubMesh(0).localAABB, used.ToAABB()));
        }
}

TEST_F(MeshSubMeshes, SubMeshesOutsideTheIndexBufferCountAsEmpty)
{
    // What a file may hold: ranges past the buffer, odd offsets, indices past the vertices.
    struct Case
    {
        const char* name;
        uint32_t firstByte;
        uint32_t indexCount;
    } cases[] = {
        {"starting past the end", 400, 3},   {"ending past the end", 6, 30}, {"an odd offset", 1, 2},
        {"a count that wraps", 2, 0x80000001u}, {"one past the last index", 12, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh* mesh = MeshWithPositions(Line(4));
        ASSERT_TRUE(SetIndices(*mesh, {0, 1, 2, 1, 2, 3}));
        SubMesh& damaged = mesh->GetSubMeshes()[0];
        damaged.firstByte = c.firstByte;
        damaged.indexCount = c.indexCount;
        mesh->RecalculateSubMeshVertexRange(0);
        mesh->RecalculateBounds();
        EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 0u);
        EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 0u);
        ExpectBox(mesh->GetSubMesh(0).localAABB, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        EXPECT_TRUE(Triangles(*mesh).empty());
        // Setting its indices again takes the part of its range inside the buffer.
        ASSERT_TRUE(SetIndices(*mesh, {3, 2, 1}));
        EXPECT_EQ(Triangles(*mesh), (Indices32{3, 2, 1}));
        EXPECT_EQ(mesh->GetSubMesh(0).firstVertex, 1u);
    }

    // Indices past the vertices (a producer's or a file's) leave the box alone.
    Mesh* mesh = MeshWithPositions(Line(3));
    ASSERT_TRUE(mesh->SetTriangles(nullptr, 3, 0, kPrimitiveTriangles, Mesh::kReserveIndicesOnly));
    const uint16_t indices[] = {1, 2, 60000};
    std::memcpy(mesh->GetSubMeshIndexPointer(0), indices, sizeof(indices));
    mesh->RecalculateSubMeshBounds(0);
    ExpectBox(mesh->GetSubMesh(0).localAABB, Vector3f(1.5f, 3, 4.5f), Vector3f(0.5f, 1, 1.5f));
    // A cut past the buffer's end cuts nothing.
    mesh->SetSubMeshCount(2, false);
    mesh->GetSubMeshes()[1].firstByte = 1000;
    mesh->SetSubMeshCount(1, false);
    EXPECT_EQ(mesh->GetIndexBuffer().size(), 6u);
}
