/*
 * Turns the stored mesh bytes into a live mesh with its query and takes them down again. Loading
 * begins with a release and goes back to it when a build step fails or no tile is loaded, so the
 * mesh and its query exist together or not at all. The height query is optional and is attached
 * last. The stored bytes stay in use after loading, because restoring a tile reads them again.
 */
#include "Runtime/NavMesh/NavMesh.h"

#include <new>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/NavMesh/NavMeshManager.h"

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

NavMesh::~NavMesh()
{
    Release();
}

void NavMesh::Release()
{
    // The navigation manager stops using the mesh first.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadIfUsing(m_NavMesh);
    // The query goes before the mesh and the height query it was given.
    Ormel::dtFreeNavMeshQuery(m_NavMeshQuery);
    Ormel::dtFreeNavMesh(m_NavMesh);
    if (m_HeightMeshQuery != nullptr)
    {
        // Built with placement new in NavMeshAllocate memory, so the destructor is called by hand
        // and the block goes back through NavMeshFree.
        m_HeightMeshQuery->~HeightMeshQuery();
        Ormel::NavMeshFree(m_HeightMeshQuery);
    }
    // Cleared pointers let Release run again, as it does on a reload followed by destruction.
    m_NavMeshQuery = nullptr;
    m_NavMesh = nullptr;
    m_HeightMeshQuery = nullptr;
}

void NavMesh::AfterLoad(AfterLoadMode)
{
    Release();
    if (m_MeshData.empty())
        return;
    m_NavMesh = Ormel::dtAllocNavMesh();
    if (m_NavMesh == nullptr || dtStatusFailed(m_NavMesh->initFromSet(m_MeshData.data(), m_MeshData.size())))
    {
        ErrorString("Creating NavMesh failed");
        Release();
        return;
    }
    // A set without loaded tiles is dropped without an error message.
    if (m_NavMesh->getLoadedTileCount() == 0)
    {
        Release();
        return;
    }
    m_NavMeshQuery = Ormel::dtAllocNavMeshQuery();
    if (m_NavMeshQuery == nullptr || dtStatusFailed(m_NavMeshQuery->init(m_NavMesh, kQueryNodes)))
    {
        ErrorString("Creating NavMesh failed");
        Release();
        return;
    }
    const Ormel::dtMeshTile* first = m_NavMesh->getTile(0);
    if (first == nullptr || first->header == nullptr)
        return;
    // The first tile alone decides, by its flag and its climb, for the whole set.
    if ((first->header->flags & Ormel::kNavMeshTileHeightMesh) != 0 || !m_Heightmaps.empty())
    {
        void* memory = Ormel::NavMeshAllocate(sizeof(HeightMeshQuery));
        if (memory == nullptr)
            return;
        m_HeightMeshQuery = new (memory) HeightMeshQuery();
        // The range is the climb plus 5 percent: a climb of 0.4 gives 0.42. The height query keeps
        // a pointer to m_Heightmaps, so it must not outlive this asset.
        m_HeightMeshQuery->Init(&m_Heightmaps, 1.05f * first->header->walkableClimb);
        m_NavMeshQuery->setHeightQuery(m_HeightMeshQuery);
    }
}

dtStatus NavMesh::RestoreTile(int index)
{
    if (m_NavMesh == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    return m_NavMesh->restoreTile(m_MeshData.data(), m_MeshData.size(), index);
}

template <class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

ORMEL_IMPLEMENT_TRANSFER(NavMesh)
ORMEL_IMPLEMENT_CLASS(NavMesh, nullptr, nullptr, nullptr);
