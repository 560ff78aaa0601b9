#pragma once
// The demo data folder: what the player needs to start and show something on a fresh
// machine, and what the end-to-end test runs. "mainData" holds the global managers, the
// scene-0 managers and a game object "Main" whose script counts frames; its shared assets
// "sharedassets0.assets" hold the preload list and the script asset. "level0" is scene 1
// with its own managers and a game object "Level", with "sharedassets1.assets".

#include <string>

namespace databuilder
{
struct DemoDataOptions
{
    // The frame at which the script loads level 1; 0: never.
    int loadLevelAtFrame = 0;
    // The frame at which the script asks the player to quit; 0: never.
    int quitAtFrame = 0;
};

// The engine as the writers need it: classes registered and initialised, the script
// runtime started. Once per process.
void StartDataBuilderEngine();

// Writes bundleFolder/Data with the four files; false with the reason in error.
bool BuildDemoDataFolder(const std::string& bundleFolder, const DemoDataOptions& options, std::string& error);
} // namespace databuilder
