#pragma once
// Drives the game framework's text routines with data from outside: Arabic shaping by either
// library, the line breaker, the HTML stripper, configuration files read into the loader's
// table with every value read as a number, and the UI kit's markup, measures and wrapping. Each
// either goes through or stops with one of the script exceptions its routine documents; any
// other exception, a crash, a hang or a read out of bounds is a fault, and so is shaped text
// longer than its input or holding U+FFFF, or wrapped text that lost or moved a character. The fuzz
// target and the corpus test run the same code, in a process started as the player starts it
// (support/GameProcess.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FrameworkTextReport
{
    // The script exception's class that the routine documents, empty when none was raised.
    std::string raised;
    // What broke a promise of the routine; empty when none.
    std::string fault;
    // Code units of the result (shaping, breaking, stripping), or the entries of the table.
    size_t length = 0;
};

// Input: a selector byte, then the routine's own data. 0 and 1: Arabic shaping by the first and
// the second library, a settings byte (bit 0 diacritics shown, bit 1 Hindu digits), then the
// text as UTF-16 little-endian code units. 2: the line breaker, a line length byte (signed), a
// byte whose bit 0 asks for right-to-left line order, then UTF-16 text. 3: the HTML stripper
// with UTF-16 text. 4: a configuration file: the bytes as a text asset's. 5: the UI kit's markup,
// a settings byte (bit 0 premultiplied colours, bit 1 a half-transparent first colour), then
// UTF-16 text. 6: the UI kit's measures and wrapping: ten bytes (the signed advances of 'a', 'b',
// the space, U+3042 and '[', the signed kerning of "ab", the signed width, the signed height in
// fours, the signed line limit modulo 8, then options: bit 0 codes read, bit 1 the character
// count kept, bits 2 to 4 the spacing plus 2, bits 5 to 7 the font size less 1 in sixes), then
// UTF-16 text. 7: a kit label: ten bytes of font, size and options, then UTF-16 text. 8: the UI
// kit's localisation table, the bytes as the table's comma-separated text. 9: a key=value
// language text for the kit's localisation. 10: a strings file of the localisation manager, a
// byte whose bit 0 makes Arabic current, then UTF-16 text. 11: a kit text input: ten bytes (the
// validation, bit 7 disabling the input; the signed limit modulo 12; the input type, bit 2 a
// hidden keyboard, bits 3 and 4 the Return key; the selection's start in its low three bits and
// its end in the high five, signed; the glyphs' signed advance; the label's width less 40; its
// overflow and, in bits 2 and 3, its line count modulo 3; three editing keys with shift and ctrl
// in bits 4 and 5), then the UTF-16 text given as value, insert, keyboard text, typed characters
// and composition. The input's value keeps to its rule and limit and its selection to the value.
// 12: a tab-separated language table, the bytes as its UTF-8 text, read, set up on its second
// and third columns and asked for every identifier and one it lacks.
FrameworkTextReport RunFrameworkTextInput(const uint8_t* data, size_t size);

// Seed inputs by name.
std::vector<std::pair<const char*, std::vector<uint8_t>>> FrameworkTextSeeds();
