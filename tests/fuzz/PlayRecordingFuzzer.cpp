// libFuzzer entry: every input is read as a play recording.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/PlayRecordingHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadPlayRecordingInput(data, size);
    return 0;
}
