// Static batches (indices gathered into the shared index buffer, drawn against one vertex
// buffer) and dynamic batches (meshes and sprites transformed into the dynamic buffer's
// chunk), with the room each has.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Allocator/BaseAllocator.h"
#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "support/CurrentRecordingDevice.h"

namespace
{
// Feeds static and dynamic batches to a recording device and checks the draws that come out. Both
// kinds follow one order: Begin opens a batch, each mesh or sprite is checked and appended, and
// End submits what was taken and updates the frame counters. Static batches leave vertices in
// their buffer and gather indices, seen in VBO::DrawCustomIndexed. Dynamic batches get a chunk at
// Begin and write transformed vertices and shifted indices into it, seen in
// DynamicVBO::ReleaseChunk. Refused meshes leave an error in the log and the batch carries on.
std::vector<uint16_t> Indices(const GfxCall& call, size_t arg)
{
    std::vector<uint16_t> indices(call.ByteCount(arg) / 2);
    std::memcpy(indices.data(), call.Bytes(arg), indices.size() * 2);
    return indices;
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f matrix;
    Matrix4x4SetTranslate(matrix, Vector3f(x, y, z));
    return matrix;
}

VertexChannelMap PositionsAndUVs()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelTexCoord0, 5);
    return channels;
}

// Has to name the same channels as PositionsAndUVs binds. The value is 0x9, which the refusal
// messages below print.
const uint32_t kPositionsAndUVs = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);

// Vertices of position and texture coordinates in one stream of 20 bytes.
struct MeshData
{
    std::vector<float> floats;
    std::vector<uint16_t> indices;
    // Points into floats, so a copied MeshData would still refer to the original's storage; keep
    // the object in place while it is used.
    VertexBufferData vertices;

    // Float k of vertex v is 10v + k, so a value tells where it came from: vertex 4 holds 40, 41,
    // 42, 43, 44.
    MeshData(int vertexCount, std::vector<uint16_t> meshIndices) : floats((size_t)vertexCount * 5), indices(meshIndices)
    {
        for (int v = 0; v < vertexCount; ++v)
            for (int k = 0; k < 5; ++k)
                floats[(size_t)v * 5 + k] = (float)(v * 10 + k);
        // Position takes three floats, 12 bytes, and the coordinates follow with 8 more, which
        // makes the stride of 20.
        vertices.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        vertices.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
        vertices.streams[0] = {.channelMask = kPositionsAndUVs, .offset = 0, .stride = 20};
        vertices.buffer = reinterpret_cast<const uint8_t*>(floats.data());
        vertices.bufferSize = (uint32_t)(floats.size() * 4);
        vertices.vertexCount = vertexCount;
    }
    // Covers the whole index list by pointer, so the mesh must outlive the call that uses the
    // result.
    IndexBufferData IndexBuffer() const
    {
        IndexBufferData data;
        data.indices = indices.data();
        data.count = (int32_t)indices.size();
        return data;
    }
};

class StaticBatch : public ::testing::Test
{
protected:
    CurrentRecordingDevice device;
    // Initialised from device, so it has to stay declared after it.
    VBO* vbo = device->CreateVBO();
    VertexChannelMap channels = PositionsAndUVs();
    // The destructor's body runs before the members go, so the buffer is deleted while its device
    // still exists.
    ~StaticBatch() override { device->DeleteVBO(vbo); }
};

class DynamicBatch : public ::testing::Test
{
protected:
    CurrentRecordingDevice device;
    VertexChannelMap channels = PositionsAndUVs();
    // The latest chunk request; a batch must have been begun before this is called.
    GfxCall Chunk() { return device.Calls().Calls("DynamicVBO::GetChunk").back(); }
};
} // namespace

TEST_F(StaticBatch, StripsOfThreeAndFourIndicesJoinIntoTen)
{
    std::vector<uint16_t> source = {0, 1, 2, 10, 11, 12, 13};
    IndexBufferData indices;
    indices.indices = source.data();
    indices.count = (int32_t)source.size();
    Matrix4x4f placed = Translation(1, 2, 3);
    device->BeginStaticBatching(channels, kPrimitiveTriangleStrip);
    device->StaticBatchMesh(0, 3, indices, 0, 3);
    // The index offset is in bytes: 6 bytes skip the first strip's three 16-bit indices.
    device->StaticBatchMesh(10, 4, indices, 6, 4);
    // Leaves just the calls made by EndStaticBatching in the list.
    device.Calls().Clear();
    device->EndStaticBatching(*vbo, placed, 4, 0);

    EXPECT_EQ(device.Calls().NamesExcept({"SetWorldMatrix", "SetNormalizeAndFlip"}),
              (std::vector<std::string>{"EndStaticBatching", "SetWorldMatrixWithKind", "VBO::DrawCustomIndexed"}));
    GfxCall draw = device.Calls().Calls("VBO::DrawCustomIndexed")[0];
    // An odd strip repeats its last index so that the next one starts at an even position and
    // keeps its winding. Then 2 and 10 join the strips by triangles without area: 3 + 1 + 2 + 4 =
    // 10.
    EXPECT_EQ(Indices(draw, 2), (std::vector<uint16_t>{0, 1, 2, 2, 2, 10, 10, 11, 12, 13}))
        << "3, the odd strip's repeat, the degenerate pair, 4";
    EXPECT_EQ(draw.Int(3), kPrimitiveTriangleStrip);
    EXPECT_EQ(draw.Int(4), 0) << "the lowest first vertex";
    EXPECT_EQ(draw.Int(5), 14) << "the highest end vertex";
    // A sum of the meshes' counts, 3 + 4, and not the width of the range 0 to 14, which also spans
    // vertices no mesh uses.
    EXPECT_EQ(draw.Int(6), 7) << "the vertices of both meshes";
    GfxCall world = device.Calls().Calls("SetWorldMatrixWithKind")[0];
    // Element 13 is the y translation, as the matrix is stored by columns with the translation in
    // 12 to 14.
    EXPECT_EQ(world.Matrix(0).m_Data[13], 2.0f);
    EXPECT_EQ(world.Int(1), 4);

    const GfxFrameCounters& counters = device->GetFrameStats().GetCounters();
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 2);
    // Ten strip indices make 10 - 2 = 8 triangles, with the ones that have no area counted.
    EXPECT_EQ(counters.batchedTriangles, 8);
    EXPECT_EQ(counters.batchedVertices, 7);
}

TEST_F(StaticBatch, TheSharedIndexBufferIsMadeOnceAndFreedWithTheDevice)
{
    MeshData mesh(3, {0, 1, 2});
    const uint16_t* buffer = nullptr;
    for (int batch = 0; batch < 3; ++batch)
    {
        device->BeginStaticBatching(channels, kPrimitiveTriangles);
        device->StaticBatchMesh(0, 3, mesh.IndexBuffer(), 0, 3);
        device->EndStaticBatching(*vbo, Translation(0, 0, 0), 0, 0);
        // Taken after the first batch has ended; the later rounds must find the same address.
        if (batch == 0)
            buffer = GetStaticBatchIndexBuffer();
        EXPECT_EQ(GetStaticBatchIndexBuffer(), buffer) << "batch " << batch;
    }
    ASSERT_NE(buffer, nullptr);
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemBatchedGeometry);
    // 49152 indices of two bytes each are 98304 bytes.
    EXPECT_GE(allocator->GetBlockSize(buffer), 98304u);
    EXPECT_EQ((uintptr_t)buffer % 32, 0u);
    EXPECT_EQ(GetStaticBatchMaxIndices(), 49152u);
    {
        // A second device that ends at once. The buffer is shared, so its end frees the memory
        // although the fixture's device is still alive.
        RecordingGfxDevice other;
    }
    EXPECT_EQ(GetStaticBatchIndexBuffer(), nullptr) << "a device's end frees it";
}

TEST_F(StaticBatch, AMeshThatDoesNotFitIsRefusedWithAnError)
{
    // Even strips need no repeat; every strip after the first needs a degenerate pair.
    std::vector<uint16_t> source(49152, 7);
    IndexBufferData indices;
    indices.indices = source.data();
    indices.count = (int32_t)source.size();
    struct Case
    {
        GfxPrimitiveType topology;
        uint32_t first;
        uint32_t second;
        bool fits;
    } cases[] = {
        {kPrimitiveTriangles, 49149, 3, true},      {kPrimitiveTriangles, 49150, 3, false},
        {kPrimitiveTriangleStrip, 49148, 2, true},  {kPrimitiveTriangleStrip, 49148, 3, false},
        {kPrimitiveTriangleStrip, 49149, 1, false}, {kPrimitiveTriangleStrip, 49147, 1, true},
    };
    // The limit is 49152 indices. Triangles simply add up: 49149 + 3 fits exactly. Strips pay for
    // the join: 49148 + 2 + 2 fits exactly, 49148 + 2 + 3 is one too many, 49149 + 1 + 2 + 1 is
    // 49153 because of the odd repeat, and 49147 + 1 + 2 + 1 is 49151.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.topology) + ": " + std::to_string(c.first) + " + " + std::to_string(c.second));
        LogRecorder log;
        device->BeginStaticBatching(channels, c.topology);
        // Both meshes read from the start of the source, so their index ranges are valid and room
        // is the one reason left to refuse.
        device->StaticBatchMesh(0, 10, indices, 0, c.first);
        device->StaticBatchMesh(0, 10, indices, 0, c.second);
        device.Calls().Clear();
        device->EndStaticBatching(*vbo, Translation(0, 0, 0), 0, 0);
        // The first mesh was taken, so a draw exists even when the second was refused.
        GfxCall draw = device.Calls().Calls("VBO::DrawCustomIndexed")[0];
        EXPECT_LE(Indices(draw, 2).size(), 49152u);
        EXPECT_EQ(log.Count(), c.fits ? 0u : 1u) << log.Texts();
        if (!c.fits)
        {
            EXPECT_EQ(log.CountContaining("Static batch refused a mesh of"), 1);
        }
        EXPECT_EQ(draw.Int(6), c.fits ? 20 : 10) << "a refused mesh adds no vertices";
    }

    // Indices outside the mesh's index buffer, and a mesh with no batch open.
    LogRecorder log;
    device->BeginStaticBatching(channels, kPrimitiveTriangles);
    // Starts at index 49150 and needs three, so it would end at 49153, one past the source.
    device->StaticBatchMesh(0, 3, indices, 49150 * 2, 3);
    device->EndStaticBatching(*vbo, Translation(0, 0, 0), 0, 0);
    // EndStaticBatching has closed the batch, so this mesh is refused before it can touch the
    // shared buffer.
    device->StaticBatchMesh(0, 3, indices, 0, 3);
    EXPECT_EQ(log.CountContaining("lie outside its 49152 indices"), 1);
    EXPECT_EQ(log.CountContaining("no static batch is open"), 1);
}

// Quads are written as triangles, so the room asked for grows from four indices to six per quad: 8
// / 4 * 6 = 12. The other topologies ask for the count they were given.
TEST_F(DynamicBatch, TopologiesAskForTheirChunkModeAndQuadsForTheirTriangles)
{
    struct Case
    {
        GfxPrimitiveType topology;
        uint32_t mode;
        size_t indices;
        size_t asked;
    } cases[] = {
        {kPrimitiveTriangles, 0, 9, 9}, {kPrimitiveTriangleStrip, 3, 9, 9}, {kPrimitiveQuads, 6, 8, 12},
        {kPrimitiveLines, 4, 8, 8},     {kPrimitiveLineStrip, 0, 8, 8},     {kPrimitivePoints, 5, 8, 8},
    };
    for (const Case& c : cases)
    {
        device->BeginDynamicBatching(channels, kPositionsAndUVs, 16, c.indices, c.topology);
        GfxCall chunk = Chunk();
        EXPECT_EQ(chunk.Int(0), kPositionsAndUVs);
        EXPECT_EQ(chunk.Int(1), 16);
        EXPECT_EQ(chunk.Int(2), (int64_t)c.asked) << "topology " << c.topology;
        EXPECT_EQ(chunk.Int(3), c.mode) << "topology " << c.topology;
        // Closes the empty batch so that the next case can open its own.
        device->EndDynamicBatching(0);
    }
}

TEST_F(DynamicBatch, MeshesAreTransformedIntoTheChunkWithTheirIndicesMovedBehindTheVerticesBefore)
{
    MeshData quads(8, {0, 1, 2, 3, 4, 5, 6, 7});
    // The caller counts quad indices, 8, while the chunk receives the 12 of the triangles.
    device->BeginDynamicBatching(channels, kPositionsAndUVs, 8, 8, kPrimitiveQuads);
    // The second quad of the mesh alone, then the first, each moved by its matrix.
    device->DynamicBatchMesh(Translation(100, 0, 0), quads.vertices, 4, 4, quads.IndexBuffer(), 8, 4);
    // Its indices start at 0 and move up by the 4 vertices already written. The mesh before it had
    // indices 4 to 7, which came down by its first vertex, 4, to 0 to 3.
    device->DynamicBatchMesh(Translation(0, 200, 0), quads.vertices, 0, 4, quads.IndexBuffer(), 0, 4);
    device->EndDynamicBatching(1);

    GfxCall release = device.Calls().Calls("DynamicVBO::ReleaseChunk")[0];
    EXPECT_EQ(release.Int(0), 8);
    EXPECT_EQ(release.Int(1), 12);
    EXPECT_EQ(Indices(release, 3), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}))
        << "each quad as two triangles, behind the vertices written before it";
    // The vertices are packed as five floats each, so the second mesh begins at float 20.
    std::vector<float> vertices = release.Floats(2);
    ASSERT_EQ(vertices.size(), 8u * 5);
    // Vertex 4 of the mesh, moved by 100 in x; its texture coordinates copied.
    EXPECT_EQ(std::vector<float>(vertices.begin(), vertices.begin() + 5), (std::vector<float>{140, 41, 42, 43, 44}));
    // Vertex 0 of the mesh, moved by 200 in y, written fifth.
    EXPECT_EQ(std::vector<float>(vertices.begin() + 20, vertices.begin() + 25), (std::vector<float>{0, 201, 2, 3, 4}));

    // The matrices are already worked into the positions, so a second transform on drawing would
    // move them twice.
    GfxCall world = device.Calls().Calls("SetWorldMatrixWithKind").back();
    EXPECT_TRUE(Matrix4x4IsIdentity(world.Matrix(0), 1e-6f)) << "the vertices are already in place";
    EXPECT_EQ(world.Int(1), 1);
    EXPECT_EQ(device.Calls().Count("DynamicVBO::DrawChunk"), 1);
    const GfxFrameCounters& counters = device->GetFrameStats().GetCounters();
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 2);
    // Two quads of two triangles each; the counter goes by what is drawn, not by the topology
    // passed in.
    EXPECT_EQ(counters.batchedTriangles, 4);
    EXPECT_EQ(counters.batchedVertices, 8);
}

TEST_F(DynamicBatch, PositionsAloneAndIndicesOfEveryCountMoveBehindTheVerticesBefore)
{
    // Positions read from 20-byte vertices into a chunk of positions alone; index counts below,
    // at and between multiples of eight.
    VertexChannelMap positions;
    // The mesh still carries texture coordinates; leaving them out of the layout makes the copy
    // step over 8 bytes in each source vertex.
    positions.Bind(kShaderChannelVertex, 1);
    const uint32_t kPositions = 1u << kShaderChannelVertex;
    // Stored by columns: elements 0 and 1 say where x goes, 4 and 5 where y goes. With the
    // translation the result is (10 - y, 20 + 2x, 30 + z).
    Matrix4x4f turned = Translation(10, 20, 30);
    // x to 2y, y to -x, z kept: exact in floats.
    turned.m_Data[0] = 0;
    turned.m_Data[1] = 2;
    turned.m_Data[4] = -1;
    turned.m_Data[5] = 0;
    // Counts around 8 and 16, so both whole groups of eight and leftovers are moved.
    for (uint32_t count : {1u, 3u, 7u, 8u, 9u, 16u, 17u, 36u})
    {
        SCOPED_TRACE(count);
        std::vector<uint16_t> source(count);
        // Gives 0, 5, 4, 3, 2, 1 and repeats, so neighbouring indices differ and a swapped or
        // skipped one would show.
        for (uint32_t i = 0; i < count; ++i)
            source[i] = (uint16_t)(i * 5 % 6);
        MeshData mesh(6, source);
        // 6 vertices from the first mesh and 5 from the second, with the same index list used
        // twice.
        device->BeginDynamicBatching(positions, kPositions, 11, 2 * count, kPrimitiveTriangles);
        device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 6, mesh.IndexBuffer(), 0, count);
        device->DynamicBatchMesh(turned, mesh.vertices, 1, 5, mesh.IndexBuffer(), 0, count);
        device->EndDynamicBatching(0);

        GfxCall release = device.Calls().Calls("DynamicVBO::ReleaseChunk").back();
        std::vector<uint16_t> expected = source;
        // The second mesh starts at its vertex 1 and is written from 6 on, so its indices shift by
        // 6 - 1 = 5. Index 0, which lies before its range, becomes 5.
        for (uint16_t index : source)
            expected.push_back((uint16_t)(index + 5));
        EXPECT_EQ(Indices(release, 3), expected) << "the second mesh's first vertex lands at 6";
        const std::vector<float> written = release.Floats(2);
        ASSERT_EQ(written.size(), 11u * 3);
        // Mesh vertex v holds (10v, 10v + 1, 10v + 2).
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(std::vector<float>(written.begin() + 3 * v, written.begin() + 3 * v + 3),
                      (std::vector<float>{10.0f * v, 10.0f * v + 1, 10.0f * v + 2}));
        for (int v = 1; v < 6; ++v)
        {
            // Vertex 1 is (10, 11, 12) and becomes (-1, 40, 42).
            const float x = 10.0f * v, y = x + 1, z = x + 2;
            // Vertex v of the second mesh lies at 5 + v, so vertex 1 follows the six of the first
            // mesh.
            const size_t at = 3 * (size_t)(5 + v);
            EXPECT_EQ(std::vector<float>(written.begin() + at, written.begin() + at + 3),
                      (std::vector<float>{10 - y, 20 + 2 * x, 30 + z}))
                << "vertex " << v;
        }
    }
}

TEST_F(DynamicBatch, StripsJoinWithTheirOffsetAndRepeat)
{
    // Holds two strips: four indices, then three more from byte 8 on. The batch takes the later
    // one first.
    MeshData strip(4, {0, 1, 2, 3, 0, 1, 2});
    device->BeginDynamicBatching(channels, kPositionsAndUVs, 7, 20, kPrimitiveTriangleStrip);
    device->DynamicBatchMesh(Translation(0, 0, 0), strip.vertices, 0, 3, strip.IndexBuffer(), 8, 3);
    device->DynamicBatchMesh(Translation(0, 0, 0), strip.vertices, 0, 4, strip.IndexBuffer(), 0, 4);
    device->EndDynamicBatching(0);
    GfxCall release = device.Calls().Calls("DynamicVBO::ReleaseChunk")[0];
    // The odd strip repeats 2, the pair 2 and 3 joins them, and the second strip moves up by the 3
    // vertices before it. The 20 indices asked for are an upper bound; 10 are used.
    EXPECT_EQ(Indices(release, 3), (std::vector<uint16_t>{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}));
}

TEST_F(DynamicBatch, AFailedChunkSkipsEveryMeshOfTheBatch)
{
    MeshData mesh(3, {0, 1, 2});
    // Set before the batch begins, because BeginDynamicBatching is what requests the chunk.
    device->SetChunkFailure(true);
    LogRecorder log;
    device->BeginDynamicBatching(channels, kPositionsAndUVs, 3, 3, kPrimitiveTriangles);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 3, mesh.IndexBuffer(), 0, 3);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 3, mesh.IndexBuffer(), 0, 3);
    device->EndDynamicBatching(0);
    // The request itself is recorded with its outcome, so a failure can be told from a chunk that
    // was never asked for.
    EXPECT_EQ(Chunk().Int(4), 0) << "refused";
    EXPECT_TRUE(log.Empty()) << "nothing written, nothing refused";
    EXPECT_EQ(device.Calls().Count("DynamicVBO::ReleaseChunk") + device.Calls().Count("DynamicVBO::DrawChunk"), 0);
    // With no chunk there is no draw, so the statistics stay untouched.
    EXPECT_EQ(device->GetFrameStats().GetCounters().batches, 0);
}

TEST_F(DynamicBatch, MeshesAndSpritesBeyondTheChunkAskedForAreRefused)
{
    MeshData mesh(4, {0, 1, 2, 0, 2, 3});
    LogRecorder log;
    // Room for 6 vertices and 6 indices. The first mesh uses 4 and 6, so the second, which is
    // valid in itself, finds too little of both.
    device->BeginDynamicBatching(channels, kPositionsAndUVs, 6, 6, kPrimitiveTriangles);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 3, mesh.IndexBuffer(), 0, 3);
    // Has too little room as well, but is reported for its range: the mesh's own limits are
    // checked before the room, which is why the room message appears once.
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 2, 3, mesh.IndexBuffer(), 0, 3);
    // Byte 8 is index 4, and three indices from there end at 7, past the mesh's 6.
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 2, mesh.IndexBuffer(), 8, 3);
    device->EndDynamicBatching(0);
    GfxCall release = device.Calls().Calls("DynamicVBO::ReleaseChunk")[0];
    // Refusals do not spoil the batch: what was taken before them is still released.
    EXPECT_EQ(release.Int(0), 4);
    EXPECT_EQ(release.Int(1), 6);
    EXPECT_EQ(log.CountContaining("Dynamic batch refused a mesh of 3 vertices and 3 indices"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("vertices 2 to 5 lie outside its 4 vertices"), 1);
    EXPECT_EQ(log.CountContaining("indices 4 to 7 lie outside its 6 indices"), 1);

    // A batch whose layout holds normals takes no mesh without them.
    log.Clear();
    // Adds bit 0x2 to 0x9, which gives the 0xb in the message.
    const uint32_t withNormals = kPositionsAndUVs | (1u << kShaderChannelNormal);
    device->BeginDynamicBatching(channels, withNormals, 4, 6, kPrimitiveTriangles);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    device->EndDynamicBatching(0);
    EXPECT_EQ(log.CountContaining("Dynamic batch refused a mesh: it lacks channels 0x2 of the batch's 0xb"), 1)
        << log.Texts();
    // The chunk is handed back with nothing used instead of being left open.
    EXPECT_EQ(device.Calls().Calls("DynamicVBO::ReleaseChunk").back().Int(0), 0);

    // Sprites: the chunk's room, and a layout the sprite routine writes.
    SpriteVertex quad[4] = {};
    uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    const uint32_t spriteChannels = kPositionsAndUVs | (1u << kShaderChannelColor);
    log.Clear();
    device->BeginDynamicBatching(channels, spriteChannels, 4, 6, kPrimitiveTriangles);
    // A null matrix is accepted here; the one refusal logged is for the second sprite, which finds
    // the chunk full.
    device->DynamicBatchSprite(nullptr, quad, 4, indices, 6, ColorRGBA32(1, 2, 3, 4));
    device->DynamicBatchSprite(nullptr, quad, 4, indices, 6, ColorRGBA32(1, 2, 3, 4));
    device->EndDynamicBatching(0);
    EXPECT_EQ(log.CountContaining("Dynamic batch refused a mesh of 4 vertices and 6 indices"), 1) << log.Texts();
    // The layout has no colour, which the sprite routine writes, so even a sprite that would fit
    // is refused.
    device->BeginDynamicBatching(channels, kPositionsAndUVs, 4, 6, kPrimitiveTriangles);
    device->DynamicBatchSprite(nullptr, quad, 4, indices, 6, ColorRGBA32(1, 2, 3, 4));
    device->EndDynamicBatching(0);
    EXPECT_EQ(log.CountContaining("Dynamic batch refused a sprite: channels 0x9"), 1) << log.Texts();
}

// Copies of one mesh in a row pass their checks once; whatever differs from the copy before (the
// vertex data changed in place, other ranges, another batch's layout) is checked again.
TEST_F(DynamicBatch, CopiesOfOneMeshAreCheckedOnceAndAnyChangeIsCheckedAgain)
{
    MeshData mesh(4, {0, 1, 2, 0, 2, 3});
    LogRecorder log;
    // Much more room than needed, so a refusal below can come from the checks alone.
    device->BeginDynamicBatching(channels, kPositionsAndUVs, 40, 60, kPrimitiveTriangles);
    for (int copy = 0; copy < 3; ++copy)
        device->DynamicBatchMesh(Translation((float)copy, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    // The same record, now reporting fewer vertices, then without its texture coordinates.
    mesh.vertices.vertexCount = 3;
    // The address is the same as in the copies just taken, so comparing pointers alone would miss
    // the change.
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    mesh.vertices.vertexCount = 4;
    mesh.vertices.channels[kShaderChannelTexCoord0] = {};
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    mesh.vertices.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
    // The same data again, then indices past its end, then the vertex count again.
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    // Byte 4 is index 2, so six indices reach 8. The vertex data is unchanged here; the index
    // range alone calls for a new check.
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 4, 6);
    mesh.vertices.vertexCount = 3;
    // A refusal in between must not let this one through: it is refused like the first mesh with
    // three vertices.
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    mesh.vertices.vertexCount = 4;
    device->EndDynamicBatching(0);
    // Three copies at the start and one after the channel was restored, four vertices each.
    EXPECT_EQ(device.Calls().Calls("DynamicVBO::ReleaseChunk").back().Int(0), 16) << "four copies taken";
    EXPECT_EQ(log.CountContaining("vertices 0 to 4 lie outside its 3 vertices"), 2) << log.Texts();
    EXPECT_EQ(log.CountContaining("it lacks channels 0x8 of the batch's 0x9"), 1) << log.Texts();
    EXPECT_EQ(log.CountContaining("indices 2 to 8 lie outside its 6 indices"), 1) << log.Texts();

    // A batch whose layout holds normals checks the copy the batch before took.
    log.Clear();
    const uint32_t withNormals = kPositionsAndUVs | (1u << kShaderChannelNormal);
    // The mesh is one that passed before; what differs is the layout, so a pass must not carry
    // over from batch to batch.
    device->BeginDynamicBatching(channels, withNormals, 4, 6, kPrimitiveTriangles);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    device->EndDynamicBatching(0);
    EXPECT_EQ(log.CountContaining("it lacks channels 0x2 of the batch's 0xb"), 1) << log.Texts();

    // The table's last channel too: a copy with tangents taken, then the same record without them.
    log.Clear();
    const uint32_t withTangents = kPositionsAndUVs | (1u << kShaderChannelTangent);
    // Reads its four floats from the vertex's start, 16 of its 20 bytes, so no larger mesh is
    // needed; the tangent values are not looked at.
    mesh.vertices.channels[kShaderChannelTangent] = {0, 0, kChannelFormatFloat, 4};
    device->BeginDynamicBatching(channels, withTangents, 8, 12, kPrimitiveTriangles);
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    // Takes away a channel the batch needs and leaves the ranges alone, so the check has to notice
    // the channel table itself.
    mesh.vertices.channels[kShaderChannelTangent] = {};
    device->DynamicBatchMesh(Translation(0, 0, 0), mesh.vertices, 0, 4, mesh.IndexBuffer(), 0, 6);
    device->EndDynamicBatching(0);
    EXPECT_EQ(device.Calls().Calls("DynamicVBO::ReleaseChunk").back().Int(0), 4) << "the first copy alone taken";
    // Tangents are bit 0x20, and 0x9 with it makes 0x29.
    EXPECT_EQ(log.CountContaining("it lacks channels 0x20 of the batch's 0x29"), 1) << log.Texts();
}

TEST_F(DynamicBatch, SpritesArePlacedByTheirMatrixWithTheirColour)
{
    SpriteVertex quad[4];
    for (int i = 0; i < 4; ++i)
    {
        // Different factors for x, y, u and v, so exchanged components would be seen.
        quad[i].position = Vector3f((float)i, (float)(2 * i), 0.0f);
        quad[i].uv = Vector2f(0.5f * i, 0.25f * i);
    }
    uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    const uint32_t spriteChannels = kPositionsAndUVs | (1u << kShaderChannelColor);
    Matrix4x4f placed = Translation(10, 20, 30);
    device->BeginDynamicBatching(channels, spriteChannels, 8, 12, kPrimitiveTriangles);
    device->DynamicBatchSprite(&placed, quad, 4, indices, 6, ColorRGBA32(1, 2, 3, 4));
    device->DynamicBatchSprite(&placed, quad, 4, indices, 6, ColorRGBA32(1, 2, 3, 4));
    device->EndDynamicBatching(0);
    GfxCall release = device.Calls().Calls("DynamicVBO::ReleaseChunk")[0];
    // The second sprite's indices move up by the 4 vertices of the first.
    EXPECT_EQ(Indices(release, 3), (std::vector<uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    const uint8_t* bytes = release.Bytes(2);
    // A written vertex takes 24 bytes: 12 of position, 4 of colour and 8 of texture coordinates.
    ASSERT_EQ(release.ByteCount(2), 8u * 24);
    float vertex3[3];
    // Vertex 3 is (3, 6, 0), and the translation brings it to (13, 26, 30). It is copied out
    // because the recorded data is plain bytes.
    std::memcpy(vertex3, bytes + 3 * 24, 12);
    EXPECT_EQ(std::vector<float>(vertex3, vertex3 + 3), (std::vector<float>{13, 26, 30}));
    // The colour is the one passed with the call, stored as red, green, blue, alpha.
    EXPECT_EQ(std::vector<uint8_t>(bytes + 3 * 24 + 12, bytes + 3 * 24 + 16), (std::vector<uint8_t>{1, 2, 3, 4}));
    float uv[2];
    std::memcpy(uv, bytes + 3 * 24 + 16, 8);
    // Texture coordinates pass through the matrix step unchanged: 3 * 0.5 and 3 * 0.25.
    EXPECT_EQ(uv[0], 1.5f);
    EXPECT_EQ(uv[1], 0.75f);
}
