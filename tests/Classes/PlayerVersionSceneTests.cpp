// The level "Version demo" in the player, headless on OpenGL ES 3 over Mesa, from a fresh store,
// with a loopback game server that answers the version: a server version other than the build's
// opens the pop-up (its frame matches its reference) and saves the build's, a tap on its close
// button closes it, and the hub started again opens nothing.

#include <cstdlib>
#include <string>

#include "game/online/VersionUpdate.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/framework/BasicButton.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "tests/Classes/OnlinePopUpsSceneSupport.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "tests/Classes/TemporaryFolder.h"
#include "support/TestMain.h"

TEST(PlayerVersionScene, TheVersionPopUpOpensOnceABuild)
{
    using namespace playeronlinepopupstest;
    Fake fake;
    fake.Stand(Fake::kVersion, FakeAnswer::Body("{\"version\":2.0}"));
    AskTheFake(fake);
    TemporaryFolder preferences;
    setenv("XDG_CONFIG_HOME", preferences.path.c_str(), 1);
    ClockedPlayerWithInput run("Version demo", 480, 320);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    run.Frames(2);
    AwaitTheAnswer();
    run.Frames(1);
    Game::VersionUpdate* version = Game::VersionUpdate::instance;
    ASSERT_NE(version, nullptr) << "the hub started the check";
    EXPECT_TRUE(version->get_gameObject()->get_activeSelf()) << "2.0 is not this build's 1.5";
    EXPECT_EQ(Game::CryptoPlayerPrefs::GetFloat(brevix::Intern(u"AppVersion")), 1.5f);
    EXPECT_FLOAT_EQ(version->scale.x, 1.0f) << "480 x 320 is 3:2";
    run.Frames(20);
    PlayerFrame shown;
    ASSERT_TRUE(run.player.ReadFrame("version_popup_open", shown));
    ExpectLikeReference(shown, ORMEL_TEST_DATA "/player/version_popup_open_frame.png", "version_popup_open");

    // A tap on "X" through the touch table closes it.
    const OrmelEngine::Vector3 at =
        OrmelEngine::Camera::get_main()->WorldToScreenPoint(version->btnClose->get_transform()->get_position());
    run.source->TouchBegan(1, Vector2f(at.x, at.y));
    run.Frames(2);
    run.source->TouchEnded(1, Vector2f(at.x, at.y));
    run.Frames(15);
    EXPECT_FALSE(version->get_gameObject()->get_activeSelf()) << "closed by its button";

    // The hub starts again: the same build asks again and opens nothing.
    OrmelEngine::Application::LoadLevel(brevix::Intern(u"Version demo"));
    run.Frames(2);
    AwaitTheAnswer();
    run.Frames(2);
    ASSERT_NE(Game::VersionUpdate::instance, version) << "a new hub's check";
    EXPECT_FALSE(Game::VersionUpdate::instance->get_gameObject()->get_activeSelf());
    EXPECT_EQ(fake.RequestCount(), 2u);
}

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
