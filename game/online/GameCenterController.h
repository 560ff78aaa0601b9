#pragma once
// The game's reports to the game service that the race sends: a tournament's progress (how
// many of its circuits are won) and the star total for the stars leaderboard. The report goes to the plug-in and returns nothing.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct GameCenterController : brevix::Object
{
    // The tournament's game-service entry, its circuit count and how many of them are won.
    static void SaveTournamentProgress(int32_t gameCenterID, int32_t circuits, int32_t won);
    // While the player is signed in, the score goes to the stars leaderboard.
    static void SendRanking(int32_t score);
    BREVIX_CLASS(GameCenterController)
};
} // namespace Game
