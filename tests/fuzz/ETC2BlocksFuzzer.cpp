// libFuzzer entry: every input is ETC2 blocks with image and destination sizes, decoded by
// the three ETC2 decoders.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ImageHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeETC2Input(data, size);
    return 0;
}
