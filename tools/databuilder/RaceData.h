#pragma once
// The race bundle: the game's race, headless and repeatable. "mainData" holds the global
// managers (tags and layers of the race, the resources) and the first scene, "Boot", whose
// Demo.RaceBoot opens the race through the loading scene. Scene 1, "LoadCircuit", is the
// loading scene with its background picture, tips, language message, badge and spinner. Scene
// 2, "DemoCircuit", is the circuit: a ground on layer 9, eight checkpoints "CP00" to "CP07"
// round an oval, five karts with all their components on the grid, the manager object (GM,
// GameplayManager, LoadCars, RaceRanking) racing one lap, the race camera with its two opening
// flights, the music, the finish viewpoints, item boxes and coins, the karts' tyre tracks and the
// HUD's power-up icons and turbo button. Scene 3, "DemoCircuit3", is the same circuit raced
// over three laps. Scene 4, "HUD demo", is the one-lap circuit with the race HUD: its manager,
// the pause menu with both button groups, the message banner and a demo script that posts two
// messages at the start and logs the finish. Scene 5, "HUD wheel demo", is the circuit over
// three laps with that HUD and, beside it, the steering wheel, the clock, the lap, place, coin and
// diamond read-outs, the mini-map, the track line, the player's arrow and the respawn button. Scene 6,
// "Tutorial", is the guided first race on that circuit and HUD, its steps' texts in the English
// strings file among the resources. The resources are the part prefabs, the drivers, the loading pictures, the circuit's
// "Results demo", is the one-lap circuit raced in the demo cup with that HUD and the race's end
// screens: the ranking, the end-of-race panel and the league panel. The resources are the part prefabs, the drivers, the loading pictures, the circuit's
// music; the shared assets hold the catalogue, the launchers, the effects and the other prefabs.
// Scene 8 is the hub "InteractiveInterface" (HubLevel.h), whose quick race comes through the
// loading scene to "DemoCircuit"; its tutorial cards' texts join the English strings file.
// Scene 9 is "Hub interface demo" (HubInterfaceLevel.cpp), the hub with its interface, whose
// circuit card and cup race come the same way to "DemoCircuit"; it shares the hub's
// "ListLevels".
//
// tools/run.sh and the race replays in tests/data run it: ormel_player -bundle <folder>
// -batchmode -replay <recording>.

#include <string>

class AudioClip;

namespace databuilder
{
// The circuit scenes' names, and the laps they race.
inline constexpr const char* kDemoCircuit = "DemoCircuit";
inline constexpr int kDemoCircuitLaps = 1;
inline constexpr const char* kDemoCircuitThreeLaps = "DemoCircuit3";
inline constexpr int kDemoCircuitThreeLapsLaps = 3;
// The circuit over one lap with the race HUD over it.
inline constexpr const char* kHudDemo = "HUD demo";
// The circuit over three laps with the race HUD and the steering wheel, the clock, the counters,
// the mini-map, the track line, the arrow and the respawn button.
inline constexpr const char* kHudWheelDemo = "HUD wheel demo";
// The guided first race: the circuit under the steering wheel's HUD with the guided race's
// interface, power-up controls and tips; the front end opens it after the logos.
inline constexpr const char* kTutorial = "Tutorial";
// The circuit over one lap raced as a cup race, with the race HUD and the race's end screens:
// the cup ranking, the end-of-race panel and the league panel.
inline constexpr const char* kResultsDemo = "Results demo";

// Writes bundleFolder/Data; false with the reason in error.
bool BuildRaceDataFolder(const std::string& bundleFolder, std::string& error);

// The clip's data: a mono 8-bit WAV of a quiet sine of that length, rate and frequency.
void GiveDemoTone(AudioClip& clip, float seconds, int rate, float frequency);
} // namespace databuilder
