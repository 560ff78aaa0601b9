// libFuzzer entry: every input is read as a stored vertex data record and re-laid out.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/VertexDataRecordHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadVertexDataRecord(data, size);
    return 0;
}
