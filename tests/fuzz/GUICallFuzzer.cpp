// libFuzzer entry: every input is a string, with settings where the call takes them, handed to
// a text or GUI internal call. A generator count beyond its arrays is a finding.

#include <cstdlib>

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GUICallHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartGUICallFuzzing();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RunGUICallInput(data, size).countsHold)
        std::abort();
    return 0;
}
