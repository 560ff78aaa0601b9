// The game's string helpers: the index searches, the digit and colour readers, the keyword
// parsers, the HTML stripper and the small editing routines, with the exceptions their misuse
// raises. The line breaker is tested with the race's services (tests/game/race).
#include <gtest/gtest.h>

#include "game/framework/StringHelper.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace
{
using Game::StringHelper;
using OrmelEngine::SystemLanguage;
using OrmelEngine::TextAlignment;
using OrmelEngine::TextAnchor;

// Builds the array form of a text, so that one case can go through both the string and the array
// overload of a helper. The array has exactly the text's length, with no terminator.
brevix::Array<char16_t>* Chars(std::u16string_view text)
{
    brevix::Array<char16_t>* array = brevix::NewArray<char16_t>(text.size());
    std::copy(text.begin(), text.end(), array->data());
    return array;
}

// Lets results that are character arrays be compared with literals just as strings are. The length
// comes from the array, not from a terminator.
std::u16string V(brevix::Array<char16_t>* array)
{
    return std::u16string(array->data(), array->Count());
}
} // namespace

TEST(StringHelper, CharacterSearchesCountOccurrencesFromTheStart)
{
    struct Case
    {
        std::u16string_view text;
        int32_t startIndex;
        // Which occurrence is wanted, counted from 1; 0 finds nothing.
        int32_t index;
        // A position in the whole text, not relative to startIndex, or -1. From 2 in "a,b,c" the
        // first comma met is the one at 3, and the answer is 3.
        int32_t found;
    };
    const Case cases[] = {
        {u"a,b,c", 0, 1, 1}, {u"a,b,c", 0, 2, 3}, {u"a,b,c", 0, 3, -1}, {u"a,b,c", 4, 1, -1},
        {u"a,b,", 0, 3, -1}, {u"a,b,c", 0, 0, -1}, {u"a,b,c", 2, 1, 3},  {u"", 0, 1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(brevix::ToUtf8(c.text) + " from " + std::to_string(c.startIndex) + " #" + std::to_string(c.index));
        EXPECT_EQ(StringHelper::findIndexChar(S(c.text), u',', c.startIndex, c.index), c.found);
        EXPECT_EQ(StringHelper::findIndexChar(Chars(c.text), u',', c.startIndex, c.index), c.found);
    }
    // A start equal to the length is allowed, as the empty text at 0 shows. A negative start
    // raises, and so does one past the length: 4 in a text of 3.
    EXPECT_EQ(RaisedBy([] { StringHelper::findIndexChar(S(u"a,b"), u',', -1, 1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedBy([] { StringHelper::findIndexChar(Chars(u"a,b"), u',', 4, 1); }),
              "ArgumentOutOfRangeException");
    // A bare nullptr would fit both overloads; the cast picks the string one.
    EXPECT_EQ(RaisedBy([] { StringHelper::findIndexChar(static_cast<brevix::String*>(nullptr), u',', 0, 1); }),
              "NullReferenceException");
}

TEST(StringHelper, SubStringSearchesFindOccurrencesThatDoNotOverlap)
{
    struct Case
    {
        std::u16string_view text;
        std::u16string_view pattern;
        int32_t startIndex;
        int32_t index;
        int32_t found;
    };
    // After a match the search goes on behind it: in "aaaa" the pattern "aa" is found at 0 and 2,
    // never at 1, so there is no third. Starting at 1, the match at 1 is the first.
    const Case cases[] = {
        {u"<s>word</s>", u"</s>", 0, 1, 7}, // the pattern ends the text
        {u"abc", u"c", 0, 1, 2},
        {u"aaaa", u"aa", 0, 2, 2},
        {u"aaaa", u"aa", 0, 3, -1},
        {u"aaaa", u"aa", 1, 1, 1},
        {u"abcabc", u"abc", 1, 1, 3},
        {u"ab", u"abc", 0, 1, -1}, // longer than the text: nowhere to start
        {u"abc", u"b", 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(brevix::ToUtf8(c.text) + " / " + brevix::ToUtf8(c.pattern));
        EXPECT_EQ(StringHelper::findIndexSubString(S(c.text), S(c.pattern), c.startIndex, c.index), c.found);
        EXPECT_EQ(StringHelper::findIndexSubString(Chars(c.text), S(c.pattern), c.startIndex, c.index), c.found);
    }
    // The end bounds where an occurrence may start.
    EXPECT_EQ(StringHelper::findIndexSubString(S(u"abcabc"), S(u"abc"), 1, 1, 3), 3);
    // With the end at 3 the occurrence starting there counts, though it runs on to 6. With the end
    // at 2 that start is out of bounds.
    EXPECT_EQ(StringHelper::findIndexSubString(S(u"abcabc"), S(u"abc"), 1, 1, 2), -1);
    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type. The last two cases pass an end beyond the last possible start, which is text length
    // minus pattern length: 3 - 2 = 1 for "bc", so 2 raises, and 3 - 1 = 2 for "c", so 3 raises.
    for (auto search : {+[] { StringHelper::findIndexSubString(S(u"abc"), S(u""), 0, 1); },
                        +[] { StringHelper::findIndexSubString(S(u"abc"), S(u"b"), -1, 1); },
                        +[] { StringHelper::findIndexSubString(S(u"abc"), S(u"bc"), 0, 1, 2); },
                        +[] { StringHelper::findIndexSubString(Chars(u"abc"), S(u"c"), 0, 1, 3); }})
        EXPECT_EQ(RaisedBy(search), "IndexOutOfRangeException");
    // A null pattern raises a different exception from the empty one above.
    EXPECT_EQ(RaisedBy([] { StringHelper::findIndexSubString(S(u"abc"), nullptr, 0, 1); }), "NullReferenceException");
}

TEST(StringHelper, DigitsReadAsTheirSumWithoutSignOrValidation)
{
    struct Case
    {
        std::u16string_view text;
        int32_t value;
    };
    // A character that is not a digit adds nothing but keeps its place: "1a3" is 100 + 0 + 3, and
    // the sign in "-12" is such a character, which leaves 12. In the wrapping cases 4294967301 is
    // 2^32 + 5 and so reads as 5.
    const Case cases[] = {
        {u"205", 205}, {u"-12", 12}, {u"1a3", 103}, {u"", 0}, {u"007", 7},
        // 32-bit arithmetic wraps.
        {u"2147483648", INT32_MIN}, {u"4294967301", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringHelper::StringToInt(S(c.text)), c.value) << brevix::ToUtf8(c.text);
    EXPECT_EQ(StringHelper::CharToInt(u'0'), 0);
    EXPECT_EQ(StringHelper::CharToInt(u'9'), 9);
    EXPECT_EQ(StringHelper::HexToInt(u'f'), 15);
    EXPECT_EQ(StringHelper::HexToInt(u'B'), 11);
    // A character outside the hex digits reads as 0 and raises nothing.
    EXPECT_EQ(StringHelper::HexToInt(u'g'), 0);
    EXPECT_EQ(RaisedBy([] { StringHelper::StringToInt(nullptr); }), "NullReferenceException");
}

TEST(StringHelper, HexColoursWithAndWithoutAlphaAndPrefix)
{
    // The same colour with and without the prefix; the last pair, 80, is 128 of 255.
    for (std::u16string_view text : {u"FF000080", u"0xFF000080"})
    {
        OrmelEngine::Color red = StringHelper::StringHexToColor(S(text));
        EXPECT_EQ(red.r, 1.0f);
        EXPECT_EQ(red.g, 0.0f);
        EXPECT_EQ(red.b, 0.0f);
        EXPECT_EQ(red.a, 128.0f / 255.0f);
    }
    // Six digits leave the alpha at 1, and lower-case digits are read too.
    OrmelEngine::Color green = StringHelper::StringHexToColor(S(u"00ff00"));
    EXPECT_EQ(green.g, 1.0f);
    EXPECT_EQ(green.r, 0.0f);
    EXPECT_EQ(green.a, 1.0f);
    // Seven digits, four, a bare prefix and nothing: each runs out of digits. Half an alpha pair
    // raises rather than counting as opaque.
    for (std::u16string_view text : {u"FF00008", u"FF00", u"0x", u""})
        EXPECT_EQ(RaisedBy([&] { StringHelper::StringHexToColor(S(text)); }), "IndexOutOfRangeException")
            << brevix::ToUtf8(text);
    EXPECT_EQ(RaisedBy([] { StringHelper::StringHexToColor(nullptr); }), "NullReferenceException");
}

TEST(StringHelper, VectorsReadInTheInvariantCulture)
{
    // Split at the first two commas. The space before -2 and the exponent are both accepted, so
    // 3e1 gives 30.
    OrmelEngine::Vector3 v = StringHelper::StringToVector3(S(u"1.5, -2,3e1"));
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 30.0f);
    // With fewer than two commas the text cannot be cut into three parts, which raises a range
    // error. A FormatException comes only once the parts are cut and one of them is not a number.
    EXPECT_EQ(RaisedBy([] { StringHelper::StringToVector3(S(u"1,2")); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedBy([] { StringHelper::StringToVector3(S(u"1 2 3")); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedBy([] { StringHelper::StringToVector3(S(u"1,x,3")); }), "FormatException");
    // The third part is the rest, where a comma separates thousands.
    EXPECT_EQ(StringHelper::StringToVector3(S(u"1,2,3,4")).z, 34.0f);
}

TEST(StringHelper, KeywordsAreExactAndUnknownOnesTakeTheDefault)
{
    // Case matters: the capital makes this an unknown word, so it falls back to Left.
    EXPECT_EQ(StringHelper::StringToAlignment(S(u"Center")), TextAlignment::Left);
    EXPECT_EQ(StringHelper::StringToAlignment(S(u"center")), TextAlignment::Center);
    EXPECT_EQ(StringHelper::StringToAlignment(S(u"right")), TextAlignment::Right);
    // Null takes the default here as well, unlike the number and colour readers, which raise on
    // it.
    EXPECT_EQ(StringHelper::StringToAlignment(nullptr), TextAlignment::Left);
    EXPECT_EQ(StringHelper::StringToAnchor(S(u"lr")), TextAnchor::LowerRight);
    EXPECT_EQ(StringHelper::StringToAnchor(S(u"mc")), TextAnchor::MiddleCenter);
    EXPECT_EQ(StringHelper::StringToAnchor(S(u"LR")), TextAnchor::UpperLeft);
    EXPECT_EQ(StringHelper::StringToAnchor(nullptr), TextAnchor::UpperLeft);
    EXPECT_EQ(StringHelper::StringToLanguage(S(u"de")), SystemLanguage::German);
    EXPECT_EQ(StringHelper::StringToLanguage(S(u"ar")), SystemLanguage::Arabic);
    EXPECT_EQ(StringHelper::StringToLanguage(S(u"DE")), SystemLanguage::English);
    EXPECT_EQ(StringHelper::StringToLanguage(nullptr), SystemLanguage::English);
    // Every language of the table goes there and back.
    for (std::u16string_view key : {u"pt", u"es", u"en", u"fr", u"it", u"ru", u"ar", u"tr", u"de"})
        EXPECT_EQ(V(StringHelper::LanguageToString(StringHelper::StringToLanguage(S(key)))), key);
    // A language without a key of its own is written as "en", so it would come back as English.
    EXPECT_EQ(V(StringHelper::LanguageToString(SystemLanguage::Chinese)), u"en");
    EXPECT_EQ(V(StringHelper::LanguageToString(SystemLanguage::Unknown)), u"en");
}

TEST(StringHelper, HtmlTagsAndEntitiesBecomeLineFeedsQuotesOrNothing)
{
    struct Case
    {
        std::u16string_view html;
        std::u16string_view text;
    };
    // Between them the cases show that a closing p and both b tags leave a line feed, while an
    // opening p, strong, em and links leave nothing. Tabs are dropped, a non-breaking space
    // becomes a plain one and curly quotes become straight ones.
    const Case cases[] = {
        {u"one<br/>two", u"one\ntwo"},
        {u"one\ntwo<br />three", u"onetwo\nthree"}, // the input's own line feeds go first
        {u"<p>\tx</p>&nbsp;&#8220;y&#8221;&#8243;", u"x\n \"y\"\""},
        {u"it&#8217;s &#8216;a&#8217; &#8211; <b>bold</b>", u"it's 'a' - \nbold\n"},
        {u"<strong>1</strong><em>2</em><a>3</a>", u"123"},
        {u"see <a href=\"u\" target=\"_blank\">the page</a>.", u"see the page."},
        {u"<a bcdefghij>k<a bcdefghij>l", u"kl"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(V(StringHelper::removeHTMLCodes(S(c.html))), c.text) << brevix::ToUtf8(c.html);
    // A link tag with attributes has to be long enough: "<a b>" closes at 4 and raises, while "<a
    // bcdefghij>" in the table closes at 12 and is removed. With no closing mark at all it raises
    // too.
    EXPECT_EQ(RaisedBy([] { StringHelper::removeHTMLCodes(S(u"<a b>c")); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedBy([] { StringHelper::removeHTMLCodes(S(u"x<a bcdefghijk")); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedBy([] { StringHelper::removeHTMLCodes(nullptr); }), "NullReferenceException");
}

TEST(StringHelper, CharactersAreRemovedCopiedAndCounted)
{
    EXPECT_EQ(V(StringHelper::removeCharacter(S(u"a-b--c-"), u'-')), u"abc");
    EXPECT_EQ(V(StringHelper::removeCharacter(Chars(u"a-b--c-"), u'-')), u"abc");
    // The last argument is a length, not an end: three characters from 2.
    EXPECT_EQ(V(StringHelper::substring(Chars(u"abcdef"), 2, 3)), u"cde");
    // A start at the very end is allowed as long as nothing is taken.
    EXPECT_EQ(V(StringHelper::substring(Chars(u"abcdef"), 6, 0)), u"");
    // A negative length gives the error .NET raises for an array of negative size. The two ranges
    // below have a valid length and fail on the index instead: 4 + 3 goes past 6, and -1 lies
    // before the start.
    EXPECT_EQ(RaisedBy([] { StringHelper::substring(Chars(u"abcdef"), 0, -1); }), "OverflowException");
    EXPECT_EQ(RaisedBy([] { StringHelper::substring(Chars(u"abcdef"), 4, 3); }), "IndexOutOfRangeException");
    EXPECT_EQ(RaisedBy([] { StringHelper::substring(Chars(u"abcdef"), -1, 2); }), "IndexOutOfRangeException");
    // Only line feeds count, so the "\r\n" pair counts once.
    EXPECT_EQ(StringHelper::ReturnCounter(S(u"a\nb\r\nc\n")), 3);
    EXPECT_EQ(StringHelper::ReturnCounter(S(u"")), 0);
}
} // namespace frameworktest
