// Script exception text, the log's script stack traces and the clean-up of traces.
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Brevix/ScriptingStackTrace.h"
#include "scriptapi/Core/StackTraceUtility.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"

using namespace bridgetest;

namespace
{
// Runs Target.Fail on a fresh Target and returns the exception the invocation caught, so the tests
// get a genuinely thrown script exception with a stack trace. The invocation itself is gone by
// then; the exception object alone is passed on.
ScriptingObject* ThrownBy(const char* message)
{
    // The 1 is the number of arguments looked for and matches the single AddString below;
    // LogWhileRunning is looked up with 2 in the same way.
    ScriptingInvocation invocation(ScriptClassFindMethod(Target::StaticClass(), "Fail", 1, 0));
    invocation.target = ScriptNewObject(Target::StaticClass());
    // Keeps the call from logging the exception itself, so that a message about it comes from the
    // test's own LogScriptException.
    invocation.logException = false;
    invocation.AddString(message);
    invocation.Call();
    return invocation.lastException;
}

// Logs the message from inside a running script method, as script code would.
void LogWhileScriptRuns(const char* message, uint32_t mode)
{
    ScriptingInvocation invocation(ScriptClassFindMethod(Target::StaticClass(), "LogWhileRunning", 2, 0));
    invocation.target = ScriptNewObject(Target::StaticClass());
    // Arguments go in the order of the script signature, LogWhileRunning(String, Int32): the text
    // first, then the mode.
    invocation.AddString(message);
    invocation.AddInt((int32_t)mode);
    invocation.Call();
}
} // namespace

// Extracts the text from a thrown exception, then logs the same exception. Both must carry the
// fixed file text and line -1 in place of a source location.
TEST(ScriptingStackTrace, ExceptionTextNamesNoSourceLocation)
{
    ScriptingObject* exception = ThrownBy("broken");
    ScriptExceptionText text;
    ExceptionToText(exception, text);
    EXPECT_EQ(text.message, "InvalidOperationException: broken");
    EXPECT_EQ(text.file, "currently not available on brevix");
    EXPECT_EQ(text.line, -1);
    EXPECT_EQ(text.errorNumber, 0);
    // rfind with position 0 can match at the start alone, so this is a prefix check: the throwing
    // method has to be the first frame, whatever frames follow.
    EXPECT_EQ(text.stackTrace.rfind("  at Tests.Target.Fail (System.String message)", 0), 0u) << text.stackTrace;

    LogRecorder log;
    // 42 is an arbitrary instance identifier that must come back unchanged in the logged message,
    // and the last argument must end up in front of the exception's text.
    LogScriptException(exception, 42, "In a callback: ");
    ASSERT_EQ(log.Count(), 1u);
    const LoggedMessage& logged = log.GetMessages()[0];
    EXPECT_EQ(logged.text.rfind("In a callback: InvalidOperationException: broken\n", 0), 0u) << logged.text;
    EXPECT_EQ(logged.mode, 0x20104u);
    EXPECT_EQ(logged.instanceID, 42);
    EXPECT_EQ(logged.file, "currently not available on brevix");
    EXPECT_EQ(logged.line, -1);
}

TEST(ScriptingStackTrace, AnExtractionThatThrowsIsReportedAndTheExceptionLoggedEmpty)
{
    // Not an exception: the script side's extraction raises ArgumentException.
    ScriptingObject* notAnException = ScriptNewObject(Holder::StaticClass());
    LogRecorder log;
    LogScriptException(notAnException, 7, "");
    // Two messages in this order: the report that the extraction threw, then the exception itself
    // with whatever text was extracted, here none. The mode and the identifier 7 still reach the
    // second one.
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text,
              "Couldn't extract exception string from exception (another exception of class 'ArgumentException' was "
              "thrown while processing the stack trace)");
    EXPECT_EQ(log.GetMessages()[1].text, "");
    EXPECT_EQ(log.GetMessages()[1].mode, 0x20104u);
    EXPECT_EQ(log.GetMessages()[1].instanceID, 7);
}

TEST(ScriptingStackTrace, TheProjectFolderIsHandedOverOnce)
{
    // Starts with a text that must be replaced, so a call that left its output alone would fail
    // the check below. The frame "  at A.B ()" loses its "  at " and gains a line end.
    std::string processed = "unchanged";
    PostprocessStackTrace("  at A.B ()", processed);
    EXPECT_TRUE(WasProjectFolderSet());
    EXPECT_EQ(ScriptStringToUtf8(OrmelEngine::StackTraceUtility::projectFolder), "BREVIXTOBEIMPLEMENTED");
    EXPECT_EQ(processed, "A.B ()\n");

    // A different folder is planted between two calls: if the second call handed the folder over
    // again, this value would be overwritten.
    OrmelEngine::StackTraceUtility::projectFolder = ScriptStringNew("/elsewhere/");
    PostprocessStackTrace("again", processed);
    EXPECT_EQ(ScriptStringToUtf8(OrmelEngine::StackTraceUtility::projectFolder), "/elsewhere/");
    // projectFolder is a static field that outlives the test, so the value handed over at first is
    // put back for whatever runs next.
    OrmelEngine::StackTraceUtility::projectFolder = ScriptStringNew("BREVIXTOBEIMPLEMENTED");
}

// Logs three messages from a running script method and one from outside, then checks each by its
// index in that order. The mode flags decide whether a script stack is appended.
TEST(ScriptingStackTrace, MessagesLoggedWhileScriptsRunCarryTheScriptStack)
{
    LogRecorder log;
    LogWhileScriptRuns("plain", kLogModeInfo);
    LogWhileScriptRuns("from script", kLogModeInfo | kLogModeFromScript);
    LogWhileScriptRuns("no trace", kLogModeInfo | kLogModeNoStackTrace);
    // No script code runs: the script side's stack is empty and adds nothing.
    LogString("outside");
    // The count is asserted first because the checks below index messages 0 to 3 directly.
    ASSERT_EQ(log.Count(), 4u) << log.Texts();
    // The script frame with its source location, then where the message was logged.
    const std::string& plain = log.GetMessages()[0].text;
    EXPECT_EQ(plain.rfind("plain\nTests.Target:LogWhileRunning(String, Int32) (at ", 0), 0u) << plain;
    EXPECT_NE(plain.find("BridgeTestClasses.cpp:"), std::string::npos) << plain;
    // The "[file line]" line that follows the frames is stripped with the engine's own lines.
    EXPECT_EQ(plain.find("[Target.cs line"), std::string::npos) << plain;
    // The text ends with the bracket that closes "(at file:line)", so no line end is left behind
    // after the stripping.
    EXPECT_EQ(plain.back(), ')') << plain;
    EXPECT_EQ(log.GetMessages()[1].text.find("[Target.cs line"), std::string::npos);
    EXPECT_NE(log.GetMessages()[1].text.find("Tests.Target:LogWhileRunning(String, Int32)"), std::string::npos);
    EXPECT_EQ(log.GetMessages()[2].text, "no trace");
    EXPECT_EQ(log.GetMessages()[3].text, "outside");

    // Other threads get no script stack.
    std::thread other([] { LogString("elsewhere"); });
    // Joining before the check makes sure the other thread's message is recorded and that the log
    // is not read while it is being written.
    other.join();
    EXPECT_EQ(log.GetMessages().back().text, "elsewhere");
}
