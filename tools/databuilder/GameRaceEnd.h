#pragma once
// The end of a race in the game's circuits (tools/databuilder/GameRaceEnd.cpp).
#include <set>

#include "Runtime/Core/BaseClasses/Object.h"

namespace Game
{
struct GUIManager;
}
namespace OrmelEngine
{
struct Font;
}

namespace databuilder
{
class SceneBuilder;
struct RaceAssets;

// The race's end screens over the circuit's race HUD (the manager's), in the game's form: the
// ranking the player closes, the end-of-race and league panels, and the timeline that plays their
// events and, when the screens come, puts this circuit's wheel, counters and mini-map away.
// `seen` holds the objects of the circuits made before this one, which are not this circuit's
// (this circuit's are added). False with the builder's reason.
bool PlaceGameRaceEnd(SceneBuilder& scene, const RaceAssets& assets, OrmelEngine::Font* font,
                      Game::GUIManager* manager, std::set<InstanceID>& seen);
// Adds the wheel HUDs made so far (the other race scenes') to `seen`.
void NoteMadeRaceHuds(std::set<InstanceID>& seen);
} // namespace databuilder
