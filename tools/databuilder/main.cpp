// Writes the demo data folder into a bundle folder: <bundle>/Data with "mainData",
// "sharedassets0.assets", "level0" and "sharedassets1.assets".
//
//   ormel_databuilder <bundle folder>

#include <cstdio>
#include <string>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "tools/databuilder/DemoData.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
    {
        std::fprintf(stderr, "usage: %s <bundle folder>\n", argv[0]);
        return 2;
    }
    SetCommandLineArguments(argc, argv);
    databuilder::StartDataBuilderEngine();
    std::string error;
    if (!databuilder::BuildDemoDataFolder(argv[1], error))
    {
        std::fprintf(stderr, "ormel_databuilder: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
