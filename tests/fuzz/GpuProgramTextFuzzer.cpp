// libFuzzer entry: every input is read as a program text and dispatched on each renderer.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GfxDeviceHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadProgramText(data, size);
    return 0;
}
