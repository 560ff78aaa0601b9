// libFuzzer entry: the first byte of every input chooses what reads the rest: the response
// header lines and URL credentials of the connection, the script side's header parsing and
// charset choice, or URL and quoted-printable decoding.

#include "tests/fuzz/WebRequestHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartWebRequestFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzWebRequestText(data, size);
    return 0;
}
