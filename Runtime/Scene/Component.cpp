#include "Runtime/Scene/Component.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

ORMEL_IMPLEMENT_CLASS(Ormel::Component, nullptr, nullptr, nullptr);

// The game object link is a hierarchy link: copies that keep their own links leave it out.
// Reading stores the identifier; it is resolved on first use.
template <class TransferFunction>
void Ormel::Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (!transfer.IgnoresHierarchyLinks())
        transfer.Transfer(m_GameObject, "m_GameObject", kHierarchyLinkFlag | kStrongPPtrMask | kHideInEditorMask);
}

ORMEL_IMPLEMENT_TRANSFER(Ormel::Component)

namespace Ormel
{
Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

GameObject* Component::ResolveGameObject() const
{
    return m_GameObject.Resolve();
}

InstanceID Component::GetGameObjectInstanceID() const
{
    return m_GameObject.GetInstanceID();
}

void Component::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    GetGameObject();
}

// A component that its game object does not list is added back, at the end of the list.
void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
        return;
    ReportLogMessage(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()).c_str(),
                     0, "", __LINE__, kLogModeError, gameObject->GetInstanceID(), 0);
    gameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
}

uint32_t Component::GetSupportedMessages()
{
    return 0;
}

void Component::SupportedMessagesChanged(uint32_t)
{
}

void Component::WillDestroyComponent()
{
}

void Component::Deactivate(DeactivateOperation)
{
}

void Component::SendMessageAny(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendMessageAny(message, data);
}
}
