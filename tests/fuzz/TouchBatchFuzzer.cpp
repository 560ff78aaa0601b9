// libFuzzer entry: every input is a program of touch batches and closed frames.

#include "tests/fuzz/TouchBatchHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareTouchBatchEngine(false);
    if (RunTouchBatchInput(data, size).fault)
        __builtin_trap();
    return 0;
}
