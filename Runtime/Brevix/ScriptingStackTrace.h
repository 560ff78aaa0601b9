#pragma once
// Script exceptions and stack traces in the log: the text of a script exception (message
// and stack trace, as the script side's StackTraceUtility formats them), the clean-up of
// raw traces, the logging of script exceptions with the engine object concerned, and the
// log's stack-trace provider, which adds the current script stack to messages logged on
// the main thread.

#include <cstdint>
#include <string>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/BaseClasses/Object.h"

struct ScriptExceptionText
{
    std::string message;
    std::string processedStackTrace;
    std::string stackTrace;
    int32_t errorNumber = 0;
    // The runtime keeps no source location of its own for an exception.
    std::string file;
    int32_t line = -1;
};

// Fills the record from the exception; when the extraction itself throws, the error is
// logged and the record stays as it was.
void ExceptionToText(ScriptingObject* exception, ScriptExceptionText& text);
// The trace as the script side cleans it for printing; the first call also hands the
// project folder to the script side. Unchanged when the script side cannot do it.
void PostprocessStackTrace(const std::string& trace, std::string& processed);
// Logs the exception as log type Exception with its stack trace, naming the engine object
// (0 for none); the prefix, when not empty, goes in front of the message.
void LogScriptException(ScriptingObject* exception, InstanceID instanceID, const char* prefix);

// The log's stack-trace provider (a ReportLogCallback): on the main thread, attached to
// the runtime, and unless the mode asks for no stack trace, the current script stack.
void LogStackTraceProvider(std::string& message, std::string& processedStackTrace, std::string& stackTrace,
                           int errorNumber, std::string& file, int& line, uint32_t mode, int instanceID);

// Whether the project folder was handed to the script side (once per process).
bool WasProjectFolderSet();
