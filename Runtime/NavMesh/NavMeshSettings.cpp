/*
 * Ties a scene's mesh reference to the navigation manager. SetNavMesh just stores the reference;
 * the manager hears of it when AfterLoad runs, and the destructor asks for an unload. The off-mesh
 * link setters fetch the mesh through GetSceneNavMesh on each call, so they act on the asset
 * referenced at that moment, which after SetNavMesh may differ from what the manager last loaded.
 */
#include "Runtime/NavMesh/NavMeshSettings.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"

NavMeshSettings::~NavMeshSettings()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadNavMesh();
}

void NavMeshSettings::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    NavMeshManager* manager = GetNavMeshManager();
    if (manager == nullptr)
        return;
    // Reading the reference can load the asset, so it is resolved once and the raw pointer serves
    // both calls.
    if (NavMesh* asset = m_NavMesh)
    {
        // The asset built its mesh from its own data when it loaded.
        manager->LoadNavMesh(asset->GetNavMesh(), asset->GetHeightMeshQuery());
        return;
    }
    manager->UnloadNavMesh();
    manager->LoadNavMesh(nullptr, nullptr);
}

void NavMeshSettings::SetNavMesh(NavMesh* navMesh)
{
    m_NavMesh = navMesh;
}

NavMesh* NavMeshSettings::GetNavMeshAsset() const
{
    return m_NavMesh;
}

Ormel::dtNavMesh* NavMeshSettings::GetSceneNavMesh() const
{
    NavMesh* asset = m_NavMesh;
    return asset != nullptr ? asset->GetNavMesh() : nullptr;
}

bool NavMeshSettings::SetOffMeshConnectionUserId(dtPolyRef ref, uint32_t userId)
{
    Ormel::dtNavMesh* mesh = GetSceneNavMesh();
    // The order matters: the null test guards the lookup, and the lookup rejects a reference to no
    // off-mesh connection before anything is written.
    return mesh != nullptr && mesh->getOffMeshConnectionByRef(ref) != nullptr &&
           dtStatusSucceed(mesh->setConnectionUserId(ref, userId));
}

void NavMeshSettings::SetOffMeshConnectionCost(dtPolyRef ref, float cost)
{
    if (Ormel::dtNavMesh* mesh = GetSceneNavMesh())
        mesh->setConnectionCost(ref, cost);
}

void NavMeshSettings::SetOffMeshConnectionActive(dtPolyRef ref, bool active)
{
    if (Ormel::dtNavMesh* mesh = GetSceneNavMesh())
        mesh->setConnectionActive(ref, active);
}

void NavMeshSettings::InitializeClass()
{
    CreateNavMeshManager();
}

void NavMeshSettings::CleanupClass()
{
    DestroyNavMeshManager();
}

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

NavMeshSettings* GetNavMeshSettings()
{
    // The cast is unchecked and relies on this slot holding a NavMeshSettings or null.
    return static_cast<NavMeshSettings*>(GetManagerFromContext(kNavMeshSettingsSlot));
}

ORMEL_IMPLEMENT_TRANSFER(NavMeshSettings)
ORMEL_IMPLEMENT_CLASS(NavMeshSettings, NavMeshSettings::InitializeClass, nullptr, NavMeshSettings::CleanupClass);
