// libFuzzer entry: every input is a text for the game framework's shaping, line breaking, HTML
// stripping or configuration loading, run in a process started as the player starts it. A
// broken promise of a routine stops the run as a crash would.

#include <cstdlib>

#include "support/GameProcess.h"
#include "tests/fuzz/FrameworkTextHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ormel::support::StartGameTestProcess(*argc, *argv);
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RunFrameworkTextInput(data, size).fault.empty())
        abort();
    return 0;
}
