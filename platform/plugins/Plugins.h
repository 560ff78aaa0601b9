#pragma once
// In-process stand-ins for the native plug-ins the game links: the cloud key-value store that
// keeps the wallet's values across the player's devices, the device services' web view, the
// game service (sign-in, achievements, scores, its screens), the promotions service and the
// analytics events. They answer as the plug-ins would and record every
// call, in order, as one line of text, so that tests can read what the game
// asked. The service's side (whether a player is signed in) is set by tests.
//
// Main thread only, as the game calls them; the record takes a lock all the same, because a
// test may read it from anywhere.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plugins
{
// ---- Cloud key-value store ---------------------------------------------------------------------
// The store keeps what is set, by key, as the plug-in does; each call is recorded as
// "cloud <call> <key>" and, for the setters, the value.
void CloudSetInt(const std::string& key, int32_t value);
void CloudSetString(const std::string& key, const std::string& value);
bool CloudHasKey(const std::string& key);
// 0 for a key that holds no integer; the empty text for one that holds no text.
int32_t CloudIntForKey(const std::string& key);
std::string CloudStringForKey(const std::string& key);

// ---- Game service ----------------------------------------------------------------------------------
// Recorded as "service IsPlayerAuthenticated".
bool GameServiceIsPlayerAuthenticated();
// Recorded as "service ReportAchievement <identifier> <percent>", the percent with up to six
// significant digits.
void GameServiceReportAchievement(const std::string& identifier, float percent);
// Recorded as "service SaveTournamentProgress <tournament> <circuits> <won>".
void GameServiceSaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won);
// The service's side: a player signs in or out.
void GameServiceSetPlayerAuthenticated(bool authenticated);
// Recorded as "service reportScore <leaderboard> <score>".
void GameServiceReportScore(int64_t score, const std::string& leaderboard);

// ---- Cloud key-value store: synchronising, all keys, flags and its events ------------------------
// "cloud synchronize": answers what the test set (true by default: the store answered).
bool CloudSynchronize();
void CloudSetSynchronizeAnswer(bool answer);
// "cloud allKeys": the stored keys in order.
std::vector<std::string> CloudAllKeys();
// "cloud SetBool <key> <0|1>"; kept as the integer 0 or 1, as the store keeps flags.
void CloudSetBool(const std::string& key, bool value);

// ---- Events ----------------------------------------------------------------------------------------
// The plug-ins answer by messages to a script object by name, with one text; the engine
// installs where they go (its plug-in message queue). Without a sink the events are dropped.
using PluginEventSink = void (*)(const char* objectName, const char* methodName, const char* text);
void SetPluginEventSink(PluginEventSink sink);
// The store's side, for tests: keys changed elsewhere (sent as the keys joined by line feeds to
// "iCloudManager" "keyValueStoreDidChange"), or the entitlements missing ("entitlementsMissing").
void CloudRaiseKeysChanged(const std::vector<std::string>& keys);
void CloudRaiseEntitlementsMissing();

// ---- Device services ---------------------------------------------------------------------------
// "etcetera showWebPage <url> <0|1>": the web view over the game; nothing comes back.
void EtceteraShowWebPage(const std::string& url, bool showControls);

// ---- Game service: the rest of the plug-in's calls -----------------------------------------------
// "service authenticateLocalPlayer": a signed-in player is announced to "GameCenterManager"
// "playerAuthenticated"; a refused or unavailable service sends nothing.
void GameServiceAuthenticateLocalPlayer();
// "service playerIdentifier", "service playerAlias": empty while nobody is signed in.
std::string GameServicePlayerIdentifier();
std::string GameServicePlayerAlias();
// The service's side: who signs in.
void GameServiceSetPlayer(const std::string& identifier, const std::string& alias);
// "service showGameCenterViewController <state>", "service showLeaderboardWithTimeScope <scope>".
void GameServiceShowViewController(int32_t viewState);
void GameServiceShowLeaderboard(int32_t timeScope);
// "service getAchievements": answered by "achievementsLoaded" with the reported identifiers,
// one a line, while a player is signed in.
void GameServiceGetAchievements();
// "service retrieveScoresForPlayerId <player>": answered by "scoresForPlayerIdLoaded" (empty).
void GameServiceRetrieveScores(const std::string& playerId);
// "service showCompletionBannerForAchievements".
void GameServiceShowCompletionBanner();

// ---- Promotions --------------------------------------------------------------------------------
// "promotions init token=(set|none) secret=(set|none) project=<number or none>": the token and
// the secret are kept but never recorded or printed; PromotionsCredentials reads them back.
void PromotionsInit(const std::string& appToken, const std::string& appSecret, const std::string& gcmProjectNumber);
std::pair<std::string, std::string> PromotionsCredentials();
// "promotions requestAppOpen".
void PromotionsRequestAppOpen();
// "promotions sendContentRequest <placement> <overlay 0|1> <animate 0|1>".
void PromotionsSendContentRequest(const std::string& placement, bool showsOverlayImmediately, bool shouldAnimate);

// ---- Analytics -----------------------------------------------------------------------------------
// "analytics design <event>" and "analytics measurement <data>".
void AnalyticsDesignEvent(const std::string& eventName);
// "analytics design <event> <value>", the value with up to six significant digits.
void AnalyticsDesignEventValue(const std::string& eventName, float value);
void AnalyticsSendData(const std::string& data);
// "analytics screen <screen>": a screen view of the analytics measurement client.
void AnalyticsLogScreen(const std::string& screen);

// ---- The record ------------------------------------------------------------------------------------
std::vector<std::string> PluginCalls();
// Forgets the calls, the cloud's values, the player and the promotions' credentials, signs the
// player out and makes synchronize answer true again; the event sink stays.
void ResetPlugins();
} // namespace plugins
