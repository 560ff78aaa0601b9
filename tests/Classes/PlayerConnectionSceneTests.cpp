// The demo level "Connection demo" in the player, headless on OpenGL ES 3 over Mesa, on a clock
// that moves 1/30 s a frame, touches fed through the shell's in-process input source. The
// folder's "WebSettings" names no game server, so the ranking's five tries fail without a
// request and the connection pop-up opens (the frame matches its reference picture); a tap on
// "RETRY" closes it and, after the pop-up's time, runs a new round of five tries that opens it
// again.

#include <string>

#include "Classes/InputDevices.h"
#include "game/demo/ConnectionDemo.h"
#include "game/frontend/PopUps.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/UILabel.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_connection_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;

std::string Text(brevix::String* s)
{
    return s != nullptr ? brevix::ToUtf8(s) : "(null)";
}
} // namespace

TEST(PlayerConnectionScene, FailedTriesOpenThePopUpAndItsRetryRunsAnotherRound)
{
    ClockedPlayerWithInput run("Connection demo", kWidth, kHeight);
    ASSERT_TRUE(run.player.Started());
    ASSERT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererOpenGLES30);
    ASSERT_NE(Game::Web::Traveler, nullptr);
    EXPECT_EQ(Text(Game::Web::gameServerBase), "") << "the folder's settings name no server";
    Game::WebConnection* connection = Game::WebConnection::wc;
    ASSERT_NE(connection, nullptr) << "the demo set the pop-up up";
    EXPECT_FALSE(connection->get_gameObject()->get_activeSelf());

    run.Frames(45);
    EXPECT_TRUE(connection->get_gameObject()->get_activeSelf()) << "five failures open the pop-up";
    Game::UILabel* status = nullptr;
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::ConnectionDemo>());
    ASSERT_TRUE(found != nullptr && found->Count() == 1);
    auto* script = static_cast<Demo::ConnectionDemo*>((*found)[0]);
    status = script->status;
    EXPECT_EQ(Text(status->get_text()), "Failed tries: 5");
    EXPECT_EQ(Game::Web::GetRankingFail, nullptr) << "the events were emptied on giving up";
    PlayerFrame open;
    ASSERT_TRUE(run.player.ReadFrame("connection_demo_open", open));
    ExpectLikeReference(open, ORMEL_TEST_DATA "/player/connection_demo_open_frame.png", "connection_demo_open");

    // "RETRY" where the kit's camera shows its middle.
    Game::UILabel* retry = nullptr;
    brevix::Array<OrmelEngine::Object*>* labels =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Game::UILabel>());
    for (int32_t i = 0; labels != nullptr && i < labels->Count(); ++i)
        if (Text(static_cast<Game::UILabel*>((*labels)[i])->get_gameObject()->get_name()) == "Retry Label")
            retry = static_cast<Game::UILabel*>((*labels)[i]);
    ASSERT_NE(retry, nullptr);
    OrmelEngine::Camera* cam =
        Game::UICamera::FindCameraForLayer(retry->get_gameObject()->get_layer())->get_cachedCamera();
    brevix::Array<OrmelEngine::Vector3>* corners = retry->get_worldCorners();
    const OrmelEngine::Vector3 at = cam->WorldToScreenPoint(((*corners)[0] + (*corners)[2]) * 0.5f);
    run.source->TouchBegan(1, Vector2f(at.x, at.y));
    run.Frame();
    run.source->TouchEnded(1, Vector2f(at.x, at.y));
    run.Frame();
    EXPECT_EQ(Text(status->get_text()), "Failed tries: 5") << "nothing asked before the pop-up's time";
    run.Frames(30);
    EXPECT_EQ(Text(status->get_text()), "Failed tries: 10") << "one new round of five tries";
    run.Frames(30);
    EXPECT_TRUE(connection->get_gameObject()->get_activeSelf()) << "and the pop-up open again";
    EXPECT_EQ(Text(status->get_text()), "Failed tries: 10");
}

} // namespace player_connection_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
