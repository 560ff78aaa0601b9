/*
 * Keeps one connection of the scene's navigation mesh in step with a link's two end transforms.
 * Loading and activation either set the state of a baked connection and stop there, or go on to a
 * run-time connection, which RefreshLink later renews through UpdateLink or Rebuild. Rebuild
 * switches the baked connection off, drops the run-time one and creates it afresh. The steps share
 * m_ManagerIndex (-1 while unregistered) and m_RuntimeConnection (0 while there is none), and test
 * both first, so they can be repeated.
 */
#include "Runtime/NavMesh/OffMeshLink.h"

#include <cmath>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
Ormel::dtNavMesh* LinkSceneMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetSceneNavMesh() : nullptr;
}
} // namespace

OffMeshLink::OffMeshLink(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

OffMeshLink::~OffMeshLink()
{
    // Takes the link out of the manager as well, which would otherwise keep a reference to a
    // destroyed object.
    DropConnection(true);
}

void OffMeshLink::AfterLoad(AfterLoadMode mode)
{
    // A cost that is not a number would poison every path search over the connection.
    if (!std::isfinite(m_CostOverride))
        m_CostOverride = -1.0f;
    Super::AfterLoad(mode);
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        m_NeedsRebuild = true;
        if (m_ManagerIndex == -1)
            if (NavMeshManager* manager = GetNavMeshManager())
                manager->RegisterOffMeshLink(*this, m_ManagerIndex);
        return;
    }
    // From here on the baked connection serves alone, so a registration or run-time connection
    // left from an earlier load has to go.
    DropConnection(true);
    NavMeshSettings* settings = GetNavMeshSettings();
    if (settings != nullptr && settings->SetOffMeshConnectionUserId(m_DtPolyRef, (uint32_t)GetInstanceID()))
    {
        settings->SetOffMeshConnectionCost(m_DtPolyRef, m_CostOverride);
        settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
    }
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef != 0)
    {
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
        // Going on to Rebuild would switch the baked connection off and replace it, which is
        // needed just for ends that may move.
        if (!m_AutoUpdatePositions)
            return;
    }
    Rebuild();
}

void OffMeshLink::RemoveFromManager()
{
    // Rebuild may have switched the baked connection off; it gets the m_Activated state back as
    // the run-time one goes.
    if (m_DtPolyRef != 0)
        if (NavMeshSettings* settings = GetNavMeshSettings())
            settings->SetOffMeshConnectionActive(m_DtPolyRef, m_Activated);
    DropConnection(true);
}

void OffMeshLink::MarkForRebuild()
{
    // Forgets the reference without removing the connection from the mesh, so this suits a mesh
    // that no longer holds it. DropConnection is the way to remove a live one.
    m_RuntimeConnection = 0;
    m_NeedsRebuild = true;
}

void OffMeshLink::RefreshLink(bool playing)
{
    if (playing)
        UpdateLink();
    else
        Rebuild();
}

void OffMeshLink::UpdateLink()
{
    if (m_NeedsRebuild)
    {
        Rebuild();
        return;
    }
    if (!m_AutoUpdatePositions)
        return;
    m_NeedsRebuild = HasMoved();
    if (m_NeedsRebuild)
        Rebuild();
}

void OffMeshLink::Rebuild()
{
    Ormel::GameObject* object = GetGameObject();
    // Returning here leaves m_NeedsRebuild set, so a marked link on an inactive object is still
    // rebuilt once the object is active.
    if (object == nullptr || !object->IsActiveInHierarchy())
        return;
    if (NavMeshSettings* settings = GetNavMeshSettings(); settings != nullptr && m_DtPolyRef != 0)
        settings->SetOffMeshConnectionActive(m_DtPolyRef, false);
    // Stays registered, since CreateConnection would otherwise have to register it again at once.
    DropConnection(false);
    CreateConnection();
    m_NeedsRebuild = false;
}

void OffMeshLink::DropConnection(bool leaveManager)
{
    if (leaveManager && m_ManagerIndex != -1)
    {
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(m_ManagerIndex);
        m_ManagerIndex = -1;
    }
    if (m_RuntimeConnection != 0)
    {
        if (Ormel::dtNavMesh* mesh = LinkSceneMesh())
            mesh->removeRuntimeConnection(m_RuntimeConnection);
        m_RuntimeConnection = 0;
    }
}

void OffMeshLink::CreateConnection()
{
    // Registers before the checks below, so a link that gets no connection now is still known to
    // the manager.
    if (m_ManagerIndex == -1)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->RegisterOffMeshLink(*this, m_ManagerIndex);
    if (m_RuntimeConnection != 0 || !m_Activated)
        return;
    Transform* end = m_End;
    Transform* start = m_Start;
    if (end == nullptr || start == nullptr || m_NavMeshLayer == kNotWalkableLayer)
        return;
    Ormel::dtNavMesh* mesh = LinkSceneMesh();
    if (mesh == nullptr)
        return;
    const Vector3f a = start->GetWorldPosition(), b = end->GetWorldPosition();
    const dtPolyRef ref = mesh->addRuntimeConnection(&a.x, &b.x, (uint32_t)GetInstanceID(), m_BiDirectional,
                                                     (uint8_t)(m_NavMeshLayer & 0xFF));
    if (ref == 0)
        return;
    m_RuntimeConnection = ref;
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshConnectionCost(ref, m_CostOverride);
}

bool OffMeshLink::HasMoved() const
{
    Transform* end = m_End;
    Transform* start = m_Start;
    if (end == nullptr || start == nullptr)
        return false;
    // Also covers a link whose last attempt gave no connection: it counts as moved, so UpdateLink
    // tries again.
    if (m_RuntimeConnection == 0)
        return true;
    const Ormel::dtNavMesh* mesh = LinkSceneMesh();
    if (mesh == nullptr)
        return false;
    const Ormel::dtRuntimeConnection* record = mesh->getRuntimeConnection(m_RuntimeConnection);
    if (record == nullptr)
        return true;
    const Vector3f s(record->startPos[0], record->startPos[1], record->startPos[2]);
    const Vector3f e(record->endPos[0], record->endPos[1], record->endPos[2]);
    // Measures against the positions in the record, not those of the last frame, so slow drift
    // adds up. With a radius of 0.5, a step of 0.3 changes nothing, and a second one the same way
    // makes 0.6 and a rebuild.
    return !(Magnitude(start->GetWorldPosition() - s) < record->radius &&
             Magnitude(end->GetWorldPosition() - e) < record->radius);
}

void OffMeshLink::SetStart(Transform* start)
{
    // Sets the field alone; the mesh follows at the next Rebuild.
    m_Start = start;
}

void OffMeshLink::SetEnd(Transform* end)
{
    m_End = end;
}

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout. The manager index, run-time reference and
    // rebuild mark are left out, as they describe the running state.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", kHideInEditorMask);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
    transfer.Align();
}

ORMEL_IMPLEMENT_TRANSFER(OffMeshLink)
ORMEL_IMPLEMENT_CLASS(OffMeshLink, nullptr, nullptr, nullptr);
