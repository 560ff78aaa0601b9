// Writes a data folder into a bundle folder: by default the demo's, <bundle>/Data with
// "mainData", "sharedassets0.assets", "level0" and "sharedassets1.assets" and the rendered
// levels after them; with -scene one rendered demo level alone, the folder's first and only
// scene (tools/databuilder/DemoDataLevels.h), or with -scene again and again those levels in
// their order; with -race the race bundle's (tools/databuilder/RaceData.h); with -game the game's
// bundle (tools/databuilder/GameData.h). A relative bundle folder is taken from the current
// folder, and the folders it needs are made. -server gives the game server's and the
// display-name service's base ("https://host:port", or "http://" to this machine) that the
// folder's "WebSettings" names, in place of the build's.
//
//   ormel_databuilder [-server <base>] [-game | -race | -scene <level> [-scene <level> ...]] <bundle folder>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/DemoDataLevels.h"
#include "tools/databuilder/GameData.h"
#include "tools/databuilder/RaceData.h"

int main(int argc, char** argv)
{
    const char* bundle = nullptr;
    std::vector<std::string> scenes;
    bool race = false;
    bool game = false;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i)
    {
        if (std::strcmp(argv[i], "-race") == 0)
            race = true;
        else if (std::strcmp(argv[i], "-game") == 0)
            game = true;
        else if (std::strcmp(argv[i], "-scene") == 0 && i + 1 < argc)
            scenes.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "-server") == 0 && i + 1 < argc)
        {
            usage = !databuilder::SetServerBases(argv[++i]);
            if (usage)
                std::fprintf(stderr, "ormel_databuilder: -server wants a scheme, a host and a port alone\n");
        }
        else if (argv[i][0] != '-' && bundle == nullptr)
            bundle = argv[i];
        else
            usage = true;
    }
    if (usage || bundle == nullptr || (int)race + (int)game + (int)!scenes.empty() > 1)
    {
        std::fprintf(stderr, "usage: %s [-server <base>] [-game | -race | -scene <level> [-scene <level> ...]] <bundle folder>\n",
                     argv[0]);
        return 2;
    }
    // The writers make folders below a folder that exists; a relative path's first folder would
    // have none above it.
    std::error_code absoluteError;
    const std::string bundleFolder = std::filesystem::absolute(bundle, absoluteError).lexically_normal().string();
    if (absoluteError)
    {
        std::fprintf(stderr, "ormel_databuilder: cannot resolve the bundle folder %s: %s\n", bundle,
                     absoluteError.message().c_str());
        return 1;
    }
    SetCommandLineArguments(argc, argv);
    databuilder::StartDataBuilderEngine();
    std::string error;
    bool built = game              ? databuilder::BuildGameDataFolder(bundleFolder, error)
                 : race            ? databuilder::BuildRaceDataFolder(bundleFolder, error)
                 : !scenes.empty() ? databuilder::BuildDemoLevelFolder(bundleFolder, scenes, error)
                                    : databuilder::BuildDemoDataFolder(bundleFolder, error);
    // The engine's threads end before the process does, whatever the build's outcome.
    EngineProcessTeardown();
    if (!built)
    {
        std::fprintf(stderr, "ormel_databuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
