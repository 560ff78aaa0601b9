/*
 * Formats, compares and converts narrow strings byte by byte. Letter case and hexadecimal digits
 * are handled with ASCII ranges, not the locale. Both comparisons run one template, the
 * hexadecimal functions work in caller-sized buffers, and the version parser turns a text into a
 * single number that can be compared.
 */
#include "Runtime/Core/Utilities/StringUtility.h"

#include <cstdio>
#include <cstdlib>

std::string FormatStringVA(const char* format, va_list arguments)
{
    char buffer[kMaxFormattedStringLength + 1];
    va_list copy;
    va_copy(copy, arguments);
    // The copy is consumed here, so the caller's list is still unread when this returns.
    int length = vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    // vsnprintf returns the length the whole text would need, not what it wrote. A text of 12000
    // characters therefore has to be held to the 10239 in the buffer.
    return std::string(buffer, (size_t)length < kMaxFormattedStringLength ? (size_t)length : kMaxFormattedStringLength);
}

std::string FormatString(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatStringVA(format, arguments);
    va_end(arguments);
    return result;
}

bool BeginsWith(const char* text, const char* prefix)
{
    // A text shorter than the prefix stops at its own terminator, which differs from the prefix
    // character there. An empty prefix matches any text.
    while (*prefix != '\0')
    {
        if (*text++ != *prefix++)
            return false;
    }
    return true;
}

namespace
{
inline char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c + ('a' - 'A')) : c;
}

template <bool Fold>
int CompareStrings(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Signed on every platform, whatever plain char is there: byte 0xC3 counts as -61 and
        // sorts before 'a' (97).
        signed char left = (signed char)(Fold ? FoldCase(*a) : *a);
        signed char right = (signed char)(Fold ? FoldCase(*b) : *b);
        if (left != right)
            return left - right;
        if (left == 0)
            return 0;
    }
}

// The result is within 0 to 15 for any character, so two of them fit one byte: 'g' (0x67) gives 7.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Other characters are converted without complaint, as the low bits of their code.
    return c & 0xf;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}

int StrICmp(const char* a, const char* b)
{
    return CompareStrings<true>(a, b);
}

int StrCmp(const char* a, const char* b)
{
    return CompareStrings<false>(a, b);
}

std::string ToLowerAscii(const std::string& text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = FoldCase(c);
    return lowered;
}

std::string ToUpperAscii(const std::string& text)
{
    std::string raised(text);
    for (char& c : raised)
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    return raised;
}

int StringToInt(const char* text)
{
    return (int)strtol(text, nullptr, 10);
}

std::string IntToString(int value)
{
    return FormatString("%i", value);
}

// Reads "-12.5x" as -12.5 with consumed at 5. Text without a number gives 0, and consumed then
// tells it from a real zero, though a lone sign still counts as one character.
float StringToFloat(const char* text, int* consumed)
{
    const char* cursor = text;
    bool negative = false;
    if (*cursor == '+' || *cursor == '-')
        negative = *cursor++ == '-';
    double value = 0.0;
    while (IsDigit(*cursor))
        value = value * 10.0 + (*cursor++ - '0');
    if (*cursor == '.')
    {
        ++cursor;
        double weight = 0.1;
        while (IsDigit(*cursor))
        {
            // Each fraction digit weighs a tenth of the one before: ".25" adds 2 * 0.1, then 5 *
            // 0.01.
            value += (*cursor++ - '0') * weight;
            weight *= 0.1;
        }
    }
    if (consumed != nullptr)
        *consumed = (int)(cursor - text);
    return (float)(negative ? -value : value);
}

std::string ConcatCStrings(const char* a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::string AppendCString(const std::string& text, const char* tail)
{
    return text + tail;
}

// count is in bytes, so text must hold 2 * count characters; a terminator is not looked for. "1f"
// gives 1 << 4 | 15 = 31.
void HexToBytes(const char* text, size_t count, uint8_t* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = (uint8_t)((HexDigitValue(text[2 * i]) << 4) | HexDigitValue(text[2 * i + 1]));
}

// Writes exactly 2 * count characters and no terminator.
void BytesToHex(const uint8_t* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0xf];
    }
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    std::string result(count * 2, '\0');
    BytesToHex((const uint8_t*)bytes, count, &result[0]);
    return result;
}

namespace
{
// The codes rise from d through a, b and f to p, so packed versions compare in that order. An
// unknown letter gives 0, below them all.
uint32_t ReleaseTypeCode(char letter)
{
    switch (letter)
    {
        case 'd': case 'D': return 2;
        case 'a': case 'A': return 4;
        case 'b': case 'B': return 6;
        case 'f': case 'F': case 'r': case 'R': return 8;
        case 'p': case 'P': return 10;
        default: return 0;
    }
}
}

// The most significant part sits in the highest bits, so packed versions can be compared as plain
// integers. "4.6.3p1" becomes 0x0463A001: major 04, minor 6, fix 3, p as A, number 001. Null or
// empty text gives 0.
uint32_t ParseVersionString(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;

    const char* cursor = text;
    uint32_t major = (uint32_t)(*cursor++ - '0');
    if (*cursor >= '0' && *cursor <= '8')
        major = major * 10 + (uint32_t)(*cursor++ - '0');

    // Without a release letter the type stays 8, so "4.6.3" packs to 0x04638000, the same as
    // "4.6.3f0".
    uint32_t minor = 0, fix = 0, releaseType = 8, releaseNumber = 0;
    if (*cursor == '.')
    {
        ++cursor;
        if (*cursor != '\0')
            minor = (uint32_t)(*cursor++ - '0');
        if (*cursor == '.')
        {
            ++cursor;
            if (*cursor != '\0')
                fix = (uint32_t)(*cursor++ - '0');
        }
    }
    if (*cursor != '\0')
    {
        releaseType = ReleaseTypeCode(*cursor++);
        for (int digits = 0; digits < 3 && IsDigit(*cursor); ++digits)
            releaseNumber = releaseNumber * 10 + (uint32_t)(*cursor++ - '0');
    }

    return ((major / 10 % 10) << 28) | ((major % 10) << 24) | ((minor % 10) << 20) | ((fix % 10) << 16) |
           ((releaseType & 0xf) << 12) | ((releaseNumber / 100 % 10) << 8) | ((releaseNumber / 10 % 10) << 4) |
           (releaseNumber % 10);
}
