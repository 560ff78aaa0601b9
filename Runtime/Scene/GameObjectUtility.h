#pragma once
// Adding components to game objects.

#include <string>

#include "Runtime/Core/GameObjects/GameObject.h"

// Creates one component of a native class and attaches it, with no rule check: the
// factory, Reset, GameObject::AddComponentInternal, Reset and ResetDefaults, the transform
// repair for transform classes, then AfterLoad (4). Null, with the reason in errorText when
// one is given, when the component cannot be made.
Ormel::Component* CreateAndAddComponent(Ormel::GameObject& gameObject, ClassID classID, std::string* errorText);
