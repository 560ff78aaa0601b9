#include "Runtime/Core/Misc/EngineProcessSetup.h"

#include <cstdlib>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
bool s_ProcessSetUp = false;

void CleanupEngineProcess()
{
    GetMemoryManager().FrameMaintenance(true);
    CleanupMemoryManagerThread();
}
}

void EngineProcessSetup()
{
    if (s_ProcessSetUp)
        return;
    s_ProcessSetUp = true;
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    RunStartupCallbacks();
    std::atexit(CleanupEngineProcess);
}

bool IsEngineProcessSetUp()
{
    return s_ProcessSetUp;
}
