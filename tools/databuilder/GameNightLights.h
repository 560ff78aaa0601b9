#pragma once
// The karts' headlamps in the game's bundle. A chassis carries its lights as "light_vehicle", which
// the race switches on exactly when it is raced at night; in the game that object holds what a
// child sees of them: two lamps in the kart's nose and the pool of their beam on the road ahead.

namespace databuilder
{
class SceneBuilder;

// Gives every chassis prefab made so far (each "light_vehicle" among the builder's objects) its
// lamps and beam, drawn unlit in their own colours; false with the builder's reason, or when no
// chassis has lights to give them to.
bool GiveChassisHeadlamps(SceneBuilder& scene);
} // namespace databuilder
