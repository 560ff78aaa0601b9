#pragma once
// Text between UTF-8 (the engine's narrow strings) and UTF-16 (script strings, the
// immediate-mode GUI's text, the audio kit's file names). Neither side has a byte-order
// mark or a terminator; UTF-16 units are in the machine's byte order.
//
// UTF-8 is read strictly by the Unicode standard's well-formedness rules: shortest forms
// only, no encoded surrogates, nothing above U+10FFFF. Malformed input, a sequence cut
// off by the end of the input included, fails the whole conversion: the count is 0 and
// the answer false, so a caller never takes a shortened or empty text for the whole one.
// UTF-16 is read leniently: an unpaired surrogate is written as its own three bytes, and
// that conversion cannot fail on the buffers below.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Containers/DynamicArray.h"

// units has room for byteCount units.
bool ConvertUTF8toUTF16(const char* utf8, size_t byteCount, uint16_t* units, size_t* unitCount);
// Sizes units to the text's byte length, converts, then cuts units to what was produced
// (nothing on failure).
bool ConvertUTF8toUTF16(const std::string& utf8, dynamic_array<uint16_t>& units);
// bytes has room for 4 bytes per unit.
bool ConvertUTF16toUTF8(const uint16_t* units, size_t unitCount, char* bytes, size_t* byteCount);
