// The mesh's stored record, raw or compressed, and the check of a record read: a file sizes
// every array on its own, so a record whose parts do not fit together is refused whole.

#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/CompressedMesh.h"
#include "Runtime/Graphics/Mesh.h"

namespace
{
// A vertex count without any channel names no vertices: the mesh loads as having none.
uint32_t StoredVertexCount(const Mesh& mesh)
{
    return mesh.GetAvailableChannels() != 0 ? mesh.GetVertexCount() : 0;
}

const char* CheckSubMeshes(const Mesh& mesh)
{
    const uint64_t bufferBytes = mesh.GetIndexBuffer().size();
    const uint64_t vertexCount = StoredVertexCount(mesh);
    for (const SubMesh& subMesh : mesh.GetSubMeshes())
    {
        if (subMesh.firstByte % kMeshIndexBytes != 0 ||
            (uint64_t)subMesh.firstByte + (uint64_t)subMesh.indexCount * kMeshIndexBytes > bufferBytes)
            return "a sub-mesh's indices lie outside the index buffer";
        if ((uint64_t)subMesh.firstVertex + subMesh.vertexCount > vertexCount)
            return "a sub-mesh's vertex range reaches past the vertices";
    }
    const IndexContainer& buffer = mesh.GetIndexBuffer();
    for (size_t at = 0; at + kMeshIndexBytes <= buffer.size(); at += kMeshIndexBytes)
    {
        uint16_t index;
        std::memcpy(&index, buffer.data() + at, kMeshIndexBytes);
        if (index >= vertexCount)
            return "an index reaches past the vertices";
    }
    return nullptr;
}

// Frames are what blend shapes are evaluated from: each channel names at least one, and the
// full weights of its frames rise (evaluation divides by their differences).
const char* CheckBlendShapes(const Mesh& mesh)
{
    const BlendShapeData& shapes = mesh.GetBlendShapeData();
    for (const BlendShapeVertex& vertex : shapes.vertices)
        if (vertex.index >= StoredVertexCount(mesh))
            return "a blend-shape vertex names a vertex the mesh does not have";
    for (const MeshBlendShape& shape : shapes.shapes)
        if ((uint64_t)shape.firstVertex + shape.vertexCount > shapes.vertices.size())
            return "a blend shape names blend-shape vertices that do not exist";
    if (shapes.fullWeights.size() != shapes.shapes.size())
        return "the blend shapes do not have one full weight each";
    for (const MeshBlendShapeChannel& channel : shapes.channels)
    {
        if (channel.frameIndex < 0 || channel.frameCount < 1 ||
            (uint64_t)channel.frameIndex + (uint64_t)channel.frameCount > shapes.shapes.size())
            return "a blend-shape channel names frames that do not exist";
        for (int32_t frame = 1; frame < channel.frameCount; ++frame)
            if (!(shapes.fullWeights[channel.frameIndex + frame - 1] < shapes.fullWeights[channel.frameIndex + frame]))
                return "the full weights of a blend-shape channel do not rise";
    }
    return nullptr;
}

// Why the mesh read cannot be used, or null.
const char* CheckStoredMesh(const Mesh& mesh)
{
    if (const char* problem = CheckSubMeshes(mesh))
        return problem;
    if (!mesh.GetSkin().empty() && mesh.GetSkin().size() != StoredVertexCount(mesh))
        return "its skin does not have one influence per vertex";
    return CheckBlendShapes(mesh);
}
} // namespace

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kHideInEditorMask);
    transfer.Transfer(m_Shapes, "m_Shapes", kHideInEditorMask);
    transfer.Transfer(m_BindPose, "m_BindPose", kHideInEditorMask);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kHideInEditorMask);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kHideInEditorMask);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kHideInEditorMask);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", kHideInEditorMask);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kHideInEditorMask);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kHideInEditorMask);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kHideInEditorMask);
    transfer.Align();

    // Copies in memory keep the raw geometry, so copying a compressed mesh loses nothing.
    const bool raw = m_MeshCompression == 0 || transfer.HasFlag(kTransferIgnoreHierarchyLinks);
    CompressedMesh compressed;
    if (raw)
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", kHideInEditorMask);
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin", kHideInEditorMask);
        transfer.Transfer(m_VertexData, "m_VertexData", kHideInEditorMask);
    }
    else
    {
        // The compressed mesh holds the geometry: the raw fields are stored empty and read
        // into what is dropped.
        IndexContainer indexBuffer;
        dynamic_array<BoneInfluence> skin(kMemTempAlloc);
        VertexData vertexData;
        transfer.Transfer(indexBuffer, "m_IndexBuffer", kHideInEditorMask);
        transfer.Align();
        transfer.Transfer(skin, "m_Skin", kHideInEditorMask);
        transfer.Transfer(vertexData, "m_VertexData", kHideInEditorMask);
        if constexpr (TransferFunction::kIsWriting)
            compressed.Compress(*this, m_MeshCompression);
    }
    transfer.Align();
    transfer.Transfer(compressed, "m_CompressedMesh", kHideInEditorMask);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kHideInEditorMask);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kHideInEditorMask);

    if constexpr (TransferFunction::kIsReading)
    {
        const char* problem = nullptr;
        if (!raw)
        {
            IndexContainer().swap(m_IndexBuffer);
            problem = compressed.Decompress(*this);
        }
        if (problem == nullptr)
            problem = CheckStoredMesh(*this);
        if (problem != nullptr)
        {
            const char* name = GetName();
            const std::string message = std::string("Mesh '") + (name != nullptr ? name : "") + "' refused: " + problem;
            ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
            DropStoredGeometry();
        }
        // What was uploaded or cached before is not what the mesh holds now.
        ClearSkinCaches();
        m_VerticesDirty = true;
        m_IndicesDirty = true;
    }
}

void Mesh::DropStoredGeometry()
{
    VertexData empty;
    m_VertexData.Swap(empty);
    IndexContainer().swap(m_IndexBuffer);
    m_SubMeshes.assign(1, SubMesh());
    m_Skin.clear_dealloc();
    m_BindPose.clear_dealloc();
    m_BoneNameHashes.clear_dealloc();
    m_Shapes.Clear();
    m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

ORMEL_IMPLEMENT_TRANSFER(Mesh)
