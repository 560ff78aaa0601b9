// libFuzzer entry: every input is a sound made from memory, its first byte choosing how.

#include "tests/fuzz/AudioDecodeHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeSoundFromMemory(data, size);
    return 0;
}
