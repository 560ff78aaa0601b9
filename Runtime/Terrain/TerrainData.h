#pragma once
// The asset that holds everything about a terrain that does not depend on where it stands: the
// heightmap, the splat maps, the detail objects and the trees. Terrain components and terrain
// colliders that show it are its users; changes reach them as the message "OnTerrainChanged"
// with TerrainChangedFlags. Several terrains may share one asset.

#include <set>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

// What changed, as a bit set; the script enum of the same name carries it.
struct TerrainChangedFlags
{
    enum : int
    {
        NoChange = 0,
        Heightmap = 1,
        TreeInstances = 2,
        DelayedHeightmapUpdate = 4,
        FlushEverythingImmediately = 8,
        RemoveDirtyDetailsImmediately = 16,
        WillBeDestroyed = 256
    };
};

class TerrainData : public NamedObject
{
    ORMEL_DECLARE_OBJECT(TerrainData, NamedObject)
    ORMEL_DECLARE_SERIALIZE(TerrainData)
public:
    explicit TerrainData(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // The users hear WillBeDestroyed while the heightmap still exists; then the members go.
    ~TerrainData() override;

    // Reading checks the heightmap's grid: a damaged one is reported, naming the asset, and left
    // empty.
    void AfterLoadThreaded() override;
    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // The game objects that show the asset through an enabled terrain, by instance identifier.
    void AddUser(Ormel::GameObject* gameObject);
    void RemoveUser(Ormel::GameObject* gameObject);
    // Null stands for identifier 0, never a user.
    bool HasUser(Object* object) const;
    const std::set<InstanceID>& GetUsers() const { return m_Users; }
    // "OnTerrainChanged" with the flags to every user that resolves, in ascending identifier
    // order; the ones that do not resolve are skipped and kept.
    void NotifyUsers(int flags);

private:
    void CheckHeightmapRead();

    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<InstanceID> m_Users;
};
