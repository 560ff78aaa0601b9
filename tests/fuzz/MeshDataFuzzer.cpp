// libFuzzer entry: every input is read as a stored mesh's geometry and the mesh is used as
// the engine uses one.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/MeshDataHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForMeshData();
    SilenceEngineConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadMeshData(data, size);
    return 0;
}
