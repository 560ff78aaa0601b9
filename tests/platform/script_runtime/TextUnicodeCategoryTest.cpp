// char.GetUnicodeCategory: ICU's general categories in the class library's numbering, also
// through the method System.Char describes.
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/Char.h"
#include "tests/platform/script_runtime/TextTestSupport.h"

namespace ttext {
using brevix::UnicodeCategory;

// Runs one table of UTF-16 code units through two routes, a direct call and a call through the
// method's runtime description, and expects both to give the same category. Each row also pins the
// enum member to its integer, because the described call hands back a boxed value that is read as
// a plain number. The method is looked up once before the loop and has to exist for the loop to
// run.
TEST(CharMembers, UnicodeCategoriesInTheClassLibrarysNumbering) {
    struct Case {
        char16_t c;
        UnicodeCategory category;
        int32_t number;
    };
    // Numbers 3, 6, 7, 9, 12 and 13 have no row, so a change to those members would pass here
    // unnoticed.
    const Case cases[] = {
        {u'A', UnicodeCategory::UppercaseLetter, 0},
        {u'a', UnicodeCategory::LowercaseLetter, 1},
        {u'\u01c5', UnicodeCategory::TitlecaseLetter, 2},
        {u'\u0628', UnicodeCategory::OtherLetter, 4},          // beh
        {u'\ufe91', UnicodeCategory::OtherLetter, 4},          // beh, initial form
        {u'\u064e', UnicodeCategory::NonSpacingMark, 5},       // fatha
        {u'7', UnicodeCategory::DecimalDigitNumber, 8},
        {u'\u0662', UnicodeCategory::DecimalDigitNumber, 8},   // Arabic-Indic two
        {u'\u00bd', UnicodeCategory::OtherNumber, 10},
        {u' ', UnicodeCategory::SpaceSeparator, 11},
        {u'\r', UnicodeCategory::Control, 14},
        {u'\ufeff', UnicodeCategory::Format, 15},
        {char16_t(0xD83D), UnicodeCategory::Surrogate, 16},
        {u'\ue000', UnicodeCategory::PrivateUse, 17},
        {u'_', UnicodeCategory::ConnectorPunctuation, 18},
        {u'-', UnicodeCategory::DashPunctuation, 19},
        {u'(', UnicodeCategory::OpenPunctuation, 20},
        {u')', UnicodeCategory::ClosePunctuation, 21},
        {u'\u00ab', UnicodeCategory::InitialQuotePunctuation, 22},
        {u'\u00bb', UnicodeCategory::FinalQuotePunctuation, 23},
        {u',', UnicodeCategory::OtherPunctuation, 24},
        {u'<', UnicodeCategory::MathSymbol, 25},
        {u'$', UnicodeCategory::CurrencySymbol, 26},
        {u'^', UnicodeCategory::ModifierSymbol, 27},
        {u'\u00a9', UnicodeCategory::OtherSymbol, 28},
        {char16_t(0xFFFF), UnicodeCategory::OtherNotAssigned, 29},
    };
    const brevix::Method* described =
        brevix::ClassFindMethod(brevix::ClassOf<char16_t>(), "GetUnicodeCategory", 1);
    // Stops the test here on a failed look-up, since the next line reads through the pointer.
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->returnType->klass, brevix::ClassOf<UnicodeCategory>());
    for (const Case& c : cases) {
        // Traced as a number because some rows, such as the lone surrogate 0xD83D, cannot be
        // printed as text.
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(brevix::Char::GetUnicodeCategory(c.c), c.category);
        EXPECT_EQ(static_cast<int32_t>(c.category), c.number);
        // Invoke takes pointers to the argument values, and the row is const, so a writable copy
        // supplies the address.
        char16_t argument = c.c;
        void* args[] = {&argument};
        brevix::Object* exception = nullptr;
        brevix::Object* boxed = brevix::Invoke(described, nullptr, args, &exception);
        ASSERT_EQ(exception, nullptr);
        // The box holds the enum's underlying 32-bit integer, so '7' has to read back as 8.
        EXPECT_EQ(*static_cast<int32_t*>(brevix::Unbox(boxed)), c.number);
    }
}

} // namespace ttext
