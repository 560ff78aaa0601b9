#pragma once
// Adding components to game objects and creating game objects from class names. Every add
// goes through one rule check (the component rules of ComponentRequirement.h and, for
// script components, the script's attributes) that decides the whole set of components to
// create, requirements first and the requested one last, or refuses; nothing is created
// before the whole set has passed.
//
// Refusals are reported through the caller's error text only; creating game objects from
// class-name lists logs each failed name itself.

#include <string>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ScriptComponentHooks.h"

// One decided component: a native class, or class 114 with its script class.
struct ComponentToAdd
{
    ClassID classID;
    ScriptingClassPtr scriptClass;
};
typedef dynamic_array<ComponentToAdd> ComponentsToAdd;

// Checks, then creates and attaches the component and every component it needs. Returns
// the component of the requested class, or null with the reason in errorText. scriptClass
// is given for script components (class 114) only.
Ormel::Component* AddComponentWithRequirements(Ormel::GameObject& gameObject, ClassID classID,
                                               ScriptingClassPtr scriptClass, std::string& errorText);
// The same for a class named by text: a native class ("OrmelEngine." may precede the name)
// or the class of a script asset.
Ormel::Component* AddComponentByClassName(Ormel::GameObject& gameObject, const char* className, std::string& errorText);

// Creates one component and attaches it, with no rule check: the factory, Reset,
// GameObject::AddComponentInternal, the script for a script component, Reset and
// ResetDefaults, the transform repair for transform classes, then AfterLoad (4). Null, with
// the reason in errorText when one is given, when the component cannot be made.
Ormel::Component* CreateAndAddComponent(Ormel::GameObject& gameObject, ClassID classID, ScriptingClassPtr scriptClass,
                                        std::string* errorText);
inline Ormel::Component* CreateAndAddComponent(Ormel::GameObject& gameObject, ClassID classID, std::string* errorText)
{
    return CreateAndAddComponent(gameObject, classID, nullptr, errorText);
}

// Whether a required class may be created automatically: false for an abstract class, with
// the concrete classes that would do named in errorText.
bool CheckRequiredComponentClass(Ormel::GameObject& gameObject, ClassID classID, std::string* errorText);
// The rule check: appends the accepted classes to pending (in acceptance order) and the
// classes to create to creation (requirements before the classes needing them). False,
// with the reason in errorText when one is given, when the add may not go ahead.
bool CollectComponentsToAdd(Ormel::GameObject& gameObject, ClassID classID, ScriptingClassPtr scriptClass,
                            ComponentsToAdd& creation, ComponentsToAdd& pending, std::string* errorText);

// An active game object with the name and the components named, one C string after the
// other, closed by a null entry. Each name that cannot be added is logged as an error.
Ormel::GameObject* CreateGameObjectWithComponents(const char* name, const char* className, ...);
// The same with the hide flags set first, and activation only when asked for.
Ormel::GameObject* CreateGameObjectWithComponentsAndFlags(const char* name, bool activate, int hideFlags,
                                                          const char* className, ...);
// The script API's "new GameObject(name)": the name, or "New Game Object", with a Transform.
Ormel::GameObject* CreateGameObjectFromScript(const char* name);
// The natives behind the script API's AddComponent by class name and by type: the new
// component, or null after reporting the error text as a log message (mode 4) naming the
// game object while it still exists. By type, a script behaviour class is added as a
// script component (its script asset made when missing), any other class as the engine
// class of its name. The script API binds the result to its twin.
Ormel::Component* AddComponentFromScriptByName(Ormel::GameObject* gameObject, const char* className);
Ormel::Component* AddComponentFromScriptByClass(Ormel::GameObject* gameObject, ScriptingClassPtr klass);
