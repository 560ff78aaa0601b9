// libFuzzer entry: every input is a part and character catalogue or a set of checkpoints for
// the race core, run in a process started as the player starts it.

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
    RunRaceInput(data, size);
    return 0;
}
