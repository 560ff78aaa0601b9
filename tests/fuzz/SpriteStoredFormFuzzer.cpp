// libFuzzer entry: every input is read as the stored form of a sprite (its first byte picks
// the inline or the resource-image form of the mesh arrays) and used as the engine uses
// sprites, outline tracing included.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/SpriteStoredFormHarness.h"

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
    SpriteStoredFormReport report = ReadTaggedSpriteStoredForm(data, size);
    if (!report.rewrittenReadsBack)
        __builtin_trap();
    return 0;
}
