// The game's bundle (ormel_databuilder -game), headless on OpenGL ES 3 over Mesa at 1136 x 640,
// reached as a player reaches it, with taps on objects where the player sees them: the player
// starts on its first scene, the intro movie, and every scene change goes through the loading
// scene. From a fresh save the intro leads to the logos with the terms, the accepted terms to the
// guided first race "Tutorial" and its skip to "MainUI" at the normal pace; started again on that
// save the intro and the logos lead straight to "MainUI". There the name picker, PLAY, ADVENTURE
// and GO walk the garage into the hub, buying speed upgrades on the stat screen until the
// diamonds run out (each purchase answered by the game's message); the hub's garage, driver and
// circuit card lead into the circuit. The hub entered as after a race opens on its menu: a repair
// with too few diamonds shows the message and the energy pop-up closes after it; CONFIG opens the
// configuration pop-up, which closes; ADVENTURE brings the options menu and the garage's tutorial
// card, which closes, and the menu's MENU brings the hub's menu back; QUICK RACE loads the circuit.
// No scene shown holds a demo script. Each screen's frame is written as
// player_game_<screen>_<w>x<h>.png and, at 1136 x 640 and 2048 x 1536, compared with its reference.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Misc/LevelFiles.h"
#include "Runtime/Misc/PreloadManager.h"
#include "game/frontend/ConfigManager.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Time.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Graphics/Camera.h"
#include "game/frontend/GT.h"
#include "game/frontend/IntroVideo.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/LogosScene.h"
#include "game/frontend/UIManager.h"
#include "game/garage/PurchaseUpgrade.h"
#include "game/online/ToonUserName.h"
#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "game/race/LoadCircuit.h"
#include "game/race/TutorialRace.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/apple/AVPlayer.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SharedApplication.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/SceneScriptObjects.h"
#include "tests/Classes/TemporaryFolder.h"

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
    return at.x >= 0 && at.y >= 0 && at.x < (float)kWidth && at.y < (float)kHeight;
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
        Note();
    }
    void Note()
    {
        const std::string level = GetLoadedLevelName();
        if (m_Levels.empty() || m_Levels.back() != level)
            m_Levels.push_back(level);
        // Every live script of the scene is the game's own.
        brevix::Array<OrmelEngine::Object*>* scripts =
            OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<OrmelEngine::BrevixBehaviour>());
        for (int32_t i = 0; scripts != nullptr && i < scripts->Count(); ++i)
            if (const brevix::Class* klass = (*scripts)[i]->klass; klass != nullptr && klass->nameSpace == "Demo")
                demoScripts.insert(level + ": " + klass->name);
    }
    std::vector<std::string> m_Levels;

public:
    // The demo scripts met in the scenes shown, as "<scene>: <class>".
    std::set<std::string> demoScripts;
};

std::string Joined(const std::vector<std::string>& levels)
{
    std::string text;
    for (const std::string& level : levels)
        text += (text.empty() ? "" : " > ") + level;
    return text;
}

void UseOwnPreferences(TemporaryFolder& folder) { setenv("XDG_CONFIG_HOME", folder.path.c_str(), 1); }
} // namespace playergamebundletest

TEST(PlayerGameBundle, FromAFreshSaveThroughTheGuidedRaceThenAsAPlayerWhoHasRacedIntoTheHubAndACircuit)
{
    using namespace playergamebundletest;
    TemporaryFolder preferences;
    UseOwnPreferences(preferences);
    GameRun game;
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
    // The settings page, and back.
    ASSERT_TRUE(game.TapOn({"Header", "Settings Button"}));
    game.Frames(60);
    game.Capture("game_main_settings");
    ASSERT_TRUE(game.TapOn({"Back"})) << "the settings page's back button";
    game.Frames(30);
    // Play, the adventure, then go through the garage's areas into the hub.
    ASSERT_TRUE(game.TapOn({"Main Panel", "Play"}));
    game.Frames(30);
    game.Capture("game_main_modes");
    ASSERT_TRUE(game.TapOn({"Select Game", "Adventure"}));
    game.Frames(30);
    game.Capture("game_main_garage");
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
            // The refused offer stays open; the go button still answers.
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
        // This hub holds no tournament list: it opens on its menu instead.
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
    ASSERT_TRUE(game.TapOn({"Choose Button"})) << "the driver's CHOOSE";
    game.Frames(105);
    game.Capture("game_hub_circuits");
    ASSERT_TRUE(game.TapOn({"Demo Circuit Card"})) << "the circuit's card";
    ASSERT_TRUE(game.RunUntilLevel("DemoCircuit", 400)) << Joined(game.Levels());
    EXPECT_EQ(game.Levels()[game.Levels().size() - 2], "LoadCircuit");
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "the race's manager";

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
    ASSERT_TRUE(game.TapOn({"MainMenu", "Config Button"}));
    game.Frames(25);
    game.Capture("game_hub_configuration");
    auto* config = OnlyOfType<Game::ConfigManager>();
    ASSERT_NE(config, nullptr) << "CONFIG opened the configuration pop-up";
    ASSERT_TRUE(game.TapOn({"Configuration", "Close Button"}));
    game.Frames(20);
    EXPECT_FALSE(config->get_gameObject()->get_activeSelf()) << "closed";
    // ADVENTURE brings the options menu in; its menu button goes back to the hub's menu.
    ASSERT_TRUE(game.TapOn({"MainMenu", "Adventure Button"}));
    game.Frames(60);
    game.Capture("game_hub_options");
    ASSERT_NE(Game::OptionsController::TC, nullptr) << "the options menu is up";
    EXPECT_EQ(FindPath({"Icons"}), nullptr) << "the home's icons stepped aside for it";
    EXPECT_EQ(FindPath({"Money Counter"}), nullptr) << "and the coin line it would cover";
    // The garage's tutorial card comes with it, in front of the menu; its close button answers.
    ASSERT_NE(Game::TutorialManager::mngr, nullptr);
    EXPECT_TRUE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "the garage's card";
    ASSERT_TRUE(game.TapOn({"Tutorial", "Close Button"}));
    game.Frames(30);
    EXPECT_FALSE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "the card closed";
    game.Capture("game_hub_options_home");
    ASSERT_TRUE(game.TapOn({"Options Menu", "Main Menu Button"})) << "its menu button is on the screen";
    game.Frames(60);
    game.Capture("game_hub_menu_again");
    EXPECT_NE(FindPath({"Icons"}), nullptr) << "the hub's menu brought the home's icons back";
    EXPECT_NE(FindPath({"Money Counter"}), nullptr) << "and the coin line";
    ASSERT_TRUE(game.TapOn({"MainMenu", "Quick Race Button"}));
    ASSERT_TRUE(game.RunUntilLevel("DemoCircuit", 300)) << Joined(game.Levels());
    EXPECT_NE(OnlyOfType<Game::GM>(), nullptr) << "the race's manager";
    const std::vector<std::string>& levels = game.Levels();
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[levels.size() - 2], "LoadCircuit") << Joined(levels);
    game.Frames(30);
    game.Capture("game_circuit");
    EXPECT_EQ(game.demoScripts, std::set<std::string>{}) << "no game screen relies on a demo script";
    apple::SetApplicationBundlePath("");
}

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-screen" &&
            std::sscanf(argv[i + 1], "%dx%d", &playergamebundletest::kWidth, &playergamebundletest::kHeight) != 2)
            return std::fprintf(stderr, "-screen takes <width>x<height>, not %s\n", argv[i + 1]), 2;
    return RunPlayerSceneTests(argc, argv);
}
