// The folder's strings files, made in the builder's own process: a level's entries join the
// language's one file (a later text of an id already there is dropped, markup characters are
// escaped), a resource of that path that is no text is refused by name, and every demo level of
// the full demo folder adds its texts to the one English file; the game's twelve languages each
// hold every key, in the CJK font where the language needs it, and a missing or damaged font file,
// or one that cannot draw the texts, is reported with nothing added.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Fonts/Font.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/GameLanguages.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/SceneBuilder.h"
#include "tests/Classes/TemporaryFolder.h"

namespace
{
class LanguageStrings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        databuilder::StartDataBuilderEngine();
        m_Scripts = databuilder::MakeScriptManager(m_Made);
    }
    ResourceManager* Managers(const std::vector<std::string>& scenes)
    {
        ResourceManager* resources = nullptr;
        std::string error;
        EXPECT_TRUE(databuilder::PlaceMainDataManagers(m_Writer, m_Made, *m_Scripts, scenes, error, &resources))
            << error;
        return resources;
    }
    // The texts of the strings files under the language's path.
    static std::vector<std::string> Files(const ResourceManager& resources, const char* language)
    {
        std::vector<std::string> texts;
        auto [first, last] = resources.GetPathRange(databuilder::LanguageStringsPath(language));
        for (auto it = first; it != last; ++it)
        {
            auto* file = dynamic_cast<TextAsset*>(static_cast<Object*>(it->second));
            texts.push_back(file != nullptr ? std::string(file->GetScriptText().c_str()) : "<not a text>");
        }
        return texts;
    }

    databuilder::MadeObjects m_Made;
    databuilder::DataFileWriter m_Writer;
    BrevixManager* m_Scripts = nullptr;
};

TEST_F(LanguageStrings, ALaterLevelsEntriesJoinTheFirstFileAndAnIdKeepsItsFirstText)
{
    ResourceManager* resources = Managers({"Level"});
    ASSERT_NE(resources, nullptr);
    databuilder::SceneBuilder builder(m_Writer, m_Made);
    builder.SetFile("sharedassets0.assets");
    std::string error;
    TextAsset* first = databuilder::AddLanguageStrings(builder, *resources, "English",
                                                       {{"start", "Tap & go"}, {"title", "<Kart>"}}, error);
    ASSERT_NE(first, nullptr) << error;
    builder.SetFile("sharedassets1.assets");
    TextAsset* second = databuilder::AddLanguageStrings(builder, *resources, "English",
                                                        {{"title", "Another"}, {"end", "Bye \"now\""}}, error);
    EXPECT_EQ(second, first) << "one file for the language";
    EXPECT_EQ(Files(*resources, "English"),
              std::vector<std::string>{"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                                       "  <s id=\"start\">Tap &amp; go</s>\n"
                                       "  <s id=\"title\">&lt;Kart&gt;</s>\n"
                                       "  <s id=\"end\">Bye &quot;now&quot;</s>\n"
                                       "</resources>\n"});
    // Another language has a file of its own.
    ASSERT_NE(databuilder::AddLanguageStrings(builder, *resources, "Arabic", {{"title", "x"}}, error), nullptr);
    EXPECT_EQ(Files(*resources, "Arabic").size(), 1u);
    EXPECT_EQ(Files(*resources, "English").size(), 1u);
}

TEST_F(LanguageStrings, APathHeldByAnotherKindOfAssetIsRefusedByName)
{
    ResourceManager* resources = Managers({"Level"});
    ASSERT_NE(resources, nullptr);
    databuilder::SceneBuilder builder(m_Writer, m_Made);
    builder.SetFile("sharedassets0.assets");
    Object* picture = databuilder::MakeObject(kClassMaterial, m_Made);
    ASSERT_NE(picture, nullptr);
    resources->m_Container.insert({"languages/english/strings", PPtr<Object>(picture)});
    std::string error;
    EXPECT_EQ(databuilder::AddLanguageStrings(builder, *resources, "English", {{"a", "b"}}, error), nullptr);
    EXPECT_NE(error.find("\"languages/english/strings\""), std::string::npos) << error;
}

TEST_F(LanguageStrings, TheFullDemoFolderHasOneEnglishFileWithTheHubsAndTheOtherLevelsTexts)
{
    std::vector<std::string> scenes = {"Main", "Level0"};
    for (const databuilder::DemoLevel& level : databuilder::GetDemoLevels())
        scenes.push_back(level.name);
    ResourceManager* resources = Managers(scenes);
    ASSERT_NE(resources, nullptr);
    std::string error;
    ASSERT_TRUE(databuilder::PlaceDemoLevels(m_Writer, m_Made, resources, error)) << error;
    const std::vector<std::string> english = Files(*resources, "English");
    ASSERT_EQ(english.size(), 1u);
    // The hub's cards, the localisation demo's, the main UI's and the swipe row's tournaments.
    for (const char* entry : {"<s id=\"Tutorial01\">Choose a cup and race for its trophy!</s>",
                              "<s id=\"demoTitle\">Good morning</s>", "<s id=\"settings\">Settings</s>",
                              "<s id=\"swipeRowRed\">Red Cup</s>"})
        EXPECT_NE(english[0].find(entry), std::string::npos) << entry << " in\n" << english[0];
    EXPECT_EQ(Files(*resources, "Arabic").size(), 1u);
}
TEST_F(LanguageStrings, TheGamesTwelveLanguagesHoldEveryKeyAndTheCJKOnesNameTheirFont)
{
    std::set<std::string> keys;
    for (const databuilder::GameText& row : databuilder::GameTexts())
    {
        EXPECT_TRUE(keys.insert(row.key).second) << "one row a key: " << row.key;
        // A screen's English text finds its key; rows that share it must say the same in every
        // language, or a label would take whichever came first. English's own name is no
        // translation of the word.
        const databuilder::GameText* found = databuilder::GameTextOfEnglish(row.texts[2]);
        ASSERT_NE(found, nullptr) << row.key;
        if (std::string(row.key) != "en")
        {
            for (int language = 0; language < databuilder::kGameLanguageCount; ++language)
                EXPECT_STREQ(found->texts[language], row.texts[language])
                    << row.key << " and " << found->key << " in " << databuilder::kGameLanguages[language];
        }
        for (int language = 0; language < databuilder::kGameLanguageCount; ++language)
        {
            const std::string text = row.texts[language] != nullptr ? row.texts[language] : "";
            EXPECT_FALSE(text.empty()) << row.key << " in " << databuilder::kGameLanguages[language];
            EXPECT_EQ(text.find_first_of("&<>\""), std::string::npos)
                << row.key << " in " << databuilder::kGameLanguages[language] << ": the scanner decodes no markup";
        }
        // Arabic lines are shaped and mirrored whole: punctuation would land on the wrong side.
        EXPECT_EQ(std::string(row.texts[0]).find_first_of("!?.,:;"), std::string::npos) << row.key;
    }

    ResourceManager* resources = Managers({"Level"});
    ASSERT_NE(resources, nullptr);
    databuilder::SceneBuilder builder(m_Writer, m_Made);
    builder.SetFile("sharedassets0.assets");
    std::string error;
    ASSERT_TRUE(databuilder::PlaceGameLanguages(m_Writer, m_Made, builder, *resources, error)) << error;
    for (int language = 0; language < databuilder::kGameLanguageCount; ++language)
    {
        const std::string name = databuilder::kGameLanguages[language];
        SCOPED_TRACE(name);
        const std::vector<std::string> files = Files(*resources, name.c_str());
        ASSERT_EQ(files.size(), 1u);
        for (const databuilder::GameText& row : databuilder::GameTexts())
        {
            // The CJK languages' texts, and their own names in every language's list.
            const std::string key = row.key;
            const bool cjk = name == "Chinese" || name == "Japanese" || name == "Korean" || key == "ch" || key == "ja" ||
                             key == "ko";
            const std::string entry = std::string("<s id=\"") + row.key + "\"" + (cjk ? " font=\"CJK\"" : "") + ">" +
                                      row.texts[language] + "</s>";
            EXPECT_NE(files[0].find(entry), std::string::npos) << entry;
        }
    }
    auto font = resources->m_Container.find("fonts/cjk");
    ASSERT_NE(font, resources->m_Container.end()) << "the font store's \"Fonts/CJK\"";
    EXPECT_NE(dynamic_cast<Font*>(static_cast<Object*>(font->second)), nullptr);
}

TEST(GameTexts, AKeyMissingOrLeftInEnglishInALanguageIsNamed)
{
    // Each row translated (the language's name stands for its words) but in one language.
    auto row = [](const char* key, const char* english, int language, const char* other) {
        databuilder::GameText text{key, {}};
        for (int each = 0; each < databuilder::kGameLanguageCount; ++each)
            text.texts[each] = databuilder::kGameLanguages[each];
        text.texts[2] = english;
        text.texts[language] = other;
        return text;
    };
    const std::vector<databuilder::GameText> rows = {
        row("cup", "Cup", 0, nullptr),         // no Arabic text
        row("go", "Go", 11, ""),               // an empty Turkish one
        row("play", "Play", 9, "Play"),        // English left in Russian
        row("menu", "Menu", 3, "Menu"),        // French's own word
        row("uiTitle", "ORMEL KARTS", 1, "ORMEL KARTS"), // the game's name, in every script
        row("lap", "1/3", 6, "1/3"),           // no words
    };
    const std::vector<std::string> faults = databuilder::UntranslatedTexts(rows);
    EXPECT_EQ(faults, (std::vector<std::string>{"\"cup\" has no Arabic text", "\"go\" has no Turkish text",
                                                "\"play\" is English in Russian: \"Play\""}));
    EXPECT_TRUE(databuilder::UntranslatedTexts(databuilder::GameTexts()).empty());
}

TEST_F(LanguageStrings, AMissingDamagedOrIncompleteCJKFontIsReportedAndAddsNothing)
{
    TemporaryFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string damaged = folder.path + "/damaged.ttf", empty = folder.path + "/empty.ttf";
    std::ofstream(damaged, std::ios::binary) << std::string(64, '\x5a');
    std::ofstream(empty, std::ios::binary).flush();
    for (const std::string& path : {folder.path + "/missing.ttf", damaged, empty})
    {
        SCOPED_TRACE(path);
        ResourceManager* resources = Managers({"Level"});
        ASSERT_NE(resources, nullptr);
        databuilder::SceneBuilder builder(m_Writer, m_Made);
        builder.SetFile("sharedassets0.assets");
        std::string error;
        EXPECT_FALSE(databuilder::PlaceGameLanguages(m_Writer, m_Made, builder, *resources, error, path.c_str()));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(resources->m_Container.count("fonts/cjk"), 0u);
        EXPECT_TRUE(Files(*resources, "Japanese").empty());
    }
    // A font without the CJK languages' characters: each text it cannot draw is named.
    ResourceManager* resources = Managers({"Level"});
    ASSERT_NE(resources, nullptr);
    databuilder::SceneBuilder builder(m_Writer, m_Made);
    builder.SetFile("sharedassets0.assets");
    std::string error;
    EXPECT_FALSE(databuilder::PlaceGameLanguages(m_Writer, m_Made, builder, *resources, error,
                                                 databuilder::kBuiltinFontSourceFile));
    for (const char* text : {"settings in Chinese: U+8BBE", "settings in Japanese: U+305B", "settings in Korean: U+C124"})
        EXPECT_NE(error.find(text), std::string::npos) << text << " in " << error;
    EXPECT_EQ(error.find("settings in French"), std::string::npos) << "Latin texts draw in the built-in font";
    EXPECT_NE(error.find("ja in French: U+65E5"), std::string::npos) << "Japanese's own name needs the CJK font everywhere";
    EXPECT_EQ(resources->m_Container.count("fonts/cjk"), 0u);
    EXPECT_TRUE(Files(*resources, "Japanese").empty());
}
} // namespace
