// libFuzzer entry: every input is a JSON payload converted into script values and back.

#include "tests/fuzz/PropertyListConversionHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunPropertyListConversionInput(data, size);
    return 0;
}
