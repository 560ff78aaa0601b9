// libFuzzer entry: every input is an input field's settings and what is typed into it.

#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/InputFieldHarness.h"

// The message registry is created before the class hooks run and built after them. The scene comes
// last, because it creates objects of the registered classes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    bridgetest::SetUpBridgeProcess(*argc, *argv);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    fuzzinputfield::MakeInputFieldScene();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinputfield::InputFieldReport report = fuzzinputfield::TypeIntoInputField(data, size);
    // abort() is what makes libFuzzer keep the input as a crash. An input too short to run has a
    // report of defaults and passes.
    if (report.threw || !report.withinLimit || !report.integerShaped)
        abort();
    return 0;
}
