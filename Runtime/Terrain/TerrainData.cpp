#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Core/Utilities/StringUtility.h"

TerrainData::TerrainData(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SplatDatabase(this), m_TreeDatabase(*this), m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this)
{
}

TerrainData::~TerrainData()
{
    // Colliders let go of their shapes while the height field still exists. The members then
    // go in the reverse of their order: the heightmap with its height field, the details, the
    // trees, the splats.
    NotifyUsers(TerrainChangedFlags::WillBeDestroyed);
}

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kHideInEditorMask);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kHideInEditorMask);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kHideInEditorMask);
    if constexpr (TransferFunction::kIsReading)
    {
        m_SplatDatabase.CheckStoredSplats();
        m_DetailDatabase.CheckStoredPatches();
        CheckHeightmapRead();
    }
}
ORMEL_IMPLEMENT_TRANSFER(TerrainData)

void TerrainData::CheckHeightmapRead()
{
    std::string problem;
    if (m_Heightmap.CheckStoredGrid(problem))
        return;
    ReportLogMessage(FormatString("The heightmap of terrain data '%s' is damaged (%s): the terrain keeps no heights.",
                                  GetName(), problem.c_str())
                         .c_str(),
                     0, "", 0, kLogModeError, GetInstanceID(), 0);
}

void TerrainData::AfterLoadThreaded()
{
    // The base map's pixels and the details' preloaded atlas are made here, off the main
    // thread; AfterLoad hands them to the device.
    m_SplatDatabase.RecalculateBasemap(false);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.PreparePreloadedAtlas();
}

void TerrainData::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    m_SplatDatabase.AfterLoad(mode);
    m_DetailDatabase.SetDirty();
    // After a load on the loading thread the details are prepared now; otherwise when first
    // drawn.
    if ((mode & kAfterLoadThreaded) != 0)
        m_DetailDatabase.RefreshPrototypesIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(TerrainChangedFlags::FlushEverythingImmediately);
    m_Heightmap.RebuildPhysics();
    // After a load on the loading thread the base map built there is set up; otherwise (and
    // when the loading thread made none) it is built now when it is to be made again.
    if ((mode & kAfterLoadThreaded) != 0 && !m_SplatDatabase.IsBaseMapDirty())
        m_SplatDatabase.PrepareBasemapTexture();
    else
        m_SplatDatabase.UpdateBasemapIfDirty();
}

void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}

void TerrainData::AddUser(Ormel::GameObject* gameObject)
{
    if (gameObject != nullptr)
        m_Users.insert(gameObject->GetInstanceID());
}

void TerrainData::RemoveUser(Ormel::GameObject* gameObject)
{
    if (gameObject != nullptr)
        m_Users.erase(gameObject->GetInstanceID());
}

bool TerrainData::HasUser(Object* object) const
{
    return object != nullptr && m_Users.count(object->GetInstanceID()) != 0;
}

void TerrainData::NotifyUsers(int flags)
{
    // A user's handler may change the set: walk a copy.
    const std::vector<InstanceID> users(m_Users.begin(), m_Users.end());
    for (InstanceID identifier : users)
    {
        Ormel::GameObject* gameObject = dynamic_pptr_cast<Ormel::GameObject>(PPtrToObject(identifier));
        if (gameObject == nullptr)
            continue;
        MessageData data;
        data.SetData(flags, kMessageParameterInt);
        gameObject->SendMessageAny(kTerrainChanged, data);
    }
}

ORMEL_IMPLEMENT_CLASS(TerrainData, TerrainManager::InitializeClass, nullptr, TerrainManager::CleanupClass);
