#pragma once
// Drives the race recording's reader with text from outside: any bytes, read as a recording.
// A text it takes must write back into a text that reads to the same recording, and that text
// must be the one it wrote; anything it refuses must come with a reason. Anything else aborts.
// The fuzz target and the corpus test run the same code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RaceRecordingFuzzReport
{
    bool read = false;
    size_t actions = 0;
    std::string error;
};

RaceRecordingFuzzReport ReadRaceRecordingInput(const uint8_t* data, size_t size);

// Seed recordings by name: good ones and damaged ones.
std::vector<std::pair<const char*, std::string>> RaceRecordingSeeds();
