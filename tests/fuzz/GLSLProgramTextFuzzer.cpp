// libFuzzer entry: every input is a shader pass's GLSL program text, split, prepared and
// built on both devices over the recorder.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GLSLProgramHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadGLSLProgramText(data, size);
    return 0;
}
