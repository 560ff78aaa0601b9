// The process's start-up sequence as main runs it, in this test's process: the environment,
// the engine and the script runtime ready, the system log's line, then the application's main
// function with the delegate class's name. And, in child processes, where the console's lines
// go with standard output a file and a pipe, and the uncaught-exception handler's line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/ShellStartup.h"
#include "Classes/iPhoneSensors.h"
#include "tests/Classes/TemporaryFolder.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "platform/apple/Exception.h"
#include "platform/apple/SharedApplication.h"
#include "platform/apple/SystemLog.h"
#include "platform/apple/SystemVersion.h"
#include "platform/apple/UserDefaults.h"

namespace shell_startup
{
namespace
{
struct StateAtApplicationMain
{
    bool called = false;
    std::string delegateClassName;
    bool engineSetUp = false;
    bool scriptsStarted = false;
    // Starts true because the test expects false; a value that was never recorded would fail.
    bool motion = true;
    bool sigpipeIgnored = false;
    bool controllers = false;
    std::string configHome;
    std::string argument;
    std::vector<std::string> systemLog;
    apple::OSVersionFlags flags;
};
StateAtApplicationMain s_State;

// Takes its snapshot at the moment control would pass to the delegate. The 7 is arbitrary but
// nonzero, so the test can see OrmelMain hand the result back.
int RecordingApplicationMain(int, char**, const char* delegateClassName)
{
    s_State.called = true;
    s_State.delegateClassName = delegateClassName;
    s_State.engineSetUp = IsEngineProcessSetUp();
    s_State.scriptsStarted = IsScriptRuntimeStarted();
    s_State.motion = IsMotionFeatureEnabled();
    struct sigaction action = {};
    // A null new action only queries the present handler and changes nothing.
    sigaction(SIGPIPE, nullptr, &action);
    s_State.sigpipeIgnored = action.sa_handler == SIG_IGN;
    s_State.controllers = IsGameControllerFrameworkLoaded();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    s_State.configHome = config != nullptr ? config : "";
    s_State.argument = GetFirstValueForCommandLineArgument("bundle");
    s_State.systemLog = apple::RecordedSystemLog();
    s_State.flags = apple::GetOSVersionFlags();
    return 7;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// In a child with standard output on the path (a file) or on a pipe drained into the path:
// the environment prepared, then one engine line. The child writes what the system log got
// into the log path.
void RunConsoleChild(const std::string& outputPath, const std::string& logPath, bool pipe)
{
    // Text still buffered at the fork would be copied into the child and written again into the
    // output under test.
    std::fflush(stdout);
    int fds[2] = {-1, -1};
    if (pipe)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_EQ(::pipe(fds), 0);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        int target = pipe ? fds[1] : open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Redirected before PrepareShellEnvironment, so the start-up code meets the file or the
        // pipe as descriptor 1.
        dup2(target, STDOUT_FILENO);
        if (pipe)
            close(fds[0]);
        apple::StartRecordingSystemLog();
        PrepareShellEnvironment();
        PrintConsole("engine line %d\n", 42);
        // Needed because _exit does not flush stdio buffers; the line would be lost.
        std::fflush(stdout);
        std::ofstream log(logPath);
        for (const std::string& line : apple::RecordedSystemLog())
            log << line << "|";
        log.close();
        // Leaves without running the destructors and exit handlers copied from the test process,
        // which is also why the log is closed by hand.
        _exit(0);
    }
    if (pipe)
    {
        // While the parent holds a write end, read never reports the end and the loop below would
        // hang.
        close(fds[1]);
        std::ofstream output(outputPath);
        char buffer[256];
        ssize_t got;
        // Drained before waitpid, so a child that fills the pipe cannot block while the parent
        // waits for it.
        while ((got = read(fds[0], buffer, sizeof(buffer))) > 0)
            output.write(buffer, got);
        close(fds[0]);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// At file scope because the handler is a plain function and can capture nothing.
std::vector<std::string> s_EarlierHandled;
void EarlierHandler(const apple::NSException& exception)
{
    s_EarlierHandled.push_back(exception.reason);
}
} // namespace

TEST(ShellStartup, MainPreparesStartsTheEngineAndScriptsLogsAndThenHandsOverToTheDelegate)
{
    TemporaryFolder home;
    apple::SetHomeDirectory(home.path);
    // Preferences an earlier run kept in the config folder of the launch.
    TemporaryFolder launchConfig;
    std::filesystem::create_directories(launchConfig.path + "/ormel");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // start-up looks for it.
    std::ofstream(launchConfig.path + "/ormel/UserDefaults") << "OrmelUserDefaults 1\ni\tlaps\t-3\n";
    setenv("XDG_CONFIG_HOME", launchConfig.path.c_str(), 1);
    apple::SetSystemVersionText("8.1.3");
    apple::StartRecordingSystemLog();
    char program[] = "ormel_player";
    char option[] = "-bundle";
    char value[] = "/bundle";
    char* argv[] = {program, option, value, nullptr};
    // Reset to the default, so an ignored SIGPIPE seen later is the start-up's doing.
    signal(SIGPIPE, SIG_DFL);
    EXPECT_FALSE(IsEngineProcessSetUp());

    EXPECT_EQ(OrmelMain(3, argv, RecordingApplicationMain), 7);
    ASSERT_TRUE(s_State.called);
    EXPECT_EQ(s_State.delegateClassName, "OmnitureAnalyticsPlugin");
    EXPECT_TRUE(s_State.engineSetUp);
    EXPECT_TRUE(s_State.scriptsStarted);
    EXPECT_FALSE(s_State.motion);
    EXPECT_TRUE(s_State.sigpipeIgnored);
    EXPECT_TRUE(s_State.controllers);
    EXPECT_EQ(s_State.configHome, home.path + "/Documents");
    EXPECT_EQ(s_State.argument, "/bundle");
    ASSERT_EQ(s_State.systemLog.size(), 1u);
    // rfind from position 0 tests the prefix only; the hexadecimal digits after 0x are left open.
    EXPECT_EQ(s_State.systemLog[0].rfind("-> registered brevix modules 0x", 0), 0u) << s_State.systemLog[0];
    EXPECT_EQ(s_State.systemLog[0].back(), '\n');
    // Taken from the version at start-up: 8.1.3 is past 8.1 and short of 8.2.
    EXPECT_TRUE(s_State.flags.atLeast60 && s_State.flags.atLeast70 && s_State.flags.atLeast80 && s_State.flags.atLeast81);
    EXPECT_FALSE(s_State.flags.atLeast82);
    apple::StopRecordingSystemLog();
    // Still read from where they were, and written to the new folder.
    EXPECT_EQ(apple::GetUserDefaultsPath(), home.path + "/Documents/ormel/UserDefaults");
    // The default of 0 differs from the stored -3, so a missed earlier file would show.
    EXPECT_EQ(PlayerPrefsGetInt("laps", 0), -3);
    EXPECT_TRUE(PlayerPrefsSetInt("laps", 4));
    EXPECT_TRUE(std::filesystem::exists(home.path + "/Documents/ormel/UserDefaults"));
    // Both paths are cleared because they lie in folders removed when this test ends.
    apple::SetUserDefaultsEarlierPath("");
    apple::SetHomeDirectory("");
}

TEST(ShellStartup, TheVersionFlagsCompareNumerically)
{
    struct Case
    {
        const char* version;
        // In the order 6.0, 7.0, 8.0, 8.1, 8.2. "10.0" is the telling case: compared as text it
        // would sort before "6.0", and every flag would be false.
        bool flags[5];
    } cases[] = {{"5.1.1", {false, false, false, false, false}},
                 {"7.1", {true, true, false, false, false}},
                 {"8.2", {true, true, true, true, true}},
                 {"10.0", {true, true, true, true, true}}};
    for (const Case& test : cases)
    {
        apple::SetSystemVersionText(test.version);
        // Run again for each case, since the flags are taken from the version text at this step.
        PrepareShellEnvironment();
        const apple::OSVersionFlags& flags = apple::GetOSVersionFlags();
        bool got[5] = {flags.atLeast60, flags.atLeast70, flags.atLeast80, flags.atLeast81, flags.atLeast82};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], test.flags[i]) << test.version << " flag " << i;
    }
    SetConsoleOutputHook(nullptr);
}

TEST(ShellStartup, ConsoleLinesReachTheSystemLogOnlyWhenStandardOutputIsNoFile)
{
    TemporaryFolder folder;
    std::string output = folder.path + "/output", log = folder.path + "/log";
    RunConsoleChild(output, log, false);
    // The leading newline is in standard output in both runs, while the system log's record starts
    // with the line itself.
    EXPECT_EQ(ReadWhole(output), "\nengine line 42\n");
    EXPECT_EQ(ReadWhole(log), "");
    RunConsoleChild(output, log, true);
    EXPECT_EQ(ReadWhole(output), "\nengine line 42\n");
    EXPECT_EQ(ReadWhole(log), "engine line 42\n|");
}

TEST(ShellStartup, AnUncaughtExceptionIsLoggedThenTheEarlierHandlerCalledOnce)
{
    s_EarlierHandled.clear();
    // Installed first, so that the shell's handler finds it as the one to pass the exception on
    // to.
    apple::NSSetUncaughtExceptionHandler(EarlierHandler);
    InstallUncaughtExceptionHandler();
    // Installed again by a second start-up: still one earlier handler, never itself.
    InstallUncaughtExceptionHandler();
    apple::StartRecordingSystemLog();
    apple::ReportUncaughtException(apple::NSException{"NSRangeException", "index 3 beyond bounds", {"0 a", "1 b"}});
    // One record holds name, reason and call stack, with a newline before each stack entry and
    // none at the end.
    EXPECT_EQ(apple::RecordedSystemLog(),
              std::vector<std::string>{"Uncaught exception: NSRangeException: index 3 beyond bounds\n0 a\n1 b"});
    EXPECT_EQ(s_EarlierHandled, std::vector<std::string>{"index 3 beyond bounds"});
    apple::StopRecordingSystemLog();
    apple::NSSetUncaughtExceptionHandler(nullptr);
}

} // namespace shell_startup
