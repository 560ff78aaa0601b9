/*
 * Checks the path, string, number, hash and index helpers through small tables, where a loop hands
 * each row's input to the helper and compares the result with the row's literal. The rows gather
 * edge cases such as empty strings, null, doubled separators, bytes above 0x7F and trailing text.
 * Tests share no state and can run in any order. The index list is the exception to the tables:
 * there each result depends on the calls before it, so its lines must stay in sequence.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/FreeIndexList.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/StringUtility.h"

// One separator is dropped when both sides bring one and added when neither does. An empty side
// adds none, so "" + "b" stays relative. Separators already doubled inside one side are kept, as
// "a//" shows.
TEST(PathNameUtility, JoinsWithExactlyOneSeparator)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {{"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"},
                 {"", "b", "b"},      {"a", "", "a"},    {"/", "/", "/"},    {"a//", "b", "a//b"}};
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

// A dot counts only after the last separator, so "dir.x/file" has no extension, and only the last
// dot counts, so "file.tar.gz" gives "gz". A trailing separator means an empty last component,
// with the whole "a/b" as its parent.
TEST(PathNameUtility, ExtensionsAndComponentsBelongToTheLastComponent)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* withoutExtension;
        const char* lastComponent;
        const char* parent;
    } cases[] = {
        {"dir.x/file", "", "dir.x/file", "file", "dir.x"},
        {"file.tar.gz", "gz", "file.tar", "file.tar.gz", ""},
        {"a/b.c", "c", "a/b", "b.c", "a"},
        {"a/b/", "", "a/b/", "", "a/b"},
        {"name", "", "name", "name", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPathExtension(c.path), c.extension);
        EXPECT_EQ(RemovePathExtension(c.path), c.withoutExtension);
        EXPECT_EQ(GetLastPathComponent(c.path), c.lastComponent);
        EXPECT_EQ(DeletePathLastComponent(c.path), c.parent);
    }
    EXPECT_EQ(AppendPathExtension("a/b", "png"), "a/b.png");
    // An empty extension adds no dot either.
    EXPECT_EQ(AppendPathExtension("a/b", ""), "a/b");
    // Empty pieces are dropped, whether at the start, in the middle or at the end.
    EXPECT_EQ(SplitString(",a,,b,", 6, ','), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitString("", 0, ',').empty());
}

TEST(StringUtility, ComparesFoldingOnlyAsciiLetters)
{
    EXPECT_EQ(StrICmp("CVS", "cvs"), 0);
    EXPECT_LT(StrICmp("abc", "abd"), 0);
    EXPECT_GT(StrICmp("b", "A"), 0);
    // These two bytes differ by 0x20, just as an ASCII letter's two cases do, yet must not be
    // folded.
    EXPECT_NE(StrICmp("\xc4", "\xe4"), 0);
    // '[' and '{' are 0x20 apart as well and lie just past the letters; the result is the plain
    // difference, 91 - 123 = -32.
    EXPECT_EQ(StrICmp("[", "{"), '[' - '{');
    EXPECT_NE(StrCmp("CVS", "cvs"), 0);
    EXPECT_EQ(StrCmp("same", "same"), 0);
    EXPECT_TRUE(BeginsWith("Assets/x", "Assets"));
    EXPECT_FALSE(BeginsWith("Ass", "Assets"));
}

// A null C string compares like an empty one. The expected value is a sign only, so the loop
// reduces the result to -1, 0 or 1 and leaves its size open.
TEST(StringUtility, EngineStringsCompareWithCStringsByBytesThenLength)
{
    const struct
    {
        EngineString text;
        const char* other;
        int sign;
    } cases[] = {
        {"ab", "abc", -1}, {"abc", "ab", 1}, {"abc", "abc", 0}, {"", "", 0}, {"", "a", -1}, {"abd", "abc", 1},
        // Bytes compare unsigned, and a difference before the end decides over length.
        {"\xe4", "a", 1}, {"b", "abc", 1}, {"a", nullptr, 1}, {"", nullptr, 0},
    };
    for (const auto& c : cases)
    {
        int result = CompareStringToCString(c.text, c.other);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.text << " / " << (c.other != nullptr ? c.other : "null");
    }
}

TEST(StringUtility, ConvertsNumbersAndVersions)
{
    int consumed = 0;
    EXPECT_FLOAT_EQ(StringToFloat("-2.5x", &consumed), -2.5f);
    EXPECT_EQ(consumed, 4);
    EXPECT_FLOAT_EQ(StringToFloat("3.", &consumed), 3.0f);
    EXPECT_EQ(consumed, 2);
    // Exponents are not read: parsing stops at the 'e' after 5 characters and the value stays
    // 1.25.
    EXPECT_FLOAT_EQ(StringToFloat("+1.25e3", &consumed), 1.25f);
    EXPECT_EQ(consumed, 5);
    EXPECT_EQ(StringToInt("  -42abc"), -42);
    EXPECT_EQ(IntToString(-7), "-7");

    // Decimal digits become hexadecimal digits: two for the major number, one each for minor and
    // patch, one for the letter (a 4, b 6, f 8, p a) and three for the build. So "12.1.0f3" is 12
    // 1 0 8 003. Without a letter it counts as f with build 0, but an empty text gives 0.
    struct Case
    {
        const char* text;
        uint32_t packed;
    } versions[] = {{"4.6.3p1", 0x463a001}, {"4.6.3", 0x4638000}, {"4.6.3b12", 0x4636012},
                    {"12.1.0f3", 0x12108003}, {"4.", 0x4008000}, {"", 0}, {"5.0.0a100", 0x5004100}};
    for (const Case& c : versions)
        EXPECT_EQ(ParseVersionString(c.text), c.packed) << c.text;
}

TEST(StringUtility, FormatsAndCutsLongResults)
{
    EXPECT_EQ(FormatString("%s-%d-%05.1f", "a", 7, 2.25), "a-7-002.2");
    std::string longText = FormatString("%s", std::string(20000, 'z').c_str());
    // Longer results are cut at 10239 characters without an error.
    EXPECT_EQ(longText, std::string(10239, 'z'));
    EXPECT_EQ(ConcatCStrings("ab", "cd"), "abcd");
    EXPECT_EQ(AppendCString(std::string("ab"), "cd"), "abcd");
}

TEST(StringUtility, HexadecimalRoundTrips)
{
    const uint8_t bytes[] = {0x00, 0x1f, 0xa0, 0xff};
    EXPECT_EQ(BytesToHexString(bytes, 4), "001fa0ff");
    uint8_t back[4];
    // The 4 counts bytes written, so 8 digits are read; either case is accepted, while writing
    // gives lower case.
    HexToBytes("001FA0ff", 4, back);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(bytes, bytes + 4));
}

// Lengths of 1, 3, 13 and 19 bytes are no multiple of 4 or 8, so the bytes left after the last
// whole word count in both hashes.
TEST(HashFunctions, MatchThePublishedAlgorithms)
{
    struct Case
    {
        const char* text;
        uint32_t seed;
        uint32_t hash32;
        uint64_t hash64;
    } cases[] = {{"", 0, 0x0, 0x0},
                 {"a", 0, 0x803888b, 0x71717d2d36b6b11ULL},
                 {"abc", 0x9747b28c, 0x4e0e2aa7, 0xa9316c8740c81414ULL},
                 {"Hello, world!", 1234, 0x4397e2e9, 0x6b669a47c42e4f91ULL},
                 {"The quick brown fox", 0, 0xc811a7cd, 0xf3231866c315bc69ULL}};
    for (const Case& c : cases)
    {
        size_t length = std::string(c.text).size();
        EXPECT_EQ(MurmurHash2A(c.text, length, c.seed), c.hash32) << c.text;
        EXPECT_EQ(MurmurHash64A(c.text, length, c.seed), c.hash64) << c.text;
    }
}

// Indices start at 1. Released ones form a stack: after 1 and then 3 are released, 3 comes back
// first. Once the stack is empty, counting goes on from the highest index handed out, here with 5.
TEST(FreeIndexList, HandsOutTheLastReleasedIndexFirst)
{
    FreeIndexList list;
    EXPECT_EQ(list.Allocate(), 1u);
    EXPECT_EQ(list.Allocate(), 2u);
    EXPECT_EQ(list.Allocate(), 3u);
    list.Release(2);
    EXPECT_EQ(list.Allocate(), 2u);
    EXPECT_EQ(list.Allocate(), 4u);
    list.Release(1);
    list.Release(3);
    EXPECT_EQ(list.Allocate(), 3u);
    EXPECT_EQ(list.Allocate(), 1u);
    EXPECT_EQ(list.Allocate(), 5u);
}
