/*
 * Turns a level name or build index into the files to read, and reports the name of the level that
 * is loaded. Both halves meet in the shared level load state: resolving a bundle level leaves its
 * name there as pending, integration of a single load moves it to the loaded name, and the name
 * query reads it back. Build levels go through the build settings instead.
 */
#include "Runtime/Misc/LevelFiles.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Serialize/PersistentManager.h"

bool ResolveLevelFiles(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                       int& levelIndex)
{
    // name must not be the same string as either output, since it would be emptied here before the
    // lookups use it.
    levelPath.clear();
    sharedAssetsPath.clear();
    levelIndex = -1;
    if (index == -1)
    {
        std::string bundleLevel = "BuildPlayer-" + name;
        PersistentManager* persistent = GetPersistentManagerPtr();
        if (persistent != nullptr && persistent->IndexForPath(bundleLevel, false) >= 0)
        {
            levelPath = bundleLevel;
            sharedAssetsPath = bundleLevel + ".sharedAssets";
            GetLevelLoadState().pendingLevelName = name;
            return true;
        }
    }

    BuildSettings* build = GetBuildSettingsPtr();
    // A bundle level has already returned by now. An explicit index skips both lookups, and name
    // then serves the error message alone.
    if (index == -1 && build != nullptr)
        index = build->FindLevelIndexByName(name);
    std::string file = build != nullptr ? build->GetLevelDataFileName(index) : std::string();
    // Relative paths are the data folder's.
    if (!file.empty() && RegularFileExists(file))
    {
        levelPath = file;
        levelIndex = index;
        // Index 3 gives "sharedassets3.assets". The check above covers the level file, not this
        // one.
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    std::string message = FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the "
                                       "build settings.\nTo add a level to the build settings use the menu "
                                       "File->Build Settings...",
                                       name.c_str(), index);
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0);
    return false;
}

std::string GetLoadedLevelName()
{
    const LevelLoadState& state = GetLevelLoadState();
    // Index 0 is a real level, so the bundle name is considered for negative values alone.
    if (state.currentLevel >= 0)
    {
        BuildSettings* build = GetBuildSettingsPtr();
        return build != nullptr ? build->GetLevelNameAt(state.currentLevel) : std::string();
    }
    return state.loadedFromBundle ? state.loadedLevelName : std::string();
}
