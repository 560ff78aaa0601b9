// Arabic letter shaping of both libraries: contextual forms and lam-alef ligatures, the
// reversal with its left-to-right runs and mirrored brackets, diacritics dropped or put back,
// Arabic-Indic digits, lines, and where the second library's table and medial test differ.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/framework/ArabicSupport.h"
#include "game/framework/OrmelArabicSupport.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace
{
namespace Full = Game::ArabicSupport;
namespace Short = Game::OrmelArabicSupport;

// Each test starts from the settings a process starts with.
class ArabicShaping : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Full::ArabicFixerTool::showTashkeel = true;
        Full::ArabicFixerTool::useHinduNumbers = false;
        Short::ArabicFixer::ShowTashkeel();
        Short::ArabicFixer::UseDefaultNumbers();
    }
    void TearDown() override { SetUp(); }

    static std::u16string Fix(std::u16string_view text, bool showTashkeel = false, bool useHinduNumbers = false)
    {
        return V(Full::ArabicFixer::Fix(S(text), showTashkeel, useHinduNumbers));
    }
    static std::u16string FixShort(std::u16string_view text) { return V(Short::ArabicFixer::Fix(S(text))); }
};

struct Case
{
    const char* what;
    std::u16string_view input;
    std::u16string_view shaped;
};

// The enumeration's constants by name.
std::map<std::string, int64_t> Constants(brevix::Class* enumeration)
{
    std::map<std::string, int64_t> constants;
    for (const brevix::Field* field : brevix::ClassFields(enumeration))
        if (field->hasConstant)
            constants[field->name] = field->constantValue;
    return constants;
}

// Each general letter's constant goes through the library's table to the isolated form's
// constant of the same place, and the two enumerations differ only in U+0649's name.
template <class Table, class General, class Isolated>
void ExpectTableMatchesConstants(size_t letters)
{
    std::map<std::string, int64_t> general = Constants(brevix::ClassOf<General>());
    std::map<std::string, int64_t> isolated = Constants(brevix::ClassOf<Isolated>());
    ASSERT_EQ(general.size(), letters);
    ASSERT_EQ(isolated.size(), letters);
    EXPECT_EQ(general.count("AlefMagsora"), 1u);
    EXPECT_EQ(isolated.count("AlefMakgora"), 1u);
    for (const auto& [name, code] : general)
    {
        const std::string isolatedName = name == "AlefMagsora" ? "AlefMakgora" : name;
        ASSERT_EQ(isolated.count(isolatedName), 1u) << name;
        EXPECT_EQ(Table::get_ArabicMapper()->Convert((int32_t)code), isolated[isolatedName]) << name;
    }
    EXPECT_EQ(Table::mapList->get_Count(), (int32_t)letters);
}

void ExpectShaped(const Case& c, const std::u16string& shaped)
{
    EXPECT_EQ(shaped, c.shaped) << c.what << ": " << Hex(shaped) << " instead of " << Hex(c.shaped);
}
} // namespace

TEST_F(ArabicShaping, LettersTakeTheirFormsAndLinesComeBackReversed)
{
    const Case cases[] = {
        {"beh alef", u"\u0628\u0627", u"\uFE8E\uFE91"},
        {"lam alef at a word start", u"\u0644\u0627", u"\uFEFB"},
        {"lam alef after a joining letter", u"\u0628\u0644\u0627", u"\uFEFC\uFE91"},
        {"lam alef with madda", u"\u0644\u0622", u"\uFEF5"},
        {"lam alef with madda after beh", u"\u0628\u0644\u0622", u"\uFEF6\uFE91"},
        {"beh, medial beh, alef", u"\u0628\u0628\u0627", u"\uFE8E\uFE92\uFE91"},
        {"a one-letter word", u"\u0628", u"\u0628"},
        {"alef with madda starting a word", u"\u0622\u0628", u"\u0628\u0622"},
        {"two words", u"\u0628\u0627 \u062F", u"\u062F \uFE8E\uFE91"},
        {"Latin words and spaces", u"Hello world", u"Hello world"},
        {"a comma ends the run", u"Hello, world!", u"world! Hello,"},
        {"digits", u"2015", u"2015"},
        {"a Latin word between Arabic ones", u"\u0628 abc \u062F", u"\u062F abc \u0628"},
        {"brackets mirror", u"\u0628 (\u0628)", u"(\u0628) \u0628"},
        {"a carriage return moves to the front", u"\u0628\u0627\r", u"\r\uFE8E\uFE91"},
        {"a surrogate pair keeps its order", u"\u0628 \U0001F600", u"\U0001F600 \u0628"},
        {"U+FFFF disappears and ends a run", u"a\uFFFFb", u"ba"},
        {"lines keep their order", u"\u0628\u0627\n\u062F\n", u"\uFE8E\uFE91\n\u062F\n"},
        {"three lines", u"a b\n\u0628\u0627\nc", u"a b\n\uFE8E\uFE91\nc"},
        {"empty", u"", u""},
        {"a single line feed", u"\n", u"\n"},
    };
    for (const Case& c : cases)
        ExpectShaped(c, Fix(c.input));
    EXPECT_EQ(RaisedBy([] { Full::ArabicFixer::Fix(nullptr, false, false); }), "NullReferenceException");
}

TEST_F(ArabicShaping, DigitsAndDiacriticsFollowTheSettings)
{
    EXPECT_EQ(Fix(u"\u0628 2015", false, true), u"\u0662\u0660\u0661\u0665 \u0628");
    EXPECT_EQ(Fix(u"\u0628 2015", false, false), u"2015 \u0628");
    // Beh fatha alef shadda: the one-argument form drops both marks (and turns digits Hindu),
    // the kept marks stand directly before the letter they followed.
    const std::u16string_view marked = u"\u0628\u064E\u0627\u0651 7";
    EXPECT_EQ(V(Full::ArabicFixer::Fix(S(marked))), u"\u0667 \uFE8E\uFE91");
    EXPECT_FALSE(Full::ArabicFixerTool::showTashkeel);
    EXPECT_TRUE(Full::ArabicFixerTool::useHinduNumbers);
    EXPECT_EQ(Fix(marked, true, false), u"7 \u0651\uFE8E\u064E\uFE91");
    // The settings stay for the next caller.
    EXPECT_EQ(V(Full::ArabicFixerTool::Fix(S(marked))), u"7 \u0651\uFE8E\u064E\uFE91");
    // A mark at the start of a line stands first again before the reversal, last after it.
    EXPECT_EQ(Fix(u"\u064E\u0628", true, false), u"\u0628\u064E");
}

TEST_F(ArabicShaping, TheStepsWorkOnTheirOwn)
{
    auto* marks = brevix::List<Full::TashkeelLocation*>::Create();
    EXPECT_EQ(V(Full::ArabicFixerTool::RemoveTashkeel(S(u"\u0628\u064E\u0627\u0651"), marks)), u"\u0628\u0627");
    ASSERT_EQ(marks->get_Count(), 2);
    EXPECT_EQ(marks->get_Item(0)->tashkeel, u'\u064E');
    EXPECT_EQ(marks->get_Item(0)->position, 1);
    EXPECT_EQ(marks->get_Item(1)->position, 3);
    brevix::Array<char16_t>* letters = brevix::NewArray<char16_t>(2);
    (*letters)[0] = u'x';
    (*letters)[1] = u'y';
    brevix::Array<char16_t>* back = Full::ArabicFixerTool::ReturnTashkeel(letters, marks);
    EXPECT_EQ(std::u16string(back->data(), back->Count()), u"x\u064Ey\u0651");

    EXPECT_EQ(Full::ArabicTable::get_ArabicMapper()->Convert(0x0628), 0xFE8F);
    EXPECT_EQ(Full::ArabicTable::get_ArabicMapper()->Convert(0x06AF), 0xFB92);
    EXPECT_EQ(Full::ArabicTable::get_ArabicMapper()->Convert(0x0640), 0x0640); // tatweel is not in the table
    EXPECT_EQ(Short::ArabicTable::get_ArabicMapper()->Convert(0x0621), 0x0621);
    ExpectTableMatchesConstants<Full::ArabicTable, Full::GeneralArabicLetters, Full::IsolatedArabicLetters>(40);
    ExpectTableMatchesConstants<Short::ArabicTable, Short::GeneralArabicLetters, Short::IsolatedArabicLetters>(34);

    EXPECT_TRUE(Full::ArabicFixerTool::IsIgnoredCharacter(u'a'));
    EXPECT_TRUE(Full::ArabicFixerTool::IsIgnoredCharacter(u'\u0628')); // not a presentation form
    EXPECT_FALSE(Full::ArabicFixerTool::IsIgnoredCharacter(u'\uFE8F'));
    // Isolated beh, beh, beh with a capital A after: the A stops only the medial form.
    brevix::Array<char16_t>* source = brevix::NewArray<char16_t>(3);
    (*source)[0] = u'\uFE8F';
    (*source)[1] = u'\uFE8F';
    (*source)[2] = u'A';
    EXPECT_FALSE(Full::ArabicFixerTool::IsMiddleLetter(source, 1));
    EXPECT_TRUE(Full::ArabicFixerTool::IsFinishingLetter(source, 1));
    EXPECT_TRUE(Full::ArabicFixerTool::IsLeadingLetter(source, 0));
    EXPECT_FALSE(Full::ArabicFixerTool::IsFinishingLetter(source, 0));
    EXPECT_EQ(RaisedBy([&] { Full::ArabicFixerTool::IsLeadingLetter(source, 3); }), "IndexOutOfRangeException");
}

TEST_F(ArabicShaping, TheSecondLibraryKeepsSixLettersAndItsOwnMedialTest)
{
    // Waw with hamza and the Persian pe, che, jeh and gaf keep their code points there and still
    // join the beh after them (the hamza, which keeps its code point too, joins nothing: below).
    for (char16_t letter : {u'\u0624', u'\u067E', u'\u0686', u'\u0698', u'\u06AF'})
    {
        SCOPED_TRACE(static_cast<int>(letter));
        EXPECT_EQ(FixShort(std::u16string{letter, u'\u0628'}), (std::u16string{u'\uFE90', letter}));
    }
    // The full table shapes them: pe takes its initial form, jeh joins no letter after it.
    EXPECT_EQ(Fix(u"\u067E\u0628"), u"\uFE90\uFB58");
    EXPECT_EQ(Fix(u"\u06AF\u0628"), u"\uFE90\uFB94");
    EXPECT_EQ(Fix(u"\u0698\u0628"), u"\u0628\u0698");
    // A carriage return after a letter stops the medial form only in the full library.
    EXPECT_EQ(Fix(u"\u0628\u0628\r"), u"\r\uFE90\uFE91");
    EXPECT_EQ(FixShort(u"\u0628\u0628\r"), u"\r\uFE92\uFE91");
    // Waw with hamza joins the letter before it only in the full library's right-joining set.
    EXPECT_EQ(Fix(u"\u0628\u0624\u0628"), u"\u0628\uFE86\uFE91");
    EXPECT_EQ(FixShort(u"\u0628\u0624\u0628"), u"\uFE90\u0624\uFE91");
}

TEST_F(ArabicShaping, TheSecondLibrarysSwitchesHoldForEveryLaterCaller)
{
    Short::ArabicFixer::UseHinduNumbers();
    EXPECT_EQ(FixShort(u"\u0628 12"), u"\u0661\u0662 \u0628");
    EXPECT_EQ(FixShort(u"3"), u"\u0663");
    Short::ArabicFixer::UseDefaultNumbers();
    EXPECT_EQ(FixShort(u"3"), u"3");
    Short::ArabicFixer::HideTashkeel();
    EXPECT_EQ(FixShort(u"\u0628\u064E\u0627"), u"\uFE8E\uFE91");
    Short::ArabicFixer::ShowTashkeel();
    EXPECT_EQ(FixShort(u"\u0628\u064E\u0627"), u"\uFE8E\u064E\uFE91");
    // Its settings are its own: the full library's calls leave them alone.
    Fix(u"x", false, true);
    EXPECT_EQ(FixShort(u"3"), u"3");
}

TEST_F(ArabicShaping, AHamzaJoinsNeitherTheLetterBeforeItNorTheOneAfterInEitherLibrary)
{
    // The hamza is a non-joining letter: the letter before it takes the form it would take at a
    // word's end, the letter after it the form it would take at a word's start.
    const Case cases[] = {
        {"sheen yeh hamza: final yeh, not medial", u"\u0634\u064A\u0621", u"\u0621\uFEF2\uFEB7"},
        {"dal feh hamza: isolated feh, not initial", u"\u062F\u0641\u0621", u"\u0621\u0641\u062F"},
        {"hamza beh: isolated beh, not final", u"\u0621\u0628", u"\u0628\u0621"},
        {"beh hamza beh: both isolated", u"\u0628\u0621\u0628", u"\u0628\u0621\u0628"},
        {"beh beh hamza beh beh", u"\u0628\u0628\u0621\u0628\u0628", u"\uFE90\uFE91\u0621\uFE90\uFE91"},
    };
    for (const Case& c : cases)
    {
        ExpectShaped(c, Fix(c.input));
        ExpectShaped(c, FixShort(c.input));
    }
}
} // namespace frameworktest
