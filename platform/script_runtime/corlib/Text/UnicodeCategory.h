#pragma once
// System.Globalization.UnicodeCategory: the general category of a UTF-16 code unit, from
// ICU's character database. A lone surrogate is Surrogate; a code unit that is no
// character (U+FFFF and the other noncharacters, unassigned code points) is OtherNotAssigned.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace brevix {

enum class UnicodeCategory : int32_t {
    UppercaseLetter = 0,
    LowercaseLetter = 1,
    TitlecaseLetter = 2,
    ModifierLetter = 3,
    OtherLetter = 4,
    NonSpacingMark = 5,
    SpacingCombiningMark = 6,
    EnclosingMark = 7,
    DecimalDigitNumber = 8,
    LetterNumber = 9,
    OtherNumber = 10,
    SpaceSeparator = 11,
    LineSeparator = 12,
    ParagraphSeparator = 13,
    Control = 14,
    Format = 15,
    Surrogate = 16,
    PrivateUse = 17,
    ConnectorPunctuation = 18,
    DashPunctuation = 19,
    OpenPunctuation = 20,
    ClosePunctuation = 21,
    InitialQuotePunctuation = 22,
    FinalQuotePunctuation = 23,
    OtherPunctuation = 24,
    MathSymbol = 25,
    CurrencySymbol = 26,
    ModifierSymbol = 27,
    OtherSymbol = 28,
    OtherNotAssigned = 29,
};

// char.GetUnicodeCategory(c); Char::GetUnicodeCategory forwards here.
UnicodeCategory GetUnicodeCategory(char16_t c);

} // namespace brevix

BREVIX_ENUM_DECL(brevix::UnicodeCategory)
