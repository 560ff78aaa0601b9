// libFuzzer entry: every input steers a download through the web clips' file callbacks.

#include "tests/fuzz/AudioDecodeHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadWebStream(data, size);
    return 0;
}
