// libFuzzer entry: every input is read as the stored form of an asset bundle, preload data
// or the resource manager (picked by its first byte) and walked as the player walks it.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/PlayerStoredFormHarness.h"
#include "tests/fuzz/SerializedFileHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForSerializedFiles();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadTaggedPlayerStoredForm(data, size);
    return 0;
}
