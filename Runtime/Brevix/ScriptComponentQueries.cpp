#include "Runtime/Brevix/ScriptComponentQueries.h"

#include <algorithm>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingExceptions.h"
#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Scene/HierarchyWalk.h"
#include "Runtime/Scene/Transform.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Reflection.h"

namespace
{
// A native class identifier (kind 0), or -1 and the script class itself (kind 1).
struct QueryTarget
{
    ClassID classID;
    ScriptingClassPtr scriptClass;
};

QueryTarget TargetFor(ScriptingClassPtr klass)
{
    // Native twins are engine object classes: an interface (what layout and event code ask for
    // most) is never one, so it needs no search of the twin map.
    if (klass != nullptr && klass->interface)
        return QueryTarget{-1, klass};
    ScriptingManager* manager = GetScriptingManagerPtr();
    const ClassID classID = manager != nullptr ? manager->NativeClassIdForScriptClassExact(klass) : -1;
    return QueryTarget{classID, classID == -1 ? klass : nullptr};
}

// The component of the entry when it matches; the entry's component is resolved (loaded
// when needed) only when its class can match.
Ormel::Component* MatchAt(Ormel::GameObject& gameObject, int index, const QueryTarget& target)
{
    const ClassID entryClass = gameObject.GetComponentClassIDAtIndex(index);
    if (target.classID != -1)
    {
        const bool exactOnly = target.classID == kClassCamera || target.classID == kClassAnimation;
        if (entryClass != target.classID && (exactOnly || !IsDerivedFrom(entryClass, target.classID)))
            return nullptr;
        return gameObject.GetComponentAtIndex(index);
    }
    if (entryClass != kClassBrevixBehaviour)
    {
        // A script interface is also met by the script classes of native components (the canvas
        // group is a raycast filter).
        if (!target.scriptClass->interface)
            return nullptr;
        ScriptingManager* manager = GetScriptingManagerPtr();
        ScriptingClassPtr twin = manager != nullptr ? manager->ClassForNativeClassId(entryClass) : nullptr;
        return twin != nullptr && ScriptClassIsSubclassOf(twin, target.scriptClass) ? gameObject.GetComponentAtIndex(index)
                                                                                    : nullptr;
    }
    BrevixBehaviour* behaviour = static_cast<BrevixBehaviour*>(gameObject.GetComponentAtIndex(index));
    ScriptingClassPtr klass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    return klass != nullptr && ScriptClassIsSubclassOf(klass, target.scriptClass) ? behaviour : nullptr;
}

typedef dynamic_array<Ormel::Component*> ComponentResults;

void SearchGameObject(Ormel::GameObject& gameObject, const QueryTarget& target, bool includeInactive,
                      ComponentResults& results)
{
    if (!includeInactive && !gameObject.IsActiveInHierarchy())
        return;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Ormel::Component* component = MatchAt(gameObject, i, target))
            results.push_back(component);
}

// The game object, then its descendants depth first, parents before children.
void SearchChildren(Ormel::GameObject& gameObject, const QueryTarget& target, bool includeInactive,
                    ComponentResults& results)
{
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr)
    {
        SearchGameObject(gameObject, target, includeInactive, results);
        return;
    }
    WalkHierarchyPreOrder(*transform, [&](Transform& level) {
        Ormel::GameObject* current = &level == transform ? &gameObject : level.GetGameObject();
        if (current == nullptr)
            return false;
        SearchGameObject(*current, target, includeInactive, results);
        return true;
    });
}

void Search(Ormel::GameObject& gameObject, const QueryTarget& target, bool recursive, bool includeInactive,
            bool towardParents, ComponentResults& results)
{
    if (!recursive)
    {
        SearchGameObject(gameObject, target, includeInactive, results);
        return;
    }
    if (!towardParents)
    {
        SearchChildren(gameObject, target, includeInactive, results);
        return;
    }
    for (Ormel::GameObject* current = &gameObject; current != nullptr;)
    {
        SearchGameObject(*current, target, includeInactive, results);
        Transform* transform = current->GetTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        current = parent != nullptr ? parent->GetGameObject() : nullptr;
    }
}

// Kept for the process: its memory stays reachable, and it is only ever used on the main thread.
ComponentResults& MainThreadResults()
{
    static ComponentResults* const results = new ComponentResults(kMemDefault);
    return *results;
}

ScriptingClassPtr ClassOfType(ScriptingObject* type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    // Type objects are made of exactly System.Type: one comparison spares the subclass test.
    if (type->klass == brevix::SystemType::StaticClass())
        return static_cast<brevix::SystemType*>(type)->GetClass();
    return ScriptClassOfTypeObject(type);
}

ScriptingObject* FirstBehaviourOfClass(Ormel::GameObject& gameObject, ScriptingClassPtr klass)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassBrevixBehaviour)
            continue;
        Ormel::Component* component = gameObject.GetComponentAtIndex(i);
        ScriptingObject* scriptObject = component != nullptr ? component->GetScriptObject() : nullptr;
        if (scriptObject != nullptr && ScriptClassIsSubclassOf(ScriptObjectClass(scriptObject), klass))
            return scriptObject;
    }
    return nullptr;
}
}

ScriptingObject* GetComponentOfScriptClass(Ormel::GameObject& gameObject, ScriptingClassPtr klass)
{
    const QueryTarget target = TargetFor(klass);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Ormel::Component* component = MatchAt(gameObject, i, target))
            return ScriptObjectFor(component);
    return nullptr;
}

ScriptingObject* GetComponentOfType(Ormel::GameObject& gameObject, ScriptingObject* type)
{
    return GetComponentOfScriptClass(gameObject, ClassOfType(type));
}

ScriptingArray* GetComponentsOfTypeAsArray(Ormel::GameObject& gameObject, ScriptingObject* type, bool typedResult,
                                           bool recursive, bool includeInactive, bool towardParents)
{
    ScriptingClassPtr klass = ClassOfType(type);
    // The search reuses the main thread's buffer as the list form does; only the answer's
    // array is new.
    ComponentResults local(kMemTempAlloc);
    ComponentResults& results = Thread::CurrentThreadIsMainThread() ? MainThreadResults() : local;
    results.clear();
    results.reserve(10);
    Search(gameObject, TargetFor(klass), recursive, includeInactive, towardParents, results);

    ScriptingClassPtr elementClass = klass;
    if (!typedResult)
    {
        ScriptingManager* manager = GetScriptingManagerPtr();
        elementClass = manager != nullptr ? manager->GetCommonClasses().component : nullptr;
        if (elementClass == nullptr)
            elementClass = klass;
    }
    ScriptingArray* array = ScriptArrayNew(elementClass, (uint32_t)results.size());
    for (size_t i = 0; i < results.size(); ++i)
        ScriptArraySetPointer(array, (int32_t)i, ScriptObjectFor(results[i]));
    return array;
}

void GetComponentsOfTypeIntoList(Ormel::GameObject& gameObject, ScriptingObject* type, ScriptingObject* elementType,
                                 bool recursive, bool includeInactive, bool towardParents, ScriptingObject* list)
{
    ScriptingClassPtr klass = ClassOfType(type);
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    // The list form is what per-frame code calls: on the main thread the search reuses one
    // buffer, so a warm query allocates nothing (nothing it calls queries again).
    ComponentResults local(kMemTempAlloc);
    ComponentResults& results = Thread::CurrentThreadIsMainThread() ? MainThreadResults() : local;
    results.clear();
    results.reserve(10);
    Search(gameObject, TargetFor(klass), recursive, includeInactive, towardParents, results);

    // Every instance of the generic list has the same three leading fields.
    auto* target = reinterpret_cast<brevix::List<brevix::Object*>*>(list);
    ScriptingArray* items = target->_items;
    const uint32_t count = (uint32_t)results.size();
    if (items == nullptr || ScriptArrayLength(items) < count)
    {
        ScriptingClassPtr elementClass = elementType != nullptr ? ScriptClassOfTypeObject(elementType) : klass;
        items = ScriptArrayNew(elementClass, count);
        target->_items = static_cast<brevix::Array<brevix::Object*>*>(items);
    }
    for (uint32_t i = 0; i < count; ++i)
        ScriptArraySetPointer(items, (int32_t)i, ScriptObjectFor(results[i]));
    for (uint32_t i = count; i < ScriptArrayLength(items); ++i)
        ScriptArraySetPointer(items, (int32_t)i, nullptr);
    target->_size = (int32_t)count;
    ++target->_version;
}

ScriptingObject* GetComponentByName(Ormel::GameObject& gameObject, const char* name)
{
    if (name == nullptr)
        return nullptr;
    const ClassID classID = ClassCStringToClassID(name);
    if (classID != -1 && IsDerivedFrom(classID, kClassComponent))
    {
        Ormel::Component* component = gameObject.QueryComponent(classID);
        return component != nullptr ? ScriptObjectFor(component) : nullptr;
    }

    ScriptingClassPtr klass = nullptr;
    if (BrevixScript* script = FindRuntimeScriptByName(name))
        klass = script->GetClass();
    else
    {
        if (name[0] == '\0')
            return nullptr;
        // A behaviour whose script asset is missing still carries its class.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != kClassBrevixBehaviour)
                continue;
            BrevixBehaviour* behaviour = static_cast<BrevixBehaviour*>(gameObject.GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetScriptFullName() == name)
                klass = behaviour->GetScriptClass();
        }
    }
    return klass != nullptr ? FirstBehaviourOfClass(gameObject, klass) : nullptr;
}
