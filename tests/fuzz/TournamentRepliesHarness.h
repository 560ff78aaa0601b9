#pragma once
// Drives the main menu's weekly tournament frame and screen with replies from outside: a
// ranking of this or last week into a frame whose grids have fewer children than rows, and a
// rewards reply into the screen's reward list (no "users", 0 or 80 rows, serie 0 or 8, negative
// or huge places, non-numeric fields, deep nesting); and the player's trophies and the trophy
// ranking into the main menu's and the hub's trophies pop-ups (series outside 1 to 7, more rows
// than the list, non-numeric counts). A frame always reads exactly 50 rows numbered 1 to 50,
// shows the first rows in its grid's children and keeps a circuit of its cup; the
// tournament-end pop-up gets the rewards exactly when the reply lists one or more, one for each
// element; every count label reads its counter and a serie the reply does not name keeps its
// count; a ranking fills at most the list's rows, each at its place, names as plain text. An
// exception, an error logged, a crash or a read out of bounds is a fault. The fuzz target and
// the corpus test run the same code, in a process started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TournamentRepliesReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // Rows shown with a name (of a trophy ranking, rows filled), and rewards handed over.
    int named = 0;
    int rewards = 0;
};

// Input: a head byte (bit 2: a trophies reply, bit 3 then the trophy ranking and bit 4 the hub's
// pop-up; else bit 0: a rewards reply; else bit 1: last week's ranking, else this week's), then
// the reply as UTF-8, of which the first 4096 bytes are read.
TournamentRepliesReport RunTournamentRepliesInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> TournamentRepliesSeeds();
