// UTF-8 to UTF-16 and back: well-formed text round-trips, malformed UTF-8 fails whole,
// unpaired surrogates survive the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
// UTF-16 takes at most one unit per UTF-8 byte (four bytes become two units), so this size is
// enough, and the extra unit gives an empty text real storage to point at.
std::vector<uint16_t> ToUTF16(const std::string& bytes, bool* ok)
{
    std::vector<uint16_t> units(bytes.size() + 1, 0xABCD);
    // A count the conversion fails to set would show up as 99 units, so failing calls have to set
    // it to 0.
    size_t count = 99;
    *ok = ConvertUTF8toUTF16(bytes.data(), bytes.size(), units.data(), &count);
    units.resize(count);
    return units;
}

// A unit needs at most three bytes, so four leave room to spare. Success is expected for any
// input, unpaired surrogates included.
std::string ToUTF8(const std::vector<uint16_t>& units)
{
    std::string bytes(units.size() * 4 + 1, '\0');
    size_t count = 99;
    EXPECT_TRUE(ConvertUTF16toUTF8(units.data(), units.size(), bytes.data(), &count));
    bytes.resize(count);
    return bytes;
}

TEST(UTF8, WellFormedTextRoundTrips)
{
    struct Case
    {
        std::string utf8;
        std::vector<uint16_t> utf16;
    };
    // Above U+FFFF a pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D
    // give D83D and lower ten 0x200 give DE00. The text with a zero inside needs its explicit
    // length, or the literal would end at the zero.
    const Case cases[] = {
        {"", {}},
        {"Kart", {'K', 'a', 'r', 't'}},
        {"\xC3\xA9", {0x00E9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},   // U+10FFFF
        {"\xEF\xBF\xBF", {0xFFFF}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xF0\x9F\x8F\x8E", {0x0633, 0x0644, 0x0627, 0x0645, ' ', 0xD83C, 0xDFCE}},
    };
    for (const Case& c : cases)
    {
        bool ok = false;
        EXPECT_EQ(ToUTF16(c.utf8, &ok), c.utf16);
        EXPECT_TRUE(ok);
        EXPECT_EQ(ToUTF8(c.utf16), c.utf8);
    }
}

// Failing whole means no units at all, even where a valid start such as "ok" or "abc" comes before
// the bad bytes.
TEST(UTF8, MalformedOrCutOffTextFailsWhole)
{
    const std::string cases[] = {
        "\xC0\x80",               // overlong zero
        "\xC1\xBF",               // overlong
        "\xE0\x9F\xBF",           // overlong three-byte form
        "\xF0\x8F\xBF\xBF",       // overlong four-byte form
        "\xED\xA0\x80",           // encoded surrogate
        "\xF4\x90\x80\x80",       // above U+10FFFF
        "\xF5\x80\x80\x80",
        "\xF8\x88\x80\x80\x80",   // five-byte form
        "ok\x80",                 // stray trailing byte
        "\xC3(",                  // trailing byte missing
        "abc\xE2\x82",            // cut off by the end of the text
        "\xF0\x9F\x98",
    };
    for (const std::string& bytes : cases)
    {
        // Starts as true so that the false has to come from the conversion.
        bool ok = true;
        EXPECT_TRUE(ToUTF16(bytes, &ok).empty()) << bytes;
        EXPECT_FALSE(ok) << bytes;
    }
}

TEST(UTF8, DynamicArrayFormSizesToWhatWasProduced)
{
    dynamic_array<uint16_t> units;
    EXPECT_TRUE(ConvertUTF8toUTF16(std::string("\xE2\x82\xAC x\xF0\x9F\x98\x80"), units));
    EXPECT_EQ(std::vector<uint16_t>(units.begin(), units.end()),
              (std::vector<uint16_t>{0x20AC, ' ', 'x', 0xD83D, 0xDE00}));
    // The array still holds the five units from the call above; failure must empty it rather than
    // leave them.
    EXPECT_FALSE(ConvertUTF8toUTF16(std::string("ab\xED\xA0\x80"), units));
    EXPECT_TRUE(units.empty());
}

// Each unpaired surrogate becomes a three-byte form, 0xD83D as ED A0 BD. The way back refuses such
// bytes, so this text does not round-trip.
TEST(UTF8, UnpairedSurrogatesAreWrittenAsTheirOwnCodePoints)
{
    EXPECT_EQ(ToUTF8({0xD800}), "\xED\xA0\x80");
    EXPECT_EQ(ToUTF8({0xDE00, 0xD83D}), "\xED\xB8\x80\xED\xA0\xBD");   // reversed pair
    // The literal is split because 'a' is a hexadecimal digit and would otherwise be read as part
    // of the \xBD escape.
    EXPECT_EQ(ToUTF8({0xD83D, 'a'}), "\xED\xA0\xBD" "a");
}

TEST(PlatformInfo, RuntimePlatformIsTheIPhonePlayer)
{
    EXPECT_EQ(GetRuntimePlatform(), 8);
}
}
