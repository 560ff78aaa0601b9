// libFuzzer entry: every input is read as a race recording.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/RaceRecordingHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadRaceRecordingInput(data, size);
    return 0;
}
