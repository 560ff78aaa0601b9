/*
 * Turns the script-side logging and line-drawing calls into three internal calls. The message
 * methods open a stack frame, convert the message to text and pass it on with a level: 0 for Log,
 * 1 for LogWarning, 2 for LogError. Exceptions skip the conversion and go to the engine as
 * objects, and lines are sent with a fixed duration and depth test.
 */
#include "scriptapi/Core/Debug.h"

#include "platform/script_runtime/StackFrames.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// Unqualified Object is OrmelEngine::Object here, the context of a log entry; brevix::Object is
// System.Object, the type of a message. Mixing them up changes which managed type the slot's text
// must name.
InternalCallSlot<void(int32_t, brevix::String*, Object*)> s_InternalLog(
    "OrmelEngine.Debug::Internal_Log(System.Int32,System.String,OrmelEngine.Object)");
InternalCallSlot<void(brevix::Exception*, Object*)> s_InternalLogException(
    "OrmelEngine.Debug::Internal_LogException(System.Exception,OrmelEngine.Object)");
InternalCallSlot<void(Vector3&, Vector3&, Color&, float, bool)> s_DrawLine(
    "OrmelEngine.Debug::INTERNAL_CALL_DrawLine(OrmelEngine.Vector3&,OrmelEngine.Vector3&,OrmelEngine.Color&,"
    "System.Single,System.Boolean)");

// Serves Log and the LogError without context, where a null message is logged as the text "Null".
// The other message methods use TextOf, so LogError(nullptr) makes an entry, while
// LogError(nullptr, context) raises and logs nothing.
brevix::String* TextOrNull(brevix::Object* message)
{
    return message != nullptr ? brevix::ObjectToString(message) : brevix::NewStringUtf8("Null");
}

// message.ToString(): a null message raises NullReferenceException.
brevix::String* TextOf(brevix::Object* message)
{
    return brevix::ObjectToString(brevix::NotNull(message));
}
}

// Each entry point is a frame of its own, so that the stack trace of a log entry starts at
// the Debug call that made it.
void Debug::Log(brevix::Object* message)
{
    BREVIX_FRAME(Debug, "Log");
    Internal_Log(0, TextOrNull(message), nullptr);
}

void Debug::LogError(brevix::Object* message)
{
    BREVIX_FRAME(Debug, "LogError");
    Internal_Log(2, TextOrNull(message), nullptr);
}

void Debug::LogError(brevix::Object* message, OrmelEngine::Object* context)
{
    BREVIX_FRAME(Debug, "LogError");
    Internal_Log(2, TextOf(message), context);
}

void Debug::LogWarning(brevix::Object* message)
{
    BREVIX_FRAME(Debug, "LogWarning");
    // Unlike the LogError without context, this raises on a null message, and Internal_Log is then
    // not reached.
    Internal_Log(1, TextOf(message), nullptr);
}

void Debug::LogWarning(brevix::Object* message, OrmelEngine::Object* context)
{
    BREVIX_FRAME(Debug, "LogWarning");
    Internal_Log(1, TextOf(message), context);
}

// The exception is handed on as it is, null included, with no context object.
void Debug::LogException(brevix::Exception* exception)
{
    BREVIX_FRAME(Debug, "LogException");
    Internal_LogException(exception, nullptr);
}

void Debug::LogException(brevix::Exception* exception, OrmelEngine::Object* context)
{
    BREVIX_FRAME(Debug, "LogException");
    Internal_LogException(exception, context);
}

// Draws with duration 0 and the depth test on. The parameters are copies, so the internal call,
// which takes them by non-const reference, cannot alter the caller's values.
void Debug::DrawLine(Vector3 start, Vector3 end, Color color)
{
    INTERNAL_CALL_DrawLine(start, end, color, 0.0f, true);
}

void Debug::DrawLine(Vector3 start, Vector3 end)
{
    // Opaque white. It needs a name because a temporary cannot bind to the Color& of the internal
    // call.
    Color white{1.0f, 1.0f, 1.0f, 1.0f};
    INTERNAL_CALL_DrawLine(start, end, white, 0.0f, true);
}

void Debug::Internal_Log(int32_t level, brevix::String* msg, OrmelEngine::Object* obj)
{
    s_InternalLog.Get()(level, msg, obj);
}

void Debug::Internal_LogException(brevix::Exception* exception, OrmelEngine::Object* obj)
{
    s_InternalLogException.Get()(exception, obj);
}

// Vectors and colour go by reference, matching the & in the slot's text, and the float and the
// bool by value.
void Debug::INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest)
{
    s_DrawLine.Get()(start, end, color, duration, depthTest);
}

BREVIX_DEFINE_CLASS(Debug, brevix::Object, kEngineImage, kEngineNamespace, "Debug", kSealedClassFlags)
{
    using namespace brevix;
    using Message = void (*)(brevix::Object*);
    using MessageWithContext = void (*)(brevix::Object*, OrmelEngine::Object*);
    using ExceptionOnly = void (*)(Exception*);
    using ExceptionWithContext = void (*)(Exception*, OrmelEngine::Object*);
    d.AddMethod<&Debug::Log>("Log", kMethodPublic, {"message"});
    // The aliases above select an overload by its parameters; Log has a single form and needs no
    // cast.
    d.AddMethod<static_cast<Message>(&Debug::LogError)>("LogError", kMethodPublic, {"message"});
    d.AddMethod<static_cast<MessageWithContext>(&Debug::LogError)>("LogError", kMethodPublic, {"message", "context"});
    d.AddMethod<static_cast<Message>(&Debug::LogWarning)>("LogWarning", kMethodPublic, {"message"});
    d.AddMethod<static_cast<MessageWithContext>(&Debug::LogWarning)>("LogWarning", kMethodPublic,
                                                                     {"message", "context"});
    d.AddMethod<static_cast<ExceptionOnly>(&Debug::LogException)>("LogException", kMethodPublic, {"exception"});
    d.AddMethod<static_cast<ExceptionWithContext>(&Debug::LogException)>("LogException", kMethodPublic,
                                                                         {"exception", "context"});
    MarkExcludeFromDocs(d.AddMethod<static_cast<void (*)(Vector3, Vector3, Color)>(&Debug::DrawLine)>(
        "DrawLine", kMethodPublic, {"start", "end", "color"}));
    MarkExcludeFromDocs(
        d.AddMethod<static_cast<void (*)(Vector3, Vector3)>(&Debug::DrawLine)>("DrawLine", kMethodPublic, {"start", "end"}));
    // Index 2, counted from zero, is obj, the context object; in Internal_LogException the same
    // parameter sits at index 1.
    MarkParameterWritable(AddBinding<&Debug::Internal_Log>(d, "Internal_Log", kMethodPrivate, {"level", "msg", "obj"}), 2);
    MarkParameterWritable(
        AddBinding<&Debug::Internal_LogException>(d, "Internal_LogException", kMethodPrivate, {"exception", "obj"}), 1);
    AddBinding<&Debug::INTERNAL_CALL_DrawLine>(d, "INTERNAL_CALL_DrawLine", kMethodPrivate,
                                               {"start", "end", "color", "duration", "depthTest"});
}
} // namespace OrmelEngine
