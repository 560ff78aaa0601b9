/*
 * Passes a portal's open state on to its gate in the renderer scene when it is loaded, activated
 * or deactivated. Nothing is passed on while the portal has index -1 or there is no renderer
 * scene. The index is not serialised, so a newly created portal stays unbound until it is given
 * one.
 */
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"

OcclusionPortal::OcclusionPortal(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Center(0.0f, 0.0f, 0.0f), m_Size(1.0f, 1.0f, 1.0f), m_PortalIndex(-1), m_Open(true)
{
}

template <class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Size, "m_Size");
}
ORMEL_IMPLEMENT_TRANSFER(OcclusionPortal)

bool OcclusionPortal::IsOpen() const
{
    // The stored flag counts only on an active game object: a closed portal on an inactive one
    // still reports open.
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_Open;
}

void OcclusionPortal::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (m_PortalIndex != -1)
        if (RendererScene* scene = GetRendererScenePtr())
            scene->SetPortalOpen(m_PortalIndex, IsOpen());
}

void OcclusionPortal::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Opens the gate outright without asking IsOpen, and leaves m_Open alone, so a closed door
    // blocks again once it is reactivated.
    if (m_PortalIndex != -1)
        if (RendererScene* scene = GetRendererScenePtr())
            scene->SetPortalOpen(m_PortalIndex, true);
}

ORMEL_IMPLEMENT_CLASS(OcclusionPortal, nullptr, nullptr, nullptr);
