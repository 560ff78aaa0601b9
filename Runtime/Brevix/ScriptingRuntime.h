#pragma once
// Start of the script runtime, the internal-call table, native threads that call into
// scripts, and the type questions that script-field serialization asks.

#include <cstdint>
#include <string>

#include "Runtime/Brevix/ScriptingApi.h"
#include "Runtime/Core/Threads/Thread.h"

// Once, from the program's start-up before the application object exists: registers every
// internal call (the handed-in lists, the modules' and the script API's own tables), then
// starts the runtime with the root domain "BREVIX Root Domain" and the process's command
// line.
void StartScriptRuntime();
bool IsScriptRuntimeStarted();

// Enters a native function under "Namespace.Class::Method" (no parameter list, so that it
// serves every overload); a later registration of the same name replaces the earlier one.
// Script bindings resolve by the name with their parameter types in parentheses, the
// runtime retrying with the text before "(", and get null when neither is registered.
void RegisterInternalCall(const char* name, const void* function);
inline void* ResolveInternalCall(const char* text) { return brevix::ResolveInternalCall(text); }

// ---- Native threads ---------------------------------------------------------------------------
// Four threads other than the main thread may call into scripts at a time. Attach returns
// the calling thread's identifier (0 when all four entries belong to other threads, and
// nothing is attached); a thread that attached n times detaches n times before it leaves
// the runtime. Detach is false when the thread holds no entry.
ThreadID AttachNativeThreadToScripts();
bool DetachNativeThreadFromScripts();

// ---- Script-field serialization -----------------------------------------------------------------
// System.Collections.Generic.List`1 of the core library (any instance of it).
bool IsGenericList(ScriptingClassPtr klass);
// The list's element array, its second declared field "_items"; null for other classes.
ScriptingFieldPtr GenericListItemsField(ScriptingClassPtr klass);
// The four access bits say public.
inline bool IsPublicField(uint16_t fieldAttributes)
{
    return (fieldAttributes & 0xF) == 6;
}
// "Unsupported enum type '<enum type>' used for field '<field>' in class '<declaring class>'".
std::string UnsupportedEnumTypeMessage(ScriptingFieldPtr field);
// Runs ".ctor" without arguments; an exception it throws is logged without naming an
// object. Null does nothing.
void ScriptObjectRunConstructorLogged(ScriptingObject* object);
