#pragma once
// OrmelEngine.Debug: log entries from scripts (messages, warnings, errors, exceptions) with
// an optional context object, and debug lines, which the player does not draw.
#include <cstdint>

#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Debug : brevix::Object
{
    // A null message logs "Null".
    static void Log(brevix::Object* message);
    static void LogError(brevix::Object* message);
    // A null message raises NullReferenceException, as do both LogWarning forms.
    static void LogError(brevix::Object* message, OrmelEngine::Object* context);
    static void LogWarning(brevix::Object* message);
    static void LogWarning(brevix::Object* message, OrmelEngine::Object* context);
    static void LogException(brevix::Exception* exception);
    static void LogException(brevix::Exception* exception, OrmelEngine::Object* context);
    static void DrawLine(Vector3 start, Vector3 end, Color color);
    static void DrawLine(Vector3 start, Vector3 end);

    // Levels: 0 message, 1 warning, anything else an error.
    static void Internal_Log(int32_t level, brevix::String* msg, OrmelEngine::Object* obj);
    static void Internal_LogException(brevix::Exception* exception, OrmelEngine::Object* obj);
    static void INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest);
    BREVIX_CLASS(Debug)
};
} // namespace OrmelEngine
