// libFuzzer entry: every input is a sound made from memory, its first byte choosing how. The
// kit stands alone here: no engine is started.

#include "tests/fuzz/AudioDecodeHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DecodeSoundFromMemory(data, size);
    return 0;
}
