// libFuzzer entry: every input is a float's bit pattern for the race clock's time text, which
// must be eight characters of its pattern; run in a process started as the player starts it.

#include <cstdlib>

#include "support/GameProcess.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/RaceHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ormel::support::StartGameTestProcess(*argc, *argv);
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!IsRaceClockText(RunRaceClockInput(data, size)))
        std::abort();
    return 0;
}
