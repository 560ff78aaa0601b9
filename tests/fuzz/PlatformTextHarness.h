#pragma once
// Reads bytes as the platform's texts do: as /proc/meminfo (the memory's size) and as a
// language name of the environment. The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>

struct PlatformTextReport
{
    // -1 when the text holds no memory size.
    int memoryMB = -1;
    // A SystemLanguage value, 0 to 40.
    int language = 40;
};

PlatformTextReport ReadPlatformTexts(const uint8_t* data, size_t size);
