// libFuzzer entry: every input is package bytes pushed into the kit's linker and, when
// accepted, linked with outputs of every graph output and computed.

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
    auto report = LinkAndComputePackage(data, size);
    if (!(report.sizesMatch))
        __builtin_trap();
    return 0;
}
