// libFuzzer entry: every input is a stored particle system, read, checked and evaluated. The
// engine starts as the game-object tests start it: every class registered, the messages
// numbered and the classes' hooks run.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ParticleSystemHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EvaluateParticleSystemInput(data, size);
    return 0;
}
