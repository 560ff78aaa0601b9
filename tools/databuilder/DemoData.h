#pragma once
// The demo data folder: what the player needs to start and show something on a fresh
// machine, and what the end-to-end test runs. "mainData" holds the global managers, the
// scene-0 managers and a game object "Main" with two of the game's scripts:
// Demo.FrameCounter counts frames, loads scene 1 at frame 30 and quits at frame 100
// (cancelling the quit it asks for at frame 90); Demo.AsyncLevelLoader registers a log
// handler and loads scene 1 ("Level0") in the background at its start, waiting for the load
// by yielding its operation. Its shared assets "sharedassets0.assets" hold the preload list
// and the script assets. "level0" is scene 1 with its own managers and a game object "Level",
// with "sharedassets1.assets". The rendered levels of tools/databuilder/DemoDataLevels.h follow
// as scenes 2, 3, ... ("Level1", "Lit"): "level<n>" with "sharedassets<n + 1>.assets". Beside
// them "ormel default resources" holds the built-in shaders and the spot-light cookie
// (tools/databuilder/BuiltinShaders.h).

#include <string>
#include <vector>

class ResourceManager;

namespace databuilder
{
class DataFileWriter;
class MadeObjects;

// The engine as the writers need it: classes registered and initialised, the script
// runtime started. Once per process.
void StartDataBuilderEngine();

// Writes bundleFolder/Data with its files; false with the reason in error.
bool BuildDemoDataFolder(const std::string& bundleFolder, std::string& error);
// The rendered levels as the demo folder holds them, from scene 2 on: each with its managers
// into "level<n>" and its assets into "sharedassets<n + 1>.assets", their resources among the
// folder's; false with the reason in error.
bool PlaceDemoLevels(DataFileWriter& writer, MadeObjects& made, ResourceManager* resources, std::string& error);
// Writes bundleFolder/Data whose scenes are the rendered demo levels of those names in their
// order, each followed by the level it loads by name (DemoLevel::next) when it loads one: the
// first one's objects in "mainData" after the managers and its assets in "sharedassets0.assets",
// scene n after it in "level<n - 1>" with "sharedassets<n>.assets".
bool BuildDemoLevelFolder(const std::string& bundleFolder, const std::vector<std::string>& levelNames,
                          std::string& error);
// The folder of one level (with the one it loads, as scene 1).
inline bool BuildDemoLevelFolder(const std::string& bundleFolder, const std::string& levelName, std::string& error)
{
    return BuildDemoLevelFolder(bundleFolder, std::vector<std::string>{levelName}, error);
}
// The intro movie the game's first scene plays, "Data/Raw/QvLogoMov.mov" (Ogg Theora, two
// seconds); both folders above hold it.
bool WriteIntroMovie(const std::string& bundleFolder, std::string& error);
} // namespace databuilder
