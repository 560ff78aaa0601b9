#pragma once
// The navigation settings of a scene: which navigation mesh asset the scene walks on. Loading
// them hands the asset's mesh to the navigation manager (a scene without one unloads the
// mesh of the scene before); they also carry what off-mesh link components change on the
// scene's mesh. The class's hooks make and destroy the navigation manager.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/NavMesh/NavMeshCore.h"

class NavMesh;

class NavMeshSettings : public LevelGameManager
{
    ORMEL_DECLARE_OBJECT(NavMeshSettings, LevelGameManager)
    // After the level manager's part: "m_NavMesh", a reference to the asset.
    ORMEL_DECLARE_SERIALIZE(NavMeshSettings)
public:
    explicit NavMeshSettings(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : LevelGameManager(label, mode)
    {
    }
    // The navigation manager unloads the scene's mesh first.
    ~NavMeshSettings() override;

    void AfterLoad(AfterLoadMode mode) override;

    void SetNavMesh(NavMesh* navMesh);
    NavMesh* GetNavMeshAsset() const;
    // The asset's live mesh (the asset is loaded if needed), or null.
    Ormel::dtNavMesh* GetSceneNavMesh() const;

    // Each does nothing without an asset or a mesh. The cost and activation change the mesh's
    // change stamp; the user identifier does not. A negative cost is kept as -1 (no override).
    bool SetOffMeshConnectionUserId(dtPolyRef ref, uint32_t userId);
    void SetOffMeshConnectionCost(dtPolyRef ref, float cost);
    void SetOffMeshConnectionActive(dtPolyRef ref, bool active);

    static void InitializeClass();
    static void CleanupClass();

private:
    PPtr<NavMesh> m_NavMesh;
};

NavMeshSettings* GetNavMeshSettings();
