#include "tests/fuzz/MeshDataHarness.h"

#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "support/EngineStart.h"

namespace
{
// A broken promise of the mesh code: the fuzzer stops on it as on a crash.
void Require(bool condition)
{
    if (!condition)
        abort();
}

// The device the meshes upload to, keeping no calls: thousands of runs go through it.
RecordingGfxDevice& Device()
{
    static RecordingGfxDevice* device = [] {
        RecordingGfxDevice* made = new RecordingGfxDevice();
        made->SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        return made;
    }();
    return *device;
}

Mesh* NewMesh()
{
    return static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
}

// Sub-meshes' promises: a vertex range inside the 16-bit indices, and triangles that name
// only 16-bit indices.
void CheckSubMeshes(Mesh& mesh)
{
    for (size_t i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        mesh.RecalculateSubMeshVertexRange(i);
        mesh.RecalculateSubMeshBounds(i);
        const SubMesh& subMesh = mesh.GetSubMesh(i);
        Require((uint64_t)subMesh.firstVertex + subMesh.vertexCount <= 65536);
        Require((uint64_t)subMesh.indexCount * 2 + subMesh.firstByte <= mesh.GetIndexBuffer().size() ||
                subMesh.vertexCount == 0);
    }
}

// What the record's check promises of a mesh it took.
void CheckTakenRecord(const Mesh& mesh)
{
    // A vertex count without channels names no vertices.
    const uint32_t vertexCount = mesh.GetAvailableChannels() != 0 ? mesh.GetVertexCount() : 0;
    const IndexContainer& buffer = mesh.GetIndexBuffer();
    for (const SubMesh& subMesh : mesh.GetSubMeshes())
    {
        Require(subMesh.firstByte % 2 == 0 && (uint64_t)subMesh.firstByte + (uint64_t)subMesh.indexCount * 2 <= buffer.size());
        Require((uint64_t)subMesh.firstVertex + subMesh.vertexCount <= vertexCount);
    }
    for (size_t at = 0; at + 2 <= buffer.size(); at += 2)
        Require((uint32_t)(buffer[at] | buffer[at + 1] << 8) < vertexCount);
    Require(mesh.GetSkin().empty() || mesh.GetSkin().size() == vertexCount);
    const BlendShapeData& shapes = mesh.GetBlendShapeData();
    for (const BlendShapeVertex& vertex : shapes.vertices)
        Require(vertex.index < vertexCount);
    for (const MeshBlendShape& shape : shapes.shapes)
        Require((uint64_t)shape.firstVertex + shape.vertexCount <= shapes.vertices.size());
    Require(shapes.fullWeights.size() == shapes.shapes.size());
    for (const MeshBlendShapeChannel& channel : shapes.channels)
    {
        Require(channel.frameIndex >= 0 && channel.frameCount >= 1 &&
                (uint64_t)channel.frameIndex + channel.frameCount <= shapes.shapes.size());
        for (int32_t frame = 1; frame < channel.frameCount; ++frame)
            Require(shapes.fullWeights[channel.frameIndex + frame - 1] < shapes.fullWeights[channel.frameIndex + frame]);
    }
}

// The mesh as the script accessors read and change it (they refuse meshes that are not
// readable).
void UseScriptAccess(Mesh& mesh)
{
    if (!mesh.IsReadable())
        return;
    const uint32_t count = mesh.GetVertexCount();
    std::vector<Vector4f> values(count);
    std::vector<ColorRGBA32> colors(count);
    mesh.GetVertices(reinterpret_cast<Vector3f*>(values.data()));
    mesh.GetTangents(values.data());
    mesh.GetUV(1, reinterpret_cast<Vector2f*>(values.data()));
    mesh.GetColors32(colors.data());
    mesh.RecalculateNormals();
    mesh.SetColors32(colors.data(), count);
    if (count > 0)
        mesh.SetNormals(reinterpret_cast<Vector3f*>(values.data()), count - 1);
}

// Written as a file holds it at a compression level (0 raw) and read back into a mesh of its
// own; a readable mesh's record must be taken whole.
void UseStoredRecord(Mesh& mesh, int level)
{
    const int previous = mesh.GetMeshCompression();
    mesh.SetMeshCompression(level);
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(mesh, bytes, 0);
    mesh.SetMeshCompression(previous);
    Mesh* read = NewMesh();
    ReadObjectFromBuffer(*read, bytes, 0);
    CheckTakenRecord(*read);
    // A compressed record counts its vertices by their positions.
    const bool keepsCount = level == 0 || (mesh.GetAvailableChannels() & (1u << kShaderChannelVertex)) != 0;
    Require(read->GetVertexCount() == mesh.GetVertexCount() || !mesh.IsReadable() || !keepsCount);
    read->AfterLoad(kAfterLoadFromDisk);
    dynamic_array<uint32_t> triangles;
    read->GetTriangles(triangles);
    DeleteObject(read);
}

void UseSkin(Mesh& mesh)
{
    const size_t skin = mesh.GetSkin().size();
    for (int bones : {1, 2, 4, 3})
        Require((mesh.GetBoneWeights(bones) != nullptr) == (skin > 0 && bones != 3));
    Require(mesh.GetMaxBoneIndex() >= 0);
    Require(mesh.GetCachedBoneBounds().size() == mesh.GetBindPoses().size());
}

void UseBuffers(Mesh& mesh)
{
    for (uint32_t channels : {0u, 1u, 4u, 8u, 16u, 63u})
    {
        VBO* buffer = mesh.GetSharedVBO(channels);
        Require(buffer == nullptr || (mesh.GetVBOChannels() & (channels != 0 ? channels : 1)) != 0 ||
                (!mesh.IsReadable() && !mesh.GetKeepVertices()));
    }
    IndexBufferData indices;
    mesh.GetIndexBufferData(indices);
    Require((size_t)indices.count * 2 <= mesh.GetIndexBuffer().size());
}
} // namespace

MeshDataReport ReadMeshData(const uint8_t* data, size_t size)
{
    MeshDataReport report;
    GfxDevice* previous = PeekGfxDevice();
    SetGfxDevice(&Device());
    const bool halfFloats = gGraphicsCaps.hasVertexHalfFloat;
    gGraphicsCaps.hasVertexHalfFloat = true;

    Mesh* mesh = NewMesh();
    ReadStoredMesh(data, size, *mesh);
    CheckTakenRecord(*mesh);
    mesh->AfterLoadThreaded();
    mesh->AfterLoad(kAfterLoadFromDisk);
    // A mesh that is not readable may give up its CPU copies after the upload.
    if (mesh->IsReadable())
        CheckTakenRecord(*mesh);
    report.uploaded = !mesh->AreVerticesDirty();
    report.vertexCount = mesh->GetVertexCount();
    report.channels = mesh->GetAvailableChannels();
    report.subMeshes = mesh->GetSubMeshCount();
    report.primitives = mesh->GetPrimitiveCount();
    dynamic_array<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    report.triangleIndices = triangles.size();

    CheckSubMeshes(*mesh);
    mesh->RecalculateBounds();
    UseSkin(*mesh);
    UseBuffers(*mesh);

    // One level a mesh, raw and all three across the corpus.
    UseStoredRecord(*mesh, (int)(mesh->GetVertexCount() % 4));

    Mesh* copy = NewMesh();
    Matrix4x4f matrix;
    Matrix4x4SetScale(matrix, Vector3f(2, -1, 0.5f));
    copy->CopyTransformed(*mesh, matrix);
    Require(copy->GetVertexCount() == mesh->GetVertexCount());
    CheckSubMeshes(*copy);
    UseBuffers(*copy);
    DeleteObject(copy);

    UseScriptAccess(*mesh);
    // New indices on the first sub-mesh (they may be refused), more and fewer sub-meshes.
    const uint32_t indices[] = {0, 1, 2, 2, 1, 0};
    if (mesh->GetSubMeshCount() > 0)
        mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, 0);
    mesh->SetSubMeshCount(mesh->GetSubMeshCount() + 1, true);
    CheckSubMeshes(*mesh);
    mesh->SetSubMeshCount(1, false);
    UseBuffers(*mesh);
    mesh->Clear(true);
    Require(mesh->GetVertexCount() == 0 && mesh->GetSubMeshCount() == 1 && mesh->GetIndexBuffer().empty());
    DeleteObject(mesh);

    gGraphicsCaps.hasVertexHalfFloat = halfFloats;
    SetGfxDevice(previous);
    return report;
}

void ReadStoredMesh(const uint8_t* data, size_t size, Mesh& mesh)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Begin(source, 0, bytes.size());
    mesh.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

std::vector<uint8_t> WriteMeshData(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(mesh, bytes, 0);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void StartEngineForMeshData()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ormel::bench::StartEngineWithClasses();
}
