// libFuzzer entry: every input is a stored value, a packed array, a preference file or a
// settings text for the saved data, run in a process started as the player starts it.

#include "support/GameProcess.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/PreferencesHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ormel::support::StartGameTestProcess(*argc, *argv);
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunPreferencesInput(data, size);
    return 0;
}
