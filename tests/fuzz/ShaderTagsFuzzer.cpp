// libFuzzer entry: every input is a runtime shader's tag values.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ShaderTagsHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ApplyShaderTagsInput(data, size);
    return 0;
}
