#pragma once
// The game's reports to the game service that the race sends (a tournament's progress, the star
// total for the stars leaderboard), and what the service has told of the local player: the
// achievement records and the scores it loaded. Reports go to the plug-in and return nothing;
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

    // The tournament's game-service entry, its circuit count and how many of them are won.
    static void SaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won);
    // While the player is signed in, the score goes to the stars leaderboard.
    static void SendRanking(int32_t score);
    // The percent complete of the kept record with that identifier; 0 when none matches.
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
