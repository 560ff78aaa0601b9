// libFuzzer entry: every input is a view-id stream, packed values or a packet for a network
// manager (NetworkPacketHarness.h).

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/NetworkPacketHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // As the game-object test programs start: the manager sends its messages to game objects.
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
    DispatchNetworkInput(data, size);
    return 0;
}
