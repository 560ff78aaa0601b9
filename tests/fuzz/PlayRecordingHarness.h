#pragma once
// Drives the play recording reader with text from outside: any bytes, read as a play recording.
// A text it takes must write back into a text that reads to the same text again; anything it
// refuses must come with a reason. Anything else aborts. The fuzz target and the corpus test run
// the same code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PlayRecordingFuzzReport
{
    bool read = false;
    size_t events = 0;
    std::string error;
};

PlayRecordingFuzzReport ReadPlayRecordingInput(const uint8_t* data, size_t size);

// Seed recordings by name: good ones and damaged ones.
std::vector<std::pair<const char*, std::string>> PlayRecordingSeeds();
