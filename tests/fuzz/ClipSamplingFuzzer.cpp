// libFuzzer entry: every input is a clip of streamed, dense and constant curves with the
// times to sample it at.

#include "tests/fuzz/ClipSamplingHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Whole and single-curve sampling that disagree are a fault too.
    if (EvaluateClipSamplingInput(data, size).inconsistent)
        __builtin_trap();
    return 0;
}
