#pragma once
// The one entry for the engine's errors, warnings and messages, and the console writer
// behind it. Errors are reported, not thrown: after reporting, the caller decides whether
// to go on.

#include <cstdarg>
#include <cstdint>
#include <string>

// The script side's log types.
enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4
};

// Mode words the engine reports with; the mode's bits decide the log type and the
// console level.
enum : uint32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeInfo = 0x4,
    kLogModeCorruptedFile = 0x11,
    kLogModeWarning = 0x200,
    kLogModeScriptError = 0x100,
    // The message comes from script code: no source file and line after the stack trace.
    kLogModeFromScript = 0x4000,
    // Accompanies errors after which the reporting operation is abandoned.
    kLogModeAbandon = 0x8000,
    kLogModeException = 0x20000,
    // The script side extracts no stack trace for the message.
    kLogModeNoStackTrace = 0x40000,
    kLogModeFatalError = kLogModeAbandon | kLogModeCorruptedFile
};

// Console level of plain prints.
const int kPlainConsoleLevel = 5;

LogType LogTypeForMode(uint32_t mode);
int ConsoleLevelForMode(uint32_t mode);

void ReportLogMessage(const char* message, int errorNumber, const char* file, int line, uint32_t mode,
                      int instanceID, int identifier);
// Either stack trace may be null.
void ReportLogMessageWithStackTrace(const char* message, const char* scriptStackTrace,
                                    const char* consoleStackTrace, int errorNumber, const char* file,
                                    int line, uint32_t mode, int instanceID, int identifier);

// The pre-processor that attaches stack traces; it may also replace the file and line.
typedef void (*ReportLogCallback)(std::string& message, std::string& scriptStackTrace,
                                  std::string& consoleStackTrace, int errorNumber, std::string& file,
                                  int& line, uint32_t mode, int instanceID);
// The scripts' own log handler.
typedef void (*ScriptLogCallback)(const std::string& message, const std::string& stackTrace, LogType type);
// Offered every console line first; returning 0 consumes the line.
typedef int (*ConsoleOutputHook)(int level, const char* format, va_list arguments);
typedef void (*LogObserver)(LogType type, const char* format, va_list arguments);
typedef void (*LogListener)(const char* text, int errorNumber, const char* file, int line, uint32_t mode,
                            int instanceID, int identifier);

// Null removes the function.
void SetReportLogCallback(ReportLogCallback callback);
void SetScriptLogCallback(ScriptLogCallback callback, bool mayRunOnAnyThread);
void SetConsoleOutputHook(ConsoleOutputHook hook);
void SetLogListener(LogListener listener);
void AddLogObserver(LogObserver observer);
void ClearLogObservers();

void WriteConsoleLine(int level, const char* format, va_list arguments);
// A plain print: no type, file or line.
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints a long text line by line, cutting lines longer than maxLength (-1: 1023).
void PrintConsoleLines(const char* text, int maxLength);

// Engine call sites report their source line and an empty file name.
#define ErrorString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeError, 0, 0)
#define WarningString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeWarning, 0, 0)
#define LogString(message) ReportLogMessage((message), 0, "", __LINE__, kLogModeInfo, 0, 0)
