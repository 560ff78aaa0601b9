#pragma once
// Drives the Info.plist reader with text from outside: whatever the bytes, it answers a
// dictionary or an error naming the file, never a crash, a hang or unbounded memory.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct InfoPlistFuzzReport
{
    bool parsed = false;
    // Values read, nested ones included.
    int values = 0;
    // A refused text whose error does not name the file: a fault.
    bool unnamedError = false;
};

InfoPlistFuzzReport RunInfoPlistInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> InfoPlistSeeds();
