// libFuzzer entry: every input is read as a front-end scenario.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FrontEndScenarioHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadFrontEndScenarioInput(data, size);
    return 0;
}
