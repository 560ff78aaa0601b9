#pragma once
// System.Char for C++ callers: the Unicode categories and invariant case mapping, on top
// of the members every primitive has (see Number.h).
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/UnicodeCategory.h"

namespace brevix {

struct Char : Primitive<char16_t> {
    static bool IsDigit(char16_t c);         // decimal digits of any script
    static bool IsLetter(char16_t c);
    static bool IsLetterOrDigit(char16_t c);
    static bool IsWhiteSpace(char16_t c);    // separators, and the ASCII and Latin-1 controls that space
    static bool IsUpper(char16_t c);
    static bool IsLower(char16_t c);
    static bool IsPunctuation(char16_t c);
    static UnicodeCategory GetUnicodeCategory(char16_t c); // UnicodeCategory.cpp
    // The invariant culture's simple case mapping (the culture scripts run in).
    static char16_t ToUpper(char16_t c) { return ToUpperInvariant(c); }
    static char16_t ToLower(char16_t c) { return ToLowerInvariant(c); }
    static char16_t ToUpperInvariant(char16_t c);
    static char16_t ToLowerInvariant(char16_t c);
};

namespace detail {
// Maps the case of UTF-16 text in place, surrogate pairs as their code points.
void MapCaseInvariant(char16_t* chars, size_t length, bool upper);
} // namespace detail

} // namespace brevix
