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
std::string FormattedFrames(const std::vector<brevix::FrameRecord>& frames)
{
    std::string folder = brevix::ToUtf8(StackTraceUtility::projectFolder);
    std::string text;
    text.reserve(255);
    for (const brevix::FrameRecord& frame : frames)
    {
        if (frame.method == nullptr || frame.method->klass == nullptr)
            continue;
        const brevix::Class* type = frame.method->klass;
        if (!type->nameSpace.empty())
            text += type->nameSpace + ".";
        text += type->name + ":" + frame.method->name + "(";
        for (size_t i = 0; i < frame.method->parameters.size(); ++i)
        {
            if (i != 0)
                text += ", ";
            const brevix::Type* parameter = frame.method->parameters[i].type;
            text += parameter != nullptr && parameter->klass != nullptr ? parameter->klass->name : "";
        }
        text += ")";
        bool isDebug = type->nameSpace == "OrmelEngine" && type->name == "Debug";
        if (frame.file != nullptr && !isDebug)
        {
            std::string_view file = frame.file;
            if (file.substr(0, folder.size()) == folder)
                file.remove_prefix(folder.size());
            text += " (at " + std::string(file) + ":" + std::to_string(frame.line) + ")";
        }
        text += "\n";
    }
    return text;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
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
    return brevix::NewStringUtf8(FormattedFrames(brevix::CurrentFrames(1)));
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
    stackTrace = brevix::NewStringUtf8(trace + "\n" + FormattedFrames(brevix::CurrentFrames(1)));
}

brevix::String* StackTraceUtility::PostprocessStacktrace(brevix::String* oldString, bool)
{
    return oldString != nullptr ? oldString : brevix::EmptyString();
}

BREVIX_DEFINE_CLASS(StackTraceUtility, brevix::Object, kEngineImage, kEngineNamespace, "StackTraceUtility",
                    brevix::kTypePublic | brevix::kTypeSealed | brevix::kTypeAbstract)
{
    using namespace brevix;
    d.AddStaticField("projectFolder", &StackTraceUtility::projectFolder, kFieldPrivate);
    d.AddStaticCtor<&StackTraceUtility::cctor>();
    d.AddMethod<&StackTraceUtility::SetProjectFolder>("SetProjectFolder", kMethodAssembly, {"folder"});
    d.AddMethod<&StackTraceUtility::ExtractStackTrace>("ExtractStackTrace", kMethodPublic);
    d.AddMethod<&StackTraceUtility::ExtractStringFromException>("ExtractStringFromException", kMethodPublic,
                                                                 {"exception"});
    d.AddMethod<&StackTraceUtility::ExtractStringFromExceptionInternal>(
        "ExtractStringFromExceptionInternal", kMethodAssembly, {"exceptiono", "message", "stackTrace"});
    d.AddMethod<&StackTraceUtility::PostprocessStacktrace>("PostprocessStacktrace", kMethodAssembly,
                                                           {"oldString", "stripEngineInternalInformation"});
}
} // namespace OrmelEngine
