#pragma once
// The terrain module's ITerrainManager: the list of enabled terrains in the order they were
// first enabled, the active terrain (the one enabled last, until it is disabled), the cull
// that prepares every enabled terrain for a camera, and the heightmap answers physics and
// navigation ask for. One exists while the TerrainData class is initialised; it owns no
// terrain.

#include <vector>

#include "Runtime/Misc/ITerrainManager.h"

class Camera;
class Light;

class TerrainManager final : public ITerrainManager
{
public:
    TerrainManager();
    ~TerrainManager() override;
    TerrainManager(const TerrainManager&) = delete;
    TerrainManager& operator=(const TerrainManager&) = delete;

    physkit::HeightField* GetPhysicsHeightField(Object* terrainData) override;
    int GetPhysicsMaterialIndex(Object* terrainData) override;
    Vector3f GetHeightmapSize(Object* terrainData) override;
    Vector3f GetHeightmapScale(Object* terrainData) override;
    void AddHeightmapCollider(Object* terrainData, ListNode<TerrainCollider>& node) override;
    void GetTreeColliderSources(Object* terrainData, dynamic_array<TerrainTreeColliderSource>& trees) override;
    bool SampleTerrainHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                             float& outHeight) override;
    // Four passes, each over every culled terrain: position, pending changes and patch
    // selection; neighbour links; neighbour restriction; queueing patches, details and trees.
    void CullTerrains(uint32_t cullingMask) override;
    void AddTreeRenderersToCulling(dynamic_array<SceneNode>& renderers, dynamic_array<AABB>& bounds) override;
    void SetLightmapIndexOfAll(int index) override;
    // Appended unless listed; made the active terrain either way.
    void AddTerrain(TerrainInstance* terrain) override;
    // Unlisted; the active terrain becomes none when it was this one.
    void RemoveTerrain(TerrainInstance* terrain) override;
    TerrainInstance* GetActiveTerrain() const override { return m_ActiveTerrain; }
    const dynamic_array<TerrainInstance*>& GetActiveTerrainList() const override { return m_ActiveTerrains; }
    void ReleaseTerrainGeometry() override;
    void RestoreTerrainGeometry() override {}

    // The terrains the last cull accepted, in the order of the active list.
    const dynamic_array<TerrainInstance*>& GetCulledTerrains() const { return m_CulledTerrains; }

    // The class hooks of TerrainData: the process's manager made and registered, then
    // destroyed and unregistered.
    static void InitializeClass();
    static void CleanupClass();

private:
    dynamic_array<TerrainInstance*> m_CulledTerrains;
    dynamic_array<TerrainInstance*> m_ActiveTerrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
    // The directional lights of the terrain being queued; kept between culls so that a still
    // frame allocates nothing.
    std::vector<Light*> m_Lights;
};
