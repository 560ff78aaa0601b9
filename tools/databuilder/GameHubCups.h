#pragma once
// The game's hub's cups screen: the five weekly cups, each on its frame with this week's ranking
// and the price in diamonds of its next race, over the home while the options menu is on its cups
// step. Each cup races four of the game's circuits (the server's week picks one) against four of
// the game's drivers.
#include <string>

#include "tools/databuilder/HubParts.h"

namespace Game
{
struct HubScreens;
}

namespace databuilder
{
struct HubScene;

// Places the screen into the hub's file, put away, and hands it to the hub's manager, its menu and
// its screens' set-up; false (the reason in error) when a part cannot be made.
bool PlaceGameHubCups(hubparts::Kit& kit, HubScene& hub, Game::HubScreens& screens, std::string& error);
} // namespace databuilder
