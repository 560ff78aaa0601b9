// libFuzzer entry: every input is an upload of the Metal device (2D, cube, volume or
// sub-image) with its pixel data, in a buffer of exactly the size the upload calls for.

#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/MetalHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The texture records come from a pool the start-up callbacks make.
    EngineProcessSetup();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MetalUploadReport report = UploadMetalTextureBytes(data, size);
    // A call Metal refuses or a texture that lost its data is the fault this target looks for,
    // as much as a read past the data.
    if (!report.noRefusedCalls || !report.contentsKept)
        __builtin_trap();
    return 0;
}
