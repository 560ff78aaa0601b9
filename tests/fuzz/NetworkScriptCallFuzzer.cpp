// libFuzzer entry: every input is a remote call to a script (NetworkScriptCallHarness.h).

#include "tests/fuzz/NetworkScriptCallHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartNetworkScriptCallFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunNetworkScriptCall(data, size);
    return 0;
}
