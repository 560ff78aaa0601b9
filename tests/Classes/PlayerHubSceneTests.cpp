// The hub "InteractiveInterface" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, entered as from a tournament with none remembered, so that it
// opens on its main menu. The opening: the starting parts seeded, the camera at home, the
// coin counter showing the wallet, the cup gone and the icons shown and swipeable at 4.0 s,
// whose frame matches its reference.

#include <cstdlib>
#include <string>

#include "game/frontend/CameraNavigation.h"
#include "game/frontend/GT.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Swipe.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/UIManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "tests/Classes/ScenarioRunner.h"
#include "tests/Classes/TemporaryFolder.h"

namespace playerhubtest
{
const int kWidth = 480;
const int kHeight = 320;

std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

// The hub opens on its menu: entered for a tournament in cups mode, none remembered.
void EnterOnTheMenu()
{
    Game::IM::startsIn = Game::StartPoint::Tournament;
    Game::GT::Game = Game::TypeGame::Cups;
}
} // namespace playerhubtest

TEST(PlayerHubScene, TheOpeningEndsOnTheMenuAndTheSwipeableIconsAtFourSeconds)
{
    using playerhubtest::S;
    using playerhubtest::U;
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    playerhubtest::EnterOnTheMenu();
    ClockedPlayerWithInput run("InteractiveInterface", playerhubtest::kWidth, playerhubtest::kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    auto* nav = OnlyOfType<Game::CameraNavigation>();
    auto* menu = OnlyOfType<Game::MainMenu>();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(Game::IM::Manager, nullptr);
    ASSERT_NE(Game::TutorialManager::mngr, nullptr) << "the hub set the card up";
    EXPECT_FALSE(Game::TutorialManager::mngr->get_gameObject()->get_activeSelf()) << "and put it away";
    for (const char16_t* key : {u"WHL-001", u"CHS-003", u"ESC-004", u"Grusk"})
        EXPECT_EQ(Game::GhostPrefs::GetInt(S(key), 0), 1) << U(S(key));

    run.Frames(2);
    const OrmelEngine::Vector3 home = nav->get_transform()->get_position();
    EXPECT_NEAR(home.x, 0.0f, 1e-4f);
    EXPECT_NEAR(home.z, -10.0f, 1e-4f);
    EXPECT_EQ(U(nav->MyMoney->get_text()), U(Game::Money::Header(Game::Money::get_GameMoney())));
    EXPECT_TRUE(menu->get_gameObject()->get_activeSelf()) << "the hub opened on its menu";
    EXPECT_TRUE(nav->Cup->get_activeSelf());
    EXPECT_FALSE(nav->MainMenu->get_gameObject()->get_activeSelf()) << "no icons before 3.75 s";

    // The hub started with the first frame: 4.0 s later is frame 121.
    run.Frames(116);
    auto* swipe = nav->MainMenu->GetComponent<Game::Swipe>();
    ASSERT_NE(swipe, nullptr);
    EXPECT_TRUE(nav->MainMenu->get_gameObject()->get_activeSelf()) << "the icons are on from 3.75 s";
    run.Frames(3);
    PlayerFrame shown;
    ASSERT_TRUE(run.player.ReadFrame("hub_open", shown));
    ExpectLikeReference(shown, ORMEL_TEST_DATA "/player/hub_open_frame.png", "hub_open");
    EXPECT_TRUE(swipe->get_enabled());
}

int main(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
