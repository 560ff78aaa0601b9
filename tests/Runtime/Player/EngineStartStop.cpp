// A program that starts the engine and ends it at once, as short-lived tools do:
//
//   ormel_engine_start_stop [-player]
//
// The classes, their graphics pass and the job scheduler start (with -player, the player's
// start-up with its graphics device and its quit before the engine's shutdown). Then the
// engine's shutdown runs and the program returns. Status 3 when a thread of the engine
// ("Ormel..." to the platform) is still there after the shutdown. The test runs it without
// -player: the graphics driver's own threads, still there at exit, sometimes make the leak
// checker's thread tracer fail.

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "support/EngineStart.h"

namespace
{
std::vector<std::string> EngineThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line.rfind("Ormel", 0) == 0)
            names.push_back(line);
    }
    return names;
}

// A joined thread has finished its work, but the kernel lists it among the process's tasks
// until it has left completely, a moment after the join returned: a thread is counted as
// still there only when it is listed for a second after the shutdown. One the shutdown did not
// end (a worker waiting for jobs) stays listed.
int CountEngineThreads()
{
    std::vector<std::string> names = EngineThreadNames();
    for (int look = 0; look < 100 && !names.empty(); ++look)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        names = EngineThreadNames();
    }
    for (const std::string& name : names)
        std::fprintf(stderr, "thread '%s' is still there\n", name.c_str());
    return (int)names.size();
}
} // namespace

int main(int argc, char** argv)
{
    const bool player = argc > 1 && std::strcmp(argv[1], "-player") == 0;
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    if (player)
    {
        // The player's start-up without a data folder reports what it makes from code.
        SetConsoleOutputHook([](int, const char*, va_list) { return 0; });
        StartScriptRuntime();
        new PathNamePersistentManager();
        InitializeEngine();
        InitializeGfxDevice();
        PlayerInitEngineGraphics();
        PlayerQuit(true, true);
        SetConsoleOutputHook(nullptr);
    }
    else
    {
        ormel::bench::StartEngineWithClasses();
        CreateJobScheduler(2);
    }
    EngineProcessTeardown();
    return CountEngineThreads() == 0 ? 0 : 3;
}
