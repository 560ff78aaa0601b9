#include "Runtime/Core/Misc/EngineProcessSetup.h"

#include <cstdlib>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/StringUtility.h"

namespace
{
bool s_ProcessSetUp = false;
bool s_ProcessTornDown = false;
bool s_ShutDown = false;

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
    if (!s_ProcessSetUp || s_ShutDown || s_ProcessTornDown)
        return;
    // The player's quit has run these already; a tool or test that only started the classes
    // has not. Both do nothing the second time.
    RunClassCleanupHooks();
    DestroyJobScheduler();
    RunShutdownCallbacks();
    for (const std::string& name : Thread::GetUnjoinedThreadNames())
        ErrorString(FormatString("Thread '%s' still runs after the engine's shutdown", name.c_str()).c_str());
    // The memory manager's end stays with the exit routine: the program's own static objects
    // may still hold engine memory, and they give it back only after main has returned.
    s_ShutDown = true;
}
