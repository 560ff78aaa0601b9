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

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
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

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string_view Trim(std::string_view text)
{
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Whether a frame of the type shows its file: OrmelEngine.Debug's frames never do.
bool ShowsLocation(const brevix::Class& type)
{
    return !(type.nameSpace == "OrmelEngine" && type.name == "Debug");
}

// One line of a formatted trace: "Namespace.Type:Method(ParameterTypes)", " (at file:line)"
// where `withLocation` (the frame has a file and its type shows it), then "\n". `file` is the
// frame's file as UTF-8 with the project folder (`folder`) still in front.
void AppendFrameLine(std::string& text, const brevix::Method& method, bool withLocation, std::string_view file,
                     int32_t line, std::string_view folder)
{
    const brevix::Class* type = method.klass;
    if (!type->nameSpace.empty())
    {
        text += type->nameSpace;
        text += '.';
    }
    text += type->name;
    text += ':';
    text += method.name;
    text += '(';
    for (size_t p = 0; p < method.parameters.size(); ++p)
    {
        if (p != 0)
            text += ", ";
        const brevix::Type* parameter = method.parameters[p].type;
        if (parameter != nullptr && parameter->klass != nullptr)
            text += parameter->klass->name;
    }
    text += ')';
    if (withLocation)
    {
        if (StartsWith(file, folder))
            file.remove_prefix(folder.size());
        text += " (at ";
        text += file;
        text += ':';
        text += std::to_string(line);
        text += ')';
    }
    text += '\n';
}

// What the formatting keeps from one call to the next on a thread: the engine logs a trace for
// every message a script logs, and each would otherwise allocate the same texts again.
struct TraceBuffers
{
    std::string folder;
    std::string text;
    std::string file;
    std::string input;
    std::vector<std::string_view> lines;
    std::string line;
};

TraceBuffers& Buffers()
{
    static thread_local TraceBuffers buffers;
    return buffers;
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
    // innermost frame, which the trace leaves out. The text is made from the frames
    // themselves, as ExtractFormattedStackTrace makes it from the StackTrace of the same frames.
    BREVIX_FRAME(StackTraceUtility, "ExtractStackTrace");
    TraceBuffers& buffers = Buffers();
    // The folder's UTF-8 is made for the first frame that shows its file.
    bool folderReady = false;
    std::string& text = buffers.text;
    text.clear();
    for (const brevix::FrameRecord& frame : brevix::CurrentFrames(1))
    {
        if (frame.method == nullptr || frame.method->klass == nullptr)
            continue;
        bool withLocation = frame.file != nullptr && ShowsLocation(*frame.method->klass);
        std::string_view file;
        if (withLocation)
        {
            if (!folderReady)
            {
                brevix::ToUtf8(projectFolder != nullptr ? projectFolder->View() : std::u16string_view(),
                               buffers.folder);
                folderReady = true;
            }
            file = frame.file;
            // A StackFrame holds its file as a script string: a file name that is not plain
            // ASCII reads back as that string's UTF-8.
            for (char c : file)
                if (static_cast<unsigned char>(c) >= 0x80)
                {
                    brevix::ToUtf8(brevix::Utf8ToUtf16(file), buffers.file);
                    file = buffers.file;
                    break;
                }
        }
        AppendFrameLine(text, *frame.method, withLocation, file, frame.line, buffers.folder);
    }
    return brevix::NewStringUtf8(text);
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
        bool withLocation = frame->GetFileName() != nullptr && ShowsLocation(*method->klass);
        std::string file = withLocation ? brevix::ToUtf8(frame->GetFileName()) : std::string();
        AppendFrameLine(text, *method, withLocation, file, frame->GetFileLineNumber(), folder);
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
    TraceBuffers& buffers = Buffers();
    std::string& input = buffers.input;
    brevix::ToUtf8(oldString->View(), input);
    // The folder's UTF-8 is made for the first line that comes to the edits.
    std::string& folder = buffers.folder;
    bool folderReady = false;
    bool strip = stripEngineInternalInformation;

    // The lines, trimmed, as views of the input.
    std::vector<std::string_view>& lines = buffers.lines;
    lines.clear();
    for (size_t start = 0;;)
    {
        size_t end = input.find('\n', start);
        size_t count = end == std::string::npos ? std::string::npos : end - start;
        lines.push_back(Trim(std::string_view(input).substr(start, count)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    std::string& out = buffers.text;
    out.clear();
    std::string& line = buffers.line;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        line.assign(lines[i]);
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
        if (!folderReady)
        {
            brevix::ToUtf8(projectFolder != nullptr ? projectFolder->View() : std::u16string_view(), folder);
            folderReady = true;
        }
        // Every text the steps below drop or replace holds a blank, a '[', a backslash or the
        // folder: a line with none of them (an engine frame that takes at most one parameter and
        // shows no file, as the first line of every script log entry is) goes through as it is.
        bool plain = true;
        for (char c : line)
            if (c == ' ' || c == '[' || c == '\\' || (!folder.empty() && c == folder[0]))
            {
                plain = false;
                break;
            }
        if (!plain && (Contains(line, "(wrapper managed-to-native)") || Contains(line, "(wrapper delegate-invoke)") ||
                       Contains(line, "at <0x00000> <unknown method>")))
            continue;
        if (strip && StartsWith(line, "[") && EndsWith(line, "]"))
            continue;
        if (!plain)
        {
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
        }
        // Removing an empty text is an invalid request; the engine names a folder before
        // its first call.
        if (folder.empty())
            brevix::RaiseArgument("String cannot be of zero length.", "oldValue");
        if (!plain)
        {
            ReplaceAll(line, folder, "");
            ReplaceAll(line, "\\", "/");
            size_t in = line.rfind("  in ");
            if (in != std::string::npos)
            {
                line.replace(in, 5, " (at ");
                line += ")";
            }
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
