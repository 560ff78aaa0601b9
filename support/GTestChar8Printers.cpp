// The test header's object (cmake/Ormel.cmake) holds every inline function of GoogleTest's
// headers, among them the C++20 printers of UTF-8 text, which call two functions that Debian's
// GoogleTest library, built as C++17, does not have. They print the text as the narrow
// printers do, quoted, with its bytes escaped where they are not printable.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace
{
void PrintQuotedUtf8(const char8_t* text, size_t length, std::ostream* os)
{
    *os << "u8\"";
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\')
            *os << '\\' << static_cast<char>(byte);
        else if (byte >= 0x20 && byte < 0x7f)
            *os << static_cast<char>(byte);
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            *os << escaped;
        }
    }
    *os << '"';
}
} // namespace

namespace testing::internal
{
void PrintTo(const char8_t* s, ::std::ostream* os)
{
    if (s == nullptr)
    {
        *os << "NULL";
        return;
    }
    size_t length = 0;
    while (s[length] != u8'\0')
        ++length;
    PrintQuotedUtf8(s, length, os);
}

void PrintU8StringTo(const ::std::u8string& s, ::std::ostream* os)
{
    PrintQuotedUtf8(s.data(), s.size(), os);
}
} // namespace testing::internal
