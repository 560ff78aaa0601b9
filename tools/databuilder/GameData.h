#pragma once
// The game's bundle: every scene of the game in the order a player meets them, with the game's
// own scripts alone (no demo script), which tools/run.sh starts.
//
//   scene 0 "Intro"                 the network's logo movie on black ("QvLogoMov.mov" in
//                                    Data/Raw), then the logos through the loading scene
//   scene 1 "LogosScene"            the logo and the terms pop-up (FrontEndStartLevels.cpp)
//   scene 2 "LoadCircuit"           the loading scene every scene change goes through
//   scene 3 "Tutorial"              the guided first race, which a fresh save opens after the logos
//   scene 4 "MainUI"                the main UI, which a player who has raced meets after the logos,
//                                    with the garage and the weekly tournaments (GameTournaments.h)
//   scene 5 "InteractiveInterface"  the hub with its interface, garage, characters, circuits,
//                                    options menu, configuration pop-up, message pop-up and banner
//   scene 6 "DemoCircuit"           the circuit the hub's quick race draws from "ListLevels", under
//                                    the race HUD and the steering wheel's HUD
//
// The shared assets hold the catalogue (the parts and drivers a kart is built from), the race's
// sounds, effects and launchers; the resources hold the part prefabs, the drivers, their voices,
// the loading pictures, the music, "ListLevels", the strings of the twelve languages with the CJK
// font and the interface sounds (GameLanguages.h); every text of the scenes is localised by key
// and every kit button plays its sound.

#include <string>

namespace databuilder
{
inline constexpr const char* kGameIntroScene = "Intro";
// The player settings' default orientation: landscape left (the stored index 3).
inline constexpr int kGameScreenOrientation = 3;
// Seconds the intro waits for the movie before it opens the logos by itself.
inline constexpr float kGameIntroMaxWait = 3.0f;

// Writes bundleFolder/Data and the bundle's information file; false with the reason in error.
bool BuildGameDataFolder(const std::string& bundleFolder, std::string& error);
} // namespace databuilder
