// libFuzzer entry: every input is read as a file of start-up textures.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/StartupTexturesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadStartupTexturesInput(data, size);
    return 0;
}
