#pragma once
// Drives the tags of runtime shaders with text from outside: the values a shader text gives
// its sub-shaders' and passes' tags (queues, light modes, options, shadow and projector
// switches) go into a runtime shader of two sub-shaders of two passes each, which chooses its
// active sub-shader, and each value is read as a queue name. The registry of tag names is
// emptied after every input, as the shader language's shutdown does. The fuzz target and the
// corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct ShaderTagsFuzzReport
{
    // Values read, and how many of them name a queue.
    int values = 0;
    int queues = 0;
    // The active sub-shader's render paths.
    int renderPaths = 0;
};

// Input: two bytes of LOD for the sub-shaders, then tag values separated by line ends.
ShaderTagsFuzzReport ApplyShaderTagsInput(const uint8_t* data, size_t size);

// Seed inputs that reach the working paths, by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> ShaderTagsSeeds();
