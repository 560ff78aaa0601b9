// libFuzzer entry: every input is a touch stream into the game framework's touch table and a
// touch button, run in a process started as the player starts it. A broken promise stops the
// run as a crash would.

#include <cstdlib>

#include "support/GameProcess.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ButtonTouchHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ormel::support::StartGameTestProcess(*argc, *argv);
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!RunButtonTouchInput(data, size).fault.empty())
        abort();
    return 0;
}
