// libFuzzer entry: every input is shading-language source whose entry points the Metal
// stand-in finds and makes into functions of a library.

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
    if (!ReadMetalLibrarySource(data, size).functionsMade)
        __builtin_trap();
    return 0;
}
