/*
 * Turns logical Arabic text into presentation forms laid out in drawing order, one line at a time.
 * Fix splits the text and FixLine takes each line through its passes: marks out, letters converted
 * and shaped, marks back, then the reversal. While shaping, one buffer holds the converted letters
 * that the joining tests read and a second one of equal length collects the result. The order of
 * passes matters, since mark positions refer to the line before it is reversed.
 */
#include "game/framework/ArabicShaping.h"

#include "platform/script_runtime/corlib/Text/Char.h"

namespace Game::ArabicShaping
{
namespace
{
using brevix::UnicodeCategory;

constexpr char16_t kSpace = u' ';
constexpr char16_t kAsterisk = u'*';
constexpr char16_t kCapitalA = u'A';
constexpr char16_t kLess = u'<';
constexpr char16_t kGreater = u'>';
constexpr char16_t kCarriageReturn = u'\r';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kHamza = 0x0621;
constexpr char16_t kHamzaIsolated = 0xFE80;
constexpr char16_t kLamIsolated = 0xFEDD;
// Written where a code unit is to disappear (the alef of a lam-alef); the reversal drops it.
constexpr char16_t kRemovalMark = 0xFFFF;
constexpr char16_t kFirstTashkeel = 0x064B;
constexpr char16_t kLastTashkeel = 0x0653;
constexpr char16_t kArabicIndicZero = 0x0660;

// The alef after a lam (isolated form) and the code the lam takes: its initial (+2) and medial
// (+3) offsets land on the isolated and final ligature.
struct LamAlef
{
    char16_t alef;
    char16_t base;
};
// For the plain alef the base 0xFEF9 gives 0xFEFB at the start of a run (+2) and 0xFEFC after a
// joining letter (+3).
constexpr LamAlef kLamAlefs[] = {{0xFE87, 0xFEF7}, {0xFE8D, 0xFEF9}, {0xFE83, 0xFEF5}, {0xFE81, 0xFEF3}};

UnicodeCategory CategoryOf(char16_t c) { return brevix::Char::GetUnicodeCategory(c); }

// The rules list isolated forms, so an unconverted letter does not match. The joining tests
// therefore ask this only of the letter at the index or the one before it, which FixLine has
// already converted.
bool IsRightJoining(char16_t c, const ShapingRules& rules)
{
    return rules.rightJoining.find(c) != std::u16string_view::npos;
}

// The hamza joins neither side, whether the variant's table has turned it into its isolated
// form yet (the letter after the one being shaped has not been converted) or not (the second
// variant's table has no row for it).
bool IsHamza(char16_t c) { return c == kHamza || c == kHamzaIsolated; }

// What ends a joining run before a letter, for the final and initial tests.
bool BreaksBefore(char16_t c, const ShapingRules& rules)
{
    return c == kSpace || c == kAsterisk || c == kCapitalA || c == kLess || c == kGreater ||
           IsRightJoining(c, rules) || IsHamza(c) || IsPunctuation(c);
}

char16_t Mirrored(char16_t c)
{
    switch (c)
    {
    case u'(': return u')';
    case u')': return u'(';
    case u'<': return u'>';
    case u'>': return u'<';
    default: return c;
    }
}

bool IsLetterOrNumber(char16_t c) { return IsLowerOrUpper(c) || IsNumber(c); }
} // namespace

#define ORMEL_ARABIC_ROW(general, isolated, from, to, libraries) \
    {from, to, ORMEL_ARABIC_IS_FIRST_ONLY_##libraries},
// The size is fixed at 40: an extra row in the letter list fails to compile, while a missing one
// would leave a zeroed row at the end that MakeMapList still copies.
const LetterRow kLetterRows[40] = {ORMEL_ARABIC_LETTERS(ORMEL_ARABIC_ROW)};
#undef ORMEL_ARABIC_ROW

// Unicode counts '<' and '>' as math symbols, so they are not caught here and the joining tests
// name them separately.
bool IsPunctuation(char16_t c)
{
    switch (CategoryOf(c))
    {
    case UnicodeCategory::ConnectorPunctuation:
    case UnicodeCategory::DashPunctuation:
    case UnicodeCategory::OpenPunctuation:
    case UnicodeCategory::ClosePunctuation:
    case UnicodeCategory::InitialQuotePunctuation:
    case UnicodeCategory::FinalQuotePunctuation:
    case UnicodeCategory::OtherPunctuation: return true;
    default: return false;
    }
}

bool IsSymbol(char16_t c)
{
    UnicodeCategory category = CategoryOf(c);
    return category == UnicodeCategory::MathSymbol || category == UnicodeCategory::CurrencySymbol ||
           category == UnicodeCategory::ModifierSymbol || category == UnicodeCategory::OtherSymbol;
}

bool IsNumber(char16_t c)
{
    UnicodeCategory category = CategoryOf(c);
    return category == UnicodeCategory::DecimalDigitNumber || category == UnicodeCategory::LetterNumber ||
           category == UnicodeCategory::OtherNumber;
}

// Arabic letters have no case and belong to OtherLetter, so they fail this test and Reverse does
// not take them for Latin text.
bool IsLowerOrUpper(char16_t c)
{
    UnicodeCategory category = CategoryOf(c);
    return category == UnicodeCategory::LowercaseLetter || category == UnicodeCategory::UppercaseLetter;
}

bool IsPresentationForm(char16_t c)
{
    // The four single codes are the isolated Persian forms of the letter table, which lie outside
    // the main range.
    return (c >= 0xFE70 && c <= 0xFEFF) || c == 0xFB56 || c == 0xFB7A || c == 0xFB8A || c == 0xFB92;
}

bool IsIgnoredCharacter(char16_t ch)
{
    // The last condition also ignores base letters such as U+0628, so a letter must be converted
    // before this test or it is never shaped.
    return IsPunctuation(ch) || IsNumber(ch) || IsLowerOrUpper(ch) || IsSymbol(ch) || !IsPresentationForm(ch);
}

bool IsMiddleLetter(const char16_t* letters, int32_t n, int32_t index, const ShapingRules& rules)
{
    // Both neighbours are read below, so the first and last letters are ruled out here.
    if (index <= 0 || index >= n - 1)
        return false;
    char16_t self = letters[index];
    if (self == kSpace || IsHamza(self) || IsRightJoining(self, rules))
        return false;
    char16_t before = letters[index - 1];
    if (IsRightJoining(before, rules) || IsHamza(before) || before == kSpace || before == kAsterisk ||
        before == kLess || before == kGreater || IsPunctuation(before))
        return false;
    char16_t after = letters[index + 1];
    // A right-joining letter is no obstacle on this side, because it does join the letter before
    // it.
    if (after == kSpace || after == kCapitalA || after == kLess || after == kGreater || IsHamza(after) ||
        IsPunctuation(after))
        return false;
    // Fix splits at line feeds only, so a line from CR LF text still ends in the return. Where the
    // rule is set, the letter before it falls through to the final form (+1) instead of the medial
    // (+3).
    return !(rules.medialStopsAtReturn && after == kCarriageReturn);
}

bool IsFinishingLetter(const char16_t* letters, int32_t n, int32_t index, const ShapingRules& rules)
{
    if (index <= 0 || index >= n)
        return false;
    // Only the side before decides, so this is also true of a letter in the middle of a run;
    // FixLine must try the medial test first.
    if (BreaksBefore(letters[index - 1], rules))
        return false;
    return letters[index] != kSpace && !IsHamza(letters[index]);
}

bool IsLeadingLetter(const char16_t* letters, int32_t n, int32_t index, const ShapingRules& rules)
{
    if (index < 0 || index >= n - 1)
        return false;
    // The first letter of the line has nothing before it and counts as the start of a run.
    if (index > 0 && !BreaksBefore(letters[index - 1], rules))
        return false;
    char16_t self = letters[index];
    if (self == kSpace || IsHamza(self) || IsRightJoining(self, rules))
        return false;
    return letters[index + 1] != kSpace && !IsHamza(letters[index + 1]) && !IsPunctuation(letters[index + 1]);
}

std::u16string RemoveTashkeel(std::u16string_view line, std::vector<TashkeelMark>& marks)
{
    std::u16string letters;
    letters.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i)
    {
        // The index recorded is the one in the full line, marks included, which is what
        // ReturnTashkeel counts by.
        if (line[i] >= kFirstTashkeel && line[i] <= kLastTashkeel)
            marks.push_back({line[i], (int32_t)i});
        else
            letters += line[i];
    }
    return letters;
}

std::u16string ReturnTashkeel(std::u16string_view letters, const std::vector<TashkeelMark>& marks)
{
    std::u16string result;
    result.reserve(letters.size() + marks.size());
    size_t nextLetter = 0;
    size_t nextMark = 0;
    // The counter runs over positions in the result. With one letter and a mark at 1, step 0 takes
    // the letter and step 1 the mark. A mark whose position does not come up holds back those
    // after it until the letters run out.
    for (size_t at = 0; at < letters.size() + marks.size(); ++at)
    {
        if (nextMark < marks.size() && (size_t)marks[nextMark].position == at)
            result += marks[nextMark++].tashkeel;
        else if (nextLetter < letters.size())
            result += letters[nextLetter++];
        else
            result += marks[nextMark++].tashkeel;
    }
    return result;
}

std::u16string Reverse(std::u16string_view letters)
{
    std::u16string output;
    std::u16string pending;
    output.reserve(letters.size());
    // Text kept in reading order is collected back to front, so appending it reversed restores it:
    // "10" is gathered as "01" and written as "10". The same step puts surrogate pairs back with
    // the high half first.
    auto flush = [&] {
        output.append(pending.rbegin(), pending.rend());
        pending.clear();
    };
    const int32_t m = (int32_t)letters.size();
    for (int32_t i = m - 1; i >= 0; --i)
    {
        char16_t c = letters[i];
        // Guards the reads of both neighbours below. A space between two Latin letters or numbers
        // stays in the pending run, so "Level 10" keeps its word order, while other spaces end the
        // run.
        bool inside = i > 0 && i < m - 1;
        if (IsPunctuation(c) && inside && (IsPunctuation(letters[i - 1]) || IsPunctuation(letters[i + 1])))
            output += Mirrored(c);
        else if (c == kSpace && inside && IsLetterOrNumber(letters[i - 1]) && IsLetterOrNumber(letters[i + 1]))
            pending += c;
        else if (IsNumber(c) || IsLowerOrUpper(c) || IsSymbol(c) || IsPunctuation(c))
            pending += Mirrored(c);
        else if (c >= 0xD800 && c <= 0xDFFF)
            pending += c;
        else
        {
            // The pending run stands later in the line than this character, so it has to be
            // written first.
            flush();
            if (c != kRemovalMark)
                output += c;
        }
    }
    flush();
    return output;
}

std::u16string FixLine(std::u16string_view line, const ShapingRules& rules, bool showTashkeel, bool useHinduNumbers)
{
    std::vector<TashkeelMark> marks;
    // Marks come out first so that they do not stand between letters: a lam and an alef with a
    // mark between them still meet, and the joining tests see real neighbours.
    std::u16string source = RemoveTashkeel(line, marks);
    // The copy is made before conversion, so a character that takes no contextual form keeps its
    // input code.
    std::u16string output = source;
    const int32_t n = (int32_t)source.size();
    for (int32_t i = 0; i < n; ++i)
    {
        source[i] = (char16_t)rules.convert(source[i]);
        int32_t finished = i;
        bool lamAlef = false;
        if (source[i] == kLamIsolated && i < n - 1)
        {
            // The pairs are listed by isolated form, so the next letter is converted ahead of its
            // turn; a raw U+0627 would not match 0xFE8D.
            source[i + 1] = (char16_t)rules.convert(source[i + 1]);
            for (const LamAlef& pair : kLamAlefs)
                if (source[i + 1] == pair.alef)
                {
                    source[i] = pair.base;
                    // Only the output gets the removal mark. The source keeps the alef, which the
                    // next letter's tests must see before it, and the output keeps its length, so
                    // the mark positions still fit.
                    output[i + 1] = kRemovalMark;
                    lamAlef = true;
                    break;
                }
        }
        // The order of the tests matters, as the final test also accepts medial letters. Three
        // U+0628 in a row convert to 0xFE8F and become 0xFE91 (+2), 0xFE92 (+3) and 0xFE90 (+1).
        if (!IsIgnoredCharacter(source[i]))
        {
            // Presentation forms end at U+FEFF, so the offsets stay within one code unit.
            if (IsMiddleLetter(source.data(), n, i, rules))
                output[i] = (char16_t)(source[i] + 3);
            else if (IsFinishingLetter(source.data(), n, i, rules))
                output[i] = (char16_t)(source[i] + 1);
            else if (IsLeadingLetter(source.data(), n, i, rules))
                output[i] = (char16_t)(source[i] + 2);
        }
        // Steps over the alef already merged into the ligature; a second visit could write a
        // letter form over its removal mark.
        if (lamAlef)
            finished = ++i;
        // The digit '7' becomes 0x0660 + 7 = 0x0667, which is still a decimal digit by category,
        // so Reverse keeps numbers in reading order.
        if (useHinduNumbers && source[finished] >= u'0' && source[finished] <= u'9')
            output[finished] = (char16_t)(kArabicIndicZero + (source[finished] - u'0'));
    }
    // This must precede the reversal, which changes the order and drops the removal marks that the
    // positions count. Without showTashkeel the marks are simply left out.
    if (showTashkeel)
        output = ReturnTashkeel(output, marks);
    return Reverse(output);
}

std::u16string Fix(std::u16string_view text, const ShapingRules& rules, bool showTashkeel, bool useHinduNumbers)
{
    std::u16string result;
    result.reserve(text.size());
    size_t start = 0;
    while (true)
    {
        size_t end = text.find(kLineFeed, start);
        // On the last line the length is npos, which makes substr take the rest of the text.
        size_t length = end == std::u16string_view::npos ? std::u16string_view::npos : end - start;
        result += FixLine(text.substr(start, length), rules, showTashkeel, useHinduNumbers);
        if (end == std::u16string_view::npos)
            break;
        result += kLineFeed;
        // After a trailing line feed this equals the text's size, where substr still gives an
        // empty view, so the last empty line is handled like the others.
        start = end + 1;
    }
    return result;
}
} // namespace Game::ArabicShaping
