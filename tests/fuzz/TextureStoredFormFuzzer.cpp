// libFuzzer entry: every input is read as the stored form of a texture (picked by its first
// byte, with the device's support for sizes that are not powers of two), uploaded on the
// recording device and used as the engine uses textures.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/TextureStoredFormHarness.h"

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
    TextureStoredFormReport report = ReadTaggedTextureStoredForm(data, size);
    // An upload that hands the device fewer bytes than it reads is the fault this target
    // looks for, even where the reading stays inside memory the texture owns.
    if (!report.uploadsWithinData || !report.rewrittenReadsBack)
        __builtin_trap();
    return 0;
}
