// Writes a data folder into a bundle folder: by default the demo's, <bundle>/Data with
// "mainData", "sharedassets0.assets", "level0" and "sharedassets1.assets"; with -race the race
// bundle's (tools/databuilder/RaceData.h).
//
//   ormel_databuilder [-race] <bundle folder>

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "tools/databuilder/DemoData.h"
#include "tools/databuilder/RaceData.h"

int main(int argc, char** argv)
{
    const char* bundle = nullptr;
    bool race = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-race") == 0)
            race = true;
        else if (argv[i][0] != '-' && bundle == nullptr)
            bundle = argv[i];
        else
            bundle = nullptr, i = argc;
    }
    if (bundle == nullptr)
    {
        std::fprintf(stderr, "usage: %s [-race] <bundle folder>\n", argv[0]);
        return 2;
    }
    SetCommandLineArguments(argc, argv);
    databuilder::StartDataBuilderEngine();
    std::string error;
    bool built = race ? databuilder::BuildRaceDataFolder(bundle, error) : databuilder::BuildDemoDataFolder(bundle, error);
    if (!built)
    {
        std::fprintf(stderr, "ormel_databuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
