#pragma once
// The online screens' entry points that the front end calls: the version check's set-up (which
// registers its screen and does no more until that screen is built), the main menu's weekly
// tournaments (WeeklyTournaments.h), the tournament frames' selection lock and the circuit the
// hub's level carousel chose.
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/online/WeeklyTournaments.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct VersionUpdate : OrmelEngine::BrevixBehaviour
{
    static VersionUpdate* instance;
    void Setup();
    BREVIX_CLASS(VersionUpdate)
};

} // namespace Game
