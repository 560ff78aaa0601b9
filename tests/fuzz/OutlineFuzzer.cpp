// libFuzzer entry: every input is read as outline paths and edge point lists.

#include "tests/fuzz/OutlineHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadOutlines(data, size);
    return 0;
}
