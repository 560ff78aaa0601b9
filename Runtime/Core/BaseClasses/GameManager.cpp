#include "Runtime/Core/BaseClasses/GameManager.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

namespace
{
ManagerContext s_ManagerContext;
std::atomic<bool> s_WorldIsPlaying(true);

const char* const kManagerContextClassNames[kManagerContextSlotCount] = {
    "PlayerSettings",    "InputManager",  "TagManager",          "AudioManager",  "ScriptMapper",
    "BrevixManager",     "GraphicsSettings", "TimeManager",      "DelayedCallManager", "PhysicsManager",
    "BuildSettings",     "QualitySettings", "ResourceManager",   "NetworkManager", "MasterServerInterface",
    "NavMeshLayers",     "Physics2DSettings", "SceneSettings",   "RenderSettings", "HaloManager",
    "LightmapSettings",  "NavMeshSettings"};
}

// ---- The managers ------------------------------------------------------------------------------

GameManager::~GameManager()
{
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
        if (GetManagerFromContext(slot) == this)
            SetManagerInContext(slot, nullptr);
}

const char* GlobalGameManager::GetName() const
{
    return ClassIDToClassName(GetClassID());
}

const char* LevelGameManager::GetName() const
{
    return ClassIDToClassName(GetClassID());
}

template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

ORMEL_IMPLEMENT_TRANSFER(GlobalGameManager)
ORMEL_IMPLEMENT_TRANSFER(LevelGameManager)
ORMEL_IMPLEMENT_ABSTRACT_CLASS(GameManager, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_ABSTRACT_CLASS(GlobalGameManager, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_ABSTRACT_CLASS(LevelGameManager, nullptr, nullptr, nullptr);

// ---- The context ---------------------------------------------------------------------------------

ManagerContext& GetManagerContext()
{
    return s_ManagerContext;
}

const char* GetManagerContextClassName(int slot)
{
    return (unsigned)slot < (unsigned)kManagerContextSlotCount ? kManagerContextClassNames[slot] : "";
}

void InitializeManagerContextClassIDs()
{
    for (ClassID& classID : s_ManagerContext.managerClassIDs)
        classID = kNoClassID;
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
        s_ManagerContext.managerClassIDs[slot] = ClassCStringToClassID(kManagerContextClassNames[slot]);
}

Object* GetManagerFromContext(int slot)
{
    if ((unsigned)slot >= (unsigned)kManagerContextSlotCount)
        return nullptr;
    return s_ManagerContext.managers[slot].load(std::memory_order_acquire);
}

void SetManagerInContext(int slot, Object* manager)
{
    if ((unsigned)slot < (unsigned)kManagerContextSlotCount)
        s_ManagerContext.managers[slot].store(manager, std::memory_order_release);
}

bool IsWorldPlaying()
{
    return s_WorldIsPlaying.load(std::memory_order_relaxed);
}

void SetIsWorldPlaying(bool playing)
{
    s_WorldIsPlaying.store(playing, std::memory_order_relaxed);
}

// ---- Filling the context ---------------------------------------------------------------------------

Object* CreateGameManagerFromCode(ClassID classID)
{
    Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AfterLoad(kAfterLoadDefault);
    manager->SetName(ClassIDToClassName(classID));
    return manager;
}

std::string CheckLoadedGlobalManagers()
{
    dynamic_array<Object*> loaded(kMemTempAlloc);
    FindObjectsOfClass(kClassGameManager, &loaded, false);
    std::string text;
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        SetManagerInContext(slot, nullptr);
        ClassID expected = s_ManagerContext.managerClassIDs[slot];
        if (expected == kNoClassID)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* manager : loaded)
            if (manager->IsDerivedFrom(expected))
            {
                found = manager;
                ++count;
            }
        if (count == 1)
            SetManagerInContext(slot, found);
        else if (slot < kGlobalManagerSlotCount)
        {
            text += count == 0 ? " Missing " : " Too many instances of ";
            text += ClassIDToClassName(expected);
        }
    }
    return text;
}

void CollectLevelManagerInstanceIDs(dynamic_array<InstanceID>& result)
{
    for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
    {
        Object* manager = GetManagerFromContext(slot);
        if (manager != nullptr && manager->IsDerivedFrom(kClassLevelGameManager))
            result.push_back(manager->GetInstanceID());
    }
}
