// The Game Center stand-in and the shell's layer over it: requests answered by the test,
// the result queue handing one result per delivery, the records that go straight to the
// answers, and leaderboard records released while their load runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/GameCenter.h"
#include "platform/apple/GameKit.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SystemLog.h"

using namespace apple;

namespace
{
// Writes down what reaches the engine's side, one line an answer.
class RecordingAnswers : public GameCenterAnswers
{
public:
    // One list for every kind of answer, so a comparison checks the order between records and
    // triggers as well as their contents.
    std::vector<std::string> lines;

    void InvokeResult(const std::string& method, int32_t argument) override
    {
        // The marker for no argument prints as "()", which keeps a call without one apart from a
        // call with 0, printed as "(0)".
        lines.push_back(method + (argument == kGameCenterNoArgument ? "()" : "(" + std::to_string(argument) + ")"));
    }
    void ClearFriends(int32_t size) override { lines.push_back("ClearFriends " + std::to_string(size)); }
    void SetFriend(const GameKitPlayer& player, int32_t index) override
    {
        lines.push_back("SetFriend " + player.alias + " " + std::to_string(index));
    }
    void SetFriendImage(const GameKitImage& image, int32_t index) override
    {
        // The width tells whose photo arrived: in the fixture 8 is Ann's and 4 the local player's.
        lines.push_back("SetFriendImage " + std::to_string(image.width) + " " + std::to_string(index));
    }
    void ClearUsers(int32_t size) override { lines.push_back("ClearUsers " + std::to_string(size)); }
    void SetUser(const GameKitPlayer& player, bool isFriend, int32_t index) override
    {
        lines.push_back("SetUser " + player.alias + " " + std::to_string(isFriend) + " " + std::to_string(index));
    }
    void SetUserImage(const GameKitImage&, int32_t index) override
    {
        lines.push_back("SetUserImage " + std::to_string(index));
    }
    void ClearAchievementDescriptions(int32_t size) override
    {
        lines.push_back("ClearAchievementDescriptions " + std::to_string(size));
    }
    void SetAchievementDescription(const GameKitAchievementDescription& description, int32_t index) override
    {
        lines.push_back("SetAchievementDescription " + description.identifier + " " + std::to_string(index));
    }
    void SetAchievementDescriptionImage(const GameKitImage&, int32_t index) override
    {
        lines.push_back("SetAchievementDescriptionImage " + std::to_string(index));
    }
    void Achievements(const std::vector<GameKitAchievement>& achievements) override
    {
        std::string line = "Achievements";
        // Writes identifier, percentage and completion, as in "a1:100:1". The cast drops any
        // fraction of the percentage.
        for (const GameKitAchievement& a : achievements)
            line += " " + a.identifier + ":" + std::to_string((int)a.percentComplete) + ":" + std::to_string(a.completed);
        lines.push_back(line);
    }
    void Scores(const std::vector<GameKitScore>& scores) override
    {
        std::string line = "Scores";
        for (const GameKitScore& s : scores)
            line += " " + s.playerID + ":" + std::to_string(s.value) + ":" + std::to_string(s.rank);
        lines.push_back(line);
    }
    void LeaderboardLoaded(uint32_t owner, const GameKitLeaderboardResult& result) override
    {
        // The local player's score is optional, and a dash stands for none, so the rank is not
        // read from an empty value.
        std::string line = "LeaderboardLoaded " + std::to_string(owner) + " " + result.title + " max " +
                           std::to_string(result.maxRange) + " local " +
                           (result.localPlayerScore ? std::to_string(result.localPlayerScore->rank) : "-");
        for (const GameKitScore& s : result.scores)
            line += " " + s.playerID + ":" + std::to_string(s.rank);
        lines.push_back(line);
    }
    void ReleaseLeaderboardOwner(uint32_t owner) override { lines.push_back("Release " + std::to_string(owner)); }

    // Everything the queue holds, delivered.
    void DeliverAll()
    {
        // DeliverGameCenterResult hands over one result and returns false once the queue is empty,
        // which ends the loop.
        while (DeliverGameCenterResult())
        {
        }
    }
    // Empties the list as it returns it, so the next comparison sees just what came after this
    // call.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// A square image of four bytes a pixel, all 200: Photo(8) holds 256 bytes. The size is widened
// before it is multiplied.
GameKitImage Photo(int32_t size)
{
    return GameKitImage{size, size, std::vector<uint8_t>((size_t)size * size * 4, 200)};
}

class GameCenterLayer : public ::testing::Test
{
protected:
    // Both the service and the layer keep global state, so they are reset before the fixture's
    // data goes in; otherwise requests or results from an earlier test could be counted here.
    void SetUp() override
    {
        GameKitReset();
        GameCenterReset();
        GameCenterSetAnswers(&answers);
        GameKitService& service = GameKitGetService();
        service.available = true;
        service.localPlayer = GameKitPlayer{"G:1", "Me", Photo(4)};
        // The local player is also in the list of players, so scores and loads can find "G:1" like
        // any other. Bob and Cy have no photo, which the image calls must respect.
        service.players = {service.localPlayer, GameKitPlayer{"G:2", "Ann", Photo(8)}, GameKitPlayer{"G:3", "Bob", {}},
                           GameKitPlayer{"G:4", "Cy", {}}};
        // Ann and Bob are friends and Cy is not, though Cy holds the best score. That lets a
        // friends-only query be told from an open one.
        service.friendIDs = {"G:2", "G:3"};
        // The scores are stored from lowest to highest with rank 0, so the ranks in the results
        // have to be worked out: 90, 70 and 50 become 1, 2 and 3.
        service.leaderboards = {GameKitLeaderboard{"laps", "Fastest laps",
                                                   {GameKitScore{"laps", 50, 0, "50", "G:2", 0},
                                                    GameKitScore{"laps", 70, 0, "70", "G:1", 0},
                                                    GameKitScore{"laps", 90, 0, "90", "G:4", 0}}}};
    }
    void TearDown() override
    {
        GameKitReset();
        GameCenterReset();
        // The layer holds a plain pointer to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        GameCenterSetAnswers(nullptr);
    }

    // Each step needs the one before: the request is answered, the main run loop runs the
    // completion, and the queued result is delivered. Its line is then thrown away, so tests start
    // with an empty list and queue.
    void SignIn()
    {
        GameCenterAuthenticate();
        GameKitAnswerAllRequests();
        RunMainRunLoopPerforms();
        answers.DeliverAll();
        answers.Take();
    }

    RecordingAnswers answers;
};
} // namespace

TEST_F(GameCenterLayer, AuthenticationQueuesItsAnswerAndTheQueueHandsOneResultPerDelivery)
{
    GameKitGetService().available = false;
    GameCenterAuthenticate();
    // When the service is unavailable no request is made; the refusal goes straight into the
    // queue.
    EXPECT_EQ(0u, GameKitPendingRequestCount());
    EXPECT_EQ(1u, GameCenterQueuedResultCount());

    GameKitGetService().available = true;
    GameCenterAuthenticate();
    EXPECT_EQ(1u, GameKitPendingRequestCount());
    // Asking is not enough: until the request is answered and the run loop has run, the player
    // counts as signed out.
    EXPECT_FALSE(GameCenterAuthenticated());
    EXPECT_EQ("", GameCenterPlayerAlias());
    ASSERT_TRUE(GameKitAnswerNextRequest());
    RunMainRunLoopPerforms();
    EXPECT_TRUE(GameCenterAuthenticated());
    EXPECT_EQ("Me", GameCenterPlayerAlias());
    EXPECT_EQ("G:1", GameCenterPlayerID());
    ASSERT_NE(nullptr, GameCenterPlayerPhoto());

    // Signed in already: the answer is queued without asking the service.
    GameCenterAuthenticate();
    EXPECT_EQ(0u, GameKitPendingRequestCount());
    // Three calls to authenticate made one request: the first found no service and the third was
    // already signed in.
    EXPECT_EQ(std::vector<std::string>({"authenticate"}), GameKitRequestLog());

    // Results come out oldest first, so the refusal from the unavailable service is delivered
    // before the two successes, one a call. The fourth call finds the queue empty.
    EXPECT_TRUE(DeliverGameCenterResult());
    EXPECT_EQ(std::vector<std::string>({"AuthenticateCallbackWrapper(0)"}), answers.Take());
    EXPECT_TRUE(DeliverGameCenterResult());
    EXPECT_TRUE(DeliverGameCenterResult());
    EXPECT_FALSE(DeliverGameCenterResult());
    EXPECT_EQ(std::vector<std::string>({"AuthenticateCallbackWrapper(1)", "AuthenticateCallbackWrapper(1)"}),
              answers.Take());
}

TEST_F(GameCenterLayer, ARefusedSignInAnswersFalse)
{
    // Unlike an unavailable service, this one is asked and says no; the caller gets the same
    // answer of 0.
    GameKitGetService().signInAccepted = false;
    GameCenterAuthenticate();
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"AuthenticateCallbackWrapper(0)"}), answers.Take());
    EXPECT_FALSE(GameCenterAuthenticated());
    EXPECT_EQ(nullptr, GameCenterPlayerPhoto());
}

TEST_F(GameCenterLayer, CollectionsGoStraightToTheAnswersAndTheirTriggerThroughTheQueue)
{
    // Before signing in, the trigger reports failure at once, without so much as a ClearFriends.
    GameCenterLoadFriends();
    answers.DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"TriggerFriendsCallbackWrapper(0)"}), answers.Take());

    SignIn();
    GameCenterLoadFriends();
    // The service does not know "G:9", so it is left out and the indices stay dense: two users, Cy
    // at 0 and Ann at 1. The order asked for is kept.
    GameCenterLoadUsers({"G:4", "G:9", "G:2"});
    GameKitGetService().descriptions = {GameKitAchievementDescription{"a1", "One", "", "", false, 5, Photo(2)},
                                        GameKitAchievementDescription{"a2", "Two", "", "", true, 10, {}}};
    GameCenterLoadAchievementDescriptions();
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    // Nothing has been delivered from the queue yet, so these lines came directly. Sizes are
    // announced first, then the records, then images for those that have one, under the index of
    // their record.
    EXPECT_EQ(std::vector<std::string>({"ClearFriends 2", "SetFriend Ann 0", "SetFriend Bob 1", "SetFriendImage 8 0",
                                        "ClearUsers 2", "SetUser Cy 0 0", "SetUser Ann 1 1", "SetUserImage 1",
                                        "ClearAchievementDescriptions 2", "SetAchievementDescription a1 0",
                                        "SetAchievementDescription a2 1", "SetAchievementDescriptionImage 0"}),
              answers.Take());
    // The triggers come one a delivery, after the records.
    EXPECT_EQ(3u, GameCenterQueuedResultCount());
    answers.DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"TriggerFriendsCallbackWrapper(1)", "TriggerUsersCallbackWrapper()",
                                        "TriggerAchievementDescriptionCallback()"}),
              answers.Take());

    // A failed load clears to nothing before its trigger.
    GameCenterLoadUsers({"G:2"});
    // The argument makes the service fail the requests it answers.
    GameKitAnswerAllRequests(true);
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"ClearUsers 0", "TriggerUsersCallbackWrapper()"}), answers.Take());
}

TEST_F(GameCenterLayer, ReportsAnswerThroughTheQueueAndTheServiceKeepsWhatWasReported)
{
    SignIn();
    // The second, lower score is still answered with success: keeping the better one is the
    // service's business and no failure of the report.
    GameCenterReportScore(80, "laps");
    GameCenterReportScore(60, "laps");
    GameCenterReportProgress("a1", 100.0);
    GameCenterReportProgress("a2", 40.0);
    // This answers the scores and the loading of achievements that the progress reports wait for.
    // Completing that load makes the reports as new requests, so a second round is needed.
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    // The progress reports are made once the achievements are loaded.
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    GameCenterReportScore(1, "laps");
    // Fails the one request pending, so the last result in the queue is the 0.
    GameKitAnswerNextRequest(true);
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"ScoreCallbackWrapper(1)", "ScoreCallbackWrapper(1)",
                                        "ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(1)",
                                        "ScoreCallbackWrapper(0)"}),
              answers.Take());

    GameCenterLoadAchievements();
    GameCenterLoadScoresForCategory("laps");
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    // The best score of all time, one rank: the lower report did not replace 80.
    EXPECT_EQ(std::vector<std::string>({"Achievements a1:100:1 a2:40:0", "Scores G:4:90:1"}), answers.Take());
    // Asking for scores by category makes a leaderboard query with fixed settings; the range
    // starts at 1 and covers one rank, which is why Cy's 90 comes alone.
    const GameKitLeaderboardQuery query = GameKitLeaderboardQueries().back();
    EXPECT_EQ("laps", query.category);
    EXPECT_EQ(2, query.timeScope);
    EXPECT_EQ(1, query.rangeFrom);
    EXPECT_EQ(1, query.rangeCount);

    GameCenterResetAchievements();
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    GameCenterLoadAchievements();
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    // The reset was asked for first, yet its trigger stands last: the loaded achievements bypass
    // the queue, while the trigger waits in it until DeliverAll.
    EXPECT_EQ(std::vector<std::string>({"Achievements", "TriggerResetAchievementCallback(1)"}), answers.Take());
}

TEST_F(GameCenterLayer, ProgressIsReportedAgainstTheAchievementCache)
{
    SignIn();
    // Given to the service after signing in, when nothing has loaded the achievements yet, so the
    // first report has to fetch them.
    GameKitGetService().achievements = {GameKitAchievement{"a1", 50.0, false, false, 0}};
    // Counts the reports that reached the service. The log grows through the test, so reportsAfter
    // is a running total and not the number for one step.
    const auto reports = [] {
        size_t count = 0;
        for (const std::string& request : GameKitRequestLog())
            count += request == "reportAchievement";
        return count;
    };
    // With a cache, a report is judged twice: against the cached value and again after a reload.
    // For 60 over 50 the first is sent and gives 1; by the reload the value is 60, so the second
    // is refused with 0. "a2" is not in the cache and counts as new, so it is sent once as well.
    struct Step
    {
        const char* what;
        const char* identifier;
        double percent;
        std::vector<std::string> results;
        size_t reportsAfter;
    } steps[] = {
        // No cache: the load builds it, and 50 over the loaded 50 is not reported.
        {"50 over a cached 50", "a1", 50.0, {"ProgressCallbackWrapper(0)"}, 0},
        // With the cache: reported at once, then refused after the reload.
        {"60 over 50", "a1", 60.0, {"ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(0)"}, 1},
        {"100 over 60", "a1", 100.0, {"ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(0)"}, 2},
        {"100 again", "a1", 100.0, {"ProgressCallbackWrapper(0)", "ProgressCallbackWrapper(0)"}, 2},
        {"a new one", "a2", 30.0, {"ProgressCallbackWrapper(1)", "ProgressCallbackWrapper(0)"}, 3},
    };
    for (const Step& step : steps)
    {
        GameCenterReportProgress(step.identifier, step.percent);
        // Answering a request may lead to another, such as a report made once its load completes,
        // so the rounds go on until there was nothing to answer.
        while (GameKitAnswerAllRequests() != 0)
            RunMainRunLoopPerforms();
        answers.DeliverAll();
        EXPECT_EQ(answers.Take(), step.results) << step.what;
        EXPECT_EQ(reports(), step.reportsAfter) << step.what;
    }
    // A reset keeps the cache: a1 stays complete.
    GameCenterResetAchievements();
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    // After the reset the service would take this again, but the cache still has a1 at 100, so
    // both judgements give 0.
    GameCenterReportProgress("a1", 100.0);
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    EXPECT_EQ(answers.Take(), (std::vector<std::string>{"TriggerResetAchievementCallback(1)", "ProgressCallbackWrapper(0)",
                                                        "ProgressCallbackWrapper(0)"}));
}

// The owner number given at the load comes back with the contents. The owner is released before
// the trigger is delivered.
TEST_F(GameCenterLayer, ALeaderboardRecordHandsItsOwnerTheContentsThenTheTrigger)
{
    SignIn();
    GameKitLeaderboardQuery query;
    query.category = "laps";
    query.playerScope = 1;
    query.rangeFrom = 1;
    query.rangeCount = 1;
    GcLeaderboardRecord* record = GcLeaderboardRecordLoad(query, 7);
    EXPECT_TRUE(GcLeaderboardRecordLoading(record));
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    EXPECT_FALSE(GcLeaderboardRecordLoading(record));
    // Two players count for the maximum because Ann is a friend, but the range of one rank lets a
    // single score through. The local player's own rank is reported beside it.
    answers.DeliverAll();
    // Friends only: the local player (70) above Ann (50); Cy is no friend.
    EXPECT_EQ(std::vector<std::string>({"LeaderboardLoaded 7 Fastest laps max 2 local 1 G:1:1", "Release 7",
                                        "LeaderboardCallbackWrapper(1)"}),
              answers.Take());
    GcLeaderboardRecordRelease(record);
    // The load is over, so the release destroys the record at once.
    EXPECT_EQ(0u, GcLeaderboardRecordCount());

    // For a category the service does not have, no contents are handed over, yet the owner is
    // still released and the trigger comes with 0.
    query.category = "unknown";
    record = GcLeaderboardRecordLoad(query, 8);
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    EXPECT_EQ(std::vector<std::string>({"Release 8", "LeaderboardCallbackWrapper(0)"}), answers.Take());
    GcLeaderboardRecordRelease(record);
}

TEST_F(GameCenterLayer, ARecordReleasedWhileLoadingLivesUntilItsAnswerAndADroppedOwnerHearsNothing)
{
    SignIn();
    GameKitLeaderboardQuery query;
    query.category = "laps";
    GcLeaderboardRecord* replaced = GcLeaderboardRecordLoad(query, 1);
    // Gives up the caller's hold while the answer is outstanding. The owner stays, so it still
    // gets its contents, its release and the trigger.
    GcLeaderboardRecordRelease(replaced);
    GcLeaderboardRecord* disposed = GcLeaderboardRecordLoad(query, 2);
    // Dropping the owner releases it right away, as "Release 2" shows before any answer has come.
    GcLeaderboardRecordDropOwner(disposed);
    GcLeaderboardRecordRelease(disposed);
    EXPECT_EQ(std::vector<std::string>({"Release 2"}), answers.Take());
    // Both records are still counted after their release, because their pending answers will come
    // back to them. They go once those answers have run.
    EXPECT_EQ(2u, GcLeaderboardRecordCount());

    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    answers.DeliverAll();
    EXPECT_EQ(0u, GcLeaderboardRecordCount());
    // Nothing is heard for owner 2, not even a trigger. The query left its range at the default,
    // which here covers the three scores.
    EXPECT_EQ(std::vector<std::string>({"LeaderboardLoaded 1 Fastest laps max 3 local 2 G:4:1 G:1:2 G:2:3", "Release 1",
                                        "LeaderboardCallbackWrapper(1)"}),
              answers.Take());
}

TEST_F(GameCenterLayer, UnavailableTheQueriesAnswerNothing)
{
    GameKitGetService().available = false;
    GameCenterLoadUsers({"G:2"});
    GameCenterLoadAchievements();
    GameCenterReportScore(5, "laps");
    GameCenterShowAchievementsUI();
    // Unlike authentication, these calls queue no failure when the service is unavailable, so a
    // caller waiting for a trigger would not get one.
    EXPECT_EQ(0u, GameKitPendingRequestCount());
    EXPECT_EQ(0u, GameCenterQueuedResultCount());
    EXPECT_FALSE(GameCenterAuthenticated());
    EXPECT_FALSE(GameCenterPlayerUnderage());
    EXPECT_EQ("", GameCenterPlayerID());

    GameKitGetService().available = true;
    // Game Center came with system version 4.1.
    SetSystemVersion(4, 0);
    EXPECT_FALSE(GameCenterAvailable());
    GameCenterAuthenticate();
    EXPECT_EQ(0u, GameKitPendingRequestCount());
    // Authentication is the exception among these calls: it answers with 0 even where Game Center
    // does not exist.
    EXPECT_TRUE(DeliverGameCenterResult());
    EXPECT_EQ(std::vector<std::string>({"AuthenticateCallbackWrapper(0)"}), answers.Take());
    SetSystemVersion(4, 1);
    EXPECT_TRUE(GameCenterAvailable());
    SetSystemVersion(8, 1);
    GameCenterShowAchievementsUI();
    GameCenterShowSpecificLeaderboardUI("laps", 1);
    // One "achievements" for two calls: the screen asked for while the service was unavailable was
    // not shown later.
    EXPECT_EQ(std::vector<std::string>({"achievements", "leaderboard laps 1"}), GameKitShownScreens());
}

TEST_F(GameCenterLayer, LoadsLogEachRecordTheyGotAndTheErrorOfAFailure)
{
    SignIn();
    GameKitService& service = GameKitGetService();
    // Dates are seconds since the start of 1970 in UTC: 1425211200 is noon on 1 March 2015, and 0
    // prints as the epoch itself.
    service.achievements = {GameKitAchievement{"a1", 100.0, true, false, 1425211200},
                            GameKitAchievement{"a2", 20.0, false, false, 0}};
    // Entry 2 is Cy's 90, stored last but ranked first, so its date shows up in the line "Nr 0" of
    // the scores.
    service.leaderboards[0].scores[2].date = 1425211200;
    // Started after signing in, so the comparison below holds the lines of the loads alone.
    StartRecordingSystemLog();
    GameCenterLoadAchievements();
    GameKitLeaderboardQuery query;
    query.category = "laps";
    query.rangeFrom = 1;
    // Two of three ranks are asked for, so Ann's 50 is not logged. The descriptions load without a
    // line, which leaves four: two achievements and two scores.
    query.rangeCount = 2;
    GcLeaderboardRecord* record = GcLeaderboardRecordLoad(query, 3);
    GameCenterLoadAchievementDescriptions();
    GameKitAnswerAllRequests();
    RunMainRunLoopPerforms();
    EXPECT_EQ(RecordedSystemLog(), (std::vector<std::string>{
                                       "Nr 0: a1 - 1 - 2015-03-01 12:00:00 +0000\n",
                                       "Nr 1: a2 - 0 - 1970-01-01 00:00:00 +0000\n",
                                       "Nr 0: G:4 - 90 - 2015-03-01 12:00:00 +0000\n",
                                       "Nr 1: G:1 - 70 - 1970-01-01 00:00:00 +0000\n",
                                   }));
    GcLeaderboardRecordRelease(record);
    StopRecordingSystemLog();

    // Failures name the service's error; a failed achievement load hands on no achievements.
    service.errorDescription = "The Internet connection appears to be offline.";
    StartRecordingSystemLog();
    // Drops what the successful loads handed over, so the answers checked at the end come from the
    // failures.
    answers.Take();
    GameCenterLoadAchievements();
    GameCenterLoadScoresForCategory("laps");
    record = GcLeaderboardRecordLoad(query, 4);
    GameCenterLoadAchievementDescriptions();
    // All four loads fail with the same text and differ in what they name. The scores by category
    // and the leaderboard record share one wording, hence the repeated line.
    GameKitAnswerAllRequests(true);
    RunMainRunLoopPerforms();
    EXPECT_EQ(RecordedSystemLog(), (std::vector<std::string>{
                                       "Failed to load achievements The Internet connection appears to be offline.\n",
                                       "Failed to load scores The Internet connection appears to be offline.\n",
                                       "Failed to load scores The Internet connection appears to be offline.\n",
                                       "Failed to load achievement descriptions The Internet connection appears to "
                                       "be offline.\n",
                                   }));
    const std::vector<std::string> lines = answers.Take();
    // An ASSERT, since the two lines read by index below have to exist.
    ASSERT_GE(lines.size(), 2u);
    // A failed load still calls its answer, with an empty list: the bare words mean that no
    // achievements and no scores came with the call.
    EXPECT_EQ(lines[0], "Achievements");
    EXPECT_EQ(lines[1], "Scores");
    GcLeaderboardRecordRelease(record);
    StopRecordingSystemLog();
}
