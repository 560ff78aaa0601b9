// libFuzzer entry: every input is loaded into a texture as PNG, else JPEG, else the
// placeholder.

#include "tests/fuzz/WebRequestHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartWebRequestFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzImageDecoding(data, size);
    return 0;
}
