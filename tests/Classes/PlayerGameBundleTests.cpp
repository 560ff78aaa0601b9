// The game's bundle (ormel_databuilder -game), headless on OpenGL ES 3 over Mesa at 1136 x 640,
// reached as a player reaches it, with taps on objects where the player sees them: the player
// starts on its first scene, the intro movie, and every scene change goes through the loading
// scene. From a fresh save the intro leads to the logos with the terms, the accepted terms to the
// guided first race "Tutorial" and its skip to "MainUI" at the normal pace; started again on that
// save the intro and the logos lead straight to "MainUI". There the name picker, PLAY, ADVENTURE
// and GO walk the garage into the hub, buying speed upgrades on the stat screen until the
// diamonds run out (each purchase answered by the game's message); the hub's garage, driver and
// circuit card lead into the circuit, the drivers' carousel selling its locked drivers for
// diamonds on the way (refused one diamond short, bought with exactly the price, then chosen). The hub entered as after a race opens on its menu: a repair
// with too few diamonds shows the message and the energy pop-up closes after it; CONFIG opens the
// configuration pop-up, which closes; ADVENTURE brings the options menu and the garage's tutorial
// card, which closes, and the chassis column sells its part for coins (refused one coin short,
// bought with exactly the price), and the menu's MENU brings the hub's menu back; QUICK RACE
// loads one of the game's circuits, whose HUD's pause button (and the back key) pauses the race
// and whose paused menu's Continue (and the back key) lets it run again. The back key (Escape)
// closes pop-ups and leaves the game modes, the stat screen and the hub's areas. The main UI's
// TOURNAMENTS leads, against the tests' stand-in server, into a weekly tournament race; the hub's
// ADVENTURE, through the options menu, into the tournament selection and a tournament-mode race.
// The window is resized on the way, as a desktop's user resizes it: the hub's menu at 1024 x 768
// answers a tap on CONFIG where it is drawn then, and in the race at 1334 x 750 the HUD's canvas
// covers the screen and a finger on the wheel where it is drawn holds it, as the right arrow does.
// No scene shown holds a demo script. Each screen's frame is written as
// player_game_<screen>_<w>x<h>.png and, at 1136 x 640 and 2048 x 1536, compared with its reference.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/RaceReplay.h"
#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Core/BaseClasses/ObjectUnregisterCount.h"
#include "Runtime/ScriptBindings/Random.h"
#include "Runtime/Misc/PreloadManager.h"
#include "game/frontend/CameraMovement.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/ConfigManager.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Renderer.h"
#include "Runtime/Audio/AudioSource.h"
#include "game/framework/Localization.h"
#include "game/framework/PlaySound.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/GT.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Graphics/Font.h"
#include "game/frontend/IntroVideo.h"
#include "game/frontend/CupNight.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/LogosScene.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchasePopUps.h"
#include "game/garage/PurchaseUpgrade.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UICustomize.h"
#include "game/save/SavedKeys.h"
#include "game/garage/SelectCharracter.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/ToonUserName.h"
#include "game/online/UserInfo.h"
#include "game/online/Tournaments.h"
#include "game/online/TournamentScreen.h"
#include "game/frontend/Swipe.h"
#include "game/online/CupFrame.h"
#include "game/online/Web.h"
#include "game/online/WeeklyTournaments.h"
#include "game/uikit/UIGrid.h"
#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/EndScreens.h"
#include "game/race/GM.h"
#include "game/race/GUIManager.h"
#include "game/race/HudCountdown.h"
#include "game/race/PauseMenu.h"
#include "game/race/LoadCircuit.h"
#include "game/uikit/UI2DSprite.h"
#include "game/race/TutorialRace.h"
#include "game/race/VehicleManager.h"
#include "game/race/WheelRound.h"
#include "scriptapi/Graphics/Canvas.h"
#include "game/uikit/UIRoot.h"
#include "Classes/ShellRendering.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/WWWConnection.h"
#include "platform/apple/SharedApplication.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/SceneScriptObjects.h"
#include "tests/Classes/TemporaryFolder.h"
#include "tests/game/online/FakeGameServer.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "support/TestMain.h"

namespace playergamebundletest
{
brevix::String* S(const char* text) { return brevix::NewStringUtf8(text); }

// The game's landscape screen: 1136 x 640 unless the program is given "-screen <w>x<h>" (the
// tablet's 2048 x 1536 has its own run, with its own reference frames).
int kWidth = 1136;
int kHeight = 640;

// The active object of that name below the root (the root itself included); null when none.
OrmelEngine::GameObject* FindBelow(OrmelEngine::Transform* root, const std::string& name)
{
    if (root == nullptr || !root->get_gameObject()->get_activeInHierarchy())
        return nullptr;
    if (brevix::ToUtf8(root->get_name()) == name)
        return root->get_gameObject();
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        if (OrmelEngine::GameObject* found = FindBelow(root->GetChild(i), name))
            return found;
    return nullptr;
}

// The active object at the path of names, each found below the one before it ("Configuration",
// "Close Button"); null when one is missing.
OrmelEngine::GameObject* FindPath(std::initializer_list<const char*> path)
{
    OrmelEngine::GameObject* found = nullptr;
    for (const char* name : path)
    {
        found = found == nullptr ? OrmelEngine::GameObject::Find(S(name))
                                 : FindBelow(found->get_transform(), name);
        if (found == nullptr)
            return nullptr;
    }
    return found;
}

// Where the frontmost camera drawing the object's layer shows the object's centre, from the
// screen's bottom left as touches are given.
bool ScreenPointOf(OrmelEngine::GameObject* object, float& x, float& y)
{
    OrmelEngine::Camera* front = nullptr;
    brevix::Array<OrmelEngine::Camera*>* cameras = OrmelEngine::Camera::get_allCameras();
    for (int32_t i = 0; cameras != nullptr && i < cameras->Count(); ++i)
    {
        OrmelEngine::Camera* camera = (*cameras)[i];
        if ((camera->get_cullingMask() & (1 << object->get_layer())) != 0 &&
            (front == nullptr || camera->get_depth() > front->get_depth()))
            front = camera;
    }
    if (front == nullptr)
        return false;
    const OrmelEngine::Vector3 at = front->WorldToScreenPoint(object->get_transform()->get_position());
    x = at.x;
    y = at.y;
    return at.x >= 0 && at.y >= 0 && at.x < (float)OrmelEngine::Screen::get_width() &&
           at.y < (float)OrmelEngine::Screen::get_height();
}

// The game's bundle from its first scene, on a clock of 1/30 s a frame, with the scenes it has
// shown so far in their order.
class GameRun
{
public:
    explicit GameRun(const std::function<void()>& prepare = {})
        : run(DemoLevels(std::string("Intro")), kWidth, kHeight, ClockedPlayerWithInput::kFrameSeconds, 100.0, prepare,
              PlayerFolder::kGameBundle)
    {
        Note();
    }
    bool Started() const { return run.player.Started(); }

    // Frames, background loading settled before each, until the level is the one named or the
    // frames run out; whether it came.
    bool RunUntilLevel(const std::string& level, int frames)
    {
        for (int frame = 0; frame < frames && GetLoadedLevelName() != level; ++frame)
            Frame();
        return GetLoadedLevelName() == level;
    }
    // Frames until the condition holds or the frames run out; whether it came.
    bool RunUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            Frame();
        return done();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // A tap of the finger at (x, y) from the bottom left: down, two frames, up, a frame.
    void Tap(float x, float y)
    {
        run.source->TouchBegan(0, Vector2f(x, y));
        Frames(2);
        run.source->TouchEnded(0, Vector2f(x, y));
        Frames(1);
    }
    // A tap on the object at the path where the player sees it; false (and nothing tapped) when
    // it is not on the screen.
    bool TapOn(std::initializer_list<const char*> path)
    {
        float x = 0, y = 0;
        OrmelEngine::GameObject* object = FindPath(path);
        if (object == nullptr || !ScreenPointOf(object, x, y))
            return false;
        Tap(x, y);
        return true;
    }
    // The frame on the screen, written as "player_<name>.png" in the test's folder to look at,
    // and at the phone's 1136 x 640 and the tablet's 2048 x 1536 compared with the screen's own
    // reference, tests/data/player/game/<name>_<w>x<h>.png (on a mismatch the expected, actual
    // and difference pictures are written beside the frame).
    void Capture(const char* name)
    {
        PlayerFrame frame;
        const std::string sized = std::string(name) + "_" + std::to_string(kWidth) + "x" + std::to_string(kHeight);
        if (!run.player.ReadFrame(sized, frame))
            return;
        if ((kWidth == 1136 && kHeight == 640) || (kWidth == 2048 && kHeight == 1536))
            ExpectLikeReference(frame, std::string(ORMEL_TEST_DATA) + "/player/game/" + sized + ".png", sized);
    }
    // The device's back key, Escape on a desktop: down for two frames, up, a frame.
    void PressBack()
    {
        run.source->KeyPressed(27, 0);
        Frames(2);
        run.source->KeyReleased(27, 0);
        Frames(1);
    }
    // The window resized as a desktop's user resizes it: the shell hears of the new size, its next
    // tick rebuilds the surfaces, then frames run.
    void Resize(int width, int height)
    {
        ShellResizeScreen(width, height);
        RecreateMainSurfaceIfNeeded(true);
        Frames(3);
    }
    // The scenes shown so far, each once, in the order they came.
    const std::vector<std::string>& Levels() const { return m_Levels; }

    ClockedPlayerWithInput run;

private:
    void Frame()
    {
        GetPreloadManager().WaitForAll();
        // The intro's movie runs on the media clock, a display-link tick's worth a frame.
        apple::AdvanceMediaClock(ClockedPlayerWithInput::kFrameSeconds);
        run.Frame();
        apple::RunMainRunLoopPerforms();
        // A web request open (the weekly tournaments' server) is served between frames, as the
        // device's run loop serves it while a frame waits; bounded, a stalled server does not hang.
        if (apple::GetRunningWWWConnectionCount() > 0)
            apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        Note();
    }
    void Note()
    {
        const std::string level = GetLoadedLevelName();
        const bool newLevel = m_Levels.empty() || m_Levels.back() != level;
        if (newLevel)
            m_Levels.push_back(level);
        // Every live script of the scene is the game's own. The scripts are looked for again
        // only when an object was made or read since the last look, and once more on the frame
        // after, since what a load reads enters the map before the next frame's loading wait
        // gives it its script; otherwise the same scripts (or fewer) are alive.
        const uint32_t registered = GetObjectRegisterCount();
        const bool madeSince = registered != m_Registered;
        m_Registered = registered;
        if (!newLevel && !madeSince && !m_LookAgain)
            return;
        m_LookAgain = madeSince;
        brevix::Array<OrmelEngine::Object*>* scripts =
            OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<OrmelEngine::BrevixBehaviour>());
        for (int32_t i = 0; scripts != nullptr && i < scripts->Count(); ++i)
            if (const brevix::Class* klass = (*scripts)[i]->klass; klass != nullptr && klass->nameSpace == "Demo")
                demoScripts.insert(level + ": " + klass->name);
    }
    std::vector<std::string> m_Levels;
    uint32_t m_Registered = 0;
    bool m_LookAgain = true;

public:
    // The demo scripts met in the scenes shown, as "<scene>: <class>".
    std::set<std::string> demoScripts;
};

// The texts shown that read the player's coins as a counter does ("0001002").
int CoinCounters()
{
    const std::string coins = brevix::ToUtf8(Game::Money::Header(Game::Money::get_GameMoney()));
    int shown = 0;
    brevix::Array<OrmelEngine::Object*>* texts =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<OrmelEngine::TextMesh>());
    for (int32_t i = 0; texts != nullptr && i < texts->Count(); ++i)
    {
        auto* text = static_cast<OrmelEngine::TextMesh*>((*texts)[i]);
        if (text->get_gameObject()->get_activeInHierarchy() && text->get_text() != nullptr &&
            brevix::ToUtf8(text->get_text()) == coins)
            ++shown;
    }
    return shown;
}

std::string Joined(const std::vector<std::string>& levels)
{
    std::string text;
    for (const std::string& level : levels)
        text += (text.empty() ? "" : " > ") + level;
    return text;
}

void UseOwnPreferences(TemporaryFolder& folder) { setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1); }
} // namespace playergamebundletest

// The engine starts once a process: the tests share one player on one fresh save, in their order
// (the first needs the fresh save; the later ones start from wherever it left the game).
class PlayerGameBundle : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_preferences = new TemporaryFolder();
        playergamebundletest::UseOwnPreferences(*s_preferences);
        s_game = new playergamebundletest::GameRun();
    }
    static void TearDownTestSuite()
    {
        delete s_game;
        s_game = nullptr;
        delete s_preferences;
        s_preferences = nullptr;
    }
    static inline TemporaryFolder* s_preferences = nullptr;
    static inline playergamebundletest::GameRun* s_game = nullptr;
    playergamebundletest::GameRun& game = *s_game;
};

// The label's font draws every character of the text (and of `more`, words of other scripts
// that the language mixes in): each comes out as a glyph with an extent, not as nothing or a box.
::testing::AssertionResult DrawsEveryCharacter(Game::UILabel* label, const std::u16string& more = u"")
{
    OrmelEngine::Font* font = label->get_trueTypeFont();
    if (font == nullptr)
        return ::testing::AssertionFailure() << "no font";
    const std::u16string text = std::u16string(brevix::NotNull(label->get_text())->View()) + more;
    constexpr int32_t kSize = 24;
    font->RequestCharactersInTexture(brevix::NewString(text), kSize, OrmelEngine::FontStyle::Normal);
    for (char16_t c : text)
    {
        OrmelEngine::CharacterInfo info{};
        if (c != u' ' && c != u'\n' &&
            (!font->GetCharacterInfo(c, info, kSize, OrmelEngine::FontStyle::Normal) || info.vert.m_Width <= 0.0f))
        {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", (unsigned)c);
            return ::testing::AssertionFailure() << code << " of \"" << brevix::ToUtf8(brevix::NewString(text))
                                                 << "\" has no glyph in " << brevix::ToUtf8(font->get_name());
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(PlayerGameBundle, FromAFreshSaveThroughTheGuidedRaceThenAsAPlayerWhoHasRacedIntoTheHubAndACircuit)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    // The movie is found below the bundle, as on the device.
    apple::SetApplicationBundlePath(game.run.player.BundlePath());
    ASSERT_EQ(GetLoadedLevelName(), "Intro");
    EXPECT_NE(OnlyOfType<Game::IntroVideo>(), nullptr) << "the game's own intro script";

    // A fresh save: the movie, the logos with the terms, the guided race, the main UI.
    ASSERT_TRUE(game.RunUntilLevel("LogosScene", 300)) << Joined(game.Levels());
    game.Frames(40);
    ASSERT_NE(OnlyOfType<Game::LogosManager>(), nullptr);
    EXPECT_FALSE(Game::CryptoPlayerPrefs::HasKey(S("AcceptedTerms"))) << "the terms wait";
    game.Capture("game_logos_terms");
    // The terms pop-up's accept button.
    ASSERT_TRUE(game.TapOn({"Terms PopUp", "Accept"}));
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("AcceptedTerms")), 1);
    ASSERT_TRUE(game.RunUntilLevel("Tutorial", 300)) << Joined(game.Levels());
    game.Frames(5);
    game.Frames(25);
    game.Capture("game_tutorial");
    auto* guide = OnlyOfType<Game::TutorialInterface>();
    ASSERT_NE(guide, nullptr) << "the guided race";
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "its race manager";
    // No tournament was chosen: the guided race's own marks its circuit for the tips, which stay.
    ASSERT_NE(Game::GM::currentCircuit, nullptr);
    EXPECT_TRUE(Game::GM::currentCircuit->tutorial) << "the guided circuit shows the tips";
    EXPECT_NE(OnlyOfType<Game::TutorialGame>(), nullptr) << "the tips stay in the guided race";
    // A tip is open; its close button (on a screen canvas, whose positions are the screen's
    // pixels) answers where it shows.
    OrmelEngine::GameObject* tipClose = FindPath({"Tips", "Close"});
    ASSERT_NE(tipClose, nullptr) << "an open tip with its close button";
    const OrmelEngine::Vector3 closeAt = tipClose->get_transform()->get_position();
    game.Tap(closeAt.x, closeAt.y);
    game.Frames(3);
    EXPECT_EQ(FindPath({"Tips", "Close"}), nullptr) << "the tip closed";
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f) << "and the race runs at its pace again";
    EXPECT_EQ(brevix::ToUtf8(Game::CryptoPlayerPrefs::GetString(S("OnClearTutorial"))), "MainUI")
        << "the guided race names the scene after the logos";
    // Its skip leaves for the main UI.
    guide->OnClickSkip();
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    game.Frames(2);
    EXPECT_NE(Game::UIManager::uiManager, nullptr);
    EXPECT_EQ(Joined(game.Levels()), "Intro > LoadCircuit > LogosScene > LoadCircuit > Tutorial > LoadCircuit > MainUI");
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f) << "the guided race left the game at its normal pace";
    EXPECT_TRUE(Game::TournamentControl::lastTournament == nullptr ||
                brevix::ToUtf8(Game::TournamentControl::lastTournament->name) != "Tutorial")
        << "the guided race's tournament stays with it";

    // The game started again on this save: the intro and the logos lead to the main UI.
    OrmelEngine::Application::LoadLevel(S("Intro"));
    ASSERT_TRUE(game.RunUntilLevel("Intro", 10));
    const size_t before = game.Levels().size() - 1;
    ASSERT_TRUE(game.RunUntilLevel("LogosScene", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels()) << " asked: " << brevix::ToUtf8(Game::LoadCircuit::levelName);
    game.Frames(2);
    EXPECT_NE(Game::UIManager::uiManager, nullptr);
    const std::vector<std::string> again(game.Levels().begin() + (long)before, game.Levels().end());
    EXPECT_EQ(Joined(again), "Intro > LoadCircuit > LogosScene > LoadCircuit > MainUI");

    // No name yet: the picker first; OK takes the words it offers.
    game.Frames(40);
    // The picker offers words at random: each column is stepped up from the last word to the
    // first, so that the frame is the same on every run.
    auto* picker = OnlyOfType<Game::ToonUserName>();
    ASSERT_NE(picker, nullptr) << "the name picker";
    ASSERT_NE(picker->Names, nullptr);
    picker->indexName1 = picker->indexName2 = picker->indexName3 = picker->Names->get_Count() - 1;
    picker->UpNames1();
    picker->UpNames2();
    picker->UpNames3();
    game.Frames(2);
    game.Capture("game_main_name_picker");
    ASSERT_TRUE(game.TapOn({"Confirm"}));
    game.Frames(30);
    game.Capture("game_main");
    // The settings page, its pages and pop-ups, and back; the back key closes the frontmost
    // pop-up first, else takes the page's BACK, else does nothing.
    ASSERT_TRUE(game.TapOn({"Header", "Settings Button"}));
    game.Frames(60);
    game.Capture("game_main_settings");
    Game::GameSettings* settings = Game::GameSettings::gameSettings;
    ASSERT_NE(settings, nullptr);
    struct Page
    {
        const char* button;
        Game::Setting area;
        const char* shown;
    };
    for (const Page& page : {Page{"Help Button", Game::Setting::Helps, "Help Page"},
                             Page{"Credits Button", Game::Setting::Credits, "Credits Page"}})
    {
        SCOPED_TRACE(page.button);
        ASSERT_TRUE(game.TapOn({"Settings Page", page.button}));
        game.Frames(30);
        EXPECT_EQ(Game::GameSettings::SettingsArea, page.area);
        EXPECT_NE(FindPath({page.shown}), nullptr) << "its page shows";
        EXPECT_EQ(FindPath({"Settings Page"}), nullptr) << "in place of the main page";
        if (page.area == Game::Setting::Helps)
            EXPECT_TRUE(game.TapOn({"Back"})) << "the settings screen's BACK";
        else
            game.PressBack();
        // The page scales in and punches for 1.1 s.
        game.Frames(40);
        EXPECT_EQ(Game::GameSettings::SettingsArea, Game::Setting::Main) << "back on the main page";
        EXPECT_NE(FindPath({"Settings Page"}), nullptr);
        EXPECT_EQ(FindPath({page.shown}), nullptr);
    }
    // The language page: a tap on a language marks it; the back key closes the page (its close
    // wins over the screen's BACK), the settings stay.
    ASSERT_TRUE(game.TapOn({"Settings Page", "Change Language"}));
    game.Frames(40);
    ASSERT_NE(FindPath({"Languages Page"}), nullptr);
    game.Capture("game_main_languages");
    // The device names no language of the game's: the page names English, which the game reads
    // then, and every language's own name draws in a font that has its glyphs.
    EXPECT_EQ(brevix::ToUtf8(settings->txUserLanguage->get_text()), "English");
    for (const char* language : {"Chinese", "Japanese", "Korean", "Arabic", "Russian"})
    {
        OrmelEngine::GameObject* name = FindPath({"Languages Page", language, "Label"});
        ASSERT_NE(name, nullptr) << language;
        EXPECT_TRUE(DrawsEveryCharacter(name->GetComponent<Game::UILabel>())) << language;
    }
    ASSERT_TRUE(game.TapOn({"Languages Page", "Japanese"})) << "the list's items show";
    game.Frames(5);
    ASSERT_NE(settings->currentLanguage, nullptr);
    EXPECT_EQ(brevix::ToUtf8(settings->currentLanguage->get_name()), "Japanese") << "the tapped item is chosen";
    EXPECT_EQ(settings->languageMarker->get_parent(), settings->currentLanguage) << "and marked";
    game.PressBack();
    game.Frames(30);
    EXPECT_EQ(FindPath({"Languages Page"}), nullptr) << "the back key closed the language page";
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Settings) << "and left the settings open";
    // The age pop-up: its arrows change the age, OK keeps it; its close answers the back key too.
    ASSERT_TRUE(game.TapOn({"Settings Page", "Change Age"}));
    game.Frames(40);
    ASSERT_NE(FindPath({"Age PopUp"}), nullptr);
    const int32_t age = Game::UserInfo::get_Age();
    ASSERT_TRUE(game.TapOn({"Age PopUp", "Older"}));
    game.Frames(3);
    EXPECT_EQ(Game::UserInfo::get_Age(), age + 1);
    ASSERT_TRUE(game.TapOn({"Age PopUp", "Age OK"}));
    game.Frames(30);
    EXPECT_EQ(FindPath({"Age PopUp"}), nullptr) << "OK closed the age pop-up";
    EXPECT_EQ(brevix::ToUtf8(settings->txUserAge->get_text()), std::to_string(age + 1)) << "the page shows the age";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("AgeValidated")), 1);
    ASSERT_TRUE(game.TapOn({"Settings Page", "Change Age"}));
    game.Frames(30);
    game.PressBack();
    game.Frames(30);
    EXPECT_EQ(FindPath({"Age PopUp"}), nullptr) << "the back key closed the age pop-up";
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Settings);
    // No pop-up open: the back key takes the settings screen's BACK; then nothing answers it.
    game.PressBack();
    game.Frames(30);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Main) << "the back key left the settings";
    EXPECT_EQ(FindPath({"Settings Page"}), nullptr);
    game.PressBack();
    game.Frames(5);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Main) << "nothing to go back from";
    EXPECT_NE(FindPath({"Main Panel", "Play"}), nullptr);
    // Play, the adventure, then go through the garage's areas into the hub.
    ASSERT_TRUE(game.TapOn({"Main Panel", "Play"}));
    game.Frames(30);
    game.Capture("game_main_modes");
    // The modes' BACK, and the back key, lead back to the main page; PLAY again.
    ASSERT_EQ(Game::UIManager::UIZone, Game::Zone::SelectMode);
    game.PressBack();
    game.Frames(2);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Main) << "the back key left the game modes";
    ASSERT_TRUE(game.TapOn({"Main Panel", "Play"}));
    game.Frames(30);
    ASSERT_TRUE(game.TapOn({"Select Game", "Adventure"}));
    game.Frames(30);
    game.Capture("game_main_garage");
    {
        // The garage's areas. Every area button and part toggle carries its word and answers; each
        // list shows the game's parts of its kind, a part for sale with its price beside a coin. A
        // tap on an owned part fits it on the kart and saves it; one on a part for sale opens the
        // purchase pop-up: one coin short, BUY shows the game's message and spends nothing, the
        // back key closes the pop-up; with the price the part is bought, owned and fitted.
        Game::UICustomize* garage = Game::UIManager::uiManager->uiCustomize;
        ASSERT_NE(garage, nullptr);
        ASSERT_EQ(Game::UIManager::UIZone, Game::Zone::Vehicle);
        const auto word = [](std::initializer_list<const char*> path) {
            OrmelEngine::GameObject* label = FindPath(path);
            return label != nullptr ? brevix::ToUtf8(label->GetComponent<Game::UILabel>()->get_text()) : "";
        };
        for (const auto& [button, text] : {std::pair{"btnCustomVehicle", "PARTS"}, {"btnCustomStats", "STATS"},
                                          {"btnCustomCharacter", "DRIVERS"}, {"Wheels", "WHEELS"},
                                          {"Chasis", "CHASSIS"}, {"Escape", "EXHAUST"}})
            EXPECT_EQ(word({"Custom", button, "Label"}), text);
        struct Kind
        {
            const char* toggle;
            Game::VehiclePart part;
            const char* list;
            std::vector<const char*> owned;
            const char* sale;
            const char* price;
        };
        const Kind kinds[] = {{"Chasis", Game::VehiclePart::Chasis, "sclvChasis", {"CHS-001", "CHS-002"}, "CHS-004", "300"},
                              {"Escape", Game::VehiclePart::Escape, "sclvEscape", {"ESC-001"}, "ESC-002", "200"},
                              {"Wheels", Game::VehiclePart::Wheels, "sclvWheels", {"WHL-001"}, "WHL-004", "150"}};
        for (const Kind& kind : kinds)
        {
            SCOPED_TRACE(kind.toggle);
            ASSERT_TRUE(game.TapOn({"Custom", kind.toggle}));
            game.Frames(5);
            EXPECT_EQ(garage->PartIndex, kind.part);
            for (const char* list : {"sclvWheels", "sclvChasis", "sclvEscape"})
                EXPECT_EQ(FindPath({"Custom", list}) != nullptr, std::string(list) == kind.list) << list;
            for (const char* owned : kind.owned)
            {
                EXPECT_NE(FindPath({kind.list, owned, "Picture"}), nullptr) << owned;
                EXPECT_EQ(FindPath({kind.list, owned, "ItemPrice"}), nullptr) << owned << " is the player's";
            }
            EXPECT_EQ(word({kind.list, kind.sale, "ItemPrice", "txItemPriceValue"}), kind.price);
            EXPECT_NE(FindPath({kind.list, kind.sale, "ItemPrice", "Coin"}), nullptr) << "the price's currency";
            if (kind.part == Game::VehiclePart::Chasis)
            {
                game.Capture("game_main_garage_chassis");
                // An owned part: fitted on the kart and saved; then the first one again.
                for (const char* owned : {"CHS-002", "CHS-001"})
                {
                    ASSERT_TRUE(game.TapOn({kind.list, owned}));
                    game.Frames(3);
                    EXPECT_EQ(brevix::ToUtf8(Game::UserInfo::get_MotoChasis()), owned);
                    EXPECT_NE(FindPath({"Moto", (std::string(owned) + "(Clone)").c_str()}), nullptr) << "on the kart";
                }
            }
        }
        const int32_t coins = Game::Money::get_GameMoney();
        brevix::String* const sold = S("WHL-004");
        const auto setCoins = [](int32_t balance) {
            Game::Money::set_GameMoney(balance);
            Game::ShowMainEconomy();
        };
        const auto openOffer = [&] {
            ASSERT_TRUE(game.TapOn({"sclvWheels", "WHL-004"}));
            ASSERT_TRUE(game.RunUntil([] { return FindPath({"Purchase Part", "Buy"}) != nullptr; }, 10))
                << "the part for sale opened the purchase pop-up";
            game.Frames(20);
        };
        setCoins(149);
        openOffer();
        EXPECT_EQ(word({"Purchase Part", "Price"}), "150");
        // At rest, once its scale-in and punch are over.
        game.Frames(25);
        game.Capture("game_main_part_panel");
        ASSERT_TRUE(game.TapOn({"Purchase Part", "Buy"}));
        game.Frames(5);
        EXPECT_TRUE(Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf()) << "the game's message";
        EXPECT_EQ(Game::Money::get_GameMoney(), 149) << "nothing spent";
        EXPECT_FALSE(Game::SavedKeys::ReadInt(sold) == 1);
        EXPECT_TRUE(game.RunUntil([] { return !Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf(); },
                                  90));
        game.PressBack();
        EXPECT_TRUE(game.RunUntil([] { return FindPath({"Purchase Part"}) == nullptr; }, 30))
            << "the back key closed the purchase pop-up";
        setCoins(150);
        openOffer();
        ASSERT_TRUE(game.TapOn({"Purchase Part", "Buy"}));
        EXPECT_EQ(Game::Money::get_GameMoney(), 0) << "the price taken";
        EXPECT_EQ(Game::SavedKeys::ReadInt(sold), 1) << "the part owned";
        EXPECT_EQ(FindPath({"sclvWheels", "WHL-004", "ItemPrice"}), nullptr) << "its price gone";
        EXPECT_EQ(brevix::ToUtf8(Game::UserInfo::get_MotoWheels()), "WHL-004") << "and fitted";
        EXPECT_TRUE(game.RunUntil([] { return FindPath({"Purchase Part"}) == nullptr; }, 30)) << "the pop-up closed";
        EXPECT_TRUE(game.RunUntil([] { return !Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf(); },
                                  90));
        // The bought part goes on the kart once its message has shown.
        game.Frames(30);
        // The save as it was, for the screens after this one: the first wheels, the part for sale
        // unsold, the coins.
        ASSERT_TRUE(game.TapOn({"sclvWheels", "WHL-001"}));
        game.Frames(3);
        EXPECT_EQ(brevix::ToUtf8(Game::UserInfo::get_MotoWheels()), "WHL-001");
        Game::UICustomMoto::myItems->get_Item(sold)->set_unlocked(false);
        setCoins(coins);
        // The area buttons: the stat screen, the drivers' board, back to the parts.
        struct Area
        {
            const char* button;
            Game::Zone zone;
        };
        for (const Area& area : {Area{"btnCustomStats", Game::Zone::Stats}, Area{"btnCustomCharacter", Game::Zone::Character},
                                 Area{"btnCustomVehicle", Game::Zone::Vehicle}})
        {
            SCOPED_TRACE(area.button);
            ASSERT_TRUE(game.TapOn({"Custom", area.button}));
            // The zone change holds the taps for half a second.
            game.Frames(25);
            EXPECT_EQ(Game::UIManager::UIZone, area.zone);
            if (area.zone != Game::Zone::Character)
                continue;
            game.Capture("game_main_drivers");
            // The drivers: each button carries its name; the owned one no price, the others
            // theirs beside a coin. A tap on an owned driver makes it the driver, saved and framed
            // in gold; one on a driver for sale opens the driver pop-up: one coin short, BUY shows
            // the game's message and spends nothing, its close button closes it; with the price
            // the driver is bought, saved and driving; the back key closes the pop-up.
            const auto driverFace = [](const char* key) {
                OrmelEngine::GameObject* entry = FindPath({"Drivers Board", "list1", key});
                OrmelEngine::Sprite* face = entry != nullptr ? entry->GetComponent<Game::UI2DSprite>()->get_sprite2D() : nullptr;
                return face != nullptr ? brevix::ToUtf8(face->get_name()) : "";
            };
            for (const auto& [key, price] : {std::pair{"Lumarie", "600"}, {"Tobrin", "500"}, {"Velisande", "750"},
                                            {"Grusk", ""}})
            {
                EXPECT_EQ(word({"list1", key, "Name"}), key);
                EXPECT_EQ(word({"list1", key, "ItemPrice", "txItemPriceValue"}), price);
                EXPECT_EQ(FindPath({"list1", key, "ItemPrice", "Coin"}) != nullptr, *price != 0) << key;
            }
            brevix::String* const selected = S("SelectedChar");
            const bool driverSaved = Game::GhostPrefs::HasKey(selected);
            const std::string driverBefore = brevix::ToUtf8(Game::SavedKeys::ReadText(selected, S("")));
            ASSERT_TRUE(game.TapOn({"list1", "Grusk"}));
            game.Frames(3);
            EXPECT_EQ(brevix::ToUtf8(Game::SavedKeys::ReadText(selected, S(""))), "Grusk") << "the owned driver chosen";
            EXPECT_EQ(driverFace("Grusk"), "Textures/CharactersInterface/Grusk_2 Sprite");
            const auto openDriverOffer = [&](const char* key) {
                ASSERT_TRUE(game.TapOn({"list1", key}));
                ASSERT_TRUE(game.RunUntil([] { return FindPath({"Purchase Character", "Buy"}) != nullptr; }, 10))
                    << key << " for sale opened the driver pop-up";
                game.Frames(20);
            };
            setCoins(499);
            openDriverOffer("Tobrin");
            EXPECT_EQ(word({"Purchase Character", "Price"}), "500");
            EXPECT_NE(FindPath({"Purchase Character", "Coin"}), nullptr) << "the price's currency";
            // At rest, once its scale-in and punch are over.
            game.Frames(25);
            game.Capture("game_main_drivers_offer");
            ASSERT_TRUE(game.TapOn({"Purchase Character", "Buy"}));
            game.Frames(5);
            EXPECT_TRUE(Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf()) << "the game's message";
            EXPECT_EQ(Game::Money::get_GameMoney(), 499) << "nothing spent";
            EXPECT_NE(Game::SavedKeys::ReadInt(S("Tobrin")), 1);
            EXPECT_TRUE(game.RunUntil([] { return !Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf(); },
                                      90));
            ASSERT_TRUE(game.TapOn({"Purchase Character", "Close Button"})) << "the close button answers";
            EXPECT_TRUE(game.RunUntil([] { return FindPath({"Purchase Character"}) == nullptr; }, 30))
                << "the close button closed the driver pop-up";
            setCoins(500);
            openDriverOffer("Tobrin");
            ASSERT_TRUE(game.TapOn({"Purchase Character", "Buy"}));
            EXPECT_EQ(Game::Money::get_GameMoney(), 0) << "the price taken";
            EXPECT_EQ(Game::SavedKeys::ReadInt(S("Tobrin")), 1) << "the driver owned";
            EXPECT_EQ(brevix::ToUtf8(Game::SavedKeys::ReadText(selected, S(""))), "Tobrin") << "and driving";
            EXPECT_TRUE(game.RunUntil([] { return FindPath({"Purchase Character"}) == nullptr; }, 30)) << "the pop-up closed";
            EXPECT_EQ(FindPath({"list1", "Tobrin", "ItemPrice"}), nullptr) << "its price gone";
            EXPECT_EQ(driverFace("Tobrin"), "Textures/CharactersInterface/Tobrin_2 Sprite");
            EXPECT_EQ(driverFace("Grusk"), "Textures/CharactersInterface/Grusk_1 Sprite") << "the old driver unframed";
            EXPECT_TRUE(game.RunUntil([] { return !Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf(); },
                                      90));
            openDriverOffer("Lumarie");
            game.PressBack();
            EXPECT_TRUE(game.RunUntil([] { return FindPath({"Purchase Character"}) == nullptr; }, 30))
                << "the back key closed the driver pop-up";
            // The save as it was for the races after this: Tobrin for sale, the driver, the coins.
            Game::UICharacters::CharacterList->get_Item(S("Tobrin"))->set_unlocked(false);
            if (!driverSaved)
                Game::CryptoPlayerPrefs::DeleteKey(selected);
            else
                Game::RaceCharracterSelection::set_CharracterName(S(driverBefore.c_str()));
            setCoins(coins);
        }
        EXPECT_EQ(garage->PartIndex, Game::VehiclePart::Wheels);
    }
    bool upgraded = false;
    for (int tap = 0; tap < 8 && GetLoadedLevelName() == "MainUI"; ++tap)
    {
        if (Game::UIManager::UIZone == Game::Zone::Stats && !upgraded)
        {
            // The stat screen: speed upgrades bought with the fresh save's 50 diamonds at the prices
            // the pop-up shows until one is more than what is left. Each purchase shows the game's
            // message, which goes by itself, and the row answers again once its bar has filled.
            upgraded = true;
            game.Capture("game_main_stats");
            int32_t diamonds = Game::Money::get_GameDiamonds();
            ASSERT_EQ(diamonds, 50) << "a fresh save's diamonds";
            int bought = 0;
            bool refused = false;
            for (int purchase = 0; purchase < 8 && !refused; ++purchase)
            {
                ASSERT_TRUE(game.TapOn({"Stats Panel", "RowSpeed"})) << "the speed row answers, purchase " << purchase;
                game.Frames(20);
                auto* offer = OnlyOfType<Game::PurchaseUpgrade>();
                ASSERT_NE(offer, nullptr) << "the row opened the purchase pop-up, purchase " << purchase;
                const int32_t price = std::atoi(brevix::ToUtf8(offer->txUpgradePrice->get_text()).c_str());
                ASSERT_GT(price, 0) << "the pop-up shows the price";
                ASSERT_TRUE(game.TapOn({"Purchase Upgrade", "Purchase Button"}));
                game.Frames(10);
                ASSERT_NE(Game::UIMessagePopUp::basicMessages, nullptr);
                EXPECT_TRUE(Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf())
                    << "the message after the purchase at " << price;
                EXPECT_FALSE(brevix::ToUtf8(Game::UIMessagePopUp::basicMessages->textMessage->get_text()).empty());
                refused = price > diamonds;
                if (refused)
                {
                    // At rest, once its scale-in and punch are over.
                    game.Frames(26);
                    game.Capture("game_main_no_diamonds");
                }
                else
                    diamonds -= price, ++bought;
                EXPECT_EQ(Game::Money::get_GameDiamonds(), diamonds) << (refused ? "not paid " : "paid ") << price;
                game.Frames(refused ? 44 : 120);
                EXPECT_FALSE(Game::UIMessagePopUp::basicMessages->get_gameObject()->get_activeSelf())
                    << "the message went";
            }
            EXPECT_TRUE(refused) << "the diamonds ran out";
            EXPECT_GT(bought, 0);
            // The refused offer stays open; the back key closes it, and the go button answers.
            ASSERT_NE(FindPath({"Purchase Upgrade"}), nullptr);
            game.PressBack();
            game.Frames(20);
            EXPECT_EQ(FindPath({"Purchase Upgrade"}), nullptr) << "the back key closed the purchase pop-up";
            // With no pop-up the back key is the garage's BACK: back to the vehicle's area.
            ASSERT_NE(FindPath({"Custom", "Garage Back"}), nullptr) << "the garage's BACK shows";
            game.PressBack();
            game.Frames(10);
            EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Vehicle) << "the back key left the stat screen";
        }
        ASSERT_TRUE(game.TapOn({"Custom", "Go"})) << "the go button, tap " << tap << ", zone "
                                                 << (int)Game::UIManager::UIZone;
        game.Frames(25);
    }
    EXPECT_TRUE(upgraded) << "the go button passed the stat screen";
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    EXPECT_EQ(Game::IM::startsIn, Game::StartPoint::SwipeTournaments) << "the main UI's way into the hub";
    game.Frames(135);
    game.Capture("game_hub_from_main");
    {
        // The main UI's way in opens on the hub's menu (the options menu's adventure leads to the
        // tournament list).
        float x = 0, y = 0;
        OrmelEngine::GameObject* config = FindPath({"MainMenu", "Config Button"});
        EXPECT_TRUE(config != nullptr && ScreenPointOf(config, x, y)) << "the hub's menu is up";
    }
    // Its areas lead to a race: the garage icon, the garage's CHARACTER, the driver's CHOOSE and
    // the circuit's card, which fades the screen and loads the circuit through the loading scene.
    ASSERT_TRUE(game.TapOn({"Icon Custom"})) << "the garage icon";
    game.Frames(110);
    game.Capture("game_hub_garage");
    ASSERT_TRUE(game.TapOn({"Character Button"})) << "the garage's CHARACTER";
    game.Frames(105);
    game.Capture("game_hub_characters");
    {
        // The carousel offers the game's other drivers for diamonds: a swipe to the left shows
        // the next, locked, with its price on the buy button, which opens the purchase pop-up on
        // it. One diamond short, BUY shows the game's message and spends nothing, and the pop-up's
        // close answers after it; with exactly the price the driver is bought (no diamonds left,
        // owned, saved), the pop-up closes, its lock goes, and CHOOSE makes it the driver.
        auto* carousel = OnlyOfType<Game::SelectCharracter>();
        ASSERT_NE(carousel, nullptr);
        const auto shownText = [](const char* name) {
            OrmelEngine::GameObject* text = FindPath({name});
            return text != nullptr ? brevix::ToUtf8(text->GetComponent<OrmelEngine::TextMesh>()->get_text()) : "";
        };
        ASSERT_EQ(shownText("CharracterName"), "Grusk") << "the owned driver first";
        EXPECT_EQ(FindPath({"btnBuy"}), nullptr) << "an owned driver is not for sale";
        const float y = 0.5f * (float)OrmelEngine::Screen::get_height();
        const float w = (float)OrmelEngine::Screen::get_width();
        game.run.source->TouchBegan(0, Vector2f(0.7f * w, y));
        game.Frames(1);
        game.run.source->TouchMoved(0, Vector2f(0.4f * w, y));
        game.Frames(1);
        game.run.source->TouchEnded(0, Vector2f(0.3f * w, y));
        game.Frames(1);
        EXPECT_FALSE(carousel->CharracterSlide) << "the carousel moves";
        ASSERT_TRUE(game.RunUntil([&] { return carousel->CharracterSlide; }, 40)) << "and comes to rest";
        ASSERT_EQ(shownText("CharracterName"), "Tobrin") << "a swipe to the left showed the next driver";
        EXPECT_EQ(shownText("CharracterPrice"), "100");
        EXPECT_NE(FindPath({"Lock"}), nullptr) << "locked";
        game.Capture("game_hub_driver_for_sale");
        brevix::String* const driver = S("Tobrin");
        ASSERT_NE(Game::GhostPrefs::GetInt(driver, 0), 1) << "a driver not owned from the start";
        const auto setDiamonds = [](int32_t diamonds) {
            Game::Money::set_GameDiamonds(diamonds);
            Game::Money::HeaderDiamonds(Game::IM::Manager->diamonds);
        };
        const auto panelText = [](const char* name) {
            OrmelEngine::GameObject* text = FindPath({"Buy Character PopUp", name});
            return text != nullptr ? brevix::ToUtf8(text->GetComponent<OrmelEngine::TextMesh>()->get_text()) : "";
        };
        const auto openOffer = [&] {
            ASSERT_TRUE(game.TapOn({"btnBuy"})) << "the buy button shows";
            ASSERT_TRUE(game.RunUntil([] { return FindPath({"Buy Character PopUp", "Buy Button"}) != nullptr; }, 10))
                << "the buy button opened the purchase pop-up";
            game.Frames(12);
        };
        setDiamonds(99);
        openOffer();
        EXPECT_EQ(panelText("Price"), "100") << "the pop-up sells the driver shown";
        EXPECT_EQ(panelText("Money"), "99");
        game.Capture("game_hub_driver_panel");
        ASSERT_TRUE(game.TapOn({"Buy Character PopUp", "Buy Button"}));
        game.Frames(10);
        auto* refusal = OnlyOfType<Game::PopUpBasic>();
        ASSERT_NE(refusal, nullptr) << "the game's message for too few diamonds";
        EXPECT_FALSE(brevix::ToUtf8(refusal->popupMessage->get_text()).empty());
        EXPECT_EQ(Game::Money::get_GameDiamonds(), 99) << "nothing spent";
        EXPECT_NE(Game::GhostPrefs::GetInt(driver, 0), 1);
        EXPECT_TRUE(game.RunUntil([] { return OnlyOfType<Game::PopUpBasic>() == nullptr; }, 90)) << "the message went";
        ASSERT_TRUE(game.TapOn({"Buy Character PopUp", "Close Button"}));
        EXPECT_TRUE(game.RunUntil([] { return FindPath({"Buy Character PopUp"}) == nullptr; }, 30))
            << "the pop-up closed";
        setDiamonds(100);
        openOffer();
        ASSERT_TRUE(game.TapOn({"Buy Character PopUp", "Buy Button"}));
        game.Frames(10);
        EXPECT_NE(OnlyOfType<Game::PopUpBasic>(), nullptr) << "the purchase's message";
        EXPECT_EQ(Game::Money::get_GameDiamonds(), 0) << "the price taken";
        EXPECT_EQ(Game::GhostPrefs::GetInt(driver, 0), 1) << "the driver owned";
        EXPECT_TRUE(game.RunUntil([] { return FindPath({"Buy Character PopUp"}) == nullptr; }, 30))
            << "the pop-up closed after the purchase";
        EXPECT_TRUE(game.RunUntil([] { return OnlyOfType<Game::PopUpBasic>() == nullptr; }, 90)) << "the message went";
        EXPECT_EQ(FindPath({"btnBuy"}), nullptr) << "the bought driver is for sale no more";
        EXPECT_EQ(FindPath({"Lock"}), nullptr) << "nor locked";
        game.Capture("game_hub_driver_bought");
        // Opened again on a driver still for sale, the back key closes the pop-up.
        carousel->MoveMePlease(carousel->DivisorSpace);
        game.Frames(1);
        ASSERT_TRUE(game.RunUntil([&] { return carousel->CharracterSlide; }, 40));
        openOffer();
        game.PressBack();
        EXPECT_TRUE(game.RunUntil([] { return FindPath({"Buy Character PopUp"}) == nullptr; }, 30))
            << "the back key closed the purchase pop-up";
        carousel->MoveMePlease(-carousel->DivisorSpace);
        game.Frames(1);
        ASSERT_TRUE(game.RunUntil([&] { return carousel->CharracterSlide; }, 40));
        ASSERT_EQ(shownText("CharracterName"), "Tobrin");
    }
    ASSERT_TRUE(game.TapOn({"Choose Button"})) << "the driver's CHOOSE";
    EXPECT_EQ(brevix::ToUtf8(Game::RaceCharracterSelection::get_CharracterName()), "Tobrin")
        << "CHOOSE made the bought driver the player's";
    EXPECT_EQ(brevix::ToUtf8(Game::CryptoPlayerPrefs::GetString(S("SelectedChar"))), "Tobrin") << "saved";
    game.Frames(105);
    game.Capture("game_hub_circuits");
    // The back key is the area's return button: back to the drivers, and CHOOSE again.
    auto* navigation = OnlyOfType<Game::CameraNavigation>();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->CameraPoint, Game::Module::Circ);
    game.PressBack();
    EXPECT_EQ(navigation->CameraPoint, Game::Module::Char) << "the back key returned to the drivers";
    const auto onScreen = [](std::initializer_list<const char*> path) {
        float x = 0, y = 0;
        OrmelEngine::GameObject* object = FindPath(path);
        return object != nullptr && ScreenPointOf(object, x, y);
    };
    ASSERT_TRUE(game.RunUntil([&] { return onScreen({"Choose Button"}); }, 150)) << "the drivers' CHOOSE shows";
    ASSERT_TRUE(game.TapOn({"Choose Button"})) << "the driver's CHOOSE, after the back key";
    ASSERT_TRUE(game.RunUntil([&] { return onScreen({"Demo Circuit Card"}); }, 150)) << "the circuit's card again";
    EXPECT_EQ(navigation->CameraPoint, Game::Module::Circ);
    ASSERT_TRUE(game.TapOn({"Demo Circuit Card"})) << "the circuit's card";
    ASSERT_TRUE(game.RunUntilLevel("DemoCircuit", 400)) << Joined(game.Levels());
    EXPECT_EQ(game.Levels()[game.Levels().size() - 2], "LoadCircuit");
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "the race's manager";
    // The player's kart carries the chosen driver's own figure, seated on its moto.
    const auto expectDriver = [&](const char* driver) {
        ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; },
                                  60))
            << "the player's kart has a driver";
        OrmelEngine::GameObject* seated = Game::GM::mainCar->anim->get_gameObject();
        EXPECT_EQ(brevix::ToUtf8(seated->get_name()), std::string(driver) + "_Gameplay(Clone)");
        OrmelEngine::Transform* holder = seated->get_transform()->get_parent();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(brevix::ToUtf8(holder->get_name()), std::string("Charracter_") + driver);
        EXPECT_EQ(holder->get_parent(), Game::GM::mainCar->get_transform()->FindChild(S("BasicMoto")))
            << "on the player's own kart";
        EXPECT_NE(FindBelow(seated->get_transform(), "Figure"), nullptr) << "with a figure to see";
    };
    expectDriver("Tobrin");
    // The rivals are the game's own drivers other than the player's, each on its kart in its own
    // race model.
    const auto expectRivals = [&](const char* player) {
        const std::set<std::string> game = {"Grusk", "Tobrin", "Lumarie", "Velisande", "Brannoc"};
        ASSERT_NE(Game::GM::competitorsProterties, nullptr);
        ASSERT_NE(Game::GM::cars, nullptr);
        std::set<std::string> rivals;
        for (Game::VehicleProperties* rival : *Game::GM::competitorsProterties)
            rivals.insert(brevix::ToUtf8(rival->character));
        std::set<std::string> others = game;
        others.erase(player);
        EXPECT_EQ(rivals, others) << "four rivals, none of them the player's driver";
        std::set<std::string> seated;
        for (Game::Car* car : *Game::GM::cars)
            if (car != Game::GM::mainCar && car->anim != nullptr)
                seated.insert(brevix::ToUtf8(car->anim->get_gameObject()->get_name()));
        std::set<std::string> models;
        for (const std::string& rival : others)
            models.insert(rival + "_Gameplay(Clone)");
        EXPECT_EQ(seated, models) << "each rival's kart carries its race model";
    };
    expectRivals("Tobrin");

    // The hub entered as after a race opens on its main menu; the race has spent a unit of energy
    // and the player has 19 diamonds, one short of the repair.
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 4);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::CryptoPlayerPrefs::DeleteKey(S("RepairTime"));
    Game::Money::set_GameDiamonds(19);
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Cups;
    Game::LoadCircuit::Show(S("InteractiveInterface"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 30)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    game.Frames(135);
    EXPECT_EQ(OnlyOfType<Game::ConfigManager>(), nullptr) << "the configuration pop-up waits, put away";

    // The repair with too few diamonds: the energy pop-up, then the game's message.
    ASSERT_TRUE(game.TapOn({"Repair Button"}));
    game.Frames(20);
    ASSERT_NE(FindPath({"Energy PopUp"}), nullptr) << "the repair button opened the energy pop-up";
    ASSERT_TRUE(game.TapOn({"Energy PopUp", "Pay Button"}));
    game.Frames(15);
    auto* message = OnlyOfType<Game::PopUpBasic>();
    ASSERT_NE(message, nullptr) << "the hub's message pop-up shows";
    EXPECT_FALSE(brevix::ToUtf8(message->popupMessage->get_text()).empty()) << "with its words";
    game.Capture("game_hub_no_diamonds");
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 19) << "nothing paid";
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 4);
    // The message goes by itself; the energy pop-up's close button answers again.
    game.Frames(90);
    EXPECT_EQ(OnlyOfType<Game::PopUpBasic>(), nullptr) << "the message went";
    ASSERT_TRUE(game.TapOn({"Energy PopUp", "Close Button"}));
    game.Frames(30);
    EXPECT_EQ(FindPath({"Energy PopUp"}), nullptr) << "the energy pop-up closed";

    game.Capture("game_hub_menu");
    EXPECT_EQ(CoinCounters(), 1) << "the home shows its coins once, in the header";
    // The window resized to a tablet's 1024 x 768: the screen the scripts read, the UI root's scale
    // and the button where it is drawn now agree, and a tap there answers.
    float configX = 0, configY = 0;
    ASSERT_TRUE(ScreenPointOf(FindPath({"MainMenu", "Config Button"}), configX, configY));
    game.Resize(1024, 768);
    EXPECT_EQ(OrmelEngine::Screen::get_width(), 1024);
    EXPECT_EQ(OrmelEngine::Screen::get_height(), 768);
    ASSERT_NE(Game::UIRoot::list, nullptr);
    ASSERT_GT(Game::UIRoot::list->get_Count(), 0);
    Game::UIRoot* root = Game::UIRoot::list->get_Item(0);
    EXPECT_FLOAT_EQ(root->get_pixelSizeAdjustment(), (float)root->get_activeHeight() / 768.0f);
    EXPECT_FLOAT_EQ(root->get_transform()->get_localScale().y, 2.0f / (float)root->get_activeHeight());
    float resizedX = 0, resizedY = 0;
    ASSERT_TRUE(ScreenPointOf(FindPath({"MainMenu", "Config Button"}), resizedX, resizedY));
    EXPECT_TRUE(resizedX != configX || resizedY != configY) << "the button moved with the screen";
    {
        PlayerFrame frame;
        ASSERT_TRUE(game.run.player.ReadFrame("game_hub_menu_1024x768", frame, 1024, 768));
    }
    ASSERT_TRUE(game.TapOn({"MainMenu", "Config Button"}));
    game.Frames(25);
    auto* config = OnlyOfType<Game::ConfigManager>();
    ASSERT_NE(config, nullptr) << "CONFIG opened the configuration pop-up, tapped where it is at 1024 x 768";
    // Back at the game's own size the pop-up is laid out for it, and closes.
    game.Resize(kWidth, kHeight);
    EXPECT_EQ(OrmelEngine::Screen::get_width(), kWidth);
    game.Capture("game_hub_configuration");
    ASSERT_TRUE(game.TapOn({"Configuration", "Close Button"}));
    game.Frames(20);
    EXPECT_FALSE(config->get_gameObject()->get_activeSelf()) << "closed";
    // Opened again, the back key closes it: the frontmost pop-up's close wins.
    ASSERT_TRUE(game.TapOn({"MainMenu", "Config Button"}));
    game.Frames(25);
    ASSERT_TRUE(config->get_gameObject()->get_activeSelf());
    game.PressBack();
    game.Frames(20);
    EXPECT_FALSE(config->get_gameObject()->get_activeSelf()) << "the back key closed the configuration pop-up";
    // ADVENTURE brings the options menu in; its menu button goes back to the hub's menu.
    ASSERT_TRUE(game.TapOn({"MainMenu", "Adventure Button"}));
    game.Frames(60);
    game.Capture("game_hub_options");
    ASSERT_NE(Game::OptionsController::TC, nullptr) << "the options menu is up";
    EXPECT_EQ(FindPath({"Icons"}), nullptr) << "the home's icons stepped aside for it";
    EXPECT_EQ(CoinCounters(), 1) << "the header's coins stay";
    // The garage's tutorial card comes with it, in front of the menu; its close button answers.
    ASSERT_NE(Game::TutorialManager::mngr, nullptr);
    EXPECT_TRUE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "the garage's card";
    ASSERT_TRUE(game.TapOn({"Tutorial", "Close Button"}));
    game.Frames(30);
    EXPECT_FALSE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "the card closed";
    game.Capture("game_hub_options_home");
    {
        float x = 0, y = 0;
        OrmelEngine::GameObject* menu = FindPath({"Options Menu", "Main Menu Button"});
        EXPECT_TRUE(menu != nullptr && ScreenPointOf(menu, x, y)) << "its menu button is on the screen";
    }
    // The chassis column sells a part for coins: a tap on its price tag opens the buy panel with
    // the price and the player's coins. One coin short, BUY shows the game's message and spends
    // nothing; the panel's close button answers after it. With exactly the price the part is
    // bought: no coins left, the part owned and fitted, saved, its tag gone.
    const auto tapPriceTag = [&] {
        OrmelEngine::GameObject* item = FindPath({"Chasis List", "3_CHS-004_Verde"});
        ASSERT_NE(item, nullptr) << "the chassis for sale";
        OrmelEngine::GameObject* tag = FindBelow(item->get_transform(), "PriceBoxItems");
        float x = 0, y = 0;
        ASSERT_TRUE(tag != nullptr && ScreenPointOf(tag, x, y)) << "its price tag shows";
        game.Tap(x, y);
        game.Frames(15);
        ASSERT_NE(FindPath({"Buy Part PopUp", "BuyItemButton"}), nullptr) << "the tag opened the buy panel";
    };
    const auto panelText = [](const char* name) {
        OrmelEngine::GameObject* text = FindPath({"Buy Part PopUp", name});
        return text != nullptr ? brevix::ToUtf8(text->GetComponent<OrmelEngine::TextMesh>()->get_text()) : "";
    };
    brevix::String* const sold = S("CHS-004");
    ASSERT_NE(Game::GhostPrefs::GetInt(sold, 0), 1) << "a part not owned from the start";
    const auto setCoins = [](int32_t coins) {
        Game::Money::set_GameMoney(coins);
        Game::Money::HeaderMoney(Game::IM::Manager->money);
    };
    setCoins(299);
    tapPriceTag();
    EXPECT_EQ(panelText("Price"), "300");
    EXPECT_EQ(panelText("Money"), "299");
    game.Capture("game_hub_part_panel");
    ASSERT_TRUE(game.TapOn({"Buy Part PopUp", "BuyItemButton"}));
    game.Frames(10);
    auto* refusal = OnlyOfType<Game::PopUpBasic>();
    ASSERT_NE(refusal, nullptr) << "the game's message for too few coins";
    EXPECT_FALSE(brevix::ToUtf8(refusal->popupMessage->get_text()).empty());
    EXPECT_EQ(Game::Money::get_GameMoney(), 299) << "nothing spent";
    EXPECT_NE(Game::GhostPrefs::GetInt(sold, 0), 1);
    EXPECT_TRUE(game.RunUntil([] { return OnlyOfType<Game::PopUpBasic>() == nullptr; }, 90)) << "the message went";
    // The open panel holds the back key: the options menu stays under it.
    game.PressBack();
    EXPECT_NE(FindPath({"Buy Part PopUp", "BuyItemButton"}), nullptr) << "the panel stays open";
    EXPECT_NE(FindPath({"Options Menu", "Main Menu Button"}), nullptr) << "and the menu under it";
    ASSERT_TRUE(game.TapOn({"Buy Part PopUp", "CloseButton"}));
    game.Frames(15);
    EXPECT_EQ(FindPath({"Buy Part PopUp"}), nullptr) << "the buy panel closed";
    setCoins(300);
    tapPriceTag();
    ASSERT_TRUE(game.TapOn({"Buy Part PopUp", "BuyItemButton"}));
    game.Frames(10);
    EXPECT_NE(OnlyOfType<Game::PopUpBasic>(), nullptr) << "the purchase's message";
    EXPECT_EQ(Game::Money::get_GameMoney(), 0) << "the price taken";
    EXPECT_EQ(Game::GhostPrefs::GetInt(sold, 0), 1) << "the part owned";
    EXPECT_EQ(brevix::ToUtf8(Game::UserInfo::get_MotoChasis()), "CHS-004") << "and fitted";
    EXPECT_EQ(FindPath({"Chasis List", "3_CHS-004_Verde", "PriceBoxItems"}), nullptr) << "its tag gone";
    EXPECT_TRUE(game.RunUntil([] { return FindPath({"Buy Part PopUp"}) == nullptr; }, 90))
        << "the panel closed after the purchase";
    EXPECT_TRUE(game.RunUntil([] { return OnlyOfType<Game::PopUpBasic>() == nullptr; }, 90)) << "the message went";
    // No pop-up open: the back key is the options menu's MENU.
    game.PressBack();
    game.Frames(60);
    game.Capture("game_hub_menu_again");
    EXPECT_NE(FindPath({"Icons"}), nullptr) << "the hub's menu brought the home's icons back";
    // The quick race draws one of the game's circuits from "ListLevels" (a scene of its own with
    // its own road, through the loading scene); the draw is seeded so that the circuit, and so its
    // reference frame, is the same in every run.
    GetScriptingRand().SetSeed(7);
    ASSERT_TRUE(game.TapOn({"MainMenu", "Quick Race Button"}));
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 60)) << Joined(game.Levels());
    // The loading screen shows the picture of the circuit it loads.
    Game::LoadCircuit* loading = OnlyOfType<Game::LoadCircuit>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->BG->get_sprite2D(), nullptr);
    EXPECT_EQ(brevix::ToUtf8(loading->BG->get_sprite2D()->get_name()),
              brevix::ToUtf8(Game::LoadCircuit::levelName) + " Loading");
    game.Capture("game_loading_circuit");
    for (int frame = 0; frame < 300 && GetLoadedLevelName() == "LoadCircuit"; ++frame)
        game.Frames(1);
    const std::string circuit = GetLoadedLevelName();
    EXPECT_NE(circuit, "DemoCircuit") << "the demo's oval is not among the game's circuits";
    EXPECT_NE(FindPath({(circuit + " Road").c_str()}), nullptr) << circuit << " has its road";
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "the race's manager";
    const std::vector<std::string>& levels = game.Levels();
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[levels.size() - 2], "LoadCircuit") << Joined(levels);
    expectDriver("Tobrin");
    expectRivals("Tobrin");
    game.Frames(30);
    game.Capture("game_circuit");

    // The race at a phone's 1334 x 750: the HUD's overlay canvas covers the new screen at its
    // scale, and the steering wheel's disc is where the wheel is drawn now, so a finger put there
    // holds the wheel.
    game.Resize(1334, 750);
    EXPECT_EQ(OrmelEngine::Screen::get_width(), 1334);
    EXPECT_EQ(OrmelEngine::Screen::get_height(), 750);
    int overlays = 0;
    brevix::Array<OrmelEngine::Object*>* canvases =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<OrmelEngine::Canvas>());
    for (int32_t i = 0; canvases != nullptr && i < canvases->Count(); ++i)
    {
        auto* canvas = static_cast<OrmelEngine::Canvas*>((*canvases)[i]);
        if (!canvas->get_isRootCanvas() || canvas->get_renderMode() != OrmelEngine::RenderMode::ScreenSpaceOverlay)
            continue;
        ++overlays;
        auto* rect = static_cast<OrmelEngine::RectTransform*>(canvas->get_transform());
        const float scale = canvas->get_scaleFactor();
        EXPECT_NEAR(rect->get_rect().get_width() * scale, 1334.0f, 0.5f);
        EXPECT_NEAR(rect->get_rect().get_height() * scale, 750.0f, 0.5f);
    }
    EXPECT_GT(overlays, 0) << "the race HUD's canvas";
    auto* wheel = OnlyOfType<Game::WheelRound>();
    ASSERT_NE(wheel, nullptr);
    const OrmelEngine::Vector3 drawn = wheel->cam->WorldToScreenPoint(wheel->get_transform()->get_position());
    EXPECT_NEAR(wheel->screenPos.x, drawn.x, 1.0f);
    EXPECT_NEAR(wheel->screenPos.y, drawn.y, 1.0f);
    EXPECT_FLOAT_EQ(wheel->maxDist, Game::WheelRound::kDiscShare * 1334.0f);
    game.run.source->TouchBegan(5, Vector2f(drawn.x, drawn.y));
    game.Frames(2);
    EXPECT_TRUE(wheel->pressing) << "a finger on the wheel where it is drawn at 1334 x 750";
    {
        PlayerFrame frame;
        ASSERT_TRUE(game.run.player.ReadFrame("game_circuit_1334x750", frame, 1334, 750));
    }
    game.run.source->TouchEnded(5, Vector2f(drawn.x, drawn.y));
    game.Frames(2);
    EXPECT_FALSE(wheel->pressing);
    game.Resize(kWidth, kHeight);
    // On a desktop the right arrow holds the wheel as the finger did, and lets go with the key.
    game.run.source->KeyPressed(275, 0);
    game.Frames(8);
    EXPECT_TRUE(wheel->pressing && wheel->keySteering) << "the right arrow holds the wheel";
    EXPECT_TRUE(Game::GM::get_IsTouchingWheel());
    game.run.source->KeyReleased(275, 0);
    game.Frames(15);
    EXPECT_FALSE(wheel->pressing) << "released with the key";
    // The running race pauses by the back key (the HUD's pause button) and by a tap on that
    // button; the paused menu's Continue, by the back key or a tap, lets it run again.
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    OrmelEngine::GameObject* const menu = hud->pauseMenu->get_gameObject();
    ASSERT_FALSE(menu->get_activeSelf()) << "the race runs";
    game.PressBack();
    ASSERT_TRUE(menu->get_activeSelf()) << "the back key paused the race";
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 0.0f);
    game.Capture("game_circuit_paused");
    game.PressBack();
    EXPECT_FALSE(menu->get_activeSelf()) << "the back key continued the race";
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    // On a screen canvas an element's position is its place in the screen's pixels.
    const auto tapCanvas = [&](std::initializer_list<const char*> path) {
        OrmelEngine::GameObject* button = FindPath(path);
        if (button == nullptr)
            return false;
        const OrmelEngine::Vector3 at = button->get_transform()->get_position();
        game.Tap(at.x, at.y);
        return true;
    };
    ASSERT_TRUE(tapCanvas({"HUD", "Pause Button"})) << "the HUD shows its pause button";
    ASSERT_TRUE(menu->get_activeSelf()) << "a tap on the pause button paused the race";
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 0.0f);
    ASSERT_TRUE(tapCanvas({"PauseMenu", "ButtonsSimple", "Continue"}));
    EXPECT_FALSE(menu->get_activeSelf()) << "a tap on Continue let the race run";
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    // The opening over, the race counts down 3, 2, 1 in game time, then starts. The back key (the
    // HUD's pause button) pauses the count where it stands; the race starts only once the paused
    // menu's Continue has let the count go on to its end.
    auto* countdown = OnlyOfType<Game::HudCountdown>();
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(countdown->step, nullptr);
    OrmelEngine::GameObject* const step = countdown->step->get_gameObject();
    const auto shown = [&] { return brevix::ToUtf8(countdown->step->get_text()); };
    // The HUD's skip ends the opening at once.
    hud->OnPressSkip();
    ASSERT_TRUE(game.RunUntil([&] { return step->get_activeSelf(); }, 400)) << "the count begins after the opening";
    EXPECT_EQ(shown(), "3");
    EXPECT_EQ(Game::GM::startTime, 0.0f) << "the race waits for the count";
    // The step drawn.
    game.Frames(1);
    EXPECT_EQ(shown(), "3");
    game.Capture("game_circuit_countdown");
    game.PressBack();
    ASSERT_TRUE(menu->get_activeSelf()) << "the back key paused the count";
    game.Frames(60);
    EXPECT_EQ(shown(), "3") << "the count stands while the race is paused";
    EXPECT_EQ(Game::GM::startTime, 0.0f) << "and the race waits";
    game.PressBack();
    EXPECT_FALSE(menu->get_activeSelf()) << "the back key continued the count";
    std::vector<std::string> steps{shown()};
    ASSERT_TRUE(game.RunUntil(
        [&] {
            if (step->get_activeSelf() && shown() != steps.back())
                steps.push_back(shown());
            return Game::GM::startTime != 0.0f;
        },
        150))
        << "the race starts after the count";
    EXPECT_EQ(steps, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(step->get_activeSelf()) << "the count put away";
    game.Frames(30);
    EXPECT_GT(Game::GM::get_runningTime(), 0.5f) << "the race clock runs";
    // The race over, the pause button goes, and the back key no longer pauses.
    Game::Raise(Game::GM::EndRace);
    game.Frames(2);
    EXPECT_EQ(FindPath({"HUD", "Pause Button"}), nullptr) << "the pause button went at the finish";
    game.PressBack();
    EXPECT_FALSE(menu->get_activeSelf()) << "the back key does not pause a finished race";
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    EXPECT_EQ(game.demoScripts, std::set<std::string>{}) << "no game screen relies on a demo script";
    apple::SetApplicationBundlePath("");
}

TEST_F(PlayerGameBundle, TheSettingsSwitchTheMainUIsWordsAndFontsAndItsButtonsSound)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    // A player who has accepted the terms, straight into the main UI.
    Game::CryptoPlayerPrefs::SetInt(S("AcceptedTerms"), 1);
    Game::UIManager::UIZone = Game::Zone::Main;
    Game::LoadCircuit::Show(S("MainUI"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 30)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    game.Frames(40);
    // A save without a name shows the picker first.
    if (game.TapOn({"Confirm"}))
        game.Frames(30);
    // PLAY, a kit button: its click plays the button sound through the audio module, a clip of
    // the bundle's and not silence.
    Game::PlaySound::audio = nullptr;
    ASSERT_TRUE(game.TapOn({"Main Panel", "Play"}));
    ASSERT_NE(Game::PlaySound::audio, nullptr) << "a button sound played";
    auto* source = static_cast<AudioSource*>(ScriptTwinCachedPtr(Game::PlaySound::audio));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetOneShotCount(), 1) << "the sound is playing on the audio kit, once";
    auto* clip = dynamic_cast<AudioClip*>(FindObjectByInstanceID(source->GetLastOneShotClip()));
    ASSERT_NE(clip, nullptr) << "a clip of the bundle";
    EXPECT_EQ(std::string(clip->GetName()), "ButtonGeneric");
    EXPECT_GT(clip->GetLengthSeconds(), 0.0f);
    game.Frames(5);

    // The settings' language list: each choice reloads the scene in that language, every label
    // in its words and in a font that has their glyphs. Arabic reads right to left in its shaped
    // presentation forms; Japanese and Korean take the CJK font.
    struct Case
    {
        const char* language;
        OrmelEngine::SystemLanguage value;
        const char* play;
        const char* frame;
    };
    const Case cases[] = {
        {"Japanese", OrmelEngine::SystemLanguage::Japanese, "あそぶ", "game_main_japanese"},
        {"Arabic", OrmelEngine::SystemLanguage::Arabic, nullptr, "game_main_arabic"},
        {"Russian", OrmelEngine::SystemLanguage::Russian, "ИГРАТЬ", "game_main_russian"},
        {"Korean", OrmelEngine::SystemLanguage::Korean, "플레이", "game_main_korean"},
        {"English", OrmelEngine::SystemLanguage::English, "PLAY", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        Game::GameSettings* settings = Game::GameSettings::gameSettings;
        ASSERT_NE(settings, nullptr);
        OrmelEngine::Transform* item = settings->grdLanguages->Find(S(c.language));
        ASSERT_NE(item, nullptr) << "the list offers it";
        settings->OnLanguageChanged(item);
        settings->ChangeLanguage();
        ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 30)) << Joined(game.Levels());
        ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
        game.Frames(12);
        EXPECT_EQ(Game::LocalizationManager::get_UseLanguage(), c.value);
        OrmelEngine::GameObject* play = FindPath({"Main Panel", "Play", "Label"});
        ASSERT_NE(play, nullptr);
        auto* label = play->GetComponent<Game::UILabel>();
        ASSERT_NE(label, nullptr);
        const std::u16string text = std::u16string(brevix::NotNull(label->get_text())->View());
        if (c.play != nullptr)
            EXPECT_EQ(brevix::ToUtf8(label->get_text()), c.play);
        else
            // "العب" shaped and laid right to left: beh final, ain medial, lam initial, then the
            // alef, which joins nothing before it.
            EXPECT_EQ(text, u"\uFE90\uFECC\uFEDF\u0627") << brevix::ToUtf8(label->get_text());
        // The CJK font draws the Latin letters, digits and signs its languages mix in ("OK",
        // "TURBO +") too.
        const bool cjk = c.value == OrmelEngine::SystemLanguage::Japanese || c.value == OrmelEngine::SystemLanguage::Korean;
        EXPECT_TRUE(DrawsEveryCharacter(label, cjk ? u"OK 1+)" : u""));
        if (c.frame != nullptr)
            game.Capture(c.frame);
    }
}

namespace playergamebundletest
{
// The race run to its finish as the player's autopilot runs it: a finger held on the steering
// wheel, the opening skipped and the countdown ended, the wheel turned every few frames toward
// the racing line ahead; the finger lifted once the player's kart is over the line. False when
// the kart has not finished within the frames.
bool RaceToTheFinish(GameRun& game, int frames)
{
    auto* wheel = OnlyOfType<Game::WheelRound>();
    if (wheel == nullptr || Game::GM::mainCar == nullptr)
        return false;
    const Vector2f centre(wheel->screenPos.x, wheel->screenPos.y);
    game.run.source->TouchBegan(RaceReplay::kWheelFinger, centre);
    for (int frame = 0; frame < frames && !Game::GM::mainCar->finishedRace; ++frame)
    {
        if (frame == RaceReplay::kAutopilotSkip)
            Game::Raise(Game::GM::PressSkip);
        if (frame == RaceReplay::kAutopilotGo)
        {
            Game::GM::startTime = OrmelEngine::Time::get_time();
            Game::Raise(Game::GM::Start);
        }
        OrmelEngine::Vector3 heading{};
        if (frame > RaceReplay::kAutopilotGo && frame % RaceReplay::kAutopilotSteerFrames == 0 &&
            RaceReplay::HeadingAlongRacingLine(heading))
        {
            const float reach = RaceReplay::kWheelTouchReach * wheel->maxDist;
            game.run.source->TouchMoved(RaceReplay::kWheelFinger,
                                        Vector2f(centre.x + heading.x * reach, centre.y + heading.y * reach));
        }
        game.Frames(1);
    }
    game.run.source->TouchEnded(RaceReplay::kWheelFinger, centre);
    game.Frames(1);
    return Game::GM::mainCar->finishedRace;
}

// A result panel's counter as the number it shows ("0007" is 7); -1 when it shows no number.
int ShownCount(OrmelEngine::UI::Text* text)
{
    const std::string shown = text != nullptr ? brevix::ToUtf8(text->get_text()) : "";
    return !shown.empty() && shown.find_first_not_of("0123456789") == std::string::npos ? std::atoi(shown.c_str()) : -1;
}

// What the player's kart brought from the race it finished: the coins and diamonds it picked up
// (each two in the wallet), its place, and the podium's diamonds (two for the first, one for the
// second).
struct RaceTake
{
    int32_t coins, diamonds, place, podium;
};
RaceTake TakeOfTheFinishedRace()
{
    Game::Car* kart = Game::GM::mainCar;
    const int32_t place = Game::GUIManager::get_currentPos();
    return {kart->get_primaryCoin(), kart->get_secondaryCoin(), place, place <= 2 ? 3 - place : 0};
}

// A tap on the end screens' button at the path where their camera shows it; false (and nothing
// tapped) when the button or the camera is missing.
bool TapOnResults(GameRun& game, std::initializer_list<const char*> path)
{
    OrmelEngine::GameObject* button = FindPath(path);
    OrmelEngine::GameObject* view = FindPath({"ResultsCamera"});
    if (button == nullptr || view == nullptr)
        return false;
    const OrmelEngine::Vector3 at =
        view->GetComponent<OrmelEngine::Camera>()->WorldToScreenPoint(button->get_transform()->get_position());
    game.Tap(at.x, at.y);
    return true;
}
} // namespace playergamebundletest

// The hub's QUICK RACE as a player who has come back to the hub plays it: one of the game's
// circuits through the loading scene, with the chosen driver on the kart with its fitted parts,
// raced to the finish. No energy is spent: only a cup race costs a unit. The race's coins and
// diamonds are in the wallet as they are picked up, a podium place adds its diamonds at the
// finish, and the end-of-race panel counts up what the race brought; its NEXT brings the hub
// back on its menu, showing the wallet, with the best place saved for the circuit.
TEST_F(PlayerGameBundle, AQuickRaceFromTheHubsMenuEndsOnItsResultsAndTheHubKeepsItsRewards)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    // The rewards do not depend on the screen, and the tablet's run sees the result panels at its
    // size in the cup race: it leaves this race to the phone's.
    if (kWidth != 1136 || kHeight != 640)
        GTEST_SKIP() << "raced at 1136 x 640 only";
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 5);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::Money::set_GameMoney(40);
    Game::Money::set_GameDiamonds(7);
    // The hub as after a cup race: the game type left at the cups must not make this race a cup's.
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Cups;
    Game::LoadCircuit::Show(S("InteractiveInterface"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Quick Race Button"}) != nullptr; }, 150));
    game.Frames(100);
    const std::string driver = brevix::ToUtf8(Game::RaceCharracterSelection::get_CharracterName());
    const std::string chassis = brevix::ToUtf8(Game::UserInfo::get_MotoChasis());
    // The draw is seeded: the same (short) circuit on every run.
    GetScriptingRand().SetSeed(11);
    ASSERT_TRUE(game.TapOn({"MainMenu", "Quick Race Button"}));
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 60)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return GetLoadedLevelName() != "LoadCircuit"; }, 300));
    const std::string circuit = GetLoadedLevelName();
    ASSERT_NE(OnlyOfType<Game::GM>(), nullptr) << circuit;
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; }, 60));
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Adventure) << "a quick race is no cup race";
    EXPECT_EQ(brevix::ToUtf8(Game::GM::mainCar->anim->get_gameObject()->get_name()), driver + "_Gameplay(Clone)")
        << "the chosen driver";
    {
        // The kart carries the chassis fitted in the hub (each part's piece is tagged with its code).
        OrmelEngine::Transform* moto = Game::GM::mainCar->get_transform()->FindChild(S("BasicMoto"));
        ASSERT_NE(moto, nullptr);
        bool fitted = false;
        for (int32_t i = 0; i < moto->get_childCount(); ++i)
            fitted = fitted || brevix::ToUtf8(moto->GetChild(i)->get_tag()) == chassis;
        EXPECT_TRUE(fitted) << "the fitted chassis " << chassis << " on the player's kart";
    }
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5) << "a quick race spends no energy";
    const int32_t coinsBefore = Game::Money::get_GameMoney();
    const int32_t diamondsBefore = Game::Money::get_GameDiamonds();

    ASSERT_TRUE(RaceToTheFinish(game, 2400)) << "the player's kart finished " << circuit;
    const RaceTake take = TakeOfTheFinishedRace();
    const int32_t coins = take.coins, diamonds = take.diamonds, place = take.place, podium = take.podium;
    // Each coin picked up is two in the wallet (the race shows one), each diamond two; the
    // podium's diamonds come at the finish.
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * diamonds + podium);
    Game::TournamentDesc* chosen = Game::TournamentControl::lastTournament;
    brevix::String* placeKey =
        Game::GUIManager::PlaceKey(chosen != nullptr ? chosen->name : brevix::EmptyString(), S(circuit.c_str()));
    EXPECT_EQ(Game::GhostPrefs::GetInt(placeKey, 9), place)
        << "the best place on the circuit saved";

    // The ranking step hands over at once outside a cup; the panel counts up what the race brought.
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    Game::EndGameGUI* panel = hud->score;
    ASSERT_TRUE(game.RunUntil([&] { return panel->get_gameObject()->get_activeSelf(); },
                              (int)(Game::RankingGUI::kWaitSeconds * 30) + 30))
        << "the end-of-race panel";
    EXPECT_FALSE(hud->ranking->get_gameObject()->get_activeSelf()) << "no ranking outside a cup";
    ASSERT_TRUE(game.RunUntil([&] { return ShownCount(panel->diamonds) == diamonds + podium &&
                                           !panel->diamondAnim->get_activeSelf(); },
                              180))
        << "the diamonds counted: " << brevix::ToUtf8(panel->diamonds->get_text());
    EXPECT_EQ(ShownCount(panel->coins), coins);
    EXPECT_EQ(panel->star01->get_activeSelf(), place <= 2);
    EXPECT_EQ(panel->star02->get_activeSelf(), place <= 1);
    EXPECT_EQ(panel->star03->get_activeSelf(), place == 0);
    game.Capture("game_quick_race_results");

    // NEXT: the hub on its menu, its header showing the wallet.
    // The end screens' camera draws the panel: a tap where it shows NEXT.
    ASSERT_TRUE(TapOnResults(game, {"Results", "Score", "Next"}));
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Quick Race Button"}) != nullptr; }, 150));
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * diamonds + podium);
    ASSERT_NE(Game::IM::Manager, nullptr);
    EXPECT_EQ(brevix::ToUtf8(Game::IM::Manager->money->get_text()),
              brevix::ToUtf8(Game::Money::Header(Game::Money::get_GameMoney())));
    EXPECT_EQ(brevix::ToUtf8(Game::UserInfo::get_MotoChasis()), chassis);
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5);
}

// A cup race from the options menu, the cup chosen as the hub's cups screen chooses it (the game's
// hub does not hold that screen yet, so the test stores the cup race the screen would store and
// the week's ranking as received). CUPS brings the options menu on the cup step; GO walks it
// through the kart, the stats and the driver; the last GO spends a unit of kart energy, and a
// second later the cup race starts: the provisional points booked for every driver (the player
// 10, the others each one of 15, 20, 25, 30, none twice), the week's play counted toward the
// price in diamonds, the cup locked again, and the circuit loaded. Raced to the finish, the
// ranking shows every kart and the points of each place replace the provisional ones; its
// Continue brings the result panels, whose NEXT opens the main UI on its tournaments.
TEST_F(PlayerGameBundle, ACupRaceFromTheOptionsMenuBooksItsPointsBeforeAndAfterTheRace)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    const char* const cup = "T0";
    const std::vector<std::string> drivers = {"Grusk", "Lumarie", "Velisande", "Me"};
    const auto score = [&](const std::string& name) {
        return Game::GhostPrefs::GetInt(S((std::string(cup) + "-Score-" + name).c_str()), 0);
    };
    for (const std::string& name : drivers)
        Game::GhostPrefs::SetInt(S((std::string(cup) + "-Score-" + name).c_str()), 0);
    Game::CryptoPlayerPrefs::SetInt(S("T0-PlayPriceDiamond"), 9);
    Game::CryptoPlayerPrefs::SetInt(S("T0-Unlocked"), 1);
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 5);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Adventure;
    Game::LoadCircuit::Show(S("InteractiveInterface"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Cups Button"}) != nullptr; }, 150));
    game.Frames(100);
    // What the cups screen leaves behind: this week's ranking received and the cup race chosen
    // (one lap keeps the test short).
    Game::CupsManager::CanPlayTournament = true;
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    track->id = S(cup);
    track->circuit = S("SunBay");
    track->laps = 1;
    track->order = 1;
    track->playerNames = brevix::NewArray<brevix::String*>((int32_t)drivers.size());
    for (size_t i = 0; i < drivers.size(); ++i)
        (*track->playerNames)[(int32_t)i] = S(drivers[i].c_str());
    ASSERT_TRUE(game.TapOn({"MainMenu", "Cups Button"}));
    ASSERT_TRUE(game.RunUntil([] { return Game::OptionsController::TC != nullptr &&
                                          FindPath({"Options Menu", "Run Button"}) != nullptr; }, 90))
        << "the options menu";
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Cups);
    game.Frames(40);
    // The tutorial card that comes with the menu, closed.
    if (Game::TutorialManager::mngr != nullptr && Game::TutorialManager::mngr->get_gameObject()->get_activeSelf())
    {
        ASSERT_TRUE(game.TapOn({"Tutorial", "Close Button"}));
    }
    game.Frames(30);
    ASSERT_EQ(Game::OptionsController::TC->ThisState, Game::CustomState::Cups);
    for (Game::CustomState next : {Game::CustomState::Custom, Game::CustomState::Stats, Game::CustomState::Charr})
    {
        ASSERT_TRUE(game.TapOn({"Options Menu", "Run Button"}));
        ASSERT_TRUE(game.RunUntil([&] { return Game::OptionsController::TC->ThisState == next; }, 30))
            << "GO to step " << (int)next;
        game.Frames(30);
    }
    ASSERT_TRUE(game.TapOn({"Options Menu", "Run Button"}));
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 4) << "the cup race took a unit of energy";
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 60)) << Joined(game.Levels());
    // Booked before the race.
    EXPECT_EQ(score("Me"), 10);
    std::set<int> provisional;
    for (const std::string& name : drivers)
        if (name != "Me")
            provisional.insert(score(name));
    EXPECT_EQ(provisional.size(), drivers.size() - 1) << "no amount twice";
    for (int points : provisional)
        EXPECT_TRUE(points == 15 || points == 20 || points == 25 || points == 30) << points;
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-PlayPriceDiamond")), 10) << "the plays counted, at most ten";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-Unlocked")), 0);
    ASSERT_TRUE(game.RunUntilLevel("SunBay", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; }, 60));
    EXPECT_EQ(Game::GM::laps, 1) << "the cup's laps";
    {
        // The cup race's start and, below, its result panels, written to look at.
        PlayerFrame frame;
        ASSERT_TRUE(game.run.player.ReadFrame("game_cup_race_start_" + std::to_string(kWidth) + "x" +
                                                  std::to_string(kHeight), frame));
    }
    ASSERT_TRUE(RaceToTheFinish(game, 2400)) << "the player's kart finished";
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    Game::RankingGUI* ranking = hud->ranking;
    ASSERT_TRUE(game.RunUntil([&] { return ranking->get_gameObject()->get_activeSelf(); },
                              (int)(Game::RankingGUI::kWaitSeconds * 30) + 30))
        << "the cup's ranking";
    // The points of the places replace the provisional ones, the player's under "Me".
    const int place = Game::GUIManager::get_currentPos();
    ASSERT_LT(place, ranking->points->Count());
    const int placePoints = (*ranking->points)[place];
    EXPECT_EQ(score("Me"), placePoints) << "place " << place;
    int booked = 0;
    for (const std::string& name : drivers)
        booked += score(name);
    int table = 0;
    for (size_t i = 0; i < drivers.size(); ++i)
        table += (*ranking->points)[(int32_t)i];
    EXPECT_EQ(booked, table) << "each place's points once";
    game.Frames(20);
    game.Capture("game_cup_race_ranking");

    ASSERT_TRUE(TapOnResults(game, {"Results", "Ranking", "Continue"}));
    EXPECT_FALSE(ranking->get_gameObject()->get_activeSelf()) << "Continue closed the ranking";
    ASSERT_TRUE(game.RunUntil([&] { return hud->score->get_gameObject()->get_activeSelf(); }, 10));
    game.Frames(100);
    game.Capture("game_cup_race_results");
    ASSERT_TRUE(TapOnResults(game, {"Results", "Score", "Next"}));
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Tournament) << "the main UI on its tournaments";
    EXPECT_EQ(score("Me"), placePoints) << "kept";
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 4);
}

// The hub's QUICK RACE into a night circuit: the circuit on the night list loads with the dark
// ground and its lamps, and every kart, the player's and the rivals', has its lights on (the
// lamps in its nose and their beam on the road ahead), also once the race runs. The paused menu's
// MENU brings the hub back on its menu with what the kart picked up in the wallet and no energy
// spent.
TEST_F(PlayerGameBundle, AQuickRaceIntoANightCircuitRacesWithTheKartsLit)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 5);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Adventure;
    Game::LoadCircuit::Show(S("InteractiveInterface"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Quick Race Button"}) != nullptr; }, 150));
    game.Frames(100);
    // The draw seeded so that it names the shortest night circuit, Circuit12.
    auto* list = OrmelEngine::Resources::Load<OrmelEngine::TextAsset>(S("ListLevels"));
    ASSERT_NE(list, nullptr);
    brevix::List<brevix::String*>* circuits = Game::MainMenu::CircuitLines(list->get_text());
    int32_t seed = 1;
    for (; seed < 1000; ++seed)
    {
        GetScriptingRand().SetSeed(seed);
        if (brevix::ToUtf8(circuits->get_Item(OrmelEngine::Random::Range(0, circuits->get_Count()))) == "Circuit12")
            break;
    }
    ASSERT_LT(seed, 1000) << "no seed draws Circuit12";
    GetScriptingRand().SetSeed(seed);
    const int32_t coins = Game::Money::get_GameMoney();
    const int32_t diamonds = Game::Money::get_GameDiamonds();
    ASSERT_TRUE(game.TapOn({"MainMenu", "Quick Race Button"}));
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 60)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return GetLoadedLevelName() != "LoadCircuit"; }, 300));
    ASSERT_EQ(GetLoadedLevelName(), "Circuit12");
    EXPECT_TRUE(Game::IsNightCircuit(S("Circuit12"))) << "on the night list";
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; }, 60));
    EXPECT_NE(FindPath({"Circuit12 Road"}), nullptr);
    // Every kart's chassis has its lights on, with the lamps and the beam to see.
    const auto litKarts = [] {
        int lit = 0;
        for (Game::Car* car : *brevix::NotNull(Game::GM::cars))
            if (OrmelEngine::GameObject* lamps = FindBelow(car->get_transform(), "Headlamps");
                lamps != nullptr && FindBelow(car->get_transform(), "light_vehicle") != nullptr)
                ++lit;
        return lit;
    };
    EXPECT_EQ(litKarts(), Game::GM::cars->Count()) << "every kart lit";
    // Some seconds of the race on the player's autopilot, the field spread along the road.
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(RaceToTheFinish(game, 200)) << "two laps take longer";
    EXPECT_GT(Game::GM::get_runningTime(), 4.0f) << "the race runs";
    EXPECT_EQ(litKarts(), Game::GM::cars->Count()) << "the lights stay on while racing";
    game.Capture("game_night_race");
    // What the kart picked up is in the wallet at once, two for each.
    const int32_t pickedCoins = Game::GM::mainCar->get_primaryCoin();
    const int32_t pickedDiamonds = Game::GM::mainCar->get_secondaryCoin();

    // The paused menu's MENU: back to the hub's menu with the wallet and the energy kept.
    game.PressBack();
    ASSERT_TRUE(hud->pauseMenu->get_gameObject()->get_activeSelf()) << "the back key paused the race";
    OrmelEngine::GameObject* menu = FindPath({"PauseMenu", "ButtonsSimple", "Menu"});
    ASSERT_NE(menu, nullptr) << "a quick race's paused menu offers MENU";
    const OrmelEngine::Vector3 at = menu->get_transform()->get_position();
    game.Tap(at.x, at.y);
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Quick Race Button"}) != nullptr; }, 150));
    EXPECT_EQ(OrmelEngine::Time::get_timeScale(), 1.0f);
    EXPECT_EQ(Game::Money::get_GameMoney(), coins + 2 * pickedCoins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamonds + 2 * pickedDiamonds);
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5) << "a quick race spends no energy";
}

namespace playergamebundletest
{
// This week's ranking as the game server answers it: week 7, each serie's first rows.
std::string WeekSevenRanking()
{
    std::string series;
    for (int serie = 1; serie <= 5; ++serie)
    {
        std::string users;
        for (int n = 1; n <= 3; ++n)
            users += std::string(n > 1 ? "," : "") + "{\"userId\":\"u" + std::to_string(serie) + std::to_string(n) +
                     "\",\"userName\":\"Racer " + std::to_string(serie) + "-" + std::to_string(n) +
                     "\",\"time\":" + std::to_string(60 + 3 * n) + ".5}";
        series += std::string(serie > 1 ? "," : "") + "[{\"users\":[" + users + "]}]";
    }
    return "{\"success\":true,\"tournament\":{\"week\":7,\"currentDate\":\"30.12.2026 10:00:00\","
           "\"finishDate\":\"03.01.2027 12:00:00\"},\"trace\":1,\"series\":[" + series + "]}";
}
} // namespace playergamebundletest

// The hub's cups screen as a player reaches it: CUPS asks the game server for this week's ranking
// (the test's loopback stand-in answers), and the options menu opens on its cups step with the
// cups screen over the home: five cups on their frames, each with this week's rows, the Tiskadel
// cup's next race priced at 9 diamonds. One diamond short, its RACE shows the game's message and
// takes nothing; with the price it takes the diamonds, marks the week's price paid (saved), puts
// the screen away for the garage and names the cup's race: its week's circuit, its drivers. The
// garage's GO to the end starts it with a unit of energy (its laps cut to one here: the cup race
// is raced to its end above); its paused menu leads to the main UI's tournaments with the price of
// the next race raised and locked again.
TEST_F(PlayerGameBundle, TheHubsCupsScreenSellsTheCupsRaceForTheWeeksPriceInDiamonds)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    fakeserver::FakeGameServer server;
    const std::string reply = WeekSevenRanking();
    server.Stand(fakeserver::FakeGameServer::kRanking, fakeserver::FakeAnswer::Body(reply));
    Game::Web::settingsLoaded = true;
    Game::Web::gameServerBase = Game::Web::displayNameServiceBase = S(server.Base().c_str());
    // The stand-in goes with this test, however it ends: the client forgets it.
    struct ForgetTheServer
    {
        ~ForgetTheServer()
        {
            Game::Web::settingsLoaded = false;
            Game::Web::gameServerBase = Game::Web::displayNameServiceBase = nullptr;
        }
    } forget;
    // Week 7 is the week the player last saw, and the cup's next race costs 9 diamonds, unpaid.
    Game::CryptoPlayerPrefs::SetInt(S("CurrentWeekTournaments"), 7);
    Game::CryptoPlayerPrefs::SetInt(S("T0-PlayPriceDiamond"), 9);
    Game::CryptoPlayerPrefs::SetInt(S("T0-Unlocked"), 0);
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 5);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::Money::set_GameDiamonds(8);
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Adventure;
    Game::LoadCircuit::Show(S("InteractiveInterface"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Cups Button"}) != nullptr; }, 150));
    // The opening over, the home's icons in.
    game.Frames(130);
    EXPECT_EQ(FindPath({"ModuleCups"}), nullptr) << "the cups screen waits, put away";
    EXPECT_FALSE(Game::CupsManager::CanPlayTournament) << "the hub's cups screen has not heard of this week yet";

    ASSERT_TRUE(game.TapOn({"MainMenu", "Cups Button"}));
    // The device's run loop carries the request between frames: here the test turns it while the
    // request is open, so that the frames after the answer do not depend on timing.
    ASSERT_TRUE(game.RunUntil(
        [] {
            webtest::RunLoopWhileTransfersOpen(5.0);
            return Game::CupsManager::CanPlayTournament && FindPath({"ModuleCups"}) != nullptr;
        },
        150))
        << "this week's ranking arrived and the cups screen shows: " << server.RequestCount() << " requests, "
        << Joined(game.Levels()) << (Game::CupsManager::CanPlayTournament ? " ranking read" : " no ranking");
    EXPECT_GE(server.RequestCount(), 1u);
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Cups);
    ASSERT_NE(Game::OptionsController::TC, nullptr);
    EXPECT_EQ(Game::OptionsController::TC->ThisState, Game::CustomState::Cups);
    // The screen at rest, the home's icons gone, a tutorial card that comes with it closed.
    game.Frames(60);
    if (Game::TutorialManager::mngr != nullptr && Game::TutorialManager::mngr->get_gameObject()->get_activeSelf())
    {
        ASSERT_TRUE(game.TapOn({"Tutorial", "Close Button"}));
        game.Frames(30);
    }
    const auto shownText = [](std::initializer_list<const char*> path) {
        OrmelEngine::GameObject* text = FindPath(path);
        return text != nullptr ? brevix::ToUtf8(text->GetComponent<OrmelEngine::TextMesh>()->get_text()) : "";
    };
    EXPECT_EQ(shownText({"Frame T0", "Price"}), "9") << "the week's price on the cup's badge";
    EXPECT_NE(FindPath({"Frame T0", "Price Badge", "Diamond"}), nullptr) << "in diamonds";
    for (int serie = 0; serie < 5; ++serie)
    {
        OrmelEngine::GameObject* rows = FindPath({("Frame T" + std::to_string(serie)).c_str(), "Rows"});
        ASSERT_NE(rows, nullptr) << serie;
        EXPECT_EQ(rows->get_transform()->get_childCount(), 3) << "this week's rows of serie " << serie + 1;
    }
    game.Capture("game_hub_cups");

    // One diamond short: the game's message, nothing taken, the cup still to pay.
    ASSERT_TRUE(game.TapOn({"Frame T0", "Race"})) << "the cup's RACE shows";
    game.Frames(10);
    auto* refusal = OnlyOfType<Game::PopUpBasic>();
    ASSERT_NE(refusal, nullptr) << "the game's message for too few diamonds";
    EXPECT_FALSE(brevix::ToUtf8(refusal->popupMessage->get_text()).empty());
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 8) << "nothing taken";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-Unlocked")), 0);
    EXPECT_EQ(Game::OptionsController::TC->ThisState, Game::CustomState::Cups) << "still on the cups";
    ASSERT_TRUE(game.RunUntil([] { return OnlyOfType<Game::PopUpBasic>() == nullptr; }, 90)) << "the message went";
    game.Frames(20);

    // With the price: paid, saved, and on to the garage with the cup's race named.
    Game::Money::set_GameDiamonds(9);
    Game::Money::HeaderDiamonds(Game::IM::Manager->diamonds);
    ASSERT_TRUE(game.TapOn({"Frame T0", "Race"}));
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0) << "the week's price taken";
    EXPECT_EQ(brevix::ToUtf8(Game::IM::Manager->diamonds->get_text()),
              brevix::ToUtf8(Game::Money::Header(0))) << "and the header shows it";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-Unlocked")), 1) << "the price paid, saved";
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    EXPECT_EQ(brevix::ToUtf8(track->id), "T0");
    EXPECT_EQ(brevix::ToUtf8(track->circuit), "SunBay") << "the week's circuit, the cup's first";
    EXPECT_EQ(track->laps, 3);
    ASSERT_NE(track->playerNames, nullptr);
    std::vector<std::string> drivers;
    for (brevix::String* name : *track->playerNames)
        drivers.push_back(brevix::ToUtf8(name));
    EXPECT_EQ(drivers, (std::vector<std::string>{"Grusk", "Lumarie", "Velisande", "Brannoc", "Me"}));
    ASSERT_TRUE(game.RunUntil([] { return Game::OptionsController::TC->ThisState == Game::CustomState::Custom; }, 30))
        << "the garage";
    game.Frames(2);
    EXPECT_EQ(FindPath({"ModuleCups"}), nullptr) << "the cups screen put away for the garage";

    // The garage's GO to the end: a unit of energy, and the cup's race loads.
    track->laps = 1;
    for (Game::CustomState next : {Game::CustomState::Stats, Game::CustomState::Charr})
    {
        game.Frames(30);
        ASSERT_TRUE(game.TapOn({"Options Menu", "Run Button"}));
        ASSERT_TRUE(game.RunUntil([&] { return Game::OptionsController::TC->ThisState == next; }, 30))
            << "GO to step " << (int)next;
    }
    game.Frames(30);
    ASSERT_TRUE(game.TapOn({"Options Menu", "Run Button"}));
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 4) << "the cup race took a unit of energy";
    ASSERT_TRUE(game.RunUntilLevel("SunBay", 400)) << Joined(game.Levels());
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-PlayPriceDiamond")), 10) << "the next race costs more";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-Unlocked")), 0) << "and is to pay again";
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; }, 60));
    EXPECT_EQ(Game::GM::laps, 1);

    // The paused cup race's way out: the main UI's tournaments, the bookings kept.
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    game.PressBack();
    ASSERT_TRUE(hud->pauseMenu->get_gameObject()->get_activeSelf()) << "the back key paused the race";
    OrmelEngine::GameObject* out = FindPath({"PauseMenu", "ButtonsTournament", "Tournament"});
    ASSERT_NE(out, nullptr) << "a cup race's paused menu leads to the tournaments";
    const OrmelEngine::Vector3 at = out->get_transform()->get_position();
    game.Tap(at.x, at.y);
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Tournament);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0);
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetInt(S("T0-PlayPriceDiamond")), 10);
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 4);
}

namespace playergamebundletest
{
// The guided race driven on the player's autopilot as RaceToTheFinish drives it, each tip closed
// by its button as it opens, until the condition holds; false when the frames run out first.
bool DriveGuidedRace(GameRun& game, const std::function<bool()>& done, int frames)
{
    auto* wheel = OnlyOfType<Game::WheelRound>();
    auto* tips = OnlyOfType<Game::TutorialGame>();
    if (wheel == nullptr || tips == nullptr || Game::GM::mainCar == nullptr)
        return false;
    const Vector2f centre(wheel->screenPos.x, wheel->screenPos.y);
    bool held = false;
    for (int frame = 0; frame < frames && !done(); ++frame)
    {
        if (tips->back->get_activeSelf())
        {
            OrmelEngine::GameObject* close = FindPath({"Tips", "Close"});
            if (close == nullptr)
                return false;
            const OrmelEngine::Vector3 at = close->get_transform()->get_position();
            game.Tap(at.x, at.y);
            continue;
        }
        if (!held)
        {
            game.run.source->TouchBegan(RaceReplay::kWheelFinger, centre);
            held = true;
        }
        else if (frame % 5 == 0)
        {
            OrmelEngine::Vector3 heading{};
            if (RaceReplay::HeadingAlongRacingLine(heading))
            {
                const float reach = RaceReplay::kWheelTouchReach * wheel->maxDist;
                game.run.source->TouchMoved(RaceReplay::kWheelFinger,
                                            Vector2f(centre.x + heading.x * reach, centre.y + heading.y * reach));
            }
        }
        game.Frames(1);
    }
    if (held)
    {
        game.run.source->TouchEnded(RaceReplay::kWheelFinger, centre);
        game.Frames(1);
    }
    return done();
}
} // namespace playergamebundletest

// The guided first race played to its end, on a save that has not finished it (the game started
// again): the logos open it; NEXT and the right side start the race; a lap on the wheel brings the
// power-up step, its button the coins' step, NEXT the last lap, whose line shows the last step.
// Its NEXT ends the race as a race ends: the player's kart over the line, the field placed, and
// after the ranking's wait the end-of-race panel counts what the race brought, which is in the
// wallet (two coins for each coin picked up, two diamonds for each diamond, the podium's); its
// NEXT opens the main UI, the wallet and the guided race's place saved.
TEST_F(PlayerGameBundle, TheGuidedRaceOnFirstStartEndsOnItsResultsWithItsRewardsInTheWallet)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    // The rewards and the panels are the circuits' (looked at in both runs): the phone's run plays it.
    if (kWidth != 1136 || kHeight != 640)
        GTEST_SKIP() << "played at 1136 x 640 only";
    Game::CryptoPlayerPrefs::DeleteKey(S("OnClearTutorial"));
    Game::GT::Game = Game::TypeGame::Adventure;
    // Before the guided race: its kart stands on a coin of the grid.
    const int32_t coinsBefore = Game::Money::get_GameMoney();
    const int32_t diamondsBefore = Game::Money::get_GameDiamonds();
    OrmelEngine::Application::LoadLevel(S("Intro"));
    ASSERT_TRUE(game.RunUntilLevel("Intro", 10));
    ASSERT_TRUE(game.RunUntilLevel("Tutorial", 600)) << Joined(game.Levels());
    auto* guide = OnlyOfType<Game::TutorialInterface>();
    ASSERT_NE(guide, nullptr);
    game.Frames(30);
    // On a screen canvas an element's position is its place in the screen's pixels.
    const auto tapCanvas = [&](std::initializer_list<const char*> path) {
        OrmelEngine::GameObject* button = FindPath(path);
        if (button == nullptr)
            return false;
        const OrmelEngine::Vector3 at = button->get_transform()->get_position();
        game.Tap(at.x, at.y);
        return true;
    };
    ASSERT_TRUE(DriveGuidedRace(game, [] { return !OnlyOfType<Game::TutorialGame>()->back->get_activeSelf(); }, 60));
    ASSERT_TRUE(tapCanvas({"TutorialInterface", "Next"}));
    game.Frames(30);
    ASSERT_TRUE(tapCanvas({"TutorialInterface", "Right"}));
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::startTime != 0.0f || Game::GM::get_controlEnabled(); }, 60))
        << "choosing the side starts the race";
    // The first lap, then the power-up step.
    ASSERT_TRUE(DriveGuidedRace(game, [] { return Game::GM::mainCar->get_lap() >= 2; }, 3000)) << "the second lap";
    ASSERT_TRUE(DriveGuidedRace(game, [&] { return guide->powerUps->get_activeSelf(); }, 30));
    EXPECT_FALSE(Game::GM::mainCar->finishedRace) << "the guided race goes on past the circuit's laps";
    ASSERT_TRUE(tapCanvas({"PowerUpControls", "PowerUp"}));
    ASSERT_TRUE(DriveGuidedRace(game, [&] { return guide->coins->get_activeSelf(); }, 300)) << "the coins' step";
    ASSERT_TRUE(tapCanvas({"TutorialInterface", "Next"})) << "NEXT lets the kart go again";
    const int32_t lap = Game::GM::mainCar->get_lap();
    ASSERT_TRUE(DriveGuidedRace(game, [&] { return guide->kill; }, 3000)) << "the last lap's line";
    EXPECT_GT(Game::GM::mainCar->get_lap(), lap);
    game.Frames(20);
    ASSERT_TRUE(tapCanvas({"TutorialInterface", "Next"}));
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar->finishedRace; }, 5)) << "the guided race ended";
    const RaceTake take = TakeOfTheFinishedRace();
    const int32_t coins = take.coins, diamonds = take.diamonds, place = take.place, podium = take.podium;
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * diamonds + podium);
    EXPECT_GT(Game::GUIManager::get_finalTime(), 10.0f) << "the guided race's clock ran";
    Game::TournamentDesc* guided = Game::TournamentControl::lastTournament;
    brevix::String* placeKey =
        Game::GUIManager::PlaceKey(guided != nullptr ? guided->name : brevix::EmptyString(), S("Tutorial"));
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    Game::EndGameGUI* panel = hud->score;
    ASSERT_TRUE(game.RunUntil([&] { return panel->get_gameObject()->get_activeSelf(); },
                              (int)(Game::RankingGUI::kWaitSeconds * 30) + 30))
        << "the end-of-race panel";
    ASSERT_TRUE(game.RunUntil([&] { return ShownCount(panel->diamonds) == diamonds + podium &&
                                           !panel->diamondAnim->get_activeSelf(); },
                              180));
    EXPECT_EQ(ShownCount(panel->coins), coins);
    EXPECT_EQ(FindPath({"TutorialInterface"}), nullptr) << "the guided race's steps put away";
    game.Capture("game_tutorial_results");

    ASSERT_TRUE(TapOnResults(game, {"Results", "Score", "Next"}));
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Main);
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * coins) << "kept";
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * diamonds + podium);
    EXPECT_EQ(brevix::ToUtf8(Game::CryptoPlayerPrefs::GetString(S("OnClearTutorial"))), "MainUI");
    EXPECT_EQ(Game::GhostPrefs::GetInt(placeKey, 9), place) << "the guided race's place saved";
}

// A weekly tournament race from the main UI's tournaments, against a stand-in server for the
// week's ranking: TOURNAMENTS in the play zone opens the carousel of the seven shows, whose
// centred frame shows the week's ranking from the server; the week is new to the save, so the
// tournament end presents the reward of a week gone, whose CLAIM credits its diamonds once the
// server has the claim. The frame's PLAY walks the garage (no energy is
// spent outside the hub's cups) and the last GO loads the week's circuit with the chosen driver.
// Raced to the finish, the series time goes to the server and is kept once it took it, the
// race's coins and diamonds are in the wallet, and the end screens' NEXT brings the main UI back
// on the tournaments, the frame showing the kept time.
TEST_F(PlayerGameBundle, AWeeklyTournamentRaceFromTheMainUIsListSendsItsTimeToTheServer)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    fakeserver::FakeGameServer server;
    // The bundle's own server address comes back after the case, however it ends.
    struct BaseKept
    {
        bool set = Game::Web::gameServerBase != nullptr;
        std::string base = set ? brevix::ToUtf8(Game::Web::gameServerBase) : "";
        ~BaseKept() { Game::Web::gameServerBase = set ? S(base.c_str()) : nullptr; }
    } kept;
    Game::Web::gameServerBase = S(server.Base().c_str());
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 5);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::CryptoPlayerPrefs::DeleteKey(S("T0-SerieTime"));
    Game::CryptoPlayerPrefs::SetInt(S("T0-PlayPriceDiamond"), 0);
    // The week is new to this save: the server lists a reward of a week gone, the Tiskadel Cup won.
    server.Queue(fakeserver::FakeGameServer::kRewards,
                 fakeserver::FakeAnswer::Body("{\"success\":true,\"rewards\":[{\"id\":\"r1\",\"serie\":1,\"position\":1}]}"));
    Game::TournamentsManager::index = 0;
    Game::UIManager::UIZone = Game::Zone::Main;
    Game::LoadCircuit::Show(S("MainUI"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    game.Frames(30);
    ASSERT_TRUE(game.TapOn({"Main Panel", "Play"}));
    game.Frames(30);
    ASSERT_TRUE(game.TapOn({"Select Game", "Tournaments"})) << "the play zone's TOURNAMENTS";
    auto* frame = OnlyOfType<Game::TournamentsManager>();
    ASSERT_NE(frame, nullptr);
    // The centred frame asks the server for this week's ranking and shows it.
    ASSERT_TRUE(game.RunUntil([&] { return frame->currentFrame != nullptr && frame->currentFrame->CanPlayTournament; },
                              300))
        << "the week's ranking: " << server.RequestCount() << " requests, client "
        << OrmelEngine::Object::op_Implicit(Game::Web::Traveler) << ", tries " << frame->tryConsult;
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Tournament);
    Game::UITournament* t0 = frame->currentFrame;
    EXPECT_EQ(brevix::ToUtf8(t0->Data->id), "T0");
    EXPECT_EQ(t0->Data->currentTrack, 1) << "the server's circuit of the week";
    EXPECT_EQ(brevix::ToUtf8(t0->grdCurrentRanking->get_transform()->GetChild(0)->GetComponent<Game::UIRankingItem>()
                                 ->txUserName->get_text()),
              "Pim")
        << "the ranking's first row";
    // The new week's notice shows, and the tournament end presents the reward: its CLAIM credits
    // the winner's 30 diamonds once the server has it; the notices go before the screen is looked at.
    const auto noticeShown = [] {
        float x = 0, y = 0;
        OrmelEngine::GameObject* text = FindPath({"Banner", "Banner Text"});
        return text != nullptr && ScreenPointOf(text, x, y);
    };
    game.Frames(15);
    ASSERT_TRUE(noticeShown()) << "the new week's notice";
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"Tournament End", "Claim"}) != nullptr; }, 150)) << "the reward";
    game.Frames(20);
    game.Capture("game_main_tournament_end");
    const int32_t diamondsOfTheWeek = Game::Money::get_GameDiamonds();
    ASSERT_TRUE(game.TapOn({"Tournament End", "Claim"}));
    ASSERT_TRUE(game.RunUntil([&] { return Game::Money::get_GameDiamonds() == diamondsOfTheWeek + 30; }, 150))
        << "the reward's diamonds: " << Game::Money::get_GameDiamonds() - diamondsOfTheWeek;
    {
        std::vector<std::string> claimed;
        for (const fakeserver::FakeRequest& request : server.Requests())
            if (request.path == fakeserver::FakeGameServer::kReclaimReward)
                claimed.push_back(request.Field("rewardId"));
        EXPECT_EQ(claimed, std::vector<std::string>{"r1"}) << "the reward claimed once";
    }
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"Tournament End", "Claim"}) == nullptr; }, 60)) << "the end closed";
    game.Frames((int)(Game::UIHiding::kShownSeconds * 30) + 5);
    EXPECT_FALSE(noticeShown()) << "the notice has gone";
    game.Capture("game_main_tournaments");
    // The race's rewards do not depend on the screen: the tablet's run looks at the screen alone.
    if (kWidth != 1136 || kHeight != 640)
        GTEST_SKIP() << "raced at 1136 x 640 only";
    const int32_t coinsBefore = Game::Money::get_GameMoney();
    const int32_t diamondsBefore = Game::Money::get_GameDiamonds();
    const std::string driver = brevix::ToUtf8(Game::RaceCharracterSelection::get_CharracterName());

    ASSERT_TRUE(game.TapOn({"Frame T0", "Play"})) << "the frame's PLAY";
    game.Frames(25);
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Vehicle) << "PLAY opens the garage";
    Game::TrackInfo* track = Game::CupsManager::get_InfoTrack();
    EXPECT_EQ(brevix::ToUtf8(track->id), "T0");
    EXPECT_EQ(track->SerieNumber, 1);
    EXPECT_EQ(brevix::ToUtf8(track->circuit), "SunBay");
    // One lap keeps the test short (the week's race has three).
    EXPECT_EQ(track->laps, 3);
    track->laps = 1;
    for (int tap = 0; tap < 6 && GetLoadedLevelName() == "MainUI"; ++tap)
    {
        ASSERT_TRUE(game.TapOn({"Custom", "Go"})) << "GO, tap " << tap << ", zone " << (int)Game::UIManager::UIZone;
        game.Frames(25);
    }
    ASSERT_TRUE(game.RunUntilLevel("SunBay", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; }, 60));
    EXPECT_EQ(Game::GM::laps, 1);
    EXPECT_EQ(brevix::ToUtf8(Game::GM::mainCar->anim->get_gameObject()->get_name()), driver + "_Gameplay(Clone)");
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5) << "no energy outside the hub's cups";

    ASSERT_TRUE(RaceToTheFinish(game, 2400)) << "the player's kart finished";
    const RaceTake take = TakeOfTheFinishedRace();
    const int32_t coins = take.coins, diamonds = take.diamonds, podium = take.podium;
    // The race's time reaches the server as the series' time, and is kept once the server took it.
    const auto lastSent = [&] {
        fakeserver::FakeRequest last;
        for (const fakeserver::FakeRequest& request : server.Requests())
            if (request.path == fakeserver::FakeGameServer::kSendScore)
                last = request;
        return last;
    };
    const float time = Game::GUIManager::get_finalTime();
    EXPECT_GT(time, 5.0f);
    ASSERT_TRUE(game.RunUntil([&] { return std::fabs(Game::CryptoPlayerPrefs::GetFloat(S("T0-SerieTime"), 0.0f) - time) <
                                           0.001f; },
                              (int)(Game::RankingGUI::kWaitSeconds * 30) + 300))
        << "the series time kept: " << Game::CryptoPlayerPrefs::GetFloat(S("T0-SerieTime"), 0.0f) << " for " << time;
    const fakeserver::FakeRequest score = lastSent();
    EXPECT_EQ(score.Field("serie"), "1");
    EXPECT_NEAR(std::atof(score.Field("time").c_str()), time, 0.01);
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * diamonds + podium);

    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return hud->ranking->get_gameObject()->get_activeSelf(); },
                              (int)(Game::RankingGUI::kWaitSeconds * 30) + 30))
        << "the ranking";
    game.Frames(20);
    ASSERT_TRUE(TapOnResults(game, {"Results", "Ranking", "Continue"}));
    ASSERT_TRUE(game.RunUntil([&] { return hud->score->get_gameObject()->get_activeSelf(); }, 10));
    game.Frames(100);
    ASSERT_TRUE(TapOnResults(game, {"Results", "Score", "Next"}));
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { auto* screen = OnlyOfType<Game::TournamentsManager>();
                                   return screen != nullptr && screen->currentFrame != nullptr &&
                                          screen->currentFrame->CanPlayTournament; }, 300));
    EXPECT_EQ(Game::UIManager::UIZone, Game::Zone::Tournament) << "the main UI on its tournaments";
    EXPECT_EQ(brevix::ToUtf8(OnlyOfType<Game::TournamentsManager>()->currentFrame->txTrackTime->get_text()),
              brevix::ToUtf8(Game::CupFrame::TimeText(time)))
        << "the frame shows the kept time";
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * diamonds + podium);
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5);
}

namespace playergamebundletest
{
// The text a text mesh at the path shows; empty when it is not there.
std::string ShownText(std::initializer_list<const char*> path)
{
    OrmelEngine::GameObject* object = FindPath(path);
    auto* text = object != nullptr ? object->GetComponent<OrmelEngine::TextMesh>() : nullptr;
    return text != nullptr && text->get_text() != nullptr ? brevix::ToUtf8(text->get_text()) : "";
}

// A finger's slow drag to the left over the object, a third of the screen's width, held still
// before it lifts, as a child moves a row on by one item; false when the object is not on the
// screen.
bool SwipeLeftAcross(GameRun& game, std::initializer_list<const char*> path)
{
    float x = 0, y = 0;
    OrmelEngine::GameObject* object = FindPath(path);
    if (object == nullptr || !ScreenPointOf(object, x, y))
        return false;
    const float w = (float)OrmelEngine::Screen::get_width();
    game.run.source->TouchBegan(0, Vector2f(0.65f * w, y));
    game.Frames(1);
    float at = 0.65f;
    for (int step = 0; step < 7; ++step)
    {
        at -= 0.05f;
        game.run.source->TouchMoved(0, Vector2f(at * w, y));
        game.Frames(1);
    }
    game.Frames(3);
    game.run.source->TouchEnded(0, Vector2f(at * w, y));
    game.Frames(1);
    return true;
}
} // namespace playergamebundletest

// The hub's tournament mode as a player reaches it, on a save that has won the training cup's
// SunHill before: ADVENTURE, the options menu's GO through the kart, the stats and the driver, and
// the last GO opens the tournament selection over the home: the 3 stars of that win counted, the
// moon cup opened by them (and saved open), the star cup locked until 9. A tap on the training
// cup opens it on its three circuits' frames, SunHill's with its three stars and first place's
// badge; a tap on SunBay's races it through the loading scene with the chosen driver, no energy
// spent (only a cup race costs a unit). At the finish the best place is saved for the
// tournament's circuit, the wallet holds the race's coins and diamonds and the podium's, and the
// end-of-race panel shows the place's stars (short of the star cup's 9, it announces nothing).
// Its NEXT brings the hub back on the training cup, whose SunBay frame shows the place's badge
// and stars and whose counts hold them. BACK leads to the list, where the star cup, after the
// open moon cup, is for sale: one diamond short its BUY shows the game's message and takes
// nothing; with the price (10 diamonds a place along the row, 20) it is bought, saved and open.
TEST_F(PlayerGameBundle, ATournamentRaceFromTheHubsSelectionSavesItsBestPlaceAndStarsOpenTournaments)
{
    using namespace playergamebundletest;
    ASSERT_TRUE(game.Started());
    const char* const names[] = {"Training Cup", "Moon Cup", "Star Cup", "Night Cup"};
    const char* const circuits[] = {"SunBay", "SunHill", "SunCliff"};
    for (const char* name : circuits)
        Game::CryptoPlayerPrefs::DeleteKey(S((std::string("Training Cup") + name + "P").c_str()));
    // SunHill won before: its first place holds 3 stars.
    Game::GhostPrefs::SetInt(S("Training CupSunHillP"), 0);
    for (int i = 1; i < 4; ++i)
    {
        Game::CryptoPlayerPrefs::DeleteKey(S(names[i]));
        Game::CryptoPlayerPrefs::DeleteKey(S((std::string("Tournament unlocked: ") + names[i]).c_str()));
    }
    Game::CryptoPlayerPrefs::SetInt(S("Health"), 5);
    Game::CryptoPlayerPrefs::SetInt(S("InRepair"), 0);
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Cups;
    Game::LoadCircuit::Show(S("InteractiveInterface"), nullptr);
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"MainMenu", "Adventure Button"}) != nullptr; }, 150));
    game.Frames(100);
    EXPECT_EQ(FindPath({"Tournaments Shown"}), nullptr) << "the selection waits, put away";
    ASSERT_TRUE(game.TapOn({"MainMenu", "Adventure Button"}));
    ASSERT_TRUE(game.RunUntil([] { return Game::OptionsController::TC != nullptr &&
                                          FindPath({"Options Menu", "Run Button"}) != nullptr; }, 90))
        << "the options menu";
    EXPECT_EQ(Game::GT::Game, Game::TypeGame::Adventure);
    // The tutorial card a step brings the first time, closed.
    const auto closeTheCard = [&] {
        game.Frames(40);
        if (Game::TutorialManager::mngr != nullptr && Game::TutorialManager::mngr->get_gameObject()->get_activeSelf())
        {
            ASSERT_TRUE(game.TapOn({"Tutorial", "Close Button"}));
            game.Frames(30);
        }
    };
    closeTheCard();
    ASSERT_EQ(Game::OptionsController::TC->ThisState, Game::CustomState::Custom);
    for (Game::CustomState next : {Game::CustomState::Stats, Game::CustomState::Charr})
    {
        ASSERT_TRUE(game.TapOn({"Options Menu", "Run Button"}));
        ASSERT_TRUE(game.RunUntil([&] { return Game::OptionsController::TC->ThisState == next; }, 30))
            << "GO to step " << (int)next;
        closeTheCard();
    }
    ASSERT_TRUE(game.TapOn({"Options Menu", "Run Button"}));
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"Tournaments Shown", "Backdrop"}) != nullptr &&
                                          Game::TournamentControl::tournamentSelected != nullptr; }, 60))
        << "the last GO opened the tournament selection";
    game.Frames(45);
    const std::string driver = brevix::ToUtf8(Game::RaceCharracterSelection::get_CharracterName());
    EXPECT_EQ(ShownText({"TournamentName", "Name"}), "Training Cup") << "the open one in front";
    EXPECT_EQ(ShownText({"Tournaments Shown", "Stars"}), "3") << "the stars of the win";
    EXPECT_EQ(FindPath({"Moon Cup", "Locked"}), nullptr) << "the moon cup opened by them";
    EXPECT_EQ(Game::GhostPrefs::GetInt(S("Moon Cup"), 0), 1) << "and saved open";
    EXPECT_EQ(ShownText({"Star Cup", "Locked", "Need"}), "9") << "the star cup's stars to earn";
    EXPECT_EQ(FindPath({"Tournaments Shown", "Unlock"}), nullptr) << "an open tournament is not for sale";
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5);
    game.Capture("game_hub_tournaments");
    // The race's rewards do not depend on the screen: the tablet's run looks at the selection alone.
    if (kWidth != 1136 || kHeight != 640)
        GTEST_SKIP() << "raced at 1136 x 640 only";

    // The training cup opens on its three circuits, none raced.
    Game::TournamentDesc* training = Game::TournamentControl::tournamentSelected;
    ASSERT_TRUE(game.TapOn({"SwipeCol"}));
    ASSERT_TRUE(game.RunUntil([&] { return Game::TournamentControl::lastTournament == training &&
                                           FindPath({"Frames3", "Holder"}) != nullptr; }, 40))
        << "the training cup opened";
    game.Frames(30);
    EXPECT_EQ(ShownText({"TournamentHeader", "StartLevel"}), "3/9");
    {
        // SunHill's frame shows its win, SunBay's nothing yet.
        OrmelEngine::GameObject* set = FindPath({"Frames3"});
        ASSERT_NE(set, nullptr);
        brevix::Array<Game::Frame*>* frames = set->GetComponent<Game::TournamentFrame>()->frames;
        ASSERT_EQ(frames->Count(), 3);
        Game::Frame* hill = (*frames)[1];
        EXPECT_EQ(brevix::ToUtf8(hill->nameL), "SunHill");
        EXPECT_TRUE(hill->star1->get_enabled() && hill->star2->get_enabled() && hill->star3->get_enabled());
        EXPECT_TRUE(hill->position->get_enabled());
        Game::Frame* bay = (*frames)[0];
        EXPECT_FALSE(bay->star1->get_enabled() || bay->position->get_enabled()) << "SunBay not raced";
    }
    // One lap keeps the test short (the tournament's circuits have three).
    Game::CircuitDesc* sunBay = training->GetCircuit(S("SunBay"));
    ASSERT_NE(sunBay, nullptr);
    EXPECT_EQ(sunBay->laps, 3);
    sunBay->laps = 1;
    const int32_t coinsBefore = Game::Money::get_GameMoney();
    const int32_t diamondsBefore = Game::Money::get_GameDiamonds();
    // The rivals' karts are drawn seeded: the same field on every run.
    GetScriptingRand().SetSeed(23);
    ASSERT_TRUE(game.TapOn({"Frames3", "Holder"})) << "the first circuit's frame";
    ASSERT_TRUE(game.RunUntilLevel("LoadCircuit", 60)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntilLevel("SunBay", 300)) << Joined(game.Levels());
    ASSERT_TRUE(game.RunUntil([] { return Game::GM::mainCar != nullptr && Game::GM::mainCar->anim != nullptr; }, 60));
    EXPECT_EQ(Game::GM::laps, 1) << "the tournament's circuit's laps";
    ASSERT_NE(Game::GM::tournamentProperties, nullptr);
    EXPECT_EQ(brevix::ToUtf8(Game::GM::tournamentProperties->name), "Training Cup");
    EXPECT_EQ(brevix::ToUtf8(Game::GM::mainCar->anim->get_gameObject()->get_name()), driver + "_Gameplay(Clone)");
    EXPECT_EQ(Game::HealthMoto::StoredHealth(), 5) << "a tournament race spends no energy";

    ASSERT_TRUE(RaceToTheFinish(game, 2400)) << "the player's kart finished";
    const RaceTake take = TakeOfTheFinishedRace();
    const int32_t stars = take.place <= 2 ? 3 - take.place : 0;
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * take.coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * take.diamonds + take.podium);
    EXPECT_EQ(Game::GhostPrefs::GetInt(S("Training CupSunBayP"), 9), take.place) << "the best place saved";
    auto* hud = OnlyOfType<Game::GUIManager>();
    ASSERT_NE(hud, nullptr);
    Game::EndGameGUI* panel = hud->score;
    ASSERT_TRUE(game.RunUntil([&] { return panel->get_gameObject()->get_activeSelf(); },
                              (int)(Game::RankingGUI::kWaitSeconds * 30) + 30))
        << "the end-of-race panel";
    EXPECT_FALSE(hud->ranking->get_gameObject()->get_activeSelf()) << "no cup ranking in the tournament mode";
    ASSERT_TRUE(game.RunUntil([&] { return ShownCount(panel->diamonds) == take.diamonds + take.podium &&
                                           !panel->diamondAnim->get_activeSelf(); },
                              180));
    EXPECT_EQ(ShownCount(panel->coins), take.coins);
    EXPECT_EQ(panel->star01->get_activeSelf(), stars >= 1);
    EXPECT_EQ(panel->star02->get_activeSelf(), stars >= 2);
    EXPECT_EQ(panel->star03->get_activeSelf(), stars >= 3);
    EXPECT_EQ(Game::GhostPrefs::GetInt(S("Tournament unlocked: Star Cup"), 0), 0)
        << "the stars short of the star cup's 9: nothing announced";
    game.Capture("game_tournament_race_results");

    // NEXT: the hub on the training cup, its frame and counts showing the stars.
    ASSERT_TRUE(TapOnResults(game, {"Results", "Score", "Next"}));
    ASSERT_TRUE(game.RunUntilLevel("InteractiveInterface", 300)) << Joined(game.Levels());
    EXPECT_EQ(Game::IM::startsIn, Game::StartPoint::Tournament);
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"Frames3", "Holder"}) != nullptr &&
                                          FindPath({"Tournaments Shown", "Backdrop"}) != nullptr; }, 90))
        << "the training cup again";
    game.Frames(120);
    EXPECT_EQ(ShownText({"Tournaments Shown", "Stars"}), std::to_string(3 + stars));
    EXPECT_EQ(ShownText({"TournamentHeader", "StartLevel"}), std::to_string(3 + stars) + "/9");
    // The first circuit's frame: a star for each star earned, and the place's badge.
    const auto shown = [](std::initializer_list<const char*> path) {
        OrmelEngine::GameObject* object = FindPath(path);
        auto* renderer = object != nullptr ? object->GetComponent<OrmelEngine::Renderer>() : nullptr;
        return renderer != nullptr && renderer->get_enabled();
    };
    EXPECT_EQ(shown({"Frames3", "Holder", "Star1"}), stars >= 1) << "the circuit's stars";
    EXPECT_EQ(shown({"Frames3", "Holder", "Star2"}), stars >= 2);
    EXPECT_EQ(shown({"Frames3", "Holder", "Star3"}), stars >= 3);
    EXPECT_TRUE(shown({"Frames3", "Holder", "Badge"})) << "the best place's badge";
    EXPECT_EQ(Game::Money::get_GameMoney(), coinsBefore + 2 * take.coins);
    EXPECT_EQ(Game::Money::get_GameDiamonds(), diamondsBefore + 2 * take.diamonds + take.podium);
    EXPECT_EQ(CoinCounters(), 1) << "the header shows the wallet";
    game.Capture("game_hub_tournament_stars");

    // BACK to the list, on to the first tournament still locked, which is for sale.
    ASSERT_TRUE(game.TapOn({"Tournaments Back"}));
    ASSERT_TRUE(game.RunUntil([] { return Game::IM::Manager->camMove->ThatState == Game::CameraState::TournamentList; }, 10))
        << "BACK led to the list";
    game.Frames(30);
    const int forSale = 2;
    for (int step = 0; step < forSale; ++step)
    {
        ASSERT_TRUE(SwipeLeftAcross(game, {"SwipeCol"}));
        game.Frames(30);
    }
    EXPECT_EQ(ShownText({"TournamentName", "Name"}), names[forSale]);
    ASSERT_NE(FindPath({"Tournaments Shown", "Unlock"}), nullptr) << "the next tournament for sale";
    const int32_t price = 10 * forSale;
    EXPECT_EQ(ShownText({"Tournaments Shown", "Unlock", "Price"}), std::to_string(price));
    const auto setDiamonds = [](int32_t diamonds) {
        Game::Money::set_GameDiamonds(diamonds);
        Game::Money::HeaderDiamonds(Game::IM::Manager->diamonds);
    };
    setDiamonds(price - 1);
    ASSERT_TRUE(game.TapOn({"Tournaments Shown", "Unlock"}));
    ASSERT_TRUE(game.RunUntil([] { return FindPath({"UnlockPopUp", "Buy"}) != nullptr; }, 30)) << "the unlock pop-up";
    game.Frames(15);
    ASSERT_TRUE(game.TapOn({"UnlockPopUp", "Buy"}));
    game.Frames(10);
    auto* refusal = OnlyOfType<Game::PopUpBasic>();
    ASSERT_NE(refusal, nullptr) << "the game's message for too few diamonds";
    EXPECT_FALSE(brevix::ToUtf8(refusal->popupMessage->get_text()).empty());
    EXPECT_EQ(Game::Money::get_GameDiamonds(), price - 1) << "one short: nothing taken";
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(names[forSale]), 0), 0) << "and still locked";
    ASSERT_TRUE(game.RunUntil([] { return OnlyOfType<Game::PopUpBasic>() == nullptr; }, 150)) << "the message went";
    setDiamonds(price);
    ASSERT_TRUE(game.TapOn({"UnlockPopUp", "Buy"}));
    game.Frames(10);
    EXPECT_NE(OnlyOfType<Game::PopUpBasic>(), nullptr) << "the purchase's message";
    EXPECT_EQ(Game::Money::get_GameDiamonds(), 0) << "the price taken";
    EXPECT_EQ(brevix::ToUtf8(Game::IM::Manager->diamonds->get_text()), brevix::ToUtf8(Game::Money::Header(0)))
        << "and the header shows it";
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(names[forSale]), 0), 1) << "bought, saved";
    ASSERT_TRUE(game.RunUntil([] { return !Game::Swipe::BlockSwipe; }, 150)) << "the unlock played and the row is free";
    game.Frames(20);
    EXPECT_EQ(FindPath({"Tournaments Shown", "Unlock"}), nullptr) << "for sale no more";
    EXPECT_EQ(FindPath({names[forSale], "Locked"}), nullptr) << "its lock gone";
    game.Capture("game_hub_tournament_bought");

    // The back key is the list's BACK: the way out of the hub to the main UI.
    game.PressBack();
    ASSERT_TRUE(game.RunUntilLevel("MainUI", 300)) << Joined(game.Levels());
    EXPECT_EQ(Game::GhostPrefs::GetInt(S(names[forSale]), 0), 1);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-screen" &&
            std::sscanf(argv[i + 1], "%dx%d", &playergamebundletest::kWidth, &playergamebundletest::kHeight) != 2)
            return std::fprintf(stderr, "-screen takes <width>x<height>, not %s\n", argv[i + 1]), 2;
    return RunPlayerSceneTests(argc, argv);
}
