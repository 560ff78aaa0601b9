/*
 * Makes the mesh renderers that are drawn without a component and runs the lists that own them. An
 * Add function picks a list, takes a block from the class's pool, fills the renderer through
 * Initialize and only then adds it, because the list copies layer and world bounds at that moment.
 * A renderer with a mesh is also linked into the mesh's user list, so that the mesh can tell it to
 * let go. Clear deletes renderers, which unlinks them and returns their blocks.
 */
#include "Runtime/Graphics/IntermediateRenderer.h"

#include <new>

#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Graphics/RendererSceneInterface.h"

namespace
{
const int kPoolBubbleSize = 65536;
MemoryPool* s_MeshRendererPool = nullptr;
MemoryPool* s_SortedMeshRendererPool = nullptr;

// Each pool is tested by itself: when an early allocation has already made them, the start-up call
// keeps the pools that live renderers sit in.
void CreatePools()
{
    if (s_MeshRendererPool == nullptr)
        s_MeshRendererPool = new MemoryPool("MeshIntermediateRenderer", (int)sizeof(MeshIntermediateRenderer),
                                            kPoolBubbleSize, kMemRenderer);
    if (s_SortedMeshRendererPool == nullptr)
        s_SortedMeshRendererPool =
            new MemoryPool("MeshIntermediateRendererWithDistanceSortingOrder",
                           (int)sizeof(MeshIntermediateRendererWithDistanceSortingOrder), kPoolBubbleSize, kMemRenderer);
}

void DestroyPools()
{
    delete s_MeshRendererPool;
    delete s_SortedMeshRendererPool;
    s_MeshRendererPool = nullptr;
    s_SortedMeshRendererPool = nullptr;
}

// The comma expression registers both callbacks while statics are initialised; the constant exists
// only to make that call run.
const bool s_PoolCallbacks = (AddStartupCallback(CreatePools, DestroyPools, 0), true);

// The pointer comes by reference because CreatePools assigns the variable itself; a copy would
// still be null at Allocate.
void* AllocateFrom(MemoryPool*& pool, size_t size)
{
    // Renderers made before start-up (or in a program that never started) still get a pool.
    if (pool == nullptr)
        CreatePools();
    void* block = pool->Allocate(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void DeallocateTo(MemoryPool* pool, void* block)
{
    // After clean-up the pool gave all its memory back with it.
    if (pool != nullptr)
        pool->Deallocate(block);
}

IntermediateRenderers* ListFor(IntermediateRenderers* cameraList)
{
    if (cameraList != nullptr)
        return cameraList;
    IRendererScene* scene = GetIRendererScene();
    return scene != nullptr ? &scene->GetIntermediateRenderers() : nullptr;
}
} // namespace

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Ormel::Material> material,
                                      int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    // The cast turns negative layers into huge numbers, so one comparison rejects both ends: 31
    // stays, 32 and -1 become 0. GetLayerMask shifts by this value and needs it below 32.
    m_Layer = (uint32_t)layer <= 31 ? layer : 0;
    SetCastShadows(castShadows);
    SetReceiveShadows(receiveShadows);
    m_TransformInfo.worldMatrix = matrix;
    float uniformScale = 1.0f;
    m_TransformInfo.transformType = (TransformType)ComputeTransformType(matrix, uniformScale, 0.00001f);
    m_TransformInfo.invScale = 1.0f / uniformScale;
    m_TransformInfo.localAABB = localBounds;
    // UpdateTransformInfo does nothing, so a matrix or box changed later reaches these bounds only
    // through another Initialize.
    TransformAABB(localBounds, matrix, m_TransformInfo.worldAABB);
    RendererBecameVisible();
    ClearTransformInfoOutOfDate();
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    // The mesh's list links to a node inside this object, so it is taken out before the block
    // returns to the pool.
    GetUserNode().RemoveFromList();
}

void* MeshIntermediateRenderer::operator new(size_t size)
{
    return AllocateFrom(s_MeshRendererPool, size);
}

void MeshIntermediateRenderer::operator delete(void* block)
{
    DeallocateTo(s_MeshRendererPool, block);
}

// The derived class needs its own pair of operators: the inherited ones would use the pool whose
// blocks are sized for the base class.
void* MeshIntermediateRendererWithDistanceSortingOrder::operator new(size_t size)
{
    return AllocateFrom(s_SortedMeshRendererPool, size);
}

void MeshIntermediateRendererWithDistanceSortingOrder::operator delete(void* block)
{
    DeallocateTo(s_SortedMeshRendererPool, block);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Ormel::Material> material, int layer,
                                          bool castShadows, bool receiveShadows, int subMeshIndex)
{
    Initialize(matrix, mesh, mesh != nullptr ? mesh->GetBounds() : AABB::zero, material, layer, castShadows,
               receiveShadows, subMeshIndex);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          PPtr<Ormel::Material> material, int layer, bool castShadows,
                                          bool receiveShadows, int subMeshIndex)
{
    // A repeated Initialize must leave the old mesh's list before it joins another; on a new
    // renderer the node is in no list yet.
    GetUserNode().RemoveFromList();
    m_Mesh = mesh;
    m_SubMeshIndex = subMeshIndex;
    if (mesh != nullptr)
    {
        mesh->GetIntermediateUsers().PushFront(GetUserNode());
        // With three sub-meshes, 0 to 2 stay while 3 and -1 become 0. Without a mesh the index is
        // kept as given, and Render returns before using it.
        if (subMeshIndex < 0 || (size_t)subMeshIndex >= mesh->GetSubMeshCount())
            m_SubMeshIndex = 0;
    }
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::Render(int, const VertexChannelMap& channels)
{
    if (m_Mesh == nullptr)
        return;
    // The render loop writes only a block's numbers into the material; its textures (a canvas
    // batch's font or sprite texture, say) reach the pass through the device's renderer
    // properties, as sprites and particles hand theirs. Without them the pass samples whatever
    // texture was bound last: a camera's canvas text came out as filled boxes.
    if (const PropertyBlock* block = GetCustomProperties())
        for (const PropertyBlockRecord& record : block->GetRecords())
            if (record.textureDimension != 0)
            {
                // The call takes the whole renderer, not the record, so the first record with a
                // texture is enough and the loop ends.
                HandCustomPropertiesToDevice(GetGfxDevice(), *this);
                break;
            }
    DrawMeshSubMesh(channels, *m_Mesh, m_SubMeshIndex);
}

void MeshIntermediateRenderer::OnAssetDeleted()
{
    m_Mesh = nullptr;
    // Values borrowed from the mesh's owner go with it (a canvas clears its batch sheets after
    // destroying their mesh).
    BorrowCustomProperties(nullptr);
    GetUserNode().RemoveFromList();
}

MeshIntermediateRenderer* AddMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh,
                                                      PPtr<Ormel::Material> material, int layer, bool castShadows,
                                                      bool receiveShadows, int subMeshIndex,
                                                      IntermediateRenderers* cameraList)
{
    return AddMeshIntermediateRendererWithBounds(matrix, mesh, mesh != nullptr ? mesh->GetBounds() : AABB::zero,
                                                 material, layer, castShadows, receiveShadows, subMeshIndex,
                                                 cameraList);
}

namespace
{
// Shared by both ways of making one. The list owns the renderer from AddRenderer on; the returned
// pointer is good only until Clear removes it.
MeshIntermediateRenderer* AddInitialized(MeshIntermediateRenderer* renderer, const Matrix4x4f& matrix, Mesh* mesh,
                                         const AABB& localBounds, PPtr<Ormel::Material> material, int layer,
                                         bool castShadows, bool receiveShadows, int subMeshIndex,
                                         IntermediateRenderers& list)
{
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    list.AddRenderer(renderer);
    return renderer;
}
} // namespace

MeshIntermediateRenderer* AddMeshIntermediateRendererWithBounds(const Matrix4x4f& matrix, Mesh* mesh,
                                                                const AABB& localBounds,
                                                                PPtr<Ormel::Material> material, int layer,
                                                                bool castShadows, bool receiveShadows,
                                                                int subMeshIndex, IntermediateRenderers* cameraList)
{
    IntermediateRenderers* list = ListFor(cameraList);
    // Tested before new, so that no renderer is made without an owner.
    if (list == nullptr)
        return nullptr;
    return AddInitialized(new MeshIntermediateRenderer(), matrix, mesh, localBounds, material, layer, castShadows,
                          receiveShadows, subMeshIndex, *list);
}

MeshIntermediateRenderer* AddMeshIntermediateRendererWithDistanceSortingOrder(
    const Matrix4x4f& matrix, Mesh* mesh, int sortingOrder, const AABB& localBounds, PPtr<Ormel::Material> material,
    int layer, bool castShadows, bool receiveShadows, int subMeshIndex, IntermediateRenderers* cameraList)
{
    IntermediateRenderers* list = ListFor(cameraList);
    if (list == nullptr)
        return nullptr;
    // The cast keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535.
    return AddInitialized(new MeshIntermediateRendererWithDistanceSortingOrder((uint16_t)sortingOrder), matrix, mesh,
                          localBounds, material, layer, castShadows, receiveShadows, subMeshIndex, *list);
}

int IntermediateRenderers::AddRenderer(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = renderer->GetLayer();
    m_Nodes.push_back(node);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    // Both arrays grow together, so one index names a renderer's node and its bounds.
    m_Bounds.push_back(bounds);
    return (int)m_Nodes.size() - 1;
}

// A caller that notes the count first can drop just what was added since: with five renderers,
// Clear(3) deletes 3 and 4.
void IntermediateRenderers::Clear(size_t startIndex)
{
    for (size_t i = startIndex; i < m_Nodes.size(); ++i)
        delete m_Nodes[i].renderer;
    // Without this test a start past the end would grow the arrays with unset entries: Clear(7) on
    // five renderers would add two.
    if (startIndex < m_Nodes.size())
    {
        m_Nodes.resize_uninitialized(startIndex);
        m_Bounds.resize_uninitialized(startIndex);
    }
}
