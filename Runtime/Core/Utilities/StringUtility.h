#pragma once
// Comparisons, conversions and printf-style formatting of narrow strings.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// Formatted text is cut at this many characters.
const size_t kMaxFormattedStringLength = 10239;

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringVA(const char* format, va_list arguments);

bool BeginsWith(const char* text, const char* prefix);
inline bool BeginsWith(const std::string& text, const std::string& prefix)
{
    return BeginsWith(text.c_str(), prefix.c_str());
}

// 0 when equal ignoring the letter case of A to Z only; otherwise the difference of the
// first differing (folded) characters as signed bytes.
int StrICmp(const char* a, const char* b);
int StrCmp(const char* a, const char* b);
// The text with A to Z lowered, other bytes unchanged: the key of case-blind path tables.
std::string ToLowerAscii(const std::string& text);
// The text with a to z raised, other bytes unchanged.
std::string ToUpperAscii(const std::string& text);

// The decimal integer at the start of the text, as the standard long conversion reads it.
int StringToInt(const char* text);
std::string IntToString(int value);
// Sign, digits and an optional fraction; no exponent. consumed, when given, receives the
// number of characters read.
float StringToFloat(const char* text, int* consumed = nullptr);

std::string ConcatCStrings(const char* a, const char* b);
std::string AppendCString(const std::string& text, const char* tail);

// Two hexadecimal digits per byte, high digit first.
void HexToBytes(const char* text, size_t count, uint8_t* out);
void BytesToHex(const uint8_t* bytes, size_t count, char* out);
std::string BytesToHexString(const void* bytes, size_t count);

// Packs an engine version text ("4.6.3p1") into eight 4-bit fields.
uint32_t ParseVersionString(const char* text);
