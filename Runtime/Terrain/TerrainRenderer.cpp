/*
 * Moves a quad tree of terrain patches through passes that build on each other: selection decides
 * which patches are drawn, split or hidden, restriction splits more of them, and queueing compares
 * the result with the last queueing and hands out renderers. Drawing comes later, when
 * QuadTreeNodeRenderer::Render calls DrawPatch, which fills only what the stale flags ask for.
 * Restriction and edge masks reach into linked terrains, so adjoining terrains must all be
 * selected before any is restricted, and all restricted before any is queued.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <cmath>
#include <limits>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/RendererSceneInterface.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"

namespace terrainrendererdetail
{
constexpr int kPoolBubbleSize = 65536;
MemoryPool* s_NodeRendererPool = nullptr;

void CreatePool()
{
    // operator new calls this too, so the pool exists even when an allocation comes before the
    // startup callback; the null test keeps a pool in use from being replaced.
    if (s_NodeRendererPool == nullptr)
        s_NodeRendererPool =
            new MemoryPool("QuadTreeNodeRenderer", (int)sizeof(QuadTreeNodeRenderer), kPoolBubbleSize, kMemPoolAlloc);
}

void DestroyPool()
{
    delete s_NodeRendererPool;
    s_NodeRendererPool = nullptr;
}

const bool s_PoolCallbacks = (AddStartupCallback(CreatePool, DestroyPool, 0), true);

int PatchCount(int levels)
{
    // The sum 1 + 4 + ... + 4^levels: for 2 levels, 63 / 3 = 21 = 16 + 4 + 1. The shift is 64-bit
    // because at 15 levels 4^16 no longer fits an int.
    return (int)((((int64_t)1 << (2 * (levels + 1))) - 1) / 3);
}

void DeleteBuffer(VBO* buffer)
{
    if (GfxDevice* device = PeekGfxDevice())
        device->DeleteVBO(buffer);
    else
        delete buffer;
}
} // namespace terrainrendererdetail

// ---- QuadTreeNodeRenderer -------------------------------------------------------------------

void* QuadTreeNodeRenderer::operator new(size_t size)
{
    terrainrendererdetail::CreatePool();
    void* block = terrainrendererdetail::s_NodeRendererPool->Allocate(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void QuadTreeNodeRenderer::operator delete(void* block)
{
    if (terrainrendererdetail::s_NodeRendererPool != nullptr)
        terrainrendererdetail::s_NodeRendererPool->Deallocate(block);
}

void QuadTreeNodeRenderer::Render(int, const VertexChannelMap& channels)
{
    if (m_Terrain != nullptr && m_Patch != nullptr)
        m_Terrain->DrawPatch(*m_Patch, channels);
}

// ---- TerrainRenderer ------------------------------------------------------------------------

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_SplatMaterials(std::make_unique<SplatMaterials>(terrainData)), m_Position(position),
      m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    TerrainData* data = m_TerrainData.Resolve();
    // Without terrain data the tree has 0 levels and so one patch, which keeps m_Patches.back()
    // valid as the root.
    m_Levels = data != nullptr ? data->GetHeightmap().GetLevels() : 0;
    BuildPatches();
}

TerrainRenderer::~TerrainRenderer()
{
    m_SplatMaterials.reset();
    for (TerrainPatch& patch : m_Patches)
        ReleaseBuffer(patch);
    DeleteFreeBuffers();
}

int TerrainRenderer::GetPatchIndex(int x, int z, int level) const
{
    // Levels are stored finest first. With m_Levels 2, level 0 fills 0..15, level 1 fills 16..19
    // and the root is 20, so patch (1, 1) of level 1 is 3 + 16 = 19. The recursive passes rely on
    // the root being last.
    int index = x + z * (1 << (m_Levels - level));
    for (int l = 0; l < level; ++l)
        index += 1 << (2 * (m_Levels - l));
    return index;
}

TerrainPatch* TerrainRenderer::GetPatch(int x, int z, int level)
{
    if (level < 0 || level > m_Levels)
        return nullptr;
    const int side = 1 << (m_Levels - level);
    if (x < 0 || z < 0 || x >= side || z >= side)
        return nullptr;
    // Points into m_Patches, as queued QuadTreeNodeRenderers do, so the vector must not change
    // size while such pointers are in use.
    return &m_Patches[(size_t)GetPatchIndex(x, z, level)];
}

void TerrainRenderer::BuildPatches()
{
    // Existing elements survive the resize. With another level count the same index means another
    // patch, so Rebuild releases buffers and resets states beforehand.
    m_Patches.resize((size_t)terrainrendererdetail::PatchCount(m_Levels));
    TerrainData* data = m_TerrainData.Resolve();
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = 1 << (m_Levels - level);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
            {
                TerrainPatch& patch = m_Patches[(size_t)GetPatchIndex(x, z, level)];
                patch.x = x;
                patch.z = z;
                patch.level = level;
                if (data == nullptr)
                    continue;
                patch.error = data->GetHeightmap().GetPatchError(x, z, level);
                const AABB bounds = data->GetHeightmap().GetPatchBounds(x, z, level);
                patch.worldBounds = AABB(bounds.m_Center + m_Position, bounds.m_Extent);
            }
    }
}

void TerrainRenderer::RecomputeErrors()
{
    if (TerrainData* data = m_TerrainData.Resolve())
        for (TerrainPatch& patch : m_Patches)
            patch.error = data->GetHeightmap().GetPatchError(patch.x, patch.z, patch.level);
}

void TerrainRenderer::RecomputeBounds()
{
    if (TerrainData* data = m_TerrainData.Resolve())
        for (TerrainPatch& patch : m_Patches)
        {
            const AABB bounds = data->GetHeightmap().GetPatchBounds(patch.x, patch.z, patch.level);
            patch.worldBounds = AABB(bounds.m_Center + m_Position, bounds.m_Extent);
        }
}

// ---- Selection --------------------------------------------------------------------------------

void TerrainRenderer::SelectPatches(Camera& camera, int maximumLOD, float pixelError, float splitDistance)
{
    const float nearPlane = camera.GetNear();
    const float halfAngle = camera.GetFov() * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float height = camera.GetRenderRectangle(false).height;
    // For a positive near plane this is height / (2 * pixelError * tan(halfAngle)), the distance
    // at which an error of one unit covers pixelError pixels. 90 degrees, a height of 1000 and a
    // pixelError of 5 give 1 / (10 / 1000) = 100.
    const float lodScale =
        (nearPlane / std::fabs(nearPlane * std::tan(halfAngle))) / ((pixelError + pixelError) / height);
    Vector3f position(0.0f, 0.0f, 0.0f);
    if (Ormel::GameObject* gameObject = camera.GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
            position = transform->GetWorldPosition();
    SelectPatches(position, lodScale, maximumLOD, splitDistance);
}

void TerrainRenderer::SelectPatches(const Vector3f& cameraPosition, float lodScale, int maximumLOD, float splitDistance)
{
    // The finest level selection may reach: 0 allows full detail, m_Levels or more draws the root
    // alone. The lower clamp also ends the recursion in VisitSelection before it asks for level
    // -1.
    m_MaximumLOD = maximumLOD < 0 ? 0 : std::min(m_Levels, maximumLOD);
    m_LODScale = lodScale;
    m_CameraPosition = cameraPosition;
    m_SplitDistanceSquared = splitDistance * splitDistance;
    if (!m_Patches.empty())
        VisitSelection(m_Patches.back());
}

bool TerrainRenderer::IsNear(const TerrainPatch& patch) const
{
    return patch.worldBounds.SqrDistanceToPoint(m_CameraPosition) < m_SplitDistanceSquared;
}

void TerrainRenderer::VisitSelection(TerrainPatch& patch)
{
    const float distanceSquared = patch.worldBounds.SqrDistanceToPoint(m_CameraPosition);
    const float fineEnough = m_LODScale * patch.error;
    // With a scale of 100 and an error of 0.5 the limit is 50 units: at 60, 3600 > 2500 draws the
    // patch, at 40, 1600 splits it. A camera inside the bounds has distance 0 and so splits down
    // to the maximum LOD.
    if (distanceSquared > fineEnough * fineEnough || patch.level == m_MaximumLOD)
    {
        patch.state = TerrainPatch::kDrawn;
        patch.flags = (uint8_t)((patch.flags & ~TerrainPatch::kNear) |
                                (distanceSquared < m_SplitDistanceSquared ? TerrainPatch::kNear : 0));
        HideDescendants(patch);
        return;
    }
    patch.state = TerrainPatch::kSplit;
    // The child's low bit steps in x and its high bit in z, so patch (1, 2) of level 2 has the
    // children (2, 4), (3, 4), (2, 5) and (3, 5) of level 1.
    for (int child = 0; child < 4; ++child)
        VisitSelection(*GetPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1));
}

void TerrainRenderer::HideDescendants(TerrainPatch& patch)
{
    if (patch.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        TerrainPatch& below = *GetPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1);
        // Everything below a hidden patch is hidden already, so the walk can stop here. Code that
        // changes states must keep that rule, or deeper patches would stay drawn under a drawn
        // ancestor.
        if (below.state == TerrainPatch::kHidden)
            continue;
        below.state = TerrainPatch::kHidden;
        HideDescendants(below);
    }
}

// ---- Neighbour restriction --------------------------------------------------------------------

void TerrainRenderer::SetNeighbours(TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom,
                                    TerrainRenderer* left)
{
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
    m_Left = left;
}

TerrainNeighbours TerrainRenderer::GetNeighbours() const
{
    TerrainNeighbours neighbours;
    neighbours.left = m_Left;
    neighbours.top = m_Top;
    neighbours.right = m_Right;
    neighbours.bottom = m_Bottom;
    return neighbours;
}

TerrainPatch* TerrainRenderer::FindNeighbour(int x, int z, int level, int direction, TerrainRenderer*& renderer)
{
    static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    int nx = x + kSteps[direction][0];
    int nz = z + kSteps[direction][1];
    TerrainRenderer* current = this;
    // A crossing into each direction at most.
    for (int crossing = 0; crossing < 5; ++crossing)
    {
        // A linked terrain with too few levels has no patch of this level and ends the search like
        // a missing link.
        if (current == nullptr || current->m_Levels < level)
            return nullptr;
        const int side = 1 << (current->m_Levels - level);
        if (nx < 0)
        {
            current = current->m_Left;
            // The column is counted with the new terrain's own size: entering one with 3 levels at
            // level 1 gives (1 << 2) - 1 = 3. Testing the level first avoids a negative shift.
            if (current != nullptr && current->m_Levels >= level)
                nx = (1 << (current->m_Levels - level)) - 1;
        }
        else if (nx >= side)
        {
            current = current->m_Right;
            nx = 0;
        }
        else if (nz >= side)
        {
            current = current->m_Top;
            nz = 0;
        }
        else if (nz < 0)
        {
            current = current->m_Bottom;
            if (current != nullptr && current->m_Levels >= level)
                nz = (1 << (current->m_Levels - level)) - 1;
        }
        else
        {
            renderer = current;
            return current->GetPatch(nx, nz, level);
        }
    }
    return nullptr;
}

void TerrainRenderer::RestrictNeighbours()
{
    if (!m_Patches.empty())
        Restrict(m_Patches.back());
}

void TerrainRenderer::Restrict(TerrainPatch& patch)
{
    if (patch.state == TerrainPatch::kSplit)
    {
        for (int child = 0; child < 4; ++child)
            Restrict(*GetPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1));
        return;
    }
    if (patch.state != TerrainPatch::kDrawn)
        return;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* owner = nullptr;
        TerrainPatch* neighbour = FindNeighbour(patch.x, patch.z, patch.level, direction, owner);
        // A drawn or split neighbour is at least as fine; the finer patches under a split one
        // check from their own side. The null test comes first because owner is set only when a
        // neighbour is found.
        if (neighbour == nullptr || neighbour->state != TerrainPatch::kHidden || neighbour->level == owner->m_Levels)
            continue;
        TerrainPatch* parent = owner->GetPatch(neighbour->x / 2, neighbour->z / 2, neighbour->level + 1);
        // A drawn parent is one level coarser, which is allowed. If it is hidden too, what is
        // drawn lies higher still: for a hidden level 0 neighbour (4, 0), the level 1 patch (2, 0)
        // is forced into view.
        if (parent != nullptr && parent->state == TerrainPatch::kHidden)
            owner->ForceVisible(*parent);
    }
}

void TerrainRenderer::ForceVisible(TerrainPatch& patch)
{
    TerrainPatch* parent = GetPatch(patch.x / 2, patch.z / 2, patch.level + 1);
    // The root has no parent and is left as it is, so a linked terrain whose patches were never
    // selected stays hidden.
    if (parent == nullptr)
        return;
    // The recursion climbs to the nearest drawn ancestor and splits downwards on the way back, so
    // a patch three levels below it takes three splits.
    if (parent->state == TerrainPatch::kHidden)
        ForceVisible(*parent);
    if (parent->state != TerrainPatch::kDrawn)
        return;
    TerrainPatch* children[4];
    for (int child = 0; child < 4; ++child)
    {
        children[child] = GetPatch(2 * parent->x + (child & 1), 2 * parent->z + (child >> 1), parent->level - 1);
        TerrainPatch& below = *children[child];
        below.state = TerrainPatch::kDrawn;
        below.flags = (uint8_t)((below.flags & ~TerrainPatch::kNear) | (IsNear(below) ? TerrainPatch::kNear : 0));
        HideDescendants(below);
    }
    // The children are finer than the patch they replace, so their neighbours may now be too
    // coarse; restricting them here spreads the splitting outwards, across terrains too.
    for (TerrainPatch* child : children)
        Restrict(*child);
    parent->state = TerrainPatch::kSplit;
}

// ---- Queueing -------------------------------------------------------------------------------

int TerrainRenderer::EdgeMask(const TerrainPatch& patch)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* owner = nullptr;
        const TerrainPatch* neighbour = FindNeighbour(patch.x, patch.z, patch.level, direction, owner);
        // A clear bit means the same-level neighbour is hidden, normally under a coarser drawn
        // patch. With only the -x side coarser the mask is 2 + 4 + 8 = 14; a border without a
        // neighbour counts as set.
        if (neighbour == nullptr || neighbour->state != TerrainPatch::kHidden)
            mask |= 1 << direction;
    }
    return mask;
}

void TerrainRenderer::QueuePatches(Camera* camera, int layer, bool castShadows, Ormel::Material* materialTemplate)
{
    m_Camera = camera;
    m_Layer = layer;
    m_CastShadows = castShadows;
    m_SplatPassMaterials = m_SplatMaterials->GetSplatMaterials(materialTemplate, m_SplatPassCount);
    m_BaseMapMaterial = m_SplatMaterials->GetBaseMapMaterial(materialTemplate);
    if (!m_Patches.empty())
        Queue(m_Patches.back());
}

void TerrainRenderer::Queue(TerrainPatch& patch)
{
    const int state = patch.state;
    const int previous = patch.previousState;
    constexpr uint8_t kStale = TerrainPatch::kVerticesStale | TerrainPatch::kIndicesStale;
    if (state == TerrainPatch::kDrawn)
    {
        const int mask = EdgeMask(patch);
        if (previous != TerrainPatch::kDrawn)
        {
            // ReleaseBuffer clears the stale bits, so they are set after it. Both are needed,
            // because the buffer taken at drawing may hold another patch's geometry.
            ReleaseBuffer(patch);
            if (TerrainData* data = m_TerrainData.Resolve())
                patch.localBounds = data->GetHeightmap().GetPatchBounds(patch.x, patch.z, patch.level);
            patch.flags |= kStale;
            patch.edgeMask = mask;
        }
        else if (patch.error == std::numeric_limits<float>::infinity())
        {
            // An infinite error has the vertices rebuilt at every queueing, even while the patch
            // stays in view.
            patch.flags |= TerrainPatch::kVerticesStale;
            if (mask != patch.edgeMask)
            {
                patch.flags |= kStale;
                patch.edgeMask = mask;
            }
        }
        else if (mask != patch.edgeMask)
        {
            patch.flags |= TerrainPatch::kIndicesStale;
            patch.edgeMask = mask;
        }
        QueueDrawn(patch);
        // The walk does not go below a drawn patch, so descendants drawn last time would keep
        // their buffers without this.
        if (previous == TerrainPatch::kSplit)
            ReleaseDescendants(patch);
    }
    else if (state == TerrainPatch::kSplit)
    {
        if (previous == TerrainPatch::kDrawn)
            ReleaseBuffer(patch);
        for (int child = 0; child < 4; ++child)
            Queue(*GetPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1));
    }
    else
    {
        if (previous == TerrainPatch::kDrawn)
            ReleaseBuffer(patch);
        if (previous == TerrainPatch::kSplit)
            ReleaseDescendants(patch);
    }
    patch.previousState = state;
}

void TerrainRenderer::ReleaseDescendants(TerrainPatch& patch)
{
    if (patch.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        TerrainPatch& below = *GetPatch(2 * patch.x + (child & 1), 2 * patch.z + (child >> 1), patch.level - 1);
        // Selection has already set state to hidden, so only previousState still tells which
        // patches hold a buffer.
        if (below.previousState == TerrainPatch::kSplit)
            ReleaseDescendants(below);
        else if (below.previousState == TerrainPatch::kDrawn)
            ReleaseBuffer(below);
        below.previousState = TerrainPatch::kHidden;
    }
}

void TerrainRenderer::QueueDrawn(TerrainPatch& patch)
{
    IntermediateRenderers* list = nullptr;
    if (m_Camera != nullptr)
        list = &m_Camera->GetIntermediateRenderers();
    else if (IRendererScene* scene = GetIRendererScene())
        list = &scene->GetIntermediateRenderers();
    if (list == nullptr)
        return;
    Matrix4x4f matrix;
    // Patch geometry is in the terrain's own space, so the matrix only moves it and localBounds
    // leaves out m_Position.
    Matrix4x4SetTranslate(matrix, m_Position);
    auto queue = [&](Ormel::Material* material) {
        auto* renderer = new QuadTreeNodeRenderer(this, &patch);
        renderer->Initialize(matrix, nullptr, patch.localBounds, PPtr<Ormel::Material>(material), m_Layer, m_CastShadows,
                             true, 0);
        renderer->SetLightmapIndex(m_LightmapIndex);
        list->AddRenderer(renderer);
    };
    // Three splat passes queue three renderers that share one TerrainPatch; a far patch gets a
    // single one.
    if ((patch.flags & TerrainPatch::kNear) != 0)
        for (int pass = 0; pass < m_SplatPassCount; ++pass)
            queue(m_SplatPassMaterials != nullptr ? m_SplatPassMaterials[pass] : nullptr);
    else
        queue(m_BaseMapMaterial);
}

void TerrainRenderer::ReleaseBuffer(TerrainPatch& patch)
{
    if (patch.vertexBuffer != nullptr)
        m_FreeBuffers.push_back(patch.vertexBuffer);
    patch.vertexBuffer = nullptr;
    // Cleared whether or not there was a buffer, so a caller that still wants the patch drawn sets
    // these bits afterwards.
    patch.flags &= (uint8_t) ~(TerrainPatch::kVerticesStale | TerrainPatch::kIndicesStale);
}

void TerrainRenderer::DeleteFreeBuffers()
{
    for (VBO* buffer : m_FreeBuffers)
        terrainrendererdetail::DeleteBuffer(buffer);
    m_FreeBuffers.clear();
}

void TerrainRenderer::Rebuild()
{
    for (TerrainPatch& patch : m_Patches)
    {
        if (patch.state == TerrainPatch::kDrawn || patch.previousState == TerrainPatch::kDrawn)
            ReleaseBuffer(patch);
        patch.state = patch.previousState = TerrainPatch::kHidden;
    }
    m_SplatMaterials = std::make_unique<SplatMaterials>(m_TerrainData);
    TerrainData* data = m_TerrainData.Resolve();
    m_Levels = data != nullptr ? data->GetHeightmap().GetLevels() : 0;
    BuildPatches();
}

void TerrainRenderer::ReleaseGeometry()
{
    for (TerrainPatch& patch : m_Patches)
    {
        ReleaseBuffer(patch);
        // States are left alone, so Queue does not see patches still in view as new; these bits
        // are what makes DrawPatch fill their next buffers.
        patch.flags |= TerrainPatch::kVerticesStale | TerrainPatch::kIndicesStale;
    }
    DeleteFreeBuffers();
}

// ---- Drawing -------------------------------------------------------------------------------

void TerrainRenderer::DrawPatch(TerrainPatch& patch, const VertexChannelMap& channels)
{
    if (patch.vertexBuffer == nullptr)
    {
        // A recycled buffer is preferred to a new one. With neither, nothing is drawn and the
        // stale bits stay for a later draw.
        if (!m_FreeBuffers.empty())
        {
            patch.vertexBuffer = m_FreeBuffers.back();
            m_FreeBuffers.pop_back();
        }
        else if (GfxDevice* device = PeekGfxDevice())
            patch.vertexBuffer = device->CreateVBO();
        if (patch.vertexBuffer == nullptr)
            return;
    }
    TerrainData* data = m_TerrainData.Resolve();
    if ((patch.flags & TerrainPatch::kVerticesStale) != 0 && data != nullptr)
    {
        data->GetHeightmap().BuildPatchVertices(*patch.vertexBuffer, patch.geometry, patch.x, patch.z, patch.level,
                                                GetNeighbours());
        // With the bit cleared, the patch's other material passes reuse the buffer: the first
        // renderer to run fills it, the rest only draw.
        patch.flags &= (uint8_t)~TerrainPatch::kVerticesStale;
    }
    if ((patch.flags & TerrainPatch::kIndicesStale) != 0)
    {
        Heightmap::BuildPatchIndices(*patch.vertexBuffer, patch.geometry, patch.edgeMask);
        patch.flags &= (uint8_t)~TerrainPatch::kIndicesStale;
    }
    if (patch.geometry.indexCount > 0 && patch.geometry.vertexCount > 0)
        patch.vertexBuffer->DrawVBO(channels, 0, (uint32_t)patch.geometry.indexCount, patch.geometry.topology, 0,
                                    (uint32_t)patch.geometry.vertexCount);
}
