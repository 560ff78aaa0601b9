// The first forms of the tournaments and online services the front end calls: the weekly
// ranking posted to a loopback game server and answered through its two events, the player's
// record (its owned or cloud-first kart parts, the device's name and identifier), the
// display-name picker, the achievements' percent look-up and their forward-only reports, the
// cloud writes only while synchronised.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "game/GameScripts.h"
#include "game/online/GameCenterController.h"
#include "game/online/Tournaments.h"
#include "game/online/UserInfo.h"
#include "game/online/Web.h"
#include "game/save/CloudStorage.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Core/SystemInfo.h"
#include "support/GameProcess.h"
#include "support/LoopbackHttpServer.h"
#include "tests/Runtime/WebRequest/WebRequestTestSupport.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace onlinetest
{
using Game::Web;

// Keeps what the events and callbacks deliver.
struct OnlineProbe : brevix::Object
{
    // The list sits in a function-local static because the callbacks are static and have no
    // instance to keep it in. It is built on first use and outlives each test, so SetUp clears it.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    // Each callback writes one line with its own prefix, so comparing the whole list checks which
    // event fired, what it carried, how often and in what order.
    static void Success(brevix::String* reply) { Lines().push_back("success " + brevix::ToUtf8(reply)); }
    static void Fail(brevix::String* error) { Lines().push_back("fail " + brevix::ToUtf8(error)); }
    static void Named() { Lines().push_back("named"); }
    BREVIX_CLASS(OnlineProbe)
};

// Handler binds these methods by their registered names, so the strings here must match the ones
// passed in SetUp and in the picker test.
BREVIX_DEFINE_CLASS(OnlineProbe, brevix::Object, Game::kGameImage, "FrontendTests", "OnlineProbe", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&OnlineProbe::Success>("Success", kMethodPublic, {"reply"});
    d.AddMethod<&OnlineProbe::Fail>("Fail", kMethodPublic, {"error"});
    d.AddMethod<&OnlineProbe::Named>("Named");
}

// Wraps UTF-8 text in a new runtime string. Two calls give separate strings, so the tests compare
// contents through U or ToUtf8 and not pointers.
brevix::String* T(const char* text)
{
    return brevix::NewStringUtf8(text);
}

// Web, SavedKeys, ToonUserName and GameCenterController keep their state in statics that outlive a
// test, so the fixture clears that state around each one.
class OnlineTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the resets here and in TearDown
        // run while it is in place.
        TouchTest::SetUp();
        plugins::ResetPlugins();
        OnlineProbe::Lines().clear();
        // The events are emptied before subscribing. A handler left from an earlier test would add
        // a second line per answer and break the exact comparisons.
        Web::GetRankingSuccess = Web::GetRankingFail = nullptr;
        // The null target goes with a static method, and the last argument is its parameter count:
        // 1 for Success and Fail, 0 for Named in the picker test.
        Game::Subscribe(Web::GetRankingSuccess,
                        Game::Handler<brevix::ActionOf<brevix::String*>>(OnlineProbe::StaticClass(), nullptr, "Success", 1));
        Game::Subscribe(Web::GetRankingFail,
                        Game::Handler<brevix::ActionOf<brevix::String*>>(OnlineProbe::StaticClass(), nullptr, "Fail", 1));
    }
    void TearDown() override
    {
        // These statics are put back to their empty values so that no address, handler, sync flag,
        // waiting callback or achievement list reaches the next test.
        Web::gameServerBase = nullptr;
        Web::GetRankingSuccess = Web::GetRankingFail = nullptr;
        Game::SavedKeys::IsCloudSync = false;
        Game::ToonUserName::pending = nullptr;
        Game::GameCenterController::achievementList = nullptr;
        plugins::ResetPlugins();
        TouchTest::TearDown();
    }
    // Adds the web object that GetRanking needs before it posts anything. A test that skips this
    // call sees no request at all.
    void Traveler() { AddScript<Web>(Make("Web", Vector3f(0, 0, 0))); }
    // Frames until an event came, at most about five seconds.
    static bool RunUntilAnswered()
    {
        // Each turn advances the game by 0.01 s and then lets open transfers progress, so 500
        // turns make five seconds of game time. Any line already in the list ends the wait after
        // one turn, so a test must clear the list before it waits for another answer.
        for (int frame = 0; frame < 500; ++frame)
        {
            ormel::support::RunFrame(0.01);
            webtest::RunLoopWhileTransfersOpen(0.005);
            if (!OnlineProbe::Lines().empty())
                return true;
        }
        // Callers wrap this in ASSERT_TRUE, so a timeout ends the test before it indexes an empty
        // list.
        return false;
    }
};

// Covers the path from GetRanking through the web object to the server and back to the success
// event, with the reply body handed on unchanged.
TEST_F(OnlineTest, TheRankingPostsItsFourFieldsAndAnswersThroughTheSuccessEvent)
{
    LoopbackHttpServer server(webtest::Serves("{\"success\":true}", "application/json"));
    Web::gameServerBase = T(server.Url("").c_str());
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign applies. It must arrive with its sign and all its digits.
    Web::GetRanking(-2147483647 - 1, 0, 0, 0);
    ASSERT_TRUE(server.GetRequests().empty()) << "nothing without the web object";
    Traveler();
    EXPECT_NE(Web::Traveler, nullptr);
    Web::GetRanking(-2147483647 - 1, 0, 0, 0);
    ASSERT_TRUE(RunUntilAnswered());
    // Exactly one request also shows that the call made before the web object existed was dropped,
    // not kept and sent later.
    ASSERT_EQ(server.GetRequests().size(), 1u);
    const HttpRequestRecord request = server.GetRequests()[0];
    // The zero serie, page and limit do not appear in the body. The next test passes nonzero
    // values and sees all four fields, joined in the order week, serie, page, limit.
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/zalvorix/web/api/user/");
    EXPECT_EQ(request.body, "week=-2147483648");
    EXPECT_EQ(OnlineProbe::Lines(), (std::vector<std::string>{"success {\"success\":true}"}));
}

TEST_F(OnlineTest, AServerErrorAnOversizedReplyOrNoServerRaisesTheFailEventOnce)
{
    // The transfer itself completes here and only the status is an error, so this checks that a
    // 500 reply raises the fail event and not the success event.
    LoopbackHttpServer server([](const HttpRequestRecord&, LoopbackHttpConnection& connection) {
        connection.Send(LoopbackHttpServer::Reply(500, "Internal Server Error", {}, "down"));
    });
    Web::gameServerBase = T(server.Url("").c_str());
    Traveler();
    Web::GetRanking(3, 1, 2, 20);
    ASSERT_TRUE(RunUntilAnswered());
    // Twenty more frames give a repeated event time to show up before the count is checked.
    for (int frame = 0; frame < 20; ++frame)
        ormel::support::RunFrame(0.01);
    ASSERT_EQ(OnlineProbe::Lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the error text is left open.
    EXPECT_EQ(OnlineProbe::Lines()[0].rfind("fail ", 0), 0u) << OnlineProbe::Lines()[0];
    EXPECT_EQ(server.GetRequests()[0].body, "week=3&serie=1&page=2&limit=20");

    // A reply larger than a ranking can be is refused, not handed on.
    OnlineProbe::Lines().clear();
    // One byte over the limit is the smallest reply that must be refused. Its content does not
    // matter, since the size alone decides.
    LoopbackHttpServer flood(webtest::Serves(std::string(Web::kMaxReplyBytes + 1, '[')));
    Web::gameServerBase = T(flood.Url("").c_str());
    Web::GetRanking(3, 1, 2, 20);
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(OnlineProbe::Lines(), (std::vector<std::string>{
                                        "fail Cant load this: Reply too large"}));

    // With no address the failure still comes through the event, so the caller waits for it in the
    // same way as for a server's answer.
    OnlineProbe::Lines().clear();
    Web::gameServerBase = nullptr;
    Web::GetRanking(3, 1, 2, 20);
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(OnlineProbe::Lines(), (std::vector<std::string>{"fail Cant load this: no address is set for the game server"}));
    // Still the single request from the start of the test: the later two calls never reached this
    // server.
    EXPECT_EQ(server.GetRequests().size(), 1u);
}

TEST_F(OnlineTest, TheAgeIsSavedNeverNegativeAndTheRecordFollowsTheGameService)
{
    EXPECT_EQ(Game::UserInfo::get_Age(), 0) << "absent";
    // Each pair is the age given and the age kept: -4 is stored as 0, while 0, 9 and 12 stay as
    // they are.
    for (auto [given, kept] : {std::pair{9, 9}, std::pair{-4, 0}, std::pair{0, 0}, std::pair{12, 12}})
    {
        Game::UserInfo::set_Age(given);
        EXPECT_EQ(Game::UserInfo::get_Age(), kept) << given;
        // The default of -1 tells a saved 0 from a missing key, so the -4 and 0 cases prove that
        // something was written.
        EXPECT_EQ(Game::GhostPrefs::GetInt(T("Age"), -1), kept);
    }
    EXPECT_FALSE(Game::UserInfo::get_IsAutenticated());
    plugins::GameServiceSetPlayer("G:1", "Pim");
    plugins::GameServiceSetPlayerAuthenticated(true);
    EXPECT_TRUE(Game::UserInfo::get_IsAutenticated());
    // The player's name reaches the record through this call, which is made after the service has
    // a signed-in player.
    Game::UserInfo::SetUserPropieties();
    EXPECT_EQ(brevix::ToUtf8(Game::UserInfo::get_userName()), "Pim");
}

// With a null picker, Open only keeps the callback, and the flag and the call wait for NameChosen.
TEST_F(OnlineTest, WithoutAPickerTheChoiceSetsItsFlagAndCallsBackOnce)
{
    Game::ToonUserName::Open(nullptr, Game::Handler<brevix::Action>(OnlineProbe::StaticClass(), nullptr, "Named", 0));
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("ToonUserName"), 0), 0);
    EXPECT_TRUE(OnlineProbe::Lines().empty());
    Game::ToonUserName::NameChosen(T("Turbo Pim"));
    // The second choice finds no callback waiting, because the first one used it up, so the list
    // holds one line and not two.
    Game::ToonUserName::NameChosen(T("Turbo Pim"));
    EXPECT_EQ(Game::GhostPrefs::GetInt(T("ToonUserName"), 0), 1);
    EXPECT_EQ(OnlineProbe::Lines(), (std::vector<std::string>{"named"}));
}

TEST_F(OnlineTest, TheAchievementPercentIsTheMatchingRecordsOrZero)
{
    EXPECT_EQ(Game::GameCenterController::getAchievementPercent(T("a")), 0.0f) << "no list yet";
    auto* list = brevix::List<Game::GameCenterAchievement*>::Create();
    for (auto [id, percent] : {std::pair{"a", 35.0f}, std::pair{"b", 100.0f}})
    {
        auto* record = brevix::New<Game::GameCenterAchievement>();
        record->identifier = T(id);
        record->percentComplete = percent;
        list->Add(record);
    }
    // A look-up for an id that is not in the list has to get past this null entry, and "c" below
    // does so and yields 0.
    list->Add(nullptr);
    Game::GameCenterController::LoadAchievements(list);
    EXPECT_EQ(Game::GameCenterController::getAchievementPercent(T("b")), 100.0f);
    EXPECT_EQ(Game::GameCenterController::getAchievementPercent(T("a")), 35.0f);
    EXPECT_EQ(Game::GameCenterController::getAchievementPercent(T("c")), 0.0f);
}

// The first two writes are made with the flag off and must leave no plugin call. The exact list at
// the end holds only the write made after it was switched on.
TEST_F(OnlineTest, TheCloudIsWrittenOnlyWhileSyncing)
{
    Game::CloudStorage::SetInt(T("Coins"), 9);
    Game::CloudStorage::SetString(T("Name"), T("Pim"));
    EXPECT_TRUE(plugins::PluginCalls().empty());
    Game::SavedKeys::IsCloudSync = true;
    Game::CloudStorage::SetInt(T("Coins"), 9);
    EXPECT_EQ(plugins::PluginCalls(), (std::vector<std::string>{"cloud SetInt Coins 9"}));

}

std::string U(brevix::String* text)
{
    return brevix::ToUtf8(text);
}

// The calls that wrote the cloud or reported to the game service, in order.
std::vector<std::string> Writes()
{
    // Keeps only calls that start with one of these prefixes, so other logged calls do not disturb
    // the comparisons. Both spellings of report are needed: achievements log as ReportAchievement
    // and scores as reportScore.
    std::vector<std::string> writes;
    for (const std::string& call : plugins::PluginCalls())
        if (call.rfind("cloud Set", 0) == 0 || call.rfind("service Report", 0) == 0 || call.rfind("service report", 0) == 0)
            writes.push_back(call);
    return writes;
}

// Replaces the controller's list with the given records, which sets the percent that a later
// report is compared with.
void Achieved(std::initializer_list<std::pair<const char*, float>> records)
{
    auto* list = brevix::List<Game::GameCenterAchievement*>::Create();
    for (auto [id, percent] : records)
    {
        auto* record = brevix::New<Game::GameCenterAchievement>();
        record->identifier = T(id);
        record->percentComplete = percent;
        list->Add(record);
    }
    Game::GameCenterController::LoadAchievements(list);
}

// A part has two saved entries: one under a key such as MyWheels naming the chosen part, and one
// under the part's own id, where 1 means owned. The getters check ownership only while the cloud
// is not synchronised.
TEST_F(OnlineTest, TheRecordsPartsAreOwnedOnesLocallyAndTheCloudsWhenItSynchronised)
{
    using Game::UserInfo;
    // Nothing is saved yet, so each getter falls back to its first part.
    EXPECT_EQ(U(UserInfo::get_MotoChasis()), "CHS-001");
    EXPECT_EQ(U(UserInfo::get_MotoWheels()), "WHL-001");
    EXPECT_EQ(U(UserInfo::get_MotoEscape()), "ESC-001");

    // The choice WHL-003 is saved before the part is owned, so the getter keeps answering WHL-001
    // until the flag is exactly 1.
    Game::GhostPrefs::SetString(T("MyWheels"), T("WHL-003"));
    EXPECT_EQ(U(UserInfo::get_MotoWheels()), "WHL-001") << "not owned";
    Game::GhostPrefs::SetInt(T("WHL-003"), 2);
    EXPECT_EQ(U(UserInfo::get_MotoWheels()), "WHL-001") << "a flag that is not 1";
    Game::GhostPrefs::SetInt(T("WHL-003"), 1);
    EXPECT_EQ(U(UserInfo::get_MotoWheels()), "WHL-003");
    // Ownership is taken away again so that the synchronised reads below can show that they return
    // WHL-003 without it.
    Game::GhostPrefs::SetInt(T("WHL-003"), 0);

    // Writes stay local until the cloud synchronised.
    UserInfo::set_MotoEscape(T("ESC-002"));
    EXPECT_EQ(U(Game::GhostPrefs::GetString(T("MyEscape"), T(""))), "ESC-002");
    EXPECT_TRUE(Writes().empty());

    Game::SavedKeys::IsCloudSync = true;
    EXPECT_EQ(U(UserInfo::get_MotoWheels()), "WHL-003") << "no cloud value: the saved one, owned or not";
    plugins::CloudSetString("MyWheels", "WHL-004");
    EXPECT_EQ(U(UserInfo::get_MotoWheels()), "WHL-004") << "the cloud's wins, owned or not";
    // Clears the logged calls and the cloud value set above, so Writes holds just the two setters
    // that follow.
    plugins::ResetPlugins();
    Game::SavedKeys::IsCloudSync = true;
    UserInfo::set_MotoChasis(T("CHS-002"));
    UserInfo::set_MotoWheels(T("WHL-002"));
    EXPECT_EQ(Writes(), (std::vector<std::string>{"cloud SetString MyChasis CHS-002", "cloud SetString MyWheels WHL-002"}));
    // A synchronised write goes to both places: the cloud call above and the local preferences
    // here.
    EXPECT_EQ(U(Game::GhostPrefs::GetString(T("MyChasis"), T(""))), "CHS-002");
}

TEST_F(OnlineTest, TheRecordsNameAndIdentifierDefaultToTheDevicesAndKeepWhatIsSet)
{
    // The buffer is zeroed and one byte is held back from the call, so the name stays terminated
    // even if gethostname cuts it short.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
    EXPECT_EQ(U(Game::UserInfo::get_userName()), host);
    std::string id = U(Game::UserInfo::get_userID());
    // The installation's identifier in a vendor identifier's form (8-4-4-4-12 upper-case digits).
    EXPECT_EQ(id.size(), 36u) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;
    EXPECT_EQ(id, U(OrmelEngine::SystemInfo::get_deviceUniqueIdentifier()));
    // A second read must give the same identifier, so it cannot be made afresh on each call.
    EXPECT_EQ(U(Game::UserInfo::get_userID()), id) << "the same installation";
    Game::UserInfo::set_userName(T("Turbo Pim"));
    Game::UserInfo::set_userID(T("abc"));
    EXPECT_EQ(U(Game::UserInfo::get_userName()), "Turbo Pim");
    EXPECT_EQ(U(Game::UserInfo::get_userID()), "abc");
}

TEST_F(OnlineTest, AchievementsReportOnlyForwardWhileSignedInAndNeverPastComplete)
{
    using Game::GameCenterController;
    using Calls = std::vector<std::string>;
    // Signed out, nothing is reported and no list is read (there is none to read here).
    Game::GhostPrefs::SetInt(T("Collected"), 48);
    // The count of 48 is saved beforehand, so the silence here comes from being signed out and not
    // from having nothing to report.
    GameCenterController::CollectorAchievement();
    GameCenterController::CustomAchievement(T("WHL"));
    GameCenterController::SaveTournamentProgress(2, 5, 5);
    GameCenterController::ChampionAchievement(1, 4);
    GameCenterController::SendRanking(30);
    EXPECT_TRUE(Writes().empty());

    plugins::GameServiceSetPlayerAuthenticated(true);
    // One row holds the achievement, the percent already kept for it, the report to make and the
    // exact calls expected. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case
    {
        const char* what;
        const char* id;
        float percent;
        void (*report)();
        Calls expected;
    };
    // Worked values: 48 of 96 collected is 50, sent over a kept 40 but not over 60. A chassis adds
    // 35, wheels 33 and an exhaust 32, so 35 becomes 68, then 100, and 33 becomes 65. One podium
    // of four is 25. Six wins of five circuits, or a count of no circuits, sends nothing.
    const Case cases[] = {
        {"collected 48 of 96", "com.tressvik.wobbet.collector", 40.0f, [] { GameCenterController::CollectorAchievement(); },
         {"service ReportAchievement com.tressvik.wobbet.collector 50"}},
        {"collected behind the kept percent", "com.tressvik.wobbet.collector", 60.0f,
         [] { GameCenterController::CollectorAchievement(); }, {}},
        {"wheels after a chassis", "com.tressvik.wobbet.creative", 35.0f,
         [] { GameCenterController::CustomAchievement(T("WHL")); },
         {"service ReportAchievement com.tressvik.wobbet.creative 68"}},
        {"wheels counted already", "com.tressvik.wobbet.creative", 68.0f,
         [] { GameCenterController::CustomAchievement(T("WHL")); }, {}},
        {"a first chassis", "com.tressvik.wobbet.creative", 0.0f,
         [] { GameCenterController::CustomAchievement(T("CHS")); },
         {"service ReportAchievement com.tressvik.wobbet.creative 35"}},
        {"the exhaust after the other two", "com.tressvik.wobbet.creative", 68.0f,
         [] { GameCenterController::CustomAchievement(T("ESC")); },
         {"service ReportAchievement com.tressvik.wobbet.creative 100"}},
        {"an exhaust after wheels", "com.tressvik.wobbet.creative", 33.0f,
         [] { GameCenterController::CustomAchievement(T("ESC")); },
         {"service ReportAchievement com.tressvik.wobbet.creative 65"}},
        {"a kind of no part", "com.tressvik.wobbet.creative", 35.0f,
         [] { GameCenterController::CustomAchievement(T("")); },
         {"service ReportAchievement com.tressvik.wobbet.creative 0"}},
        {"creative complete", "com.tressvik.wobbet.creative", 100.0f,
         [] { GameCenterController::CustomAchievement(T("")); }, {}},
        {"more circuits won than there are", "com.tressvik.wobbet.perfecttournament2", 0.0f,
         [] { GameCenterController::SaveTournamentProgress(2, 5, 6); }, {}},
        {"every circuit won", "com.tressvik.wobbet.perfecttournament2", 0.0f,
         [] { GameCenterController::SaveTournamentProgress(2, 5, 5); },
         {"service ReportAchievement com.tressvik.wobbet.perfecttournament2 100"}},
        {"a tournament complete already", "com.tressvik.wobbet.perfecttournament2", 100.0f,
         [] { GameCenterController::SaveTournamentProgress(2, 5, 5); }, {}},
        {"a tournament of no circuits", "com.tressvik.wobbet.perfecttournament7", 0.0f,
         [] { GameCenterController::SaveTournamentProgress(7, 0, 0); }, {}},
        {"one podium of four", "com.tressvik.wobbet.champion", 0.0f,
         [] { GameCenterController::ChampionAchievement(1, 4); },
         {"service ReportAchievement com.tressvik.wobbet.champion 25"}},
        {"podiums of no circuits", "com.tressvik.wobbet.champion", 0.0f,
         [] { GameCenterController::ChampionAchievement(0, 0); }, {}},
        {"the stars", "com.tressvik.wobbet.stars", 0.0f, [] { GameCenterController::SendRanking(30); },
         {"service reportScore com.tressvik.wobbet.stars 30"}},
    };
    for (const Case& c : cases)
    {
        // Each row starts with an empty call log, and the sign-in is made again after the reset.
        // The saved count of 48 is a preference, so it stays for the collector rows.
        plugins::ResetPlugins();
        plugins::GameServiceSetPlayerAuthenticated(true);
        // The second record belongs to another achievement, so a report that took its 10 percent
        // instead of the matching one would miss the expected value.
        Achieved({{c.id, c.percent}, {"com.tressvik.wobbet.other", 10.0f}});
        c.report();
        EXPECT_EQ(Writes(), c.expected) << c.what;
    }
    // The log is emptied so that the comparison sees the leaderboard call alone. It reads
    // PluginCalls directly because Writes would filter this call out.
    plugins::ResetPlugins();
    GameCenterController::ShowLeaderboard();
    EXPECT_EQ(plugins::PluginCalls(), (Calls{"service showLeaderboardWithTimeScope 2"}));
}

} // namespace onlinetest
} // namespace frontendtest
