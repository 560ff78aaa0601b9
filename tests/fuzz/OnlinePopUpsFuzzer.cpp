// libFuzzer entry: every input is a display-name list handed to the picker or a version reply
// handed to the version check, run in a process started as the player starts it. A broken
// promise stops the run as a crash would.

#include <cstdlib>

#include "support/GameProcess.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/OnlinePopUpsHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ormel::support::StartGameTestProcess(*argc, *argv);
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RunOnlinePopUpsInput(data, size).fault.empty())
        abort();
    return 0;
}
