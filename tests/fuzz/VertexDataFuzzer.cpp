// libFuzzer entry: every input is read as a vertex-data layout with its vertex bytes.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GfxDeviceHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadVertexData(data, size);
    return 0;
}
