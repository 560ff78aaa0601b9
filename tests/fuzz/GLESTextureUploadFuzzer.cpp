// libFuzzer entry: every input is one texture upload into an OpenGL ES device on the recorder.

#include "tests/fuzz/FuzzerStart.h"
#include "tests/fuzz/GLESTextureUploadHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzedProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UploadFuzzedTexture(data, size);
    return 0;
}
