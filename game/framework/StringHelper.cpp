/*
 * Stateless text helpers: searches for the n-th occurrence, small parsers, keyword-to-enum
 * lookups, line wrapping and tag stripping. The overloads for strings and character arrays turn
 * their input into a view and share one implementation. Positions and lengths count UTF-16 code
 * units. Null input raises in most helpers, while the keyword lookups answer it with their
 * default.
 */
#include "game/framework/StringHelper.h"

#include <string>
#include <string_view>
#include <vector>

#include "game/GameScripts.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Text/Number.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace
{
using brevix::String;
using brevix::Strings;
typedef brevix::Array<char16_t> CharArray;

// text[i] as a script reads it: outside the text System.IndexOutOfRangeException.
char16_t CharAt(String* text, int32_t i)
{
    // Casting to unsigned turns a negative index into a huge one, so a single comparison rejects
    // both ends.
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(text->length))
        brevix::RaiseIndexOutOfRange();
    return text->chars[i];
}

// The view borrows the string's storage and does not copy it, so it is meant for use within the
// call. The null check comes before any member is read.
std::u16string_view ViewOf(String* text) { return brevix::NotNull(text)->View(); }
std::u16string_view ViewOf(CharArray* text)
{
    brevix::NotNull(text);
    return std::u16string_view(text->data(), text->Count());
}

// Here index is the occurrence wanted, counted from 1 starting at startIndex, and the result is a
// position in the whole text. In "a,b,c" the second comma from 0 is at 3. A startIndex equal to
// the length is accepted and finds nothing.
int32_t FindChar(std::u16string_view text, char16_t pattern, int32_t startIndex, int32_t index)
{
    if (startIndex < 0 || startIndex > (int32_t)text.size())
        brevix::RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than "
                                                      "the size of the collection.");
    if (index < 1)
        return -1;
    size_t at = text.find(pattern, (size_t)startIndex);
    // The first find already counts as one, so the loop only advances for the remaining
    // occurrences and stops early once the text runs out.
    for (int32_t found = 1; at != std::u16string_view::npos && found < index; ++found)
        at = text.find(pattern, at + 1);
    return at == std::u16string_view::npos ? -1 : (int32_t)at;
}

// endIndex is the last position at which a match may start, inclusive. When it lies before
// startIndex the range check does not apply and the search returns -1.
int32_t FindSubString(std::u16string_view text, String* pattern, int32_t startIndex, int32_t index,
                      int32_t endIndex)
{
    std::u16string_view wanted = ViewOf(pattern);
    // The search compares from the pattern's first code unit and reads the text as far as the
    // pattern reaches: each of these would read outside one of them.
    if (wanted.empty() || startIndex < 0 ||
        (endIndex >= startIndex && (int64_t)endIndex + (int64_t)wanted.size() > (int64_t)text.size()))
        brevix::RaiseIndexOutOfRange();
    if (index < 1)
        return -1;
    int32_t found = 0;
    // The position is 64-bit so that stepping past a match near the largest 32-bit value cannot
    // overflow.
    for (int64_t at = startIndex; at <= endIndex;)
    {
        if (text.compare((size_t)at, wanted.size(), wanted) == 0)
        {
            if (++found == index)
                return (int32_t)at;
            // Skipping the whole match means occurrences do not overlap: "aa" in "aaaa" is found
            // at 0 and 2, so asking for the second gives 2, not 1.
            at += (int64_t)wanted.size();
        }
        else
            ++at;
    }
    return -1;
}

// Pairs a text key with the number of an engine enum member; the callers cast the number to the
// enum type.
struct Keyword
{
    const char16_t* key;
    int32_t value;
};

// In the tables' own order; keys are compared exactly.
constexpr Keyword kAlignments[] = {{u"center", 1}, {u"left", 0}, {u"right", 2}};
constexpr Keyword kAnchors[] = {{u"ul", 0}, {u"uc", 1}, {u"ur", 2}, {u"ml", 3}, {u"mc", 4},
                                {u"mr", 5}, {u"ll", 6}, {u"lc", 7}, {u"lr", 8}};
constexpr Keyword kLanguages[] = {{u"pt", 28}, {u"es", 34}, {u"en", 10}, {u"fr", 14}, {u"it", 21},
                                  {u"ru", 30}, {u"ar", 1},  {u"tr", 37}, {u"de", 15}};

// The array is taken by reference so its size N is deduced and a table can grow without a separate
// count. Null and unknown keys both give the fallback, and "Left" does not match "left".
template <size_t N>
int32_t Look(const Keyword (&table)[N], String* key, int32_t otherwise)
{
    if (key == nullptr)
        return otherwise;
    for (const Keyword& entry : table)
        if (key->View() == entry.key)
            return entry.value;
    return otherwise;
}

// Builds a new string and leaves the source alone; dropping every character gives an empty result.
std::u16string Without(std::u16string_view text, char16_t ch)
{
    std::u16string kept;
    for (char16_t c : text)
        if (c != ch)
            kept += c;
    return kept;
}

String* Replaced(String* text, const char16_t* from, const char16_t* to)
{
    return Strings::Replace(text, brevix::NewString(from), brevix::NewString(to));
}
} // namespace

int32_t StringHelper::findIndexChar(String* text, char16_t pattern, int32_t startIndex, int32_t index)
{
    return FindChar(ViewOf(text), pattern, startIndex, index);
}

int32_t StringHelper::findIndexChar(CharArray* text, char16_t pattern, int32_t startIndex, int32_t index)
{
    return FindChar(ViewOf(text), pattern, startIndex, index);
}

int32_t StringHelper::findIndexSubString(String* text, String* pattern, int32_t startIndex, int32_t index,
                                         int32_t endIndex)
{
    return FindSubString(ViewOf(text), pattern, startIndex, index, endIndex);
}

int32_t StringHelper::findIndexSubString(CharArray* text, String* pattern, int32_t startIndex, int32_t index,
                                         int32_t endIndex)
{
    return FindSubString(ViewOf(text), pattern, startIndex, index, endIndex);
}

int32_t StringHelper::findIndexSubString(String* text, String* pattern, int32_t startIndex, int32_t index)
{
    // The default end is the last start at which the pattern still fits: length 4 with pattern
    // length 2 gives 2. A pattern longer than the text gives a negative end, and a search from 0
    // then returns -1.
    return findIndexSubString(text, pattern, startIndex, index,
                              brevix::NotNull(text)->length - brevix::NotNull(pattern)->length);
}

int32_t StringHelper::findIndexSubString(CharArray* text, String* pattern, int32_t startIndex, int32_t index)
{
    return findIndexSubString(text, pattern, startIndex, index,
                              brevix::NotNull(text)->Count() - brevix::NotNull(pattern)->length);
}

// Works from the last character to the first with a growing power of ten: "407" adds 7, then 0
// times 10, then 4 times 100. A character that is not a digit counts as 0 but keeps its place, so
// "1x2" gives 102. An empty string gives 0.
int32_t StringHelper::StringToInt(String* integer)
{
    std::u16string_view digits = ViewOf(integer);
    // Wrapping, as the game's 32-bit arithmetic does.
    uint32_t sum = 0;
    uint32_t power = 1;
    // Testing before decrementing lets the unsigned counter reach position 0 without wrapping
    // around.
    for (size_t i = digits.size(); i-- > 0;)
    {
        sum += (uint32_t)CharToInt(digits[i]) * power;
        power *= 10u;
    }
    return (int32_t)sum;
}

int32_t StringHelper::CharToInt(char16_t integer)
{
    // The range starts at 1 because zero and every non-digit share the result 0; a caller cannot
    // tell them apart.
    return integer >= u'1' && integer <= u'9' ? integer - u'0' : 0;
}

// Accepts both letter cases, so 'b' and 'B' give 11. Anything outside the hexadecimal digits gives
// 0 and raises nothing.
int32_t StringHelper::HexToInt(char16_t h)
{
    if (h >= u'0' && h <= u'9')
        return h - u'0';
    if (h >= u'A' && h <= u'F')
        return h - u'A' + 10;
    if (h >= u'a' && h <= u'f')
        return h - u'a' + 10;
    return 0;
}

// Reads two digits per channel after an optional "0x". "0xFF8000" gives red 255/255 = 1, green
// 128/255, about 0.502, blue 0 and alpha 1. Fewer than six digits raise the index error from
// CharAt.
OrmelEngine::Color StringHelper::StringHexToColor(String* color)
{
    String* digits = brevix::NotNull(color);
    if (Strings::StartsWith(digits, brevix::NewString(u"0x")))
        digits = Strings::Substring(digits, 2);
    auto channel = [digits](int32_t at) {
        return (float)(16 * HexToInt(CharAt(digits, at)) + HexToInt(CharAt(digits, at + 1))) / 255.0f;
    };
    OrmelEngine::Color result;
    result.r = channel(0);
    result.g = channel(2);
    result.b = channel(4);
    // Alpha is read only when something follows the sixth digit. A seventh digit on its own
    // raises, since the channel needs a pair.
    result.a = digits->length > 6 ? channel(6) : 1.0f;
    return result;
}

// Cuts at the first two commas. In "1,2.5,3" they are at 1 and 5, so y starts at 2 with length 5 -
// 1 - 1 = 3, and z runs from 6 to the end. A further comma stays inside z and goes to the parser.
OrmelEngine::Vector3 StringHelper::StringToVector3(String* vector)
{
    int32_t first = Strings::IndexOf(brevix::NotNull(vector), u',');
    int32_t second = Strings::IndexOf(vector, u',', first + 1);
    // A missing comma is -1, which the pieces' lengths turn into the out-of-range error.
    String* x = Strings::Substring(vector, 0, first);
    String* y = Strings::Substring(vector, first + 1, second - first - 1);
    String* z = Strings::Substring(vector, second + 1);
    OrmelEngine::Vector3 result;
    // Parsing starts after all three pieces are cut, so a missing comma is reported before any
    // malformed number.
    result.x = brevix::Single::Parse(x);
    result.y = brevix::Single::Parse(y);
    result.z = brevix::Single::Parse(z);
    return result;
}

OrmelEngine::TextAlignment StringHelper::StringToAlignment(String* alignment)
{
    // The fallback 0 is the same value as "left".
    return static_cast<OrmelEngine::TextAlignment>(Look(kAlignments, alignment, 0));
}

OrmelEngine::TextAnchor StringHelper::StringToAnchor(String* anchor)
{
    // The fallback 0 is the same value as "ul".
    return static_cast<OrmelEngine::TextAnchor>(Look(kAnchors, anchor, 0));
}

OrmelEngine::SystemLanguage StringHelper::StringToLanguage(String* language)
{
    // The fallback 10 is the value of "en", matching the default that LanguageToString returns.
    return static_cast<OrmelEngine::SystemLanguage>(Look(kLanguages, language, 10));
}

String* StringHelper::LanguageToString(OrmelEngine::SystemLanguage language)
{
    // Searches the same table in reverse, so a new entry there serves both directions. Languages
    // outside it come back as "en", which means a round trip does not preserve them.
    for (const Keyword& entry : kLanguages)
        if (entry.value == static_cast<int32_t>(language))
            return brevix::NewString(entry.key);
    return brevix::NewString(u"en");
}

// Wraps by overwriting spaces with line feeds, so the length stays the same. "aaa bbb ccc" with 5
// breaks at 3, moves the window to 4..9, breaks at 7 and ends as three lines. A width below 1
// skips the wrapping but not the reversal of lines.
String* StringHelper::StringBreaker(String* input, int32_t lineLenght, bool isArabic)
{
    std::u16string text(ViewOf(input));
    if (lineLenght >= 1)
    {
        // The first window starts at position 1, so a space at the very start never breaks.
        int64_t length = (int64_t)text.size();
        int64_t start = 1;
        int64_t end = lineLenght;
        // Since end stays below the length, text[end] can be read in the backward search below.
        while (end < length)
        {
            int64_t lineFeed = -1;
            for (int64_t p = start; p < end; ++p)
                if (text[p] == u'\n')
                {
                    lineFeed = p;
                    break;
                }
            // A line feed already in the window begins a new line, so measuring restarts just
            // after it and no space is replaced.
            if (lineFeed >= 0)
                start = lineFeed + 1;
            else
            {
                int64_t space = -1;
                // Searching backwards picks the last space that fits, and including end allows a
                // break right after a full line.
                for (int64_t p = end; p > start; --p)
                    if (text[p] == u' ')
                    {
                        space = p;
                        break;
                    }
                // With no space in the window the word is left whole and the window moves on by
                // the full width.
                if (space >= 0)
                {
                    text[space] = u'\n';
                    start = space + 1;
                }
                else
                    start += lineLenght;
            }
            // Each branch has moved start forward by at least one, which is what makes the loop
            // finish. The 64-bit sum cannot overflow even for a very large width.
            end = start + lineLenght;
        }
    }
    if (isArabic)
    {
        // Reverses the order of the lines but not the characters in them: "a\nb\nc" becomes
        // "c\nb\na". Starting with one empty line makes an empty text come back empty.
        std::vector<std::u16string> lines(1);
        for (char16_t c : text)
            if (c == u'\n')
                lines.emplace_back();
            else
                lines.back() += c;
        text.clear();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        {
            if (it != lines.rbegin())
                text += u'\n';
            text += *it;
        }
    }
    return brevix::NewString(text);
}

String* StringHelper::removeCharacter(String* text, char16_t ch)
{
    return brevix::NewString(Without(ViewOf(text), ch));
}

CharArray* StringHelper::removeCharacter(CharArray* text, char16_t ch)
{
    std::u16string kept = Without(ViewOf(text), ch);
    // The array is sized from the filtered text, so the caller gets a new array and its own stays
    // unchanged.
    CharArray* result = brevix::NewArray<char16_t>(kept.size());
    std::copy(kept.begin(), kept.end(), result->data());
    return result;
}

CharArray* StringHelper::substring(CharArray* text, int32_t index, int32_t lenght)
{
    brevix::NotNull(text);
    // Checked before the cast to unsigned, which would turn a negative length into an enormous
    // allocation. A length of 0 returns an empty array without looking at index.
    if (lenght < 0)
        brevix::RaiseOverflow("Arithmetic operation resulted in an overflow.");
    CharArray* result = brevix::NewArray<char16_t>((uint64_t)lenght);
    // Adding in 64 bits avoids signed overflow, which is undefined in C++, when index is near its
    // maximum.
    for (int32_t i = 0; i < lenght; ++i)
        (*result)[i] = At(text, (int32_t)((int64_t)index + i));
    return result;
}

// Counts line feeds, not lines: "a\nb" gives 1, and a text without any gives 0.
int32_t StringHelper::ReturnCounter(String* text)
{
    int32_t count = 0;
    for (char16_t c : ViewOf(text))
        count += c == u'\n' ? 1 : 0;
    return count;
}

String* StringHelper::removeHTMLCodes(String* subs)
{
    // Order matters, as the pairs are applied one after another. The source's own line feeds and
    // tabs go first, so those in the result come from tags: "<p>a</p>\n<p>b</p>" becomes "a\nb\n".
    // Moving the first pair down would delete the breaks the tags produce.
    static const char16_t* const kReplacements[][2] = {
        {u"\n", u""},         {u"\t", u""},          {u"<p>", u""},        {u"</p>", u"\n"},
        {u"<br />", u"\n"},   {u"<br/>", u"\n"},     {u"<b>", u"\n"},      {u"</b>", u"\n"},
        {u"&#8220;", u"\""},  {u"&#8221;", u"\""},   {u"&#8243;", u"\""},  {u"&#8216;", u"'"},
        {u"&#8217;", u"'"},   {u"&#8211;", u"-"},    {u"&nbsp;", u" "},    {u"<strong>", u""},
        {u"</strong>", u""},  {u"<a>", u""},         {u"</a>", u""},       {u"<em>", u""},
        {u"</em>", u""},      {u"_blank", u""},
    };
    String* text = brevix::NotNull(subs);
    for (const auto& replacement : kReplacements)
        text = Replaced(text, replacement[0], replacement[1]);
    String* opening = brevix::NewString(u"<a ");
    // Each pass removes at least ten code units, so the loop ends.
    while (Strings::Contains(text, opening))
    {
        int32_t from = Strings::IndexOf(text, opening);
        int32_t to = Strings::IndexOf(text, u'>', from + 9);
        text = Strings::Remove(text, from, to - from + 1);
    }
    return text;
}

BREVIX_DEFINE_CLASS(StringHelper, brevix::Object, kGameImage, "", "StringHelper", brevix::kTypePublic)
{
    using namespace brevix;
    typedef StringHelper Self;
    constexpr uint32_t kStatic = kMethodPublic;
    // The casts pick overloads by signature; strings and character arrays are registered under the
    // same script name.
    d.AddMethod<static_cast<int32_t (*)(String*, char16_t, int32_t, int32_t)>(&Self::findIndexChar)>(
        "findIndexChar", kStatic, {"text", "pattern", "startIndex", "index"});
    d.AddMethod<static_cast<int32_t (*)(CharArray*, char16_t, int32_t, int32_t)>(&Self::findIndexChar)>(
        "findIndexChar", kStatic, {"text", "pattern", "startIndex", "index"});
    d.AddMethod<static_cast<int32_t (*)(String*, String*, int32_t, int32_t, int32_t)>(&Self::findIndexSubString)>(
        "findIndexSubString", kStatic, {"text", "pattern", "startIndex", "index", "endIndex"});
    d.AddMethod<static_cast<int32_t (*)(CharArray*, String*, int32_t, int32_t, int32_t)>(
        &Self::findIndexSubString)>("findIndexSubString", kStatic,
                                    {"text", "pattern", "startIndex", "index", "endIndex"});
    d.AddMethod<static_cast<int32_t (*)(String*, String*, int32_t, int32_t)>(&Self::findIndexSubString)>(
        "findIndexSubString", kStatic, {"text", "pattern", "startIndex", "index"});
    d.AddMethod<static_cast<int32_t (*)(CharArray*, String*, int32_t, int32_t)>(&Self::findIndexSubString)>(
        "findIndexSubString", kStatic, {"text", "pattern", "startIndex", "index"});
    d.AddMethod<&Self::StringToInt>("StringToInt", kStatic, {"integer"});
    d.AddMethod<&Self::CharToInt>("CharToInt", kStatic, {"integer"});
    d.AddMethod<&Self::HexToInt>("HexToInt", kStatic, {"h"});
    d.AddMethod<&Self::StringHexToColor>("StringHexToColor", kStatic, {"color"});
    d.AddMethod<&Self::StringToVector3>("StringToVector3", kStatic, {"vector"});
    d.AddMethod<&Self::StringToAlignment>("StringToAlignment", kStatic, {"alignment"});
    d.AddMethod<&Self::StringToAnchor>("StringToAnchor", kStatic, {"anchor"});
    d.AddMethod<&Self::StringToLanguage>("StringToLanguage", kStatic, {"language"});
    d.AddMethod<&Self::LanguageToString>("LanguageToString", kStatic, {"language"});
    d.AddMethod<&Self::StringBreaker>("StringBreaker", kStatic, {"input", "lineLenght", "isArabic"});
    d.AddMethod<static_cast<String* (*)(String*, char16_t)>(&Self::removeCharacter)>("removeCharacter", kStatic,
                                                                                      {"text", "ch"});
    d.AddMethod<static_cast<CharArray* (*)(CharArray*, char16_t)>(&Self::removeCharacter)>("removeCharacter",
                                                                                            kStatic, {"text", "ch"});
    d.AddMethod<&Self::substring>("substring", kStatic, {"text", "index", "lenght"});
    d.AddMethod<&Self::ReturnCounter>("ReturnCounter", kStatic, {"text"});
    d.AddMethod<&Self::removeHTMLCodes>("removeHTMLCodes", kStatic, {"subs"});
}
} // namespace Game
