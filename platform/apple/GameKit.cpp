/*
 * Plays the game service inside the process: a request becomes a closure in a queue, and a
 * separate call later runs it on a short-lived thread and hands its result to the completion. The
 * sign-in check and the work happen at that later moment, so a request sees the service as it
 * stands when answered, not when made. Queue, logs, sign-in flag and service data share one state
 * object with no lock; the answering caller blocks until the thread ends, which keeps access in
 * turn.
 */
#include "platform/apple/GameKit.h"

#include <algorithm>
#include <ctime>
#include <deque>
#include <thread>

namespace apple
{
namespace
{
// A waiting request: what answers it from the service's knowledge, or with an error.
using Answer = std::function<void(bool fail)>;

// The logs keep growing until a reset while waiting shrinks as requests are answered, so an
// answered request still shows in requestLog.
struct GameKitState
{
    GameKitService service;
    bool authenticated = false;
    std::deque<Answer> waiting;
    std::vector<std::string> requestLog;
    std::vector<GameKitLeaderboardQuery> queries;
    std::vector<std::string> screens;
};

GameKitState& GetGameKitState()
{
    // Stays at one address for the whole process; a reset assigns into it, so a reference to the
    // service remains valid.
    static GameKitState state;
    return state;
}

void Wait(const char* name, Answer answer)
{
    GameKitState& state = GetGameKitState();
    state.requestLog.push_back(name);
    state.waiting.push_back(std::move(answer));
}

int64_t Now()
{
    return (int64_t)std::time(nullptr);
}

const GameKitPlayer* FindPlayer(const std::string& playerID)
{
    for (const GameKitPlayer& player : GetGameKitState().service.players)
        if (player.playerID == playerID)
            return &player;
    return nullptr;
}

GameKitLeaderboard* FindLeaderboard(const std::string& category)
{
    for (GameKitLeaderboard& board : GetGameKitState().service.leaderboards)
        if (board.category == category)
            return &board;
    return nullptr;
}

// Explicit identifiers come first and switch the player scope off. Scope 1 admits the local player
// too, who need not be in friendIDs; any other value admits everyone.
bool InScope(const GameKitLeaderboardQuery& query, const std::string& playerID)
{
    if (!query.playerIDs.empty())
        return std::find(query.playerIDs.begin(), query.playerIDs.end(), playerID) != query.playerIDs.end();
    if (query.playerScope == 1)
        return playerID == GetGameKitState().service.localPlayer.playerID || GameKitIsFriend(playerID);
    return true;
}

GameKitLeaderboardResult Rank(const GameKitLeaderboard& board, const GameKitLeaderboardQuery& query)
{
    std::vector<GameKitScore> ranked;
    for (const GameKitScore& score : board.scores)
        if (InScope(query, score.playerID))
            ranked.push_back(score);
    // Stability keeps equal values in board order, and they still get different ranks: 900, 700,
    // 700 rank 1, 2, 3.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const GameKitScore& a, const GameKitScore& b) { return a.value > b.value; });
    GameKitLeaderboardResult result;
    result.title = board.title;
    result.maxRange = (uint32_t)ranked.size();
    const std::string& local = GetGameKitState().service.localPlayer.playerID;
    // A start below 1 is raised to 1 and a negative count becomes 0. From 11 with count 10 covers
    // ranks 11 to 20; count 0 puts last below first, so no score is kept. The sum is 64-bit
    // because two large 32-bit values could overflow.
    int64_t first = std::max<int64_t>(query.rangeFrom, 1);
    int64_t last = first + std::max<int64_t>(query.rangeCount, 0) - 1;
    for (size_t i = 0; i < ranked.size(); ++i)
    {
        // ranked holds copies, so setting category and rank leaves the board's own scores as they
        // were.
        GameKitScore& score = ranked[i];
        score.category = board.category;
        score.rank = (int32_t)(i + 1);
        // Taken before the range test, so the local player's score is given even when it lies
        // outside the range asked for, but not when the scope left it out.
        if (score.playerID == local)
            result.localPlayerScore = score;
        if (score.rank >= first && score.rank <= last)
            result.scores.push_back(score);
    }
    return result;
}
} // namespace

GameKitService& GameKitGetService()
{
    return GetGameKitState().service;
}

void GameKitAuthenticateLocalPlayer(std::function<void(bool ok)> done)
{
    Wait("authenticate", [done = std::move(done)](bool fail) {
        GameKitState& state = GetGameKitState();
        bool ok = !fail && state.service.available && state.service.signInAccepted;
        // A refused or failed attempt also ends an earlier sign-in. The flag is set before the
        // completion runs, so the completion already sees the new status.
        state.authenticated = ok;
        done(ok);
    });
}

bool GameKitLocalPlayerAuthenticated()
{
    return GetGameKitState().authenticated;
}

bool GameKitIsFriend(const std::string& playerID)
{
    const std::vector<std::string>& friends = GetGameKitState().service.friendIDs;
    return std::find(friends.begin(), friends.end(), playerID) != friends.end();
}

void GameKitLoadFriends(std::function<void(bool ok, std::vector<GameKitPlayer> friends)> done)
{
    Wait("loadFriends", [done = std::move(done)](bool fail) {
        std::vector<GameKitPlayer> friends;
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false, friends);
        // A friend with no record in players is left out and the load still succeeds.
        for (const std::string& id : GetGameKitState().service.friendIDs)
            if (const GameKitPlayer* player = FindPlayer(id))
                friends.push_back(*player);
        done(true, std::move(friends));
    });
}

void GameKitLoadPlayers(std::vector<std::string> playerIDs,
                        std::function<void(bool ok, std::vector<GameKitPlayer> players)> done)
{
    Wait("loadPlayers", [ids = std::move(playerIDs), done = std::move(done)](bool fail) {
        std::vector<GameKitPlayer> players;
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false, players);
        // The result follows the order asked for, but an unknown identifier is skipped, so
        // positions need not match the request.
        for (const std::string& id : ids)
            if (const GameKitPlayer* player = FindPlayer(id))
                players.push_back(*player);
        done(true, std::move(players));
    });
}

void GameKitLoadAchievementDescriptions(
    std::function<void(bool ok, std::vector<GameKitAchievementDescription> descriptions)> done)
{
    Wait("loadAchievementDescriptions", [done = std::move(done)](bool fail) {
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false, {});
        done(true, GetGameKitState().service.descriptions);
    });
}

void GameKitLoadAchievements(std::function<void(bool ok, std::vector<GameKitAchievement> achievements)> done)
{
    Wait("loadAchievements", [done = std::move(done)](bool fail) {
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false, {});
        done(true, GetGameKitState().service.achievements);
    });
}

void GameKitReportAchievement(const std::string& identifier, double percentComplete, std::function<void(bool ok)> done)
{
    Wait("reportAchievement", [identifier, percentComplete, done = std::move(done)](bool fail) {
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false);
        std::vector<GameKitAchievement>& achievements = GetGameKitState().service.achievements;
        auto found = std::find_if(achievements.begin(), achievements.end(),
                                  [&](const GameKitAchievement& a) { return a.identifier == identifier; });
        if (found == achievements.end())
        {
            achievements.push_back(GameKitAchievement());
            // push_back may move the elements and invalidate the iterator, so it is taken again
            // from the new end.
            found = achievements.end() - 1;
            found->identifier = identifier;
        }
        // The latest report replaces the earlier one, even a lower one: 100 then 40 leaves 40 and
        // completed false.
        found->percentComplete = percentComplete;
        found->completed = percentComplete >= 100.0;
        found->lastReportedDate = Now();
        done(true);
    });
}

void GameKitReportScore(const std::string& category, int64_t value, std::function<void(bool ok)> done)
{
    Wait("reportScore", [category, value, done = std::move(done)](bool fail) {
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false);
        GameKitState& state = GetGameKitState();
        GameKitLeaderboard* board = FindLeaderboard(category);
        // A score for an unknown category creates its board, with the category as title; loading
        // an unknown category fails instead.
        if (board == nullptr)
        {
            state.service.leaderboards.push_back(GameKitLeaderboard{category, category, {}});
            board = &state.service.leaderboards.back();
        }
        const std::string& local = state.service.localPlayer.playerID;
        auto found = std::find_if(board->scores.begin(), board->scores.end(),
                                  [&](const GameKitScore& s) { return s.playerID == local; });
        // A new entry is filled in below whatever its value; an existing one gives way only to a
        // higher value. With 500 stored, 500 or 400 answers true and keeps the old date, while 600
        // replaces it.
        if (found == board->scores.end())
        {
            board->scores.push_back(GameKitScore());
            found = board->scores.end() - 1;
            found->playerID = local;
        }
        else if (found->value >= value)
            return done(true);
        found->category = category;
        found->value = value;
        found->date = Now();
        found->formattedValue = std::to_string(value);
        done(true);
    });
}

void GameKitResetAchievements(std::function<void(bool ok)> done)
{
    Wait("resetAchievements", [done = std::move(done)](bool fail) {
        if (fail || !GameKitLocalPlayerAuthenticated())
            return done(false);
        GetGameKitState().service.achievements.clear();
        done(true);
    });
}

void GameKitLoadLeaderboard(const GameKitLeaderboardQuery& query,
                            std::function<void(bool ok, GameKitLeaderboardResult result)> done)
{
    // The query is logged when made but the board is looked up when answered, so a board added in
    // between is found.
    GetGameKitState().queries.push_back(query);
    Wait("loadLeaderboard", [query, done = std::move(done)](bool fail) {
        const GameKitLeaderboard* board = FindLeaderboard(query.category);
        if (fail || !GameKitLocalPlayerAuthenticated() || board == nullptr)
            return done(false, {});
        done(true, Rank(*board, query));
    });
}

void GameKitShowScreen(const std::string& screen)
{
    GetGameKitState().screens.push_back(screen);
}

std::vector<std::string> GameKitShownScreens()
{
    return GetGameKitState().screens;
}

size_t GameKitPendingRequestCount()
{
    return GetGameKitState().waiting.size();
}

std::vector<std::string> GameKitRequestLog()
{
    return GetGameKitState().requestLog;
}

std::vector<GameKitLeaderboardQuery> GameKitLeaderboardQueries()
{
    return GetGameKitState().queries;
}

bool GameKitAnswerNextRequest(bool fail)
{
    GameKitState& state = GetGameKitState();
    if (state.waiting.empty())
        return false;
    // Taken off first: the answer may make new requests.
    Answer answer = std::move(state.waiting.front());
    state.waiting.pop_front();
    // The completion arrives on the service's own thread, as the platform's do; the caller
    // waits for it, so the service's knowledge is read and written by one thread at a time.
    std::thread completion([&answer, fail] { answer(fail); });
    // The thread borrows answer by reference, so the join must come before this function returns.
    // A completion must not wait for the calling thread, which is blocked here.
    completion.join();
    return true;
}

int GameKitAnswerAllRequests(bool fail)
{
    int count = (int)GetGameKitState().waiting.size();
    for (int i = 0; i < count; ++i)
        GameKitAnswerNextRequest(fail);
    return count;
}

void GameKitReset()
{
    // Every completion runs once: what still waits is answered with an error first.
    while (GameKitAnswerNextRequest(true))
    {
    }
    // Replaced after the queue has drained, so the completions above still saw the old service
    // data. Requests they made were answered with an error as well, so a completion that asks
    // again on each failure would keep the loop running.
    GetGameKitState() = GameKitState();
}
} // namespace apple
