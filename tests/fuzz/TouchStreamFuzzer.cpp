// libFuzzer entry: every input is a stream of touch frames fed to the touch input module.

#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/TouchStreamHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    bridgetest::SetUpBridgeProcess(*argc, *argv);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    fuzztouches::MakeTouchScene();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztouches::TouchStreamReport report = fuzztouches::RunTouchStream(data, size);
    if (report.threw || report.pointersLeft != 0)
        abort();
    return 0;
}
