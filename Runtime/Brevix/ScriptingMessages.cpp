#include "Runtime/Brevix/ScriptingMessages.h"

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/Transform.h"

bool ScriptSendMessage(Ormel::GameObject& gameObject, const char* methodName, ScriptingObject* argument)
{
    if (methodName == nullptr || !gameObject.IsActiveInHierarchy())
        return false;
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassBrevixBehaviour)
            continue;
        BrevixBehaviour* behaviour = static_cast<BrevixBehaviour*>(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr || behaviour->GetScriptObject() == nullptr)
            continue;
        ScriptingMethod method = behaviour->FindMethod(methodName);
        if (method.IsNull())
            continue;
        behaviour->CallMethodOrCoroutine(method, argument);
        found = true;
        if (FindObjectByInstanceID(gameObjectID) == nullptr)
            return true;
    }
    return found;
}

bool ScriptBroadcastMessage(Ormel::GameObject& gameObject, const char* methodName, ScriptingObject* argument)
{
    const InstanceID gameObjectID = gameObject.GetInstanceID();
    bool found = ScriptSendMessage(gameObject, methodName, argument);
    if (FindObjectByInstanceID(gameObjectID) == nullptr)
        return found;
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
        return found;
    // Receivers may re-parent, create or destroy children: the walk keeps to the children
    // that were there, by identifier.
    dynamic_array<InstanceID> children(kMemTempAlloc);
    children.reserve((size_t)transform->GetChildCount());
    for (int i = 0; i < transform->GetChildCount(); ++i)
        if (Transform* child = TransformGetChild(*transform, i))
            children.push_back(child->GetGameObjectInstanceID());
    for (InstanceID child : children)
        if (Ormel::GameObject* childObject = dynamic_pptr_cast<Ormel::GameObject>(FindObjectByInstanceID(child)))
            found |= ScriptBroadcastMessage(*childObject, methodName, argument);
    return found;
}

bool ScriptSendTextMessageToGameObject(Object* gameObject, const char* methodName, const char* text, uint32_t length)
{
    Ormel::GameObject* target = dynamic_pptr_cast<Ormel::GameObject>(gameObject);
    if (target == nullptr)
        return false;
    ScriptingString* argument = text != nullptr ? ScriptStringNewLen(text, length) : ScriptStringNew("");
    return ScriptSendMessage(*target, methodName, argument);
}
