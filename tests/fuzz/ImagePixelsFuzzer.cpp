// libFuzzer entry: every input is formats, sizes, rectangles, colour counts and positions
// for the pixel reads and writes and the blits.

#include <cstdarg>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "tests/fuzz/ImageHarness.h"

namespace
{
// Refused rectangles and formats report on every run: keep the console quiet.
int Swallow(int, const char*, va_list)
{
    return 0;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetCurrentThreadAsMainThread();
    InitializeMemoryManagerThread();
    SetConsoleOutputHook(Swallow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunImageInput(data, size);
    return 0;
}
