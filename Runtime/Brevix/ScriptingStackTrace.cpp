#include "Runtime/Brevix/ScriptingStackTrace.h"

#include <atomic>

#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/ScriptingInvocation.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Threads/Thread.h"
#include "platform/script_runtime/StackFrames.h"

namespace
{
const char* const kExceptionFile = "currently not available on brevix";
// Stack traces name source files from the project folder on; scripts compiled into the
// player have none, so the script side gets a marker that no path starts with.
const char* const kProjectFolder = "BREVIXTOBEIMPLEMENTED";
const uint32_t kLogModeScriptException = 0x20104;

std::atomic<bool> s_ProjectFolderSet(false);
// Set while the provider runs script code on this thread: what that code logs gets no
// trace of its own.
thread_local bool t_ProvidingStackTrace = false;

const CommonScriptingClasses* ManagerCommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void SetProjectFolderOnce(const CommonScriptingClasses* common)
{
    if (s_ProjectFolderSet.exchange(true))
        return;
    if (common == nullptr || common->setProjectFolder == nullptr)
        return;
    ScriptingInvocation invocation(common->setProjectFolder);
    invocation.AddString(kProjectFolder);
    invocation.Call();
}
}

bool WasProjectFolderSet()
{
    return s_ProjectFolderSet.load();
}

namespace
{
// The trace as a script string, or, when `trace` is null, the script string of `text`: the
// log's provider hands over the string the extraction returned rather than a copy of it.
void PostprocessStackTrace(ScriptingString* trace, const std::string& text, std::string& processed)
{
    const CommonScriptingClasses* common = ManagerCommonClasses();
    SetProjectFolderOnce(common);
    if (common == nullptr || common->postprocessStacktrace == nullptr)
        return;
    ScriptingInvocation invocation(common->postprocessStacktrace);
    invocation.logException = false;
    if (trace != nullptr)
        invocation.AddObject(trace);
    else
        invocation.AddString(text.c_str());
    invocation.AddBoolean(true);
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    // Into the caller's text, whose memory serves again.
    auto* string = static_cast<ScriptingString*>(result);
    brevix::ToUtf8(string != nullptr ? string->View() : std::u16string_view(), processed);
}
}

void PostprocessStackTrace(const std::string& trace, std::string& processed)
{
    PostprocessStackTrace(nullptr, trace, processed);
}

void ExceptionToText(ScriptingObject* exception, ScriptExceptionText& text)
{
    const CommonScriptingClasses* common = ManagerCommonClasses();
    ScriptingString* message = nullptr;
    ScriptingString* trace = nullptr;
    if (common != nullptr && common->extractStringFromExceptionInternal != nullptr)
    {
        // The two outputs are slots on this stack, where the collector sees them.
        ScriptingInvocation invocation(common->extractStringFromExceptionInternal);
        invocation.logException = false;
        invocation.AddObject(exception);
        invocation.AddValueAddress(&message);
        invocation.AddValueAddress(&trace);
        ScriptingObject* failure = nullptr;
        invocation.Invoke(&failure);
        if (failure != nullptr)
        {
            ErrorString(("Couldn't extract exception string from exception (another exception of class '" +
                         std::string(ScriptClassName(ScriptObjectClass(failure))) +
                         "' was thrown while processing the stack trace)")
                            .c_str());
            return;
        }
    }
    if (message != nullptr)
        text.message = ScriptStringToUtf8(message);
    std::string rawTrace = ScriptStringToUtf8(trace);
    PostprocessStackTrace(rawTrace, text.processedStackTrace);
    text.stackTrace = rawTrace;
    text.errorNumber = 0;
    text.file = kExceptionFile;
    text.line = -1;
}

void LogScriptException(ScriptingObject* exception, InstanceID instanceID, const char* prefix)
{
    ScriptExceptionText text;
    ExceptionToText(exception, text);
    if (prefix != nullptr && prefix[0] != '\0')
        text.message = prefix + text.message;
    ReportLogMessageWithStackTrace(text.message.c_str(), text.processedStackTrace.c_str(), text.stackTrace.c_str(), 0,
                                   text.file.c_str(), -1, kLogModeScriptException, instanceID, 0);
}

void LogStackTraceProvider(std::string&, std::string& processedStackTrace, std::string& stackTrace, int,
                           std::string& file, int& line, uint32_t mode, int)
{
    if (t_ProvidingStackTrace || !Thread::CurrentThreadIsMainThread() || ScriptCurrentThread() == nullptr ||
        (mode & kLogModeNoStackTrace) != 0)
        return;
    // No script method runs on this thread: the trace would hold the extracting method's own
    // frame alone, which it leaves out, so it would be empty. Native code logs this way for
    // every damaged file it reads.
    if (brevix::FrameDepth() == 0)
        return;
    // The method as the domain's table holds it: found by name only when the table has none,
    // since every message logged on the main thread comes here.
    const CommonScriptingClasses* common = ManagerCommonClasses();
    ScriptingMethodPtr extract = common != nullptr ? common->extractStackTrace : nullptr;
    if (extract == nullptr)
    {
        ScriptingClassPtr utility = FindScriptClass(ORMEL_ENGINE_ASSEMBLY, "OrmelEngine", "StackTraceUtility");
        extract = utility != nullptr ? ScriptClassFindMethod(utility, "ExtractStackTrace", 0, 0) : nullptr;
    }
    if (extract == nullptr)
        return;

    t_ProvidingStackTrace = true;
    ScriptingInvocation invocation(extract);
    invocation.logException = false;
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    if (exception != nullptr)
    {
        PrintConsole("Failed to extract brevix stacktrace from Log message\n");
        t_ProvidingStackTrace = false;
        return;
    }
    auto* extracted = static_cast<ScriptingString*>(result);
    std::string trace = ScriptStringToUtf8(extracted);
    if (!trace.empty())
    {
        if ((mode & kLogModeFromScript) == 0)
        {
            // "%s\n[%s line %d]": the trace, then where the message was logged.
            trace += "\n[" + file + " line " + std::to_string(line) + "]";
            PostprocessStackTrace(nullptr, trace, processedStackTrace);
        }
        else
        {
            PostprocessStackTrace(extracted, trace, processedStackTrace);
        }
        stackTrace = std::move(trace);
    }
    t_ProvidingStackTrace = false;
}
