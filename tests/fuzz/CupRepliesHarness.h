#pragma once
// Drives the cups screen's reply handlers with replies from outside: this week's ranking, last
// week's ranking and the rewards, each handed to a cups screen of five frames (each with its two
// lists and row template) and its cup-end pop-up as the server
// client hands a successful reply (missing members, dates as numbers or in another form,
// "trace" 0, -1 or huge, deep nesting, rows and rewards of any shape). Each reply must have
// exactly one outcome: a ranking is taken (the races open, the countdown runs and shows
// "hh:mm:ss") or counted as one failed try, never both and never neither; a week's circuit
// stays one of the cup's; rows are numbered 1, 2, ... in order, a list holds at most its cap
// and exactly the rows read; the cup-end pop-up gets the rewards exactly when the reply lists
// one or more, presents each with a credit a place can earn, and closes after the last. An exception, an error logged, a crash or
// a read out of bounds is a fault. The fuzz target and the corpus test run the same code, in a
// process started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CupRepliesReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // Whether a ranking was taken, and the rows and rewards read.
    bool taken = false;
    int rows = 0;
    int rewards = 0;
};

// Input: a head byte (bit 0: a rewards reply; else bit 1: last week's ranking, after this
// week's ranking of the seed "ranking" was taken), then the reply as UTF-8, of which the first
// 1024 bytes are read.
CupRepliesReport RunCupRepliesInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> CupRepliesSeeds();
