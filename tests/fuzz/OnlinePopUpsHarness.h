#pragma once
// Drives the two online pop-ups with replies from outside. A display-name list (malformed,
// deep, huge, with document types and entity declarations, empty or oversized names) goes to
// the picker's ShowNames with the game's own one-word list "Kiwi" behind it: the picker must
// open with the list's kept words, or with "Kiwi" alone when the list has none, each word 1 to
// 20 characters without a control character, at most 500, every label one of them. A version
// reply goes to the version check of build 1.5: the pop-up opens exactly when it saves 1.5 as
// "AppVersion", never for {"version":1.5}. An exception, an error logged, a crash or a read out
// of bounds is a fault. The fuzz target and the corpus test run the same code, in a process
// started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct OnlinePopUpsReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // The picker's words, or whether the version pop-up opened.
    std::vector<std::string> words;
    bool opened = false;
};

// Input: a head byte (bit 0: a version reply, else a display-name list), then the reply as
// UTF-8, of which the first 16 KiB are read.
OnlinePopUpsReport RunOnlinePopUpsInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> OnlinePopUpsSeeds();
