// libFuzzer entry: every input is a program-binary cache file, read where the cache looks
// for a program's binary while the program is built over the recorder.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GLSLProgramHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadProgramBinaryCacheFile(data, size);
    return 0;
}
