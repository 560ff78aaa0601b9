/*
 * Raises script exceptions on behalf of native code. The variadic functions expand one macro that
 * formats the message on the stack and passes it, with an image, namespace and class name, to
 * ScriptRaiseByName; the two null-reference helpers pass fixed text directly. Nothing follows that
 * call in any of them, so their noreturn promise rests on it never coming back.
 */
#include "Runtime/Brevix/ScriptingExceptions.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Brevix/BrevixManager.h"

namespace
{
const char* const kSystemNamespace = "System";

// The engine's exception class lives in the script API assembly, the first of the
// script manager's images.
ScriptingImagePtr EngineScriptImage()
{
    // With no manager yet the image is null, and ScriptRaiseByName receives that null.
    BrevixManager* manager = GetBrevixManagerPtr();
    return manager != nullptr ? manager->GetAssemblyImage(0) : nullptr;
}
}

// Formats into the stack buffer, then raises an exception of the class with that message.
#define ORMEL_RAISE_FORMATTED(image, nameSpace, className)                 \
    char message[kExceptionMessageBufferSize];                               \
    va_list arguments;                                                       \
    va_start(arguments, format);                                             \
    vsnprintf(message, sizeof(message), format, arguments);                 \
    va_end(arguments);                                                       \
    ScriptRaiseByName((image), (nameSpace), (className), message)

void RaiseOrmelException(const char* format, ...)
{
    // The macro declares message and arguments as locals and names the parameter format in
    // va_start, so it fits once per function scope, and only where the last named parameter is
    // called format.
    ORMEL_RAISE_FORMATTED(EngineScriptImage(), "OrmelEngine", "OrmelException");
}

void RaiseIndexOutOfRangeException(const char* format, ...)
{
    ORMEL_RAISE_FORMATTED(ScriptCorlibImage(), kSystemNamespace, "IndexOutOfRangeException");
}

void RaiseNullReferenceException(const char* format, ...)
{
    ORMEL_RAISE_FORMATTED(ScriptCorlibImage(), kSystemNamespace, "NullReferenceException");
}

void RaiseArgumentException(const char* format, ...)
{
    ORMEL_RAISE_FORMATTED(ScriptCorlibImage(), kSystemNamespace, "ArgumentException");
}

void RaiseSecurityException(const char* format, ...)
{
    ORMEL_RAISE_FORMATTED(ScriptCorlibImage(), "System.Security", "SecurityException");
}

void RaiseNullReferenceForObject(ScriptingObject*)
{
    ScriptRaiseByName(ScriptCorlibImage(), kSystemNamespace, "NullReferenceException", "");
}

void RaiseNullCheckFailed()
{
    ScriptRaiseByName(ScriptCorlibImage(), kSystemNamespace, "NullReferenceException", "(null)");
}
