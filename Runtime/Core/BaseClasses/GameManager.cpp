#include "Runtime/Core/BaseClasses/GameManager.h"

#include <atomic>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"

namespace
{
// Filled and cleared on the main thread; read from any thread that needs a manager.
std::atomic<Object*> s_ManagerContext[kManagerContextSlotCount];
std::atomic<bool> s_WorldIsPlaying(false);
}

Object* GetManagerFromContext(int slot)
{
    if ((unsigned)slot >= (unsigned)kManagerContextSlotCount)
        return nullptr;
    return s_ManagerContext[slot].load(std::memory_order_acquire);
}

void SetManagerInContext(int slot, Object* manager)
{
    if ((unsigned)slot < (unsigned)kManagerContextSlotCount)
        s_ManagerContext[slot].store(manager, std::memory_order_release);
}

bool IsWorldPlaying()
{
    return s_WorldIsPlaying.load(std::memory_order_relaxed);
}

void SetIsWorldPlaying(bool playing)
{
    s_WorldIsPlaying.store(playing, std::memory_order_relaxed);
}

ORMEL_IMPLEMENT_ABSTRACT_CLASS(GameManager, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_ABSTRACT_CLASS(GlobalGameManager, nullptr, nullptr, nullptr);
