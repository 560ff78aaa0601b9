#pragma once
// The game's hub's tournament selection: the tournament mode's four tournaments, each a row of
// the game's circuits of one look (the training cup's open from the start, the others opened by
// the stars their circuits' best places earn, or bought with diamonds once the one before is
// open), over the home while the options menu's adventure has led to them or a tournament's race
// has come back to them, on a backdrop of its own with the stars earned and a BACK button.
#include <string>

#include "tools/databuilder/HubParts.h"

namespace Game
{
struct HubScreens;
}

namespace databuilder
{
struct HubScene;
struct HubTournamentsBack;

// Places the screen into the hub's file and hands it to the hub's manager, the options menu and
// the hub's screens' set-up, and what the back key answers on it to back; false (the reason in error) when a part cannot be made or the
// catalogue names a circuit the game's bundle does not hold.
bool PlaceGameHubTournaments(hubparts::Kit& kit, HubScene& hub, Game::HubScreens& screens, HubTournamentsBack& back,
                             std::string& error);
} // namespace databuilder
