// libFuzzer entry: every input is the stored form of an archive, a material or a texture
// (picked by its first byte) read, used and written back.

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
    auto report = ReadTaggedSubstanceStoredForm(data, size);
    if (!(report.uploadsWithinData && report.rewrittenReadsBack))
        __builtin_trap();
    return 0;
}
