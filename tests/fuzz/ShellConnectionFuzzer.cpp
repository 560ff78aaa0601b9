// libFuzzer entry: the hardware report's escaper, or loopback replies through the shell's HTTP
// connection, by the first byte of every input.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ShellConnectionHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzShellConnection(data, size);
    return 0;
}
