#pragma once
// Drives the hub menu's reading of the circuit list "ListLevels" with data from outside: the
// bytes as the text resource's UTF-8 text, read into its candidates. Every candidate must be a
// whole non-empty line without a line break, and the candidates joined must give the text less
// its line breaks; anything else, a crash, a hang or a read out of bounds is a fault. The fuzz
// target and the corpus test run the same code, in a process started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CircuitListReport
{
    std::string fault;
    int candidates = 0;
};

CircuitListReport RunCircuitListInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> CircuitListSeeds();
