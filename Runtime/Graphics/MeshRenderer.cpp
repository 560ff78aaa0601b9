#include "Runtime/Graphics/MeshRenderer.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
const SubMesh* GetBatchSubMesh(const BatchInstanceData& instance, Mesh*& mesh)
{
    mesh = static_cast<MeshRenderer*>(instance.renderer)->GetMesh();
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;
    int index = std::clamp(instance.subMeshIndex, 0, (int)mesh->GetSubMeshCount() - 1);
    const SubMesh& subMesh = mesh->GetSubMesh((size_t)index);
    return subMesh.topology >= kPrimitiveTriangles && subMesh.topology <= kPrimitivePoints ? &subMesh : nullptr;
}

void RenderEachAlone(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels)
{
    GfxDevice& device = GetGfxDevice();
    for (size_t i = 0; i < count; ++i)
    {
        device.SetWorldMatrixWithKind(instances[i].matrix, instances[i].transformType);
        instances[i].renderer->Render(instances[i].subMeshIndex, channels);
    }
}
} // namespace

Mesh* MeshRenderer::GetMesh() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    return filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
}

AABB MeshRenderer::GetLocalAABB()
{
    Mesh* mesh = GetMesh();
    return mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void MeshRenderer::Render(int subMeshIndex, const VertexChannelMap& channels)
{
    if (Mesh* mesh = GetMesh())
        DrawMeshSubMesh(channels, *mesh, subMeshIndex);
}

void MeshRenderer::RenderMultiple(const BatchInstanceData* instances, size_t count, const VertexChannelMap& channels)
{
    uint64_t vertices = 0;
    uint64_t indices = 0;
    uint32_t channelMask = channels.sourceMask;
    const SubMesh* first = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        Mesh* mesh;
        const SubMesh* subMesh = GetBatchSubMesh(instances[i], mesh);
        if (subMesh == nullptr)
            continue;
        if (first == nullptr)
            first = subMesh;
        if (subMesh->topology != first->topology)
        {
            RenderEachAlone(instances, count, channels);
            return;
        }
        vertices += subMesh->vertexCount;
        // Strips may add three indices each where they join.
        indices += subMesh->indexCount + 3;
    }
    if (first == nullptr)
        return;
    if (vertices > 0xFFFF)
    {
        RenderEachAlone(instances, count, channels);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.BeginDynamicBatching(channels, channelMask, (size_t)vertices, (size_t)indices,
                                (GfxPrimitiveType)first->topology);
    for (size_t i = 0; i < count; ++i)
    {
        Mesh* mesh;
        const SubMesh* subMesh = GetBatchSubMesh(instances[i], mesh);
        if (subMesh == nullptr)
            continue;
        VertexBufferData vertexData;
        mesh->FillVertexBufferData(vertexData, channelMask);
        IndexBufferData indexData;
        mesh->GetIndexBufferData(indexData);
        device.DynamicBatchMesh(instances[i].matrix, vertexData, subMesh->firstVertex, subMesh->vertexCount,
                                indexData, subMesh->firstByte, subMesh->indexCount);
    }
    device.EndDynamicBatching(instances[0].transformType);
}

ORMEL_IMPLEMENT_CLASS(MeshRenderer, nullptr, nullptr, nullptr);
