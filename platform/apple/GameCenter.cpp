/*
 * Forwards Game Center requests to the GameKit service and brings its answers back to the main
 * thread. A load hands the service a callback wrapped by OnMainRunLoop; when that runs, it passes
 * the records straight to the installed answers and puts the outcome in a locked queue.
 * DeliverGameCenterResult takes that queue apart one entry per call. All of this shares one
 * process-wide state, and the answers are looked up when a result arrives rather than when the
 * request is made, so installing others in between redirects pending results.
 */
#include "platform/apple/GameCenter.h"

#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "platform/apple/DeviceInfo.h"
#include "platform/apple/RunLoop.h"
#include "platform/apple/SystemLog.h"

namespace apple
{
// Shared by its holder and by the completion of its load, which keeps a plain pointer to it. The
// two flags settle who deletes it: the holder's release once the load is done, the completion if
// the holder let go earlier.
struct GcLeaderboardRecord
{
    // 0 means there is nobody to answer: none was given, or it has already been released.
    uint32_t owner = 0;
    // Cleared in the main run loop's turn that handles the answer, so it can still be true after
    // the service has finished.
    bool loading = false;
    // Released by its holder while the load ran: freed once the answer is in.
    bool released = false;
};

namespace
{
struct QueuedResult
{
    std::string method;
    int32_t argument;
};

struct GameCenterState
{
    // Not owned. While null, records are dropped and delivered results are consumed without
    // effect.
    GameCenterAnswers* answers = nullptr;
    // Guards the queue alone; the other fields rely on being used from the main thread.
    std::mutex queueLock;
    std::deque<QueuedResult> queue;
    bool showDefaultBanner = false;
    size_t liveRecords = 0;
    // The local player's achievements by identifier: made by the first achievement load,
    // replaced by every later one, added to by the progress reports. Main thread only.
    bool achievementsCached = false;
    std::map<std::string, GameKitAchievement> achievementCache;
};

GameCenterState& GetGameCenterState()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // files are constructed.
    static GameCenterState state;
    return state;
}

GameCenterAnswers* Answers()
{
    return GetGameCenterState().answers;
}

int32_t Flag(bool value)
{
    return value ? 1 : 0;
}

// The service's completions arrive on threads of its own. What they do is queued to the main
// run loop and done there at its next turn, so the achievement cache, the leaderboard records
// and the answers to the scripts are only ever touched on the main thread.
template <class F>
auto OnMainRunLoop(F done)
{
    // The outer lambda runs on the service's thread and copies the results by value into the inner
    // one, because the service's arguments may be gone by the next turn. The inner one is mutable
    // so that it can move those copies on into the handler.
    return [done = std::move(done)](auto... results) {
        PerformOnMainRunLoop([done, results...]() mutable { done(std::move(results)...); });
    };
}

// A date as the system writes one into a log line ("2015-03-01 12:00:00 +0000").
std::string DateText(int64_t secondsSince1970)
{
    time_t seconds = (time_t)secondsSince1970;
    tm utc = {};
    char text[64] = "";
    // If the time cannot be converted, text stays empty and an empty string is returned. A value
    // of 0 gives "1970-01-01 00:00:00 +0000".
    if (gmtime_r(&seconds, &utc) != nullptr)
        strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &utc);
    return text;
}

const char* ErrorText()
{
    // Points into the service's own string, so use it at once, as the log calls here do, and do
    // not store it.
    return GameKitGetService().errorDescription.c_str();
}

void LogScores(const std::vector<GameKitScore>& scores)
{
    for (size_t i = 0; i < scores.size(); ++i)
        NSLog("Nr %d: %@ - %@ - %@\n", (int)i, scores[i].playerID.c_str(), scores[i].formattedValue.c_str(),
              DateText(scores[i].date).c_str());
}

// A result that queues its answer with the outcome.
std::function<void(bool)> QueueOutcome(const char* method)
{
    // Only the pointer to the name is captured, and it is read when the answer arrives. Pass a
    // string literal or something else that lives as long.
    return OnMainRunLoop([method](bool ok) { GameCenterQueueResult(method, Flag(ok)); });
}

void CacheAchievements(const std::vector<GameKitAchievement>& achievements)
{
    GameCenterState& state = GetGameCenterState();
    // The list replaces the cache instead of merging into it, so entries known only from progress
    // reports disappear. An empty list still counts as a cache made.
    state.achievementCache.clear();
    for (const GameKitAchievement& achievement : achievements)
        state.achievementCache[achievement.identifier] = achievement;
    state.achievementsCached = true;
}

// Reports the progress against the cache: an achievement already complete, or already as far,
// is not reported again and answers false at once.
void ReportProgressWithCache(const std::string& identifier, double percent)
{
    std::map<std::string, GameKitAchievement>& cache = GetGameCenterState().achievementCache;
    auto found = cache.find(identifier);
    if (found != cache.end())
    {
        // With 40 stored, a report of 40 or 30 answers 0 and a report of 60 goes through. The
        // negated comparison also turns away a percent that is not a number.
        if (found->second.percentComplete >= 100.0 || !(percent > found->second.percentComplete))
        {
            GameCenterQueueResult("ProgressCallbackWrapper", 0);
            return;
        }
        // Stored before the service answers, so a second report of the same percent made in the
        // meantime is stopped by the check above.
        found->second.percentComplete = percent;
    }
    else
    {
        // An identifier not in the cache has nothing to compare with, so it is reported whatever
        // its percent, even 0.
        GameKitAchievement achievement;
        achievement.identifier = identifier;
        achievement.percentComplete = percent;
        cache.emplace(identifier, achievement);
    }
    GameKitReportAchievement(identifier, percent, QueueOutcome("ProgressCallbackWrapper"));
}

void FreeRecord(GcLeaderboardRecord* record)
{
    // Both paths come here only after the load's completion has released the owner, so there is no
    // owner left to give back.
    --GetGameCenterState().liveRecords;
    delete record;
}

void ReleaseOwner(GcLeaderboardRecord* record)
{
    // Zeroed before the call out, so an owner is released once even if the answers call back into
    // this record or a second release follows.
    uint32_t owner = std::exchange(record->owner, 0u);
    if (owner != 0)
        if (GameCenterAnswers* answers = Answers())
            answers->ReleaseLeaderboardOwner(owner);
}
} // namespace

void GameCenterSetAnswers(GameCenterAnswers* answers)
{
    GetGameCenterState().answers = answers;
}

void GameCenterQueueResult(const char* method, int32_t argument)
{
    GameCenterState& state = GetGameCenterState();
    std::lock_guard<std::mutex> lock(state.queueLock);
    // The name is copied into the entry, so the caller's pointer need not outlive this call.
    state.queue.push_back(QueuedResult{method, argument});
}

size_t GameCenterQueuedResultCount()
{
    GameCenterState& state = GetGameCenterState();
    std::lock_guard<std::mutex> lock(state.queueLock);
    return state.queue.size();
}

bool DeliverGameCenterResult()
{
    GameCenterState& state = GetGameCenterState();
    QueuedResult result;
    {
        std::lock_guard<std::mutex> lock(state.queueLock);
        if (state.queue.empty())
            return false;
        result = std::move(state.queue.front());
        state.queue.pop_front();
    }
    // Delivered outside the lock: the script it reaches may ask for more.
    if (GameCenterAnswers* answers = Answers())
        answers->InvokeResult(result.method, result.argument);
    // True means an entry was taken, even if no answers were there to receive it. With two queued,
    // three calls return true, true and false.
    return true;
}

bool GameCenterAvailable()
{
    // The framework bound, on a system version that has Game Center.
    return GameKitGetService().available && SystemVersionAtLeast(4, 1);
}

void GameCenterAuthenticate()
{
    if (!GameCenterAvailable())
        return GameCenterQueueResult("AuthenticateCallbackWrapper", 0);
    if (GameKitLocalPlayerAuthenticated())
        return GameCenterQueueResult("AuthenticateCallbackWrapper", 1);
    GameKitAuthenticateLocalPlayer(QueueOutcome("AuthenticateCallbackWrapper"));
}

bool GameCenterAuthenticated()
{
    return GameCenterAvailable() && GameKitLocalPlayerAuthenticated();
}

std::string GameCenterPlayerAlias()
{
    return GameCenterAuthenticated() ? GameKitGetService().localPlayer.alias : std::string();
}

std::string GameCenterPlayerID()
{
    return GameCenterAuthenticated() ? GameKitGetService().localPlayer.playerID : std::string();
}

bool GameCenterPlayerUnderage()
{
    return GameCenterAuthenticated() && GameKitGetService().underage;
}

const GameKitImage* GameCenterPlayerPhoto()
{
    // The returned pointer refers to the photo inside the service's player, so it holds only while
    // that photo is left in place.
    const std::optional<GameKitImage>& photo = GameKitGetService().localPlayer.photo;
    return GameCenterAuthenticated() && photo.has_value() ? &*photo : nullptr;
}

void GameCenterLoadFriends()
{
    // Needs a signed-in player, whereas loading users or descriptions only needs the service to be
    // available.
    if (!GameCenterAuthenticated())
        return GameCenterQueueResult("TriggerFriendsCallbackWrapper", 0);
    GameKitLoadFriends(OnMainRunLoop([](bool ok, std::vector<GameKitPlayer> friends) {
        GameCenterAnswers* answers = Answers();
        if (ok && answers != nullptr)
        {
            int32_t count = (int32_t)friends.size();
            // The clear announces the size before any index is set, and images follow in a second
            // pass once every friend is in place. On failure no clear is made, so only the queued
            // 0 tells of it.
            answers->ClearFriends(count);
            for (int32_t i = 0; i < count; ++i)
                answers->SetFriend(friends[i], i);
            for (int32_t i = 0; i < count; ++i)
                if (friends[i].photo.has_value())
                    answers->SetFriendImage(*friends[i].photo, i);
        }
        GameCenterQueueResult("TriggerFriendsCallbackWrapper", Flag(ok));
    }));
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    if (!GameCenterAvailable())
        return;
    GameKitLoadPlayers(playerIDs, OnMainRunLoop([](bool ok, std::vector<GameKitPlayer> players) {
        if (GameCenterAnswers* answers = Answers())
        {
            // A failed load counts as 0 players: the clear still happens, and the trigger that
            // follows does not tell failure from an empty list.
            int32_t count = ok ? (int32_t)players.size() : 0;
            answers->ClearUsers(count);
            for (int32_t i = 0; i < count; ++i)
                answers->SetUser(players[i], GameKitIsFriend(players[i].playerID), i);
            for (int32_t i = 0; i < count; ++i)
                if (players[i].photo.has_value())
                    answers->SetUserImage(*players[i].photo, i);
        }
        GameCenterQueueResult("TriggerUsersCallbackWrapper", kGameCenterNoArgument);
    }));
}

void GameCenterLoadAchievementDescriptions()
{
    if (!GameCenterAvailable())
        return;
    using Descriptions = std::vector<GameKitAchievementDescription>;
    GameKitLoadAchievementDescriptions(OnMainRunLoop([](bool ok, Descriptions descriptions) {
        if (!ok)
            NSLog("Failed to load achievement descriptions %@\n", ErrorText());
        if (GameCenterAnswers* answers = Answers())
        {
            int32_t count = ok ? (int32_t)descriptions.size() : 0;
            answers->ClearAchievementDescriptions(count);
            for (int32_t i = 0; i < count; ++i)
                answers->SetAchievementDescription(descriptions[i], i);
            for (int32_t i = 0; i < count; ++i)
                if (descriptions[i].image.has_value())
                    answers->SetAchievementDescriptionImage(*descriptions[i].image, i);
        }
        GameCenterQueueResult("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
    }));
}

void GameCenterLoadAchievements()
{
    if (!GameCenterAvailable())
        return;
    GameKitLoadAchievements(OnMainRunLoop([](bool ok, std::vector<GameKitAchievement> achievements) {
        if (!ok)
        {
            NSLog("Failed to load achievements %@\n", ErrorText());
            // The answers get an empty list on failure, while the cache keeps what it held.
            achievements.clear();
        }
        else
        {
            CacheAchievements(achievements);
            for (size_t i = 0; i < achievements.size(); ++i)
                NSLog("Nr %d: %@ - %d - %@\n", (int)i, achievements[i].identifier.c_str(),
                      achievements[i].completed ? 1 : 0, DateText(achievements[i].lastReportedDate).c_str());
        }
        if (GameCenterAnswers* answers = Answers())
            answers->Achievements(achievements);
    }));
}

void GameCenterReportProgress(const std::string& identifier, double percent)
{
    if (!GameCenterAvailable())
        return;
    // With 20 cached, a report of 50 is sent here and stored. The pass after the reload then finds
    // 50 against 50 and queues 0, unless another load has replaced the cache in between.
    if (GetGameCenterState().achievementsCached)
        ReportProgressWithCache(identifier, percent);
    // The achievements are loaded again in any case, and the report made against them: a
    // cache made meanwhile by another load is kept.
    GameKitLoadAchievements(OnMainRunLoop([identifier, percent](bool ok, std::vector<GameKitAchievement> achievements) {
        // A failed reload ends the second pass without queueing anything, so without a cache the
        // report gets no answer at all.
        if (!ok)
            return;
        if (!GetGameCenterState().achievementsCached)
            CacheAchievements(achievements);
        ReportProgressWithCache(identifier, percent);
    }));
}

void GameCenterReportScore(int64_t score, const std::string& category)
{
    if (GameCenterAvailable())
        GameKitReportScore(category, score, QueueOutcome("ScoreCallbackWrapper"));
}

void GameCenterResetAchievements()
{
    if (GameCenterAvailable())
        GameKitResetAchievements(QueueOutcome("TriggerResetAchievementCallback"));
}

void GameCenterLoadScoresForCategory(const std::string& category)
{
    if (!GameCenterAvailable())
        return;
    GameKitLeaderboardQuery query;
    query.category = category;
    query.timeScope = 2;
    query.playerScope = 0;
    // Ranks count from 1, so a start of 1 and a count of 1 ask for the top entry alone.
    query.rangeFrom = 1;
    query.rangeCount = 1;
    GameKitLoadLeaderboard(query, OnMainRunLoop([](bool ok, GameKitLeaderboardResult result) {
        if (!ok)
        {
            NSLog("Failed to load scores %@\n", ErrorText());
            result.scores.clear();
        }
        else
            LogScores(result.scores);
        if (GameCenterAnswers* answers = Answers())
            answers->Scores(result.scores);
    }));
}

void GameCenterShowAchievementsUI()
{
    if (GameCenterAvailable())
        GameKitShowScreen("achievements");
}

void GameCenterShowLeaderboardUI()
{
    if (GameCenterAvailable())
        GameKitShowScreen("leaderboards");
}

void GameCenterShowSpecificLeaderboardUI(const std::string& category, int32_t timeScope)
{
    // The screen name carries its parameters: category "best" with scope 2 gives "leaderboard best
    // 2".
    if (GameCenterAvailable())
        GameKitShowScreen("leaderboard " + category + " " + std::to_string(timeScope));
}

void GameCenterSetShowDefaultAchievementBanner(bool show)
{
    GetGameCenterState().showDefaultBanner = show;
}

bool GameCenterShowsDefaultAchievementBanner()
{
    return GetGameCenterState().showDefaultBanner;
}

GcLeaderboardRecord* GcLeaderboardRecordLoad(const GameKitLeaderboardQuery& query, uint32_t owner)
{
    auto* record = new GcLeaderboardRecord;
    ++GetGameCenterState().liveRecords;
    record->owner = owner;
    // Set before the request goes out, so a release from here on defers the delete to the
    // completion, which still uses the pointer.
    record->loading = true;
    GameKitLoadLeaderboard(query, OnMainRunLoop([record](bool ok, GameKitLeaderboardResult result) {
        record->loading = false;
        if (!ok)
            NSLog("Failed to load scores %@\n", ErrorText());
        else
            LogScores(result.scores);
        // An owner dropped during the load leaves 0 here, and then neither contents nor a result
        // are passed on.
        if (record->owner != 0)
        {
            if (GameCenterAnswers* answers = Answers(); ok && answers != nullptr)
                answers->LeaderboardLoaded(record->owner, result);
            GameCenterQueueResult("LeaderboardCallbackWrapper", Flag(ok));
            // Released after the contents were handed over, since that call still needs the owner.
            ReleaseOwner(record);
        }
        // Must stay last, as the steps above read the record.
        if (record->released)
            FreeRecord(record);
    }));
    return record;
}

bool GcLeaderboardRecordLoading(const GcLeaderboardRecord* record)
{
    return record != nullptr && record->loading;
}

void GcLeaderboardRecordDropOwner(GcLeaderboardRecord* record)
{
    // The record stays allocated and its load keeps running; the holder still has to release it.
    if (record != nullptr)
        ReleaseOwner(record);
}

void GcLeaderboardRecordRelease(GcLeaderboardRecord* record)
{
    if (record == nullptr)
        return;
    // The holder must not use the pointer after this call in either case. Releasing during a load
    // does not drop the owner, which still gets its answer; drop it first if that is unwanted.
    if (record->loading)
        record->released = true;
    else
        FreeRecord(record);
}

size_t GcLeaderboardRecordCount()
{
    return GetGameCenterState().liveRecords;
}

void GameCenterReset()
{
    GameCenterState& state = GetGameCenterState();
    {
        std::lock_guard<std::mutex> lock(state.queueLock);
        state.queue.clear();
    }
    // The installed answers and the count of live records are left alone, because records still
    // loading need both when their completions run.
    state.showDefaultBanner = false;
    state.achievementsCached = false;
    state.achievementCache.clear();
}
} // namespace apple
