#pragma once
// Drives the reader of the game server's JSON replies with data from outside: the bytes as a
// reply's text, parsed both as the client receives it (a script text) and as raw UTF-8, every
// node then read every way (by key, by position, as each kind) and the reply read as the
// ranking, rewards and trophy screens read theirs. Parsing must agree with a strict JSON
// parser on what is JSON (save for the reader's own bounds), a refused text must say why, and
// no read may throw, crash, hang or answer null; a number must read as a finite value. The
// fuzz target and the corpus test run the same code, in a process started as the player
// starts it (support/GameProcess.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct JSONReplyReport
{
    // What broke a promise of the reader; empty when none.
    std::string fault;
    // Whether the text was read as JSON.
    bool parsed = false;
    // Nodes walked.
    int nodes = 0;
};

JSONReplyReport RunJSONReplyInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> JSONReplySeeds();
