#pragma once
// The guided first race's own tournament. The logos open the scene "Tutorial" for a fresh save
// before any tournament has been chosen, and the race's tips (`TutorialGame`) show only on a
// circuit its tournament marks for tips: when the scene wakes and the chosen tournament (none, or
// the race's placeholder) has no circuit of this scene, the scene's circuit becomes a tournament of
// its own, marked for tips, with the laps the scene's race manager holds. The tournament chosen
// before is given back when the scene goes, so no later race draws from the guided one.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct TournamentDesc;

struct GuidedRaceTournament : OrmelEngine::BrevixBehaviour
{
    // Not stored: the tournament made here and the one chosen before it.
    TournamentDesc* guided;
    TournamentDesc* before;

    void Awake();
    void OnDestroy();
    BREVIX_CLASS(GuidedRaceTournament)
};
} // namespace Game
