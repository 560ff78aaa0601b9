// libFuzzer entry: every input is a movie file read and sampled.

#include "tests/fuzz/MovieReadHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadMovieFromMemory(data, size);
    return 0;
}
