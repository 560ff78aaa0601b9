#pragma once
// Global managers: objects that exist once per process (GlobalGameManager) or once per
// scene (LevelGameManager), reached through the manager context, a fixed table of slots
// filled in a fixed order at start-up. And the world-is-playing flag that the player
// raises while it runs.

#include "Runtime/Core/BaseClasses/Object.h"

class GameManager : public Object
{
    ORMEL_DECLARE_OBJECT(GameManager, Object)
public:
    explicit GameManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : Object(label, mode) {}
};

class GlobalGameManager : public GameManager
{
    ORMEL_DECLARE_OBJECT(GlobalGameManager, GameManager)
public:
    explicit GlobalGameManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault)
        : GameManager(label, mode)
    {
    }
};

// The slots of the manager context, in the order the player creates the managers.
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

// Null for an empty slot and for a slot number outside the table.
Object* GetManagerFromContext(int slot);
// A manager enters its slot when it is made and leaves it (null) when it is destroyed.
void SetManagerInContext(int slot, Object* manager);

bool IsWorldPlaying();
void SetIsWorldPlaying(bool playing);
