// libFuzzer entry: every input is a stored avatar or controller constant with its strings.

#include "tests/fuzz/AnimatorConstantHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An accepted constant that does not come back the same is a fault too, and so is a state
    // machine time that is not a number or a record not given back.
    const AnimatorConstantFuzzReport report = EvaluateAnimatorConstantInput(data, size);
    if (report.unstable || report.nonFiniteTime || report.phantomClip || report.unbalanced)
        __builtin_trap();
    return 0;
}
