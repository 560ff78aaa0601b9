#pragma once
// The tournament and online screens' entry points that the front end calls before those
// screens are built: each set-up registers its screen as the static instance and does no more;
// the tournament frames' selection lock and the circuit the hub's level carousel chose. Their
// screens come with the tournaments' own work.
#include "game/online/Tournaments.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct Frame : OrmelEngine::BrevixBehaviour
{
    // While set the tournament frames must not be selected.
    static bool cantSelect;
    BREVIX_CLASS(Frame)
};

struct TournamentsManager : OrmelEngine::BrevixBehaviour
{
    static TournamentsManager* instance;
    void Setup();
    BREVIX_CLASS(TournamentsManager)
};

struct VersionUpdate : OrmelEngine::BrevixBehaviour
{
    static VersionUpdate* instance;
    void Setup();
    BREVIX_CLASS(VersionUpdate)
};

struct SelectLevelScript : OrmelEngine::BrevixBehaviour
{
    // The circuit scene chosen in the hub's level carousel.
    static brevix::String* LevelName;
    BREVIX_CLASS(SelectLevelScript)
};

} // namespace Game
