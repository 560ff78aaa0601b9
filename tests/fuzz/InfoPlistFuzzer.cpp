// libFuzzer entry: every input is the text of a bundle's Info.plist.

#include "tests/fuzz/InfoPlistHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunInfoPlistInput(data, size);
    return 0;
}
