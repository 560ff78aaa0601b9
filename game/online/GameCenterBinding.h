#pragma once
// The script side of the game service's native plug-in, as far as the wallet reports its
// achievement: whether the player is signed in, and an achievement's progress. The plug-in's
// entry points are imported from the statically linked "__Internal".
#include "platform/script_runtime/Describe.h"

namespace Game
{
struct GameCenterBinding : brevix::Object
{
    static bool isPlayerAuthenticated();
    // Percent 0 to 100 of the achievement with that identifier.
    static void reportAchievement(brevix::String* identifier, float percent);
    BREVIX_CLASS(GameCenterBinding)
};
} // namespace Game
