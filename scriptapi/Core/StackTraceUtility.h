#pragma once
// OrmelEngine.StackTraceUtility: the text of script stack traces as the log shows them.
// The engine calls it by name when it logs a script exception or a message on the main
// thread; scripts call ExtractStackTrace and ExtractStringFromException.
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Reflection.h"

namespace OrmelEngine
{
struct StackTraceUtility : brevix::Object
{
    // Cut off the front of file names in traces.
    static brevix::String* projectFolder;

    static void cctor();
    static void SetProjectFolder(brevix::String* folder);
    // The current script frames, this method left out.
    static brevix::String* ExtractStackTrace();
    // One line a frame: "Namespace.Type:Method(ParameterTypes)", then " (at file:line)"
    // where the frame knows its file (never for OrmelEngine.Debug).
    static brevix::String* ExtractFormattedStackTrace(brevix::StackTrace* stackTrace);
    // Whether the text starts with the name of a namespace of the engine or the class library.
    static bool IsSystemStacktraceType(brevix::Object* name);
    static brevix::String* ExtractStringFromException(brevix::Object* exception);
    // The message describes the innermost exception; the trace has the innermost
    // exception's trace first, each enclosing one after a "Rethrow as" line, then the
    // current frames.
    static void ExtractStringFromExceptionInternal(brevix::Object* exceptiono, brevix::String*& message,
                                                   brevix::String*& stackTrace);
    // The trace as it is printed: runtime lines cleaned to "Method (at file:line)", wrapper
    // and unknown frames dropped, and with stripping, runs of engine frames collapsed.
    // Null gives "".
    static brevix::String* PostprocessStacktrace(brevix::String* oldString, bool stripEngineInternalInformation);
    BREVIX_CLASS(StackTraceUtility)
};
} // namespace OrmelEngine
