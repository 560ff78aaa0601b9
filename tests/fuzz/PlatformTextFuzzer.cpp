// libFuzzer entry: every input is read as a /proc/meminfo text and as a language name.

#include "tests/fuzz/PlatformTextHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadPlatformTexts(data, size);
    return 0;
}
