#include "scriptapi/Core/StackTraceUtility.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
brevix::String* StackTraceUtility::projectFolder;

namespace
{
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The frames of the current call, this method's caller's frame first.
brevix::StackTrace* CurrentStackTrace()
{
    auto* trace = brevix::New<brevix::StackTrace>();
    trace->ctor_skip(1, true);
    return trace;
}

bool IsSystemType(std::string_view text)
{
    static const std::string_view kPrefixes[] = {"OrmelEditor.",      "OrmelEngine.", "System.",
                                                 "OrmelScript.Lang.", "Boo.Lang.",    "OrmelEngine.SetupCoroutine"};
    for (std::string_view prefix : kPrefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}
}

void StackTraceUtility::cctor()
{
    projectFolder = brevix::EmptyString();
}

void StackTraceUtility::SetProjectFolder(brevix::String* folder)
{
    projectFolder = folder;
}

brevix::String* StackTraceUtility::ExtractStackTrace()
{
    // Called from C++ directly or invoked from native code: either way this method is the
    // innermost frame, which the trace leaves out.
    BREVIX_FRAME(StackTraceUtility, "ExtractStackTrace");
    return ExtractFormattedStackTrace(CurrentStackTrace());
}

brevix::String* StackTraceUtility::ExtractFormattedStackTrace(brevix::StackTrace* stackTrace)
{
    std::string folder = brevix::ToUtf8(projectFolder);
    std::string text;
    text.reserve(255);
    for (int32_t i = 0; i < stackTrace->get_FrameCount(); ++i)
    {
        brevix::StackFrame* frame = stackTrace->GetFrame(i);
        brevix::MethodBase* methodInfo = frame != nullptr ? frame->GetMethod() : nullptr;
        const brevix::Method* method = methodInfo != nullptr ? methodInfo->GetMethod() : nullptr;
        if (method == nullptr || method->klass == nullptr)
            continue;
        const brevix::Class* type = method->klass;
        if (!type->nameSpace.empty())
            text += type->nameSpace + ".";
        text += type->name + ":" + method->name + "(";
        for (size_t p = 0; p < method->parameters.size(); ++p)
        {
            if (p != 0)
                text += ", ";
            const brevix::Type* parameter = method->parameters[p].type;
            text += parameter != nullptr && parameter->klass != nullptr ? parameter->klass->name : "";
        }
        text += ")";
        bool isDebug = type->nameSpace == "OrmelEngine" && type->name == "Debug";
        if (frame->GetFileName() != nullptr && !isDebug)
        {
            std::string file = brevix::ToUtf8(frame->GetFileName());
            if (StartsWith(file, folder))
                file.erase(0, folder.size());
            text += " (at " + file + ":" + std::to_string(frame->GetFileLineNumber()) + ")";
        }
        text += "\n";
    }
    return brevix::NewStringUtf8(text);
}

bool StackTraceUtility::IsSystemStacktraceType(brevix::Object* name)
{
    if (name != nullptr && name->klass != brevix::String::StaticClass())
        brevix::RaiseInvalidCast("Specified cast is not valid.");
    return IsSystemType(brevix::ToUtf8(static_cast<brevix::String*>(brevix::NotNull(name))));
}

brevix::String* StackTraceUtility::ExtractStringFromException(brevix::Object* exception)
{
    brevix::String* message = brevix::EmptyString();
    brevix::String* stackTrace = brevix::EmptyString();
    ExtractStringFromExceptionInternal(exception, message, stackTrace);
    return brevix::NewStringUtf8(brevix::ToUtf8(message) + "\n" + brevix::ToUtf8(stackTrace));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(brevix::Object* exceptiono, brevix::String*& message,
                                                           brevix::String*& stackTrace)
{
    BREVIX_FRAME(StackTraceUtility, "ExtractStringFromExceptionInternal");
    if (exceptiono == nullptr)
        brevix::RaiseArgument("ExtractStringFromExceptionInternal called with null exception");
    if (!brevix::IsInstanceOf(exceptiono, brevix::Exception::StaticClass()))
        brevix::RaiseArgument(
            "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception");

    std::string description;
    std::string trace;
    for (auto* current = static_cast<brevix::Exception*>(exceptiono); current != nullptr;
         current = current->get_InnerException())
    {
        std::string currentTrace = brevix::ExceptionStackTrace(current);
        std::string newTrace = trace.empty() ? currentTrace : currentTrace + "\n" + trace;
        std::string currentMessage = brevix::ExceptionMessage(current);
        description = current->klass->name;
        if (!IsBlank(currentMessage))
            description += ": " + currentMessage;
        trace = current->get_InnerException() != nullptr ? "Rethrow as " + description + "\n" + newTrace : newTrace;
    }
    message = brevix::NewStringUtf8(description);
    stackTrace = brevix::NewStringUtf8(trace + "\n" + brevix::ToUtf8(ExtractFormattedStackTrace(CurrentStackTrace())));
}

brevix::String* StackTraceUtility::PostprocessStacktrace(brevix::String* oldString, bool stripEngineInternalInformation)
{
    if (oldString == nullptr)
        return brevix::EmptyString();
    std::string input = brevix::ToUtf8(oldString);
    std::string folder = brevix::ToUtf8(projectFolder);
    bool strip = stripEngineInternalInformation;

    std::vector<std::string> lines;
    for (size_t start = 0;;)
    {
        size_t end = input.find('\n', start);
        lines.push_back(Trim(input.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    std::string out;
    out.reserve(input.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::string line = lines[i];
        if (line.empty() || StartsWith(line, "in (unmanaged)"))
            continue;
        if (strip && StartsWith(line, "OrmelEditor.EditorGUIUtility:RenderGameViewCameras"))
            break;
        if (strip && i < lines.size() - 1 && IsSystemType(line))
        {
            // Of a run of engine frames only the last, the one next to the script's own
            // code, is kept, and without its location.
            if (IsSystemType(lines[i + 1]))
                continue;
            size_t at = line.find(" (at");
            if (at != std::string::npos)
                line.erase(at);
        }
        if (Contains(line, "(wrapper managed-to-native)") || Contains(line, "(wrapper delegate-invoke)") ||
            Contains(line, "at <0x00000> <unknown method>"))
            continue;
        if (strip && StartsWith(line, "[") && EndsWith(line, "]"))
            continue;
        if (StartsWith(line, "at "))
            line.erase(0, 3);
        size_t offset = line.find("[0x");
        if (offset != std::string::npos)
        {
            size_t close = line.find(']', offset);
            if (close != std::string::npos)
                line.erase(offset, close - offset + 1);
        }
        ReplaceAll(line, "  in <filename unknown>:0", "");
        // Removing an empty text is an invalid request; the engine names a folder before
        // its first call.
        if (folder.empty())
            brevix::RaiseArgument("String cannot be of zero length.", "oldValue");
        ReplaceAll(line, folder, "");
        ReplaceAll(line, "\\", "/");
        size_t in = line.rfind("  in ");
        if (in != std::string::npos)
        {
            line.replace(in, 5, " (at ");
            line += ")";
        }
        out += line;
        out += "\n";
    }
    return brevix::NewStringUtf8(out);
}

BREVIX_DEFINE_CLASS(StackTraceUtility, brevix::Object, kEngineImage, kEngineNamespace, "StackTraceUtility",
                    kStaticClassFlags)
{
    using namespace brevix;
    d.AddStaticField("projectFolder", &StackTraceUtility::projectFolder, kFieldPrivate);
    d.AddStaticCtor<&StackTraceUtility::cctor>();
    d.AddMethod<&StackTraceUtility::SetProjectFolder>("SetProjectFolder", kMethodAssembly, {"folder"});
    d.AddMethod<&StackTraceUtility::ExtractStackTrace>("ExtractStackTrace", kMethodPublic);
    d.AddMethod<&StackTraceUtility::ExtractFormattedStackTrace>("ExtractFormattedStackTrace", kMethodAssembly,
                                                                {"stackTrace"});
    d.AddMethod<&StackTraceUtility::IsSystemStacktraceType>("IsSystemStacktraceType", kMethodPrivate, {"name"});
    d.AddMethod<&StackTraceUtility::ExtractStringFromException>("ExtractStringFromException", kMethodPublic,
                                                                 {"exception"});
    d.AddMethod<&StackTraceUtility::ExtractStringFromExceptionInternal>(
        "ExtractStringFromExceptionInternal", kMethodAssembly, {"exceptiono", "message", "stackTrace"});
    d.AddMethod<&StackTraceUtility::PostprocessStacktrace>("PostprocessStacktrace", kMethodAssembly,
                                                           {"oldString", "stripEngineInternalInformation"});
}
} // namespace OrmelEngine
