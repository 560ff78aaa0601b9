#include "Classes/ShellStartup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/OmnitureAnalyticsPlugin.h"
#include "Classes/iPhoneSensors.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "platform/apple/Application.h"
#include "platform/apple/Exception.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemLog.h"
#include "platform/apple/SystemVersion.h"
#include "platform/apple/UserDefaults.h"

namespace
{
apple::NSUncaughtExceptionHandler s_PreviousExceptionHandler = nullptr;
// Its address goes to the system log at start-up, as the sign that the modules are in.
const int s_RegisteredModulesMark = 0;

// Native script modules would register here; the player links none of its own.
void RegisterBrevixModules()
{
}
} // namespace

const char* GetDelegateClassName()
{
    RegisterShellDelegateClasses();
    return apple::GetOverriddenAppDelegateName("OrmelAppController");
}

void LogUncaughtException(const apple::NSException& exception)
{
    std::string stack;
    for (const std::string& symbol : exception.callStackSymbols)
    {
        if (!stack.empty())
            stack += '\n';
        stack += symbol;
    }
    apple::NSLog("Uncaught exception: %@: %@\n%@", exception.name.c_str(), exception.reason.c_str(), stack.c_str());
    if (s_PreviousExceptionHandler != nullptr)
        s_PreviousExceptionHandler(exception);
}

void InstallUncaughtExceptionHandler()
{
    apple::NSUncaughtExceptionHandler current = apple::NSGetUncaughtExceptionHandler();
    // Installed twice, it must not become its own earlier handler.
    if (current != LogUncaughtException)
        s_PreviousExceptionHandler = current;
    apple::NSSetUncaughtExceptionHandler(LogUncaughtException);
}

int ForwardConsoleToSystemLog(int, const char* format, va_list arguments)
{
    apple::NSLogv(format, arguments);
    return 1;
}

void PrepareShellEnvironment()
{
    InstallUncaughtExceptionHandler();
    apple::UpdateOSVersionFlags();
    // A seekable file keeps the console's lines to itself; a pipe or a terminal loses them
    // once nobody reads it, so the system log gets them too.
    std::fputc('\n', stdout);
    if (std::ftell(stdout) < 0)
        SetConsoleOutputHook(ForwardConsoleToSystemLog);
    std::string earlierDefaults = apple::DefaultUserDefaultsPath();
    std::string documents = apple::NSHomeDirectory() + "/Documents";
    setenv("XDG_CONFIG_HOME", documents.c_str(), 1);
    // The preferences move with the config folder; those the player kept before stay readable.
    if (earlierDefaults != apple::DefaultUserDefaultsPath())
        apple::SetUserDefaultsEarlierPath(earlierDefaults);
    LoadGameControllerFramework();
}

int StartEngineProcess(int argc, char** argv)
{
    EngineProcessSetup();
    SetCommandLineArguments(argc, argv);
    return 1;
}

int OrmelMain(int argc, char** argv, ApplicationMainFunction applicationMain)
{
    PrepareShellEnvironment();
    if (!StartEngineProcess(argc, argv))
        return -1;
    StartScriptRuntime();
    RegisterBrevixModules();
    apple::NSLog("-> registered brevix modules %p\n", (const void*)&s_RegisteredModulesMark);
    DisableMotionFeature();
    std::signal(SIGPIPE, SIG_IGN);
    return applicationMain(argc, argv, GetDelegateClassName());
}
