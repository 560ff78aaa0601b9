// The tab-separated language table: a language and a context column chosen by name, "@" filled
// in, missing identifiers shown as "?_" and the identifier, carriage returns kept in the last
// cell, the first line a row of its own, GUI contents of the text and the context, and the
// errors of an over-long line, a lookup before Setup and a missing resource.
#include <gtest/gtest.h>

#include "game/framework/PpLanguage.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace pplanguagetest
{
using Game::PpLanguage;

// Feeds small tables to the reader as text and checks what the lookups return. Read splits the
// text into cells, Setup then finds the two columns by their names in the first line, and Get and
// GetGUI look up a row by its identifier, so the calls must come in that order. The table and the
// column indexes are static, so each test starts and ends with Reset.
class LanguageTable : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        PpLanguage::data = nullptr;
        PpLanguage::columnsFirstLine = nullptr;
        PpLanguage::cells = nullptr;
        // -1 stands for no column chosen, the same value Setup leaves for a name it does not find.
        PpLanguage::idxIdLanguage = PpLanguage::idxIdLanguageContext = -1;
        PpLanguage::languageId = nullptr;
    }
};

TEST_F(LanguageTable, ALanguageCellTakesTheValueAndTheContextCellComesAsStored)
{
    PpLanguage::Read(S(u"ID\tes\tcontext\nA\tHola @\tGreets @ by name\nB2\tAdi\u00f3s\tBye\n"));
    PpLanguage::Setup(S(u"es"), S(u"context"));
    EXPECT_EQ(V(PpLanguage::languageId), u"es");
    EXPECT_EQ(PpLanguage::idxIdLanguage, 1);
    EXPECT_EQ(PpLanguage::idxIdLanguageContext, 2);
    struct Case
    {
        const char16_t* id;
        const char16_t* replace;
        bool context;
        const char16_t* text;
    };
    // Identifiers match whole, so "B" does not find "B2". A miss builds "?_" and the identifier
    // before "@" is filled in: "@" with "x" gives "?_@" and then "?_x", while a context lookup
    // skips the filling and stays "?_@".
    for (Case c : {Case{u"A", u"Rosa", false, u"Hola Rosa"}, Case{u"A", u"", false, u"Hola "},
                   Case{u"A", u"Rosa", true, u"Greets @ by name"}, Case{u"B", u"Rosa", false, u"?_B"},
                   Case{u"@", u"x", false, u"?_x"}, Case{u"@", u"x", true, u"?_@"},
                   Case{u"ID", u"", false, u"es"}, Case{u"ID", u"", true, u"context"}})
    {
        SCOPED_TRACE(std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id)));
        EXPECT_EQ(V(PpLanguage::Get(S(c.id), S(c.replace), c.context)), c.text);
    }
    EXPECT_EQ(V(PpLanguage::Get(S(u"B2"))), u"Adi\u00f3s");
    OrmelEngine::GUIContent* content = PpLanguage::GetGUI(S(u"A"), S(u"Ana"));
    EXPECT_EQ(V(content->get_text()), u"Hola Ana");
    EXPECT_EQ(V(content->m_Tooltip), u"Greets @ by name");
}

TEST_F(LanguageTable, CarriageReturnsStayInTheLastCellAndShortLinesLeaveEmptyCells)
{
    PpLanguage::Read(S(u"ID\ten\r\nA\tHello\r\nB\r\nC"));
    PpLanguage::Setup(S(u"en\r"), S(u"none"));
    EXPECT_EQ(PpLanguage::idxIdLanguage, 1) << "the column's name keeps its carriage return";
    EXPECT_EQ(PpLanguage::idxIdLanguageContext, -1);
    EXPECT_EQ(V(PpLanguage::Get(S(u"A"))), u"Hello\r");
    EXPECT_EQ(V(PpLanguage::Get(S(u"B"))), u"?_B") << "the identifier is \"B\\r\"";
    // The line "B\r" has one cell, so its language cell is empty: a found row with empty text, not
    // a miss.
    EXPECT_EQ(V(PpLanguage::Get(S(u"B\r"))), u"");
    EXPECT_EQ(V(PpLanguage::Get(S(u"C"))), u"") << "the last line needs no line feed";
}

TEST_F(LanguageTable, AnOverLongLineALookupBeforeSetupAndAMissingResourceAreErrors)
{
    // The first line sets the width, here two cells, and a third cell has no place.
    EXPECT_EQ(RaisedBy([] { PpLanguage::Read(S(u"ID\ten\nA\tone\ttwo\n")); }), "ArgumentOutOfRangeException");
    Reset();
    PpLanguage::Read(S(u"ID\ten\nA\tone\n"));
    // The row exists but the column index is still -1, so reading the cell raises.
    EXPECT_EQ(RaisedBy([] { PpLanguage::Get(S(u"A")); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(V(PpLanguage::Get(S(u"Z"))), u"?_Z") << "a missing identifier needs no column";
    PpLanguage::Setup(S(u"en"), S(u"context"));
    EXPECT_EQ(RaisedBy([] { PpLanguage::Get(S(u"A"), true); }), "ArgumentOutOfRangeException")
        << "no context column";
    EXPECT_EQ(RaisedBy([] { PpLanguage::Init(); }), "NullReferenceException") << "no resource in this process";
}
} // namespace pplanguagetest
} // namespace frameworktest
