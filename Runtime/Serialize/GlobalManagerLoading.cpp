/*
 * Fills the slots of the manager context, either from the global managers stored in a serialized
 * file or from managers already in memory. The two loading functions share one path: collect the
 * stored managers sorted by class, look up the class each slot expects, and set the slot. They
 * return an empty string on success and a message otherwise. CollectAndCheckGlobalManagers takes
 * no file; it refills the slots from the loaded objects.
 */
#include "Runtime/Serialize/GlobalManagerLoading.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/ObjectActivationQueue.h"
#include "Runtime/Serialize/PersistentManager.h"

void CollectGlobalManagersInFile(const std::string& path, dynamic_array<StoredGlobalManager>& result)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager == nullptr)
        return;
    // The lock covers both the use of the file pointer and the mapping to instance IDs; the sort
    // afterwards touches only the result.
    persistentManager->Lock();
    if (SerializedFile* file = persistentManager->SerializedFileForPath(path))
    {
        dynamic_array<LocalIdentifierInFile> loadable(kMemTempAlloc);
        file->ListLoadableObjectIds(loadable);
        for (LocalIdentifierInFile localIdentifier : loadable)
        {
            ClassID classID = file->ClassIdOfObject(localIdentifier);
            if (IsDerivedFrom(classID, kClassGlobalGameManager))
                result.push_back({classID, persistentManager->InstanceIdForFileAndLocalId(path, localIdentifier)});
        }
    }
    persistentManager->Unlock();
    // FindGlobalManagerOfClass searches by halves and needs this order. Being stable, the sort
    // keeps managers of one class in the order they were listed, so the first listed is the one
    // found.
    std::stable_sort(result.begin(), result.end(),
                     [](const StoredGlobalManager& a, const StoredGlobalManager& b) { return a.classID < b.classID; });
}

Object* FindGlobalManagerOfClass(const dynamic_array<StoredGlobalManager>& managers, ClassID classID)
{
    auto found = std::lower_bound(managers.begin(), managers.end(), classID,
                                  [](const StoredGlobalManager& entry, ClassID key) { return entry.classID < key; });
    // The search gives the first entry not below the key. Among classes 3, 5, 9, key 5 gives the
    // entry 5, but key 6 gives 9, which this test turns away.
    if (found == managers.end() || found->classID != classID)
        return nullptr;
    return PPtrToObject(found->instanceID);
}

std::string PreloadGlobalManagers(const std::string& path)
{
    dynamic_array<StoredGlobalManager> managers(kMemTempAlloc);
    CollectGlobalManagersInFile(path, managers);
    const ManagerContext& context = GetManagerContext();
    for (int i = 0; i < (int)(sizeof(kPreloadedManagerSlots) / sizeof(kPreloadedManagerSlots[0])); ++i)
    {
        int slot = kPreloadedManagerSlots[i];
        ClassID expected = context.managerClassIDs[slot];
        Object* manager = FindGlobalManagerOfClass(managers, expected);
        // Set before the check, so on a failure this slot and those before it keep what they were
        // given.
        SetManagerInContext(slot, manager);
        if (manager == nullptr || !manager->IsDerivedFrom(expected))
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
    }
    return std::string();
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    dynamic_array<StoredGlobalManager> managers(kMemTempAlloc);
    CollectGlobalManagersInFile(path, managers);
    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        ClassID expected = context.managerClassIDs[slot];
        if (expected == kNoClassID)
        {
            SetManagerInContext(slot, nullptr);
            continue;
        }
        Object* manager = FindGlobalManagerOfClass(managers, expected);
        if (manager == nullptr)
        {
            // A missing manager is no failure here: one made from code takes its place, and the
            // check after the loop judges the whole set.
            manager = CreateGameManagerFromCode(expected);
            PrintConsole("Loading manager failed, creating from code %d\n", expected);
        }
        SetManagerInContext(slot, manager);
    }
    std::string problems = CheckLoadedGlobalManagers();
    if (!problems.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", problems.c_str());
    // Reached only when the check found no problems. Without a persistent manager the runtime ID
    // counter is reset instead.
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->RaiseIdentifierFloors();
    else
        ResetRuntimeInstanceIDCounter();
    return std::string();
}

void CollectAndCheckGlobalManagers(ObjectActivationQueue& queue)
{
    const int kManagerGroup = 0;
    queue.RunSortedGroup(kManagerGroup, kAfterLoadThreadedFromDisk);
    queue.ClearGroup(kManagerGroup);

    // By exact class; within a class by address, so that the kept one is the lowest.
    dynamic_array<Object*> loaded(kMemTempAlloc);
    FindObjectsOfClass(kClassGameManager, &loaded, false);
    std::map<ClassID, std::vector<Object*>> byClass;
    for (Object* manager : loaded)
        byClass[manager->GetClassID()].push_back(manager);
    for (auto& [classID, group] : byClass)
        std::sort(group.begin(), group.end());

    const ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        // Cleared first, so a slot that expects no class ends up empty and does not keep an old
        // manager.
        SetManagerInContext(slot, nullptr);
        ClassID expected = context.managerClassIDs[slot];
        if (expected == kNoClassID)
            continue;
        // The lookup is by exact class, so a loaded manager of a derived class does not fill the
        // slot; one is made from code.
        auto found = byClass.find(expected);
        if (found == byClass.end())
        {
            SetManagerInContext(slot, CreateGameManagerFromCode(expected));
            continue;
        }
        // Duplicates are reported but do not stop the loading; the others stay loaded, just
        // without a slot.
        if (found->second.size() > 1)
            ErrorString((std::string("Multiple managers are loaded of type: ") + ClassIDToClassName(expected)).c_str());
        SetManagerInContext(slot, found->second.front());
    }
}
