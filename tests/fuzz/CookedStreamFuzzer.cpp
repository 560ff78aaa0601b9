// libFuzzer entry: every input is read by the kit as a cooked triangle mesh, as a cooked
// convex mesh and as a cooked cloth mesh; what it makes is used and released.

#include "tests/fuzz/CollisionMeshHarness.h"
#include "tests/fuzz/FuzzerStart.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForCollisionMeshes();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadCookedStream(data, size);
    return 0;
}
