#pragma once
// The online screens' entry points that the front end calls: the version check's set-up
// (VersionUpdate.h), the main menu's weekly tournaments (WeeklyTournaments.h), the tournament
// frames' selection lock and the circuit the hub's level carousel chose (TournamentScreen.h).
#include "game/online/TournamentScreen.h"
#include "game/online/Tournaments.h"
#include "game/online/VersionUpdate.h"
#include "game/online/WeeklyTournaments.h"
