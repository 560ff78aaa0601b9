#pragma once
// The base of everything that lives on a game object: the transform, behaviours and
// through them scripts, renderers, colliders, audio sources, animators. A component links
// to its game object; the game object talks to its components through the four operations
// below. The component list, activation and message sending are the game object's.

#include <cstdint>

#include "Runtime/Core/BaseClasses/EditorExtension.h"
#include "Runtime/Core/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

// The engine callbacks a component may want, ORed over a game object's components.
enum SupportedMessages : uint32_t
{
    kSupportsCollisionStay = 1,
    kSupportsCollisionEnterExit = 2,
    kSupportsTransformChanged = 8,
    kSupportsWillRenderObject = 16,
    kSupportsNavMeshObstacle = 32,
    kSupportsAnimatorMove = 64,
    kSupportsAnimatorIK = 128,
    kSupportsCollision2D = 256
};

// Why a component is deactivated.
enum DeactivateOperation : int32_t
{
    // The game object or one of its ancestors became inactive.
    kNormalDeactivate = 0,
    // This one component is being destroyed while its game object is active.
    kWillDestroySingleComponentDeactivate = 2,
    // The whole game object is being destroyed.
    kWillDestroyGameObjectDeactivate = 3
};

namespace Ormel
{
class GameObject;

class Component : public EditorExtension
{
    ORMEL_DECLARE_OBJECT(Component, EditorExtension)
    ORMEL_DECLARE_SERIALIZE(Component)
public:
    explicit Component(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    // The game object's name; the class name while on no game object.
    const char* GetName() const override;
    // Renames the game object; nothing while on no game object.
    void SetName(const char* name) override;

    // The engine callbacks this component wants (SupportedMessages); none in the base.
    virtual uint32_t GetSupportedMessages();
    // The combined wish of all components of the game object, whenever it changes.
    virtual void SupportedMessagesChanged(uint32_t mask);
    // Before the component is destroyed, while everything is still in place.
    virtual void WillDestroyComponent();
    // The component leaves the active state at once.
    virtual void Deactivate(DeactivateOperation operation);

    // Resolves the link (storing the pointer back); null while on no game object. Inline for
    // the common case of a link already resolved: per-frame walks over components ask often.
    GameObject* GetGameObject() const
    {
        const uintptr_t raw = m_GameObject.GetRawValue();
        return m_GameObject.IsUnresolved() ? ResolveGameObject() : reinterpret_cast<GameObject*>(raw);
    }
    // The game object while the link holds its address; null while it holds an identifier. Never
    // resolves, so that a walk can look ahead at components without side effects.
    GameObject* GetGameObjectIfResolved() const
    {
        return m_GameObject.IsUnresolved() ? nullptr : reinterpret_cast<GameObject*>(m_GameObject.GetRawValue());
    }
    InstanceID GetGameObjectInstanceID() const;
    // The game object's list edits and activation write the link.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
    // What reading a stored component writes: the game object's identifier, resolved later.
    void SetGameObjectInstanceIDInternal(InstanceID identifier) { m_GameObject.SetInstanceID(identifier); }

    // Sends the message to every component of the game object, this one included.
    void SendMessageAny(const MessageIdentifier& message, MessageData& data);

private:
    GameObject* ResolveGameObject() const;

    mutable LazyObjectPtr<GameObject> m_GameObject;
};
}
