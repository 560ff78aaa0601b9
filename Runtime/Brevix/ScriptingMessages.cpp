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
    // Each game object, then its children's subtrees in order. Receivers may re-parent,
    // create or destroy children: the walk keeps to the children that were there when
    // their parent had its message, by identifier, and a receiver destroyed by its own
    // message takes its subtree out of the walk. The walk keeps its own stack of what is
    // still to come, so a hierarchy of any depth is walked.
    bool found = false;
    dynamic_array<InstanceID> pending(kMemTempAlloc);
    pending.push_back(gameObject.GetInstanceID());
    while (!pending.empty())
    {
        InstanceID identifier = pending.back();
        pending.pop_back();
        Ormel::GameObject* current = dynamic_pptr_cast<Ormel::GameObject>(FindObjectByInstanceID(identifier));
        if (current == nullptr)
            continue;
        found |= ScriptSendMessage(*current, methodName, argument);
        if (FindObjectByInstanceID(identifier) == nullptr)
            continue;
        Transform* transform = current->GetTransform();
        if (transform == nullptr)
            continue;
        for (int i = transform->GetChildCount(); i-- > 0;)
            if (Transform* child = TransformGetChild(*transform, i))
                pending.push_back(child->GetGameObjectInstanceID());
    }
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
