// libFuzzer entry: every input is a pixel block with the outline generator's settings.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/SpriteOutlineHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GenerateSpriteOutlineInput(data, size);
    return 0;
}
