// The player loop's tests run on an engine started by the player's own start-up: the
// script runtime, every class, the managers (made from code: there is no data folder)
// and the graphics pass. The first version line is kept for the tests to look at. At the
// end the player quits, and no thread the engine started may outlive the quit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "support/TestMain.h"

std::string g_StartupConsole;
std::vector<std::string> g_EngineSteps;
PlayerLoopHooks g_StartupLoopHooks;

namespace
{
// The shader language's start-up and clean-up are the player's own calls: the steps around
// them also record whether its global sheet exists.
void RecordShaderLanguage()
{
    const bool up = Glintmark::PeekGlobalProperties() != nullptr;
    g_EngineSteps.push_back(up ? "shader language up" : "shader language down");
}
#define RECORD_ENGINE_STEP(name) GetPlayerEngineHooks().name = [] { g_EngineSteps.push_back(#name); }
#define RECORD_ENGINE_STEP_AND_SHADERS(name) \
    GetPlayerEngineHooks().name = [] { \
        g_EngineSteps.push_back(#name); \
        RecordShaderLanguage(); \
    }
void RecordEngineSteps()
{
    RECORD_ENGINE_STEP(CreateTemporaryRenderTexturePoolHook);
    RECORD_ENGINE_STEP(CreateIMGUIManagerHook);
    RECORD_ENGINE_STEP_AND_SHADERS(LoadBuiltinShadersHook);
    RECORD_ENGINE_STEP(SendHardwareReportHook);
    RECORD_ENGINE_STEP(SetGUIDefaultFontHook);
    RECORD_ENGINE_STEP(TextLayoutCacheClearHook);
    RECORD_ENGINE_STEP(ReleaseTemporaryRenderTexturesHook);
    RECORD_ENGINE_STEP(MaterialCleanupHook);
    RECORD_ENGINE_STEP_AND_SHADERS(ReleaseScreenshotStateHook);
    RECORD_ENGINE_STEP_AND_SHADERS(DestroyTemporaryRenderTexturePoolHook);
    RECORD_ENGINE_STEP(DestroyIMGUIManagerHook);
}
#undef RECORD_ENGINE_STEP_AND_SHADERS
#undef RECORD_ENGINE_STEP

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

ORMEL_TEST_MAIN(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    new PathNamePersistentManager();
    RecordEngineSteps();
    {
        ConsoleCapture console;
        InitializeEngine();
        InitializeGfxDevice();
        // Every manager is made from code: there is no mainData.
        PlayerInitEngineGraphics();
        g_StartupConsole = console.GetText();
    }
    // The loop tests replace the hooks; what start-up installed is kept for a look.
    g_StartupLoopHooks = GetPlayerLoopHooks();
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    // The quit joins every thread the engine started: the job scheduler's workers and the
    // loading thread, which a collection of unused assets starts.
    ConsoleCapture quiet;
    AsyncOperationRelease(CreateUnloadUnusedAssetsOperation());
    GetPreloadManager().WaitForAll();
    int before = CountThreadsNamed("OrmelPreload");
    g_EngineSteps.clear();
    PlayerQuit(true, true);
    int after = CountThreadsNamed("OrmelWorker") + CountThreadsNamed("OrmelPreload");
    if (before != 1 || after != 0)
    {
        std::fprintf(stderr, "loading threads before the quit: %d; engine threads after it: %d\n", before, after);
        result = 1;
    }
    // The neighbours' clean-up steps, at their points of the clean-up.
    const std::vector<std::string> cleanup = {
        "TextLayoutCacheClearHook",  "TextLayoutCacheClearHook",   "ReleaseTemporaryRenderTexturesHook",
        "MaterialCleanupHook",       "ReleaseScreenshotStateHook", "shader language up",
        "DestroyTemporaryRenderTexturePoolHook", "shader language down", "DestroyIMGUIManagerHook"};
    if (g_EngineSteps != cleanup)
    {
        std::fprintf(stderr, "the clean-up steps of the neighbours ran out of order\n");
        result = 1;
    }
    EngineProcessTeardown();
    return result;
}
