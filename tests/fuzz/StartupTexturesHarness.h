#pragma once
// Drives the start-up benchmark's texture file reader (support/StartupTextures.h) with bytes
// from outside: any bytes, read as a file of textures. A file it takes must write back into the
// same bytes; anything it refuses must come with a reason that names the file. Anything else
// aborts. The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StartupTexturesFuzzReport
{
    bool read = false;
    size_t textures = 0;
    size_t uploads = 0;
    std::string error;
};

StartupTexturesFuzzReport ReadStartupTexturesInput(const uint8_t* data, size_t size);

// Seed files by name: good ones and damaged ones.
std::vector<std::pair<const char*, std::string>> StartupTexturesSeeds();
