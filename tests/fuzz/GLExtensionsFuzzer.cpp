// libFuzzer entry: every input is read as an extension name and the text it is looked for in.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GfxDeviceHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QueryExtensionText(data, size);
    return 0;
}
