// libFuzzer entry: every input is formats, sizes, rectangles, colour counts and positions
// for the pixel reads and writes and the blits.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ImageHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunImageInput(data, size);
    return 0;
}
