// The kit's CSV localisation: the byte reader's lines, key=value texts and comma-separated
// records (quotes, commas and cells over several lines), the table's columns with the mobile
// rows, duplicates and short rows, language selection with its preference, key=value languages,
// and UILocalize on labels refreshed by the broadcast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/uikit/ByteReader.h"
#include "game/uikit/Localization.h"
#include "game/uikit/UIInput.h"
#include "game/uikit/UILabel.h"
#include "game/uikit/UILocalize.h"
#include "game/uikit/UIRoot.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace localizationtest
{
using Game::ByteReader;
using Game::Localization;
using Cells = std::vector<std::string>;

// Copies the text byte for byte, without a terminator, so the reader must go by the array's
// length. A character such as "à" arrives as its two UTF-8 bytes.
brevix::Array<uint8_t>* Bytes(const std::string& text)
{
    auto* bytes = brevix::NewArray<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes->begin());
    return bytes;
}

// Every record of the text, as cells.
std::vector<Cells> Records(const std::string& text)
{
    std::vector<Cells> records;
    ByteReader* reader = ByteReader::Create(Bytes(text));
    // ReadCSV returns null both at the end and at a damaged record, so this helper gives the rows
    // before either and does not tell which it was.
    while (Game::BetterList<brevix::String*>* cells = reader->ReadCSV())
    {
        Cells record;
        // Goes by `size`, since the buffer behind the cells can have spare slots.
        for (int32_t i = 0; i < cells->size; ++i)
            record.push_back(Utf8((*cells->buffer)[i]));
        records.push_back(record);
    }
    return records;
}

// Localisation keeps its state in statics and its language in the stored preferences, and both
// outlive a test. The fixture therefore resets them before and after each one.
class KitLocalization : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // Runs the class's static initialiser again, which puts the statics back to their starting
        // values.
        Localization::cctor();
        // Selecting a language stores it under this key, so a choice left by an earlier test could
        // otherwise decide the language here.
        OrmelEngine::PlayerPrefs::DeleteKey(Text("Language"));
    }
    void TearDown() override
    {
        Localization::cctor();
        OrmelEngine::PlayerPrefs::DeleteKey(Text("Language"));
        UIKitTest::TearDown();
    }
    // The table loaded as the first read would, and the language selected.
    static void LoadTable(const std::string& csv, const char* language)
    {
        // Returns nothing because gtest's ASSERT macros can be used only in void functions.
        ASSERT_TRUE(Localization::LoadCSV(Bytes(csv)));
        // Set by hand, since the table was loaded directly and not by a first read.
        Localization::localizationHasBeenSet = true;
        ASSERT_TRUE(Localization::SelectLanguage(Text(language)));
    }
    static std::string Get(const char* key) { return Utf8(Localization::Get(Text(key))); }
};
} // namespace localizationtest

using namespace localizationtest;

TEST_F(KitLocalization, RecordsKeepQuotedCommasQuotesAndLineBreaks)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<Cells> records;
    };
    // Rules that are easy to miss: an empty cell between two commas is kept, but a trailing comma
    // adds no cell, so "a,b," has two. Blank lines give no record, and a backslash followed by n
    // becomes a line break. A quoted cell still open at the end drops its whole record.
    const Case cases[] = {
        {"doubled quotes", "k,\"say \"\"hi\"\"\",x\n", {{"k", "say \"hi\"", "x"}}},
        {"a quoted comma", "k,\"a, b\"\n", {{"k", "a, b"}}},
        {"a cell over two lines", "k,\"one\ntwo\",z\nn,m\n", {{"k", "one\ntwo", "z"}, {"n", "m"}}},
        {"a trailing comma", "a,b,\n", {{"a", "b"}}},
        {"two commas", "a,,b\n", {{"a", "", "b"}}},
        {"backslash n", "k,one\\ntwo\r\n\r\nl,m", {{"k", "one\ntwo"}, {"l", "m"}}},
        {"a quote left open at the end", "a,b\nk,\"never closed\nstill", {{"a", "b"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.records, Records(c.text));
    }

    // Lines: a carriage return ends the line and leaves its line feed for the next call.
    ByteReader* lines = ByteReader::Create(Bytes("a\r\nb"));
    EXPECT_EQ("a", Utf8(lines->ReadLine(false)));
    EXPECT_EQ("", Utf8(lines->ReadLine(false)));
    EXPECT_EQ("b", Utf8(lines->ReadLine(false)));
    // The end is reported as null, which keeps it apart from an empty line.
    EXPECT_EQ(nullptr, lines->ReadLine(false));
    EXPECT_FALSE(lines->get_canRead());
}

TEST_F(KitLocalization, ADamagedRecordIsReportedWithItsLineAndTheRowsBeforeItStay)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::vector<Cells> records; // the ones before the damage
        const char* error;
    };
    const Case cases[] = {
        {"a quote inside a cell", "a,b\nk,say \"hi,x\nl,m\nn,o\n", {{"a", "b"}}, "line 2: a quote inside an unquoted cell"},
        {"text after a closing quote", "a,b\r\nc,d\r\nk,\"x\"y,z\r\n", {{"a", "b"}, {"c", "d"}},
         "line 3: text follows a closing quote"},
        {"a quoted cell open at the end", "a,b\n\nk,\"never closed\nstill", {{"a", "b"}},
         "line 3: a quoted cell is never closed"},
        {"a stray quote on a cell's second line", "a,b\nk,\"one\ntwo\"x\n", {{"a", "b"}},
         "line 3: text follows a closing quote"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Cells> records;
        // The reader is kept in a variable, since its error has to be read after the loop has
        // ended.
        ByteReader* reader = ByteReader::Create(Bytes(c.text));
        while (Game::BetterList<brevix::String*>* cells = reader->ReadCSV())
        {
            Cells record;
            for (int32_t i = 0; i < cells->size; ++i)
                record.push_back(Utf8((*cells->buffer)[i]));
            records.push_back(record);
        }
        EXPECT_EQ(c.records, records);
        // Must be fatal, because the next line reads the message's text.
        ASSERT_NE(nullptr, reader->mError);
        EXPECT_EQ(c.error, Utf8(reader->mError));
        // Undamaged rows such as "l,m" follow in the first case, but a further call must not
        // resume with them.
        EXPECT_EQ(nullptr, reader->ReadCSV()) << "the reader stays at the damage";
    }
    // An undamaged table leaves no error.
    ByteReader* whole = ByteReader::Create(Bytes("a,\"b\"\"c\"\nd,e\n"));
    // Reads to the end only for the effect on `mError`; the records themselves don't matter here.
    while (whole->ReadCSV() != nullptr)
    {
    }
    EXPECT_EQ(nullptr, whole->mError);

    // The table keeps the rows before the damage and the error names it and the line.
    LogRecorder log;
    const std::string table = "KEY,English,French\nyes,Yes,Oui\nbad,Say \"no,Non\nno,No,Non\n";
    // Loading succeeds in spite of the damage, because a valid header and one row came before it.
    // The name passed here serves to identify the table in the report.
    ASSERT_TRUE(Localization::LoadCSV(Bytes(table), Text("Texts/Kit")));
    Localization::localizationHasBeenSet = true;
    ASSERT_TRUE(Localization::SelectLanguage(Text("French")));
    EXPECT_EQ("Oui", Get("yes"));
    // "bad" is the damaged row itself and "no" the sound row after it. Neither was stored, so each
    // key comes back as its own text.
    EXPECT_EQ("bad", Get("bad"));
    EXPECT_EQ("no", Get("no")) << "nothing after the damage is read";
    EXPECT_EQ(1, log.CountContaining("Localization: the table 'Texts/Kit' is damaged at line 3: a quote inside an "
                                     "unquoted cell; the rows before it are kept."))
        << log.Texts();
}

TEST_F(KitLocalization, KeyValueTextsSkipCommentsAndKeepTheLaterLine)
{
    ByteReader* reader =
        ByteReader::Create(Bytes("// a comment = no\nk = first\nk = later\\nline\nno equals\n= nokey\nnovalue =\n"
                                 "e == v\n"));
    brevix::Dictionary<brevix::String*, brevix::String*>* dict = reader->ReadDictionary();
    // Of seven lines only two keys remain. The comment, the line without "=", the one with an
    // empty key and the one with an empty value add nothing, and the second "k" replaces the
    // first.
    EXPECT_EQ(2, dict->get_Count());
    EXPECT_EQ("later\nline", Utf8(dict->get_Item(Text("k"))));
    // The line is split at the first "=" only: "e == v" gives the key "e" and the value "= v",
    // with the outer spaces trimmed.
    EXPECT_EQ("= v", Utf8(dict->get_Item(Text("e"))));

    // Hands over a finished dictionary as a language of its own, with no CSV columns. It becomes
    // the current language and is written to the preferences at once.
    Localization::Set(Text("German"), dict);
    EXPECT_EQ("later\nline", Get("k"));
    EXPECT_EQ("German", Utf8(Localization::get_language()));
    EXPECT_EQ("German", Utf8(OrmelEngine::PlayerPrefs::GetString(Text("Language"))));
    EXPECT_EQ("missing", Get("missing"));
}

TEST_F(KitLocalization, TheSelectedColumnAnswersWithMobileRowsFirst)
{
    LogRecorder log;
    // The text starts with a UTF-8 byte-order mark, which must not disturb the header. The rows
    // add a missing French cell, a repeated "h", a row with only a key, and a quoted cell with a
    // line break.
    LoadTable("\xEF\xBB\xBFKeys,English,French\n"
              "h,E1,F1\n"
              "short,E only\n"
              "h,E9,F9\n"
              "one\n"
              "w,\"Hello, \"\"you\"\"\",\"Bonjour\nà vous\"\n",
              "French");
    // Only the repeated "h" is reported; the short rows cause no such message.
    EXPECT_EQ(1, log.CountContaining("Unable to add 'h' to the Localization dictionary.\n"
                                     "An element with the same key already exists in the dictionary."))
        << log.Texts();
    EXPECT_EQ("F1", Get("h")) << "the first row wins";
    EXPECT_EQ("short", Get("short")) << "a row without the column gives the key";
    EXPECT_EQ("Bonjour\nà vous", Get("w"));
    EXPECT_EQ("French", Utf8(OrmelEngine::PlayerPrefs::GetString(Text("Language"))));
    brevix::Array<brevix::String*>* known = Localization::get_knownLanguages();
    // The key column is not a language, so three header cells give two languages.
    ASSERT_EQ(2, known->Count());
    EXPECT_EQ("English", Utf8((*known)[0]));

    // A row whose key ends in " Mobile" is preferred when "h" is asked for, so the answer changes
    // from F1 to F2. The language does not have to be selected again for the new row to count.
    Localization::AddCSV(ByteReader::Create(Bytes("h Mobile,E2,F2\n"))->ReadCSV());
    EXPECT_EQ("F2", Get("h"));
    EXPECT_TRUE(Localization::Exists(Text("h")));
    EXPECT_FALSE(Localization::Exists(Text("nothing")));

    // A failed selection does not keep the previous language. French is given up, the index
    // becomes -1, and every look-up in the table returns its key until a known language is chosen.
    EXPECT_FALSE(Localization::SelectLanguage(Text("Klingon")));
    EXPECT_EQ(-1, Localization::mLanguageIndex);
    EXPECT_EQ("h", Get("h")) << "no column selected";
    Localization::set_language(Text("English"));
    // E2 and not E1, because the mobile row takes precedence in each language.
    EXPECT_EQ("E2", Get("h"));

    // A header of one cell is refused.
    EXPECT_FALSE(Localization::LoadCSV(Bytes("KEY\nh,E\n")));
}

TEST_F(KitLocalization, LabelsTakeTheirTextAsKeyAndFollowTheBroadcast)
{
    LoadTable("KEY,English,French\nh,E1,F1\n", "French");
    OrmelEngine::GameObject* rootObject = MakeObject("Root");
    rootObject->AddComponent<Game::UIRoot>();
    OrmelEngine::GameObject* labelObject = MakeObject("Label");
    labelObject->get_transform()->set_parent(rootObject->get_transform());
    auto* label = labelObject->AddComponent<Game::UILabel>();
    // Has to come before Start: with no key set, the component takes the label's current text as
    // its key and then replaces that text with the translation.
    label->set_text(Text("h"));
    auto* localize = labelObject->AddComponent<Game::UILocalize>();
    // Called directly, so the check does not depend on the engine running a frame.
    localize->Start();
    EXPECT_EQ("h", Utf8(localize->key)) << "the label's text became the key";
    EXPECT_EQ("F1", Utf8(label->get_text()));

    // Nothing is called on the label or its component here, so the new text can only come from the
    // language change itself.
    Localization::set_language(Text("English"));
    EXPECT_EQ("E1", Utf8(label->get_text())) << "refreshed by OnLocalize";

    auto* keyed = MakeObject("Keyed")->AddComponent<Game::UILabel>();
    keyed->set_text(Text("before"));
    auto* missing = keyed->get_gameObject()->AddComponent<Game::UILocalize>();
    // A key set beforehand takes precedence, so the label's own text "before" is not used as one.
    missing->key = Text("absent");
    missing->Start();
    EXPECT_EQ("absent", Utf8(keyed->get_text())) << "a key without a text is its own text";
}

// The label of an input shows the input's text, so the localised text becomes the input's
// default text; a label under an input that shows another label takes the text itself.
TEST_F(KitLocalization, AnInputsOwnLabelGivesTheTextToTheInputsDefault)
{
    LoadTable("KEY,English\nhint,Type here\nname,Name\n", "English");
    OrmelEngine::GameObject* inputObject = MakeObject("Input");
    auto* input = inputObject->AddComponent<Game::UIInput>();
    OrmelEngine::GameObject* labelObject = MakeObject("Label");
    labelObject->get_transform()->set_parent(inputObject->get_transform());
    auto* label = labelObject->AddComponent<Game::UILabel>();
    // This link decides where the text goes, and being a child of the input is not enough. It must
    // be set before Start, which looks for it.
    input->label = label;
    auto* localize = labelObject->AddComponent<Game::UILocalize>();
    localize->key = Text("hint");
    localize->Start();
    // Had the text been written to the label alone, the input would have no default and would not
    // know the hint as one.
    EXPECT_EQ("Type here", Utf8(input->get_defaultText()));
    EXPECT_EQ("Type here", Utf8(label->get_text())) << "the empty input shows its default";

    // Also a child of the input, but `input->label` points to the first label. The text therefore
    // goes to this label, and the input's default stays "Type here".
    OrmelEngine::GameObject* otherObject = MakeObject("Other");
    otherObject->get_transform()->set_parent(inputObject->get_transform());
    auto* other = otherObject->AddComponent<Game::UILabel>();
    auto* otherLocalize = otherObject->AddComponent<Game::UILocalize>();
    otherLocalize->key = Text("name");
    otherLocalize->Start();
    EXPECT_EQ("Name", Utf8(other->get_text()));
    EXPECT_EQ("Type here", Utf8(input->get_defaultText()));
}
} // namespace uikittest
