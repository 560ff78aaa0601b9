/*
 * Lists the enabled terrains, prepares and queues them for the current camera, and answers
 * heightmap and tree questions about terrain data passed in as a plain Object. Terrains enter and
 * leave through AddTerrain and RemoveTerrain, called by TerrainInstance when it is enabled,
 * disabled or destroyed. CullTerrains fills m_CulledTerrains from the active list and runs its
 * later passes over that result, fetching renderers from each terrain anew in every pass. The data
 * queries share one checked cast and give a neutral answer for an object that is not terrain data.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>
#include <cfloat>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace terrainmanagerdetail
{
// Callers know the asset only as an Object, so the class is checked before the static cast. Null
// and objects of other classes both come back as null, which each query turns into its own empty
// answer.
TerrainData* AsTerrainData(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(TerrainData::kClassID) ? static_cast<TerrainData*>(object)
                                                                              : nullptr;
}

// Tests the mask handed to the cull, whereas TerrainInstance::SeenByCurrentCamera tests the
// current camera's own mask. A terrain can pass here and still get no renderers.
bool SeesLayer(uint32_t cullingMask, const TerrainInstance& terrain)
{
    const Ormel::GameObject* gameObject = terrain.GetGameObject();
    return gameObject != nullptr && (cullingMask & (1u << (gameObject->GetLayer() & 31))) != 0;
}

// The same camera's patch renderer of a neighbour; none for a missing neighbour.
TerrainRenderer* NeighbourRenderer(TerrainInstance* neighbour)
{
    return neighbour != nullptr ? neighbour->FindTerrainRenderer() : nullptr;
}

// Draw distances up to and including this value count as zero, and the trees or details concerned
// are skipped.
constexpr float kNoDistance = 0.001f;
} // namespace terrainmanagerdetail

TerrainManager::TerrainManager() : m_CulledTerrains(kMemRenderer), m_ActiveTerrains(kMemRenderer) {}

TerrainManager::~TerrainManager() = default;

physkit::HeightField* TerrainManager::GetPhysicsHeightField(Object* terrainData)
{
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    return data != nullptr ? data->GetHeightmap().GetPhysicsHeightField() : nullptr;
}

// Zero is returned both for an object that is not terrain data and for a material index that
// really is 0, so the result cannot tell the two apart.
int TerrainManager::GetPhysicsMaterialIndex(Object* terrainData)
{
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    return data != nullptr ? data->GetHeightmap().GetDefaultMaterialIndex() : 0;
}

Vector3f TerrainManager::GetHeightmapSize(Object* terrainData)
{
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    return data != nullptr ? data->GetHeightmap().GetSize() : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f TerrainManager::GetHeightmapScale(Object* terrainData)
{
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    return data != nullptr ? data->GetHeightmap().GetScale() : Vector3f(0.0f, 0.0f, 0.0f);
}

void TerrainManager::AddHeightmapCollider(Object* terrainData, ListNode<TerrainCollider>& node)
{
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    if (data == nullptr)
        return;
    const List<TerrainCollider>& colliders = data->GetHeightmap().GetColliders();
    // Already last: nothing moves.
    if (!colliders.IsEmpty() && colliders.End()->GetPrevious() == &node)
        return;
    // Unlinked first because a node sits in one list at a time. A collider that was in another
    // heightmap's list moves over, and one already in this list goes to its end.
    node.RemoveFromList();
    data->GetHeightmap().AddCollider(node);
}

void TerrainManager::GetTreeColliderSources(Object* terrainData, dynamic_array<TerrainTreeColliderSource>& trees)
{
    // Cleared before the cast, so a caller reusing its array sees no trees of an earlier terrain
    // when the object is not terrain data.
    trees.clear();
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    if (data == nullptr)
        return;
    const TreeDatabase& database = data->GetTreeDatabase();
    const std::vector<TreePrototype>& prototypes = database.GetTreePrototypes();
    for (const TreeInstance& instance : database.GetInstances())
    {
        TerrainTreeColliderSource source;
        // An instance whose prototype index is out of range keeps the default prefab but is still
        // added, so entry i of the result always belongs to tree instance i. The sign is checked
        // first, since a negative index cast to size_t would become huge.
        if (instance.index >= 0 && (size_t)instance.index < prototypes.size())
            source.prefab = prototypes[(size_t)instance.index].prefab.GetInstanceID();
        source.position = instance.position;
        source.widthScale = instance.widthScale;
        source.heightScale = instance.heightScale;
        trees.push_back(source);
    }
}

// Returns false, leaving outHeight untouched, when there is no terrain data or the point lies
// outside the terrain in x or z. The point's y is not looked at.
bool TerrainManager::SampleTerrainHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                         float& outHeight)
{
    TerrainData* data = terrainmanagerdetail::AsTerrainData(terrainData);
    if (data == nullptr)
        return false;
    const Heightmap& heightmap = data->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // A terrain of no extent covers no point (and 1 / 0 would make every test fail or pass
    // by accident).
    if (!(size.x > 0.0f) || !(size.z > 0.0f))
        return false;
    // Turns the point into a fraction of the terrain's extent: with the terrain at x 100 and 200
    // wide, a point at x 150 gives u = 0.25. Both edges belong to the terrain, so a point on a
    // border shared by two terrains is answered by either.
    const float u = (point.x - terrainPosition.x) * (1.0f / size.x);
    const float v = (point.z - terrainPosition.z) * (1.0f / size.z);
    // Written so that a position that is not a number fails too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    outHeight = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

// The passes are separate loops because each relies on the one before being finished for all
// culled terrains: links need every neighbour's renderer to exist, and restricting needs every
// link in place. Merging them would make the result depend on the order of the list.
void TerrainManager::CullTerrains(uint32_t cullingMask)
{
    m_CulledTerrains.resize_uninitialized(0);
    RenderManager* renderManager = GetRenderManagerPtr();
    Camera* camera = renderManager != nullptr ? renderManager->GetCurrentCamera() : nullptr;

    for (TerrainInstance* terrain : m_ActiveTerrains)
    {
        if (!terrainmanagerdetail::SeesLayer(cullingMask, *terrain))
            continue;
        // Listed before its renderers are known, so the later passes must check for null again.
        m_CulledTerrains.push_back(terrain);
        // These three steps come before GetRenderers. A moved terrain then gets a set built at its
        // new position, and pending changes reach the cached renderers before patches are
        // selected. A set idle for over 100 frames is dropped even if its camera is back now, and
        // is built anew below.
        terrain->CheckPosition();
        terrain->CollectUnusedRenderers();
        terrain->ApplyPendingChanges();
        RendererCacheEntry* renderers = terrain->GetRenderers();
        if (renderers == nullptr)
            continue;
        TerrainData* data = terrain->GetTerrainData().Resolve();
        if (data != nullptr)
            data->GetSplatDatabase().UpdateBasemapIfDirty();
        const int flags = terrain->GetEditorRenderFlags();
        if ((flags & kTerrainRenderHeightmap) != 0 && renderers->terrain != nullptr && camera != nullptr)
        {
            // Drawing only the heightmap keeps the splat passes however far.
            const float split = flags == kTerrainRenderHeightmap ? FLT_MAX : terrain->GetBasemapDistance();
            renderers->terrain->SelectPatches(*camera, terrain->GetHeightmapMaximumLOD(),
                                              terrain->GetHeightmapPixelError(), split);
        }
    }

    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        TerrainRenderer* renderer = terrain->FindTerrainRenderer();
        if (renderer == nullptr || (terrain->GetEditorRenderFlags() & kTerrainRenderHeightmap) == 0)
            continue;
        // The order here is top, right, bottom, left, which differs from the left, top, right,
        // bottom of TerrainInstance::SetNeighbors. A neighbour without a set for this camera is
        // passed as null, like a missing one.
        renderer->SetNeighbours(terrainmanagerdetail::NeighbourRenderer(terrain->GetTopNeighbor()),
                                terrainmanagerdetail::NeighbourRenderer(terrain->GetRightNeighbor()),
                                terrainmanagerdetail::NeighbourRenderer(terrain->GetBottomNeighbor()),
                                terrainmanagerdetail::NeighbourRenderer(terrain->GetLeftNeighbor()));
    }

    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        TerrainRenderer* renderer = terrain->FindTerrainRenderer();
        if (renderer != nullptr && (terrain->GetEditorRenderFlags() & kTerrainRenderHeightmap) != 0)
            renderer->RestrictNeighbours();
    }

    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        RendererCacheEntry* renderers = terrain->GetRenderers();
        if (renderers == nullptr || camera == nullptr)
            continue;
        // The game object cannot be null here, since SeesLayer accepted the terrain only with one.
        const int layer = terrain->GetGameObject()->GetLayer();
        // Emptied for each terrain, because the lights are chosen by the terrain's layer and the
        // previous terrain may be on another.
        m_Lights.clear();
        if (LightManager* lights = GetLightManagerPtr())
        {
            const uint32_t bit = 1u << (layer & 31);
            for (ListNode<Light>* node = lights->Begin(); node != lights->End(); node = node->GetNext())
            {
                Light* light = node->GetOwner();
                // A light counts only if its own culling mask includes the terrain's layer. The
                // list is handed to the tree renderer alone; patches and details are queued
                // without it.
                if (light->GetType() == Light::kDirectional && (light->GetCullingMask() & bit) != 0)
                    m_Lights.push_back(light);
            }
        }
        const int flags = terrain->GetEditorRenderFlags();
        const bool foliage = terrain->GetDrawTreesAndFoliage();
        if ((flags & kTerrainRenderHeightmap) != 0 && renderers->terrain != nullptr)
            renderers->terrain->QueuePatches(camera, layer, terrain->GetCastShadows(),
                                             terrain->GetMaterialTemplate().Resolve());
        // Details and trees each need their render flag, the foliage switch and a distance above
        // kNoDistance. Patches depend on neither the foliage switch nor a distance.
        if ((flags & kTerrainRenderDetails) != 0 && foliage &&
            terrain->GetDetailObjectDistance() > terrainmanagerdetail::kNoDistance && renderers->details != nullptr)
            renderers->details->Render(*camera, layer, terrain->GetCollectDetailPatches(),
                                       terrain->GetDetailObjectDistance(), terrain->GetDetailObjectDensity());
        if ((flags & kTerrainRenderTrees) != 0 && foliage &&
            terrain->GetTreeDistance() > terrainmanagerdetail::kNoDistance && renderers->trees != nullptr)
            renderers->trees->Render(*camera, m_Lights, layer, terrain->GetTreeBillboardDistance(),
                                     terrain->GetTreeDistance(), terrain->GetTreeCrossFadeLength());
    }
}

// Walks the active list instead of the culled one, so it does not depend on an earlier
// CullTerrains. GetRenderers does the layer test for the current camera and may build a set here.
// The conditions match those for drawing trees in the cull.
void TerrainManager::AddTreeRenderersToCulling(dynamic_array<SceneNode>& renderers, dynamic_array<AABB>& bounds)
{
    for (TerrainInstance* terrain : m_ActiveTerrains)
    {
        if ((terrain->GetEditorRenderFlags() & kTerrainRenderTrees) == 0 || !terrain->GetDrawTreesAndFoliage() ||
            !(terrain->GetTreeDistance() > terrainmanagerdetail::kNoDistance))
            continue;
        RendererCacheEntry* set = terrain->GetRenderers();
        if (set != nullptr && set->trees != nullptr)
            set->trees->CollectTreeRenderers(renderers, bounds);
    }
}

// Reaches enabled terrains only; a disabled one keeps its index.
void TerrainManager::SetLightmapIndexOfAll(int index)
{
    for (TerrainInstance* terrain : m_ActiveTerrains)
        terrain->SetLightmapIndex(index);
}

void TerrainManager::AddTerrain(TerrainInstance* terrain)
{
    // A terrain enabled twice is listed once, so it is not culled or queued twice, yet it still
    // becomes the active one.
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

// Works for a terrain that is in neither list, which happens when one is disabled and later
// destroyed, as both steps call this. No other terrain is promoted when the active one leaves.
void TerrainManager::RemoveTerrain(TerrainInstance* terrain)
{
    auto listed = std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), terrain);
    if (listed != m_ActiveTerrains.end())
        m_ActiveTerrains.erase(listed);
    // A terrain culled before it went must not be reached through the culled list either.
    auto culled = std::find(m_CulledTerrains.begin(), m_CulledTerrains.end(), terrain);
    if (culled != m_CulledTerrains.end())
        m_CulledTerrains.erase(culled);
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::ReleaseTerrainGeometry()
{
    for (TerrainInstance* terrain : m_ActiveTerrains)
    {
        // The copy holds the same renderer pointers as the terrain's cache, which goes on owning
        // them. Sets of all cameras are covered, not just the current one's.
        const dynamic_array<RendererCacheEntry> cache(terrain->GetRendererCache());
        for (const RendererCacheEntry& entry : cache)
            if (entry.terrain != nullptr)
                entry.terrain->ReleaseGeometry();
    }
}

void TerrainManager::InitializeClass()
{
    // A second call keeps the registered manager, and with it the list of enabled terrains.
    if (GetTerrainManager() == nullptr)
        SetTerrainManager(new TerrainManager());
}

void TerrainManager::CleanupClass()
{
    delete GetTerrainManager();
    // Unregistering lets a terrain destroyed later find no manager and skip RemoveTerrain, and
    // lets InitializeClass make a new one.
    SetTerrainManager(nullptr);
}
