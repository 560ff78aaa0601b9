// libFuzzer entry: every input is a PVRTC format, image and destination sizes and the
// blocks, decoded through the format dispatch.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ImageHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodePVRTCInput(data, size);
    return 0;
}
