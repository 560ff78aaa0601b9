// libFuzzer entry: every input is navigation data (a set or a single tile) that the mesh
// loads and queries.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/NavMeshHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RunNavMeshInput(data, size);
    return 0;
}
