#pragma once
// Reads bytes as the platform's texts do: as /proc/meminfo (the memory's size), as a
// language name of the environment and as a device model identifier. The fuzz target and the
// corpus test run the same code.

#include <cstddef>
#include <cstdint>

struct PlatformTextReport
{
    // -1 when the text holds no memory size.
    int memoryMB = -1;
    // A SystemLanguage value, 0 to 40.
    int language = 40;
    // An iPhoneGeneration value: 0 to 24, or 10001 to 10003.
    int generation = 0;
};

PlatformTextReport ReadPlatformTexts(const uint8_t* data, size_t size);
