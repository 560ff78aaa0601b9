#pragma once
// In-process stand-ins for the native plug-ins the game links: the cloud key-value store that
// keeps the wallet's values across the player's devices, and the game service that takes
// achievement and tournament-progress reports. They answer as the plug-ins would and record every
// call, in order, as one line of text, so that tests can read what the game
// asked. The service's side (whether a player is signed in) is set by tests.
//
// Main thread only, as the game calls them; the record takes a lock all the same, because a
// test may read it from anywhere.

#include <cstdint>
#include <string>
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

// ---- The record ------------------------------------------------------------------------------------
std::vector<std::string> PluginCalls();
// Forgets the calls and the cloud's values and signs the player out.
void ResetPlugins();
} // namespace plugins
