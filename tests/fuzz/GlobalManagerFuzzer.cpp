// libFuzzer entry: every input is read as the stored form of a global manager that the
// player reads from "mainData" first (picked by its first byte) and used as start-up uses it.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GlobalManagerHarness.h"
#include "tests/fuzz/SerializedFileHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForSerializedFiles();
    PrepareGlobalManagerHarness();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadTaggedGlobalManagerStoredForm(data, size);
    return 0;
}
