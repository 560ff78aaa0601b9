#pragma once
// Drives the game server client's settings reader (the text resource "WebSettings") with data
// from outside: the bytes as the resource's UTF-8 text, applied over two known bases. The reader
// must answer true exactly when it logged nothing; each line it refuses is logged as
// "WebSettings: line <n> does not read", by a number of one of the text's lines, in increasing
// order, and nothing of the line itself; a base it changes takes a value found in the text,
// without white space around it or a line break in it, and only when the text names the base.
// An exception, a crash, a hang or a read out of bounds is a fault. The fuzz target and the
// corpus test run the same code, in a process started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebSettingsReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // The reader's answer, the lines it refused and the bases it set.
    bool good = true;
    int refused = 0;
    bool gameServerSet = false;
    bool displayNamesSet = false;
    // The game server's base as set, in UTF-8; empty when kept.
    std::string gameServerBase;
};

WebSettingsReport RunWebSettingsInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> WebSettingsSeeds();
