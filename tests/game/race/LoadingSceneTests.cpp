// The loading scene's own work as it opens: the scene named before any Show, a circuit's own
// picture or else one of the process's random order, and one tip, the order starting again once
// every picture was shown, a missing picture, and after a change of language the message, the
// spinner, no badge, and the twelve language names with English for any other. (Show, the unloading, GM.Clean and the
// background load run on a real data folder in test_race_replay.)
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "game/framework/Localization.h"
#include "game/race/LoadCircuit.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
std::string NameOrNone(OrmelEngine::Object* object)
{
    return object != nullptr ? brevix::ToUtf8(object->get_name()) : "none";
}

class LoadingSceneTest : public RaceTest
{
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        ResetLoading();
    }
    void TearDown() override
    {
        ResetLoading();
        RaceTest::TearDown();
    }
    // The loading scene's class-level values and the localisation as the process starts them.
    static void ResetLoading()
    {
        LoadCircuit::NewLanguage = nullptr;
        LoadCircuit::numbers = nullptr;
        LoadCircuit::index = 0;
        LocalizationManager::texts = nullptr;
        LocalizationManager::lang = OrmelEngine::SystemLanguage::English;
        // As after the start-up scenes' Init: the language step switches languages. This
        // process has no strings files, so the loads leave the entries as the test made them.
        LocalizationManager::inited = true;
        FontStore::fonts = nullptr;
    }

    // The pictures "Pic0" to "Pic5" under their resource paths, but for the missing one.
    void MakePictures(int missing = -1)
    {
        for (int i = 0; i < 6; ++i)
        {
            if (i == missing)
                continue;
            Object* sprite = CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault);
            sprite->SetName(("Pic" + std::to_string(i)).c_str());
            m_Made.push_back(sprite->GetInstanceID());
            AddResource("textures/loading/" + std::to_string(i), sprite);
        }
    }

    // A loading scene with the tips given, the badge, the spinner (off) and the language label
    // (off); it opens (Awake) as it is made.
    LoadCircuit* OpenLoadingScene(int tips = 3)
    {
        Ormel::GameObject* root = Make("LoadCircuit", Vector3f(0, 0, 0));
        root->SetActive(false);
        LoadCircuit* loading = AddScript<LoadCircuit>(root);
        loading->BG = AddScript<UI2DSprite>(Make("BG", Vector3f(0, 0, 0), {}, root));
        loading->texts = brevix::NewArray<UILabel*>(tips);
        m_Tips.clear();
        for (int i = 0; i < tips; ++i)
        {
            Ormel::GameObject* tip = Make("Tip" + std::to_string(i), Vector3f(0, 0, 0), {}, root);
            tip->SetActive(false);
            m_Tips.push_back(tip);
            (*loading->texts)[i] = AddScript<UILabel>(tip);
        }
        Ormel::GameObject* label = Make("Language", Vector3f(0, 0, 0), {}, root);
        loading->LanguageText = AddScript<UILabel>(label);
        loading->LanguageText->set_enabled(false);
        m_Badge = Make("Badge", Vector3f(0, 0, 0), {}, root);
        m_Spinner = Make("Spinner", Vector3f(0, 0, 0), {}, root);
        m_Spinner->SetActive(false);
        loading->Badge = Twin<OrmelEngine::Transform>(m_Badge->GetTransform());
        loading->spinner = Twin<OrmelEngine::Transform>(m_Spinner->GetTransform());
        m_Root = root;
        root->SetActive(true);
        return loading;
    }

    void DestroyRoot()
    {
        DestroyObjectHighLevel(m_Root);
        m_Root = nullptr;
    }

    int ActiveTips() const
    {
        int active = 0;
        for (Ormel::GameObject* tip : m_Tips)
            active += tip->IsActive() ? 1 : 0;
        return active;
    }

    std::vector<Ormel::GameObject*> m_Tips;
    Ormel::GameObject* m_Root = nullptr;
    Ormel::GameObject* m_Badge = nullptr;
    Ormel::GameObject* m_Spinner = nullptr;
};
} // namespace

TEST_F(LoadingSceneTest, BeforeAnyShowTheSceneToLoadIsTheTutorial)
{
    brevix::RunClassInit(LoadCircuit::StaticClass());
    EXPECT_EQ(brevix::ToUtf8(LoadCircuit::levelName), "Tutorial");
}

TEST_F(LoadingSceneTest, RandomNumbersAreDistinctDrawsWithinTheRangeStartingWithTheFirst)
{
    for (int max : {0, 1, 5, 40})
    {
        brevix::List<int32_t>* numbers = LoadCircuit::RandomNumbers(max);
        std::set<int32_t> seen;
        for (int32_t i = 0; i < numbers->get_Count(); ++i)
        {
            int32_t value = numbers->get_Item(i);
            EXPECT_GE(value, 0) << max;
            EXPECT_LE(value, max) << max;
            EXPECT_TRUE(seen.insert(value).second) << "drawn twice: " << value;
        }
        EXPECT_GE(numbers->get_Count(), 1);
    }
    EXPECT_EQ(LoadCircuit::RandomNumbers(0)->get_Count(), 1);
}

TEST_F(LoadingSceneTest, EachLoadingShowsTheNextPictureOfOneOrderAndOneTipAndTheOrderComesRound)
{
    MakePictures();
    std::vector<std::string> shown;
    for (int load = 0; load < 14; ++load)
    {
        LoadCircuit* loading = OpenLoadingScene();
        shown.push_back(NameOrNone(loading->BG->get_sprite2D()));
        EXPECT_EQ(ActiveTips(), 1) << load;
        EXPECT_TRUE(m_Badge->IsActive());
        EXPECT_FALSE(m_Spinner->IsActive());
        EXPECT_FALSE(loading->LanguageText->get_enabled());
        DestroyRoot();
    }
    int32_t count = LoadCircuit::numbers->get_Count();
    ASSERT_GE(count, 1);
    ASSERT_LE(count, 6);
    for (int load = 0; load < 14; ++load)
        EXPECT_EQ(shown[(size_t)load], "Pic" + std::to_string(LoadCircuit::numbers->get_Item(load % count))) << load;
}

TEST_F(LoadingSceneTest, ACircuitWithAPictureOfItsOwnShowsItAndOtherScenesKeepTheOrder)
{
    MakePictures();
    // Resource paths are looked up in lower case.
    for (const char* circuit : {"SunBay", "Circuit30"})
    {
        Object* sprite = CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault);
        sprite->SetName((std::string(circuit) + " Picture").c_str());
        m_Made.push_back(sprite->GetInstanceID());
        std::string path = "textures/loading/" + std::string(circuit);
        for (char& ch : path)
            ch = (char)std::tolower((unsigned char)ch);
        AddResource(path, sprite);
    }
    LoadCircuit::numbers = brevix::List<int32_t>::Create();
    LoadCircuit::numbers->Add(4);
    LoadCircuit::numbers->Add(1);
    struct Case
    {
        const char* scene;
        const char* picture;
        int32_t indexAfter;
    };
    // The circuits' own pictures take no turn of the order: the scene after them shows its next.
    for (const Case& c : {Case{"SunBay", "SunBay Picture", 0}, Case{"MainUI", "Pic4", 1},
                          Case{"Circuit30", "Circuit30 Picture", 1}, Case{"StarRing", "Pic1", 2},
                          Case{"SunBay", "SunBay Picture", 2}, Case{"", "Pic4", 1}})
    {
        LoadCircuit::levelName = Text(c.scene);
        LoadCircuit* loading = OpenLoadingScene();
        EXPECT_EQ(NameOrNone(loading->BG->get_sprite2D()), c.picture) << c.scene;
        EXPECT_EQ(ActiveTips(), 1) << c.scene;
        EXPECT_EQ(LoadCircuit::index, c.indexAfter) << c.scene;
        DestroyRoot();
    }
}

TEST_F(LoadingSceneTest, AMissingPictureLeavesTheBackgroundEmptyAndNoTipsStopTheScene)
{
    MakePictures(3);
    LoadCircuit::numbers = brevix::List<int32_t>::Create();
    LoadCircuit::numbers->Add(3);
    LoadCircuit* loading = OpenLoadingScene();
    EXPECT_EQ(loading->BG->get_sprite2D(), nullptr);
    EXPECT_EQ(ActiveTips(), 1);
    DestroyRoot();

    LoadCircuit::index = 0;
    LoadCircuit* empty = OpenLoadingScene(0);
    EXPECT_EQ(RaisedBy([&] { empty->Awake(); }), kIndexOutOfRange);
}

TEST_F(LoadingSceneTest, AfterAChangeOfLanguageTheMessageAndSpinnerShowAndTheBadgeGoes)
{
    MakePictures();
    LocalizationManager::texts = brevix::Dictionary<brevix::String*, LocationText*>::Create();
    auto* entry = NewObject<LocationText>();
    entry->text = Text("Changing the language of the game");
    entry->font = Text("Cyr");
    LocalizationManager::texts->set_Item(Text("change_language"), entry);
    FontStore::fonts = brevix::Dictionary<brevix::String*, Game::FountCount>::Create();
    // A font of the engine's: the label takes only a live one.
    Object* made = CreateObjectOfClass(kClassFont, 0, kMemFont, kCreateObjectDefault);
    m_Made.push_back(made->GetInstanceID());
    auto* font = Twin<OrmelEngine::Font>(made);
    FontStore::fonts->set_Item(Text("Cyr"), Game::FountCount{1, font});
    LoadCircuit::NewLanguage = Text("Spanish");

    LoadCircuit* loading = OpenLoadingScene();
    EXPECT_EQ(LocalizationManager::get_UseLanguage(), OrmelEngine::SystemLanguage::Spanish);
    EXPECT_TRUE(m_Spinner->IsActive());
    EXPECT_TRUE(loading->LanguageText->get_enabled());
    EXPECT_EQ(brevix::ToUtf8(loading->LanguageText->get_text()), "Changing the language of the game");
    EXPECT_EQ(loading->LanguageText->get_trueTypeFont(), font);
    EXPECT_EQ(ActiveTips(), 0);
    EXPECT_EQ(loading->BG->get_sprite2D(), nullptr);
    EXPECT_EQ(LoadCircuit::index, 0) << "no picture was shown";
    InstanceID badge = m_Badge->GetInstanceID();
    // The scene's own load is not wanted here.
    loading->set_enabled(false);
    RunFrame(0.02);
    EXPECT_EQ(FindObjectByInstanceID(badge), nullptr);
    DestroyRoot();

    // Without the entry, and with a font the store does not have, the label keeps what it had.
    entry->font = Text("Missing");
    LoadCircuit* kept = OpenLoadingScene();
    EXPECT_EQ(kept->LanguageText->get_trueTypeFont(), nullptr);
    DestroyRoot();
    LocalizationManager::texts = nullptr;
    LoadCircuit* untouched = OpenLoadingScene();
    EXPECT_EQ(brevix::ToUtf8(untouched->LanguageText->get_text()), "");
    EXPECT_TRUE(untouched->LanguageText->get_enabled());
}

TEST_F(LoadingSceneTest, TheTwelveLanguagesAreKnownByNameAndAnyOtherNameIsEnglish)
{
    using L = OrmelEngine::SystemLanguage;
    struct Case
    {
        const char* name;
        L language;
    };
    for (const Case& c : {Case{"English", L::English},   Case{"Spanish", L::Spanish},   Case{"Portuguese", L::Portuguese},
                          Case{"Italian", L::Italian},   Case{"French", L::French},     Case{"German", L::German},
                          Case{"Arabic", L::Arabic},     Case{"Russian", L::Russian},   Case{"Turkish", L::Turkish},
                          Case{"Korean", L::Korean},     Case{"Japanese", L::Japanese}, Case{"Chinese", L::Chinese},
                          Case{"Dutch", L::English},     Case{"spanish", L::English},   Case{"", L::English}})
    {
        LocalizationManager::lang = static_cast<L>(-1);
        LoadCircuit::Language(Text(c.name));
        EXPECT_EQ(LocalizationManager::get_UseLanguage(), c.language) << c.name;
    }
    LoadCircuit::Language(nullptr);
    EXPECT_EQ(LocalizationManager::get_UseLanguage(), L::English);
}
} // namespace racetest
