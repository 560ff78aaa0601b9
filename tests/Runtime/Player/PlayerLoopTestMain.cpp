// The player loop's tests run on an engine started by the player's own start-up: the
// script runtime, every class, the managers (made from code: there is no data folder)
// and the graphics pass. The first version line is kept for the tests to look at. At the
// end the player quits, and no thread the engine started may outlive the quit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/GlobalManagerLoading.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

std::string g_StartupConsole;

namespace
{
int CountThreadsNamed(const std::string& name)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            ++count;
    }
    return count;
}
}

int main(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    new PathNamePersistentManager();
    {
        ConsoleCapture console;
        InitializeEngine();
        InitializeEngineGraphics();
        g_StartupConsole = console.GetText();
        PlayerLoadGlobalManagers("mainData");
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    // The quit joins every thread the engine started: the job scheduler's workers and the
    // loading thread, which a collection of unused assets starts.
    ConsoleCapture quiet;
    AsyncOperationRelease(CreateUnloadUnusedAssetsOperation());
    GetPreloadManager().WaitForAll();
    int before = CountThreadsNamed("OrmelPreload");
    PlayerQuit(true, true);
    int after = CountThreadsNamed("OrmelWorker") + CountThreadsNamed("OrmelPreload");
    if (before != 1 || after != 0)
    {
        std::fprintf(stderr, "loading threads before the quit: %d; engine threads after it: %d\n", before, after);
        result = 1;
    }
    EngineProcessTeardown();
    return result;
}
