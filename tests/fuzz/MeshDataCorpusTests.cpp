// The mesh fuzz target's seeds and corpus as ordinary tests: each seed reads back as the mesh
// it was written from, and every corpus file, every prefix of it and every copy with one byte
// changed runs through the mesh's operations without a fault.
//
// ORMEL_WRITE_FUZZ_SEEDS=<folder> writes the seeds there (the committed corpus is made so).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/LogTally.h"
#include "tests/fuzz/MeshDataHarness.h"
#include "tests/fuzz/SeedFiles.h"

namespace mesh_data_corpus
{
namespace
{
struct Seed
{
    const char* name;
    std::vector<uint8_t> bytes;
    MeshDataReport expected;
};

class SeedMesh
{
public:
    SeedMesh() : m_Mesh(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault))) {}
    ~SeedMesh() { DeleteObject(m_Mesh); }
    Mesh& operator*() { return *m_Mesh; }
    Mesh* operator->() { return m_Mesh; }

    // Vertices along a slanted line with every channel of the mask at its default.
    void Vertices(uint32_t count, uint32_t channels)
    {
        m_Mesh->ResizeVertices(count, channels | 1);
        m_Mesh->InitChannelsToDefault(0, count, channels | 1);
        for (uint32_t v = 0; v < count; ++v)
        {
            const float position[4] = {(float)v, (float)(v % 3), (float)v * 0.5f, 0};
            SetVertexChannelValues(m_Mesh->GetVertexData(), kShaderChannelVertex, v, position);
        }
    }
    void Indices(size_t subMesh, MeshTopology topology, std::vector<uint32_t> indices)
    {
        EXPECT_TRUE(m_Mesh->SetTriangles(indices.data(), (uint32_t)indices.size(), subMesh, topology, 0));
    }

private:
    Mesh* m_Mesh;
};

BoneInfluence Influence(float w0, float w1, int32_t b0, int32_t b1)
{
    BoneInfluence influence;
    influence.weight[0] = w0;
    influence.weight[1] = w1;
    influence.boneIndex[0] = b0;
    influence.boneIndex[1] = b1;
    return influence;
}

MeshDataReport Report(uint32_t vertexCount, uint32_t channels, size_t subMeshes, size_t triangleIndices,
                      int primitives, bool uploaded)
{
    MeshDataReport report;
    report.vertexCount = vertexCount;
    report.channels = channels;
    report.subMeshes = subMeshes;
    report.triangleIndices = triangleIndices;
    report.primitives = primitives;
    report.uploaded = uploaded;
    return report;
}

std::vector<Seed> MakeSeeds()
{
    std::vector<Seed> seeds;
    {
        SeedMesh mesh;
        mesh.Vertices(3, 1 | 2 | 8);
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2});
        mesh->RecalculateBounds();
        seeds.push_back({"triangle", WriteMeshData(*mesh), Report(3, 11, 1, 3, 1, true)});
    }
    {
        // Positions only at the finest compression (the triangle above is the raw record).
        SeedMesh mesh;
        mesh.Vertices(3, 1);
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2});
        mesh->SetMeshCompression(1);
        seeds.push_back({"positions_only_compressed", WriteMeshData(*mesh), Report(3, 1, 1, 3, 1, true)});
    }
    {
        // Written on a device with half floats: the stored channels are half floats.
        const bool halfFloats = gGraphicsCaps.hasVertexHalfFloat;
        gGraphicsCaps.hasVertexHalfFloat = true;
        SeedMesh mesh;
        mesh->SetStreamCompression(1);
        mesh.Vertices(6, 63);
        mesh->SetSubMeshCount(3, false);
        mesh.Indices(0, kPrimitiveQuads, {0, 1, 2, 3});
        mesh.Indices(1, kPrimitiveTriangleStrip, {2, 3, 4, 5});
        mesh.Indices(2, kPrimitiveLines, {0, 5});
        gGraphicsCaps.hasVertexHalfFloat = halfFloats;
        // The strip's triangles, the quad's two; the lines give none.
        seeds.push_back({"half_three_topologies", WriteMeshData(*mesh), Report(6, 63, 3, 12, 5, true)});
    }
    {
        SeedMesh mesh;
        mesh->GetSkin().push_back(Influence(1, 0, 0, 0));
        mesh.Vertices(4, 1 | 2 | 4);
        mesh->GetSkin()[1] = Influence(0.5f, 0.5f, 0, 1);
        mesh->GetSkin()[2] = Influence(0, 0, 1, 1);
        mesh->GetSkin()[3] = Influence(0.25f, 0.75f, 1, 0);
        Matrix4x4f pose;
        Matrix4x4SetTranslate(pose, Vector3f(0, 1, 2));
        mesh->GetBindPoses().push_back(pose);
        mesh->GetBindPoses().push_back(pose);
        mesh->GetBoneNameHashes().push_back(11);
        mesh->GetBoneNameHashes().push_back(22);
        mesh->SetRootBoneNameHash(11);
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        BlendShapeVertex delta;
        delta.index = 2;
        delta.vertex = Vector3f(0, 0, 1);
        shapes.vertices.push_back(delta);
        MeshBlendShape shape;
        shape.vertexCount = 1;
        shape.hasNormals = true;
        shapes.shapes.push_back(shape);
        MeshBlendShapeChannel channel;
        channel.name.AssignCString("smile", kMemGeometry);
        channel.nameHash = 5;
        channel.frameCount = 1;
        shapes.channels.push_back(channel);
        shapes.fullWeights.push_back(100);
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2, 1, 2, 3});
        // Skinned meshes upload through their renderer, not after loading.
        seeds.push_back({"skinned_with_blend_shape", WriteMeshData(*mesh), Report(4, 7, 1, 6, 2, false)});
        // The same stored compressed: the skin in 31sts, the channels quantised.
        mesh->SetMeshCompression(2);
        seeds.push_back({"skinned_compressed", WriteMeshData(*mesh), Report(4, 7, 1, 6, 2, false)});
    }
    {
        // Every channel, compressed at the finest level.
        SeedMesh mesh;
        mesh.Vertices(5, 63);
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2, 2, 3, 4});
        mesh->SetMeshCompression(1);
        seeds.push_back({"compressed_every_channel", WriteMeshData(*mesh), Report(5, 63, 1, 6, 2, true)});
    }
    {
        SeedMesh mesh;
        mesh.Vertices(3, 1 | 8);
        mesh.Indices(0, kPrimitiveTriangles, {2, 1, 0});
        mesh->SetIsReadable(false);
        // The after-load step gives it colours and drops its indices: nothing comes back.
        seeds.push_back({"non_readable", WriteMeshData(*mesh), Report(3, 1 | 4 | 8, 1, 0, 1, true)});
    }
    {
        // What no operation makes, a file may hold: ranges outside the buffer, an odd offset,
        // unknown topologies, indices, deltas and bones that name nothing, a skin that does
        // not match the vertices.
        SeedMesh mesh;
        mesh.Vertices(3, 1);
        mesh->SetSubMeshCount(5, false);
        mesh.Indices(0, kPrimitiveTriangles, {0, 1, 2});
        SubMeshContainer& subMeshes = mesh->GetSubMeshes();
        subMeshes[1] = SubMesh{4000, 6, kPrimitiveTriangles, 0, 0, {}};
        subMeshes[2] = SubMesh{3, 2, kPrimitiveQuads, 0, 0, {}};
        subMeshes[3] = SubMesh{0, 3, 9, 0, 0, {}};
        subMeshes[4] = SubMesh{2, 0x7FFFFFFF, -3, 0, 0, {}};
        mesh->GetIndexBuffer().push_back(0x30);
        mesh->GetIndexBuffer().push_back(0xEA);
        BlendShapeVertex delta;
        delta.index = 70000;
        mesh->GetBlendShapeData().vertices.push_back(delta);
        mesh->GetSkin().push_back(Influence(0.5f, 0.5f, 9, -4));
        mesh->GetBindPoses().resize_initialized(1, Matrix4x4f());
        // The record is refused whole: an empty mesh loads.
        seeds.push_back({"damaged", WriteMeshData(*mesh), Report(0, 0, 1, 0, 0, false)});
    }
    {
        SeedMesh mesh;
        seeds.push_back({"empty", WriteMeshData(*mesh), Report(0, 0, 1, 0, 0, false)});
    }
    return seeds;
}

void ExpectReport(const MeshDataReport& actual, const MeshDataReport& expected)
{
    EXPECT_EQ(actual.vertexCount, expected.vertexCount);
    EXPECT_EQ(actual.channels, expected.channels);
    EXPECT_EQ(actual.subMeshes, expected.subMeshes);
    EXPECT_EQ(actual.triangleIndices, expected.triangleIndices);
    EXPECT_EQ(actual.primitives, expected.primitives);
    EXPECT_EQ(actual.uploaded, expected.uploaded);
}
} // namespace

TEST(MeshDataSeeds, EverySeedReadsBackAsItsMesh)
{
    LogRecorder quiet;
    std::vector<Seed> seeds = MakeSeeds();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    for (const Seed& seed : seeds)
    {
        SCOPED_TRACE(seed.name);
        ExpectReport(ReadMeshData(seed.bytes.data(), seed.bytes.size()), seed.expected);
        files.emplace_back(seed.name, seed.bytes);
    }
    WriteSeedFiles(files, "mesh_data");
}

TEST(MeshDataCorpus, CutAndChangedMeshesRunSafely)
{
    std::set<std::string> entries;
    GetDirectoryEntries(ORMEL_MESH_DATA_CORPUS, entries);
    ASSERT_FALSE(entries.empty()) << ORMEL_MESH_DATA_CORPUS;
    LogTally quiet;
    for (const std::string& path : entries)
    {
        SCOPED_TRACE(path);
        std::string text;
        ASSERT_TRUE(ReadFileToString(path, text));
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        for (size_t length = 0; length <= bytes.size(); ++length)
            ReadMeshData(bytes.data(), length);
        for (size_t at = 0; at < bytes.size(); ++at)
            for (uint8_t change : {0x00, 0x7f, 0xff, 0x80, 0x03})
            {
                std::vector<uint8_t> changed = bytes;
                changed[at] = change;
                ReadMeshData(changed.data(), changed.size());
            }
    }
}

} // namespace mesh_data_corpus
