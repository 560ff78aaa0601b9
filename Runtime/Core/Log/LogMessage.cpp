/*
 * Turns a report into output: it derives a log type and a console level from the mode bits and
 * passes the message to the installed hooks and the console, all on the reporting thread.
 * ReportLogMessage first lets the pre-processor fill in stack traces, then calls
 * ReportLogMessageWithStackTrace, which serves the script callback, the observers, the console and
 * the listener in that order. Console text goes through WriteConsoleLine, where a hook may consume
 * it before it reaches stdout. The hooks are process-wide atomics, but the observer list has no
 * lock, so it may change only while no thread logs.
 */
#include "Runtime/Core/Log/LogMessage.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"

namespace
{
// Hooks are set on the main thread at start-up or from scripts and read by every thread
// that logs; they are single words, read without a lock.
std::atomic<ReportLogCallback> s_ReportLogCallback(nullptr);
std::atomic<ScriptLogCallback> s_ScriptLogCallback(nullptr);
std::atomic<bool> s_ScriptLogCallbackOnAnyThread(false);
std::atomic<ConsoleOutputHook> s_ConsoleOutputHook(nullptr);
std::atomic<LogListener> s_LogListener(nullptr);

// The function-local static is built at the first call, so an observer can be added even from
// another file's static initialisation.
std::vector<LogObserver>& LogObservers()
{
    static std::vector<LogObserver> observers;
    return observers;
}

// Set while the thread is inside the log writer: a message that the writer's own
// callbacks log is dropped instead of recursing.
thread_local bool t_InsideLogging = false;

// Builds a fresh va_list for this one call: an observer that reads its list leaves it unusable for
// the next observer.
void CallObserver(LogObserver observer, LogType type, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    observer(type, format, arguments);
    va_end(arguments);
}

void ConsoleLine(int level, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteConsoleLine(level, format, arguments);
    va_end(arguments);
}
}

// The first matching mask wins, so an exception bit outranks error bits. kLogModeFatalError is
// 0x8011, shares 0x11 with the error mask and gives kLogTypeError; kLogModeInfo, 0x4, matches no
// mask and ends as kLogTypeLog.
LogType LogTypeForMode(uint32_t mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

// Uses its own masks and order, not the log type: kLogModeInfo gives 3, kLogModeWarning 2,
// kLogModeAssert 1, and kLogModeError matches nothing and gives 0.
int ConsoleLevelForMode(uint32_t mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x2)
        return 1;
    return 0;
}

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                      int instanceID, int identifier)
{
    std::string scriptStackTrace;
    std::string consoleStackTrace;
    std::string fileText = file ? file : "";

    if (ReportLogCallback callback = s_ReportLogCallback.load(std::memory_order_acquire))
    {
        // The pre-processor works on a copy of the message; what it writes to the stack traces,
        // the file and the line is what goes on to the writer.
        std::string messageCopy = message ? message : "";
        callback(messageCopy, scriptStackTrace, consoleStackTrace, errorNumber, fileText, line, mode, instanceID);
    }

    ReportLogMessageWithStackTrace(message, scriptStackTrace.c_str(), consoleStackTrace.c_str(), errorNumber,
                                   fileText.c_str(), line, mode, instanceID, identifier);
}

void ReportLogMessageWithStackTrace(const char* message, const char* scriptStackTrace,
                                    const char* consoleStackTrace, int errorNumber, const char* file,
                                    int line, uint32_t mode, int instanceID, int identifier)
{
    LogType type = LogTypeForMode(mode);
    if (t_InsideLogging)
        return;
    // The flag is cleared only at the end of the function, so a return added in between would
    // silence this thread for good.
    t_InsideLogging = true;

    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";

    ScriptLogCallback scriptCallback = s_ScriptLogCallback.load(std::memory_order_acquire);
    // Unless it was registered for any thread, the script callback is skipped for messages from
    // other threads; the outputs below still get them.
    if (scriptCallback != nullptr &&
        (s_ScriptLogCallbackOnAnyThread.load(std::memory_order_acquire) || Thread::CurrentThreadIsMainThread()))
    {
        scriptCallback(message, scriptStackTrace ? scriptStackTrace : "", type);
    }

    std::string consoleText = message;
    // The test is for null, not for empty: an empty trace still adds a line break, which selects
    // the two-line form below. ReportLogMessage never passes null traces.
    if (consoleStackTrace != nullptr)
    {
        consoleText += "\n";
        consoleText += consoleStackTrace;
    }
    std::string listenerText = message;
    if (scriptStackTrace != nullptr)
    {
        listenerText += "\n";
        listenerText += scriptStackTrace;
    }

    for (LogObserver observer : LogObservers())
    {
        if (errorNumber != 0)
            CallObserver(observer, type, "%s (Error: %d)\n\n", message, errorNumber);
        else
            CallObserver(observer, type, "%s\n\n", message);
    }

    int level = ConsoleLevelForMode(mode);
    bool twoLines = consoleText.find('\n') != std::string::npos;
    if (errorNumber != 0)
    {
        if (twoLines)
            ConsoleLine(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(), (long)errorNumber,
                        file, (long)line);
        else
            ConsoleLine(level, "%s (Error: %li Filename: %s Line: %li)\n", consoleText.c_str(), (long)errorNumber,
                        file, (long)line);
    }
    else
    {
        if (twoLines)
            ConsoleLine(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), file, (long)line);
        else
            ConsoleLine(level, "%s (Filename: %s Line: %li)\n", consoleText.c_str(), file, (long)line);
    }

    // The listener gets the message with the script stack trace, while the console got the one
    // with the console stack trace.
    if (LogListener listener = s_LogListener.load(std::memory_order_acquire))
        listener(listenerText.c_str(), errorNumber, file, line, mode, instanceID, identifier);

    t_InsideLogging = false;
}

void SetReportLogCallback(ReportLogCallback callback)
{
    s_ReportLogCallback.store(callback, std::memory_order_release);
}

void SetScriptLogCallback(ScriptLogCallback callback, bool mayRunOnAnyThread)
{
    // The flag is stored before the callback, and the writer loads them in the opposite order, so
    // a thread that sees the new callback also sees the flag that belongs to it.
    s_ScriptLogCallbackOnAnyThread.store(mayRunOnAnyThread, std::memory_order_release);
    s_ScriptLogCallback.store(callback, std::memory_order_release);
}

void SetConsoleOutputHook(ConsoleOutputHook hook)
{
    s_ConsoleOutputHook.store(hook, std::memory_order_release);
}

void SetLogListener(LogListener listener)
{
    s_LogListener.store(listener, std::memory_order_release);
}

void AddLogObserver(LogObserver observer)
{
    if (observer != nullptr)
        LogObservers().push_back(observer);
}

void ClearLogObservers()
{
    LogObservers().clear();
}

void WriteConsoleLine(int level, const char* format, va_list arguments)
{
    if (ConsoleOutputHook hook = s_ConsoleOutputHook.load(std::memory_order_acquire))
    {
        // The hook and the stream each format the arguments, so each gets its own copy.
        va_list hookArguments;
        va_copy(hookArguments, arguments);
        int result = hook(level, format, hookArguments);
        va_end(hookArguments);
        if (result == 0)
            return;
    }

    FILE* stream = stdout;
    if (stream == nullptr)
        return;
    va_list streamArguments;
    va_copy(streamArguments, arguments);
    vfprintf(stream, format, streamArguments);
    va_end(streamArguments);
    // Flushing after each print keeps the output from waiting in the stream's buffer if the
    // process ends abruptly.
    fflush(stream);
}

void PrintConsole(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteConsoleLine(kPlainConsoleLevel, format, arguments);
    va_end(arguments);
}

void PrintConsoleLines(const char* text, int maxLength)
{
    if (text == nullptr)
        return;
    if (maxLength < 0)
        maxLength = 1023;
    // With a limit of 0 the loop below would cut every line to nothing and never advance.
    if (maxLength == 0)
        return;

    std::string line;
    const char* cursor = text;
    while (*cursor == '\n' || *cursor == '\r')
        ++cursor;
    while (*cursor != '\0')
    {
        size_t length = strcspn(cursor, "\r\n");
        // Text left over from a cut line is printed as further lines. With maxLength 4, "abcdef",
        // two line breaks and "gh" print as "abcd", "ef" and "gh".
        bool cut = length > (size_t)maxLength;
        if (cut)
            length = (size_t)maxLength;
        line.assign(cursor, length);
        PrintConsole("%s\n", line.c_str());
        cursor += length;
        if (!cut)
        {
            // Skips the whole run of line breaks, so blank lines are not printed. After a cut the
            // cursor stands on ordinary text and there is nothing to skip.
            while (*cursor == '\n' || *cursor == '\r')
                ++cursor;
        }
    }
}
