#pragma once
// Filling the manager context from the data: the five managers the player needs before
// graphics exist, all global managers after graphics start-up, and the refill after every
// level load. All on the main thread.

#include <string>

#include "Runtime/Core/BaseClasses/GameManager.h"

class ObjectActivationQueue;

// A global manager stored in a file: its class and its instance identifier.
struct StoredGlobalManager
{
    ClassID classID;
    InstanceID instanceID;
};

// Under the persistent manager's lock: every loadable object of the file whose class is or
// derives from GlobalGameManager, in file order, then sorted by class (equal classes keep
// the file's order). Nothing when the file cannot be opened.
void CollectGlobalManagersInFile(const std::string& path, dynamic_array<StoredGlobalManager>& result);
// The first pair of exactly that class, loaded when needed; null when there is none or it
// cannot be loaded.
Object* FindGlobalManagerOfClass(const dynamic_array<StoredGlobalManager>& managers, ClassID classID);

// The slots the player fills before graphics exist, in their order.
const int kPreloadedManagerSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot,
                                      kGraphicsSettingsSlot, kQualitySettingsSlot};

// Fills the five preloaded slots from the file, in order; the first missing manager, or
// one of a wrong class, ends it with "Could..... not preload global game manager #<slot>
// i=<position>". Empty on success.
std::string PreloadGlobalManagers(const std::string& path);
// Fills the global slots from the file, creating each missing manager from code (with a
// console line), then checks all 22 slots. On success both identifier counters move past
// 10000 and the answer is empty; otherwise "PlayerLoadGlobalManagers: <check text>\n".
std::string PlayerLoadGlobalManagers(const std::string& path);
// After a level's objects entered the instance-identifier map: runs the queue's managers'
// AfterLoad, then refills every slot from the loaded managers by exact class. Several of a
// class are reported and the one at the lowest address kept; a missing one is created from
// code.
void CollectAndCheckGlobalManagers(ObjectActivationQueue& queue);
