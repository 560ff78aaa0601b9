// libFuzzer entry: every input is an options byte and a stored mesh record, extracted and
// cooked as triangles and as a hull, and what cooks is read back by the kit and used.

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
    CookCollisionMesh(data, size);
    return 0;
}
