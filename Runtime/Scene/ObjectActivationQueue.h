#pragma once
// Objects made together (read from a file, loaded with a level, cloned, or activated with
// their game object) get their after-load step in a fixed order by class: game managers,
// other assets, rigid bodies, canvases, game objects and ordinary components, animators,
// terrain data, and script behaviours last, in their scripts' execution order.

#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"

class ObjectActivationQueue
{
public:
    static constexpr int kGroupCount = 8;

    struct Entry
    {
        Object* object;
        InstanceID instanceID;
        ClassID classID;
    };

    explicit ObjectActivationQueue(MemoryLabel label = kMemBaseObject) { Init(label); }
    ObjectActivationQueue(const ObjectActivationQueue&) = delete;
    ObjectActivationQueue& operator=(const ObjectActivationQueue&) = delete;

    // Eight empty groups on the label.
    void Init(MemoryLabel label);
    // Room for count entries in each of the groups 1 to 7; managers are few.
    void Reserve(size_t count);
    // The entry goes to the group of the class recorded in the object's bit word.
    void Add(Object& object);
    // Every entry's AfterLoad, groups 0 to 7, the script behaviours sorted by execution
    // order first. Objects destroyed since they were queued are skipped.
    void Run(AfterLoadMode mode);
    // Each group sorted by instance identifier, then run.
    void RunSorted(AfterLoadMode mode);
    void RunSortedGroup(int group, AfterLoadMode mode);
    void ClearGroup(int group);
    void Clear();
    // Every group emptied, its memory kept for the next use.
    void Empty();
    // Under the object-registry lock, enters every queued object into the instance-identifier
    // map, so that objects read on the loading thread become visible at once.
    void RegisterAll();

    static int GroupOfClass(ClassID classID);
    // What the persistent manager calls per object.
    static void CallAfterLoad(Object& object, AfterLoadMode mode) { object.AfterLoad(mode); }

    const dynamic_array<Entry>& GetGroup(int group) const { return m_Groups[group]; }

private:
    void RunGroup(int group, AfterLoadMode mode);
    void SortByExecutionOrder();

    dynamic_array<Entry> m_Groups[kGroupCount];
};

// The scripting bridge tells a script behaviour's execution order (its script's
// "m_ExecutionOrder"); until it installs its answer, every behaviour counts as order 0.
typedef int (*ScriptExecutionOrderFunction)(Object& scriptBehaviour);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);
