#pragma once
// Component queries by script type: GetComponent, GetComponents, GetComponentsInChildren,
// GetComponentsInParent and their list-filling forms, and GetComponent by name. A type is
// either the exact script twin of a native class (OrmelEngine.Transform, OrmelEngine.Collider),
// which matches components of that class or a class derived from it (Camera and Animation
// exactly), or a script class, which matches the script behaviours whose script class is it or
// derives from it. The script API's Component and GameObject internal calls forward here.

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Scene/GameObject.h"

// The first matching component of the game object itself, active or not, as its script
// object; null when none. A null type raises System.ArgumentException "Type cannot be null.".
ScriptingObject* GetComponentOfType(Ormel::GameObject& gameObject, ScriptingObject* type);
// The same for a script class (or a native twin's class), without the null check.
ScriptingObject* GetComponentOfScriptClass(Ormel::GameObject& gameObject, ScriptingClassPtr klass);

// Every matching component: of the game object alone, or (recursive) of it and its children
// depth first, or (recursive, toward parents) of it and its ancestors up to the root. A game
// object that is not active in the hierarchy is skipped unless includeInactive. The array's
// element class is the searched class when typedResult, else OrmelEngine.Component; it is
// exactly as long as the number found.
ScriptingArray* GetComponentsOfTypeAsArray(Ormel::GameObject& gameObject, ScriptingObject* type, bool typedResult,
                                           bool recursive, bool includeInactive, bool towardParents);
// The same search into a System.Collections.Generic.List`1: its element array is reused
// when long enough (the slots after the results set to null) and replaced by a new array of
// the element type otherwise; its size becomes the number found and its version goes up by
// one. A null list raises System.ArgumentException "The results list cannot be null".
void GetComponentsOfTypeIntoList(Ormel::GameObject& gameObject, ScriptingObject* type, ScriptingObject* elementType,
                                 bool recursive, bool includeInactive, bool towardParents, ScriptingObject* list);

// A native component class by name (the first component of it or a derived class), else the
// script class of the script asset of that name, else the class of the last script
// behaviour of the game object whose full script name is the name; then the first script
// behaviour of that class or a derived one. Null when nothing fits.
ScriptingObject* GetComponentByName(Ormel::GameObject& gameObject, const char* name);
