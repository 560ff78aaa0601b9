// libFuzzer entry: every input is read as a level's baked occlusion data, loaded by the kit,
// rebuilt into the renderer scene and culled through.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/OcclusionDataHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForOcclusionData();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadOcclusionData(data, size);
    return 0;
}
