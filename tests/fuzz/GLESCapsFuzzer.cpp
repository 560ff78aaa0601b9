// libFuzzer entry: every input is read as an OpenGL ES implementation's texts and limits and
// the system's facts, and both devices' capabilities are filled from it.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GLESCapsHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadGLESCaps(data, size);
    return 0;
}
