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

// The letter table in its order: the name of the letter's constant, the name of its isolated
// form's constant (the two differ only for U+0649), the letter, its isolated presentation form,
// and which libraries have it (FIRST: only ArabicSupport; BOTH: OrmelArabicSupport too).
#define ORMEL_ARABIC_LETTERS(X) \
    X(Hamza, Hamza, 0x0621, 0xFE80, FIRST)             \
    X(Alef, Alef, 0x0627, 0xFE8D, BOTH)                \
    X(AlefHamza, AlefHamza, 0x0623, 0xFE83, BOTH)      \
    X(WawHamza, WawHamza, 0x0624, 0xFE85, FIRST)       \
    X(AlefMaksoor, AlefMaksoor, 0x0625, 0xFE87, BOTH)  \
    X(AlefMagsora, AlefMakgora, 0x0649, 0xFEEF, BOTH)  \
    X(HamzaNabera, HamzaNabera, 0x0626, 0xFE89, BOTH)  \
    X(Ba, Ba, 0x0628, 0xFE8F, BOTH)                    \
    X(Ta, Ta, 0x062A, 0xFE95, BOTH)                    \
    X(Tha2, Tha2, 0x062B, 0xFE99, BOTH)                \
    X(Jeem, Jeem, 0x062C, 0xFE9D, BOTH)                \
    X(H7aa, H7aa, 0x062D, 0xFEA1, BOTH)                \
    X(Khaa2, Khaa2, 0x062E, 0xFEA5, BOTH)              \
    X(Dal, Dal, 0x062F, 0xFEA9, BOTH)                  \
    X(Thal, Thal, 0x0630, 0xFEAB, BOTH)                \
    X(Ra2, Ra2, 0x0631, 0xFEAD, BOTH)                  \
    X(Zeen, Zeen, 0x0632, 0xFEAF, BOTH)                \
    X(Seen, Seen, 0x0633, 0xFEB1, BOTH)                \
    X(Sheen, Sheen, 0x0634, 0xFEB5, BOTH)              \
    X(S9a, S9a, 0x0635, 0xFEB9, BOTH)                  \
    X(Dha, Dha, 0x0636, 0xFEBD, BOTH)                  \
    X(T6a, T6a, 0x0637, 0xFEC1, BOTH)                  \
    X(T6ha, T6ha, 0x0638, 0xFEC5, BOTH)                \
    X(Ain, Ain, 0x0639, 0xFEC9, BOTH)                  \
    X(Gain, Gain, 0x063A, 0xFECD, BOTH)                \
    X(Fa, Fa, 0x0641, 0xFED1, BOTH)                    \
    X(Gaf, Gaf, 0x0642, 0xFED5, BOTH)                  \
    X(Kaf, Kaf, 0x0643, 0xFED9, BOTH)                  \
    X(Lam, Lam, 0x0644, 0xFEDD, BOTH)                  \
    X(Meem, Meem, 0x0645, 0xFEE1, BOTH)                \
    X(Noon, Noon, 0x0646, 0xFEE5, BOTH)                \
    X(Ha, Ha, 0x0647, 0xFEE9, BOTH)                    \
    X(Waw, Waw, 0x0648, 0xFEED, BOTH)                  \
    X(Ya, Ya, 0x064A, 0xFEF1, BOTH)                    \
    X(AlefMad, AlefMad, 0x0622, 0xFE81, BOTH)          \
    X(TaMarboota, TaMarboota, 0x0629, 0xFE93, BOTH)    \
    X(PersianPe, PersianPe, 0x067E, 0xFB56, FIRST)     \
    X(PersianChe, PersianChe, 0x0686, 0xFB7A, FIRST)   \
    X(PersianZe, PersianZe, 0x0698, 0xFB8A, FIRST)     \
    X(PersianGaf, PersianGaf, 0x06AF, 0xFB92, FIRST)

// Keeps its arguments when the second library has the letter.
#define ORMEL_ARABIC_IN_SECOND_BOTH(...) __VA_ARGS__
#define ORMEL_ARABIC_IN_SECOND_FIRST(...)
#define ORMEL_ARABIC_IS_FIRST_ONLY_BOTH false
#define ORMEL_ARABIC_IS_FIRST_ONLY_FIRST true

namespace Game::ArabicShaping
{
struct LetterRow
{
    char16_t from;
    char16_t to;
    // The second library's table leaves the row out.
    bool firstVariantOnly;
};
// The 40 rows of ORMEL_ARABIC_LETTERS.
extern const LetterRow kLetterRows[40];

struct ShapingRules
{
    // The variant's ArabicTable::Convert.
    int32_t (*convert)(int32_t code);
    // Isolated forms of the letters that join the letter before them but never the one after.
    std::u16string_view rightJoining;
    // Whether a following carriage return stops the medial form. A hamza, which joins neither
    // side, stops every joining form in both variants.
    bool medialStopsAtReturn;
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
