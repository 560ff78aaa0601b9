#pragma once
// Drives the race core with data from outside: a part and character catalogue read into the
// opponent field and a field drawn from it, or a set of checkpoints (any count, names, places
// that are not numbers or are infinite, any spacing, with or without triggers) set up into a
// track and its route sampled. Either succeeds or stops with a script exception; anything else
// is a fault. The fuzz target and the corpus test run the same code, in a process started as
// the player starts it (support/GameProcess.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RaceFuzzReport
{
    // The script exception's class, empty when the input went through.
    std::string raised;
    // Opponents drawn from a catalogue; samples of a track's route.
    int opponents = 0;
    int samples = 0;
};

// Input: a selector byte (even: a catalogue, odd: a checkpoint set), then the data. A
// catalogue is its text. A checkpoint set is the spacing (a float), a count byte (at most 32
// are made), then per checkpoint a name byte, x, y and z (floats) and a byte whose bit 0 gives
// it its trigger.
RaceFuzzReport RunRaceInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> RaceSeeds();

// The race clock's time text of a float given by its bit pattern: the first four bytes, little
// end first (missing bytes are 0). The text in UTF-8; a text that is not eight characters of the
// pattern MM:SS:FF (digits, ':' at 2 and 5) is reported as a fault by the callers.
std::string RunRaceClockInput(const uint8_t* data, size_t size);
// Whether the text is eight characters of that pattern.
bool IsRaceClockText(const std::string& text);
std::vector<std::pair<const char*, std::vector<uint8_t>>> RaceClockSeeds();
