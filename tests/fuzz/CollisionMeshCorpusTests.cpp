// The collision-mesh fuzz targets' seeds and corpora as ordinary tests: each mesh seed
// extracts and cooks as expected, each cooked-stream seed reads as what it is, and every
// corpus file, every prefix of it and every copy with one byte changed runs safely.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpora are made so).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/MeshCooking.h"
#include "platform/physics_kit/PhysicsKit.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/CollisionMeshHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace collision_mesh_corpus
{
namespace
{
// Owns one engine mesh for as long as a seed is being written. It must not be copied, since each
// copy would delete the same mesh.
class SeedMesh
{
public:
    SeedMesh() : m_Mesh(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault))) {}
    ~SeedMesh() { DeleteObject(m_Mesh); }
    Mesh& operator*() { return *m_Mesh; }
    Mesh* operator->() { return m_Mesh; }

    void Positions(const std::vector<Vector3f>& positions)
    {
        // The channel mask has just the position bit, so the seed meshes ask for no other vertex
        // data.
        const uint32_t position = 1u << kShaderChannelVertex;
        m_Mesh->ResizeVertices((uint32_t)positions.size(), position);
        for (uint32_t v = 0; v < positions.size(); ++v)
        {
            // The channel setter is given four floats, so the position is filled up with a zero.
            const float values[4] = {positions[v].x, positions[v].y, positions[v].z, 0};
            SetVertexChannelValues(m_Mesh->GetVertexData(), kShaderChannelVertex, v, values);
        }
    }
    void Indices(size_t subMesh, MeshTopology topology, std::vector<uint32_t> indices)
    {
        // A refused index list fails the test here; otherwise the seed would quietly be written
        // without its triangles.
        EXPECT_TRUE(m_Mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), subMesh, topology, 0));
    }

private:
    Mesh* m_Mesh;
};

// Corners 0 to 3 go round the side at z 0, and corner i + 4 lies at z 1 above corner i.
const std::vector<Vector3f> kCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// An input for the harness with the report it must give.
struct MeshSeed
{
    const char* name;
    std::vector<uint8_t> bytes;
    CollisionMeshReport expected;
};

// The vertex count is the one after welding and the index count the one after degenerate triangles
// are dropped, so both can be lower than what the seed put in.
CollisionMeshReport Report(bool extracted, size_t vertices, size_t indices, bool triangles, bool hull)
{
    CollisionMeshReport report;
    report.extracted = extracted;
    report.vertices = vertices;
    report.triangleIndices = indices;
    report.cookedTriangles = triangles;
    report.cookedHull = hull;
    return report;
}

std::vector<MeshSeed> MakeMeshSeeds()
{
    std::vector<MeshSeed> seeds;
    {
        SeedMesh mesh;
        mesh.Positions(kCube);
        // Six triangles cover three of the cube's six sides, which gives the 18 indices. The
        // surface is open, but all eight corners are used.
        mesh.Indices(0, kPrimitiveTriangles, {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4});
        seeds.push_back({"cube_sides", WriteCollisionMesh(0, *mesh), Report(true, 8, 18, true, true)});
        // The same mesh with another option: mirroring must not change the counts.
        seeds.push_back({"cube_sides_mirrored", WriteCollisionMesh(kCookMirrored, *mesh), Report(true, 8, 18, true, true)});
    }
    {
        // Two sub-meshes: a strip (the repeated index makes one degenerate triangle) and one
        // triangle over a welded copy of vertex 0.
        SeedMesh mesh;
        // The last position repeats the first, so six vertices weld to five.
        mesh.Positions({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}, {0, 0, 0}});
        // The second sub-mesh must exist before its indices are set.
        mesh->SetSubMeshCount(2, false);
        // Six strip indices make four triangles. Two of them name vertex 2 twice and drop out; the
        // two left and the other sub-mesh's one make the 9 indices expected.
        mesh.Indices(0, kPrimitiveTriangleStrip, {0, 1, 2, 2, 3, 4});
        mesh.Indices(1, kPrimitiveTriangles, {5, 3, 4});
        seeds.push_back({"strip_and_weld_scaled", WriteCollisionMesh(kCookScaled, *mesh), Report(true, 5, 9, true, true)});
    }
    {
        SeedMesh mesh;
        mesh.Positions(kCube);
        // Lines hold no triangles, so extraction is expected to fail and to report no vertices
        // either, though the mesh has eight.
        mesh.Indices(0, kPrimitiveLines, {0, 1, 1, 2});
        seeds.push_back({"lines", WriteCollisionMesh(0, *mesh), Report(false, 0, 0, false, false)});
    }
    {
        // What only a file holds: an index past the vertices.
        SeedMesh mesh;
        mesh.Positions(kCube);
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2});
        // Written straight into the 16-bit index buffer after the valid list was set: the third
        // index changes from 2 to 9, while the vertices end at 7.
        reinterpret_cast<uint16_t*>(mesh->GetIndexBuffer().data())[2] = 9;
        mesh->SetMeshUsageFlags(Mesh::kUsageTrianglePhysicsMesh | Mesh::kUsageConvexPhysicsMesh);
        seeds.push_back({"index_past_vertices", WriteCollisionMesh(kCookAfterLoad, *mesh), Report(false, 0, 0, false, false)});
    }
    {
        // One triangle, cooked twice over; its hull is flat.
        SeedMesh mesh;
        // The smallest mesh that cooks: three points in one plane, from which a hull is still
        // expected.
        mesh.Positions({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2});
        mesh->SetMeshUsageFlags(Mesh::kUsageTrianglePhysicsMesh);
        seeds.push_back({"one_triangle", WriteCollisionMesh(kCookAfterLoad, *mesh), Report(true, 3, 3, true, true)});
    }
    return seeds;
}

// Cooks part of the cube, as a hull or as triangles, into the bytes the cooked-stream seeds are
// made of.
std::vector<uint8_t> Cooked(bool convex)
{
    SeedMesh mesh;
    mesh.Positions(kCube);
    mesh.Indices(0, kPrimitiveTriangles, {0, 2, 1, 0, 3, 2, 4, 5, 6});
    MemoryStream stream(nullptr, 0);
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    // After a failed cook the bytes are still returned, and the stream checks then show what they
    // read as.
    EXPECT_TRUE(CookMeshToStream(*mesh, convex, identity, 0, stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWrittenLength());
}

// A tearable cloth mesh: a square of two triangles and a flap folded up from one edge.
std::vector<uint8_t> CookedCloth()
{
    // The flap is the triangle 3, 4, 2: it shares the edge from 2 to 3 with the square, and only
    // point 4 leaves the plane.
    const float points[] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1};
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2, 3, 4, 2};
    physkit::ClothMeshDesc desc;
    desc.numVertices = 5;
    desc.numTriangles = 3;
    // Three floats to a point and three 16-bit indices to a triangle; the strides and the index
    // flag must change with the array types.
    desc.pointStrideBytes = 12;
    desc.triangleStrideBytes = 6;
    // The description only points at the local arrays, so cooking has to happen before this
    // function returns.
    desc.points = points;
    desc.triangles = indices;
    desc.flags = physkit::kClothMesh16BitIndices | physkit::kClothMeshTearable;
    MemoryStream stream(nullptr, 0);
    EXPECT_TRUE(physkit::CookClothMesh(desc, stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetWrittenLength());
}
} // namespace

TEST(CollisionMeshSeeds, EverySeedExtractsAndCooksAsExpected)
{
    LogRecorder quiet;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    for (const MeshSeed& seed : MakeMeshSeeds())
    {
        SCOPED_TRACE(seed.name);
        CollisionMeshReport report = CookCollisionMesh(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(report.extracted, seed.expected.extracted);
        EXPECT_EQ(report.vertices, seed.expected.vertices);
        EXPECT_EQ(report.triangleIndices, seed.expected.triangleIndices);
        EXPECT_EQ(report.cookedTriangles, seed.expected.cookedTriangles);
        EXPECT_EQ(report.cookedHull, seed.expected.cookedHull);
        // Only the name's pointer is kept, which is fine for string literals; the bytes are
        // copied, because the seeds are gone after the loop.
        files.emplace_back(seed.name, seed.bytes);
    }
    WriteSeedFiles(files, "collision_mesh");

    const std::vector<uint8_t> triangles = Cooked(false), hull = Cooked(true), cloth = CookedCloth();
    // One stream loses its second half and the other just its last three bytes; neither may be
    // read as a mesh of any kind.
    const std::vector<uint8_t> cut(triangles.begin(), triangles.begin() + (long)triangles.size() / 2);
    const std::vector<uint8_t> cutCloth(cloth.begin(), cloth.end() - 3);
    // Each whole stream must be accepted as its own kind and refused as the other two.
    struct StreamSeed
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool triangleMesh;
        bool convexMesh;
        bool clothMesh;
    } streams[] = {{"triangles", triangles, true, false, false},
                   {"hull", hull, false, true, false},
                   {"cut_triangles", cut, false, false, false},
                   {"cloth", cloth, false, false, true},
                   {"cut_cloth", cutCloth, false, false, false}};
    // Emptied so that the mesh seeds aren't written into the cooked-stream folder as well.
    files.clear();
    for (const StreamSeed& seed : streams)
    {
        SCOPED_TRACE(seed.name);
        CookedStreamReport report = ReadCookedStream(seed.bytes.data(), seed.bytes.size());
        EXPECT_EQ(report.triangleMesh, seed.triangleMesh);
        EXPECT_EQ(report.convexMesh, seed.convexMesh);
        EXPECT_EQ(report.clothMesh, seed.clothMesh);
        files.emplace_back(seed.name, seed.bytes);
    }
    WriteSeedFiles(files, "cooked_stream");
}

TEST(CollisionMeshCorpus, CutAndChangedMeshesCookSafely)
{
    LogRecorder quiet;
    // The reports are ignored, since a changed file has no known result; what counts is that the
    // run ends. The file count must be above zero, or a missing corpus would pass without testing
    // anything.
    EXPECT_GT(ReplayCorpusFiles(ORMEL_COLLISION_MESH_CORPUS,
                                [](const uint8_t* data, size_t size) { CookCollisionMesh(data, size); }),
              0);
}

TEST(CollisionMeshCorpus, CutAndChangedCookedStreamsReadSafely)
{
    LogRecorder quiet;
    EXPECT_GT(ReplayCorpusFiles(ORMEL_COOKED_STREAM_CORPUS,
                                [](const uint8_t* data, size_t size) { ReadCookedStream(data, size); }),
              0);
}

} // namespace collision_mesh_corpus
