#pragma once
// What code below the game objects asks of game objects, components, behaviours and
// transforms, and of their destruction with the component rules. The scene installs the
// table when it starts; until then the answers are those of a world without game
// objects: no components, nothing active, and destruction of the object alone.

#include <atomic>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogMessage.h"

struct GameObjectHooks
{
    // Behaviour::SetEnabled.
    void (*setBehaviourEnabled)(Object* behaviour, bool enabled);
    // The game object a component is attached to; null when none.
    Object* (*componentGameObject)(Object* component);
    // GameObject::IsActiveInHierarchy.
    bool (*isActiveInHierarchy)(Object* gameObject);
    // A game object's components, in order.
    int (*componentCount)(Object* gameObject);
    Object* (*componentAt)(Object* gameObject, int index);
    // GameObject::GetTransform; a transform's direct children.
    Object* (*gameObjectTransform)(Object* gameObject);
    int (*transformChildCount)(Object* transform);
    Object* (*transformChild)(Object* transform, int index);
    // Destroys a game object with its components and children, or a component, now.
    void (*destroyObjectHighLevel)(Object* object);
    // The same after the component rules' checks; refuses (with their error) when one
    // fails. Unless told to skip it, a component that others depend on is refused too.
    void (*destroyObjectImmediateChecked)(Object* object, bool skipDependencyCheck);
};

// The table must outlive its installation; null removes it.
inline std::atomic<const GameObjectHooks*> g_GameObjectHooks{nullptr};
inline void SetGameObjectHooks(const GameObjectHooks* hooks)
{
    g_GameObjectHooks.store(hooks, std::memory_order_release);
}
inline const GameObjectHooks* GetGameObjectHooks()
{
    return g_GameObjectHooks.load(std::memory_order_acquire);
}

inline void DestroyObjectHighLevel(Object* object)
{
    const GameObjectHooks* hooks = GetGameObjectHooks();
    if (hooks != nullptr && hooks->destroyObjectHighLevel != nullptr)
        hooks->destroyObjectHighLevel(object);
    else
        DeleteObject(object);
}

// An asset bundle owns the streamed data its assets come from: it goes only through
// AssetBundle.UnloadBundle, never through a plain immediate destruction.
inline bool RefuseDestroyingAssetBundle(Object* object)
{
    if (!object->IsDerivedFrom(kClassAssetBundle))
        return false;
    ReportLogMessage("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an asset bundle.",
                     0, "", __LINE__, kLogModeError, object->GetInstanceID(), 0);
    return true;
}

inline void DestroyObjectImmediateChecked(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr || RefuseDestroyingAssetBundle(object))
        return;
    const GameObjectHooks* hooks = GetGameObjectHooks();
    if (hooks != nullptr && hooks->destroyObjectImmediateChecked != nullptr)
        hooks->destroyObjectImmediateChecked(object, skipDependencyCheck);
    else
        DeleteObject(object);
}
