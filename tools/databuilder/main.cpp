// Writes a data folder into a bundle folder: by default the demo's, <bundle>/Data with
// "mainData", "sharedassets0.assets", "level0" and "sharedassets1.assets" and the rendered
// levels after them; with -scene one rendered demo level alone, the folder's first and only
// scene (tools/databuilder/DemoDataLevels.h), or with -scene again and again those levels in
// their order; with -race the race bundle's (tools/databuilder/RaceData.h).
//
//   ormel_databuilder [-race | -scene <level> [-scene <level> ...]] <bundle folder>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/RaceData.h"

int main(int argc, char** argv)
{
    const char* bundle = nullptr;
    std::vector<std::string> scenes;
    bool race = false;
    bool usage = false;
    for (int i = 1; i < argc && !usage; ++i)
    {
        if (std::strcmp(argv[i], "-race") == 0)
            race = true;
        else if (std::strcmp(argv[i], "-scene") == 0 && i + 1 < argc)
            scenes.push_back(argv[++i]);
        else if (argv[i][0] != '-' && bundle == nullptr)
            bundle = argv[i];
        else
            usage = true;
    }
    if (usage || bundle == nullptr || (race && !scenes.empty()))
    {
        std::fprintf(stderr, "usage: %s [-race | -scene <level> [-scene <level> ...]] <bundle folder>\n", argv[0]);
        return 2;
    }
    SetCommandLineArguments(argc, argv);
    databuilder::StartDataBuilderEngine();
    std::string error;
    bool built = race            ? databuilder::BuildRaceDataFolder(bundle, error)
                 : !scenes.empty() ? databuilder::BuildDemoLevelFolder(bundle, scenes, error)
                                    : databuilder::BuildDemoDataFolder(bundle, error);
    // The engine's threads end before the process does, whatever the build's outcome.
    EngineProcessTeardown();
    if (!built)
    {
        std::fprintf(stderr, "ormel_databuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
