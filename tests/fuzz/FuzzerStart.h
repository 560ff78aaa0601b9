#pragma once
// Sets a fuzz target's process up as the engine's test programs are: this thread is the
// main thread with the memory manager set up, and the console stays quiet, since damaged
// inputs report on every run.

#include <cstdarg>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"

// Damaged inputs report on every run, thousands of runs a second: without this a target's
// output outgrows the disk.
inline void SilenceEngineConsole()
{
    SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
}

inline void StartFuzzedProcess()
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    SilenceEngineConsole();
}
