#pragma once
// What the transform tests share.

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// The game object's transform, short for the many calls a hierarchy test makes.
inline Transform* T(Ormel::GameObject* gameObject)
{
    return gameObject->GetTransform();
}
