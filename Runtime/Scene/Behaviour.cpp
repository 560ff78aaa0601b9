/*
 * Keeps a behaviour's manager membership in step with its enabled flag and the active state of its
 * game object. AfterLoad and SetEnabled both end in SyncManagerMembership, which compares the
 * wanted state with m_IsAddedToManager and calls AddToManager or RemoveFromManager on a
 * difference. Deactivate leaves directly.
 */
#include "Runtime/Scene/Behaviour.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

// Membership is not transferred; AfterLoad works it out again from the flag.
template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kTreatIntegerValueAsBoolean | kHideInEditorMask);
    transfer.Align();
}
ORMEL_IMPLEMENT_TRANSFER(Behaviour)

bool Behaviour::IsGameObjectActive() const
{
    Ormel::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

void Behaviour::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    SyncManagerMembership(IsGameObjectActive());
}

void Behaviour::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // A behaviour that was disabled earlier has already left, so RemoveFromManager must not run
    // again.
    if (m_IsAddedToManager != 0)
    {
        m_IsAddedToManager = 0;
        Ormel::NoteComponentQueryChange();
        RemoveFromManager();
    }
}

void Behaviour::SetEnabled(bool enabled)
{
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    SyncManagerMembership(IsGameObjectActive());
}

void Behaviour::SyncManagerMembership(bool active)
{
    if (active)
    {
        // Enabled 1 with added 0 joins and sets added to 1; a repeated call finds both equal and
        // returns.
        if (m_IsAddedToManager == m_Enabled)
            return;
        m_IsAddedToManager = m_Enabled;
        Ormel::NoteComponentQueryChange();
        if (m_Enabled != 0)
            AddToManager();
        else
            RemoveFromManager();
    }
    else if (m_IsAddedToManager != 0)
    {
        // m_Enabled keeps its value, so the next sync with an active game object can join again.
        m_IsAddedToManager = 0;
        Ormel::NoteComponentQueryChange();
        RemoveFromManager();
    }
}

namespace
{
void InitializeBehaviourClass()
{
    CreateBehaviourManagers();
}

void CleanupBehaviourClass()
{
    DestroyBehaviourManagers();
}
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(Behaviour, InitializeBehaviourClass, nullptr, CleanupBehaviourClass);
