// The player program: the engine process and the script runtime start before anything
// else, then the application runs its frames until the quit.
//
//   ormel_player [-batchmode] [-bundle <folder>]
//
// The bundle folder holds "Data" with "mainData" and the level files; by default it is the
// program's folder. -batchmode runs without a window, as does a machine without a display.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/OrmelAppController.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"

namespace
{
std::string s_BundlePath;

std::string BundlePath()
{
    return s_BundlePath;
}
}

int main(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    std::signal(SIGPIPE, SIG_IGN);

    s_BundlePath = GetFirstValueForCommandLineArgument("bundle");
    if (!s_BundlePath.empty())
    {
        // The engine's files are found below the data folder, which must be absolute as an
        // application bundle's is.
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(s_BundlePath, error);
        if (!error)
            s_BundlePath = absolute.lexically_normal().string();
        PlatformFolders folders = {};
        folders.applicationBundlePath = BundlePath;
        SetPlatformFolders(folders);
    }
    else
        s_BundlePath = DeletePathLastComponent(GetDataPath());

    bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    return RunOrmelApplication(s_BundlePath, !HasCommandLineArgument("batchmode") && hasDisplay);
}
