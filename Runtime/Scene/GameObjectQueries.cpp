#include "Runtime/Scene/GameObjectQueries.h"

#include <set>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/HierarchyWalk.h"
#include "Runtime/Scene/Transform.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
const ClassID kCameraClassID = 20;
const ClassID kBrevixBehaviourClassID = 114;
const int kMainCameraTag = 5;

const GameObjectQueryScriptHooks* s_ScriptHooks = nullptr;

// Walks the game object and its descendants through the transforms' children, parents
// first; transforms without a game object end their branch.
template <class Visit>
void WalkHierarchy(GameObject& gameObject, Visit& visit)
{
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
    {
        visit(gameObject);
        return;
    }
    WalkHierarchyPreOrder(*transform, [&](Transform& level) {
        GameObject* current = &level == transform ? &gameObject : level.GetGameObject();
        if (current == nullptr)
            return false;
        visit(*current);
        return true;
    });
}
}

void SetGameObjectQueryScriptHooks(const GameObjectQueryScriptHooks* hooks)
{
    s_ScriptHooks = hooks;
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    dynamic_array<Object*> gameObjects;
    FindObjectsOfClass(GameObject::kClassID, &gameObjects, false);
    std::set<InstanceID> active;
    for (Object* object : gameObjects)
        if (static_cast<GameObject*>(object)->IsActiveInHierarchy())
            active.insert(object->GetInstanceID());
    for (InstanceID identifier : active)
    {
        // Handlers may destroy or deactivate later game objects: look each one up again.
        GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindObjectByInstanceID(identifier));
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
            gameObject->SendMessageAny(message, data);
    }
}

void FindGameObjectsWithTag(int tag, dynamic_array<GameObject*>& result)
{
    Ormel::ActiveGameObjectLists* lists = Ormel::GetGameObjectList();
    if (tag == 0 || lists == nullptr)
        return;
    for (Ormel::GameObjectListNode* node = lists->tagged.next; node != nullptr && node != &lists->tagged; node = node->next)
        if (node->owner != nullptr && node->owner->GetTag() == tag)
            result.push_back(node->owner);
}

Behaviour* FindMainCamera()
{
    // The tagged list walked in place, in the order FindGameObjectsWithTag gives: scripts ask for
    // the main camera every frame, and the query reads objects only.
    Ormel::ActiveGameObjectLists* lists = Ormel::GetGameObjectList();
    if (lists == nullptr)
        return nullptr;
    for (Ormel::GameObjectListNode* node = lists->tagged.next; node != nullptr && node != &lists->tagged; node = node->next)
    {
        GameObject* gameObject = node->owner;
        if (gameObject == nullptr || gameObject->GetTag() != kMainCameraTag)
            continue;
        Component* camera = gameObject->QueryComponentExactClass(kCameraClassID);
        if (camera != nullptr && static_cast<Behaviour*>(camera)->GetEnabled())
            return static_cast<Behaviour*>(camera);
    }
    return nullptr;
}

Component* FindComponentOfClassOrScript(GameObject& gameObject, ClassID classID, Object* scriptAsset)
{
    if (classID != kBrevixBehaviourClassID)
        return gameObject.QueryComponent(classID);
    if (scriptAsset == nullptr || s_ScriptHooks == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kBrevixBehaviourClassID)
            continue;
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component != nullptr && s_ScriptHooks->componentIsOfScript(component, scriptAsset))
            return component;
    }
    return nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, ClassID classID, dynamic_array<Object*>& result)
{
    auto visit = [&](GameObject& current) {
        if (!includeInactive && !current.IsActiveInHierarchy())
            return;
        for (int i = 0; i < current.GetComponentCount(); ++i)
            if (IsDerivedFrom(current.GetComponentClassIDAtIndex(i), classID))
                if (Component* component = current.GetComponentAtIndex(i))
                    result.push_back(component);
    };
    WalkHierarchy(gameObject, visit);
}

void GetComponentsInChildrenExactClass(GameObject& gameObject, ClassID classID, dynamic_array<Object*>& result)
{
    auto visit = [&](GameObject& current) {
        for (int i = 0; i < current.GetComponentCount(); ++i)
            if (current.GetComponentClassIDAtIndex(i) == classID)
                if (Component* component = current.GetComponentAtIndex(i))
                    result.push_back(component);
    };
    WalkHierarchy(gameObject, visit);
}

Component* FindComponentInParents(GameObject& gameObject, ClassID classID)
{
    for (Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObject();
        if (owner == nullptr)
            continue;
        if (Component* found = owner->QueryComponentExactClass(classID))
            return found;
    }
    return nullptr;
}

std::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    if (object->GetClassID() == kBrevixBehaviourClassID && s_ScriptHooks != nullptr)
        type = s_ScriptHooks->scriptClassFullName(object);
    else
        type = std::string("OrmelEngine.") + object->GetClassName();
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}
