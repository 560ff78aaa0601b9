// The player loop's tests run on an engine started by the player's own start-up: the
// script runtime, every class, the managers (made from code: there is no data folder)
// and the graphics pass. The first version line is kept for the tests to look at.

#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/GlobalManagerLoading.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

std::string g_StartupConsole;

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
    PlayerQuit(true, true);
    EngineProcessTeardown();
    return result;
}
