// libFuzzer entry: every input is a curve attribute name and a clip's bindings, bound to a
// small scene. The engine starts as the game-object tests start it.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/AnimationBindingHarness.h"
#include "tests/fuzz/FuzzerStart.h"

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
    EvaluateAnimationBindingInput(data, size);
    return 0;
}
