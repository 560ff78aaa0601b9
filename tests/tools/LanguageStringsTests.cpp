// The folder's strings files, made in the builder's own process: a level's entries join the
// language's one file (a later text of an id already there is dropped, markup characters are
// escaped), a resource of that path that is no text is refused by name, and every demo level of
// the full demo folder adds its texts to the one English file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/LanguageStrings.h"
#include "tools/databuilder/SceneBuilder.h"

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
} // namespace
