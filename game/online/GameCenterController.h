#pragma once
// The game's reports to the game service: achievements for parts fitted, items collected,
// tournaments and podiums, the star total for the stars leaderboard; and what the service has
// told of the local player: the achievement records and the scores it loaded. Reports go to the plug-in and return nothing;
// the loads answer through GameCenterManager's events.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/List.h"

namespace Game
{
// One of the player's achievements as the service reports it.
struct GameCenterAchievement : brevix::Object
{
    brevix::String* identifier;
    float percentComplete;
    bool completed;
    BREVIX_CLASS(GameCenterAchievement)
};

struct GameCenterController : brevix::Object
{
    // Absent until LoadAchievements keeps a list.
    static brevix::List<GameCenterAchievement*>* achievementList;
    // The scores last loaded for the player.
    static brevix::List<brevix::Object*>* scoresList;

    // Every report below asks nothing and reports nothing while the player is not signed in,
    // nor for an achievement that is complete (100) already, and reports a percent only when it
    // is greater than the one kept in the list.
    // "com.tressvik.wobbet.collector": the saved "Collected" (9 when none is saved) of 96.
    static void CollectorAchievement();
    // "com.tressvik.wobbet.creative": 35 for a chassis ("CHS"), 33 for wheels ("WHL"), 32 for an
    // exhaust ("ESC"), each kind counted once; the sums of the kinds counted tell which are.
    // A kind of no part reports 0.
    static void CustomAchievement(brevix::String* kind);
    // "com.tressvik.wobbet.perfecttournament" + the tournament's number: done of total circuits
    // won; nothing when more are done than there are, or there are none.
    static void SaveTournamentProgress(int32_t number, int32_t total, int32_t done);
    // "com.tressvik.wobbet.champion": done of total; nothing for a total of none.
    static void ChampionAchievement(int32_t done, int32_t total);
    // While the player is signed in, the score goes to the stars leaderboard.
    static void SendRanking(int32_t score);
    // The game service's leaderboard screen, for all time.
    static void ShowLeaderboard();
    // The percent complete of the kept record with that identifier; 0 when none matches or no
    // list has been loaded.
    static float getAchievementPercent(brevix::String* identifier);
    static void LoadAchievements(brevix::List<GameCenterAchievement*>* achievements);
    static void LoadScoresForPlayer(brevix::List<brevix::Object*>* scores);
    static void ReloadAchievements();
    // Ask the service for the local player's scores.
    static void RetrieveScoresForPlayer();
    static void LoadScoresForPlayerAgain();
    BREVIX_CLASS(GameCenterController)
};
} // namespace Game
