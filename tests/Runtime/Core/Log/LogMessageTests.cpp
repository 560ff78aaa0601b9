/*
 * Checks how a reported message is formatted, classified and passed on to the console, the script
 * callback, the observers and the listener. Recording functions stand in for these receivers and
 * append what they get to one shared record, which the tests read after reporting. The fixture
 * empties that record and installs the console recorder before each test; the other receivers are
 * attached by the tests that need them, and all are detached afterwards. The record has no lock,
 * so a test that logs from another thread joins it before going on.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
// Every hook of the log writer, recording what reached it.
struct Recorded
{
    std::vector<std::string> consoleLines;
    // Runs parallel to consoleLines: entry i is the level of line i.
    std::vector<int> consoleLevels;
    std::vector<std::string> scriptMessages;
    std::vector<LogType> scriptTypes;
    std::vector<std::string> observed;
    std::vector<std::string> listened;
    // What the console hook returns. Zero keeps the line off standard output, so the tests stay
    // quiet unless they set it.
    int hookResult = 0;
    bool logFromHook = false;
};

Recorded s_Recorded;

int RecordConsole(int level, const char* format, va_list arguments)
{
    // The argument list is valid only during this call, so the text is built now and the finished
    // string is kept.
    s_Recorded.consoleLines.push_back(FormatStringVA(format, arguments));
    s_Recorded.consoleLevels.push_back(level);
    // The outer report is still in progress at this point, so this makes a report from within a
    // report. It comes after the outer line has been stored.
    if (s_Recorded.logFromHook)
        ReportLogMessage("nested", 0, "", 1, kLogModeError, 0, 0);
    return s_Recorded.hookResult;
}

void RecordScript(const std::string& message, const std::string&, LogType type)
{
    s_Recorded.scriptMessages.push_back(message);
    s_Recorded.scriptTypes.push_back(type);
}

void RecordObserver(LogType, const char* format, va_list arguments)
{
    s_Recorded.observed.push_back(FormatStringVA(format, arguments));
}

void RecordListener(const char* text, int, const char*, int, uint32_t, int, int)
{
    s_Recorded.listened.push_back(text);
}

// Overwrites the traces, file and line through its references and leaves the message alone. The
// two traces differ so that a test can tell which one each receiver was given.
void AttachTraces(std::string&, std::string& scriptStackTrace, std::string& consoleStackTrace, int, std::string& file,
                  int& line, uint32_t, int)
{
    scriptStackTrace = "script trace";
    consoleStackTrace = "console trace";
    file = "Script.cs";
    line = 99;
}

class LogMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Recorded = Recorded();
        SetConsoleOutputHook(RecordConsole);
    }
    void TearDown() override
    {
        // Hooks outlive the test that set them; one left in place would receive the messages of
        // the next test.
        SetConsoleOutputHook(nullptr);
        SetScriptLogCallback(nullptr, false);
        SetReportLogCallback(nullptr);
        SetLogListener(nullptr);
        ClearLogObservers();
    }
};
}

TEST_F(LogMessageTest, ConsoleLinesJoinMessageTraceFileAndLine)
{
    testing::internal::CaptureStdout();
    // Takes out the recorder that SetUp installed, so the lines go to standard output, where the
    // capture finds them.
    SetConsoleOutputHook(nullptr);
    ReportLogMessage("hello", 0, "", 12, kLogModeError, 0, 0);
    // The error number is printed only when it is not zero, as "Error: 5 " ahead of the file name.
    ReportLogMessage("hello", 5, "", 12, kLogModeError, 0, 0);
    // Percent signs in a message must come out as written. Used as a format, this text would make
    // %n and %s read arguments that nobody passed.
    ReportLogMessage("100%n done %s", 0, "File.cpp", 3, kLogModeInfo, 0, 0);
    // Without traces this call puts the place on the message's own line and ends with one newline,
    // where ReportLogMessage starts a new line for it and adds a blank one.
    ReportLogMessageWithStackTrace("one line", nullptr, nullptr, 0, "a.cpp", 4, kLogModeError, 0, 0);
    ReportLogMessageWithStackTrace("one line", nullptr, nullptr, 7, "a.cpp", 4, kLogModeError, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "hello\n \n(Filename:  Line: 12)\n\n"
              "hello\n \n(Error: 5 Filename:  Line: 12)\n\n"
              "100%n done %s\n \n(Filename: File.cpp Line: 3)\n\n"
              "one line (Filename: a.cpp Line: 4)\n"
              "one line (Error: 7 Filename: a.cpp Line: 4)\n");
}

TEST_F(LogMessageTest, AHookReturningZeroKeepsTheLineOffStandardOutput)
{
    testing::internal::CaptureStdout();
    s_Recorded.hookResult = 0;
    ReportLogMessage("consumed", 0, "", 1, kLogModeError, 0, 0);
    s_Recorded.hookResult = 1;
    ReportLogMessage("shared", 0, "", 2, kLogModeError, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shared\n \n(Filename:  Line: 2)\n\n");
    // The hook sees both lines; its result decides only whether standard output gets them as well.
    ASSERT_EQ(s_Recorded.consoleLines.size(), 2u);
    EXPECT_EQ(s_Recorded.consoleLines[0], "consumed\n \n(Filename:  Line: 1)\n\n");
}

// Type and level are decided separately, each with its own order of precedence. Mode 0x3 combines
// 0x1 and 0x2: its type is the error of 0x1, but its level is the 1 of 0x2. Likewise 0x804 is an
// error at level 3, so neither value can be worked out from the other.
TEST_F(LogMessageTest, ModesDecideTypeAndConsoleLevelInOrder)
{
    struct Case
    {
        uint32_t mode;
        LogType type;
        int level;
    } cases[] = {{0x1, kLogTypeError, 0},       {0x2, kLogTypeAssert, 1},      {0x4, kLogTypeLog, 3},
                 {0x11, kLogTypeError, 0},      {0x200, kLogTypeWarning, 2},   {0x804, kLogTypeError, 3},
                 {0x8011, kLogTypeError, 0},    {0x4100, kLogTypeError, 0},    {0x4200, kLogTypeWarning, 2},
                 {0x4400, kLogTypeLog, 3},      {0x40200, kLogTypeWarning, 2}, {0x20104, kLogTypeException, 3},
                 {0x20001, kLogTypeException, 0}, {0x3, kLogTypeError, 1},     {0x82, kLogTypeAssert, 2},
                 {0x1000, kLogTypeWarning, 0},  {0x100000, kLogTypeError, 0},  {0, kLogTypeLog, 0}};
    SetScriptLogCallback(RecordScript, false);
    for (const Case& c : cases)
    {
        EXPECT_EQ(LogTypeForMode(c.mode), c.type) << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelForMode(c.mode), c.level) << std::hex << c.mode;
        ReportLogMessage("m", 0, "", 1, c.mode, 0, 0);
        // Reporting has to agree with the two functions called directly above; back() is the entry
        // this message just added.
        EXPECT_EQ(s_Recorded.scriptTypes.back(), c.type);
        EXPECT_EQ(s_Recorded.consoleLevels.back(), c.level);
    }
}

TEST_F(LogMessageTest, AMessageLoggedWhileLoggingIsDropped)
{
    s_Recorded.logFromHook = true;
    ReportLogMessage("outer", 0, "", 1, kLogModeError, 0, 0);
    // One line means the nested report never reached the hook. If it had, the hook would have
    // reported again from inside itself, without end.
    ASSERT_EQ(s_Recorded.consoleLines.size(), 1u);
    EXPECT_EQ(s_Recorded.consoleLines[0], "outer\n \n(Filename:  Line: 1)\n\n");

    // The flag is dropped afterwards: the next message is written.
    s_Recorded.logFromHook = false;
    ReportLogMessage("next", 0, "", 2, kLogModeError, 0, 0);
    EXPECT_EQ(s_Recorded.consoleLines.size(), 2u);
}

TEST_F(LogMessageTest, ScriptsHearOtherThreadsOnlyWhenTheyAskedTo)
{
    SetScriptLogCallback(RecordScript, false);
    std::thread worker([] { ReportLogMessage("from worker", 0, "", 1, kLogModeWarning, 0, 0); });
    worker.join();
    ReportLogMessage("from main", 0, "", 2, kLogModeWarning, 0, 0);
    // The console gets the messages of both threads; the flag given with the script callback holds
    // back only what scripts hear.
    EXPECT_EQ(s_Recorded.consoleLines.size(), 2u);
    ASSERT_EQ(s_Recorded.scriptMessages.size(), 1u);
    EXPECT_EQ(s_Recorded.scriptMessages[0], "from main");

    SetScriptLogCallback(RecordScript, true);
    std::thread again([] { ReportLogMessage("from worker", 0, "", 1, kLogModeWarning, 0, 0); });
    again.join();
    // One message from the main thread earlier, and now the worker's.
    EXPECT_EQ(s_Recorded.scriptMessages.size(), 2u);
}

TEST_F(LogMessageTest, TheReportCallbackAttachesTracesAndObserversAndListenerHearEveryMessage)
{
    SetReportLogCallback(AttachTraces);
    AddLogObserver(RecordObserver);
    SetLogListener(RecordListener);
    ReportLogMessage("failed", 3, "Engine.cpp", 10, kLogModeError, 0, 0);
    ReportLogMessage("fine", 0, "Engine.cpp", 11, kLogModeInfo, 0, 0);

    ASSERT_EQ(s_Recorded.consoleLines.size(), 2u);
    // The file and line are those set by the report callback, not the Engine.cpp and 10 passed in,
    // and the trace is the console one.
    EXPECT_EQ(s_Recorded.consoleLines[0], "failed\nconsole trace \n(Error: 3 Filename: Script.cs Line: 99)\n\n");
    // Observers get the message and a nonzero error number, but neither trace nor place. The
    // listener gets the message followed by the script trace.
    EXPECT_EQ(s_Recorded.observed, (std::vector<std::string>{"failed (Error: 3)\n\n", "fine\n\n"}));
    EXPECT_EQ(s_Recorded.listened, (std::vector<std::string>{"failed\nscript trace", "fine\nscript trace"}));

    ClearLogObservers();
    ReportLogMessage("unobserved", 0, "", 1, kLogModeInfo, 0, 0);
    EXPECT_EQ(s_Recorded.observed.size(), 2u);
}

TEST_F(LogMessageTest, LongTextsArePrintedLineByLine)
{
    // A full piece holds 1023 characters of the text and a newline, 1024 in all. Two of them take
    // 2046 of the 3000, which leaves 954 for the last.
    PrintConsoleLines(std::string(3000, 'x').c_str(), -1);
    ASSERT_EQ(s_Recorded.consoleLines.size(), 3u);
    EXPECT_EQ(s_Recorded.consoleLines[0].size(), 1024u);
    EXPECT_EQ(s_Recorded.consoleLines[1].size(), 1024u);
    EXPECT_EQ(s_Recorded.consoleLines[2], std::string(954, 'x') + "\n");
    EXPECT_EQ(s_Recorded.consoleLevels[0], kPlainConsoleLevel);

    s_Recorded.consoleLines.clear();
    // Empty lines are skipped, carriage returns are dropped, and the last line gets a newline
    // although the text ends without one.
    PrintConsoleLines("\n\nA\r\n\r\nB", -1);
    EXPECT_EQ(s_Recorded.consoleLines, (std::vector<std::string>{"A\n", "B\n"}));
}
