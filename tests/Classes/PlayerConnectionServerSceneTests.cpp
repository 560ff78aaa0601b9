// The demo level "Connection demo" in the player, headless, its folder made for the game server
// (tools/gameserver, plain HTTP on loopback; the data builder's -server): the folder's
// "WebSettings" names the server, and the demo's ranking reaches it; with the server stopped the
// five tries fail and the connection pop-up opens while the frames go on (the frame matches the
// pop-up's reference picture); once the server is back on its port, the pop-up's retry reaches
// it and the pop-up closes.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "game/demo/ConnectionDemo.h"
#include "game/frontend/PopUps.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "game/uikit/UILabel.h"
#include "platform/apple/RunLoop.h"
#include "support/GameServerProcess.h"
#include "tests/Classes/PlayerSceneSupport.h"
#include "support/TestMain.h"

namespace player_connection_server_scene
{
namespace
{
const int kWidth = 480;
const int kHeight = 320;

std::string Text(brevix::String* s)
{
    return s != nullptr ? brevix::ToUtf8(s) : "(null)";
}

Demo::ConnectionDemo* TheDemo()
{
    brevix::Array<OrmelEngine::Object*>* found =
        OrmelEngine::Object::FindObjectsOfType(OrmelEngine::SystemTypeOf<Demo::ConnectionDemo>());
    return found != nullptr && found->Count() == 1 ? static_cast<Demo::ConnectionDemo*>((*found)[0]) : nullptr;
}

// Frames with a few milliseconds of the main run loop after each, where the server's replies
// arrive, until the demo's status reads the text (at most about five seconds); whether it did.
bool FramesUntilStatus(ClockedPlayerWithInput& run, Demo::ConnectionDemo* demo, const std::string& text)
{
    for (int frame = 0; frame < 1000 && Text(demo->status->get_text()) != text; ++frame)
    {
        run.Frame();
        apple::RunMainRunLoopUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
    }
    return Text(demo->status->get_text()) == text;
}
} // namespace

TEST(PlayerConnectionServerScene, TheFolderNamesTheServerWhoseStopOpensThePopUpAndWhoseReturnTheRetryReaches)
{
    namespace server = gameserverprocess;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ormel-connection-server-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    server::SetClock(folder, server::kWeek52);
    auto first = std::make_unique<server::ServerProcess>(folder, 0, false);
    ASSERT_FALSE(first->Base().empty()) << first->Log();
    const int port = first->Port();
    PlayerBuilderArguments() = "-server " + first->Base();
    ClockedPlayerWithInput run("Connection demo", kWidth, kHeight);
    PlayerBuilderArguments().clear();
    ASSERT_TRUE(run.player.Started());
    EXPECT_EQ(Text(Game::Web::gameServerBase), first->Base()) << "read from the folder's WebSettings";
    EXPECT_EQ(Text(Game::Web::displayNameServiceBase), first->Base());
    Demo::ConnectionDemo* demo = TheDemo();
    ASSERT_NE(demo, nullptr);
    Game::WebConnection* connection = Game::WebConnection::wc;
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(FramesUntilStatus(run, demo, "Ranking received")) << Text(demo->status->get_text());
    EXPECT_FALSE(connection->get_gameObject()->get_activeSelf());

    // Stopped: a new round's five tries fail and the pop-up opens; the frames go on.
    first.reset();
    demo->Ask();
    EXPECT_TRUE(FramesUntilStatus(run, demo, "Failed tries: 5")) << Text(demo->status->get_text());
    // A second for the pop-up to open whole.
    run.Frames(30);
    EXPECT_TRUE(connection->get_gameObject()->get_activeSelf()) << "five failures open the pop-up";
    // What the player sees is the pop-up of a folder that names no server.
    PlayerFrame offline;
    ASSERT_TRUE(run.player.ReadFrame("connection_server_offline", offline));
    ExpectLikeReference(offline, ORMEL_TEST_DATA "/player/connection_demo_open_frame.png", "connection_server_offline");

    // Back on its port, with its data: the pop-up's retry reaches it.
    server::ServerProcess back(folder, port, false);
    ASSERT_FALSE(back.Base().empty()) << back.Log();
    connection->OnClickReload();
    EXPECT_TRUE(FramesUntilStatus(run, demo, "Ranking received")) << Text(demo->status->get_text());
    run.Frames(15);
    EXPECT_FALSE(connection->get_gameObject()->get_activeSelf()) << "the pop-up closed for the retry";
    EXPECT_NE(back.Log().find("\"POST /zalvorix/web/api/user/\" 200"), std::string::npos) << back.Log();
    back.Stop();
    std::filesystem::remove_all(folder);
}

} // namespace player_connection_server_scene

ORMEL_TEST_MAIN(int argc, char** argv)
{
    return RunPlayerSceneTests(argc, argv);
}
