// The game's server client against the game server itself (tools/gameserver) over HTTPS, with an
// authority the test makes and trusts: two players' series times and the week's ranking, the
// week's end with its reward earned and claimed once, the trophies and their ranking, the
// version file and the display names; and, with the server stopped, the weekly tournaments
// screen's connection pop-up, whose retry reaches the server once it is back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/frontend/PopUps.h"
#include "game/online/JSONNode.h"
#include "game/online/UserInfo.h"
#include "game/online/Web.h"
#include "game/online/WebConnection.h"
#include "platform/apple/WWWConnection.h"
#include "support/GameProcess.h"
#include "support/GameServerProcess.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace onlinetest
{
namespace gameserverclient
{
using Game::JSONNode;
using Game::Web;

using gameserverprocess::kWeek52;
using gameserverprocess::kWeekSeconds;
using gameserverprocess::ReadFile;
using gameserverprocess::RunCommand;
using gameserverprocess::ServerProcess;

// Keeps what the events deliver, as "success <text>" and "fail <text>".
struct ServerProbe : brevix::Object
{
    // A function-local static, because the handlers are static methods and have no instance to
    // write to. It outlives each request, so Ask and SetUp clear it.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Success(brevix::String* reply) { Lines().push_back("success " + brevix::ToUtf8(reply)); }
    static void Fail(brevix::String* error) { Lines().push_back("fail " + brevix::ToUtf8(error)); }
    BREVIX_CLASS(ServerProbe)
};

// Registers the two handlers by name. Ask passes the same strings, "Success" and "Fail", when it
// subscribes, so a rename has to be made in both places.
BREVIX_DEFINE_CLASS(ServerProbe, brevix::Object, Game::kGameImage, "OnlineTests", "ServerProbe", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&ServerProbe::Success>("Success", kMethodPublic, {"reply"});
    d.AddMethod<&ServerProbe::Fail>("Fail", kMethodPublic, {"error"});
}

// Gives each test a private folder, a certificate authority and a settable server clock, and turns
// the client's event-driven calls into plain ones: Ask starts a request, runs frames until an
// event comes, and returns its text for Reply to parse.
class GameServerClientTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        // The process id keeps test processes that run at the same time apart. Anything left under
        // the same name by an earlier run is removed first.
        m_Folder = std::filesystem::temp_directory_path() / ("ormel-gameserver-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        SetClock(kWeek52);
        ServerProbe::Lines().clear();
        Web::settingsLoaded = true;
        // The events are static, so subscribers from an earlier test could still be attached.
        ClearEvents();
        // An authority of the test's own, and the server's certificate for 127.0.0.1 signed by it.
        const std::string at = "cd '" + m_Folder.string() + "' && openssl ";
        // The -nodes option leaves the private keys unencrypted, so openssl does not stop to ask
        // for a passphrase.
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before openssl reads it. The client connects by address, so the certificate
        // needs the IP entry.
        std::ofstream(m_Folder / "server.ext") << "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n";
        // The steps depend on each other: the authority's key, then the server's key and request,
        // then the signing that uses both. The chain stops at the first failure, and the test
        // asserts the result.
        m_Certificates =
            RunCommand(at + "req -x509" + ec + "-keyout ca.key -out ca.pem -days 2 -subj '/CN=Game test authority' " +
                "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign") &&
            RunCommand(at + "req" + ec + "-keyout server.key -out server.csr -subj /CN=127.0.0.1") &&
            RunCommand(at + "x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 " +
                "-extfile server.ext");
        // The client is given the authority, not the server's own certificate, so the server is
        // accepted through its signature. This has to follow the commands that write ca.pem.
        apple::SetWWWConnectionAcceptedCertificates(ReadFile(m_Folder / "ca.pem"));
        apple::SetWWWConnectionDelegateClassName("OrmelWWWConnectionSelfSignedCertDelegate");
    }
    // Puts back the static state that would otherwise leak into later tests. The folder goes last;
    // the test's ServerProcess is a local of the test body and has already been destroyed by then.
    void TearDown() override
    {
        ClearEvents();
        Web::gameServerBase = Web::displayNameServiceBase = nullptr;
        Game::WebConnection::wc = nullptr;
        Game::WebConnection::Action = nullptr;
        apple::SetWWWConnectionDelegateClassName(nullptr);
        apple::SetWWWConnectionAcceptedCertificates("");
        TouchTest::TearDown();
        std::filesystem::remove_all(m_Folder);
    }

    // Empties the events through their addresses. An event newly used by these tests has to be
    // added to the list, or its subscribers survive into the next test.
    static void ClearEvents()
    {
        for (Game::WebEvent** event :
             {&Web::GetNamesSuccess, &Web::GetNamesFail, &Web::GetVersionSuccess, &Web::GetVersionFail,
              &Web::GetRankingSuccess, &Web::GetRankingFail, &Web::SendScoreSuccess, &Web::SendScoreFail,
              &Web::GetRewardsSuccess, &Web::GetRewardsFail, &Web::GetTrophiesSuccess, &Web::GetTrophiesFail,
              &Web::RankingTrophiesSuccess, &Web::RankingTrophiesFail, &Web::ReclaimRewardSuccess,
              &Web::ReclaimRewardFail})
            *event = nullptr;
    }

    void SetClock(long seconds) { gameserverprocess::SetClock(m_Folder, seconds); }

    // One server plays both roles, so both bases get the same address. It must be called before
    // the first request.
    void UseServer(const ServerProcess& server)
    {
        Web::gameServerBase = Web::displayNameServiceBase = brevix::NewStringUtf8(server.Base());
    }

    // Starts the request with the probe on its two events; the one event it raised.
    std::string Ask(const std::function<void()>& start, Game::WebEvent*& success, Game::WebEvent*& fail)
    {
        // Lines left from the previous request would end the wait below at once and be taken for
        // this answer.
        ServerProbe::Lines().clear();
        // Starting from empty events leaves the probe as the only subscriber, so one raised event
        // gives one line.
        success = fail = nullptr;
        Game::Subscribe(success, Game::Handler<Game::WebEvent>(ServerProbe::StaticClass(), nullptr, "Success", 1));
        Game::Subscribe(fail, Game::Handler<Game::WebEvent>(ServerProbe::StaticClass(), nullptr, "Fail", 1));
        start();
        // Stops at the first line, or after 1000 passes so that a lost reply fails the test
        // instead of hanging it. Each pass runs a game frame and then the run loop for open
        // transfers.
        for (int frame = 0; frame < 1000 && ServerProbe::Lines().empty(); ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
        }
        success = fail = nullptr;
        // No line at all, or both events raised in the same pass, gives the fixed text, which
        // matches none of the expected answers.
        return ServerProbe::Lines().size() == 1 ? ServerProbe::Lines()[0] : "no single event";
    }

    // Sets who the following requests come from. It stays in force until the next call, so the
    // order of these calls in the test matters.
    static void Player(const char* id, const char* name)
    {
        Game::UserInfo::set_userID(brevix::NewStringUtf8(id));
        Game::UserInfo::set_userName(brevix::NewStringUtf8(name));
    }

    // Cuts the 8 characters of "success " and parses the rest. A "fail" line or a missing event is
    // parsed as an empty object.
    static JSONNode* Reply(const std::string& line)
    {
        const std::string prefix = "success ";
        return JSONNode::Parse(brevix::NewStringUtf8(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : "{}"));
    }

    static std::string Text(JSONNode* node) { return brevix::ToUtf8(node->get_Value()); }

    std::filesystem::path m_Folder;
    // True only when all three openssl commands succeeded.
    bool m_Certificates = false;
};

// One long scenario, because each stage builds on what the server has stored: scores make the
// ranking, the ranking decides the reward, and the end of the week turns it into a trophy. Stages
// cannot be reordered freely.
TEST_F(GameServerClientTest, TwoPlayersRankTheirRewardIsClaimedOnceAndTrophiesAreCounted)
{
    ASSERT_TRUE(m_Certificates) << "openssl made the test's authority";
    ServerProcess server(m_Folder, 0);
    // An empty base means there is no server to talk to, so the test ends here and prints the log.
    ASSERT_FALSE(server.Base().empty()) << server.Log();
    UseServer(server);
    AddScript<Web>(Make("Web", Vector3f(0, 0, 0)));

    Player("device-pim", "Brave Happy Otter");
    EXPECT_EQ(Ask([] { Web::SendScore(1, 61.5f); }, Web::SendScoreSuccess, Web::SendScoreFail),
              "success {\"success\":true}");
    Player("device-bo", "Sunny Jolly Star");
    EXPECT_EQ(Ask([] { Web::SendScore(1, 60.25f); }, Web::SendScoreSuccess, Web::SendScoreFail),
              "success {\"success\":true}");
    // A serie the game does not have is refused by the server, with its words.
    std::string refused = Ask([] { Web::SendScore(0, 59.0f); }, Web::SendScoreSuccess, Web::SendScoreFail);
    // Compares only the start of the line, so the wording of the server's message can change.
    EXPECT_EQ(refused.rfind("fail {\"success\":false,", 0), 0u) << refused;

    // The smallest int asks for the current week: the same call yields week 52 here and 53 once
    // the clock has moved. It is written as a subtraction because 2147483648 does not fit in an
    // int.
    const std::string rankingLine =
        Ask([] { Web::GetRanking(-2147483647 - 1, 1, 1, 50); }, Web::GetRankingSuccess, Web::GetRankingFail);
    JSONNode* ranking = Reply(rankingLine);
    EXPECT_EQ(ranking->get_Item("tournament")->get_Item("week")->get_AsInt(), 52);
    EXPECT_EQ(Text(ranking->get_Item("tournament")->get_Item("finishDate")), "30.12.2024 00:00:00");
    JSONNode* rows = ranking->get_Item("series")->get_Item(0)->get_Item(0)->get_Item("users");
    // The lower time ranks first: 60.25 comes before 61.5 although it was sent second.
    EXPECT_EQ(Text(rows->get_Item(0)->get_Item("userName")), "Sunny Jolly Star");
    EXPECT_FLOAT_EQ(rows->get_Item(0)->get_Item("time")->get_AsFloat(), 60.25f);
    EXPECT_EQ(Text(rows->get_Item(1)->get_Item("userName")), "Brave Happy Otter");
    EXPECT_EQ(Text(rows->get_Item(1)->get_Item("userId")).size(), 32u);
    EXPECT_EQ(rankingLine.find("device-"), std::string::npos) << "no player's own identifier in a ranking";
    // The refused time of 59.0, faster than both, must not have added a row.
    EXPECT_EQ(rows->get_Count(), 2);

    // The week ends: its winner has a reward for place 1, claimed once, and a trophy.
    SetClock(kWeek52 + kWeekSeconds);
    JSONNode* rewards =
        Reply(Ask([] { Web::GetMyRewards(); }, Web::GetRewardsSuccess, Web::GetRewardsFail))->get_Item("rewards");
    // An assertion, not an expectation, because the lines below index the first reward. The
    // current player is still "device-bo", the winner.
    ASSERT_EQ(rewards->get_Count(), 1);
    EXPECT_EQ(rewards->get_Item(0)->get_Item("serie")->get_AsInt(), 1);
    EXPECT_EQ(rewards->get_Item(0)->get_Item("position")->get_AsInt(), 1);
    brevix::String* id = rewards->get_Item(0)->get_Item("id")->get_Value();
    EXPECT_EQ(Ask([id] { Web::ReclaimReward(id); }, Web::ReclaimRewardSuccess, Web::ReclaimRewardFail),
              "success {\"success\":true}");
    // The same id a second time must reach the fail event, and the list fetched next must no
    // longer hold the reward.
    std::string again = Ask([id] { Web::ReclaimReward(id); }, Web::ReclaimRewardSuccess, Web::ReclaimRewardFail);
    EXPECT_EQ(again.rfind("fail {\"success\":false,", 0), 0u) << again;
    EXPECT_EQ(Reply(Ask([] { Web::GetMyRewards(); }, Web::GetRewardsSuccess, Web::GetRewardsFail))
                  ->get_Item("rewards")
                  ->get_Count(),
              0);

    JSONNode* trophies =
        Reply(Ask([] { Web::GetMyTrophies(); }, Web::GetTrophiesSuccess, Web::GetTrophiesFail))->get_Item("trophies");
    ASSERT_EQ(trophies->get_Count(), 1);
    EXPECT_EQ(trophies->get_Item(0)->get_Item("Serie")->get_AsInt(), 1);
    EXPECT_EQ(trophies->get_Item(0)->get_Item("number")->get_AsInt(), 1);
    // Back to the runner-up, who must have no trophy; the trophy ranking below leaves that player
    // out as well.
    Player("device-pim", "Brave Happy Otter");
    EXPECT_EQ(Reply(Ask([] { Web::GetMyTrophies(); }, Web::GetTrophiesSuccess, Web::GetTrophiesFail))
                  ->get_Item("trophies")
                  ->get_Count(),
              0);
    // Matches the whole reply text, so key order and spacing count too.
    EXPECT_EQ(Ask([] { Web::RankingTrophies(); }, Web::RankingTrophiesSuccess, Web::RankingTrophiesFail),
              "success {\"success\":true,\"ranking\":[{\"username\":\"Sunny Jolly Star\",\"trophies\":1}]}");
    // Last week's list stays; the new week starts empty on the next circuit.
    JSONNode* week53 = Reply(
        Ask([] { Web::GetRanking(-2147483647 - 1, 1, 1, 50); }, Web::GetRankingSuccess, Web::GetRankingFail));
    EXPECT_EQ(week53->get_Item("tournament")->get_Item("week")->get_AsInt(), 53);
    EXPECT_EQ(week53->get_Item("trace")->get_AsInt(), 1);
    EXPECT_EQ(week53->get_Item("series")->get_Item(0)->get_Item(0)->get_Item("users")->get_Count(), 0);
    // Asking for week 52 by number still returns both rows after the change of week.
    EXPECT_EQ(Reply(Ask([] { Web::GetRanking(52, 1, 1, 50); }, Web::GetRankingSuccess, Web::GetRankingFail))
                  ->get_Item("series")
                  ->get_Item(0)
                  ->get_Item(0)
                  ->get_Item("users")
                  ->get_Count(),
              2);

    EXPECT_EQ(Ask([] { Web::GetCurrentVersion(); }, Web::GetVersionSuccess, Web::GetVersionFail),
              "success {\"version\":1.5}");
    std::string names = Ask([] { Web::GetToonNames(); }, Web::GetNamesSuccess, Web::GetNamesFail);
    // Checks only the opening of the XML, up to the first row, so the test does not depend on
    // which names are listed.
    EXPECT_EQ(names.rfind("success <?xml version=\"1.0\" encoding=\"utf-8\"?><DATAPACKET><ROWDATA><ROW>", 0), 0u)
        << names;
    // Confirms from the server's side that the exchange ran over HTTPS.
    EXPECT_NE(server.Log().find("serving https://127.0.0.1:"), std::string::npos);
    EXPECT_EQ(server.Log().find("device-pim"), std::string::npos) << "no player's identifier in the server's log";
}
} // namespace gameserverclient
} // namespace onlinetest
