#pragma once
// Which files hold a level asked for by name or build index, and the name of the loaded
// level, as Application.LoadLevelAsync and Application.loadedLevelName see them.

#include <string>

// index -1 loads by name: a level streamed from an asset bundle ("BuildPlayer-<name>",
// known to the persistent manager) first, then the build's scene of that name. A build
// level's file must exist in the data folder. On success the outputs name the level file,
// its shared assets and the build index (-1 for a bundle level, whose name becomes the
// pending level name). Otherwise the outputs stay empty and -1, "Level '<name>' (<index>)
// couldn't be loaded because it has not been added to the build settings. ..." is
// reported and the answer is false.
bool ResolveLevelFiles(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                       int& levelIndex);

// The build settings' name of the loaded level, or the bundle level's name, or empty.
std::string GetLoadedLevelName();
