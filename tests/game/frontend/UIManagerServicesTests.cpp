// The main UI manager's services: the connectivity check against a loopback page (exactly one
// of its two callbacks, the failure logged with its error, the spinner shown while it waits)
// and the spinner of whichever front-end scene is alive.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "game/GameScripts.h"
#include "game/frontend/FrontEndSettings.h"
#include "game/frontend/UIManager.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace servicestest
{
using Game::FrontEndSettings;
using Game::LoaderSpinner;
using Game::UIManager;

// A managed class whose static methods serve as the two callbacks. They write to one shared list,
// so a test sees which callback ran, how often and in what order.
struct ServicesProbe : brevix::Object
{
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Connected() { Lines().push_back("connected"); }
    static void Offline() { Lines().push_back("offline"); }
    BREVIX_CLASS(ServicesProbe)
};

// Callback looks the methods up by name, so the strings registered here must match the ones passed
// to it.
BREVIX_DEFINE_CLASS(ServicesProbe, brevix::Object, Game::kGameImage, "FrontendTests", "ServicesProbe",
                    brevix::kTypePublic)
{
    d.AddMethod<&ServicesProbe::Connected>("Connected");
    d.AddMethod<&ServicesProbe::Offline>("Offline");
}

// The target is null because both probe methods are static, and the 0 asks for the overload
// without parameters.
brevix::Action* Callback(const char* method)
{
    return brevix::NewDelegate<brevix::Action>(nullptr,
                                               brevix::ClassFindMethod(ServicesProbe::StaticClass(), method, 0));
}

class ServicesTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        // The list is static and still holds the answers of the previous test. RunUntilAnswered
        // would take a leftover line for an answer and stop waiting at once.
        ServicesProbe::Lines().clear();
        m_Runner = Probe();
    }
    void TearDown() override
    {
        // The page and the spinners are statics that the tests point at their own server and
        // objects. Clearing the page also matters to the test that expects none to be configured.
        FrontEndSettings::connectivityPage = nullptr;
        LoaderSpinner::mainUI = LoaderSpinner::hub = nullptr;
        TouchTest::TearDown();
    }
    // The check is a coroutine, so this only starts it on the runner; the answer arrives while
    // frames run. Without withFail the failure callback is null.
    void Check(bool withFail = true)
    {
        m_Runner->StartCoroutine(
            UIManager::CheckInternet(Callback("Connected"), withFail ? Callback("Offline") : nullptr).AsEnumerator());
    }
    // Frames and run-loop slices until the check answered, at most about five seconds, then a
    // few frames more so that a second answer would show.
    static void RunUntilAnswered()
    {
        // Stops at the first answer; otherwise 500 frames of 0.01 seconds give the limit of five
        // seconds of game time. Each round needs both steps: the frame advances the coroutine and
        // the run-loop slice lets the open transfer progress.
        for (int frame = 0; frame < 500 && ServicesProbe::Lines().empty(); ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
        for (int frame = 0; frame < 5; ++frame)
            ormel::support::RunFrame(0.01);
    }
    // An inactive spinner object; its native object in native.
    OrmelEngine::GameObject* Spinner(const char* name, Ormel::GameObject*& native)
    {
        native = Make(name, Vector3f(0, 0, 0));
        OrmelEngine::GameObject* spinner = Script(native);
        Game::VEXATools::SetActive(spinner, false);
        return spinner;
    }
    frameworktest::FrameworkProbe* m_Runner = nullptr;
};

TEST_F(ServicesTest, TheCheckCallsExactlyOneCallbackAndLogsAFailureWithItsError)
{
    struct Case
    {
        const char* name;
        HttpHandler handler;
        const char* expected;
    };
    // The middle row is a complete HTTP reply with status 500. It must count as offline just like
    // the cut connection, so receiving some answer is not enough to be connected.
    const std::vector<Case> cases = {
        {"page served", webtest::Serves("<html></html>", "text/html"), "connected"},
        {"server error",
         [](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
             connection.Send(LoopbackHttpServer::Reply(500, "Internal Server Error", {}, "down"));
         },
         "offline"},
        {"connection cut", webtest::SendsRaw(""), "offline"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The answers, the log and the server are fresh for each row, which is what allows exact
        // counts of one answer, one request and at most one log line.
        ServicesProbe::Lines().clear();
        LogRecorder log;
        LoopbackHttpServer server(c.handler);
        // The address comes from the running server, so the page can be set only after the server
        // exists and before the check starts.
        FrontEndSettings::connectivityPage = brevix::NewStringUtf8(server.Url("/connectivity"));
        Check();
        RunUntilAnswered();
        EXPECT_EQ(ServicesProbe::Lines(), std::vector<std::string>{c.expected});
        // An ASSERT because the lines below index the first request. Exactly one request also
        // means that a failed check does not try again.
        ASSERT_EQ(server.GetRequests().size(), 1u);
        EXPECT_EQ(server.GetRequests()[0].method, "GET");
        EXPECT_EQ(server.GetRequests()[0].target, "/connectivity");
        const bool failed = std::string(c.expected) == "offline";
        EXPECT_EQ(log.CountContaining("Internet Connection Fail: "), failed ? 1 : 0) << log.Texts();
        if (failed)
        {
            // The line carries the request's own error text after the prefix.
            for (const LoggedMessage& message : log.GetMessages())
            {
                if (message.text.rfind("Internet Connection Fail: ", 0) == 0)
                {
                    // Longer than the bare prefix means that some error text follows it. The
                    // wording is left open because it differs between the failures.
                    EXPECT_GT(message.text.size(), std::string("Internet Connection Fail: ").size());
                }
            }
        }
    }
}

TEST_F(ServicesTest, WithoutAPageOrAFailCallbackTheCheckFailsQuietlyAndAsksNothing)
{
    LogRecorder log;
    // SetUp sets no page and TearDown clears it, so this check starts without one. It still
    // answers through the failure callback and names the reason in the log.
    Check();
    RunUntilAnswered();
    EXPECT_EQ(ServicesProbe::Lines(), std::vector<std::string>{"offline"});
    EXPECT_EQ(log.CountContaining("Internet Connection Fail: No connectivity page is configured"), 1) << log.Texts();

    // A failing check without a fail callback calls nothing and still logs.
    ServicesProbe::Lines().clear();
    log.Clear();
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(404, "Not Found", {}, ""));
    });
    FrontEndSettings::connectivityPage = brevix::NewStringUtf8(server.Url("/"));
    Check(false);
    // With no failure callback nothing reaches Lines, so RunUntilAnswered would use up its full
    // 500 frames. This loop waits for the log line instead, for at most 100 frames.
    for (int frame = 0; frame < 100 && log.CountContaining("Internet Connection Fail: ") == 0; ++frame)
    {
        ormel::support::RunFrame(0.01);
        webtest::RunLoopWhileTransfersOpen(0.005);
    }
    EXPECT_EQ(log.CountContaining("Internet Connection Fail: "), 1) << log.Texts();
    EXPECT_TRUE(ServicesProbe::Lines().empty());
}

TEST_F(ServicesTest, TheSpinnerShowsWhileTheCheckWaitsAndTheLiveSceneOwnsIt)
{
    Ormel::GameObject* mainNative = nullptr;
    Ormel::GameObject* hubNative = nullptr;
    OrmelEngine::GameObject* main = Spinner("MainSpinner", mainNative);
    OrmelEngine::GameObject* hub = Spinner("HubSpinner", hubNative);
    LoaderSpinner::mainUI = main;
    LoaderSpinner::hub = hub;

    // Written by the test and read by the server's handler while it holds the reply back, hence
    // atomic. It is declared before the server so that it is destroyed after it, since the handler
    // keeps a reference.
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&release](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        // The deadline lets the handler finish even if the test never sets release.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        connection.Send(LoopbackHttpServer::Reply(200, "OK", {}, "up"));
    });
    FrontEndSettings::connectivityPage = brevix::NewStringUtf8(server.Url("/"));
    Check();
    // A few frames start the request and show the spinner. The server is still holding its reply,
    // so the waiting state can be examined without a race.
    for (int frame = 0; frame < 5; ++frame)
        ormel::support::RunFrame(0.01);
    EXPECT_TRUE(Game::VEXATools::GetActive(main)) << "shown while the request is out";
    EXPECT_FALSE(Game::VEXATools::GetActive(hub)) << "only the main UI's, which is alive";
    EXPECT_TRUE(ServicesProbe::Lines().empty());
    release = true;
    RunUntilAnswered();
    EXPECT_EQ(ServicesProbe::Lines(), std::vector<std::string>{"connected"});
    EXPECT_FALSE(Game::VEXATools::GetActive(main)) << "hidden once it answered";

    // With the main UI's spinner destroyed the hub's is switched; with neither nothing happens.
    DestroyObjectHighLevel(mainNative);
    ormel::support::RunFrame(0.01);
    UIManager::Loader(true);
    EXPECT_TRUE(Game::VEXATools::GetActive(hub));
    UIManager::Loader(false);
    EXPECT_FALSE(Game::VEXATools::GetActive(hub));
    LoaderSpinner::hub = nullptr;
    // With the main spinner destroyed and the hub's null there is no state left to compare; the
    // check is that the call returns.
    UIManager::Loader(true);
}
} // namespace servicestest
} // namespace frontendtest
