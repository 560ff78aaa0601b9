// The game server's client against the loopback fake: what each of the eight requests sends,
// which event each kind of reply raises and with what text, the refused bases, peer
// verification over TLS, the single live instance, and the connection pop-up's retry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/frontend/ShowAndHide.h"
#include "game/online/UserInfo.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "platform/apple/WWWConnection.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"
#include "tests/game/online/FakeGameServer.h"

namespace onlinetest
{
namespace webtests
{
using fakeserver::FakeAnswer;
using fakeserver::FakeGameServer;
using fakeserver::FakeRequest;
using Game::Web;
using Game::WebEvent;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Keeps what the events deliver, as "success <text>" and "fail <text>".
struct WebProbe : brevix::Object
{
    // The list is a function-local static because the handlers are static and get no instance to
    // keep it in. It outlives a single test, so SetUp empties it.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Success(brevix::String* reply) { Lines().push_back("success " + brevix::ToUtf8(reply)); }
    static void Fail(brevix::String* error) { Lines().push_back("fail " + brevix::ToUtf8(error)); }
    // Returned by reference, so that SetUp can write zero through the same call the tests read
    // with.
    static int& Retries()
    {
        static int retries = 0;
        return retries;
    }
    static void Retry() { ++Retries(); }
    BREVIX_CLASS(WebProbe)
};

// Registers the three handlers under the names by which the tests bind them. A name changed here
// must also change in the calls that pass "Success", "Fail" or "Retry" as text.
BREVIX_DEFINE_CLASS(WebProbe, brevix::Object, Game::kGameImage, "OnlineTests", "WebProbe", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&WebProbe::Success>("Success", kMethodPublic, {"reply"});
    d.AddMethod<&WebProbe::Fail>("Fail", kMethodPublic, {"error"});
    d.AddMethod<&WebProbe::Retry>("Retry");
}

// Binds a static method of the probe, so there is no target object. The last argument matches the
// method's parameter count: 1 for the text that Success and Fail take, where Retry is bound with
// 0.
WebEvent* Handler(const char* method)
{
    return Game::Handler<WebEvent>(WebProbe::StaticClass(), nullptr, method, 1);
}

// One request: how to start it and its two events.
struct Request
{
    const char* name;
    std::function<void()> start;
    // These point at the client's own static event fields. Listen and ClearEvents therefore change
    // the live events, even through a const Request held in a local.
    WebEvent** success;
    WebEvent** fail;
    // The key under which Answered queues the fake's reply.
    const char* path;
    // Its replies are tested for "success".
    bool checked;
};

// The order matters: tests take the names request at index 0, the ranking at 2 and the score at 3.
// A new request belongs at the end.
std::vector<Request> AllRequests()
{
    // The week -2147483647 - 1 is the smallest 32-bit int, written as a subtraction because
    // 2147483648 itself does not fit an int. In the form it reads "-2147483648".
    return {
        {"names", [] { Web::GetToonNames(); }, &Web::GetNamesSuccess, &Web::GetNamesFail, FakeGameServer::kDisplayNames,
         false},
        {"version", [] { Web::GetCurrentVersion(); }, &Web::GetVersionSuccess, &Web::GetVersionFail,
         FakeGameServer::kVersion, false},
        {"ranking", [] { Web::GetRanking(-2147483647 - 1, 3, 1, 50); }, &Web::GetRankingSuccess, &Web::GetRankingFail,
         FakeGameServer::kRanking, true},
        {"score", [] { Web::SendScore(2, 75.5f); }, &Web::SendScoreSuccess, &Web::SendScoreFail,
         FakeGameServer::kSendScore, true},
        {"rewards", [] { Web::GetMyRewards(); }, &Web::GetRewardsSuccess, &Web::GetRewardsFail,
         FakeGameServer::kRewards, true},
        {"trophies", [] { Web::GetMyTrophies(); }, &Web::GetTrophiesSuccess, &Web::GetTrophiesFail,
         FakeGameServer::kTrophies, true},
        {"trophy ranking", [] { Web::RankingTrophies(); }, &Web::RankingTrophiesSuccess, &Web::RankingTrophiesFail,
         FakeGameServer::kRankingTrophies, true},
        {"claim", [] { Web::ReclaimReward(brevix::NewStringUtf8("r-7")); }, &Web::ReclaimRewardSuccess,
         &Web::ReclaimRewardFail, FakeGameServer::kReclaimReward, true},
    };
}

// Drops every handler of the eight requests. A subscription left from an earlier round would add a
// second line to the next reply.
void ClearEvents()
{
    for (const Request& request : AllRequests())
        *request.success = *request.fail = nullptr;
}

class WebTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        WebProbe::Lines().clear();
        WebProbe::Retries() = 0;
        ClearEvents();
        Web::settingsLoaded = true;
        Game::UserInfo::set_userID(brevix::NewStringUtf8("id-1"));
        // The ampersand and the spaces are on purpose: a name put into the form without encoding
        // would be split at "&" and no longer match when the fake reads the field back.
        Game::UserInfo::set_userName(brevix::NewStringUtf8("Pim & Co"));
    }
    // The bases, the events, the pop-up and the connection's certificate settings are all static
    // and would carry over into the next test. They are cleared before the base fixture goes down.
    void TearDown() override
    {
        ClearEvents();
        Web::gameServerBase = Web::displayNameServiceBase = nullptr;
        Game::WebConnection::wc = nullptr;
        Game::WebConnection::Action = nullptr;
        apple::SetWWWConnectionDelegateClassName(nullptr);
        apple::SetWWWConnectionAcceptedCertificates("");
        TouchTest::TearDown();
    }
    // Puts a client into the scene. A test whose requests are to go out calls this first; the test
    // without a client leaves it out.
    Web* Traveler() { return AddScript<Web>(Make("Web", Vector3f(0, 0, 0))); }
    // Both services get the same address, and the fake tells their requests apart by path.
    static void Bases(const std::string& base)
    {
        Web::gameServerBase = Web::displayNameServiceBase = brevix::NewStringUtf8(base);
    }
    // Adds to the events and does not replace what is there. Calling it twice for a request
    // without ClearEvents in between gives two lines for one reply.
    static void Listen(const Request& request)
    {
        Game::Subscribe(*request.success, Handler("Success"));
        Game::Subscribe(*request.fail, Handler("Fail"));
    }
    // Frames until this many events came, at most about five seconds, then a few more frames
    // to see that no further one follows.
    static bool RunUntil(size_t events)
    {
        // Each pass steps the game by one frame and then gives the run loop time for the open
        // transfers, since a reply has to arrive and also be handed on by the game.
        bool reached = false;
        for (int frame = 0; frame < 500 && !reached; ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
            reached = WebProbe::Lines().size() >= events;
        }
        for (int frame = 0; frame < 5; ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.002);
        }
        // True says that the count was reached, not that it was exact: with events at 1 and two
        // lines raised it is still true. Tests that need an exact count look at Lines() as well.
        return reached;
    }
    // Runs the request against the fake with one queued answer; the events it raised.
    std::vector<std::string> Answered(FakeGameServer& server, const Request& request, FakeAnswer answer)
    {
        // Emptied first, so that the returned lines belong to this request alone. The caller must
        // have subscribed with Listen before; a request that raises nothing returns an empty list,
        // which then fails the caller's comparison.
        WebProbe::Lines().clear();
        // Queued before the start, so the answer is waiting when the request arrives.
        server.Queue(request.path, std::move(answer));
        request.start();
        RunUntil(1);
        return WebProbe::Lines();
    }
};

// Starts the table's requests one by one and waits until the fake has one more than before, so the
// last recorded request is the one just started. No handler is subscribed, as what is sent is all
// that counts here.
TEST_F(WebTest, EachRequestSendsItsMethodPathAndFieldsInOrder)
{
    FakeGameServer server;
    Bases(server.Base());
    Traveler();
    struct Case
    {
        std::function<void()> start;
        const char* method;
        const char* path;
        Fields fields;
    };
    // The first three cases show which ranking fields are left out. Arguments (12, 0, 2, -1) send
    // week and page alone, so a serie of 0 and a limit of -1 are dropped, while a negative week is
    // still sent. A score's serie of 0 is sent as "0".
    const Case cases[] = {
        {[] { Web::GetRanking(-2147483647 - 1, 0, 0, 0); },
         "POST",
         FakeGameServer::kRanking,
         {{"week", "-2147483648"}}},
        {[] { Web::GetRanking(-2147483647 - 1, 3, 1, 50); },
         "POST",
         FakeGameServer::kRanking,
         {{"week", "-2147483648"}, {"serie", "3"}, {"page", "1"}, {"limit", "50"}}},
        {[] { Web::GetRanking(12, 0, 2, -1); }, "POST", FakeGameServer::kRanking, {{"week", "12"}, {"page", "2"}}},
        {[] { Web::SendScore(0, 75.5f); },
         "POST",
         FakeGameServer::kSendScore,
         {{"userId", "id-1"}, {"userName", "Pim & Co"}, {"serie", "0"}, {"time", "75.5"}}},
        {[] { Web::GetMyRewards(); }, "POST", FakeGameServer::kRewards, {{"userId", "id-1"}}},
        {[] { Web::GetMyTrophies(); }, "POST", FakeGameServer::kTrophies, {{"userId", "id-1"}}},
        {[] { Web::ReclaimReward(brevix::NewStringUtf8("r 7")); },
         "POST",
         FakeGameServer::kReclaimReward,
         {{"rewardId", "r 7"}}},
        {[] { Web::GetToonNames(); }, "GET", FakeGameServer::kDisplayNames, {}},
        {[] { Web::GetCurrentVersion(); }, "GET", FakeGameServer::kVersion, {}},
        {[] { Web::RankingTrophies(); }, "GET", FakeGameServer::kRankingTrophies, {}},
    };
    for (const Case& c : cases)
    {
        // Read before the start, so that a request arriving quickly still counts as new.
        size_t before = server.RequestCount();
        c.start();
        ASSERT_TRUE(webtest::RunLoopUntil(
            [&]
            {
                ormel::support::RunFrame(0.01);
                return server.RequestCount() > before;
            }))
            << c.path;
        FakeRequest sent = server.Requests().back();
        EXPECT_EQ(sent.method, c.method) << c.path;
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(sent.fields, c.fields) << c.path << ": " << sent.body;
        if (std::string(c.method) == "GET")
        {
            EXPECT_EQ(sent.body, "") << c.path;
        }
    }
    // Ten cases, ten requests: none was sent twice.
    EXPECT_EQ(server.RequestCount(), std::size(cases));
}

// The time must not follow the process's number format: a server reads "75,5" as 75 or not at
// all. The comma locale is made for the run from the C library's own locale sources.
TEST_F(WebTest, TheScoreTimeHasADecimalPointUnderACommaLocale)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ormel-online-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string make = "localedef -i de_DE -f UTF-8 " + (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    // localedef's exit status decides: without locale sources the test is skipped, after its
    // folder has been removed.
    if (std::system(make.c_str()) != 0)
    {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no locale sources to make a comma locale from";
    }
    // The pointer from getenv may no longer show the old value after setenv, so the text is
    // copied. Later the pointer is only compared with null, to tell an unset variable from an
    // empty one.
    const char* previousPath = std::getenv("LOCPATH");
    std::string kept = previousPath != nullptr ? previousPath : "";
    setenv("LOCPATH", folder.c_str(), 1);
    // Copied into a string for the same reason: a later setlocale may overwrite the text that the
    // returned pointer shows.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // Proves that the comma is really in force. Without it the test could pass under a locale that
    // writes a point anyway.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

    FakeGameServer server;
    Bases(server.Base());
    Traveler();
    // One upload at a time: two running together may reach the server in either order.
    auto sendAndWait = [&](float seconds, size_t count)
    {
        // The count passed in is the fake's total, not the number of new requests: 1 for the first
        // score and 2 for the second.
        Web::SendScore(4, seconds);
        return webtest::RunLoopUntil(
            [&]
            {
                ormel::support::RunFrame(0.01);
                return server.RequestCount() >= count;
            });
    };
    // If the first upload never arrives, the second is not started. 0.333333343f is the float
    // nearest to one third, and it is expected with seven digits, as "0.3333333".
    bool sent = sendAndWait(75.5f, 1) && sendAndWait(0.333333343f, 2);
    // Locale, variable and folder are put back before the assertions below, so a failure there
    // does not leave the rest of the process writing commas.
    std::setlocale(LC_ALL, previous.c_str());
    if (previousPath != nullptr)
        setenv("LOCPATH", kept.c_str(), 1);
    else
        unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    // Guards the two indexed reads that follow.
    ASSERT_TRUE(sent);
    // The second upload was sent only once the first had reached the server, so they come in
    // the order sent.
    std::vector<std::string> times = {server.Requests()[0].Field("time"), server.Requests()[1].Field("time")};
    EXPECT_EQ(times, (std::vector<std::string>{"75.5", "0.3333333"}));
}

// Takes each of the eight requests through a refusal or a plain body, an HTTP error and a broken
// transfer. Comparing whole lists also proves that one reply raises one event and not both.
TEST_F(WebTest, RepliesRaiseExactlyOneEventWithTheBodyOrThePrefixedError)
{
    FakeGameServer server;
    Bases(server.Base());
    Traveler();
    const std::string prefix = Web::kFailPrefix;
    for (const Request& request : AllRequests())
    {
        ClearEvents();
        Listen(request);
        SCOPED_TRACE(request.name);
        // The display-name request fails with the error alone.
        const std::string failPrefix = "fail " + (std::string(request.name) == "names" ? std::string() : prefix);
        if (request.checked)
        {
            // Refused are a false "success", a missing one, one of another type, and a reply that
            // is an array instead of an object. The failure then carries the body itself, without
            // the prefix, so the game sees what the server said.
            for (const char* refusal : {"{\"success\":false}", "{\"rows\":[]}", "{\"success\":\"no\"}", "[true]"})
            {
                EXPECT_EQ(Answered(server, request, FakeAnswer::Body(refusal)),
                          std::vector<std::string>{"fail " + std::string(refusal)});
            }
            EXPECT_EQ(Answered(server, request, FakeAnswer::Body("{\"success\":true,\"n\":1}")),
                      std::vector<std::string>{"success {\"success\":true,\"n\":1}"});
            // A body that is not JSON is no refusal of the server: it fails with the reason.
            std::vector<std::string> broken = Answered(server, request, FakeAnswer::Body("{\"success\":tru"));
            ASSERT_EQ(broken.size(), 1u);
            // rfind with position 0 tests for a beginning: the result is 0 just when the line
            // starts with the text. What follows is the parser's own wording and is left open.
            EXPECT_EQ(broken[0].rfind(failPrefix + "JSON reply refused: ", 0), 0u) << broken[0];
        }
        else
        {
            // Handed on as it came, whatever it is.
            EXPECT_EQ(Answered(server, request, FakeAnswer::Body("not json <at all>")),
                      std::vector<std::string>{"success not json <at all>"});
        }
        std::vector<std::string> failed =
            Answered(server, request, FakeAnswer::HttpError(500, "Internal Server Error"));
        ASSERT_EQ(failed.size(), 1u);
        // The status text arrives in small letters: "Internal Server Error" with 500 becomes "500:
        // internal server error".
        EXPECT_EQ(failed[0], failPrefix + "500: internal server error");
        // A closed connection, a body shorter than announced, and one a single byte over the
        // limit. Their wording is left open here, so the checks ask for the prefix and for some
        // text after it.
        for (FakeAnswer broken : {FakeAnswer::Dropped(), FakeAnswer::Truncated(std::string(400, 'x')),
                                  FakeAnswer::Oversized(Web::kMaxReplyBytes + 1)})
        {
            std::vector<std::string> lines = Answered(server, request, broken);
            ASSERT_EQ(lines.size(), 1u) << broken.kind;
            EXPECT_EQ(lines[0].rfind(failPrefix, 0), 0u) << lines[0];
            EXPECT_GT(lines[0].size(), failPrefix.size()) << "an error text follows";
        }
    }
}

// The process's peak resident memory in bytes since it was last set back (SetBackPeakMemory).
size_t PeakMemory()
{
    // The kernel gives the value in kB after the six characters "VmHWM:", and stoull skips the
    // blanks and stops at the unit. "VmHWM: 131072 kB" gives 131072 * 1024 = 134217728. Without
    // the file or the line the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return size_t(std::stoull(line.substr(6))) * 1024;
    return 0;
}

// Writing 5 to this file sets the kernel's peak value back to the present use. The flush comes
// before good(), because a refused write shows only once the buffered character goes out.
bool SetBackPeakMemory()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return refs.good();
}

// Offers a reply of 200 MB once without and once with its length. Peak memory and elapsed time
// tell a transfer that was cut off from one that was read whole and then refused, as both give the
// same error text.
TEST_F(WebTest, AReplyOverTheLimitStopsAsItPassesItAndAnAnnouncedOneBeforeItsBody)
{
    FakeGameServer server;
    Bases(server.Base());
    Traveler();
    const Request ranking = AllRequests()[2];
    Listen(ranking);
    const size_t flood = 200u * 1024 * 1024;
    for (bool announced : {false, true})
    {
        SCOPED_TRACE(announced ? "length announced" : "no length");
        // Done in each round, since the peak does not sink by itself: a high value from the first
        // round would hide growth in the second.
        if (!SetBackPeakMemory())
            GTEST_SKIP() << "the peak memory cannot be set back here";
        const size_t before = PeakMemory();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Answered(server, ranking, FakeAnswer::Oversized(flood, announced)),
                  std::vector<std::string>{"fail Cant load this: Reply too large"});
        // Read whole first, the reply took the process from about 130 MB to over 500 MB.
        EXPECT_LT(PeakMemory(), before + size_t(Web::kMaxReplyBytes) + 6u * 1024 * 1024);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "not read to its end";
    }
}

// Starts all eight requests with their handlers subscribed but no client in the scene. Seven stay
// silent, and the names request raises its failure inside the call with an empty text, hence the
// line "fail " with nothing after it.
TEST_F(WebTest, WithoutTheClientNothingIsSentAndOnlyTheNamesFailAtOnce)
{
    FakeGameServer server;
    Bases(server.Base());
    for (const Request& request : AllRequests())
    {
        Listen(request);
        request.start();
    }
    EXPECT_EQ(WebProbe::Lines(), std::vector<std::string>{"fail "}) << "the names' failure, raised in the call";
    // Time for a late event or a late request to show up. The condition on the next line is never
    // true, so that wait runs its full 0.1 seconds.
    ormel::support::RunFor(0.3, 0.01);
    webtest::RunLoopUntil([] { return false; }, 0.1);
    EXPECT_EQ(WebProbe::Lines().size(), 1u);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebTest, BasesThatAreNotHttpsToThisMachineAreRefusedBeforeAnythingIsSent)
{
    FakeGameServer server;
    Traveler();
    const Request ranking = AllRequests()[2];
    const Request names = AllRequests()[0];
    Listen(ranking);
    Listen(names);
    struct Case
    {
        const char* base;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "no address is set for the game server"},
        {"http://games.example.invalid", "the address of the game server is not https"},
        {"http://127.0.0.1.example.invalid", "the address of the game server is not https"},
        {"http://127.1", "the address of the game server is not https"},
        {"ftp://127.0.0.1", "the address of the game server is not https"},
        {"http://[::2]:80", "the address of the game server is not https"},
    };
    for (const Case& c : cases)
    {
        WebProbe::Lines().clear();
        Bases(c.base);
        ranking.start();
        // The refusal comes in a later frame, so a caller that has just started a request is not
        // called back before the call returns.
        EXPECT_TRUE(WebProbe::Lines().empty()) << "not inside the call";
        RunUntil(1);
        EXPECT_EQ(WebProbe::Lines(), std::vector<std::string>{"fail Cant load this: " + std::string(c.refusal)})
            << c.base;
    }
    // The display-name service has a base of its own. Its refusal names that service and has no
    // prefix, as with its other failures.
    WebProbe::Lines().clear();
    Web::displayNameServiceBase = brevix::NewStringUtf8("http://names.example.invalid");
    names.start();
    RunUntil(1);
    EXPECT_EQ(WebProbe::Lines(), std::vector<std::string>{"fail the address of the display-name service is not https"});

    // Loopback by name, by address and in capitals all reach the fake.
    std::string port = server.Base().substr(server.Base().rfind(':'));
    // The port text keeps its colon, since it is cut from the last ':' of the base, and so can be
    // put straight behind another host.
    for (std::string base : {"http://localhost" + port, "HTTP://127.0.0.1" + port, "http://127.8.0.1" + port})
    {
        WebProbe::Lines().clear();
        Bases(base);
        ranking.start();
        RunUntil(1);
        ASSERT_EQ(WebProbe::Lines().size(), 1u) << base;
        if (base.find("127.8.0.1") == std::string::npos)
        {
            EXPECT_EQ(WebProbe::Lines()[0].rfind("success ", 0), 0u) << base << ": " << WebProbe::Lines()[0];
        }
    }
    EXPECT_GE(server.RequestCount(), 2u);
}

// Goes through three states of one TLS server: certificate unknown, certificate accepted, and
// certificate accepted but asked under another name. The fake's request count shows whether
// anything got past the handshake.
TEST_F(WebTest, OverTlsAnUntrustedCertificateOrAnotherHostFailsAndATrustedOneIsAnswered)
{
    FakeGameServer server(LoopbackHttpServer::kTLS);
    ASSERT_EQ(server.Base().rfind("https://127.0.0.1:", 0), 0u);
    Bases(server.Base());
    Traveler();
    const Request ranking = AllRequests()[2];
    Listen(ranking);
    // No request reaches the fake here, so this answer is not used up. The later calls queue the
    // same body, so it makes no difference which copy is served.
    std::vector<std::string> refused = Answered(server, ranking, FakeAnswer::Body("{\"success\":true}"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("fail Cant load this: ", 0), 0u) << refused[0];
    EXPECT_EQ(server.RequestCount(), 0u) << "nothing reaches an unverified peer";

    // The same server, once its certificate is an authority of the connection.
    apple::SetWWWConnectionAcceptedCertificates(server.CertificatePEM());
    // The certificate and the delegate class are set as a pair. TearDown takes both back, so that
    // later tests verify with the defaults again.
    apple::SetWWWConnectionDelegateClassName("OrmelWWWConnectionSelfSignedCertDelegate");
    EXPECT_EQ(Answered(server, ranking, FakeAnswer::Body("{\"success\":true}")),
              std::vector<std::string>{"success {\"success\":true}"});
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Field("week"), "-2147483648");

    // The trusted certificate names 127.0.0.1, not "localhost": the host check refuses it.
    Bases("https://localhost" + server.Base().substr(server.Base().rfind(':')));
    std::vector<std::string> misnamed = Answered(server, ranking, FakeAnswer::Body("{\"success\":true}"));
    ASSERT_EQ(misnamed.size(), 1u);
    EXPECT_EQ(misnamed[0].rfind("fail Cant load this: ", 0), 0u) << misnamed[0];
    // Still the one request from before: the wrong host name ended the connection before the form
    // was sent.
    EXPECT_EQ(server.RequestCount(), 1u);
}

// Takes a score through two redirects. The first leads from https to http and must end in a
// failure with nothing sent on; the second stays on https and must repeat the form.
TEST_F(WebTest, AnHttpsServersRedirectToPlainHttpIsAFailureAndTheScoreIsNotSentAgain)
{
    FakeGameServer server(LoopbackHttpServer::kTLS);
    apple::SetWWWConnectionAcceptedCertificates(server.CertificatePEM());
    apple::SetWWWConnectionDelegateClassName("OrmelWWWConnectionSelfSignedCertDelegate");
    Bases(server.Base());
    Traveler();
    const Request score = AllRequests()[3];
    Listen(score);
    // An address off this machine, never reached: the identifier, name and time would cross in clear.
    EXPECT_EQ(Answered(server, score, FakeAnswer::Redirect(302, "http://192.0.2.1:9/zalvorix/web/api/user/ranking_update/")),
              std::vector<std::string>{"fail Cant load this: The redirect leaves https for plain http; it was not "
                                       "followed and nothing was sent again"});
    // One request, the original: the redirect itself was received but not followed.
    EXPECT_EQ(server.RequestCount(), 1u);
    // A redirect that stays on https is followed; a 307 sends the form again.
    EXPECT_EQ(Answered(server, score, FakeAnswer::Redirect(307, std::string(FakeGameServer::kSendScore) + "?again")),
              std::vector<std::string>{"success {\"success\":true}"});
    // One from the first part, then the redirected post and its repeat. The repeat finds no queued
    // answer, so the success line above is the fake's own default reply.
    ASSERT_EQ(server.RequestCount(), 3u);
    EXPECT_EQ(server.Requests()[2].method, "POST");
    EXPECT_EQ(server.Requests()[2].Field("userName"), "Pim & Co");
}

TEST_F(WebTest, HandlersSubscribedWhenTheReplyComesReceiveItAsOftenAsTheyAreSubscribed)
{
    FakeGameServer server;
    Bases(server.Base());
    Traveler();
    // Empty when the request starts, so the two lines below can only come from handlers looked up
    // when the reply arrives.
    Web::GetRankingSuccess = nullptr;
    Web::GetRanking(1, 0, 0, 0);
    // Subscribed after the start, twice: both runs see the reply.
    Game::Subscribe(Web::GetRankingSuccess, Handler("Success"));
    Game::Subscribe(Web::GetRankingSuccess, Handler("Success"));
    // The frames that RunUntil adds after the second event would bring out a third, which the
    // exact size below would catch.
    ASSERT_TRUE(RunUntil(2));
    EXPECT_EQ(WebProbe::Lines().size(), 2u);
    EXPECT_EQ(WebProbe::Lines()[0], WebProbe::Lines()[1]);

    // Two in flight at once each raise their own event.
    WebProbe::Lines().clear();
    // Back to a single handler, so that two lines mean two replies and not one reply seen twice.
    Web::GetRankingSuccess = nullptr;
    Game::Subscribe(Web::GetRankingSuccess, Handler("Success"));
    Web::GetRanking(1, 0, 0, 0);
    Web::GetRanking(2, 0, 0, 0);
    ASSERT_TRUE(RunUntil(2));
    EXPECT_EQ(WebProbe::Lines().size(), 2u);
}

// The fixture's Traveler() adds a client, while Web::Traveler is the static that holds the live
// one. The frame in between lets the second object's removal take effect before the conversion to
// bool, which is false for a destroyed object, is checked.
TEST_F(WebTest, TheFirstClientStaysAndALaterOneRemovesItsOwnObject)
{
    Web* first = Traveler();
    EXPECT_EQ(Web::Traveler, first);
    Web* second = Traveler();
    ormel::support::RunFrame(0.01);
    EXPECT_EQ(Web::Traveler, first);
    EXPECT_TRUE(OrmelEngine::Object::op_Implicit(first));
    EXPECT_FALSE(OrmelEngine::Object::op_Implicit(second)) << "the second removed its own object";
}

TEST_F(WebTest, SettingsLinesSetTheBasesAndABadLineIsLoggedWithoutItsText)
{
    LogRecorder log;
    // One text with a comment line, both kinds of line end, blanks around key and value, an empty
    // line and a last line without an end. None of these counts as bad.
    EXPECT_TRUE(
        Web::ApplySettings(brevix::NewStringUtf8("# the servers\r\n  gameServerBase =  https://games.example.invalid "
                                                 "\r\n\ndisplayNameServiceBase=https://names.example.invalid")));
    EXPECT_EQ(brevix::ToUtf8(Web::gameServerBase), "https://games.example.invalid");
    EXPECT_EQ(brevix::ToUtf8(Web::displayNameServiceBase), "https://names.example.invalid");
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_FALSE(
        Web::ApplySettings(brevix::NewStringUtf8("gameServerBase\nsecretHost = https://hidden.example.invalid\n"
                                                 "gameServerBase = http://127.0.0.1:9")));
    EXPECT_EQ(brevix::ToUtf8(Web::gameServerBase), "http://127.0.0.1:9") << "the lines that read are kept";
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_NE(log.GetMessages()[0].text.find("WebSettings: line 1 does not read"), std::string::npos);
    EXPECT_NE(log.GetMessages()[1].text.find("WebSettings: line 2 does not read"), std::string::npos);
    // The log names a bad line by its number, counted from 1, and leaves out its text, which may
    // hold an address.
    EXPECT_EQ(log.GetMessages()[1].text.find("hidden"), std::string::npos);
}

TEST_F(WebTest, ALoggedReplyShowsItsLengthAndNothingOfItsText)
{
    LogRecorder log;
    Web::LogReply("GetRankingSuccess", brevix::NewStringUtf8("{\"userId\":\"u-secret\"}"));
    ASSERT_EQ(log.Count(), 1u);
    // The text counts 21 characters: two braces, 8 for the quoted key, the colon, and 10 for the
    // quoted value.
    EXPECT_NE(log.GetMessages()[0].text.find("GetRankingSuccess (a reply of 21 characters)"), std::string::npos);
    EXPECT_EQ(log.GetMessages()[0].text.find("u-secret"), std::string::npos);
}

// Follows taps on the reload button against a pop-up time of 0.3 seconds, to show that a second
// tap starts the wait anew and that the action still runs once.
TEST_F(WebTest, TheConnectionPopUpRetriesOnceAfterItsTime)
{
    auto* connection = AddScript<Game::WebConnection>(Make("Connection", Vector3f(0, 0, 0)));
    auto* popUp = connection->get_gameObject()->AddComponent<Game::UIPopUp>();
    popUp->Center = AddScript<Game::ShowAndHide>(Make("Center", Vector3f(0, 0, 0)))->get_transform();
    popUp->time = 0.3f;
    popUp->Setup(0.0f);
    connection->Setup();
    EXPECT_EQ(Game::WebConnection::wc, connection);
    EXPECT_EQ(connection->popUp, popUp);

    // Without an action the button does nothing.
    connection->OnClickReload();
    // Longer than the pop-up's 0.3 seconds, so a retry that was going to run would have run by
    // now.
    ormel::support::RunFor(0.5);
    EXPECT_EQ(WebProbe::Retries(), 0);

    Game::WebConnection::Show(Game::Handler<Game::Reload>(WebProbe::StaticClass(), nullptr, "Retry", 0));
    EXPECT_TRUE(connection->get_gameObject()->get_activeSelf());
    connection->OnClickReload();
    ormel::support::RunFor(0.1);
    connection->OnClickReload();
    // The taps came at 0 and 0.1 seconds, and it is now 0.35. The first tap's time ended at 0.3,
    // but the second's ends at 0.4, so nothing may have run yet.
    ormel::support::RunFor(0.25);
    EXPECT_EQ(WebProbe::Retries(), 0) << "not before the pop-up's time after the last tap";
    ormel::support::RunFor(0.3);
    EXPECT_EQ(WebProbe::Retries(), 1);
    // Another half second, in which a call left over from the first tap would show.
    ormel::support::RunFor(0.5);
    EXPECT_EQ(WebProbe::Retries(), 1);
    EXPECT_FALSE(connection->get_gameObject()->get_activeSelf()) << "the pop-up closed";
}
} // namespace webtests
} // namespace onlinetest
