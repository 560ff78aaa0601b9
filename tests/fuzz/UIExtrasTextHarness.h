#pragma once
// Drives two of the UI kit's text readers with text from outside: a label's text (broken markup,
// unterminated "[", "[url=" without its end, long runs) revealed by the typewriter one step at a
// time, and any text through the property binding's number conversions and into an integer and
// a float member. The typewriter must never reveal past the text's end, never go back, never cut
// a symbol in two, keep the revealed text a prefix of the full one and show the whole text when
// finished; a conversion must give a number of the member's type that reads back as itself, and
// a failed one leaves the member as it was. An exception, an error logged (other than the
// binding's "Unable to convert"), a crash or a read out of bounds is a fault. The fuzz target and the corpus test run the same code, in a process
// started as the player starts it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct UIExtrasTextReport
{
    // What broke a promise; empty when none.
    std::string fault;
    // Typewriter steps taken and conversions that succeeded.
    int steps = 0;
    int converted = 0;
};

// Input: a head byte (bit 0: numbers instead of the typewriter; bit 1 keeps the full dimensions;
// bit 2 fades each piece in; bit 3 pauses on periods and new lines), then the text as UTF-8, of
// which the first 160 bytes are read (24 when fading, which runs a frame a step).
UIExtrasTextReport RunUIExtrasTextInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> UIExtrasTextSeeds();
