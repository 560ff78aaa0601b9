// libFuzzer entry: every input is decoded as a streamed web-file download, whole and in
// small pieces.

#include <cstdarg>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "tests/fuzz/WebFileHarness.h"

namespace
{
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
    DecodeWebFile(data, size, size == 0 ? 1 : size);
    DecodeWebFile(data, size, 7);
    return 0;
}
