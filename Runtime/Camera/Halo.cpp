/*
 * Mirrors each halo component into an entry of the halo manager. AddToManager obtains a handle and
 * UpdateEntry pushes colour, layer, position and size through it, again after a load or a
 * transform change, until RemoveFromManager gives the handle back. Handle 0 means there is no
 * entry, and every path tests for it.
 */
#include "Runtime/Camera/Halo.h"

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

Halo::Halo(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Color(128, 128, 128, 255), m_Size(5.0f), m_Handle(0)
{
}

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_Size, "m_Size");
}
ORMEL_IMPLEMENT_TRANSFER(Halo)

void Halo::AddToManager()
{
    HaloManager* halos = GetHaloManagerPtr();
    if (halos == nullptr)
        return;
    // The handle must be stored first, because UpdateEntry returns early while it is 0.
    m_Handle = halos->AddHalo();
    UpdateEntry();
}

void Halo::RemoveFromManager()
{
    if (m_Handle != 0)
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->RemoveHalo(m_Handle);
    // Cleared even when the manager is already gone, so no later update uses a stale handle.
    m_Handle = 0;
}

void Halo::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if ((mode & kAfterLoadFromDisk) == 0 && m_Handle != 0)
        UpdateEntry();
}

void Halo::UpdateEntry()
{
    HaloManager* halos = GetHaloManagerPtr();
    Ormel::GameObject* gameObject = GetGameObject();
    if (m_Handle == 0 || halos == nullptr || gameObject == nullptr)
        return;
    const Transform* transform = gameObject->GetTransform();
    const Vector3f position = transform != nullptr ? transform->GetWorldPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    // The layer becomes a single mask bit: layer 3 gives 8. Masking with 31 keeps the shift in
    // range.
    halos->UpdateHalo(m_Handle, m_Color, 1u << ((uint32_t)gameObject->GetLayer() & 31u), position, m_Size);
}

void Halo::OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Halo*>(receiver)->UpdateEntry();
}

void Halo::InitializeClass()
{
    RegisterMessageHandler(kClassHalo, kTransformChanged, OnTransformChanged, kMessageParameterInt);
}

ORMEL_IMPLEMENT_CLASS(Halo, Halo::InitializeClass, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(HaloLayer, nullptr, nullptr, nullptr);
