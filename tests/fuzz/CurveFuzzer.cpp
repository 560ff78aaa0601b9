// libFuzzer entry: every input is a stored animation curve and times to evaluate it at.

#include "tests/fuzz/CurveHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EvaluateCurveInput(data, size);
    return 0;
}
