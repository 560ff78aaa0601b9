#include "support/GameProcess.h"

#include <csignal>
#include <cstdarg>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "platform/apple/GLESContext.h"
#include "platform/script_runtime/Runtime.h"

namespace ormel::support
{
namespace
{
double s_Clock = 0.0;

double GameClock()
{
    return s_Clock;
}

int Quiet(int, const char*, va_list)
{
    return 0;
}
} // namespace

void StartGameProcess(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    StartScriptRuntime();
    new PathNamePersistentManager();
    SetConsoleOutputHook(Quiet);
    InitializeEngine();
    InitializeGfxDevice();
    PlayerInitEngineGraphics();
    // The scripts the data folder would name: the engine's script API and the game's.
    BrevixManager& scripts = *GetBrevixManagerPtr();
    scripts.GetAssemblyNames() = {"OrmelEngine.dll", "Game.dll"};
    scripts.AfterLoad(kAfterLoadDefault);
    SetConsoleOutputHook(nullptr);
    SetIsWorldPlaying(true);
    // As the shell's start-up does: a write to a connection the peer has closed fails instead of
    // ending the process. The web connections run with the transfer library's signals off, and
    // OpenSSL writes to its sockets without MSG_NOSIGNAL, both in the client and in the loopback
    // servers the tests run in the same process.
    std::signal(SIGPIPE, SIG_IGN);
}

void StartGameTestProcess(int argc, char** argv)
{
    apple::SetHeadlessGLESSurfaceSize(kUnreadSurfaceSide, kUnreadSurfaceSide);
    StartGameProcess(argc, argv);
}

void EndGameProcess()
{
    // What the scripts let go of is finalized before the engine goes: handles of coroutines
    // that scripts started own the coroutines' records.
    for (int pass = 0; pass < 2; ++pass)
    {
        brevix::Collect();
        brevix::RunPendingFinalizers();
    }
    SetConsoleOutputHook(Quiet);
    PlayerQuit(true, true);
    SetConsoleOutputHook(nullptr);
    EngineProcessTeardown();
}

void RestartGameClock()
{
    ResetPlayerLoopState();
    TimeManager::SetRealtimeClock(GameClock);
    s_Clock = 0.0;
    TimeManager& time = GetTimeManager();
    time.SetTimeScale(1.0f);
    time.SetFixedDeltaTime(0.02f);
    time.ResetTime();
    // The first frame keeps the time at 0 and the resume frame advances it by one fixed step;
    // from then on game time is the clock's.
    RunFrame(0.0);
    RunFrame(0.02);
}

void RunFrame(double seconds)
{
    s_Clock += seconds;
    PlayerLoop();
    // As the shell's frame step: finalizers of script objects run between frames.
    brevix::RunPendingFinalizers();
}

void RunFor(double seconds, double frame)
{
    double end = GetTimeManager().GetCurTime() + seconds - frame * 0.5;
    while (GetTimeManager().GetCurTime() < end)
        RunFrame(frame);
}
} // namespace ormel::support
