// Unicode categories and invariant case mapping of System.Char, from ICU's tables.
#include "platform/script_runtime/corlib/Text/Char.h"

#include <unicode/uchar.h>

namespace brevix {

namespace {
bool InCategories(char16_t c, uint32_t mask) { return (U_MASK(u_charType(c)) & mask) != 0; }

constexpr uint32_t kLetters = U_GC_LU_MASK | U_GC_LL_MASK | U_GC_LT_MASK | U_GC_LM_MASK | U_GC_LO_MASK;
constexpr uint32_t kPunctuation =
    U_GC_PC_MASK | U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PI_MASK | U_GC_PF_MASK | U_GC_PO_MASK;
constexpr uint32_t kSeparators = U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK;

// The invariant culture leaves dotless i and dotted capital I alone, so that changing
// case never turns one letter into another of a different alphabet's convention.
UChar32 UpperOf(UChar32 c) { return c == 0x0131 ? c : u_toupper(c); }
UChar32 LowerOf(UChar32 c) { return c == 0x0130 ? c : u_tolower(c); }
} // namespace

bool Char::IsDigit(char16_t c) { return InCategories(c, U_GC_ND_MASK); }
bool Char::IsLetter(char16_t c) { return InCategories(c, kLetters); }
bool Char::IsLetterOrDigit(char16_t c) { return InCategories(c, kLetters | U_GC_ND_MASK); }
bool Char::IsUpper(char16_t c) { return InCategories(c, U_GC_LU_MASK); }
bool Char::IsLower(char16_t c) { return InCategories(c, U_GC_LL_MASK); }
bool Char::IsPunctuation(char16_t c) { return InCategories(c, kPunctuation); }

bool Char::IsWhiteSpace(char16_t c) {
    if (c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0) return true;
    return c > 0xFF && InCategories(c, kSeparators);
}

char16_t Char::ToUpperInvariant(char16_t c) {
    UChar32 m = UpperOf(c);
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

char16_t Char::ToLowerInvariant(char16_t c) {
    UChar32 m = LowerOf(c);
    return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

namespace detail {
void MapCaseInvariant(char16_t* chars, size_t length, bool upper) {
    for (size_t i = 0; i < length; ++i) {
        char16_t c = chars[i];
        if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(chars[i + 1])) {
            UChar32 cp = U16_GET_SUPPLEMENTARY(c, chars[i + 1]);
            UChar32 m = upper ? UpperOf(cp) : LowerOf(cp);
            // Simple mappings stay in their plane; anything else keeps the text's length.
            if (m > 0xFFFF) {
                chars[i] = U16_LEAD(m);
                chars[i + 1] = U16_TRAIL(m);
            }
            ++i;
            continue;
        }
        UChar32 m = upper ? UpperOf(c) : LowerOf(c);
        if (m <= 0xFFFF) chars[i] = static_cast<char16_t>(m);
    }
}
} // namespace detail

} // namespace brevix
