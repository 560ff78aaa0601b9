// libFuzzer entry: every input is a remote notification's JSON payload.

#include "tests/fuzz/RemoteNotificationHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunRemoteNotificationInput(data, size);
    return 0;
}
