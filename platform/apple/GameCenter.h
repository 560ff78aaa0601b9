#pragma once
// The shell's Game Center layer over the platform's service (GameKit.h): what the engine's
// Game Center calls ask of it, and how the answers come back. Answers reach the scripts in
// two ways, both on the main thread. The service's completions arrive on threads of its own;
// each is queued to the main run loop and done at its next turn, so everything below (the
// achievement cache, the leaderboard records, the answers) is touched on the main thread only,
// and a completion takes effect at that turn, not when it arrives.
//
// - Records (friends, players, achievement descriptions with their images, achievements,
//   scores, leaderboard contents) go from the completions, done on the main run loop, straight
//   to the installed GameCenterAnswers.
// - Results (authentication, the final trigger of a collection, reports, failures) go
//   through a locked queue of (script method name, argument) entries; the frame hands at
//   most one of them to the scripts, at the end of the frame (DeliverGameCenterResult).
//   A trigger can so arrive frames after the records it completes.
//
// Without installed answers, records and delivered results go nowhere.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/apple/GameKit.h"

namespace apple
{
// A queued result's argument meaning "call the method without arguments".
inline constexpr int32_t kGameCenterNoArgument = -1000;

// Where the answers go: the engine's side, which calls the script methods of the same names.
class GameCenterAnswers
{
public:
    virtual ~GameCenterAnswers() = default;
    // A queued result: the static script method, with the argument unless it is
    // kGameCenterNoArgument.
    virtual void InvokeResult(const std::string& method, int32_t argument) = 0;
    virtual void ClearFriends(int32_t size) = 0;
    virtual void SetFriend(const GameKitPlayer& player, int32_t index) = 0;
    virtual void SetFriendImage(const GameKitImage& image, int32_t index) = 0;
    virtual void ClearUsers(int32_t size) = 0;
    virtual void SetUser(const GameKitPlayer& player, bool isFriend, int32_t index) = 0;
    virtual void SetUserImage(const GameKitImage& image, int32_t index) = 0;
    virtual void ClearAchievementDescriptions(int32_t size) = 0;
    virtual void SetAchievementDescription(const GameKitAchievementDescription& description, int32_t index) = 0;
    virtual void SetAchievementDescriptionImage(const GameKitImage& image, int32_t index) = 0;
    virtual void Achievements(const std::vector<GameKitAchievement>& achievements) = 0;
    virtual void Scores(const std::vector<GameKitScore>& scores) = 0;
    // A leaderboard load's contents for the owner that started it: its scores, its local
    // player's score when there is one, its size and its title.
    virtual void LeaderboardLoaded(uint32_t owner, const GameKitLeaderboardResult& result) = 0;
    // The layer is done with an owner it was handed.
    virtual void ReleaseLeaderboardOwner(uint32_t owner) = 0;
};
void GameCenterSetAnswers(GameCenterAnswers* answers);

// The result queue. Any thread may queue; the main thread delivers.
void GameCenterQueueResult(const char* method, int32_t argument);
size_t GameCenterQueuedResultCount();
// Hands the oldest queued result to the answers; false when none was queued.
bool DeliverGameCenterResult();

// The platform object's operations. Unavailable (the framework missing, or a system version
// before 4.1), the queries answer "", false or nothing, and authentication and friends queue a
// false result.
bool GameCenterAvailable();
// Queues "AuthenticateCallbackWrapper" with 0 at once when unavailable and with 1 at once
// when already authenticated; otherwise asks the service and queues its answer.
void GameCenterAuthenticate();
bool GameCenterAuthenticated();
std::string GameCenterPlayerAlias();
std::string GameCenterPlayerID();
bool GameCenterPlayerUnderage();
// The local player's photo while authenticated and the service has one; null otherwise.
const GameKitImage* GameCenterPlayerPhoto();
// Authenticated: ClearFriends, SetFriend per friend, SetFriendImage per photo, then
// "TriggerFriendsCallbackWrapper" 1 queued. Otherwise, or when the load fails,
// "TriggerFriendsCallbackWrapper" 0 queued.
void GameCenterLoadFriends();
// ClearUsers, SetUser per player, SetUserImage per photo, "TriggerUsersCallbackWrapper"
// queued; a failed load clears to no users before the trigger.
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
// The same pattern with "TriggerAchievementDescriptionCallback".
void GameCenterLoadAchievementDescriptions();
// Achievements with the local player's achievements (none when the load fails).
void GameCenterLoadAchievements();
// "ProgressCallbackWrapper", "ScoreCallbackWrapper" and "TriggerResetAchievementCallback"
// queued with 1 or 0. Progress is reported against the achievement cache (made by the first
// achievement load, replaced by each later one; a reset keeps it): with the cache at once,
// and in any case again once the achievements are loaded anew (the cache made from them when
// there is none). An achievement complete, or already as far, is not reported and answers 0
// at once; so a report with the cache built answers twice.
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterReportScore(int64_t score, const std::string& category);
void GameCenterResetAchievements();
// The best score of the category of all time, ranks (1, 1), for Scores (none on failure).
void GameCenterLoadScoresForCategory(const std::string& category);
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI();
void GameCenterShowSpecificLeaderboardUI(const std::string& category, int32_t timeScope);
// Whether completed achievements show the platform's own banner; not until asked.
void GameCenterSetShowDefaultAchievementBanner(bool show);
bool GameCenterShowsDefaultAchievementBanner();

// A leaderboard request and the owner its answer goes to. Loading starts at once; the
// answer gives the owner the contents (LeaderboardLoaded) when the load succeeded, queues
// "LeaderboardCallbackWrapper" with 1 or 0, and releases the owner.
struct GcLeaderboardRecord;
GcLeaderboardRecord* GcLeaderboardRecordLoad(const GameKitLeaderboardQuery& query, uint32_t owner);
bool GcLeaderboardRecordLoading(const GcLeaderboardRecord* record);
// The owner goes away: the answer of a load still running is dropped, and the owner released
// at once.
void GcLeaderboardRecordDropOwner(GcLeaderboardRecord* record);
// Frees the record now, or, while its load runs, once the answer is in.
void GcLeaderboardRecordRelease(GcLeaderboardRecord* record);
// Records alive, for tests: made and not yet freed.
size_t GcLeaderboardRecordCount();

// Back to the process's start: nothing queued, the default banner not shown. Records still
// loading are left to their answers.
void GameCenterReset();
} // namespace apple
