#pragma once
// The platform's Game Center service: the local player's sign-in, players and friends,
// achievements and their descriptions, scores and leaderboards. Here the service lives in
// the process: tests say what it knows (GameKitGetService) and answer the requests made of
// it one by one (GameKitAnswerNextRequest), as the network would, some time after they were
// made. Completion handlers run on a thread of the service's own while the answering thread
// waits, as the platform's arrive on threads of its own; whoever waits for them on the main
// thread queues them to the main run loop. The desktop has
// no Game Center, so the service is unavailable until a test makes it available.
//
// What the service keeps up to date itself: a reported score stands in its leaderboard (the
// best score of each player), a reported achievement in the local player's achievements, a
// reset takes them all away. Leaderboard loads rank by value, highest first; the time scope
// is asked for but the stand-in's scores do not age.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace apple
{
// An image: RGBA, 8 bits a channel, rows from the top.
struct GameKitImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

struct GameKitPlayer
{
    std::string playerID;
    std::string alias;
    std::optional<GameKitImage> photo;
};

struct GameKitAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    std::optional<GameKitImage> image;
};

struct GameKitAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    // Seconds since 1970-01-01 00:00:00 UTC.
    int64_t lastReportedDate = 0;
};

struct GameKitScore
{
    std::string category;
    int64_t value = 0;
    // Seconds since 1970-01-01 00:00:00 UTC.
    int64_t date = 0;
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

// Time scope: 0 today, 1 week, 2 all time. Player scope: 0 everyone, 1 friends only. The
// range counts ranks from 1. Explicit player identifiers replace the player scope.
struct GameKitLeaderboardQuery
{
    std::string category;
    int32_t timeScope = 2;
    int32_t playerScope = 0;
    int32_t rangeFrom = 1;
    int32_t rangeCount = 10;
    std::vector<std::string> playerIDs;
};

struct GameKitLeaderboardResult
{
    std::vector<GameKitScore> scores;
    std::optional<GameKitScore> localPlayerScore;
    // The number of scores the query's scopes hold, whatever the range.
    uint32_t maxRange = 0;
    std::string title;
};

struct GameKitLeaderboard
{
    std::string category;
    std::string title;
    std::vector<GameKitScore> scores;
};

// What the service knows.
struct GameKitService
{
    // The framework is present with a system version that has it.
    bool available = false;
    // Whether the local player's sign-in succeeds.
    bool signInAccepted = true;
    GameKitPlayer localPlayer;
    bool underage = false;
    std::vector<std::string> friendIDs;
    // Every player the service can name, the local player and the friends among them.
    std::vector<GameKitPlayer> players;
    std::vector<GameKitAchievementDescription> descriptions;
    // The local player's.
    std::vector<GameKitAchievement> achievements;
    std::vector<GameKitLeaderboard> leaderboards;
    // The description of the error a failed request answers with.
    std::string errorDescription = "The requested operation could not be completed.";
};
GameKitService& GameKitGetService();

// The requests. Each completion runs once, when the request is answered; `ok` false is an
// error from the service (no network, not signed in, an unknown leaderboard).
void GameKitAuthenticateLocalPlayer(std::function<void(bool ok)> done);
bool GameKitLocalPlayerAuthenticated();
void GameKitLoadFriends(std::function<void(bool ok, std::vector<GameKitPlayer> friends)> done);
void GameKitLoadPlayers(std::vector<std::string> playerIDs,
                        std::function<void(bool ok, std::vector<GameKitPlayer> players)> done);
bool GameKitIsFriend(const std::string& playerID);
void GameKitLoadAchievementDescriptions(
    std::function<void(bool ok, std::vector<GameKitAchievementDescription> descriptions)> done);
void GameKitLoadAchievements(std::function<void(bool ok, std::vector<GameKitAchievement> achievements)> done);
void GameKitReportAchievement(const std::string& identifier, double percentComplete, std::function<void(bool ok)> done);
void GameKitReportScore(const std::string& category, int64_t value, std::function<void(bool ok)> done);
void GameKitResetAchievements(std::function<void(bool ok)> done);
void GameKitLoadLeaderboard(const GameKitLeaderboardQuery& query,
                            std::function<void(bool ok, GameKitLeaderboardResult result)> done);

// The platform's screens: shown at once, recorded ("achievements", "leaderboards", or
// "leaderboard <category> <time scope>").
void GameKitShowScreen(const std::string& screen);
std::vector<std::string> GameKitShownScreens();

// The test's side. Requests wait in the order they were made.
size_t GameKitPendingRequestCount();
// Every request made since the reset, by name ("authenticate", "loadFriends", "loadPlayers",
// "loadAchievementDescriptions", "loadAchievements", "reportAchievement", "reportScore",
// "resetAchievements", "loadLeaderboard"), in order.
std::vector<std::string> GameKitRequestLog();
// The leaderboard queries made, in order.
std::vector<GameKitLeaderboardQuery> GameKitLeaderboardQueries();
// Answers the oldest waiting request from what the service knows, or with an error; false
// when none waits.
bool GameKitAnswerNextRequest(bool fail = false);
// Answers the requests waiting now (not those their answers make); the number answered.
int GameKitAnswerAllRequests(bool fail = false);

// Back to the process's start: an empty, unavailable service, nobody signed in, nothing
// waiting (what waited is answered with an error first), nothing shown or logged.
void GameKitReset();
} // namespace apple
