/*
 * Keeps one stored mesh reference and pushes it to the mesh renderer and particle emitter on the
 * same game object. Setting the mesh pushes it unconditionally, while loading and an added
 * component push it only where the receiver's reference differs; both go through HandOver.
 * Receivers never write back to m_Mesh here. References travel as instance identifiers, resolved
 * to a Mesh only when a pointer is asked for.
 */
#include "Runtime/Graphics/MeshFilter.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
}
ORMEL_IMPLEMENT_TRANSFER(MeshFilter)

void MeshFilter::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    AssignMeshToRenderers();
}

void MeshFilter::SetSharedMesh(InstanceID mesh)
{
    m_Mesh.SetInstanceID(mesh);
    HandOver(false);
}

void MeshFilter::AssignMeshToRenderers()
{
    HandOver(true);
}

void MeshFilter::HandOver(bool onlyWhenDifferent)
{
    Ormel::GameObject* gameObject = GetGameObject();
    // Without a game object the reference just stays in m_Mesh until a later hand-over.
    if (gameObject == nullptr)
        return;
    const InstanceID mesh = m_Mesh.GetInstanceID();
    // The exact class: a skinned mesh renderer holds its own mesh.
    Ormel::Component* renderer = gameObject->QueryComponent(kClassMeshRenderer);
    if (renderer != nullptr && renderer->GetClassID() == kClassMeshRenderer)
    {
        MeshRenderer* meshRenderer = static_cast<MeshRenderer*>(renderer);
        if (!onlyWhenDifferent || meshRenderer->GetSharedMesh() != mesh)
            meshRenderer->SetSharedMesh(mesh);
    }
    // The cast gives null both for a missing emitter and for one that does not implement the
    // interface.
    if (auto* emitter = dynamic_cast<IMeshFilterReceiver*>(gameObject->QueryComponent(kClassMeshParticleEmitter)))
        if (!onlyWhenDifferent || emitter->GetFilterMesh() != mesh)
            emitter->SetFilterMesh(mesh);
}

Mesh* MeshFilter::GetSharedMeshPointer() const
{
    return dynamic_pptr_cast<Mesh>(PPtrToObject(m_Mesh.GetInstanceID()));
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = Mesh::GetInstantiatedMesh(GetSharedMeshPointer(), this);
    const InstanceID identifier = mesh != nullptr ? mesh->GetInstanceID() : 0;
    // A mesh already belonging to this filter comes back unchanged, so repeated calls skip the
    // hand-over. With 12 stored and a copy numbered 40, the first call stores 40 and the next
    // finds them equal.
    if (identifier != m_Mesh.GetInstanceID())
        SetSharedMesh(identifier);
    return mesh;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh)
{
    SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

namespace
{
void OnMeshFilterDidAddComponent(Object* receiver, int, MessageData&)
{
    // The unchecked cast relies on the handler being registered for kClassMeshFilter.
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderers();
}
} // namespace

void MeshFilter::InitializeClass()
{
    RegisterMessageHandler(kClassMeshFilter, kDidAddComponent, OnMeshFilterDidAddComponent, kClassComponent);
    // Older records name the mesh as the level-of-detail mesh.
    RegisterRenamedField("MeshFilter", "m_LodMesh", "m_Mesh");
}

ORMEL_IMPLEMENT_CLASS(MeshFilter, MeshFilter::InitializeClass, nullptr, nullptr);
