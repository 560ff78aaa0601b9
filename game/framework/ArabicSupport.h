#pragma once
// The shaping library the localisation manager uses for Arabic string entries: a 40-letter
// table (hamza, waw with hamza and four Persian letters included), with both settings given to
// each call of ArabicFixer::Fix. The settings stay for every later caller of this variant.
//
//   String* shown = ArabicSupport::ArabicFixer::Fix(text);              // no diacritics, Hindu digits
//   String* kept = ArabicSupport::ArabicFixer::Fix(text, true, false);  // diacritics, ASCII digits
#include <cstdint>

#include "game/framework/ArabicShaping.h"
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace Game::ArabicSupport
{
// The letter constants: the 40 letters of this library's table and their isolated forms.
enum class GeneralArabicLetters : int32_t
{
#define ORMEL_GENERAL_LETTER(general, isolated, from, to, libraries) general = from,
    ORMEL_ARABIC_LETTERS(ORMEL_GENERAL_LETTER)
#undef ORMEL_GENERAL_LETTER
};

enum class IsolatedArabicLetters : int32_t
{
#define ORMEL_ISOLATED_LETTER(general, isolated, from, to, libraries) isolated = to,
    ORMEL_ARABIC_LETTERS(ORMEL_ISOLATED_LETTER)
#undef ORMEL_ISOLATED_LETTER
};

// One row of the letter table: the letter and its isolated presentation form.
struct ArabicMapping : brevix::Object
{
    int32_t from;
    int32_t to;

    void ctor(int32_t from, int32_t to);
    BREVIX_CLASS(ArabicMapping)
};

// The letter table, built on the first conversion and kept for the process.
struct ArabicTable : brevix::Object
{
    static brevix::List<ArabicMapping*>* mapList;
    static ArabicTable* arabicMapper;

    // Fills mapList.
    void ctor();
    static ArabicTable* get_ArabicMapper();
    // The isolated form of a letter of the table; any other code unchanged.
    int32_t Convert(int32_t toBeConverted);
    BREVIX_CLASS(ArabicTable)
};

// A removed diacritic and its index in the line before removal.
struct TashkeelLocation : brevix::Object
{
    char16_t tashkeel;
    int32_t position;

    void ctor(char16_t tashkeel, int32_t position);
    BREVIX_CLASS(TashkeelLocation)
};

// The passes of the shaping with this variant's settings. A null text raises
// System.NullReferenceException.
struct ArabicFixerTool : brevix::Object
{
    // Diacritics are put back after shaping; initially true.
    static bool showTashkeel;
    // ASCII digits become Arabic-Indic digits; initially false.
    static bool useHinduNumbers;

    // Every line shaped under the current settings.
    static brevix::String* Fix(brevix::String* str);
    static brevix::String* FixLine(brevix::String* str);
    static brevix::String* RemoveTashkeel(brevix::String* str, brevix::List<TashkeelLocation*>* tashkeelLocation);
    static brevix::Array<char16_t>* ReturnTashkeel(brevix::Array<char16_t>* letters,
                                                  brevix::List<TashkeelLocation*>* tashkeelLocation);
    static bool IsIgnoredCharacter(char16_t ch);
    static bool IsMiddleLetter(brevix::Array<char16_t>* letters, int32_t index);
    static bool IsFinishingLetter(brevix::Array<char16_t>* letters, int32_t index);
    static bool IsLeadingLetter(brevix::Array<char16_t>* letters, int32_t index);
    BREVIX_CLASS(ArabicFixerTool)
};

struct ArabicFixer : brevix::Object
{
    // Fix(str, false, true).
    static brevix::String* Fix(brevix::String* str);
    // Keeps both settings for the calls that follow and shapes the text.
    static brevix::String* Fix(brevix::String* str, bool showTashkeel, bool useHinduNumbers);
    BREVIX_CLASS(ArabicFixer)
};
} // namespace Game::ArabicSupport

BREVIX_ENUM_DECL(Game::ArabicSupport::GeneralArabicLetters)
BREVIX_ENUM_DECL(Game::ArabicSupport::IsolatedArabicLetters)
