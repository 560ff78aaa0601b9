#pragma once
// The native side of a terrain component: the render settings of one terrain, its links to the
// terrains beside it, and for every camera that drew it lately one set of renderers (patches,
// trees, details). Changes the terrain asset announces wait in the pending flags until the next
// cull of the terrain, except a flush, which drops every set at once.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TerrainData.h"

class Camera;
class DetailRenderer;
class TerrainRenderer;
class TreeRenderer;
struct TreeInstance;
namespace Ormel
{
class GameObject;
class Material;
}

enum TerrainRenderFlags
{
    kTerrainRenderHeightmap = 1,
    kTerrainRenderTrees = 2,
    kTerrainRenderDetails = 4,
    kTerrainRenderAll = 7
};

struct RendererCacheEntry
{
    Camera* camera = nullptr;
    TerrainRenderer* terrain = nullptr;
    TreeRenderer* trees = nullptr;
    DetailRenderer* details = nullptr;
    int32_t lastUsedFrame = 0;
};

class TerrainInstance
{
public:
    explicit TerrainInstance(Ormel::GameObject* gameObject);
    // Frees the cache's storage; the renderers went with the last disable.
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    // ---- Settings --------------------------------------------------------------------------
    PPtr<TerrainData> GetTerrainData() const { return m_TerrainData; }
    // Cached renderers keep what they were built with.
    void SetTerrainData(PPtr<TerrainData> data) { m_TerrainData = data; }
    int GetEditorRenderFlags() const { return m_EditorRenderFlags; }
    void SetEditorRenderFlags(int flags) { m_EditorRenderFlags = flags; }
    float GetTreeDistance() const { return m_TreeDistance; }
    void SetTreeDistance(float distance) { m_TreeDistance = distance; }
    float GetTreeBillboardDistance() const { return m_TreeBillboardDistance; }
    void SetTreeBillboardDistance(float distance) { m_TreeBillboardDistance = distance; }
    float GetTreeCrossFadeLength() const { return m_TreeCrossFadeLength; }
    void SetTreeCrossFadeLength(float length) { m_TreeCrossFadeLength = length; }
    int GetTreeMaximumFullLODCount() const { return m_TreeMaximumFullLODCount; }
    void SetTreeMaximumFullLODCount(int count) { m_TreeMaximumFullLODCount = count; }
    float GetDetailObjectDistance() const { return m_DetailObjectDistance; }
    void SetDetailObjectDistance(float distance) { m_DetailObjectDistance = distance; }
    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Within 0..1; a changed value resets every cached detail renderer.
    void SetDetailObjectDensity(float density);
    float GetHeightmapPixelError() const { return m_HeightmapPixelError; }
    void SetHeightmapPixelError(float error) { m_HeightmapPixelError = error; }
    int GetHeightmapMaximumLOD() const { return m_HeightmapMaximumLOD; }
    void SetHeightmapMaximumLOD(int lod) { m_HeightmapMaximumLOD = lod; }
    float GetBasemapDistance() const { return m_BasemapDistance; }
    void SetBasemapDistance(float distance) { m_BasemapDistance = distance; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    // Also into every cached renderer.
    void SetLightmapIndex(int index);
    int GetLightmapSize() const { return m_LightmapSize; }
    // Accepted and ignored: the size stays 1024.
    void SetLightmapSize(int) {}
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetDrawTreesAndFoliage() const { return m_DrawTreesAndFoliage; }
    void SetDrawTreesAndFoliage(bool draw) { m_DrawTreesAndFoliage = draw; }
    bool GetCollectDetailPatches() const { return m_CollectDetailPatches; }
    void SetCollectDetailPatches(bool collect) { m_CollectDetailPatches = collect; }
    PPtr<Ormel::Material> GetMaterialTemplate() const { return m_MaterialTemplate; }
    void SetMaterialTemplate(PPtr<Ormel::Material> material) { m_MaterialTemplate = material; }

    // ---- Neighbours ------------------------------------------------------------------------
    // left (-x), top (+z), right (+x), bottom (-z); one-way links.
    void SetNeighbors(TerrainInstance* left, TerrainInstance* top, TerrainInstance* right, TerrainInstance* bottom);
    TerrainInstance* GetLeftNeighbor() const { return m_Left; }
    TerrainInstance* GetTopNeighbor() const { return m_Top; }
    TerrainInstance* GetRightNeighbor() const { return m_Right; }
    TerrainInstance* GetBottomNeighbor() const { return m_Bottom; }

    // ---- Operations ------------------------------------------------------------------------
    // Joins (leaves) the terrain data's users; disabling flushes.
    void OnEnable();
    void OnDisable();
    // Every renderer set deleted and the cache's storage released.
    void Flush();
    Vector3f GetPosition() const;
    // The heightmap's height at the world x/z, relative to the terrain's origin.
    float SampleHeight(const Vector3f& position) const;
    // The patches marked out of date recomputed; when any were, trees seated again and every
    // cached renderer's errors, bounds and details refreshed.
    void ApplyDelayedHeightmapModification();
    // Added to the database; every cached tree renderer told (or rebuilt for the first tree).
    void AddTreeInstance(const TreeInstance& instance);
    // The trees removed; every cached tree renderer rebuilt when any went.
    void RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    void OnTerrainChanged(int flags);

    // The current camera's set, made on first need; null for a camera that does not see the
    // terrain's layer or without terrain data.
    RendererCacheEntry* GetRenderers();
    // The current camera's patch renderer, never made.
    TerrainRenderer* FindTerrainRenderer();
    // A moved terrain drops every set (done by the cull before the steps below).
    void CheckPosition();
    // Sets of gone cameras or unused for more than 100 frames.
    void CollectUnusedRenderers();
    void ApplyPendingChanges();

    Ormel::GameObject* GetGameObject() const { return m_GameObject; }
    int GetPendingChanges() const { return m_PendingChanges; }
    const dynamic_array<RendererCacheEntry>& GetRendererCache() const { return m_Cache; }

private:
    static void DeleteEntry(RendererCacheEntry& entry);
    int FrameCounter() const;
    bool SeenByCurrentCamera(Camera*& camera) const;

    PPtr<TerrainData> m_TerrainData;
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Ormel::GameObject* m_GameObject;
    float m_HeightmapPixelError = 5.0f;
    int m_HeightmapMaximumLOD = 0;
    float m_BasemapDistance = 1000.0f;
    int m_LightmapIndex = -1;
    int m_LightmapSize = 1024;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    float m_DetailObjectDensity = 1.0f;
    bool m_CastShadows = true;
    bool m_DrawTreesAndFoliage = true;
    bool m_CollectDetailPatches = true;
    PPtr<Ormel::Material> m_MaterialTemplate;
    TerrainInstance* m_Left = nullptr;
    TerrainInstance* m_Right = nullptr;
    TerrainInstance* m_Bottom = nullptr;
    TerrainInstance* m_Top = nullptr;
    int m_EditorRenderFlags = kTerrainRenderAll;
    int m_PendingChanges = 0;
    dynamic_array<RendererCacheEntry> m_Cache{kMemDynamicArray};
};
