// libFuzzer entry: every input is a run of UDP datagrams and hostile messages to a listening
// server with a good client (NetworkDatagramHarness.h). A server that stops serving the good
// client is a finding.

#include <cstdlib>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/NetworkDatagramHarness.h"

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
    if (!FeedListeningServer(data, size).served)
        abort();
    return 0;
}
