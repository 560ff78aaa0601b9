// The general categories of System.Char from ICU's tables, in the class library's numbering.
#include "platform/script_runtime/corlib/Text/UnicodeCategory.h"

#include <unicode/uchar.h>

#include "platform/script_runtime/corlib/Text/Char.h"

namespace brevix {

// Looks at one UTF-16 code unit by itself. Both halves of a surrogate pair therefore give
// Surrogate, whatever character the pair encodes; the category of the full code point cannot be
// had from here.
UnicodeCategory GetUnicodeCategory(char16_t c) {
    // ICU numbers the categories in another order; the class library's order is part of the
    // script interface (scripts compare and store the numbers).
    switch (static_cast<UCharCategory>(u_charType(c))) {
    // Each category is mapped by name because no fixed offset links the two numberings: 'A' is 1
    // in ICU and 0 here, while '_' is 22 in ICU and 18 here.
    case U_UPPERCASE_LETTER: return UnicodeCategory::UppercaseLetter;
    case U_LOWERCASE_LETTER: return UnicodeCategory::LowercaseLetter;
    case U_TITLECASE_LETTER: return UnicodeCategory::TitlecaseLetter;
    case U_MODIFIER_LETTER: return UnicodeCategory::ModifierLetter;
    case U_OTHER_LETTER: return UnicodeCategory::OtherLetter;
    // The three marks also differ in order: ICU puts enclosing marks before the combining spacing
    // ones, the enum after them.
    case U_NON_SPACING_MARK: return UnicodeCategory::NonSpacingMark;
    case U_COMBINING_SPACING_MARK: return UnicodeCategory::SpacingCombiningMark;
    case U_ENCLOSING_MARK: return UnicodeCategory::EnclosingMark;
    // Only decimal digits such as '5' come here, as 8. A Roman numeral character like U+2167 is
    // LetterNumber, and a superscript two is OtherNumber.
    case U_DECIMAL_DIGIT_NUMBER: return UnicodeCategory::DecimalDigitNumber;
    case U_LETTER_NUMBER: return UnicodeCategory::LetterNumber;
    case U_OTHER_NUMBER: return UnicodeCategory::OtherNumber;
    // Covers the plain space and U+00A0, but not tab or line feed: those are Control, so this
    // category alone is no test for white space.
    case U_SPACE_SEPARATOR: return UnicodeCategory::SpaceSeparator;
    case U_LINE_SEPARATOR: return UnicodeCategory::LineSeparator;
    case U_PARAGRAPH_SEPARATOR: return UnicodeCategory::ParagraphSeparator;
    case U_CONTROL_CHAR: return UnicodeCategory::Control;
    case U_FORMAT_CHAR: return UnicodeCategory::Format;
    case U_SURROGATE: return UnicodeCategory::Surrogate;
    case U_PRIVATE_USE_CHAR: return UnicodeCategory::PrivateUse;
    case U_CONNECTOR_PUNCTUATION: return UnicodeCategory::ConnectorPunctuation;
    case U_DASH_PUNCTUATION: return UnicodeCategory::DashPunctuation;
    // ICU's start and end are the enum's open and close: '(' gives 20 and ')' gives 21. Quotation
    // marks with a direction, such as U+00AB and U+00BB, take the initial and final cases instead.
    case U_START_PUNCTUATION: return UnicodeCategory::OpenPunctuation;
    case U_END_PUNCTUATION: return UnicodeCategory::ClosePunctuation;
    case U_INITIAL_PUNCTUATION: return UnicodeCategory::InitialQuotePunctuation;
    case U_FINAL_PUNCTUATION: return UnicodeCategory::FinalQuotePunctuation;
    case U_OTHER_PUNCTUATION: return UnicodeCategory::OtherPunctuation;
    case U_MATH_SYMBOL: return UnicodeCategory::MathSymbol;
    // ASCII symbols spread over several categories: '$' is CurrencySymbol, '+' MathSymbol and '^'
    // ModifierSymbol, while '%' counts as OtherPunctuation.
    case U_CURRENCY_SYMBOL: return UnicodeCategory::CurrencySymbol;
    case U_MODIFIER_SYMBOL: return UnicodeCategory::ModifierSymbol;
    case U_OTHER_SYMBOL: return UnicodeCategory::OtherSymbol;
    // ICU's category for unassigned code points has no case of its own and lands here, as does
    // U+FFFF. The switch therefore returns a defined category for any input.
    default: return UnicodeCategory::OtherNotAssigned;
    }
}

// The brevix:: qualifier is needed: inside a member of Char the bare name finds this same method
// first, and the call would recurse without end.
UnicodeCategory Char::GetUnicodeCategory(char16_t c) { return brevix::GetUnicodeCategory(c); }

// Describes the enum to scripts under its System.Globalization name. The entries are the same
// thirty as in the header, 0 to 29 and in the same order; a change to the enum has to be carried
// through here and through the switch above.
BREVIX_DEFINE_ENUM(brevix::UnicodeCategory, kCorlibImageName, "System.Globalization", "UnicodeCategory") {
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, UppercaseLetter);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, LowercaseLetter);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, TitlecaseLetter);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, ModifierLetter);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, OtherLetter);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, NonSpacingMark);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, SpacingCombiningMark);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, EnclosingMark);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, DecimalDigitNumber);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, LetterNumber);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, OtherNumber);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, SpaceSeparator);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, LineSeparator);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, ParagraphSeparator);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, Control);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, Format);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, Surrogate);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, PrivateUse);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, ConnectorPunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, DashPunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, OpenPunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, ClosePunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, InitialQuotePunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, FinalQuotePunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, OtherPunctuation);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, MathSymbol);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, CurrencySymbol);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, ModifierSymbol);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, OtherSymbol);
    BREVIX_ENUM_VALUE(brevix::UnicodeCategory, OtherNotAssigned);
}

} // namespace brevix
