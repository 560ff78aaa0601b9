/*
 * Simulates cloud storage, a game service, promotions and analytics in memory, with one ordered
 * log of calls. A single shared state object, guarded by one mutex, holds the log, the stored
 * values and the answers that setters prepare for later queries. Calls that need only a log line
 * go through a small helper, and those that also touch state take the lock themselves. Events
 * travel the other way: their text is gathered first, then handed to the registered sink with the
 * lock released.
 */
#include "platform/plugins/Plugins.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <variant>

namespace plugins
{
namespace
{
struct PluginState
{
    std::mutex mutex;
    std::vector<std::string> calls;
    bool authenticated = false;
    // A key holds either an integer or a string, and a write of the other kind replaces both the
    // value and its type.
    std::map<std::string, std::variant<int32_t, std::string>> cloud;
    bool synchronizes = true;
    std::string playerIdentifier;
    std::string playerAlias;
    // Identifiers in reporting order, repeats included, which GameServiceGetAchievements later
    // sends.
    std::vector<std::string> achievements;
    std::string promotionsToken;
    std::string promotionsSecret;
    PluginEventSink sink = nullptr;
};

PluginState& State()
{
    // Allocated on first use and not deleted, so code that runs during static destruction can
    // still reach the state.
    static PluginState* state = new PluginState();
    return *state;
}

// Locks the state mutex, which is not recursive, so call it before or after a locked section and
// not inside one.
void Record(std::string line)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back(std::move(line));
}

// Sent outside the lock: the sink may call back into the plug-ins.
void Send(const char* objectName, const char* methodName, const std::string& text)
{
    PluginEventSink sink;
    {
        PluginState& state = State();
        std::lock_guard lock(state.mutex);
        sink = state.sink;
    }
    // The sink gets a pointer that is good only for the duration of the call, so it must copy what
    // it wants to keep. With no sink the event is dropped.
    if (sink != nullptr)
        sink(objectName, methodName, text.c_str());
}

// Puts a newline between items and none at the end; an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : "\n") + item;
    return text;
}

const char* Flag(bool value)
{
    return value ? "1" : "0";
}
} // namespace

void CloudSetInt(const std::string& key, int32_t value)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud SetInt " + key + " " + std::to_string(value));
    state.cloud[key] = value;
}

void CloudSetString(const std::string& key, const std::string& value)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud SetString " + key + " " + value);
    state.cloud[key] = value;
}

bool CloudHasKey(const std::string& key)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud HasKey " + key);
    return state.cloud.count(key) != 0;
}

int32_t CloudIntForKey(const std::string& key)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud IntForKey " + key);
    auto found = state.cloud.find(key);
    // The type test must come before std::get, which throws on the wrong alternative. A missing
    // key and a key holding a string both give 0, so use CloudHasKey to tell a stored 0 from an
    // absent key.
    return found != state.cloud.end() && std::holds_alternative<int32_t>(found->second)
               ? std::get<int32_t>(found->second)
               : 0;
}

std::string CloudStringForKey(const std::string& key)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud StringForKey " + key);
    auto found = state.cloud.find(key);
    return found != state.cloud.end() && std::holds_alternative<std::string>(found->second)
               ? std::get<std::string>(found->second)
               : std::string();
}

bool GameServiceIsPlayerAuthenticated()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("service IsPlayerAuthenticated");
    return state.authenticated;
}

void GameServiceReportAchievement(const std::string& identifier, float percent)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 100 prints as 100 and 33.333333
    // as 33.3333. Any float fits in the 32 bytes.
    snprintf(text, sizeof(text), " %g", percent);
    state.calls.push_back("service ReportAchievement " + identifier + text);
    // The percentage lives only in the log line; even a partial report adds the identifier to the
    // list.
    state.achievements.push_back(identifier);
}

void GameServiceSaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("service SaveTournamentProgress " + std::to_string(gameCenterID) + " " +
                          std::to_string(circuits) + " " + std::to_string(won));
}

void GameServiceReportScore(int64_t score, const std::string& leaderboard)
{
    Record("service reportScore " + leaderboard + " " + std::to_string(score));
}

// Sets the answer silently, with no log line and no event. The playerAuthenticated event comes
// only from a later GameServiceAuthenticateLocalPlayer call.
void GameServiceSetPlayerAuthenticated(bool authenticated)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.authenticated = authenticated;
}

bool CloudSynchronize()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud synchronize");
    return state.synchronizes;
}

void CloudSetSynchronizeAnswer(bool answer)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.synchronizes = answer;
}

std::vector<std::string> CloudAllKeys()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud allKeys");
    std::vector<std::string> keys;
    // std::map iterates in key order, so b stored before a still comes back as a, b.
    for (const auto& entry : state.cloud)
        keys.push_back(entry.first);
    return keys;
}

void CloudSetBool(const std::string& key, bool value)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("cloud SetBool " + key + " " + Flag(value));
    // Stored as the integer alternative, so true reads back as 1 through CloudIntForKey but as an
    // empty string through CloudStringForKey.
    state.cloud[key] = value ? 1 : 0;
}

// A null sink turns delivery off. One sink is held at a time, so a new one replaces the last.
void SetPluginEventSink(PluginEventSink sink)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = sink;
}

// Only announces the keys; the store is unchanged, so write the values first if the sink is to
// read them.
void CloudRaiseKeysChanged(const std::vector<std::string>& keys)
{
    Send("iCloudManager", "keyValueStoreDidChange", Lines(keys));
}

void CloudRaiseEntitlementsMissing()
{
    Send("iCloudManager", "entitlementsMissing", "");
}

void EtceteraShowWebPage(const std::string& url, bool showControls)
{
    Record("etcetera showWebPage " + url + " " + Flag(showControls));
}

// The attempt is logged whatever the outcome, but a signed-out player produces no event at all.
void GameServiceAuthenticateLocalPlayer()
{
    Record("service authenticateLocalPlayer");
    std::string identifier;
    {
        PluginState& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.authenticated)
            return;
        // Copied out so the event can be sent after the lock is released; a sink that calls back
        // in would otherwise lock the same mutex again.
        identifier = state.playerIdentifier;
    }
    Send("GameCenterManager", "playerAuthenticated", identifier);
}

std::string GameServicePlayerIdentifier()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("service playerIdentifier");
    // The identifier given to GameServiceSetPlayer stays hidden until the player is authenticated.
    return state.authenticated ? state.playerIdentifier : std::string();
}

std::string GameServicePlayerAlias()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.push_back("service playerAlias");
    return state.authenticated ? state.playerAlias : std::string();
}

void GameServiceSetPlayer(const std::string& identifier, const std::string& alias)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.playerIdentifier = identifier;
    state.playerAlias = alias;
}

void GameServiceShowViewController(int32_t viewState)
{
    Record("service showGameCenterViewController " + std::to_string(viewState));
}

void GameServiceShowLeaderboard(int32_t timeScope)
{
    Record("service showLeaderboardWithTimeScope " + std::to_string(timeScope));
}

void GameServiceGetAchievements()
{
    Record("service getAchievements");
    std::string reported;
    {
        PluginState& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.authenticated)
            return;
        // A signed-in player with nothing reported still gets an event, with empty text.
        reported = Lines(state.achievements);
    }
    Send("GameCenterManager", "achievementsLoaded", reported);
}

void GameServiceRetrieveScores(const std::string& playerId)
{
    Record("service retrieveScoresForPlayerId " + playerId);
    bool signedIn;
    {
        PluginState& state = State();
        std::lock_guard lock(state.mutex);
        signedIn = state.authenticated;
    }
    // The event text is empty whichever player was asked for, so it signals completion and carries
    // no scores.
    if (signedIn)
        Send("GameCenterManager", "scoresForPlayerIdLoaded", "");
}

void GameServiceShowCompletionBanner()
{
    Record("service showCompletionBannerForAchievements");
}

void PromotionsInit(const std::string& appToken, const std::string& appSecret, const std::string& gcmProjectNumber)
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    // Kept verbatim for PromotionsCredentials. With a token, no secret and project 42, the log
    // line reads token=set secret=none project=42.
    state.promotionsToken = appToken;
    state.promotionsSecret = appSecret;
    // The credentials never go into the record.
    state.calls.push_back(std::string("promotions init token=") + (appToken.empty() ? "none" : "set") +
                          " secret=" + (appSecret.empty() ? "none" : "set") +
                          " project=" + (gcmProjectNumber.empty() ? "none" : gcmProjectNumber));
}

std::pair<std::string, std::string> PromotionsCredentials()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.promotionsToken, state.promotionsSecret};
}

void PromotionsRequestAppOpen()
{
    Record("promotions requestAppOpen");
}

void PromotionsSendContentRequest(const std::string& placement, bool showsOverlayImmediately, bool shouldAnimate)
{
    Record("promotions sendContentRequest " + placement + " " + Flag(showsOverlayImmediately) + " " +
           Flag(shouldAnimate));
}

void AnalyticsDesignEvent(const std::string& eventName)
{
    Record("analytics design " + eventName);
}

void AnalyticsDesignEventValue(const std::string& eventName, float value)
{
    char text[32];
    snprintf(text, sizeof(text), " %g", value);
    Record("analytics design " + eventName + text);
}

void AnalyticsSendData(const std::string& data)
{
    Record("analytics measurement " + data);
}

void AnalyticsLogScreen(const std::string& screen)
{
    Record("analytics screen " + screen);
}

std::vector<std::string> PluginCalls()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    return state.calls;
}

// Returns the state to its starting values except for the sink, which stays registered and keeps
// receiving events.
void ResetPlugins()
{
    PluginState& state = State();
    std::lock_guard lock(state.mutex);
    state.calls.clear();
    state.cloud.clear();
    state.authenticated = false;
    state.synchronizes = true;
    state.playerIdentifier.clear();
    state.playerAlias.clear();
    state.achievements.clear();
    std::string().swap(state.promotionsToken);
    std::string().swap(state.promotionsSecret);
}
} // namespace plugins
