// libFuzzer entry: every input is a reply handed to the cups screen's ranking or rewards
// handler, run in a process started as the player starts it. A broken promise stops the run as
// a crash would.

#include <cstdlib>

#include "support/GameProcess.h"
#include "tests/fuzz/CupRepliesHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ormel::support::StartGameTestProcess(*argc, *argv);
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RunCupRepliesInput(data, size).fault.empty())
        abort();
    return 0;
}
