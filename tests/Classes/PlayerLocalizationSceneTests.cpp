// The demo level "Localization demo" in the player, headless on OpenGL ES 3 over Mesa: two text
// meshes and a kit label filled from the strings files among the level's resources by the game's
// localised components. On a first start on an English device the texts are English and the
// frame matches its reference; space, fed through the shell's in-process input source, makes the
// level's script switch the language to Arabic through the localisation manager, whose load
// refills every text with the shaped Arabic entries (the label at its Arabic size), and a later
// frame matches the Arabic reference. The preferences live in a folder of the test's own, so an
// earlier run's choice does not carry over.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/InputDevices.h"
#include "game/framework/Localization.h"
#include "game/framework/LocalizedComponents.h"
#include "platform/apple/SystemLanguage.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

namespace player_localization_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;
const int kFirstFrames = 3;
const int kSpaceKey = 32;

using Rgb = FrameRgb;
const Rgb kBackground{26, 31, 56};
const Rgb kTitleColour{255, 225, 120};
const Rgb kLabelColour{140, 242, 153};

PlayerOnDemoLevel* StartedPlayer()
{
    return StartedProcessPlayer("Localization demo", kWidth, kHeight, kFirstFrames);
}

template <class T>
std::vector<T*> Found()
{
    std::vector<T*> all;
    brevix::Array<OrmelEngine::Object*>* found = OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<T>());
    for (int32_t i = 0; found != nullptr && i < found->Count(); ++i)
        all.push_back(static_cast<T*>((*found)[i]));
    return all;
}

// What the level's localised widgets show, by key.
std::string Shown(const char* key)
{
    brevix::String* id = brevix::NewStringUtf8(key);
    for (Game::LocalizedText* text : Found<Game::LocalizedText>())
        if (brevix::Strings::Equals(text->id, id))
            return brevix::ToUtf8(text->text->get_text());
    for (Game::UITextLocalized* text : Found<Game::UITextLocalized>())
        if (brevix::Strings::Equals(text->id, id))
            return brevix::ToUtf8(text->text->get_text());
    return "(no widget)";
}

std::string Entry(const char* key)
{
    Game::LocationText* entry = Game::LocalizationManager::GetText(brevix::NewStringUtf8(key));
    return entry != nullptr ? brevix::ToUtf8(entry->text) : "(no entry)";
}

// The code units of Arabic presentation forms (U+FB50 to U+FEFF), which only shaping makes.
int PresentationForms(const std::string& key)
{
    Game::LocationText* entry = Game::LocalizationManager::GetText(brevix::NewStringUtf8(key));
    int count = 0;
    for (int32_t i = 0; entry != nullptr && i < entry->text->length; ++i)
        count += entry->text->View()[i] >= 0xFB50 && entry->text->View()[i] <= 0xFEFF;
    return count;
}

// The pixels within `within` of the colour in the band of rows [bottom, top) counted from the
// frame's bottom, across the whole width.
int CountNear(const PlayerFrame& frame, int bottom, int top, Rgb colour, int within = 40)
{
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < kWidth; ++x)
            count += NearColour(PixelFromBottom(frame, x, y), colour, within);
    return count;
}

int StoredInt(const char* key)
{
    return OrmelEngine::PlayerPrefs::GetInt(brevix::NewStringUtf8(key));
}
} // namespace

TEST(PlayerLocalizationScene, AFirstStartOnAnEnglishDeviceShowsTheEnglishEntries)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    EXPECT_EQ(Game::LocalizationManager::get_UseLanguage(), OrmelEngine::SystemLanguage::English);
    EXPECT_EQ(StoredInt("SL"), Game::LocalizationManager::kEnglish);
    EXPECT_EQ(brevix::ToUtf8(OrmelEngine::PlayerPrefs::GetString(brevix::NewStringUtf8("CurrentLanguage"))),
              "English");
    EXPECT_EQ(Shown("demoTitle"), "Good morning");
    EXPECT_EQ(Shown("demoLine"), "Ready to race");
    EXPECT_EQ(Shown("demoPlay"), "Play");
    const std::vector<Game::UITextLocalized*> labels = Found<Game::UITextLocalized>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text->get_fontSize(), 24);

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("localization_demo_english", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/localization_demo_english_frame.png",
                        "localization_demo_english");
    ExpectFrameColour(frame, 2, kHeight - 3, kBackground, "the background");
    EXPECT_GT(CountNear(frame, kHeight / 2, kHeight, kTitleColour), 50) << "the title in the upper half";
    EXPECT_GT(CountNear(frame, 0, kHeight / 3, kLabelColour), 30) << "the kit label at the bottom";
}

TEST(PlayerLocalizationScene, SpaceSwitchesToArabicAndEveryWidgetShowsItsShapedEntry)
{
    PlayerOnDemoLevel* player = StartedPlayer();
    ASSERT_NE(player, nullptr);
    auto owned = std::make_unique<InputDeviceSource>((float)kHeight);
    InputDeviceSource* source = owned.get();
    ShellSetInputSource(std::move(owned));
    PressKey(source, player, kSpaceKey);
    ShellSetInputSource(nullptr);

    EXPECT_EQ(Game::LocalizationManager::get_UseLanguage(), OrmelEngine::SystemLanguage::Arabic);
    EXPECT_EQ(StoredInt("SL"), Game::LocalizationManager::kArabic);
    for (const char* key : {"demoTitle", "demoLine", "demoPlay"})
    {
        EXPECT_EQ(Shown(key), Entry(key)) << key;
        EXPECT_GT(PresentationForms(key), 2) << key << " is stored shaped";
    }
    const std::vector<Game::UITextLocalized*> labels = Found<Game::UITextLocalized>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text->get_fontSize(), 30) << "the Arabic size";

    PlayerFrame frame;
    ASSERT_TRUE(player->ReadFrame("localization_demo_arabic", frame));
    ExpectLikeReference(frame, ORMEL_TEST_DATA "/player/localization_demo_arabic_frame.png",
                        "localization_demo_arabic");
    EXPECT_GT(CountNear(frame, kHeight / 2, kHeight, kTitleColour), 50) << "the Arabic title";
    EXPECT_GT(CountNear(frame, 0, kHeight / 3, kLabelColour), 30) << "the Arabic label";
}

} // namespace player_localization_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    // A first start on an English device: preferences of this run's own.
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    const std::vector<std::string> english = {"en"};
    apple::SetPreferredLanguages(&english);
    return RunSharedPlayerSceneTests(argc, argv);
}
