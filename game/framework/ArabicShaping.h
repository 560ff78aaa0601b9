#pragma once
// What the two Arabic shaping libraries of the game share: the letter table, the joining tests,
// the passes of one line (diacritics out, contextual forms and lam-alef ligatures, diacritics
// back, the reversal for left-to-right drawing) and the split into lines. The renderers draw
// one glyph per code unit from left to right and know nothing of joining, so the shaped text
// holds presentation forms in drawing order.
//
// The variants differ only in their tables and one test; `ShapingRules` carries the
// difference, and each variant's script classes (ArabicSupport.h, OrmelArabicSupport.h) run
// these passes with their own rules and settings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game::ArabicShaping
{
struct LetterRow
{
    char16_t from;
    char16_t to;
    // The second variant's table leaves the row out.
    bool firstVariantOnly;
};
// The 40 letters with their isolated presentation forms, in the table's order.
extern const LetterRow kLetterRows[40];

struct ShapingRules
{
    // The variant's ArabicTable::Convert.
    int32_t (*convert)(int32_t code);
    // Isolated forms of the letters that join the letter before them but never the one after.
    std::u16string_view rightJoining;
    // Whether a following carriage return or hamza stops the medial form.
    bool medialStopsAtReturnAndHamza;
};

struct TashkeelMark
{
    char16_t tashkeel;
    int32_t position;
};

// The Unicode general categories the tests use.
bool IsPunctuation(char16_t c);
bool IsSymbol(char16_t c);
bool IsNumber(char16_t c);
bool IsLowerOrUpper(char16_t c);
bool IsPresentationForm(char16_t c);

bool IsIgnoredCharacter(char16_t ch);
// The joining tests at index of letters[0..n), as the shaping pass sees the line: converted up to
// index, input code points after it.
bool IsMiddleLetter(const char16_t* letters, int32_t n, int32_t index, const ShapingRules& rules);
bool IsFinishingLetter(const char16_t* letters, int32_t n, int32_t index, const ShapingRules& rules);
bool IsLeadingLetter(const char16_t* letters, int32_t n, int32_t index, const ShapingRules& rules);

// The line without its diacritics (U+064B-U+0653); marks receives each removed one with its
// index in the line.
std::u16string RemoveTashkeel(std::u16string_view line, std::vector<TashkeelMark>& marks);
// The letters with every mark back at its recorded index (marks in ascending order of index,
// as RemoveTashkeel records them; a mark whose index is never reached follows the letters).
std::u16string ReturnTashkeel(std::u16string_view letters, const std::vector<TashkeelMark>& marks);
// The line in drawing order: reversed, with runs of Latin letters, digits and symbols kept in
// reading order, brackets mirrored and every U+FFFF dropped.
std::u16string Reverse(std::u16string_view letters);
std::u16string FixLine(std::u16string_view line, const ShapingRules& rules, bool showTashkeel, bool useHinduNumbers);
// Every line (split at line feeds, empty ones included) shaped on its own, in the same order.
std::u16string Fix(std::u16string_view text, const ShapingRules& rules, bool showTashkeel, bool useHinduNumbers);
} // namespace Game::ArabicShaping
