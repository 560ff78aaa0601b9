// libFuzzer entry: every input is text with layout settings, laid out every way. A broken
// vertex count is a finding.

#include <cstdlib>

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/TextLayoutHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TextLayoutFuzzReport report = LayOutTextInput(data, size);
    if (!report.vertexCountsHold || !report.generatorQuadsHold || !report.bufferConversionHolds)
        std::abort();
    return 0;
}
