/*
 * Files queued objects into eight groups by class, then calls AfterLoad on them group by group.
 * Add stores each object's identifier beside its pointer; Run and RunSorted both walk groups 0 to
 * 7 and differ in how they order the entries inside a group. The runs find objects by identifier
 * while RegisterAll uses the stored pointers, so an object not yet registered has to be registered
 * before a run or it is skipped. A run leaves its entries queued: reusing the queue without Clear
 * or Empty runs them again.
 */
#include "Runtime/Scene/ObjectActivationQueue.h"

#include <algorithm>
#include <atomic>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Containers/ScratchArray.h"
#include "Runtime/Scene/Transform.h"

namespace
{
std::atomic<ScriptExecutionOrderFunction> s_ExecutionOrder(nullptr);

// The values are both the index into m_Groups and the order of running, so they must stay
// contiguous from 0 and below kGroupCount.
enum ActivationGroup
{
    kGroupManagers = 0,
    kGroupAssets = 1,
    kGroupRigidbodies = 2,
    kGroupCanvases = 3,
    kGroupGameObjects = 4,
    kGroupAnimators = 5,
    kGroupTerrainData = 6,
    kGroupScriptBehaviours = 7
};

int ExecutionOrderOf(InstanceID instanceID)
{
    Object* object = PPtrToObject(instanceID);
    // Loaded once into a local, so the null test and the call see the same function even if
    // another thread installs a new one in between.
    ScriptExecutionOrderFunction function = s_ExecutionOrder.load(std::memory_order_acquire);
    if (object == nullptr || function == nullptr || !object->IsDerivedFrom(kClassBrevixBehaviour))
        return 0;
    return function(*object);
}
}

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    s_ExecutionOrder.store(function, std::memory_order_release);
}

int ObjectActivationQueue::GroupOfClass(ClassID classID)
{
    // Exact classes are matched before the derivation tests, which would otherwise put a component
    // class with a group of its own into the general component group. A class merely derived from
    // one of these cases does not match here and is placed by the tests below.
    switch (classID)
    {
    case kClassAnimator:
        return kGroupAnimators;
    case kClassBrevixBehaviour:
        return kGroupScriptBehaviours;
    case kClassTerrainData:
        return kGroupTerrainData;
    case kClassRigidbody2D:
    case kClassRigidbody:
        return kGroupRigidbodies;
    case kClassGameObject:
        return kGroupGameObjects;
    case kClassCanvas:
        return kGroupCanvases;
    default:
        break;
    }
    if (IsDerivedFrom(classID, kClassComponent))
        return kGroupGameObjects;
    if (IsDerivedFrom(classID, kClassGameManager))
        return kGroupManagers;
    return kGroupAssets;
}

void ObjectActivationQueue::Init(MemoryLabel label)
{
    for (dynamic_array<Entry>& group : m_Groups)
    {
        // The storage is released before the label changes, so no block obtained under the old
        // label stays in the array.
        group.clear_dealloc();
        group.set_memory_label(label);
    }
}

void ObjectActivationQueue::Reserve(size_t count)
{
    for (int group = kGroupAssets; group < kGroupCount; ++group)
        m_Groups[group].reserve(count);
}

void ObjectActivationQueue::Add(Object& object)
{
    // Objects not yet registered have no class in their bit word.
    ClassID classID = object.GetCachedClassID() != kClassObject ? object.GetCachedClassID() : object.GetClassID();
    m_Groups[GroupOfClass(classID)].push_back(Entry{&object, object.GetInstanceID(), classID});
}

void ObjectActivationQueue::RunGroup(int group, AfterLoadMode mode)
{
    // An AfterLoad may destroy objects queued after it: each is looked up again.
    dynamic_array<Entry>& entries = m_Groups[group];
    // Most groups of a single object's activation are empty.
    if (entries.empty())
        return;
    Transform::BeginAfterLoadRun();
    // The size is read again on each pass, so an entry that an AfterLoad adds to this group still
    // runs in this loop, after the others and unsorted. One added to a lower group is not reached
    // by this run.
    for (size_t i = 0; i < entries.size(); ++i)
        if (Object* object = PPtrToObject(entries[i].instanceID))
            CallAfterLoad(*object, mode);
    Transform::EndAfterLoadRun();
}

void ObjectActivationQueue::SortByExecutionOrder()
{
    dynamic_array<Entry>& entries = m_Groups[kGroupScriptBehaviours];
    // One behaviour (or none) has nothing to be ordered against.
    if (entries.size() < 2)
        return;
    struct Keyed
    {
        int order;
        Entry entry;
    };
    // The few behaviours of one switched object are keyed on the stack.
    ScratchArray<Keyed, 16> keyed(entries.size());
    // Each order is fetched once, before sorting, so the comparison works on fixed keys and never
    // calls the installed function.
    for (size_t i = 0; i < entries.size(); ++i)
        keyed[i] = Keyed{ExecutionOrderOf(entries[i].instanceID), entries[i]};
    // Lower orders first; for equal orders the higher identifier first, so that among
    // objects made at run time (whose identifiers decrease) the older one runs first.
    std::sort(keyed.data(), keyed.data() + entries.size(), [](const Keyed& a, const Keyed& b) {
        // Order and identifier pairs (0, -10), (-5, -20), (0, -4) end up as (-5, -20), (0, -4),
        // (0, -10).
        if (a.order != b.order)
            return a.order < b.order;
        return a.entry.instanceID > b.entry.instanceID;
    });
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = keyed[i].entry;
}

void ObjectActivationQueue::Run(AfterLoadMode mode)
{
    for (int group = 0; group < kGroupCount; ++group)
    {
        if (group == kGroupScriptBehaviours)
            SortByExecutionOrder();
        RunGroup(group, mode);
    }
}

void ObjectActivationQueue::RunSortedGroup(int group, AfterLoadMode mode)
{
    dynamic_array<Entry>& entries = m_Groups[group];
    // Plain ascending identifiers, with script execution order not consulted: -10 runs before -4,
    // the reverse of the tie rule in SortByExecutionOrder.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.instanceID < b.instanceID; });
    RunGroup(group, mode);
}

void ObjectActivationQueue::RunSorted(AfterLoadMode mode)
{
    for (int group = 0; group < kGroupCount; ++group)
        RunSortedGroup(group, mode);
}

void ObjectActivationQueue::ClearGroup(int group)
{
    m_Groups[group].clear_dealloc();
}

void ObjectActivationQueue::Clear()
{
    for (int group = 0; group < kGroupCount; ++group)
        ClearGroup(group);
}

void ObjectActivationQueue::Empty()
{
    for (dynamic_array<Entry>& group : m_Groups)
        group.clear();
}

void ObjectActivationQueue::RegisterAll()
{
    ObjectRegistryAutoLock lock;
    // The stored pointers are used directly, so this has to happen while every queued object is
    // still alive.
    for (dynamic_array<Entry>& group : m_Groups)
        for (const Entry& entry : group)
            Object::RegisterLoadedObject(entry.object);
}
