#pragma once
// The online screens' entry points that the front end calls: the version check's set-up
// (VersionUpdate.h), the main menu's weekly tournaments (WeeklyTournaments.h), the tournament
// frames' selection lock and the circuit the hub's level carousel chose.
#include "game/online/Tournaments.h"
#include "game/online/VersionUpdate.h"
#include "game/online/WeeklyTournaments.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct Frame : OrmelEngine::BrevixBehaviour
{
    // While set the tournament frames must not be selected.
    static bool cantSelect;
    BREVIX_CLASS(Frame)
};

struct SelectLevelScript : OrmelEngine::BrevixBehaviour
{
    // The circuit scene chosen in the hub's level carousel.
    static brevix::String* LevelName;
    BREVIX_CLASS(SelectLevelScript)
};

} // namespace Game
