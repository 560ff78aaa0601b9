// Application.RegisterLogCallback: a script handler that hears what the engine logs, with
// the message, its stack trace and its kind, before the console line; only main-thread
// messages unless the hook is threaded; never re-entered; its exceptions end in the hook.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Brevix/ScriptingManager.h"
#include "Runtime/Brevix/ScriptingRuntime.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Application/ApplicationTestSupport.h"

using namespace apptest;
using OrmelEngine::Application;
using ScriptLogType = OrmelEngine::LogType;

namespace
{
// Everything heard and printed, in order: "heard <type> <message> | <trace>" and
// "console <line>". Written by one thread at a time in these tests.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// Log handlers of script code.
struct LogHandlers : brevix::Object
{
    static void Heard(brevix::String* condition, brevix::String* stackTrace, ScriptLogType type)
    {
        Events().push_back("heard " + std::to_string(static_cast<int>(type)) + " " + U(condition) + " | " +
                           U(stackTrace));
    }
    // Logs from inside the handler.
    static void Echoes(brevix::String* condition, brevix::String* stackTrace, ScriptLogType type)
    {
        Heard(condition, stackTrace, type);
        OrmelEngine::Debug::Log(S("echo of " + U(condition)));
    }
    static void Throws(brevix::String* condition, brevix::String* stackTrace, ScriptLogType type)
    {
        Heard(condition, stackTrace, type);
        brevix::Raise(brevix::InvalidOperationException::StaticClass(), "the handler failed");
    }
    BREVIX_CLASS(LogHandlers)
};
} // namespace

BREVIX_DEFINE_CLASS(LogHandlers, brevix::Object, bridgetest::kImage, "Tests", "LogHandlers", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&LogHandlers::Heard>("Heard", kMethodPublic, {"condition", "stackTrace", "type"});
    d.AddMethod<&LogHandlers::Echoes>("Echoes", kMethodPublic, {"condition", "stackTrace", "type"});
    d.AddMethod<&LogHandlers::Throws>("Throws", kMethodPublic, {"condition", "stackTrace", "type"});
}

namespace
{
Application::LogCallback* Handler(const char* method)
{
    const brevix::Method* found = brevix::ClassFindMethod(LogHandlers::StaticClass(), method, 3, 0);
    return brevix::NewDelegate<Application::LogCallback>(nullptr, found);
}

int RecordConsole(int, const char* format, va_list arguments)
{
    char line[1024];
    vsnprintf(line, sizeof(line), format, arguments);
    Events().push_back(std::string("console ") + line);
    return 0;
}

class ScriptLogHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Events().clear();
        SetConsoleOutputHook(RecordConsole);
    }
    void TearDown() override
    {
        Application::RegisterLogCallback(nullptr);
        SetConsoleOutputHook(nullptr);
    }

    static std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        for (const std::string& event : Events())
            if (event.rfind("heard ", 0) == 0)
                heard.push_back(event);
        return heard;
    }
};
} // namespace

TEST_F(ScriptLogHandler, TheHandlerHearsEachMessageWithItsTraceAndKindBeforeTheConsole)
{
    Application::RegisterLogCallback(Handler("Heard"));
    ReportLogMessage("engine error", 0, "", 1, kLogModeError, 0, 0);
    ReportLogMessage("engine warning", 0, "", 2, kLogModeWarning, 0, 0);
    ReportLogMessage("engine assertion", 0, "", 3, kLogModeAssert, 0, 0);
    ReportLogMessage("engine message", 0, "", 4, kLogModeInfo, 0, 0);
    ReportLogMessage("engine exception", 0, "", 5, kLogModeException, 0, 0);
    ASSERT_EQ(Events().size(), 10u);
    const char* expected[] = {"heard 0 engine error | ", "heard 2 engine warning | ", "heard 1 engine assertion | ",
                              "heard 3 engine message | ", "heard 4 engine exception | "};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Events()[2 * i], expected[i]);
        EXPECT_EQ(Events()[2 * i + 1].rfind("console engine ", 0), 0u) << Events()[2 * i + 1];
    }

    // A script's message comes with the script stack, cleaned as the log prints it.
    Events().clear();
    OrmelEngine::Debug::Log(S("from a script"));
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].rfind("heard 3 from a script | OrmelEngine.Debug:Log(Object)\n", 0), 0u) << Heard()[0];

    // Replacing the handler changes only who hears.
    Application::RegisterLogCallback(Handler("Echoes"));
    Events().clear();
    ReportLogMessage("second handler", 0, "", 6, kLogModeInfo, 0, 0);
    EXPECT_EQ(Heard(), std::vector<std::string>{"heard 3 second handler | "});
}

TEST_F(ScriptLogHandler, AMessageTheHandlerLogsIsDroppedAndNeverReachesItAgain)
{
    Application::RegisterLogCallback(Handler("Echoes"));
    LogRecorder log;
    SetConsoleOutputHook(RecordConsole);
    ReportLogMessage("outer", 0, "", 1, kLogModeInfo, 0, 0);
    EXPECT_EQ(Heard(), std::vector<std::string>{"heard 3 outer | "});
    ASSERT_EQ(log.Count(), 1u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "outer");
}

TEST_F(ScriptLogHandler, AnExceptionOfTheHandlerEndsInTheHookAndLeavesNoLogLine)
{
    Application::RegisterLogCallback(Handler("Throws"));
    LogRecorder log;
    SetConsoleOutputHook(RecordConsole);
    ReportLogMessage("first", 0, "", 1, kLogModeInfo, 0, 0);
    ReportLogMessage("second", 0, "", 2, kLogModeError, 0, 0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"heard 3 first | ", "heard 0 second | "}));
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    for (const std::string& event : Events())
        EXPECT_EQ(event.find("the handler failed"), std::string::npos) << event;
}

TEST_F(ScriptLogHandler, NullRemovesTheHookAndWithoutAScriptManagerTheHookDoesNothing)
{
    Application::RegisterLogCallback(Handler("Heard"));
    Application::RegisterLogCallback(nullptr);
    EXPECT_EQ(Application::s_LogCallback, nullptr);
    // The engine no longer calls into scripts: even a handler stored behind the API's back
    // hears nothing.
    Application::s_LogCallback = Handler("Heard");
    ReportLogMessage("unheard", 0, "", 1, kLogModeInfo, 0, 0);
    EXPECT_TRUE(Heard().empty());

    Application::RegisterLogCallback(Handler("Heard"));
    Object* manager = GetManagerFromContext(kBrevixManagerSlot);
    SetManagerInContext(kBrevixManagerSlot, nullptr);
    ReportLogMessage("no script manager", 0, "", 2, kLogModeInfo, 0, 0);
    SetManagerInContext(kBrevixManagerSlot, manager);
    EXPECT_TRUE(Heard().empty());

    // With the handler gone, the script side's entry point does nothing.
    Application::s_LogCallback = nullptr;
    Application::CallLogCallback(S("direct"), S(""), ScriptLogType::Log);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(ScriptLogHandler, MessagesOfOtherThreadsReachTheHandlerOnlyWhenTheHookIsThreaded)
{
    auto logOnAnotherThread = [](const char* message) {
        std::thread thread([message] {
            // As the loading thread does: attached to the script runtime while it lives.
            AttachNativeThreadToScripts();
            ReportLogMessage(message, 0, "", 1, kLogModeWarning, 0, 0);
            DetachNativeThreadFromScripts();
        });
        thread.join();
    };

    Application::RegisterLogCallback(Handler("Heard"));
    logOnAnotherThread("not threaded");
    EXPECT_TRUE(Heard().empty());

    Application::SetLogCallbackDefined(true, true);
    logOnAnotherThread("threaded");
    EXPECT_EQ(Heard(), std::vector<std::string>{"heard 2 threaded | "});

    // A thread the script runtime does not know cannot run script code: nothing is heard.
    Events().clear();
    std::thread stranger([] { ReportLogMessage("stranger", 0, "", 1, kLogModeWarning, 0, 0); });
    stranger.join();
    EXPECT_TRUE(Heard().empty());
}
