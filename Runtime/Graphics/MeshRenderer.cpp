#include "Runtime/Graphics/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/Graphics/KeptArrayMemory.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Scene/Transform.h"

struct MeshRenderer::ScaledMeshData
{
    // The scale the copy was made with.
    Matrix4x4f scaleMatrix;
    Mesh* mesh = nullptr;
};

namespace
{
const int kHiddenEngineObject = 13;
// A scale matrix this close to the stored one, element by element, reuses the copy.
const float kScaleMatrixEpsilon = 0.00001f;
// Dynamic batches stay within 16-bit indices and what the device's batch buffer takes.
const uint32_t kDynamicBatchVertexLimit = 65536;
const uint32_t kDynamicBatchIndexLimit = 32000;
const uint32_t kDynamicBatchMaxVertices = 300;
const uint32_t kDynamicBatchMaxChannelVertices = 900;

bool ScaleMatricesClose(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < kScaleMatrixEpsilon))
            return false;
    return true;
}

// What one batch item draws: its mesh, the mesh's buffer and sub-mesh, and the channels the
// buffer holds of those the pass reads.
struct BatchPart
{
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
    uint32_t channelsUsed = 0;
};

// With the sub-mesh given, that of an item before on the same mesh.
bool PrepareMeshPart(Mesh* mesh, const SubMesh* subMesh, uint32_t subMeshIndex, uint32_t passMask, BatchPart& part)
{
    part.mesh = mesh;
    if (mesh == nullptr)
        return false;
    part.vbo = mesh->GetSharedVBO(passMask);
    part.subMesh = subMesh != nullptr ? subMesh : GetSubMeshClamped(*mesh, subMeshIndex);
    if (part.vbo == nullptr || part.subMesh == nullptr)
        return false;
    // The buffer keeps every channel a pass asked of it, also those the mesh has no data for (it
    // holds none of them): a run is joined only by meshes that give the channels it draws.
    part.channelsUsed = mesh->GetVBOChannels() & mesh->GetAvailableChannels() & passMask;
    return true;
}

bool PrepareItem(const BatchInstanceData& item, uint32_t passMask, BatchPart& part)
{
    return PrepareMeshPart(static_cast<MeshRenderer*>(item.renderer)->GetMeshForRendering(), nullptr,
                           (uint32_t)item.subMeshIndex, passMask, part);
}

// Strips are joined with degenerate triangles: one more index for the first, three for each
// one after.
uint32_t FirstIndexCount(const SubMesh& subMesh)
{
    return subMesh.indexCount + (subMesh.topology == kPrimitiveTriangleStrip ? 1 : 0);
}

uint32_t NextIndexCount(const SubMesh& subMesh)
{
    return subMesh.indexCount + (subMesh.topology == kPrimitiveTriangleStrip ? 3 : 0);
}

void DrawItemAlone(const BatchInstanceData& item, const VertexChannelMap& channels, float inverseScale)
{
    BatchPart part;
    if (!PrepareItem(item, channels.sourceMask, part))
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetInstanceScale(inverseScale);
    device.SetWorldMatrixWithKind(item.matrix, item.transformType);
    DrawVBOSubMesh(*part.vbo, *part.mesh, channels, item.subMeshIndex);
}

// The items of one static batch that follow first and may join it; answers the end of the run.
size_t ExtendStaticRun(const BatchInstanceData* items, size_t begin, size_t count, const BatchPart& first,
                       uint32_t passMask)
{
    const int staticID = items[begin].renderer->GetStaticBatchIndex();
    uint32_t indexTotal = FirstIndexCount(*first.subMesh);
    size_t end = begin + 1;
    for (; end < count; ++end)
    {
        const BatchInstanceData& item = items[end];
        BatchPart part;
        if (item.transformType != items[begin].transformType || item.renderer->GetStaticBatchIndex() != staticID ||
            !PrepareItem(item, passMask, part) || part.subMesh->topology != first.subMesh->topology ||
            part.vbo != first.vbo || part.channelsUsed != first.channelsUsed)
            break;
        const uint32_t added = NextIndexCount(*part.subMesh);
        if (indexTotal + added > kStaticBatchMaxIndices)
            break;
        indexTotal += added;
    }
    return end;
}

void DrawStaticRun(const BatchInstanceData* items, size_t begin, size_t end, const BatchPart& first,
                   const VertexChannelMap& channels)
{
    GfxDevice& device = GetGfxDevice();
    IndexBufferData indices;
    first.mesh->GetIndexBufferData(indices);
    device.BeginStaticBatching(channels, (GfxPrimitiveType)first.subMesh->topology);
    for (size_t i = begin; i < end; ++i)
    {
        // Members share the combined mesh: each names its sub-mesh of it.
        const SubMesh& subMesh = *GetSubMeshClamped(*first.mesh, (uint32_t)items[i].subMeshIndex);
        device.StaticBatchMesh(subMesh.firstVertex, subMesh.vertexCount, indices, subMesh.firstByte,
                               subMesh.indexCount);
    }
    device.EndStaticBatching(*first.vbo, items[begin].matrix, items[begin].transformType,
                             (int)first.mesh->GetVBOChannels());
    first.mesh->SetCurrentCPUFence(device.InsertCPUFence());
}

// The items that may follow first into one dynamic batch; answers the end of the run and the
// totals.
size_t ExtendDynamicRun(const BatchInstanceData* items, size_t begin, size_t count, const BatchPart& first,
                        uint32_t passMask, uint32_t& vertexTotal, uint32_t& indexTotal, BatchPart* parts)
{
    parts[0] = first;
    size_t end = begin + 1;
    // The renderers of a sorted list lie anywhere in memory.
    const size_t kAhead = 8;
    for (; end < count; ++end)
    {
        if (end + kAhead < count)
            static_cast<const MeshRenderer*>(items[end + kAhead].renderer)->PrefetchForBatching();
        const BatchInstanceData& item = items[end];
        if (item.transformType != items[begin].transformType || !item.renderer->GetSubsetIndices().empty())
            break;
        // Runs are mostly copies of one mesh: the sub-mesh of the item before, and its tests
        // (same topology as the first, small enough), serve while mesh and sub-mesh index are
        // the same.
        Mesh* mesh = static_cast<MeshRenderer*>(item.renderer)->GetMeshForRendering();
        const BatchPart& previous = parts[end - 1 - begin];
        const bool asBefore = mesh == previous.mesh && item.subMeshIndex == items[end - 1].subMeshIndex;
        // The mesh's buffer was brought up to date for the item before: it is the same one.
        BatchPart part = previous;
        if (!asBefore && !PrepareMeshPart(mesh, nullptr, (uint32_t)item.subMeshIndex, passMask, part))
            break;
        if (!asBefore && (part.subMesh->topology != first.subMesh->topology ||
                          !CanDynamicBatchMesh(*part.mesh, passMask, part.subMesh->vertexCount)))
            break;
        const uint32_t added = NextIndexCount(*part.subMesh);
        if (vertexTotal + part.subMesh->vertexCount >= kDynamicBatchVertexLimit ||
            indexTotal + added > kDynamicBatchIndexLimit || part.channelsUsed != first.channelsUsed)
            break;
        vertexTotal += part.subMesh->vertexCount;
        indexTotal += added;
        parts[end - begin] = part;
    }
    return end;
}

// The parts are those the run's extension prepared, one per item from begin on.
void DrawDynamicRun(const BatchInstanceData* items, size_t begin, size_t end, const BatchPart* parts,
                    const VertexChannelMap& channels, uint32_t vertexTotal, uint32_t indexTotal)
{
    const BatchPart& first = parts[0];
    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, first.channelsUsed, vertexTotal, indexTotal,
                                (GfxPrimitiveType)first.subMesh->topology);
    // None drawn counts as -1.
    TransformType type = (TransformType)-1;
    // Runs are mostly many copies of one mesh: its buffers are described once for each stretch
    // of items that share it.
    const Mesh* described = nullptr;
    VertexBufferData vertices = {};
    IndexBufferData indices;
    for (size_t i = begin; i < end; ++i)
    {
        Mesh* mesh = parts[i - begin].mesh;
        const SubMesh& subMesh = *parts[i - begin].subMesh;
        if (mesh != described)
        {
            vertices = {};
            mesh->FillVertexBufferData(vertices, first.channelsUsed);
            mesh->GetIndexBufferData(indices);
            mesh->SetCurrentCPUFence(fence);
            described = mesh;
        }
        device.DynamicBatchMesh(items[i].matrix, vertices, subMesh.firstVertex, subMesh.vertexCount, indices,
                                subMesh.firstByte, subMesh.indexCount);
        type = items[i].transformType;
    }
    // The batched normals already carry a uniform scale: they only need normalising.
    if ((type & kUniformScaleTransform) != 0)
        type = (type & ~(TransformType)kTransformNormalizationMask) | kNonUniformScaleTransform;
    device.SetInstanceScale(1.0f);
    device.EndDynamicBatching(type);
    device.InsertCPUFence();
}
} // namespace

const SubMesh* GetSubMeshClamped(const Mesh& mesh, uint32_t index)
{
    const size_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return nullptr;
    return &mesh.GetSubMesh(std::min<size_t>(index, count - 1));
}

bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    return mesh.GetStreamCompression() == 0 && !mesh.GetIndexBuffer().empty() &&
           vertexCount <= kDynamicBatchMaxVertices &&
           (uint32_t)std::popcount(channelMask) * vertexCount <= kDynamicBatchMaxChannelVertices;
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_CachedMesh(nullptr), m_ScaledMeshDirty(true), m_MeshWasModified(false),
      m_MeshNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    FreeScaledMesh();
}

void MeshRenderer::SetSubsetIndex(int index, int subset)
{
    Super::SetSubsetIndex(index, subset);
    FreeScaledMesh();
}

namespace
{
// The mesh's bounds, zero without a mesh.
AABB BoundsOf(const Mesh* mesh)
{
    return mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}
} // namespace

AABB MeshRenderer::GetLocalAABB()
{
    return BoundsOf(m_CachedMesh);
}

void MeshRenderer::UpdateLocalAABBOfSubMeshes()
{
    AABB& local = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr || GetSubsetIndices().empty() || m_CachedMesh->GetSubMeshCount() == 0)
    {
        local = BoundsOf(m_CachedMesh);
        return;
    }
    const int materialCount = GetMaterialCount();
    // Stored subset indices may name sub-meshes the mesh does not have: clamped as drawing
    // clamps them.
    if (materialCount == 1)
    {
        local = GetSubMeshClamped(*m_CachedMesh, (uint32_t)GetSubsetIndex(0))->localAABB;
        return;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    Vector3f minimum(infinity, infinity, infinity);
    Vector3f maximum(-infinity, -infinity, -infinity);
    for (int i = 0; i < materialCount; ++i)
    {
        const AABB& box = GetSubMeshClamped(*m_CachedMesh, (uint32_t)GetSubsetIndex(i))->localAABB;
        const Vector3f low = box.GetMin(), high = box.GetMax();
        for (int axis = 0; axis < 3; ++axis)
        {
            minimum[axis] = std::min(minimum[axis], low[axis]);
            maximum[axis] = std::max(maximum[axis], high[axis]);
        }
    }
    local = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    if (Mesh* mesh = GetMeshForRendering())
        DrawMeshSubMesh(channels, *mesh, subsetIndex);
}

int MeshRenderer::GetStaticBatchIndex() const
{
    return !GetSubsetIndices().empty() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

int MeshRenderer::GetBatchingMeshID() const
{
    return m_CachedMesh != nullptr ? (int)m_CachedMesh->GetMeshID() : 0;
}

void MeshRenderer::SetSharedMesh(InstanceID mesh)
{
    m_Mesh.SetInstanceID(mesh);
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* resolved = dynamic_pptr_cast<Mesh>(PPtrToObject(m_Mesh.GetInstanceID()));
    if (resolved == m_CachedMesh)
        return;
    // A renderer whose mesh changes leaves its static batch.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    m_MeshWasModified = true;
    m_CachedMesh = resolved;
    SetMatrixDirty();
    m_MeshNode.RemoveFromList();
    if (resolved != nullptr)
        resolved->AddObjectUser(m_MeshNode);
}

Mesh* MeshRenderer::GetScaledMesh() const
{
    return m_ScaledMeshData != nullptr ? m_ScaledMeshData->mesh : nullptr;
}

Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    if (!m_ScaledMeshDirty || !GetSubsetIndices().empty())
        return m_ScaledMeshData != nullptr ? m_ScaledMeshData->mesh : m_CachedMesh;

    m_ScaledMeshDirty = false;
    Transform* transform = GetTransformForRendering();
    Matrix4x4f matrix, scaleMatrix;
    float uniformScale = 1.0f;
    const TransformScaleKind kind =
        transform != nullptr ? transform->GetRendererMatrixAndScale(matrix, scaleMatrix, uniformScale) : kNoScaleTransform;
    if ((kind & kNonUniformScaleTransform) == 0 || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        FreeScaledMesh();
        m_MeshWasModified = false;
        return m_CachedMesh;
    }
    if (m_ScaledMeshData != nullptr && !m_MeshWasModified &&
        ScaleMatricesClose(m_ScaledMeshData->scaleMatrix, scaleMatrix))
        return m_ScaledMeshData->mesh;
    if (m_ScaledMeshData == nullptr)
    {
        m_ScaledMeshData = std::make_unique<ScaledMeshData>();
        Mesh* copy = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
        copy->Reset();
        copy->AfterLoad(kAfterLoadInstantiate);
        copy->SetHideFlags(kHiddenEngineObject);
        m_ScaledMeshData->mesh = copy;
    }
    m_MeshWasModified = false;
    m_ScaledMeshData->scaleMatrix = scaleMatrix;
    m_ScaledMeshData->mesh->CopyTransformed(*m_CachedMesh, scaleMatrix);
    return m_ScaledMeshData->mesh;
}

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMeshData == nullptr)
        return;
    DeleteObject(m_ScaledMeshData->mesh);
    m_ScaledMeshData.reset();
    m_ScaledMeshDirty = false;
}

void MeshRenderer::RenderMultiple(const BatchInstanceData* items, size_t count, const VertexChannelMap& channels)
{
    GfxDevice& device = GetGfxDevice();
    const float inverseScale = device.GetBuiltinParamValues().GetInstanceScale().w;
    const uint32_t passMask = channels.sourceMask;
    const BuildSettings* settings = GetBuildSettingsPtr();
    const bool dynamicBatching = settings == nullptr || settings->enableDynamicBatching;

    // What the items of the current dynamic run draw, found while the run is extended: on the
    // stack for the short lists most passes hand over, else a block kept from an earlier call.
    // BatchPart is an aggregate: the parts live in the raw storage as they are written.
    const size_t kInlineParts = 48;
    alignas(BatchPart) unsigned char inlineParts[kInlineParts * sizeof(BatchPart)];
    dynamic_array<BatchPart> heapParts(kMemTempAlloc);
    KeptArrayMemory<BatchPart> keptParts(heapParts);
    BatchPart* parts = nullptr;
    size_t begin = 0;
    while (begin < count)
    {
        BatchPart first;
        if (!PrepareItem(items[begin], passMask, first))
        {
            ++begin;
            continue;
        }
        size_t end;
        if (items[begin].renderer->GetStaticBatchIndex() != 0)
        {
            end = ExtendStaticRun(items, begin, count, first, passMask);
            if (end - begin >= 2 && !first.mesh->GetIndexBuffer().empty())
                DrawStaticRun(items, begin, end, first, channels);
            else
                for (size_t i = begin; i < end; ++i)
                    DrawItemAlone(items[i], channels, inverseScale);
        }
        else if (!dynamicBatching || !CanDynamicBatchMesh(*first.mesh, passMask, first.subMesh->vertexCount) ||
                 FirstIndexCount(*first.subMesh) > kDynamicBatchIndexLimit - 1 ||
                 first.subMesh->topology == kPrimitiveLineStrip)
        {
            end = begin + 1;
            DrawItemAlone(items[begin], channels, inverseScale);
        }
        else
        {
            uint32_t vertexTotal = first.subMesh->vertexCount;
            uint32_t indexTotal = FirstIndexCount(*first.subMesh);
            if (parts == nullptr && count - begin <= kInlineParts)
                parts = reinterpret_cast<BatchPart*>(inlineParts);
            else if (parts == nullptr)
            {
                heapParts.resize_uninitialized(count - begin);
                parts = heapParts.data();
            }
            end = ExtendDynamicRun(items, begin, count, first, passMask, vertexTotal, indexTotal, parts);
            if (vertexTotal == 0 || indexTotal == 0)
                ;
            else if (end - begin == 1)
                DrawItemAlone(items[begin], channels, inverseScale);
            else
                DrawDynamicRun(items, begin, end, parts, channels, vertexTotal, indexTotal);
        }
        begin = end;
    }
}

// ---- Messages from the transform and the mesh ---------------------------------------------------

void MeshRenderer::OnTransformChanged(Object* receiver, int, MessageData& data)
{
    MeshRenderer* renderer = static_cast<MeshRenderer*>(receiver);
    if ((data.GetData<int32_t>() & kScaleChanged) != 0)
        renderer->m_ScaledMeshDirty = true;
    renderer->SetMatrixDirty();
}

void MeshRenderer::OnDidModifyMeshBounds(Object* receiver, int, MessageData&)
{
    MeshRenderer* renderer = static_cast<MeshRenderer*>(receiver);
    renderer->SetMatrixDirty();
}

void MeshRenderer::OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    // The reference stays: a later hand-over or load resolves it again.
    MeshRenderer* renderer = static_cast<MeshRenderer*>(receiver);
    renderer->m_CachedMesh = nullptr;
    renderer->m_MeshNode.RemoveFromList();
}

void MeshRenderer::OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    MeshRenderer* renderer = static_cast<MeshRenderer*>(receiver);
    renderer->m_MeshWasModified = true;
    renderer->m_ScaledMeshDirty = true;
    renderer->SetMatrixDirty();
}

void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassMeshRenderer, kTransformChanged, OnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(kClassMeshRenderer, kDidModifyMeshBounds, OnDidModifyMeshBounds, kMessageParameterNone);
    RegisterMessageHandler(kClassMeshRenderer, kDidModifyMeshDelete, OnDidModifyMeshDelete, kClassMesh);
    RegisterMessageHandler(kClassMeshRenderer, kDidModifyMesh, OnDidModifyMesh, kMessageParameterNone);
}

ORMEL_IMPLEMENT_CLASS(MeshRenderer, MeshRenderer::InitializeClass, nullptr, nullptr);
