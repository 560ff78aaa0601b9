#pragma once
// The game's tournament screens (GameTournaments.cpp): the main UI's weekly tournaments, reached
// from the play zone's TOURNAMENTS, with the circuits of the game's bundle; and the screen both
// the game and the level "Tournaments demo" lay out in the main UI's tournaments panel.
#include <functional>
#include <string>
#include <vector>

#include "tools/databuilder/FrontEndKit.h"
#include "tools/databuilder/GameLanguages.h"

class ResourceManager;

namespace databuilder
{
// The circuit k (0 to 3) of the weekly show (0 to 6, "T0" to "T6").
using WeeklyCircuitNames = std::function<std::string(int show, int k)>;

// The weekly tournaments screen in the main UI's tournaments panel (TournamentsDemoLevel.cpp):
// the server's client, the countdown, the carousel of the seven frames with their cups bound to
// the circuits named, the arrows and the tournament-end pop-up, closed.
bool PlaceWeeklyTournamentsScreen(frontendkit::KitLevel& scene, const MainUIParts& parts,
                                  const WeeklyCircuitNames& circuitOf, std::string& failure);

// The four circuits of each weekly show in the game: circuits of the game's bundle, a night one
// last.
const std::vector<std::vector<std::string>>& GameWeeklyCircuits();

// The weekly tournaments in the game's main UI: the screen with the game's circuits, the play
// zone's TOURNAMENTS under its ADVENTURE, the screen's BACK at its upper left (pressed by the back
// key too), the tournament end's cups, and each circuit's picture among the resources as "Textures/Levels/<circuit>" (its
// loading picture, which must be placed first). False with the reason when a part cannot be made
// or a show names a circuit the bundle does not hold.
bool AddGameWeeklyTournaments(frontendkit::KitLevel& scene, const MainUIParts& parts, MadeObjects& made,
                              ResourceManager& resources, std::string& error);

// The words the tournament screens show, in the twelve languages.
std::vector<GameText> TournamentScreenTexts();
} // namespace databuilder
