#pragma once
// Small searches over game objects and their components that many areas share: messages to
// every active game object, the main camera, components on a game object, its children or
// its parents, and the "Name (Type)" text that scripts see as an object's string form.

#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"

class Behaviour;

// Game objects that handlers create during the walk get nothing; those destroyed or
// deactivated by an earlier handler are passed over.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);
// Active game objects with the tag, in the order of the tagged list. Tag 0 finds nothing.
void FindGameObjectsWithTag(int tag, dynamic_array<Ormel::GameObject*>& result);
// The first enabled camera on an active game object tagged "MainCamera" (5), or null.
Behaviour* FindMainCamera();
// The first component of the class or a class derived from it. For script components
// (114), the first whose script class is the asset's or derives from it.
Ormel::Component* FindComponentOfClassOrScript(Ormel::GameObject& gameObject, ClassID classID, Object* scriptAsset);
// Depth first, a game object's own components before its children's.
void GetComponentsInChildren(Ormel::GameObject& gameObject, bool includeInactive, ClassID classID,
                             dynamic_array<Object*>& result);
void GetComponentsInChildrenExactClass(Ormel::GameObject& gameObject, ClassID classID, dynamic_array<Object*>& result);
// The first component of exactly the class on the game object or its nearest ancestor.
Ormel::Component* FindComponentInParents(Ormel::GameObject& gameObject, ClassID classID);
// "null", or "%s (%s)" with the object's name and its type text.
std::string GetObjectDescription(Object* object);

// What the scripting bridge answers about script components: the full class name of the
// component's script ("Namespace.Class", or the class alone), and whether the component's
// script class is or derives from the script asset's. Not installed: script components
// read as "OrmelEngine.BrevixBehaviour" and match no script asset.
struct GameObjectQueryScriptHooks
{
    std::string (*scriptClassFullName)(Object* scriptComponent);
    bool (*componentIsOfScript)(Ormel::Component* scriptComponent, Object* scriptAsset);
};
void SetGameObjectQueryScriptHooks(const GameObjectQueryScriptHooks* hooks);
