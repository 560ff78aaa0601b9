// libFuzzer entry: every input is the text of a Metal GPU program, made into a program of the
// Metal device and asked for each fog variant.

#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/MetalHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EngineProcessSetup();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MetalProgramReport report = BuildMetalProgramText(data, size);
    if (!report.variantsSound || !report.patchesSound)
        __builtin_trap();
    return 0;
}
