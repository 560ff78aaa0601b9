// libFuzzer entry: every input is read as a fixed-function key with a version, and the
// generator writes and builds its program.

#include "tests/fuzz/FixedFunctionKeyHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GenerateFixedFunctionTexts(data, size);
    return 0;
}
