// The localisation manager: the language chosen at start from "SL", "CurrentLanguage" and the
// device, the strings file's scanner (fonts and sizes, duplicates, tags inside texts, Arabic
// shaped, damaged and ten-megabyte files leaving the entries as they were), missing and empty
// files, and the stores sharing an asset until its last release. Strings files and fonts are
// resources made by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/framework/ArabicSupport.h"
#include "game/framework/Localization.h"
#include "platform/apple/SystemLanguage.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace localizationmanagertest
{
using Game::LocalizationManager;
using Game::LocationText;
using OrmelEngine::PlayerPrefs;
using L = OrmelEngine::SystemLanguage;

// Counts the completed loads it hears.
struct LoadListener : brevix::Object
{
    // Static because the handler is bound without a target object; SetUp puts it back to 0 for
    // each test.
    static int32_t heard;
    static void Heard() { ++heard; }
    BREVIX_CLASS(LoadListener)
};
int32_t LoadListener::heard = 0;
BREVIX_DEFINE_CLASS(LoadListener, brevix::Object, Game::kGameImage, "FrameworkTests", "LoadListener", brevix::kTypePublic)
{
    // The handlers are bound by the class and this name, so the string must stay equal to the one
    // passed to Game::Handler.
    d.AddMethod<&LoadListener::Heard>("Heard", brevix::kMethodPublic | brevix::kMethodStatic);
}

// The manager, the font store and the player's preferences are all static state, so the fixture
// clears them both before and after a test. Resources added through its helpers are noted by path
// and by instance id, to be taken out of the resource manager and destroyed at the end.
class LocalizationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the handler is added, since Reset also clears the event.
        Reset();
        LoadListener::heard = 0;
        LocalizationManager::add_onLoadLanguage(Game::Handler<LocalizationManager::LoadLanguageEvent>(
            LoadListener::StaticClass(), nullptr, "Heard", 0));
    }
    void TearDown() override
    {
        Reset();
        apple::SetPreferredLanguages(nullptr);
        // The paths are taken out before the objects are destroyed, so the container is not left
        // naming assets that no longer exist.
        ResourceManager* resources = GetResourceManagerPtr();
        for (const std::string& path : m_Paths)
            resources->m_Container.erase(path);
        // A store's last release unloads its asset already.
        for (int id : m_Made)
            if (Object* made = FindObjectByInstanceID(id))
                DestroyObjectHighLevel(made);
    }
    // Brings the manager back to its state before the start. With inited false, the next Init or
    // first look-up chooses a language again; the two preference keys go too, because a stored
    // choice would otherwise decide the next start.
    static void Reset()
    {
        LocalizationManager::lang = L::English;
        LocalizationManager::onLoadLanguage = nullptr;
        LocalizationManager::langString = nullptr;
        LocalizationManager::texts = nullptr;
        LocalizationManager::textures = nullptr;
        LocalizationManager::audios = nullptr;
        LocalizationManager::inited = false;
        Game::FontStore::fonts = nullptr;
        PlayerPrefs::DeleteKey(S(u"SL"));
        PlayerPrefs::DeleteKey(S(u"CurrentLanguage"));
    }
    // Makes an object loadable under a path. Paths are given in lower case although callers ask
    // with capitals: the font stored as "fonts/cyr" is the one GetFont finds for "Cyr".
    void Resource(const std::string& path, Object* object)
    {
        PPtr<Object> reference;
        reference.SetInstanceID(object->GetInstanceID());
        GetResourceManagerPtr()->m_Container.insert({path, reference});
        m_Paths.push_back(path);
        m_Made.push_back(object->GetInstanceID());
    }
    // A strings file under "Languages/<language>/strings".
    void StringsFile(const std::string& language, const std::string& text)
    {
        auto* asset = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        asset->AssignScriptText(text);
        std::string lower;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF.
        for (char c : language)
            lower += (char)std::tolower((unsigned char)c);
        Resource("languages/" + lower + "/strings", asset);
    }
    // The list is handed over by address, so it is static and stays valid after this returns. A
    // later call replaces its content in place.
    static void Device(const char* code)
    {
        static std::vector<std::string> preferred;
        preferred = {code};
        apple::SetPreferredLanguages(&preferred);
    }
    static std::u16string Text(const char16_t* key)
    {
        LocationText* entry = LocalizationManager::GetText(S(key));
        return entry != nullptr ? V(entry->text) : u"<none>";
    }

    std::vector<std::string> m_Paths;
    std::vector<int> m_Made;
};
} // namespace localizationmanagertest

using namespace localizationmanagertest;

TEST_F(LocalizationManagerTest, TheStartChoosesTheStoredLanguageUnlessTheDeviceChanged)
{
    // Each language has its own greeting, so the text read back tells which file was loaded.
    StringsFile("English", "<s id=\"hi\">Hello</s>");
    StringsFile("German", "<s id=\"hi\">Hallo</s>");
    StringsFile("Spanish", "<s id=\"hi\">Hola</s>");
    StringsFile("French", "<s id=\"hi\">Salut</s>");

    // A first start on a German device: stored, and loaded twice.
    Device("de");
    LocalizationManager::Init();
    EXPECT_EQ("German", brevix::ToUtf8(PlayerPrefs::GetString(S(u"CurrentLanguage"))));
    EXPECT_EQ(15, PlayerPrefs::GetInt(S(u"SL")));
    EXPECT_EQ(2, LoadListener::heard);
    EXPECT_EQ(u"Hallo", Text(u"hi"));

    // The player chose Spanish; the device stays English.
    Reset();
    // The stored device language equals the present one, so the chosen 34 must win over the
    // device's English.
    PlayerPrefs::SetInt(S(u"SL"), 34);
    PlayerPrefs::SetString(S(u"CurrentLanguage"), S(u"English"));
    Device("en");
    // Added again because Reset dropped the handler that SetUp had installed.
    LocalizationManager::add_onLoadLanguage(Game::Handler<LocalizationManager::LoadLanguageEvent>(
        LoadListener::StaticClass(), nullptr, "Heard", 0));
    LoadListener::heard = 0;
    EXPECT_EQ(u"Hola", Text(u"hi")) << "the first look-up starts the manager";
    EXPECT_EQ(L::Spanish, LocalizationManager::get_UseLanguage());
    EXPECT_EQ(34, PlayerPrefs::GetInt(S(u"SL")));
    EXPECT_EQ(1, LoadListener::heard);

    // The device changed from English to French: the player's choice gives way once.
    Reset();
    // The same stored values as before, and just the device differs: "English" no longer matches
    // French, so 34 is overwritten with 14.
    PlayerPrefs::SetInt(S(u"SL"), 34);
    PlayerPrefs::SetString(S(u"CurrentLanguage"), S(u"English"));
    Device("fr");
    LocalizationManager::Init();
    EXPECT_EQ(14, PlayerPrefs::GetInt(S(u"SL")));
    EXPECT_EQ(u"Salut", Text(u"hi"));
    EXPECT_EQ("French", brevix::ToUtf8(LocalizationManager::get_UseLanguageString()));

    // Another language before the start does nothing.
    Reset();
    // The manager has not been started since Reset, so the call must leave the English that Reset
    // set.
    LocalizationManager::NewLanguage(L::German);
    EXPECT_EQ(L::English, LocalizationManager::get_UseLanguage());
}

TEST_F(LocalizationManagerTest, MissingAndEmptyFilesLeaveTheEntriesAsTheyWere)
{
    StringsFile("English", "<s id=\"hi\">Hello</s>");
    StringsFile("Italian", "");
    // Marks the manager as started, so that neither the device nor the stored preferences choose a
    // language and the setter alone decides what is loaded.
    LocalizationManager::inited = true;
    LogRecorder log;
    // There is no file for this language. The texts fall back to English, yet the language stays
    // the one asked for, and the load is still announced once.
    LocalizationManager::set_UseLanguage(L::Hungarian);
    // The enumeration spells Hungarian first as "Hugarian", and that names the folder.
    EXPECT_EQ(1, log.CountContaining("Error loading language. Folder Hugarian and/or file strings.xml doesn't "
                                     "exists in the Assets/Resources/Languages folder"))
        << log.Texts();
    EXPECT_EQ(u"Hello", Text(u"hi")) << "English instead";
    EXPECT_EQ("Hugarian", brevix::ToUtf8(LocalizationManager::get_UseLanguageString()));
    EXPECT_EQ(1, LoadListener::heard);

    // The file exists but is empty, which is handled differently from a missing one: there is no
    // reload of English, the entries from the previous load simply stay, and the count of events
    // remains at 1.
    LocalizationManager::set_UseLanguage(L::Italian);
    EXPECT_EQ(1, log.CountContaining("The file string.xml for the language Italian is empty.")) << log.Texts();
    EXPECT_EQ(u"Hello", Text(u"hi"));
    EXPECT_EQ(1, LoadListener::heard) << "no event for an empty file";
}

TEST_F(LocalizationManagerTest, TheScannerReadsEntriesAndKeepsTheOldOnesWhenAFileIsDamaged)
{
    LocalizationManager::inited = true;
    LogRecorder log;
    // One file with many cases: a declaration and a comment to pass over, a repeated key, a tag
    // that is no entry inside a text, an entry within an entry, the three kinds of entry, and one
    // without an id, which must not make the read fail.
    ASSERT_TRUE(LocalizationManager::ReadStrings(
        S(u"<?xml version=\"1.0\"?><strings><!-- c -->\n"
          u"<s id=\"k\" font=\"X\">t</s><s id=\"n\" size=\"24\">Big</s>"
          u"<s id=\"k\">second</s>"
          u"<s id=\"lt\">a <b> c</s>"
          u"<s id=\"outer\">x<s id=\"inner\">y</s></s>"
          u"<t id=\"pic\">Flag</t><a id=\"snd\">Voice</a><s>no id</s></strings>"),
        S(u"English")));
    LocationText* k = LocalizationManager::GetText(S(u"k"));
    ASSERT_NE(nullptr, k);
    EXPECT_EQ(u"t", V(k->text)) << "the first entry stays";
    EXPECT_EQ(u"X", V(k->font));
    // An entry without a size gets -1, and one without a font gets null.
    EXPECT_EQ(-1, k->size);
    EXPECT_EQ(24, LocalizationManager::GetText(S(u"n"))->size);
    EXPECT_EQ(nullptr, LocalizationManager::GetText(S(u"n"))->font);
    EXPECT_EQ(1, log.CountContaining("Already countais Key: k")) << log.Texts();
    EXPECT_EQ(u"a <b> c", Text(u"lt"));
    // The outer text ends at the first closing tag, the same one that ends the inner entry, so it
    // holds the inner opening tag as plain characters.
    EXPECT_EQ(u"x<s id=\"inner\">y", Text(u"outer"));
    EXPECT_EQ(u"y", Text(u"inner")) << "a tag inside a text starts an entry";
    EXPECT_EQ(u"Flag", V(LocalizationManager::GetTexture(S(u"pic"))->location));
    EXPECT_EQ(u"Voice", V(LocalizationManager::GetAudio(S(u"snd"))->location));
    EXPECT_EQ(nullptr, LocalizationManager::GetText(S(u"missing")));

    // A damaged file and the report it must give. The number is an offset into the text, counted
    // from 0: in the first case the opening tag takes 10 characters, "ok" 2 and the closing tag 4,
    // so the second tag begins at 16. In the quote case, 3 is where the attribute's name begins.
    struct Damage
    {
        const char16_t* text;
        const char* report;
    };
    const Damage damages[] = {
        {u"<s id=\"a\">ok</s><s id=\"b\"", "is damaged at 16: a tag's \">\" is missing"},
        {u"<s id=\"a>text</s>", "is damaged at 3: an attribute's closing quote is missing"},
        {u"<s id=\"a\">ok</s><t id=\"b\">never closed", "is damaged at 16: the closing tag is missing"},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.report);
        // A recorder for each case, so that reports from earlier cases are not counted.
        LogRecorder damaged;
        EXPECT_FALSE(LocalizationManager::ReadStrings(S(d.text), S(u"German")));
        EXPECT_EQ(1, damaged.CountContaining(std::string("The file strings.xml for the language German ") + d.report))
            << damaged.Texts();
        EXPECT_EQ(u"t", Text(u"k")) << "the entries stay";
        // The entry "a" was complete before the damage, but a failed read must not publish part of
        // a file.
        EXPECT_EQ(nullptr, LocalizationManager::GetText(S(u"a")));
    }

    // Ten megabytes of stray "<" and of a text that never closes: one pass each, nothing read.
    {
        LogRecorder huge;
        // Stray "<" characters are no damage: the read succeeds and replaces the former entries
        // with an empty set.
        EXPECT_TRUE(LocalizationManager::ReadStrings(S(std::u16string(10u << 20, u'<')), S(u"German")));
        EXPECT_EQ(0, LocalizationManager::texts->get_Count());
        // Puts an entry back after the empty read, so that the failing file that follows has
        // something to leave untouched.
        ASSERT_TRUE(LocalizationManager::ReadStrings(S(u"<s id=\"k\">t</s>"), S(u"German")));
        EXPECT_FALSE(LocalizationManager::ReadStrings(S(u"<s id=\"big\">" + std::u16string(10u << 20, u'x')), S(u"German")));
        EXPECT_EQ(u"t", Text(u"k"));
    }

    // Arabic texts are stored shaped; keys and fonts as read.
    LocalizationManager::lang = L::Arabic;
    const std::u16string arabic = u"\u0645\u0631\u062D\u0628\u0627";
    ASSERT_TRUE(LocalizationManager::ReadStrings(S(u"<s id=\"w\" font=\"Ar\">" + arabic + u"</s>"), S(u"Arabic")));
    EXPECT_EQ(V(Game::ArabicSupport::ArabicFixer::Fix(S(arabic))), Text(u"w"));
    // Without this check the comparison above would also pass if the fixer returned its input
    // unchanged.
    EXPECT_NE(arabic, Text(u"w"));
    EXPECT_EQ(u"Ar", V(LocalizationManager::GetText(S(u"w"))->font));

    // The letters of each Arabic word change places, while the Latin word and the order of the
    // words stay as they were.
    EXPECT_EQ(u"ab \u0628\u0627 \u062A\u0645", V(LocalizationManager::Convert(S(u"ab \u0627\u0628 \u0645\u062A"))));
}

// The scanner finds tags, quotes and attribute names several code units a step: every offset of
// a step, names whose first letter comes earlier, and texts that end in the middle of a step.
TEST_F(LocalizationManagerTest, TagsQuotesAndNamesAreFoundAtEveryOffset)
{
    LocalizationManager::inited = true;
    // The padding shifts the tags, the quotes and the end of the text by one code unit a round. At
    // 0 the text of "k" is empty, and the entry must exist all the same.
    for (size_t pad = 0; pad <= 17; ++pad)
    {
        SCOPED_TRACE(pad);
        const std::u16string spaces(pad, u' ');
        const std::u16string text(pad, u'x');
        // The attribute i and the bare names iid and ids come before the real id and resemble it;
        // taking one of them for it would lose the key "k".
        ASSERT_TRUE(LocalizationManager::ReadStrings(
            S(u"<strings>" + spaces + u"<s i=\"q\" iid ids id=\"k\" size=\"12\">" + text + u"</s>" + spaces +
              u"<t id=\"p\">" + text + u"y</t></strings>"),
            S(u"English")));
        EXPECT_EQ(text, Text(u"k"));
        ASSERT_NE(nullptr, LocalizationManager::GetText(S(u"k")));
        EXPECT_EQ(12, LocalizationManager::GetText(S(u"k"))->size);
        ASSERT_NE(nullptr, LocalizationManager::GetTexture(S(u"p")));
        EXPECT_EQ(text + u"y", V(LocalizationManager::GetTexture(S(u"p"))->location));

        LogRecorder damaged;
        // The attribute's name starts 3 after the padding, behind "<s ", so with 5 spaces the
        // report must say 8. The text runs to the end of the input with no second quote to find.
        EXPECT_FALSE(LocalizationManager::ReadStrings(S(spaces + u"<s id=\"a>" + text), S(u"German")));
        EXPECT_EQ(1, damaged.CountContaining("The file strings.xml for the language German is damaged at " +
                                             std::to_string(pad + 3) + ": an attribute's closing quote is missing"))
            << damaged.Texts();
    }
}

TEST_F(LocalizationManagerTest, AFontTwoComponentsShareStaysUntilBothReleaseIt)
{
    // An empty font object is enough here, because the test is about how long it stays loaded and
    // draws nothing with it.
    auto* font = static_cast<::Font*>(CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    Resource("fonts/cyr", font);
    OrmelEngine::Font* first = Game::FontStore::GetFont(S(u"Cyr"));
    ASSERT_NE(nullptr, first);
    // The second request returns the same object and counts as a second user, which is why two
    // releases are needed below.
    EXPECT_EQ(first, Game::FontStore::GetFont(S(u"Cyr")));
    Game::FontStore::ReleaseFont(S(u"Cyr"));
    EXPECT_TRUE(Game::FontStore::fonts->ContainsKey(S(u"Cyr"))) << "the other component still draws with it";
    Game::FontStore::ReleaseFont(S(u"Cyr"));
    EXPECT_FALSE(Game::FontStore::fonts->ContainsKey(S(u"Cyr")));
    // The script object can still be asked after the unload; op_Implicit reports that the engine's
    // font behind it is gone.
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(first)) << "unloaded at the last release";
    // One release too many, and then one for a name that was never loaded: both must return
    // without disturbing the look-ups that follow.
    Game::FontStore::ReleaseFont(S(u"Cyr"));
    Game::FontStore::ReleaseFont(S(u"never loaded"));
    EXPECT_EQ(nullptr, Game::FontStore::GetFont(S(u"")));
    EXPECT_EQ(nullptr, Game::FontStore::GetFont(nullptr));
    EXPECT_EQ(nullptr, Game::FontStore::GetFont(S(u"Absent")));
    // A failed load must leave no entry behind, so that the name is not taken for a loaded font
    // later.
    EXPECT_FALSE(Game::FontStore::fonts->ContainsKey(S(u"Absent"))) << "nothing remembered";
}
} // namespace frameworktest
