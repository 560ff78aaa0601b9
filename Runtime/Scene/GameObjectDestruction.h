#pragma once
// Destroying engine objects at once: a component after the check that nothing on its game
// object depends on it, a game object with all its descendants and their components, an
// asset; and the batch deletion of objects by instance identifier. The delayed destruction
// (DestroyObjectDelayed, CallDelayed.h) ends here too.
//
// Immediate destruction is refused, with a logged error, while the game object (or, for a
// game object, its parent) is being activated or deactivated, while it is already being
// destroyed, and while the immediate-destroy-forbidden flag is raised.

#include <string>

#include "Runtime/Scene/GameObject.h"

// Destroys the object now, or logs why it may not. Unless told to skip it, a component that
// others on its game object depend on is refused too (engine code removing objects it owns
// skips it). An asset bundle is refused: it goes only through AssetBundle.UnloadBundle.
// Null does nothing.
void DestroyObjectImmediateChecked(Object* object, bool skipDependencyCheck);
// Destroys a game object with its hierarchy, a component, or any other object, now, without
// the checks of DestroyObjectImmediateChecked.
void DestroyObjectHighLevel(Object* object);
// Destroys every level manager of the manager context, as a level load does.
void DestroyLevelManagers();
// Whether the component may be removed; false with the reason in errorText when there is one.
bool CanRemoveComponent(Ormel::Component& component, std::string& errorText);
// Deactivates the hierarchy, warns every component, and frees the whole hierarchy in one
// batch under the object-registry lock: deepest game objects first, each after its
// components. Members being activated or deactivated survive as roots with their subtrees.
void DestroyGameObjectHierarchy(Ormel::GameObject& gameObject);
// The loaded objects among the identifiers, deleted in one batch; no component is warned
// and no persistent file link is dropped.
void DestroyObjectsByInstanceID(const InstanceID* identifiers, int count);
// The class name; for a script component its script class name with " (Script)".
std::string GetComponentDisplayName(Ormel::Component& component);
