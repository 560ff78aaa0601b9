#include "Runtime/Core/Misc/EngineProcessSetup.h"

#include <cstdlib>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
bool s_ProcessSetUp = false;
bool s_ProcessTornDown = false;

void CleanupEngineProcess()
{
    if (s_ProcessTornDown)
        return;
    s_ProcessTornDown = true;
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

void EngineProcessTeardown()
{
    if (!s_ProcessSetUp || s_ProcessTornDown)
        return;
    RunShutdownCallbacks();
    CleanupEngineProcess();
}
