// libFuzzer entry: every input is a shader text, made into a runtime shader for the renderer
// kind its length picks.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ShaderTextHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    StartShaderTextFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadShaderText(data, size);
    return 0;
}
