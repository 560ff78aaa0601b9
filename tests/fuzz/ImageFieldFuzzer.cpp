// libFuzzer entry: every input is a rectangle size and an image's stored fields, read into an
// image on a canvas whose mesh is then built.

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/ImageFieldHarness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    bridgetest::SetUpBridgeProcess(*argc, *argv);
    CreateMessageRegistry();
    RunClassInitHooks();
    BuildMessageRegistry();
    fuzzimages::MakeImageScene();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzimages::ReadImageFieldsAndBuild(data, size);
    return 0;
}
