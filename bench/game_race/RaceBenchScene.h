#pragma once
// What the race benchmarks' scenes are made with: game objects at a place, under a parent, and
// the script objects of engine objects.
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace racebench
{
template <class T>
T* Twin(Object* object)
{
    return static_cast<T*>(ScriptObjectFor(object));
}

inline Ormel::GameObject* MakeObject(const char* name, Vector3f position, Ormel::GameObject* parent = nullptr)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name, true, 0, "Transform", nullptr);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
    gameObject->GetTransform()->SetWorldPosition(position);
    return gameObject;
}
} // namespace racebench
