#pragma once
// Managers: the engine's settings and services that exist once, stored in serialized files
// like any asset. Global managers (GlobalGameManager) exist once per process and come from
// "mainData"; level managers (LevelGameManager) exist once per loaded scene and are
// replaced on every level load. All are reached through the manager context, 22 slots in
// a fixed order: 17 global slots, then 5 level slots.
//
// Loading the managers from a file into the context is in GlobalManagerLoading.h.

#include <atomic>
#include <string>

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/SerializeUtility.h"

class GameManager : public Object
{
    ORMEL_DECLARE_OBJECT(GameManager, Object)
public:
    explicit GameManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Object(label, mode) {}
    // Empties every context slot that holds the manager first.
    ~GameManager() override;

    // After "OnApplicationQuit" has gone to every game object. The player calls it only for
    // the managers of slots 13 and 14 (network manager, master server interface).
    virtual void ApplicationQuit() {}
    // Once a frame, after the scripts' Update; slots 13 and 14 only, as above.
    virtual void FrameUpdate() {}
};

// Stores nothing; its type tree's root carries "GlobalGameManager" unless a manager
// describes itself.
class GlobalGameManager : public GameManager
{
    ORMEL_DECLARE_OBJECT(GlobalGameManager, GameManager)
    ORMEL_DECLARE_SERIALIZE(GlobalGameManager)
public:
    explicit GlobalGameManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : GameManager(label, mode)
    {
    }
    // Every manager is named after its class.
    const char* GetName() const override;
};

class LevelGameManager : public GameManager
{
    ORMEL_DECLARE_OBJECT(LevelGameManager, GameManager)
    ORMEL_DECLARE_SERIALIZE(LevelGameManager)
public:
    explicit LevelGameManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : GameManager(label, mode)
    {
    }
    const char* GetName() const override;
};

// The slots of the manager context, in their fixed order.
enum ManagerContextSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot,
    kTagManagerSlot,
    kAudioManagerSlot,
    kScriptMapperSlot,
    kBrevixManagerSlot,
    kGraphicsSettingsSlot,
    kTimeManagerSlot,
    kDelayedCallManagerSlot,
    kPhysicsManagerSlot,
    kBuildSettingsSlot,
    kQualitySettingsSlot,
    kResourceManagerSlot,
    kNetworkManagerSlot,
    kMasterServerInterfaceSlot,
    kNavMeshLayersSlot,
    kPhysics2DSettingsSlot,
    // The per-scene managers.
    kSceneSettingsSlot,
    kRenderSettingsSlot,
    kHaloManagerSlot,
    kLightmapSettingsSlot,
    kNavMeshSettingsSlot,
    kManagerContextSlotCount
};
const int kGlobalManagerSlotCount = kSceneSettingsSlot;

// The one process-wide record: the managers (null when empty, zeroed by static
// initialisation) and the class each slot expects (-1 when that class is not registered).
struct ManagerContext
{
    // Filled and cleared on the main thread; read from any thread that needs a manager.
    std::atomic<Object*> managers[kManagerContextSlotCount];
    ClassID managerClassIDs[kManagerContextSlotCount];
};
ManagerContext& GetManagerContext();

// The class name of each slot.
const char* GetManagerContextClassName(int slot);
// All expected identifiers to -1, then each from its class name, in slot order.
void InitializeManagerContextClassIDs();

// Null for an empty slot and for a slot number outside the table.
Object* GetManagerFromContext(int slot);
inline Object* GetManagerPtrFromContext(int slot)
{
    return GetManagerFromContext(slot);
}
inline Object* GetGlobalManagerFromContext(int slot)
{
    return GetManagerFromContext(slot);
}
inline bool HasManagerInContext(int slot)
{
    return GetManagerFromContext(slot) != nullptr;
}
void SetManagerInContext(int slot, Object* manager);

// The player always plays; code that behaves differently outside play (edit mode) asks.
bool IsWorldPlaying();
// Lets tests reach the paths taken outside play.
void SetIsWorldPlaying(bool playing);

// A manager that is missing from the data: the class's factory, Reset, AfterLoad (0) and
// its class name. Null when the class cannot be created.
Object* CreateGameManagerFromCode(ClassID classID);

// Refills all 22 slots from the loaded managers: a slot gets the one manager of its class
// (or a derived one). The text names, for global slots only, each class " Missing " or
// with " Too many instances of ", in slot order; empty when every global slot is filled.
std::string CheckLoadedGlobalManagers();

// The identifiers of the context's level managers, in slot order.
void CollectLevelManagerInstanceIDs(dynamic_array<InstanceID>& result);
