// libFuzzer entry: every input is decoded as a streamed web-file download, whole and in
// small pieces.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/WebFileHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeWebFile(data, size, size == 0 ? 1 : size);
    DecodeWebFile(data, size, 7);
    return 0;
}
