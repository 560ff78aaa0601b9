// libFuzzer entry: every input is read as the stored form of an animation clip (its first
// byte picks whether three curves with keys in a resource image come first) and used as the
// engine uses clips.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/AnimationClipHarness.h"
#include "tests/fuzz/FuzzerStart.h"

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
    ClipStoredFormReport report = ReadTaggedClipStoredForm(data, size);
    if (!report.rewrittenReadsBack)
        __builtin_trap();
    return 0;
}
