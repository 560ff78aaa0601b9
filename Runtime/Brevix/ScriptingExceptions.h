#pragma once
// Raising script exceptions from native code that script code called: internal calls and
// the bridge's own checks. None of these returns; the exception unwinds into the calling
// script code. The formatted forms take a printf format and its arguments; a message from
// script code or from data is an argument ("%s"), never the format.

#include <cstdint>

#include "Runtime/Brevix/ScriptingApi.h"

// The message is formatted into a buffer of this size on the raising function's stack: a
// longer message is cut to one byte less.
const int kExceptionMessageBufferSize = 5120;

// OrmelEngine.OrmelException of the engine's script API assembly.
[[noreturn]] void RaiseOrmelException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A System.NullReferenceException with an empty message; the object is not used.
[[noreturn]] void RaiseNullReferenceForObject(ScriptingObject* object);

// System.NullReferenceException "(null)" for null; otherwise the value unchanged.
[[noreturn]] void RaiseNullCheckFailed();
template <class T>
T* NullCheckOrRaise(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullCheckFailed();
    return pointer;
}
inline intptr_t NullCheckOrRaise(intptr_t value)
{
    if (value == 0)
        RaiseNullCheckFailed();
    return value;
}
