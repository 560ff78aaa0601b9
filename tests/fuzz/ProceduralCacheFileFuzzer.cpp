// libFuzzer entry: every input is an output cache file (after a byte that picks the
// texture's format) read by the material's reader and uploaded on the recording device.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/SubstanceHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    RunClassInitHooks();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto report = ReadProceduralCacheFile(data, size);
    if (!(report.uploadWithinData))
        __builtin_trap();
    return 0;
}
