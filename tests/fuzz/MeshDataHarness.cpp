#include "tests/fuzz/MeshDataHarness.h"

#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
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

template <class TransferFunction>
void TransferStoredMesh(TransferFunction& transfer, Mesh& mesh)
{
    transfer.Transfer(mesh.GetSubMeshes(), "m_SubMeshes");
    transfer.Transfer(mesh.GetBlendShapeData(), "m_Shapes");
    transfer.Transfer(mesh.GetBindPoses(), "m_BindPose");
    transfer.Transfer(mesh.GetBoneNameHashes(), "m_BoneNameHashes");
    uint32_t rootBone = mesh.GetRootBoneNameHash();
    uint8_t meshCompression = (uint8_t)mesh.GetMeshCompression();
    uint8_t streamCompression = (uint8_t)mesh.GetStreamCompression();
    bool readable = mesh.IsReadable();
    bool keepVertices = mesh.GetKeepVertices();
    bool keepIndices = mesh.GetKeepIndices();
    transfer.Transfer(rootBone, "m_RootBoneNameHash");
    transfer.Transfer(meshCompression, "m_MeshCompression");
    transfer.Transfer(streamCompression, "m_StreamCompression");
    transfer.Transfer(readable, "m_IsReadable");
    transfer.Transfer(keepVertices, "m_KeepVertices");
    transfer.Transfer(keepIndices, "m_KeepIndices");
    transfer.Align();
    transfer.Transfer(mesh.GetIndexBuffer(), "m_IndexBuffer");
    transfer.Align();
    transfer.Transfer(mesh.GetSkin(), "m_Skin");
    transfer.Transfer(mesh.GetVertexData(), "m_VertexData");
    transfer.Align();
    AABB bounds = mesh.GetBounds();
    int32_t usage = mesh.GetMeshUsageFlags();
    transfer.Transfer(bounds, "m_LocalAABB");
    transfer.Transfer(usage, "m_MeshUsageFlags");
    if constexpr (TransferFunction::kIsReading)
    {
        mesh.SetRootBoneNameHash(rootBone);
        mesh.SetMeshCompression(meshCompression);
        mesh.SetStreamCompression(streamCompression);
        mesh.SetIsReadable(readable);
        mesh.SetKeepVertices(keepVertices);
        mesh.SetKeepIndices(keepIndices);
        mesh.SetBounds(bounds);
        mesh.SetMeshUsageFlags(usage);
    }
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

    dynamic_array<uint8_t> bytes;
    bytes.assign(data, data + size);
    Mesh* mesh = NewMesh();
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Begin(source, 0, bytes.size());
        TransferStoredMesh(transfer, *mesh);
        transfer.GetCachedReader().End();
    }
    mesh->AfterLoadThreaded();
    mesh->AfterLoad(kAfterLoadFromDisk);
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

    Mesh* copy = NewMesh();
    Matrix4x4f matrix;
    Matrix4x4SetScale(matrix, Vector3f(2, -1, 0.5f));
    copy->CopyTransformed(*mesh, matrix);
    Require(copy->GetVertexCount() == mesh->GetVertexCount());
    CheckSubMeshes(*copy);
    UseBuffers(*copy);
    DeleteObject(copy);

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

std::vector<uint8_t> WriteMeshData(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Begin(sink);
    TransferStoredMesh(transfer, mesh);
    transfer.GetCachedWriter().End();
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
