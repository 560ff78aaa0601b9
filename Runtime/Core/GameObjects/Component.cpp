/*
 * Ties a component to its game object: name and messages go through the reference m_GameObject,
 * resolved at each use. Without a game object, GetName falls back to the class name, while SetName
 * and SendMessageAny do nothing. The message and deactivation hooks here are empty defaults.
 */
#include "Runtime/Core/GameObjects/Component.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"

ORMEL_IMPLEMENT_CLASS(Ormel::Component, nullptr, nullptr, nullptr);

namespace Ormel
{
Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

GameObject* Component::GetGameObject() const
{
    return m_GameObject.Resolve();
}

InstanceID Component::GetGameObjectInstanceID() const
{
    // Reads the ID from the reference itself, without resolving it to an object.
    return m_GameObject.GetInstanceID();
}

void Component::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // The result is dropped: the call only resolves the reference once the base class has finished
    // its own load step.
    GetGameObject();
}

// A component that its game object does not list is added back, at the end of the list.
void Component::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObject();
    // A negative index means the game object does not list this component.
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
    // Renames the game object, so GetName of its other components changes too.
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
